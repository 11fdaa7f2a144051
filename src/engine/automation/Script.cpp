#include "engine/automation/Script.h"

#include <charconv>
#include <cmath>
#include <sstream>

#include "engine/core/WallClock.h"

namespace engine {
namespace {

std::vector<std::string> SplitWords(std::string_view line) {
    std::vector<std::string> words;
    std::string current;
    bool quoted = false;
    for (char ch : line) {
        if (ch == '"') {
            quoted = !quoted;
            continue;
        }
        if (!quoted && (ch == ' ' || ch == '\t')) {
            if (!current.empty()) words.push_back(std::move(current)), current.clear();
            continue;
        }
        current += ch;
    }
    if (!current.empty()) words.push_back(std::move(current));
    return words;
}

bool ParseNumber(const std::string& text, double& out) {
    const char* b = text.data();
    const char* e = b + text.size();
    auto [p, ec] = std::from_chars(b, e, out);
    return ec == std::errc() && p == e && std::isfinite(out);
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

// Returns an error message, or empty when the command is well formed.
std::string Check(ScriptCommand& c) {
    const auto& v = c.verb;
    if (v == "wait" || v == "frames") {
        if (auto e = Expect(c, 1, v == "wait" ? "wait SECONDS" : "frames N"); !e.empty()) return e;
        if (!ParseNumber(c.args[0], c.number) || c.number < 0)
            return "not a non-negative number: " + c.args[0];
        if (v == "frames" && c.number != std::floor(c.number)) return "not a whole number: " + c.args[0];
        return {};
    }
    if (v == "key") {
        if (auto e = Expect(c, 2, "key down|up|press NAME"); !e.empty()) return e;
        if (!OneOf(c.args[0], {"down", "up", "press"})) return "expected down, up or press: " + c.args[0];
        return {};
    }
    if (v == "hold") {
        if (auto e = Expect(c, 2, "hold KEY SECONDS"); !e.empty()) return e;
        if (!ParseNumber(c.args[1], c.number) || c.number < 0)
            return "not a non-negative number: " + c.args[1];
        return {};
    }
    if (v == "spawn") {
        // spawn NAME [X Y Z]: the name may hold spaces; three trailing numbers are a position.
        if (c.args.empty()) return "usage: spawn TEMPLATE-ID [X Y Z]";
        std::size_t nameWords = c.args.size();
        double d;
        if (c.args.size() >= 4 && ParseNumber(c.args[c.args.size() - 1], d) &&
            ParseNumber(c.args[c.args.size() - 2], d) && ParseNumber(c.args[c.args.size() - 3], d))
            nameWords -= 3;
        std::string name;
        for (std::size_t i = 0; i < nameWords; ++i) name += (i ? " " : "") + c.args[i];
        std::vector<std::string> args{name};
        args.insert(args.end(), c.args.begin() + static_cast<std::ptrdiff_t>(nameWords), c.args.end());
        c.args = std::move(args);
        return {};
    }
    if (v == "mouse") {
        if (c.args.empty()) return "usage: mouse move DX DY | mouse down|up|click left|right";
        if (c.args[0] == "move") {
            if (c.args.size() != 3) return "usage: mouse move DX DY";
            double dx, dy;
            if (!ParseNumber(c.args[1], dx) || !ParseNumber(c.args[2], dy))
                return "not a number in: " + c.text;
            return {};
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
        for (std::size_t i = 0; i < c.args.size(); ++i) name += (i ? " " : "") + c.args[i];
        c.args = {name};
        return {};
    }
    if (v == "teleport") {
        if (auto e = Expect(c, 3, "teleport X Y Z"); !e.empty()) return e;
        for (const auto& a : c.args) {
            double d;
            if (!ParseNumber(a, d)) return "not a number: " + a;
        }
        return {};
    }
    if (v == "clock") {
        if (c.args.size() != 2 || !OneOf(c.args[0], {"advance", "set"}))
            return "usage: clock advance SECONDS | clock set ISO-8601";
        if (c.args[0] == "advance") {
            if (!ParseNumber(c.args[1], c.number)) return "not a number: " + c.args[1];
        } else if (!WallClock::ParseIso8601(c.args[1])) {
            return "not an ISO-8601 UTC time (YYYY-MM-DDTHH:MM:SSZ): " + c.args[1];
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
            double width = 0;
            if (!ParseNumber(c.args[1], width) || width < 16 || width > 8192 || width != std::floor(width))
                return "not a picture width (a whole number of pixels, 16 to 8192): " + c.args[1];
        }
        return {};
    }
    if (v == "quit") return c.args.empty() ? std::string() : "usage: quit";
    return "unknown command: " + v;
}

}  // namespace

ParsedScript ParseScript(std::string_view text) {
    ParsedScript result;
    std::istringstream in{std::string(text)};
    std::string raw;
    int lineNo = 0;
    while (std::getline(in, raw)) {
        ++lineNo;
        if (!raw.empty() && raw.back() == '\r') raw.pop_back();
        const auto first = raw.find_first_not_of(" \t");
        if (first == std::string::npos || raw[first] == '#') continue;
        auto words = SplitWords(raw);
        if (words.empty()) continue;
        ScriptCommand c;
        c.line = lineNo;
        c.verb = words.front();
        c.args.assign(words.begin() + 1, words.end());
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
