/*
 * Turns script text into checked commands, and gives back no commands at all once a line is bad.
 * ParseScript cuts the text into lines, SplitWords cuts a line into words, and Check compares the
 * first word with the built-in verbs and then with the table that AddScriptVerb fills. Check also
 * rewrites the command it is given, joining names that hold spaces and storing parsed numbers. The
 * table is one map for the whole process and has no lock, so a verb has to be added before the
 * text that uses it is parsed.
 */
#include "engine/automation/Script.h"

#include <charconv>
#include <cmath>
#include <map>
#include <sstream>

#include "engine/core/WallClock.h"
#include "engine/input/KeyCode.h"

namespace engine {
namespace {

// Words split on blanks; double quotes group a name with spaces; a "#" that starts a word, outside
// quotes, starts a comment that runs to the end of the line.
std::vector<std::string> SplitWords(std::string_view line) {
    std::vector<std::string> words;
    std::string current;
    bool quoted = false;
    // Turns true at a quote too, before any character is stored. In `""#x` the # is therefore part
    // of a word, while in `key press E # open` it starts a comment.
    bool inWord = false;
    for (char ch : line) {
        if (!quoted && !inWord && ch == '#') break;
        if (ch == '"') {
            quoted = !quoted;
            inWord = true;
            continue;
        }
        if (!quoted && (ch == ' ' || ch == '\t')) {
            // Only text that is not empty becomes a word, so `""` adds no argument. The clear() is
            // needed because a moved-from string may hold anything.
            if (!current.empty()) words.push_back(std::move(current)), current.clear();
            inWord = false;
            continue;
        }
        current += ch;
        inWord = true;
    }
    // The last word has no blank after it to push it. A quote left open simply runs to the end of
    // the line.
    if (!current.empty()) words.push_back(std::move(current));
    return words;
}

// Reads a finite number within [lo, hi]; otherwise says what is wrong with it.
std::string ReadNumber(const std::string& text, double lo, double hi, bool whole, double& out) {
    const char* b = text.data();
    const char* e = b + text.size();
    // from_chars ignores the locale and takes neither leading blanks nor a plus sign, so "+5" is
    // refused. It stops at the first character it can't use, so p != e catches "5s". It does
    // accept "inf" and "nan", which is why isfinite is tested as well.
    auto [p, ec] = std::from_chars(b, e, out);
    if (ec == std::errc::result_out_of_range) return "number out of range: " + text;
    if (ec != std::errc() || p != e || !std::isfinite(out)) return "not a number: " + text;
    if (whole && out != std::floor(out)) return "not a whole number: " + text;
    if (out < lo || out > hi) {
        auto plain = [](double v) {
            std::ostringstream o;
            // Fifteen digits print a limit such as 3155760000 in full; the default of six would
            // show 3.15576e+09.
            o.precision(15);
            o << v;
            return o.str();
        };
        return "out of range (" + plain(lo) + " to " + plain(hi) + "): " + text;
    }
    return {};
}

std::string Expect(const ScriptCommand& c, std::size_t count, const char* usage) {
    if (c.args.size() != count) return std::string("usage: ") + usage;
    return {};
}

bool OneOf(const std::string& s, std::initializer_list<const char*> options) {
    for (const char* o : options)
        if (s == o) return true;
    return false;
}

// Reads args[from..] as numbers into c.numbers (and the first into c.number).
std::string ReadNumbers(ScriptCommand& c, std::size_t from, double lo, double hi, bool whole) {
    // Numbers read before a bad argument stay in the list, which does no harm because ParseScript
    // drops the command on an error. With nothing to read the list is empty and c.number keeps its
    // old value.
    c.numbers.clear();
    for (std::size_t i = from; i < c.args.size(); ++i) {
        double value = 0;
        if (auto e = ReadNumber(c.args[i], lo, hi, whole, value); !e.empty()) return e;
        c.numbers.push_back(value);
    }
    if (!c.numbers.empty()) c.number = c.numbers.front();
    return {};
}

std::map<std::string, ScriptVerbCheck>& AddedVerbs() {
    // Built on first use, so a verb can be added even while other static objects are still being
    // set up.
    static std::map<std::string, ScriptVerbCheck> verbs;
    return verbs;
}

// Returns an error message, or empty when the command is well formed.
std::string Check(ScriptCommand& c) {
    const auto& v = c.verb;
    if (v == "wait") {
        if (auto e = Expect(c, 1, "wait SECONDS"); !e.empty()) return e;
        return ReadNumbers(c, 0, 0, kScriptMaxWaitSeconds, false);
    }
    if (v == "frames") {
        if (auto e = Expect(c, 1, "frames N"); !e.empty()) return e;
        return ReadNumbers(c, 0, 0, kScriptMaxFrames, true);
    }
    if (v == "key") {
        if (auto e = Expect(c, 2, "key down|up|press NAME"); !e.empty()) return e;
        if (!OneOf(c.args[0], {"down", "up", "press"})) return "expected down, up or press: " + c.args[0];
        if (!KeyCodeFromName(c.args[1])) return "unknown key: " + c.args[1];
        return {};
    }
    if (v == "hold") {
        if (auto e = Expect(c, 2, "hold KEY SECONDS"); !e.empty()) return e;
        if (!KeyCodeFromName(c.args[0])) return "unknown key: " + c.args[0];
        // The seconds go to c.number only; c.numbers stays empty here, unlike for wait.
        return ReadNumber(c.args[1], 0, kScriptMaxWaitSeconds, false, c.number);
    }
    if (v == "spawn") {
        // spawn NAME [X Y Z]: the name may hold spaces; three trailing numbers are a position.
        if (c.args.empty()) return "usage: spawn TEMPLATE-ID [X Y Z]";
        std::size_t nameWords = c.args.size();
        auto coordinate = [](const std::string& text) {
            double d = 0;
            return ReadNumber(text, -kScriptMaxCoordinate, kScriptMaxCoordinate, false, d).empty();
        };
        const std::size_t n = c.args.size();
        // At least four words are needed, so that a name is left over. "spawn Old Chair 1 0 2" has
        // five words and becomes the name "Old Chair" with the numbers 1, 0 and 2, while "spawn
        // Chair 1 0" is all name.
        if (n >= 4 && coordinate(c.args[n - 1]) && coordinate(c.args[n - 2]) && coordinate(c.args[n - 3]))
            nameWords -= 3;
        std::string name;
        for (std::size_t i = 0; i < nameWords; ++i) name += (i ? " " : "") + c.args[i];
        std::vector<std::string> args{name};
        args.insert(args.end(), c.args.begin() + static_cast<std::ptrdiff_t>(nameWords), c.args.end());
        c.args = std::move(args);
        // Fills c.numbers from the words after the name. An empty list tells the action that no
        // position was given.
        return ReadNumbers(c, 1, -kScriptMaxCoordinate, kScriptMaxCoordinate, false);
    }
    if (v == "mouse") {
        if (c.args.empty()) return "usage: mouse move DX DY | mouse down|up|click left|right";
        if (c.args[0] == "move") {
            if (c.args.size() != 3) return "usage: mouse move DX DY";
            return ReadNumbers(c, 1, -kScriptMaxMouseMove, kScriptMaxMouseMove, false);
        }
        if (OneOf(c.args[0], {"down", "up", "click"})) {
            if (c.args.size() != 2 || !OneOf(c.args[1], {"left", "right"}))
                return "usage: mouse down|up|click left|right";
            return {};
        }
        return "expected move, down, up or click: " + c.args[0];
    }
    if (v == "click" || v == "aim") {
        if (c.args.empty()) return std::string("usage: ") + v + " OBJECT-NAME";
        // Names may hold spaces: the rest of the line is the name.
        std::string name;
        // SplitWords dropped the blanks, so words outside quotes are joined by a single space
        // however many were typed.
        for (std::size_t i = 0; i < c.args.size(); ++i) name += (i ? " " : "") + c.args[i];
        c.args = {name};
        return {};
    }
    if (v == "teleport") {
        if (auto e = Expect(c, 3, "teleport X Y Z"); !e.empty()) return e;
        return ReadNumbers(c, 0, -kScriptMaxCoordinate, kScriptMaxCoordinate, false);
    }
    if (v == "clock") {
        if (c.args.size() != 2 || !OneOf(c.args[0], {"advance", "set"}))
            return "usage: clock advance SECONDS | clock set ISO-8601";
        // The seconds may be negative. For "set" the time is only tested here and stays as text in
        // args[1].
        if (c.args[0] == "advance") {
            if (auto e =
                    ReadNumber(c.args[1], -kScriptMaxClockAdvance, kScriptMaxClockAdvance, false, c.number);
                !e.empty())
                return e + " (at most a century, in seconds)";
        } else if (std::string error; !WallClock::ParseUtc(c.args[1], &error)) {
            return error + ": " + c.args[1];
        }
        return {};
    }
    if (v == "dump") {
        if (c.args.size() != 1) return "usage: dump FILE";
        return {};
    }
    if (v == "screenshot") {
        if (c.args.empty() || c.args.size() > 2) return "usage: screenshot FILE [WIDTH]";
        if (c.args.size() == 2) {
            // The width is tested and then dropped: the action finds it as text in args[1], and
            // c.number stays 0.
            double width = 0;
            if (!ReadNumber(c.args[1], 16, 8192, true, width).empty())
                return "not a picture width (a whole number of pixels, 16 to 8192): " + c.args[1];
        }
        return {};
    }
    if (v == "quit") return c.args.empty() ? std::string() : "usage: quit";
    // Reached only when no built-in verb matched, so an added verb can't replace a built-in one.
    // An added verb with an empty check takes any arguments.
    const auto added = AddedVerbs().find(v);
    if (added != AddedVerbs().end()) return added->second ? added->second(c) : std::string();
    return "unknown command: " + v;
}

}  // namespace

void AddScriptVerb(const std::string& verb, ScriptVerbCheck check) {
    AddedVerbs()[verb] = std::move(check);
}

ParsedScript ParseScript(std::string_view text) {
    ParsedScript result;
    // Editors on some systems start UTF-8 files with a byte-order mark; it is not part of the first line.
    if (text.starts_with("\xEF\xBB\xBF")) text.remove_prefix(3);
    int lineNo = 0;
    while (!text.empty()) {
        // Without a final newline find returns npos: substr then takes all that is left, and
        // removing the whole text ends the loop.
        const std::size_t end = text.find('\n');
        std::string_view view = text.substr(0, end);
        text.remove_prefix(end == std::string_view::npos ? text.size() : end + 1);
        ++lineNo;
        // Tested before the line is copied. The length is in bytes and counts a trailing carriage
        // return.
        if (view.size() > kScriptMaxLineLength) {
            result.error = ScriptParseError{
                lineNo, "line longer than " + std::to_string(kScriptMaxLineLength) + " characters"};
            result.commands.clear();
            return result;
        }
        std::string raw(view);
        // With CRLF line ends the carriage return would stick to the last word and make "E" an
        // unknown key.
        if (!raw.empty() && raw.back() == '\r') raw.pop_back();
        if (raw.find('\0') != std::string::npos) {
            result.error = ScriptParseError{lineNo, "line holds a NUL character; not a text file"};
            result.commands.clear();
            return result;
        }
        const auto first = raw.find_first_not_of(" \t");
        if (first == std::string::npos || raw[first] == '#') continue;
        auto words = SplitWords(raw);
        // A line holding only `""` gets this far without a word, and words.front() needs one.
        if (words.empty()) continue;
        ScriptCommand c;
        c.line = lineNo;
        c.verb = words.front();
        c.args.assign(words.begin() + 1, words.end());
        // Taken from the raw line, so messages show it as typed, with its quotes and trailing
        // comment, whatever Check does to the arguments.
        c.text = raw.substr(first);
        if (std::string error = Check(c); !error.empty()) {
            result.error = ScriptParseError{lineNo, error};
            result.commands.clear();
            return result;
        }
        result.commands.push_back(std::move(c));
    }
    return result;
}

}  // namespace engine
