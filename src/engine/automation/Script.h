#pragma once
#include <cstddef>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

// One line of an automation script: a verb and its arguments, e.g. "key press E".
struct ScriptCommand {
    int line = 0;
    std::string verb;
    std::vector<std::string> args;
    std::string text;             // the line as written, for messages
    double number = 0;            // the first parsed numeric argument where the verb takes one
    std::vector<double> numbers;  // every numeric argument, checked and in range
};

// What a script may ask for: beyond these a value is a mistake (or hostile), not a plan.
inline constexpr std::size_t kScriptMaxBytes = 4u << 20;
inline constexpr std::size_t kScriptMaxLineLength = 4096;
inline constexpr double kScriptMaxFrames = 100'000'000;          // about 19 days at 60 frames a second
inline constexpr double kScriptMaxWaitSeconds = 1'000'000;       // about 11 days
inline constexpr double kScriptMaxMouseMove = 100'000;           // pixels in one move
inline constexpr double kScriptMaxCoordinate = 10'000;           // world units for teleport
inline constexpr double kScriptMaxClockAdvance = 3'155'760'000;  // a century of 365.25-day years

struct ScriptParseError {
    int line = 0;
    std::string message;
};

struct ParsedScript {
    std::vector<ScriptCommand> commands;
    std::optional<ScriptParseError> error;
};

// Parses and checks every line; the first bad line is the error. Blank lines and "#" comments (a whole
// line, or from a "#" that starts a word to the end of the line) are skipped; a leading byte-order
// mark is ignored.
ParsedScript ParseScript(std::string_view text);

// Checks a command's arguments (and may normalise them); returns an error message, or empty.
using ScriptVerbCheck = std::function<std::string(ScriptCommand&)>;
// Teaches the parser a verb that a subsystem serves; adding a known verb again replaces its check.
// Verbs are added while the game registers, before a script is read.
void AddScriptVerb(const std::string& verb, ScriptVerbCheck check);

}  // namespace engine
