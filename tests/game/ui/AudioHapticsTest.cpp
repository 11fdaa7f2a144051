// Vibration presets behind the saved switch, and spaced haptics.
#include <gtest/gtest.h>

#include "engine/services/Haptics.h"
#include "game/core/DataManager.h"
#include "game/core/GameManager.h"
#include "game/ui/HapticManager.h"
#include "support/EngineFixture.h"

using namespace game;
using Preset = HapticManager::PresetType;

namespace {

class HapticManagerTest : public testing_support::EngineTest {
protected:
    // Registered while the fixture is built, so the service exists before a test body calls the
    // static HapticManager.
    engine::Haptics& haptics = E().AddService(std::make_unique<engine::Haptics>());
    std::size_t Played() const { return haptics.History().size(); }
};

TEST_F(HapticManagerTest, TheSwitchSilencesEveryHaptic) {
    HapticManager::Initialize();
    HapticManager::GenerateHaptic(Preset::Selection);
    EXPECT_EQ(Played(), 1u);
    HapticManager::SetHapticsActive(false);
    // The wait rules out spacing between haptics as the reason the count stays at 1.
    RunFor(1.0);
    HapticManager::GenerateHaptic(Preset::Selection);
    HapticManager::GenerateHaptic(Preset::MediumImpact);
    HapticManager::GenerateHapticWithInterval(Preset::MediumImpact, 0.0f);
    EXPECT_EQ(Played(), 1u);
    HapticManager::SetHapticsActive(true);
    HapticManager::GenerateHaptic(Preset::MediumImpact);
    ASSERT_EQ(Played(), 2u);
    EXPECT_EQ(haptics.History().back().preset, Preset::MediumImpact);
}

TEST_F(HapticManagerTest, SpacedHapticsKeepTheirInterval) {
    // The clock starts at zero and a first spaced haptic has to wait out its interval too, so a
    // second is let pass before the first call.
    RunFor(1.0);
    HapticManager::GenerateHapticWithInterval(Preset::Selection, 0.5f);
    EXPECT_EQ(Played(), 1u);
    // At 0.3 s the call is dropped, not queued, and it does not restart the interval: the call at
    // 0.5 s comes only 0.2 s after the refused one and still plays, giving 2 and not 3.
    RunFor(0.3);
    HapticManager::GenerateHapticWithInterval(Preset::Selection, 0.5f);
    EXPECT_EQ(Played(), 1u);
    RunFor(0.2);  // 0.5 s after the first
    HapticManager::GenerateHapticWithInterval(Preset::Selection, 0.5f);
    EXPECT_EQ(Played(), 2u);
}

TEST_F(HapticManagerTest, EachEngineSpacesItsOwnHaptics) {
    RunFor(1.0);
    HapticManager::GenerateHapticWithInterval(Preset::Selection, 0.5f);
    EXPECT_EQ(Played(), 1u);
    // A new run: its clock starts at zero, and 1.2 s in is well past its own (first) interval.
    _engine.reset();
    // The old service goes with its engine, so from here the test reads `fresh`, not `haptics` or
    // Played().
    _engine = std::make_unique<engine::Engine>();
    engine::Haptics& fresh = E().AddService(std::make_unique<engine::Haptics>());
    // The old run played at 1.0 s. Were that time carried over, 1.2 s would be a gap of 0.2 s,
    // under the 0.5 s interval, and this haptic would be dropped.
    RunFor(1.2);
    HapticManager::GenerateHapticWithInterval(Preset::Selection, 0.5f);
    EXPECT_EQ(fresh.History().size(), 1u);
    EXPECT_NEAR(HapticManager::LastHapticTime(), 1.2, 1e-3);
}

TEST_F(HapticManagerTest, TheGameManagerAppliesTheSavedVibrationSetting) {
    // Saved before the manager exists, because it applies the setting while it is being created:
    // no frame runs before the check.
    DataManager::SetVibration(false);
    E().CreateObject("Game Manager").AddComponent<GameManager>();
    EXPECT_FALSE(haptics.HapticsActive());
    HapticManager::GenerateHaptic(Preset::Selection);
    EXPECT_EQ(Played(), 0u);
}

}  // namespace
