#pragma once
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
    std::string text;   // the line as written, for messages
    double number = 0;  // the parsed numeric argument where the verb takes one
};

struct ScriptParseError {
    int line = 0;
    std::string message;
};

struct ParsedScript {
    std::vector<ScriptCommand> commands;
    std::optional<ScriptParseError> error;
};

// Parses and checks every line; the first bad line is the error. Blank lines and "#" comments are skipped.
ParsedScript ParseScript(std::string_view text);

}  // namespace engine
