/*
 * Parses and prints JSON, turning the library's exceptions into log lines, and words the warnings
 * for members that cannot be used. Text passes a depth check before it reaches the parser.
 * JsonSource objects keep the current file's name in a per-thread string, which the member
 * warnings put in front.
 */
#include "engine/resources/Json.h"

#include <sstream>
#include <utility>

#include "engine/core/Log.h"

namespace engine {

namespace {

// Deeper than any file or save of ours; a deeper text is refused before parsing, as the parser and
// everything that walks the result recurse once per level.
constexpr int kMaxJsonDepth = 128;

// Counts brackets outside strings without matching their kinds, which is left to the parser. In
// {"a": "[["} the depth reaches only 1.
bool TooDeep(std::string_view text) {
    int depth = 0;
    bool inString = false;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (inString) {
            // Steps over the escaped character, so an escaped quote does not end the string.
            if (c == '\\')
                ++i;
            else if (c == '"')
                inString = false;
        } else if (c == '"') {
            inString = true;
        } else if (c == '[' || c == '{') {
            // Level 128 still passes; the 129th is refused at once.
            if (++depth > kMaxJsonDepth) return true;
        } else if (c == ']' || c == '}') {
            --depth;
        }
    }
    return false;
}

}  // namespace

std::optional<Json> ParseJson(std::string_view text, std::string_view what) {
    if (TooDeep(text)) {
        Log::Warning("Could not read " + std::string(what) + " as JSON: nested deeper than " +
                     std::to_string(kMaxJsonDepth) + " levels");
        return std::nullopt;
    }
    try {
        return Json::parse(text.begin(), text.end());
    } catch (const std::exception& e) {
        Log::Warning("Could not read " + std::string(what) + " as JSON: " + e.what());
    }
    return std::nullopt;
}

std::string ToText(const Json& json) {
    try {
        return json.dump(-1, ' ', false, Json::error_handler_t::replace);
    } catch (const std::exception& e) {
        Log::Error(std::string("Could not write JSON text: ") + e.what());
        // Still valid JSON, so whoever reads the text back can parse it.
        return "null";
    }
}

namespace {
// Per thread, so files read at the same time on different threads do not mix up their names.
thread_local std::string gSource;
}

// Saves the name it replaces and the destructor puts it back, so sources must end in reverse order
// of creation, as scoped locals do.
JsonSource::JsonSource(std::string name) : _previous(std::exchange(gSource, std::move(name))) {}

JsonSource::~JsonSource() {
    gSource = std::move(_previous);
}

std::string JsonSource::Prefix() {
    return gSource.empty() ? std::string() : gSource + ": ";
}

namespace detail {

void WarnJsonRange(std::string_view key, const Json& value, double min, double max) {
    auto plain = [](double v) {
        std::ostringstream o;
        // The default of 6 digits would print a limit of 1000000 as 1e+06.
        o.precision(12);
        o << v;
        return o.str();
    };
    Log::Warning(JsonSource::Prefix() + "\"" + std::string(key) + "\" is " + ToText(value) +
                 ", outside its range " + plain(min) + " to " + plain(max) + "; using the default");
}

void WarnJsonMember(std::string_view key, const Json& value, std::string_view expected) {
    Log::Warning(JsonSource::Prefix() + "JSON member \"" + std::string(key) + "\" is of type " +
                 value.type_name() + ", expected " + std::string(expected) + "; using the default");
}

void WarnJsonNotObject(std::string_view key, const Json& json) {
    Log::Warning(JsonSource::Prefix() + "Cannot read JSON member \"" + std::string(key) +
                 "\" from a value of type " + json.type_name() + ", expected an object; using the default");
}

void WarnJsonConversion(std::string_view key, std::string_view message) {
    Log::Warning(JsonSource::Prefix() + "JSON member \"" + std::string(key) +
                 "\" cannot be read: " + std::string(message) + "; using the default");
}

}  // namespace detail
}  // namespace engine
