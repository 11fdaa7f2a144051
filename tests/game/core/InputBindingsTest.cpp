// The player's bindings: the game's defaults (today's keys), saved under their own keys when changed,
// back from the same data file at the next start, kept through the progress wipe, and bad saved
// bindings ignored with a warning naming the key.
#include "game/core/InputBindings.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <memory>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/input/ActionMap.h"
#include "engine/persistence/PreferenceStore.h"
#include "game/core/DataManager.h"
#include "game/core/SettingsKeys.h"

namespace fs = std::filesystem;

namespace {

using engine::GamepadButton;
using engine::KeyCode;
using game::InputBindings;

// Builds its engine itself, unlike the tests on EngineTest, because a test here has to end one
// engine and start another on the same SQLite file. What survives that step must have been saved.
// Start has to be called before Store or anything in InputBindings is used.
class InputBindingsTest : public ::testing::Test {
protected:
    // Removes what an earlier run with the same process number may have left, as old bindings
    // would spoil the check of the defaults.
    InputBindingsTest()
        : _path(fs::temp_directory_path() / ("fryday-bindings-" + std::to_string(::getpid()))) {
        fs::remove_all(_path);
    }
    // The engine owns the preference service, so it goes first and the folder is deleted only when
    // nothing uses the database in it.
    ~InputBindingsTest() override {
        _engine.reset();
        fs::remove_all(_path);
    }
    // A new engine on the same preferences file: a restart.
    engine::ActionMap& Start() {
        // Assigning alone would build the new engine while the old one still lives, because the
        // right side is evaluated first. Resetting beforehand keeps it to one engine at a time, as
        // in a real restart.
        _engine.reset();
        _engine = std::make_unique<engine::Engine>();
        _engine->AddService(std::make_unique<engine::PreferenceService>(
            engine::OpenSqlitePreferenceStore(_path / "prefs.sqlite")));
        // The tests take the map again after every Start and don't go on using the one from
        // before.
        return *InputBindings::Map();
    }
    // Goes through the current engine, so it needs an earlier Start.
    engine::PreferenceStore& Store() { return engine::Prefs(*_engine); }

    fs::path _path;
    std::unique_ptr<engine::Engine> _engine;
};

TEST_F(InputBindingsTest, TheDefaultsAreTheKeysAndButtonsThePlayerKnows) {
    engine::ActionMap& map = Start();
    struct Case {
        const std::string& action;
        KeyCode key, alt;
        GamepadButton button;
    } cases[] = {
        {InputBindings::MoveForward, KeyCode::W, KeyCode::UpArrow, GamepadButton::None},
        {InputBindings::MoveBack, KeyCode::S, KeyCode::DownArrow, GamepadButton::None},
        {InputBindings::MoveLeft, KeyCode::A, KeyCode::LeftArrow, GamepadButton::None},
        {InputBindings::MoveRight, KeyCode::D, KeyCode::RightArrow, GamepadButton::None},
        {InputBindings::Interact, KeyCode::E, KeyCode::None, GamepadButton::South},
        {InputBindings::Drop, KeyCode::G, KeyCode::None, GamepadButton::East},
        {InputBindings::Jump, KeyCode::Space, KeyCode::None, GamepadButton::North},
        {InputBindings::OpenPack, KeyCode::Q, KeyCode::None, GamepadButton::West},
        {InputBindings::PutOnShelf, KeyCode::F, KeyCode::None, GamepadButton::RightShoulder},
        {InputBindings::RotatePiece, KeyCode::R, KeyCode::None, GamepadButton::LeftShoulder},
        {InputBindings::Pause, KeyCode::Escape, KeyCode::None, GamepadButton::Start},
        {InputBindings::CursorLock, KeyCode::LeftAlt, KeyCode::None, GamepadButton::None},
        {InputBindings::Fullscreen(), KeyCode::F11, KeyCode::None, GamepadButton::None},
        {InputBindings::Console(), KeyCode::F1, KeyCode::BackQuote, GamepadButton::None},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.action);
        const engine::InputAction* a = map.Find(c.action);
        // Stops the test when an action is missing, as the next lines read through the pointer.
        ASSERT_NE(a, nullptr);
        EXPECT_EQ(a->key, c.key);
        EXPECT_EQ(a->altKey, c.alt);
        EXPECT_EQ(a->button, c.button);
    }
    // The labels are the texts shown for a binding. Two keys are joined with a slash, W and the up
    // arrow here, and an action without a controller button reads "none" instead of an empty text.
    EXPECT_EQ(InputBindings::KeyLabel(InputBindings::CursorLock), "Left Alt");
    EXPECT_EQ(InputBindings::KeyLabel(InputBindings::MoveForward), "W / \u2191");
    EXPECT_EQ(InputBindings::ButtonLabel(InputBindings::Interact), "South button");
    EXPECT_EQ(InputBindings::ButtonLabel(InputBindings::CursorLock), "none");
    // Nothing is saved while nothing was changed.
    for (const std::string& key : Store().Keys()) EXPECT_FALSE(InputBindings::IsBindingKey(key)) << key;
}

