/*
 * Converts time points to a fixed-width text and back, and keeps that text under a preference key.
 * ToText splits the time by calendar arithmetic and Parse reads the same layout field by field, so
 * neither depends on a locale or a local time zone. Read passes stored text to Parse and returns
 * the caller's fallback when nothing usable is there. Write stores what ToText produces.
 */
#include "game/core/SaveDateTime.h"

#include <chrono>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/persistence/PreferenceReads.h"
#include "engine/persistence/PreferenceStore.h"

namespace game::SaveDateTime {
namespace {

using namespace std::chrono;

// Writes the last two digits, with a leading zero: 7 gives "07". The value must not be negative,
// since the remainder would then give characters below '0'.
void AppendTwoDigits(std::string& out, long value) {
    out.push_back(static_cast<char>('0' + (value / 10) % 10));
    out.push_back(static_cast<char>('0' + value % 10));
}

// Reads `minDigits`..`maxDigits` ASCII digits; the position moves past them.
std::optional<int> ReadNumber(std::string_view text, std::size_t& pos, int minDigits, int maxDigits) {
    int value = 0;
    int digits = 0;
    // Stopping at maxDigits keeps the value small, and surplus digits are left for the next check
    // to refuse: in "123/" two digits are read and the '3' fails the test for '/'.
    while (pos < text.size() && digits < maxDigits && text[pos] >= '0' && text[pos] <= '9') {
        value = value * 10 + (text[pos] - '0');
        ++pos;
        ++digits;
    }
    if (digits < minDigits) return std::nullopt;
    return value;
}

bool Expect(std::string_view text, std::size_t& pos, char c) {
    if (pos >= text.size() || text[pos] != c) return false;
    ++pos;
    return true;
}

}  // namespace

std::string ToText(engine::WallClock::TimePoint time) {
    // Rounds down rather than towards zero, which matters before 1970: half a second before the
    // epoch becomes 23:59:59 of the previous day, not midnight.
    const auto seconds = floor<std::chrono::seconds>(time);
    const auto day = floor<days>(seconds);
    const year_month_day date{day};
    const hh_mm_ss<std::chrono::seconds> clock{seconds - day};

    std::string out;
    out.reserve(19);
    AppendTwoDigits(out, static_cast<unsigned>(date.month()));
    out.push_back('/');
    AppendTwoDigits(out, static_cast<unsigned>(date.day()));
    out.push_back('/');
    int year = static_cast<int>(date.year());
    if (year < 0) year = 0;  // outside the text form; never produced by the game's clocks
    // The year goes out in two halves: 2024 gives 20 and then 24.
    AppendTwoDigits(out, (year / 100) % 100);
    AppendTwoDigits(out, year % 100);
    out.push_back(' ');
    AppendTwoDigits(out, clock.hours().count());
    out.push_back(':');
    AppendTwoDigits(out, clock.minutes().count());
    out.push_back(':');
    AppendTwoDigits(out, clock.seconds().count());
    return out;
}

std::optional<engine::WallClock::TimePoint> Parse(std::string_view text) {
    // Surrounding blanks are tolerated; nothing else is.
    while (!text.empty() && (text.front() == ' ' || text.front() == '\t')) text.remove_prefix(1);
    while (!text.empty() && (text.back() == ' ' || text.back() == '\t')) text.remove_suffix(1);

    std::size_t pos = 0;
    // Month, day and time fields may have one digit, so "3/7/2024 9:05:00" is accepted, but the
    // year needs exactly four.
    const auto month = ReadNumber(text, pos, 1, 2);
    if (!month || !Expect(text, pos, '/')) return std::nullopt;
    const auto dayOfMonth = ReadNumber(text, pos, 1, 2);
    if (!dayOfMonth || !Expect(text, pos, '/')) return std::nullopt;
    const auto yearValue = ReadNumber(text, pos, 4, 4);
    if (!yearValue || !Expect(text, pos, ' ')) return std::nullopt;
    const auto hour = ReadNumber(text, pos, 1, 2);
    if (!hour || !Expect(text, pos, ':')) return std::nullopt;
    const auto minute = ReadNumber(text, pos, 1, 2);
    if (!minute || !Expect(text, pos, ':')) return std::nullopt;
    const auto second = ReadNumber(text, pos, 1, 2);
    if (!second || pos != text.size()) return std::nullopt;

    const year_month_day date{year{*yearValue}, std::chrono::month{static_cast<unsigned>(*month)},
                              std::chrono::day{static_cast<unsigned>(*dayOfMonth)}};
    // The digits alone prove little: date.ok() refuses 02/30, and 02/29 outside leap years.
    if (!date.ok() || *hour > 23 || *minute > 59 || *second > 59) return std::nullopt;
    return sys_days{date} + hours{*hour} + minutes{*minute} + seconds{*second};
}

engine::WallClock::TimePoint Read(const std::string& key, engine::WallClock::TimePoint fallback) {
    engine::PreferenceStore& prefs = engine::Prefs();
    if (!prefs.HasKey(key)) return fallback;
    const std::string text = engine::ReadTextPreference(prefs, key, "", 64);
    // An empty text counts as absent, so it gives no warning.
    if (text.empty()) return fallback;
    if (auto parsed = Parse(text)) return *parsed;
    engine::WarnPreferenceOnce(
        key, "holds a date and time that cannot be read (\"" + text.substr(0, 40) + "\"); it is ignored");
    return fallback;
}

// Fractions of a second are dropped, so the time read back can be slightly earlier than the one
// given.
void Write(const std::string& key, engine::WallClock::TimePoint time) {
    engine::Prefs().SetString(key, ToText(time));
}

}  // namespace game::SaveDateTime
