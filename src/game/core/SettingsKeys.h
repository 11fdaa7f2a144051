#pragma once
#include <span>
#include <string>

#include "engine/core/Event.h"

namespace game {

// The player's own display, control and listening settings of the settings panel and the pause menu,
// beyond the saved sound and vibration flags. Each is kept in the preference store under its own key; a
// missing or out-of-range value reads as the default (clamped into the range).
//
// These are preferences of the player's machine, not game progress: the tutorial's first-run wipe and
// any other progress reset (DataManager::DeleteProgress) keep every key of MachinePreferenceKeys(). A
// setting added here joins that list.
struct SettingsKeys {
    // Mouse look strength of the desktop camera: degrees of turn per 600 pixels of mouse motion.
    static inline const std::string MouseSensitivityKey = "MouseSensitivity";
    static constexpr float kDefaultMouseSensitivity = 90.0f;
    static constexpr float kMinMouseSensitivity = 20.0f;
    static constexpr float kMaxMouseSensitivity = 250.0f;

    // Vertical field of view of the first-person camera, in degrees.
    static inline const std::string FieldOfViewKey = "FieldOfView";
    static constexpr float kDefaultFieldOfView = 65.0f;
    static constexpr float kMinFieldOfView = 50.0f;
    static constexpr float kMaxFieldOfView = 100.0f;

    // The window fills the screen (1) or not (0).
    static inline const std::string FullscreenKey = "Fullscreen";
    static constexpr int kDefaultFullscreen = 0;

    // Overall loudness, 0..1, on top of the sound and music switches.
    static inline const std::string VolumeKey = "Volume";
    static constexpr float kDefaultVolume = 1.0f;

    // The music switch (1 plays, 0 mutes the "Music" group only). The saved "Sound" flag still rules
    // both: with sound off nothing plays, whatever this says.
    static inline const std::string MusicOnKey = "MusicOn";
    static constexpr int kDefaultMusicOn = 1;

    // Right-stick look strength: degrees of turn per second at full deflection.
    static inline const std::string GamepadLookSensitivityKey = "GamepadLookSensitivity";
    static constexpr float kDefaultGamepadLookSensitivity = 160.0f;
    static constexpr float kMinGamepadLookSensitivity = 40.0f;
    static constexpr float kMaxGamepadLookSensitivity = 400.0f;

    // Pushing the right stick up looks down (1) or up (0).
    static inline const std::string GamepadInvertYKey = "GamepadInvertY";
    static constexpr int kDefaultGamepadInvertY = 0;

    // Size of every screen's widgets and text, 0.75..1.5 of the designed size.
    static inline const std::string UIScaleKey = "UIScale";
    static constexpr float kDefaultUIScale = 1.0f;
    static constexpr float kMinUIScale = 0.75f;
    static constexpr float kMaxUIScale = 1.5f;

    // The frame waits for the screen's refresh (1) or not (0).
    static inline const std::string VSyncKey = "VSync";
    static constexpr int kDefaultVSync = 1;

    // Every key above, and the saved key and button bindings (InputBindings::IsBindingKey): the keys a
    // progress wipe keeps.
    static std::span<const std::string> MachinePreferenceKeys();
    static bool IsMachinePreference(const std::string& key);

    // Reads, clamped into range (a broken value falls back to the default).
    static float MouseSensitivity();
    static float FieldOfView();
    static bool Fullscreen();
    static float Volume();
    static bool MusicOn();
    static float GamepadLookSensitivity();
    static bool GamepadInvertY();
    static float UIScale();
    static bool VSync();
    // Writes, clamped, then raises OnSettingChanged with the key.
    static void SetMouseSensitivity(float value);
    static void SetFieldOfView(float value);
    static void SetFullscreen(bool value);
    static void SetVolume(float value);
    static void SetMusicOn(bool value);
    static void SetGamepadLookSensitivity(float value);
    static void SetGamepadInvertY(bool value);
    static void SetUIScale(float value);
    static void SetVSync(bool value);

    // Raised after one of the settings above was written; listeners (the camera, the audio) re-read it.
    static inline engine::Event<const std::string&> OnSettingChanged;
};

}  // namespace game
