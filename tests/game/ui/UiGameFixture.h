#pragma once
// A headless engine for the game's screens: input, the UI service on a 1920x1080 screen, the audio service
// with a game audio manager (its click is the clip "pop") and the haptics service, so a test can press
// widgets with the mouse and read what was played.
#include <algorithm>
#include <memory>
#include <string>

#include "engine/audio/AudioService.h"
#include "engine/core/Engine.h"
#include "engine/core/SceneObject.h"
#include "engine/input/Input.h"
#include "engine/services/Haptics.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiSystem.h"
#include "game/ui/AudioManager.h"
#include "support/PointerFixture.h"

namespace game_ui_test {

using namespace engine;

class UiGameTest : public testing_support::PointerTest {
public:
    UiGameTest() {
        ui = &ui::UiSystem::Ensure(E());
        audio = &AudioService::Ensure(E());
        haptics = &Haptics::Ensure(E());
        haptics->Initialize();
        E().Scenes().Register("Widgets", [](Scene&) {});
        E().LoadSceneNow("Widgets");
        auto mixer = std::make_shared<AudioMixer>("Test Mixer");
        auto music = mixer->AddGroup("Music");
        auto effects = mixer->AddGroup("Sound Effects");
        mixer->ExposeParameter("Music_Volume", *music);
        mixer->ExposeParameter("Sound_Volume", *effects);
        audioManager = &E().CreateObject("Audio Manager").AddComponent<game::AudioManager>();
        audioManager->masterMixer = mixer;
        audioManager->pop = AudioClip::FromSamples("pop", 22050, 1, std::vector<std::int16_t>(2205, 1000));
        audioManager->Initialize();
    }

    SceneObject& MakeCanvas() {
        SceneObject& o = E().CreateObject("Canvas");
        o.AddComponent<ui::RectTransform>();
        o.AddComponent<ui::Canvas>();
        return o;
    }

    int ClickSounds() const {
        return static_cast<int>(std::count_if(audio->History().begin(), audio->History().end(),
                                              [](const AudioPlayRecord& r) { return r.clip == "pop"; }));
    }
    int HapticsOf(HapticPreset preset) const {
        return static_cast<int>(
            std::count_if(haptics->History().begin(), haptics->History().end(),
                          [preset](const HapticRecord& r) { return r.preset == preset; }));
    }

    static Vec2 Center(SceneObject& o) { return Vec2(o.Get<ui::RectTransform>()->WorldCenter()); }

    ui::UiSystem* ui = nullptr;
    AudioService* audio = nullptr;
    Haptics* haptics = nullptr;
    game::AudioManager* audioManager = nullptr;
};

}  // namespace game_ui_test
