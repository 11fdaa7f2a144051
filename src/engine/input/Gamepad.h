#pragma once
#include <cstdint>
#include <optional>
#include <string_view>

namespace engine {

// A game controller's buttons by where they sit, whatever the maker prints on them (South is the bottom
// face button: A on one pad, Cross on another).
enum class GamepadButton : std::uint8_t {
    None = 0,
    South,
    East,
    West,
    North,
    Back,
    Guide,
    Start,
    LeftStick,
    RightStick,
    LeftShoulder,
    RightShoulder,
    DPadUp,
    DPadDown,
    DPadLeft,
    DPadRight,
    Count
};

enum class GamepadAxis : std::uint8_t { LeftX = 0, LeftY, RightX, RightY, LeftTrigger, RightTrigger, Count };

// "South", "Start", "DPadUp"...
const char* GamepadButtonName(GamepadButton button);
// Case, spaces and underscores are ignored; "A"/"B"/"X"/"Y" and "Select" are accepted as aliases.
std::optional<GamepadButton> GamepadButtonFromName(std::string_view name);
// What a player reads next to a binding: "South button", "D-pad up"...
const char* GamepadButtonLabel(GamepadButton button);

}  // namespace engine
