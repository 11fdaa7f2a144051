/*
 * Converts controller buttons to and from text through one table, which holds a name for parsing
 * and a label for display. Parsing compares folded text, so several spellings reach the same
 * button, and turns to the short aliases only when the table has no match.
 */
#include "engine/input/Gamepad.h"

#include <cctype>
#include <string>

namespace engine {
namespace {

struct ButtonNames {
    GamepadButton button;
    const char* name;
    const char* label;
};

// Lookups compare the button value, so row order is free, but names must stay distinct once folded
// or the later row can't be parsed.
constexpr ButtonNames kButtons[] = {
    {GamepadButton::None, "None", "none"},
    {GamepadButton::South, "South", "South button"},
    {GamepadButton::East, "East", "East button"},
    {GamepadButton::West, "West", "West button"},
    {GamepadButton::North, "North", "North button"},
    {GamepadButton::Back, "Back", "Back"},
    {GamepadButton::Guide, "Guide", "Guide"},
    {GamepadButton::Start, "Start", "Start"},
    {GamepadButton::LeftStick, "LeftStick", "Left stick press"},
    {GamepadButton::RightStick, "RightStick", "Right stick press"},
    {GamepadButton::LeftShoulder, "LeftShoulder", "Left shoulder"},
    {GamepadButton::RightShoulder, "RightShoulder", "Right shoulder"},
    {GamepadButton::DPadUp, "DPadUp", "D-pad up"},
    {GamepadButton::DPadDown, "DPadDown", "D-pad down"},
    {GamepadButton::DPadLeft, "DPadLeft", "D-pad left"},
    {GamepadButton::DPadRight, "DPadRight", "D-pad right"},
};

// Drops separators and lowers case: "D-Pad Up" and "dpad_up" both become "dpadup", as does the
// table's "DPadUp". The cast to unsigned char is needed because tolower is undefined for negative
// values other than EOF.
std::string Fold(std::string_view text) {
    std::string out;
    for (char c : text)
        if (c != ' ' && c != '_' && c != '-')
            out += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return out;
}

}  // namespace

const char* GamepadButtonName(GamepadButton button) {
    for (const auto& b : kButtons)
        if (b.button == button) return b.name;
    return "None";
}

const char* GamepadButtonLabel(GamepadButton button) {
    for (const auto& b : kButtons)
        if (b.button == button) return b.label;
    return "none";
}

// "None" gives no value rather than GamepadButton::None, so a caller can't mistake it for a usable
// button.
std::optional<GamepadButton> GamepadButtonFromName(std::string_view name) {
    const std::string folded = Fold(name);
    if (folded.empty()) return std::nullopt;
    for (const auto& b : kButtons)
        if (b.button != GamepadButton::None && Fold(b.name) == folded) return b.button;
    if (folded == "a") return GamepadButton::South;
    if (folded == "b") return GamepadButton::East;
    if (folded == "x") return GamepadButton::West;
    if (folded == "y") return GamepadButton::North;
    if (folded == "select") return GamepadButton::Back;
    return std::nullopt;
}

}  // namespace engine
