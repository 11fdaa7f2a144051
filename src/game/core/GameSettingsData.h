#pragma once

namespace game {

// The game's tuning asset, "Game Resources/Game Settings Data".
class GameSettingsData {
public:
    static inline const char* const ResourcePath = "Game Resources/Game Settings Data";

    bool ignoreUITouches = true;   // touches that begin over an on-screen control do not look around
    float turnSensitivity = 0.1f;  // finger movement factor for looking; the settings screen edits it
    bool skipReadyState = true;    // pass from Ready to Gameplay at once
    int initialInterstitialDuration = 0;
    int interstitialInterval = 0;

    // Loaded on first use and cached for the running engine; the code defaults stand in for a missing or
    // broken asset.
    static GameSettingsData& Instance();
};

}  // namespace game