TEST_F(InputBindingsTest, ChangedBindingsComeBackAtTheNextStartPastTheProgressWipe) {
    Start();
    // Binding a key that is in use swaps the two actions, so none is left without a key. Drop held
    // G and Interact held E: Interact gets G, Drop gets E, and the call returns Drop as the action
    // that had to give way. J was free, so the next call returns an empty name.
    EXPECT_EQ(InputBindings::BindKey(InputBindings::Interact, KeyCode::G), InputBindings::Drop);
    EXPECT_EQ(InputBindings::BindKey(InputBindings::Jump, KeyCode::J), "");
    // Buttons swap in the same way: Drop takes Start from Pause, and Pause gets East, the button
    // Drop had.
    EXPECT_EQ(InputBindings::BindButton(InputBindings::Drop, GamepadButton::Start), InputBindings::Pause);
    // Both sides of a swap have to be saved. With only Interact stored, the next start would give
    // G to Interact and leave Drop on its default, which is also G.
    EXPECT_EQ(Store().GetString("KeyBinding_Interact"), "G");
    EXPECT_EQ(Store().GetString("KeyBinding_Drop"), "E");
    EXPECT_EQ(Store().GetString("KeyBinding_Jump"), "J");
    EXPECT_EQ(Store().GetString("ButtonBinding_Drop"), "Start");
    EXPECT_EQ(Store().GetString("ButtonBinding_Pause"), "East");
    // Wiping the progress deletes from the same store, so the restart below proves that the
    // bindings are left out of it.
    game::DataManager::DeleteProgress();

    engine::ActionMap& map = Start();
    EXPECT_EQ(map.Find(InputBindings::Interact)->key, KeyCode::G);
    EXPECT_EQ(map.Find(InputBindings::Drop)->key, KeyCode::E);
    EXPECT_EQ(map.Find(InputBindings::Jump)->key, KeyCode::J);
    EXPECT_EQ(map.Find(InputBindings::Drop)->button, GamepadButton::Start);
    EXPECT_EQ(map.Find(InputBindings::Pause)->button, GamepadButton::East);
    // Interact had only its key changed. Key and button are saved under separate names, so its
    // button is still the default.
    EXPECT_EQ(map.Find(InputBindings::Interact)->button, GamepadButton::South);

    // Reset: the defaults, nothing saved, and still the defaults at the start after.
    InputBindings::ResetToDefaults();
    for (const std::string& key : Store().Keys()) EXPECT_FALSE(InputBindings::IsBindingKey(key)) << key;
    // One more restart shows that the reset reached the file and not just the map in memory.
    engine::ActionMap& again = Start();
    EXPECT_EQ(again.Find(InputBindings::Interact)->key, KeyCode::E);
    EXPECT_EQ(again.Find(InputBindings::Drop)->button, GamepadButton::East);
}

TEST_F(InputBindingsTest, BadSavedBindingsAreIgnoredWithAWarningAndTheDefaultHolds) {
    // Each row writes one bad entry and names the words its warning must hold. The rows cover
    // unknown names, empty text, "None", a number in place of text, and bindings for actions that
    // don't exist.
    struct Case {
        const char* key;
        std::function<void(engine::PreferenceStore&)> store;
        const char* warning;
    } cases[] = {
        {"KeyBinding_Interact", [](auto& s) { s.SetString("KeyBinding_Interact", "Banana"); },
         "names no key"},
        {"KeyBinding_Interact", [](auto& s) { s.SetString("KeyBinding_Interact", ""); }, "names no key"},
        {"KeyBinding_Interact", [](auto& s) { s.SetString("KeyBinding_Interact", "None"); }, "names no key"},
        {"KeyBinding_Interact", [](auto& s) { s.SetInt("KeyBinding_Interact", 5); }, "names no key"},
        {"ButtonBinding_Interact", [](auto& s) { s.SetString("ButtonBinding_Interact", "Trigger9"); },
         "names no controller button"},
        {"KeyBinding_Fly", [](auto& s) { s.SetString("KeyBinding_Fly", "E"); }, "is for no action"},
        {"ButtonBinding_Teleport", [](auto& s) { s.SetString("ButtonBinding_Teleport", "South"); },
         "is for no action"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.key) + ": " + c.warning);
        // This first start is only there to open the store, so that the bad entry can be written
        // into it.
        Start();
        // The file is kept from row to row. Without this clearing, the entry of the row before
        // would be loaded too and add a second warning.
        for (const std::string& key : Store().Keys())
            if (InputBindings::IsBindingKey(key)) Store().DeleteKey(key);
        c.store(Store());
        // Bindings are read while the engine starts, so the capture has to begin before the second
        // Start.
        engine::LogCapture log;
        engine::ActionMap& map = Start();
        // Exactly one: the bad entry is reported once, and the good defaults cause no warning of
        // their own.
        EXPECT_EQ(log.CountLevel(engine::LogLevel::Warning), 1);
        EXPECT_TRUE(log.Contains(c.key));
        EXPECT_TRUE(log.Contains(c.warning));
        // The defaults must hold for the other actions too. The entry for Fly asks for E, and as
        // it belongs to no action, it must not take that key from Interact.
        EXPECT_EQ(map.Find(InputBindings::Interact)->key, KeyCode::E);
        EXPECT_EQ(map.Find(InputBindings::Interact)->button, GamepadButton::South);
        EXPECT_EQ(map.Find(InputBindings::Drop)->key, KeyCode::G);
    }
}

// Machine preferences cover the bindings as well as display and controller settings, while
// Currency belongs to the player's progress.
TEST_F(InputBindingsTest, BindingKeysAreMachinePreferences) {
    EXPECT_TRUE(game::SettingsKeys::IsMachinePreference("KeyBinding_Interact"));
    EXPECT_TRUE(game::SettingsKeys::IsMachinePreference("ButtonBinding_Drop"));
    EXPECT_TRUE(game::SettingsKeys::IsMachinePreference("UIScale"));
    EXPECT_TRUE(game::SettingsKeys::IsMachinePreference("VSync"));
    EXPECT_TRUE(game::SettingsKeys::IsMachinePreference("GamepadInvertY"));
    // The bare prefix with no action behind it doesn't count, so matching the start of a key is
    // not enough.
    EXPECT_FALSE(game::SettingsKeys::IsMachinePreference("KeyBinding_"));
    EXPECT_FALSE(game::SettingsKeys::IsMachinePreference("Currency"));
}

}  // namespace
