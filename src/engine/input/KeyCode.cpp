/*
 * Converts between KeyCode values and text in both directions over one table indexed by the enum's
 * value. Going to text is a bounds-checked lookup. Coming from text folds case and separators,
 * then tries the table, a lone digit and the aliases in that order, so a table name wins over an
 * alias.
 */
#include "engine/input/KeyCode.h"

#include <array>
#include <cctype>
#include <utility>

namespace engine {
namespace {

// Entry i names the KeyCode with value i, so the order must follow the enum. Count fixes the size:
// an extra entry fails to compile, but a missing one leaves a null pointer at the end, which
// Normalise cannot take.
constexpr std::array<const char*, static_cast<std::size_t>(KeyCode::Count)> kNames = {
    "None",
    "A",
    "B",
    "C",
    "D",
    "E",
    "F",
    "G",
    "H",
    "I",
    "J",
    "K",
    "L",
    "M",
    "N",
    "O",
    "P",
    "Q",
    "R",
    "S",
    "T",
    "U",
    "V",
    "W",
    "X",
    "Y",
    "Z",
    "Alpha0",
    "Alpha1",
    "Alpha2",
    "Alpha3",
    "Alpha4",
    "Alpha5",
    "Alpha6",
    "Alpha7",
    "Alpha8",
    "Alpha9",
    "Space",
    "Return",
    "Escape",
    "Tab",
    "Backspace",
    "Delete",
    "Insert",
    "Home",
    "End",
    "PageUp",
    "PageDown",
    "UpArrow",
    "DownArrow",
    "LeftArrow",
    "RightArrow",
    "LeftShift",
    "RightShift",
    "LeftControl",
    "RightControl",
    "LeftAlt",
    "RightAlt",
    "F1",
    "F2",
    "F3",
    "F4",
    "F5",
    "F6",
    "F7",
    "F8",
    "F9",
    "F10",
    "F11",
    "F12",
    "Minus",
    "Equals",
    "Comma",
    "Period",
    "Slash",
    "Backslash",
    "Semicolon",
    "Quote",
    "LeftBracket",
    "RightBracket",
    "BackQuote",
    "Keypad0",
    "Keypad1",
    "Keypad2",
    "Keypad3",
    "Keypad4",
    "Keypad5",
    "Keypad6",
    "Keypad7",
    "Keypad8",
    "Keypad9",
    "KeypadEnter",
    "KeypadPlus",
    "KeypadMinus",
    "KeypadPeriod",
};

// "Left Shift", "left_shift" and "LEFT-SHIFT" all become "leftshift".
std::string Normalise(std::string_view name) {
    std::string out;
    for (char ch : name) {
        if (ch == ' ' || ch == '_' || ch == '-') continue;
        // Without the unsigned char cast, a byte above 127 could reach tolower as a negative
        // value, which is undefined.
        out += static_cast<char>(std::tolower(static_cast<unsigned char>(ch)));
    }
    return out;
}

}  // namespace

const char* KeyCodeName(KeyCode key) {
    const auto index = static_cast<std::size_t>(key);
    return index < kNames.size() ? kNames[index] : "None";
}

std::optional<KeyCode> KeyCodeFromName(std::string_view name) {
    const std::string wanted = Normalise(name);
    // A name made only of separators, such as "-", folds to nothing and is not found.
    if (wanted.empty()) return std::nullopt;
    // Starts at 1, so "None" gives nullopt rather than a key.
    for (std::size_t i = 1; i < kNames.size(); ++i)
        if (Normalise(kNames[i]) == wanted) return static_cast<KeyCode>(i);
    // "7" becomes Alpha0 + 7, which needs Alpha0 to Alpha9 to be consecutive in the enum.
    if (wanted.size() == 1 && wanted[0] >= '0' && wanted[0] <= '9')
        return static_cast<KeyCode>(static_cast<int>(KeyCode::Alpha0) + (wanted[0] - '0'));
    // Aliases must be written in folded form, lower case without separators, or they can never
    // match.
    static const std::pair<const char*, KeyCode> kAliases[] = {
        {"enter", KeyCode::Return},         {"esc", KeyCode::Escape},
        {"up", KeyCode::UpArrow},           {"down", KeyCode::DownArrow},
        {"left", KeyCode::LeftArrow},       {"right", KeyCode::RightArrow},
        {"alt", KeyCode::LeftAlt},          {"lalt", KeyCode::LeftAlt},
        {"ralt", KeyCode::RightAlt},        {"shift", KeyCode::LeftShift},
        {"lshift", KeyCode::LeftShift},     {"rshift", KeyCode::RightShift},
        {"ctrl", KeyCode::LeftControl},     {"control", KeyCode::LeftControl},
        {"lctrl", KeyCode::LeftControl},    {"rctrl", KeyCode::RightControl},
        {"leftctrl", KeyCode::LeftControl}, {"rightctrl", KeyCode::RightControl},
        {"del", KeyCode::Delete},           {"spacebar", KeyCode::Space},
        {"uparrow", KeyCode::UpArrow},
    };
    for (const auto& [alias, key] : kAliases)
        if (wanted == alias) return key;
    return std::nullopt;
}

}  // namespace engine
