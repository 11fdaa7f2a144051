/*
 * Supplies the UTC time from the system clock plus an offset, or from a manual value that moves
 * when told to, and converts times to and from ISO-8601 text. The mode, offset and manual time sit
 * in one process-wide state, and each method that touches it holds its mutex. ParseIso8601 accepts
 * several shorter forms, while ParseUtc insists on one exact form, gives a reason on failure and
 * limits the years.
 */
#include "engine/core/WallClock.h"

#include <charconv>
#include <cstdio>
#include <mutex>

namespace engine {
namespace {

using namespace std::chrono;

struct ClockState {
    // Not recursive: a method holding it must not call another one that locks, which is why
    // AddSeconds and SystemNow take no lock.
    std::mutex mutex;
    bool manual = false;
    bool followFrames = false;
    WallClock::TimePoint manualNow{};
    duration<double> offset{0};
};

ClockState& State() {
    // Built on first use, so the clock also works when called during the start-up of other static
    // objects.
    static ClockState state;
    return state;
}

WallClock::TimePoint AddSeconds(WallClock::TimePoint t, double seconds) {
    // Parts below a microsecond are cut off.
    return t + duration_cast<microseconds>(duration<double>(seconds));
}

WallClock::TimePoint SystemNow() {
    return time_point_cast<microseconds>(system_clock::now());
}

}  // namespace

WallClock::TimePoint WallClock::UtcNow() {
    auto& s = State();
    std::lock_guard lock(s.mutex);
    if (s.manual) return s.manualNow;
    // The offset shifts a running clock, so time goes on passing; a manual clock returns the same
    // value until it is moved.
    return SystemNow() + duration_cast<microseconds>(s.offset);
}

void WallClock::UseSystemClock() {
    auto& s = State();
    std::lock_guard lock(s.mutex);
    s.manual = false;
    s.followFrames = false;
    // Clearing the offset undoes earlier Set and Advance calls made on the system clock.
    s.offset = duration<double>(0);
}

void WallClock::SetManual(TimePoint now, bool followFrames) {
    auto& s = State();
    std::lock_guard lock(s.mutex);
    s.manual = true;
    s.followFrames = followFrames;
    s.manualNow = now;
}

void WallClock::Set(TimePoint now) {
    auto& s = State();
    std::lock_guard lock(s.mutex);
    // On the system clock only the distance is stored: setting it one hour ahead gives an offset
    // of 3600 seconds, and the clock runs on from there.
    if (s.manual)
        s.manualNow = now;
    else
        s.offset = duration_cast<duration<double>>(now - SystemNow());
}

void WallClock::Advance(double seconds) {
    auto& s = State();
    std::lock_guard lock(s.mutex);
    if (s.manual)
        s.manualNow = AddSeconds(s.manualNow, seconds);
    else
        s.offset += duration<double>(seconds);
}

bool WallClock::IsManual() {
    auto& s = State();
    std::lock_guard lock(s.mutex);
    return s.manual;
}

void WallClock::OnFrame(double unscaledSeconds) {
    auto& s = State();
    std::lock_guard lock(s.mutex);
    // Frames move a manual clock that was set to follow them. The system clock advances by itself
    // and would otherwise count the time twice.
    if (s.manual && s.followFrames) s.manualNow = AddSeconds(s.manualNow, unscaledSeconds);
}

WallClock::TimePoint WallClock::FromUtc(int year, int month, int day, int hour, int minute, int second) {
    const year_month_day ymd{std::chrono::year{year}, std::chrono::month{static_cast<unsigned>(month)},
                             std::chrono::day{static_cast<unsigned>(day)}};
    // Checks nothing itself; ParseIso8601 tests the date and time before it calls this.
    return sys_days{ymd} + hours{hour} + minutes{minute} + seconds{second};
}

std::string WallClock::ToIso8601(TimePoint t) {
    // Rounding down, not towards zero, keeps the time of day positive before 1970: one second
    // before the epoch is day -1 plus 86399 seconds, written 1969-12-31T23:59:59Z. Fractions of a
    // second are dropped.
    const auto days = floor<std::chrono::days>(t);
    const year_month_day ymd{days};
    const hh_mm_ss hms{floor<seconds>(t - days)};
    char buf[32];
    std::snprintf(buf, sizeof buf, "%04d-%02u-%02uT%02d:%02d:%02dZ", static_cast<int>(ymd.year()),
                  static_cast<unsigned>(ymd.month()), static_cast<unsigned>(ymd.day()),
                  static_cast<int>(hms.hours().count()), static_cast<int>(hms.minutes().count()),
                  static_cast<int>(hms.seconds().count()));
    return buf;
}

std::optional<WallClock::TimePoint> WallClock::ParseIso8601(std::string_view text) {
    // YYYY-MM-DD[(T| )HH:MM[:SS]][Z]; the clock is UTC only.
    auto number = [&](std::size_t at, std::size_t len, int& out) {
        if (at + len > text.size()) return false;
        const char* b = text.data() + at;
        auto [p, ec] = std::from_chars(b, b + len, out);
        // The number must fill its whole field, so "5-" is refused where two digits belong.
        return ec == std::errc() && p == b + len;
    };
    int y = 0, mo = 0, d = 0, h = 0, mi = 0, s = 0;
    // The length test stands before the direct reads of text[4] and text[7], which would otherwise
    // run past a short text.
    if (!number(0, 4, y) || text.size() < 10 || text[4] != '-' || !number(5, 2, mo) || text[7] != '-' ||
        !number(8, 2, d))
        return std::nullopt;
    std::size_t at = 10;
    if (at < text.size() && (text[at] == 'T' || text[at] == ' ')) {
        if (!number(at + 1, 2, h) || at + 3 >= text.size() || text[at + 3] != ':' || !number(at + 4, 2, mi))
            return std::nullopt;
        // For "2024-05-01T08:30Z" the hour is read at 11 and the minute at 14, and at moves from
        // 10 to 16. There it finds Z, steps to 17 and has used the whole text.
        at += 6;
        if (at < text.size() && text[at] == ':') {
            if (!number(at + 1, 2, s)) return std::nullopt;
            at += 3;
        }
    }
    if (at < text.size() && text[at] == 'Z') ++at;
    // Whatever is left over, such as a fraction or an offset like +02:00, makes the text invalid.
    if (at != text.size()) return std::nullopt;
    const year_month_day ymd{std::chrono::year{y}, std::chrono::month{static_cast<unsigned>(mo)},
                             std::chrono::day{static_cast<unsigned>(d)}};
    // ok() refuses dates that do not exist, such as February 30. Second 60 is let through for leap
    // seconds and becomes second 0 of the next minute.
    if (!ymd.ok() || h > 23 || mi > 59 || s > 60) return std::nullopt;
    return FromUtc(y, mo, d, h, mi, s);
}

std::optional<WallClock::TimePoint> WallClock::ParseUtc(std::string_view text, std::string* error) {
    auto fail = [&](const char* why) -> std::optional<TimePoint> {
        if (error) *error = why;
        return std::nullopt;
    };
    constexpr std::string_view kShape = "0000-00-00T00:00:00Z";
    bool shaped = text.size() == kShape.size();
    // A 0 in kShape stands for a digit and other characters must match exactly, so signs, spaces
    // and shorter forms fail here.
    for (std::size_t i = 0; shaped && i < text.size(); ++i)
        shaped = kShape[i] == '0' ? (text[i] >= '0' && text[i] <= '9') : text[i] == kShape[i];
    if (!shaped) {
        // At 19 characters, a text that parses is a full date and time lacking just the Z, so it
        // gets the more helpful message.
        if (text.size() == kShape.size() - 1 && ParseIso8601(text))
            return fail("not a UTC time: it must end in Z (YYYY-MM-DDTHH:MM:SSZ)");
        return fail("not an ISO-8601 UTC time (YYYY-MM-DDTHH:MM:SSZ)");
    }
    // The shape does not show whether the date exists: 2023-02-29T00:00:00Z has the right shape
    // and is refused here.
    const auto t = ParseIso8601(text);
    if (!t) return fail("not a valid date and time (YYYY-MM-DDTHH:MM:SSZ)");
    if (!InRange(*t)) return fail("the year must be from 1970 to 9999");
    return t;
}

bool WallClock::InRange(TimePoint t) {
    // The upper end is the first moment after kMaxYear and is excluded, so the last year counts
    // down to its final microsecond.
    return t >= FromUtc(kMinYear, 1, 1) && t < FromUtc(kMaxYear + 1, 1, 1);
}

}  // namespace engine
