// The small widgets every screen uses: the button press effect, the switch, the greying component and
// the settings panel's handlers.
#include <gtest/gtest.h>

#include <algorithm>
#include <limits>
#include <vector>

#include "engine/core/Log.h"
#include "engine/persistence/PreferenceStore.h"
#include "engine/tween/TweenManager.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "game/content/ScreensKit.h"
#include "game/core/DataManager.h"
#include "game/core/GameSettingsData.h"
#include "game/core/SettingsKeys.h"
#include "game/ui/ButtonFeedback.h"
#include "game/ui/ToggleButton.h"
#include "game/ui/UIDisabledColor.h"
#include "game/ui/UISettings.h"
#include "game/ui/UiGameFixture.h"

namespace game_ui_test {
namespace {

using game::ButtonFeedback;
using game::ToggleButton;

class ButtonFeedbackTest : public UiGameTest {};

TEST_F(ButtonFeedbackTest, PressAndReleaseRules) {
    enum class Path { ReleaseInside, ReleaseOutside, NotInteractable, NoHapticNoAnimation, ScaleSmaller };
    struct Case {
        const char* name;
        Path path;
        float pressedScale;  // the scale the press aims for
        int clicks;          // click sounds
        int medium;          // haptics on press
        int selection;       // haptics on release
        bool clicked;        // the button's own click
    };
    // The medium haptic belongs to the press, so it also comes when the pointer is dragged off.
    // The click sound, the selection haptic and the button's own click need a release inside.
    // Turning haptics and animation off leaves the sound and the click alone.
    const Case cases[] = {
        {"release inside", Path::ReleaseInside, 1.1f, 1, 1, 1, true},
        {"release outside", Path::ReleaseOutside, 1.1f, 0, 1, 0, false},
        {"not interactable", Path::NotInteractable, 1.0f, 0, 0, 0, false},
        {"no haptic, no animation", Path::NoHapticNoAnimation, 1.0f, 1, 0, 0, true},
        {"scale smaller", Path::ScaleSmaller, 0.9f, 1, 1, 1, true},
    };
    SceneObject& canvas = MakeCanvas();
    for (const Case& c : cases) {
        int clicked = 0;
        engine::ui::Button& button =
            game::kit::MakeButton(canvas, c.name, "OK", game::kit::ButtonStyle::Primary, [&] { ++clicked; });
        game::kit::Place(button.Owner(), {0.5f, 0.5f}, {0, 0}, {300, 100});
        // The kit's MakeButton adds the feedback component itself; the test only adjusts its
        // flags.
        ButtonFeedback& feedback = *button.Owner().Get<ButtonFeedback>();
        if (c.path == Path::NotInteractable) button.interactable = false;
        if (c.path == Path::NoHapticNoAnimation) feedback.hasHaptic = feedback.isAnimated = false;
        if (c.path == Path::ScaleSmaller) feedback.isScaleBigger = false;
        Frames(1);
        audio->ClearHistory();
        // The haptic history is not cleared between cases, so the counts are compared as
        // differences. The audio history was cleared above and can be read directly.
        const int mediumBefore = HapticsOf(HapticPreset::MediumImpact);
        const int selectionBefore = HapticsOf(HapticPreset::Selection);
        const Vec2 center = Center(button.Owner());

        Press(center);
        // Long enough for the press animation to end, so the scale is compared with its target and
        // not with a value on the way: 1.1 for growing, 0.9 for shrinking, 1 for no animation.
        RunFor(0.3);
        EXPECT_NEAR(button.GetTransform().LocalScale().x, c.pressedScale, 1e-4f) << c.name;
        // The button is 100 high, so its edge is 50 from the centre and a point 400 up is well
        // outside, though still on the 1080-high screen.
        const Vec2 releaseAt = c.path == Path::ReleaseOutside ? center + Vec2(0, 400) : center;
        if (c.path == Path::ReleaseOutside) {
            MoveMouse(releaseAt);  // dragged off: the exit scales it back at once
            Frames(1);
            // Leaving the button already ends the press, which is why the release that follows
            // brings no sound, haptic or click.
            EXPECT_FALSE(feedback.IsPointerDown()) << c.name;
        }
        Release(releaseAt);
        RunFor(0.3);
        EXPECT_NEAR(button.GetTransform().LocalScale().x, 1.0f, 1e-4f) << c.name;
        EXPECT_EQ(ClickSounds(), c.clicks) << c.name;
        EXPECT_EQ(HapticsOf(HapticPreset::MediumImpact) - mediumBefore, c.medium) << c.name;
        EXPECT_EQ(HapticsOf(HapticPreset::Selection) - selectionBefore, c.selection) << c.name;
        EXPECT_EQ(clicked, c.clicked ? 1 : 0) << c.name;
        // The buttons share one canvas and one position, so a leftover would lie under the next
        // case's pointer. Its click handler also refers to this round's `clicked`.
        engine::DestroyNow(&button.Owner());
    }
}

TEST_F(ButtonFeedbackTest, AQuickSecondPressStartsFromTheEndOfTheFirstPulse) {
    SceneObject& canvas = MakeCanvas();
    engine::ui::Button& button =
        game::kit::MakeButton(canvas, "Button", "OK", game::kit::ButtonStyle::Primary, {});
    Frames(1);
    const Vec2 center = Center(button.Owner());
    Press(center);
    Release(center);  // mid-pulse: the grow pulse is finished at once, then it shrinks back
    // Had the shrink been measured from a half-grown button, the scale would end off 1, and quick
    // presses would add up to a lasting change in size.
    RunFor(0.3);
    EXPECT_NEAR(button.GetTransform().LocalScale().x, 1.0f, 1e-4f);
    // Destroyed mid-pulse: the pulse ends on its end value, nothing keeps running.
    Press(center);
    // Taken before the button is destroyed, to serve as the key for asking whether a tween is
    // left. A tween that kept running would write to a transform that is gone.
    engine::Transform* t = &button.GetTransform();
    engine::DestroyNow(&button.Owner());
    EXPECT_FALSE(engine::Tweens().IsTweening(t));
}

class ToggleTest : public UiGameTest {};

TEST_F(ToggleTest, PressFlipsShowsAndSlidesTheKnobAndSetValueRaisesNothing) {
    SceneObject& canvas = MakeCanvas();
    std::vector<bool> raised;
    ToggleButton& toggle = game::kit::MakeToggle(canvas, "Toggle", [&](bool v) { raised.push_back(v); });
    Frames(1);
    SceneObject& knob = *toggle.toggleKnob;
    // World positions, so the knob can be compared with the two marker objects that give its
    // resting places.
    auto knobX = [&] { return knob.GetTransform().Position().x; };
    const float offX = toggle.knobOffPosition->GetTransform().Position().x;
    const float onX = toggle.knobOnPosition->GetTransform().Position().x;
    // The later "between" checks rest on this order, so the test stops here if the markers are
    // swapped or coincide.
    ASSERT_LT(offX, onX);

    // Setting the value from code updates the picture and the knob but calls no handler. A panel
    // can therefore show saved settings without saving them again.
    toggle.SetValue(true);
    RunFor(0.2);
    EXPECT_TRUE(raised.empty());
    EXPECT_EQ(toggle.toggleMainImage->sprite, toggle.toggleMainOn);
    EXPECT_NEAR(knobX(), onX, 0.01f);

    const Vec2 at = Center(toggle.Owner());
    Press(at);
    Release(at);
    // The switch was on, so the tap reports false: the handler receives the new value. The press
    // and release together make one report, one sound and one haptic.
    EXPECT_EQ(raised, (std::vector<bool>{false}));
    EXPECT_EQ(ClickSounds(), 1);
    EXPECT_EQ(HapticsOf(HapticPreset::Selection), 1);
    EXPECT_EQ(toggle.toggleMainImage->sprite, toggle.toggleMainOff);

    // Two taps in quick succession: the knob turns round mid-way and ends where the last tap sends it.
    RunFor(0.2);
    // The knob rests at "off" here. The first tap sends it towards "on", and the second turns it
    // back before it arrives.
    Press(at);
    Release(at);
    // Strictly between the two ends proves the slide was still running. Otherwise the second tap
    // would have nothing to interrupt.
    const float midway = knobX();
    EXPECT_GT(midway, offX);
    EXPECT_LT(midway, onX);
    Press(at);
    Release(at);
    RunFor(0.2);
    // No tap is lost while the knob moves: the value flips at once each time, and the knob only
    // follows it.
    EXPECT_EQ(raised, (std::vector<bool>{false, true, false}));
    EXPECT_FALSE(toggle.value);
    EXPECT_NEAR(knobX(), offX, 0.01f);
}

class DisabledColorTest : public UiGameTest {};

TEST_F(DisabledColorTest, GreysTextAndImageAndGivesTheirColoursBack) {
    struct Case {
        const char* name;
        bool text, image;
    };
    // The four cases cover each mix of the two graphics, including an object with neither, where
    // switching the state must simply do nothing.
    for (const Case& c : {Case{"text", true, false}, Case{"image", false, true}, Case{"both", true, true},
                          Case{"neither", false, false}}) {
        SceneObject& o = E().CreateObject(c.name);
        // Kept inactive until the colours are set, because the component records them when it
        // wakes. Woken earlier, it would give back the graphics' default colours.
        o.SetActive(false);
        engine::ui::Text* text = c.text ? &o.AddComponent<engine::ui::Text>() : nullptr;
        engine::ui::Image* image = c.image ? &o.AddComponent<engine::ui::Image>() : nullptr;
        if (text) text->color = Color::Hex(0x112233);
        if (image) image->color = Color::Hex(0x445566);
        auto& grey = o.AddComponent<game::UIDisabledColor>();
        grey.disabledColor = Color::Hex(0x999999);
        o.SetActive(true);  // created now: it remembers the colours it finds
        const Color grey99 = Color::Hex(0x999999);
        grey.SetState(false);
        // Passes without a check when the case has no such graphic.
        EXPECT_TRUE(!text || text->color == grey99) << c.name;
        EXPECT_TRUE(!image || image->color == grey99) << c.name;
        grey.SetState(true);
        EXPECT_TRUE(!text || text->color == Color::Hex(0x112233)) << c.name;
        EXPECT_TRUE(!image || image->color == Color::Hex(0x445566)) << c.name;
        // One listener is added for each graphic found, so "both" gives 2 and "neither" gives 0.
        // More than that would mean a graphic had been hooked up twice.
        EXPECT_EQ(grey.OnDisabled.ListenerCount(), (c.text ? 1u : 0u) + (c.image ? 1u : 0u)) << c.name;
    }
}

class SettingsTest : public UiGameTest {
protected:
    // Widgets are made and assigned before any frame runs, because the panel fills them from the
    // saved settings on its first frame. Each test therefore calls Frames(1) after this, and
    // writes saved values beforehand if it needs them.
    game::UISettings& MakeSettings() {
        SceneObject& canvas = MakeCanvas();
        SceneObject& panel = game::kit::Node(canvas, "Settings Panel");
        auto& s = panel.AddComponent<game::UISettings>();
        // The handlers are reached through the widget callbacks, so operating a switch or slider
        // in a test takes the whole path from widget to setting. They hold a reference to the
        // panel's component, which must outlive its widgets' use.
        s.soundToggle = &game::kit::MakeToggle(panel, "Sound Toggle", [&s](bool v) { s.OnSoundToggled(v); });
        s.musicToggle = &game::kit::MakeToggle(panel, "Music Toggle", [&s](bool v) { s.OnMusicToggled(v); });
        // The group sits on the music switch itself and lets the panel dim that row by its alpha.
        s.musicRowGroup = &s.musicToggle->Owner().AddComponent<engine::ui::CanvasGroup>();
        s.hapticToggle =
            &game::kit::MakeToggle(panel, "Vibration Toggle", [&s](bool v) { s.OnHapticToggled(v); });
        s.turnSensitivitySlider =
            &game::kit::MakeSlider(panel, "Turn Sensitivity Slider", 0.02f, 0.4f,
                                   [&s](float v) { s.OnTurnSensitivitySliderValueChanged(v); });
        s.volumeSlider =
            &game::kit::MakeSlider(panel, "Volume Slider", 0, 1, [&s](float v) { s.OnVolumeChanged(v); });
        // The slider's ends are the setting's own limits, so the slider cannot offer a value that
        // the setting would then change.
        s.mouseSensitivitySlider = &game::kit::MakeSlider(
            panel, "Mouse Slider", game::SettingsKeys::kMinMouseSensitivity,
            game::SettingsKeys::kMaxMouseSensitivity, [&s](float v) { s.OnMouseSensitivityChanged(v); });
        return s;
    }
};

TEST_F(SettingsTest, FirstFrameShowsTheSavedFlagsAndTheTurnSensitivity) {
    // The saved values differ from one another, vibration off and sound on, so switches wired to
    // the wrong flag would be noticed.
    game::DataManager::SetVibration(false);
    game::DataManager::SetSound(true);
    game::GameSettingsData::Instance().turnSensitivity = 0.25f;
    game::SettingsKeys::SetMouseSensitivity(140);
    game::UISettings& s = MakeSettings();
    Frames(1);
    EXPECT_FALSE(s.hapticToggle->value);
    EXPECT_TRUE(s.soundToggle->value);
    // The music flag is not written in this test, so this is the value a player has before
    // touching the switch.
    EXPECT_TRUE(s.musicToggle->value);
    // 0.25 lies inside the slider's 0.02 to 0.4; a value outside would come back clamped and not
    // equal to the setting.
    EXPECT_NEAR(s.turnSensitivitySlider->Value(), 0.25f, 1e-6f);
    EXPECT_NEAR(s.mouseSensitivitySlider->Value(), 140, 1e-4f);
}

TEST_F(SettingsTest, SoundRulesEverythingMusicOnlyTheMusicAndNoSwitchMovesAnother) {
    game::UISettings& s = MakeSettings();
    Frames(1);
    enum class Flip { SoundOff, SoundOn, MusicOff, MusicOn };
    struct Step {
        Flip flip;
        bool soundShown, musicShown;
        float musicDb, effectsDb;
    } steps[] = {
        {Flip::SoundOff, false, true, game::AudioManager::OffDecibels, game::AudioManager::OffDecibels},
        {Flip::SoundOn, true, true, 0, 0},
        {Flip::MusicOff, true, false, game::AudioManager::OffDecibels, 0},
        {Flip::SoundOff, false, false, game::AudioManager::OffDecibels, game::AudioManager::OffDecibels},
        // Sound back on: music stays as its own switch says.
        {Flip::SoundOn, true, false, game::AudioManager::OffDecibels, 0},
        {Flip::MusicOn, true, true, 0, 0},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(static_cast<int>(step.flip));
        // Pressed as a pointer presses them: the switch flips itself and reports.
        engine::ui::PointerEventData press;
        game::ToggleButton& toggle =
            step.flip == Flip::SoundOff || step.flip == Flip::SoundOn ? *s.soundToggle : *s.musicToggle;
        const bool on = step.flip == Flip::SoundOn || step.flip == Flip::MusicOn;
        // A press only flips the switch, so it must stand on the opposite side first. Otherwise
        // the step would do the reverse of its name.
        ASSERT_NE(toggle.value, on);
        // Handed straight to the switch without the mouse, so neither the layout nor the dimmed
        // row can keep the press away.
        toggle.OnPointerEvent(engine::ui::PointerEventKind::Down, press);
        EXPECT_EQ(s.soundToggle->value, step.soundShown);
        EXPECT_EQ(s.musicToggle->value, step.musicShown);
        EXPECT_EQ(game::DataManager::Sound(), step.soundShown);
        EXPECT_EQ(game::SettingsKeys::MusicOn(), step.musicShown);
        // The row is dimmed exactly when sound is off. With sound on and music off it stays
        // bright, since the music switch still has an effect then.
        EXPECT_EQ(s.musicRowGroup->alpha < 1, !step.soundShown)
            << "the music row is dimmed while sound is off";
        // 1 dB is not a level in the table, so a music parameter that is not found cannot pass.
        float db = 1;
        audioManager->masterMixer->GetFloat(game::AudioManager::MusicVolumeParameter, db);
        EXPECT_EQ(db, step.musicDb);
        audioManager->masterMixer->GetFloat(game::AudioManager::SoundVolumeParameter, db);
        EXPECT_EQ(db, step.effectsDb);
    }

    // The handler has to do two things: save the flag for the next start and switch the running
    // haptics service.
    s.OnHapticToggled(false);
    EXPECT_FALSE(game::DataManager::Vibration());
    EXPECT_FALSE(haptics->HapticsActive());
    s.OnHapticToggled(true);
    EXPECT_TRUE(haptics->HapticsActive());
}

TEST_F(SettingsTest, TurnSensitivityIsKeptInMemoryOnlyAndTheExtraSettingsAreSaved) {
    game::UISettings& s = MakeSettings();
    Frames(1);
    const auto keysBefore = engine::Prefs(E()).Keys();
    // Unlike the switch's SetValue, the slider's does call its handler, so this reaches the
    // setting. An unchanged key list then shows that nothing new was stored.
    s.turnSensitivitySlider->SetValue(0.3f);
    EXPECT_NEAR(game::GameSettingsData::Instance().turnSensitivity, 0.3f, 1e-6f);
    EXPECT_EQ(engine::Prefs(E()).Keys(), keysBefore);

    std::vector<std::string> changed;
    // Subscribed after the turn sensitivity was changed, so the list starts with the volume.
    game::SettingsKeys::OnSettingChanged.Subscribe([&](const std::string& k) { changed.push_back(k); });
    s.volumeSlider->SetValue(0.5f);
    // The fallback of -1 is no valid volume, so a key that was never saved would be noticed.
    EXPECT_NEAR(engine::Prefs(E()).GetFloat("Volume", -1), 0.5f, 1e-6f);
    // The volume goes to the master group, above music and effects, so it does not disturb the
    // levels their switches have set.
    EXPECT_NEAR(audioManager->masterMixer->Master().VolumeDb(), game::UISettings::VolumeToDecibels(0.5f),
                1e-4f);
    // 20 * log10(0.5) is about -6.0206. For 0 the logarithm has no finite value, so the mixer's
    // lowest level stands in.
    EXPECT_NEAR(game::UISettings::VolumeToDecibels(0.5f), -6.0206f, 1e-3f);
    EXPECT_EQ(game::UISettings::VolumeToDecibels(0), engine::AudioMixer::kMinDecibels);
    s.mouseSensitivitySlider->SetValue(1000);  // clamped by the slider and the setting
    EXPECT_NEAR(game::SettingsKeys::MouseSensitivity(), game::SettingsKeys::kMaxMouseSensitivity, 1e-4f);
    // One report for each change, and none extra for the clamping of 1000.
    EXPECT_EQ(changed, (std::vector<std::string>{"Volume", "MouseSensitivity"}));
    // The event outlives this test while the subscriber refers to the local `changed`, so it has
    // to be removed before that goes away.
    game::SettingsKeys::OnSettingChanged.Clear();

    // A broken stored value reads as 0, clamped into the range.
    engine::Prefs(E()).SetFloat("FieldOfView", std::numeric_limits<float>::quiet_NaN());
    // Not-a-number fails every comparison and would slip through a plain clamp, so it has to
    // become 0 first; the clamp then lifts that to the minimum.
    EXPECT_EQ(game::SettingsKeys::FieldOfView(), game::SettingsKeys::kMinFieldOfView);
    // Written directly to the store, past the setter, so the limit has to be applied when the
    // value is read.
    engine::Prefs(E()).SetFloat("FieldOfView", 500);
    EXPECT_EQ(game::SettingsKeys::FieldOfView(), game::SettingsKeys::kMaxFieldOfView);
}

}  // namespace
}  // namespace game_ui_test
