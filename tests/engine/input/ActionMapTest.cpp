// The table between keys or buttons and actions: defaults, swaps when a binding is taken, reset, and the
// edges an action reports for its keys and its button together.
#include "engine/input/ActionMap.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>

#include "engine/input/Input.h"
#include "support/EngineFixture.h"

namespace {

using engine::ActionMap;
using engine::GamepadButton;
using engine::KeyCode;

class ActionMapTest : public testing_support::EngineTest {
protected:
    // Gives each test three actions on top of the engine's own. Two have a key and a button but no
    // second key, and the third has two keys but no button, so swaps with filled and with empty
    // slots can both be tried.
    ActionMapTest() {
        input = &E().AddService(std::make_unique<engine::InputSystem>());
        map = &ActionMap::Ensure(E());
        map->Define("Use", "Use", KeyCode::E, KeyCode::None, GamepadButton::South);
        map->Define("Drop", "Drop", KeyCode::G, KeyCode::None, GamepadButton::East);
        map->Define("Forward", "Forward", KeyCode::W, KeyCode::UpArrow, GamepadButton::None);
    }
    // These helpers use the result of Find directly. It is null for an unknown name, so call them
    // only with actions that have been defined.
    KeyCode Key(const char* action) const { return map->Find(action)->key; }
    KeyCode Alt(const char* action) const { return map->Find(action)->altKey; }
    GamepadButton Button(const char* action) const { return map->Find(action)->button; }

    engine::InputSystem* input = nullptr;
    ActionMap* map = nullptr;
};

TEST_F(ActionMapTest, TheEnginesOwnActionsAreThereFromTheStart) {
    ActionMap fresh;
    ASSERT_NE(fresh.Find(ActionMap::Fullscreen), nullptr);
    EXPECT_EQ(fresh.Find(ActionMap::Fullscreen)->key, KeyCode::F11);
    EXPECT_TRUE(fresh.IsKeyOf(ActionMap::Console, KeyCode::F1));
    EXPECT_TRUE(fresh.IsKeyOf(ActionMap::Console, KeyCode::BackQuote));
    // An empty slot holds None too, and must not count as a match for it.
    EXPECT_FALSE(fresh.IsKeyOf(ActionMap::Console, KeyCode::None));
    EXPECT_EQ(fresh.Find("Nothing"), nullptr);
}

TEST_F(ActionMapTest, BindingSwapsWithTheActionThatHadTheKeyOrButton) {
    // A case binds a key, or a button if its key is None. The remaining fields are the whole table
    // expected afterwards, so a change to an action that should have been left alone shows up as
    // well. For example, giving Use the G of Drop hands Use's old E to Drop and returns "Drop".
    struct Case {
        const char* name;
        const char* action;
        KeyCode key;
        GamepadButton button;
        // Empty if no other action lost anything. That includes an action taking its own second
        // key: Forward moves to UpArrow, its second slot becomes empty and W is dropped.
        const char* swappedWith;
        KeyCode useKey, dropKey, forwardKey, forwardAlt;
        GamepadButton useButton, dropButton;
    } cases[] = {
        {"a free key", "Use", KeyCode::T, GamepadButton::None, "", KeyCode::T, KeyCode::G, KeyCode::W,
         KeyCode::UpArrow, GamepadButton::South, GamepadButton::East},
        {"another action's key", "Use", KeyCode::G, GamepadButton::None, "Drop", KeyCode::G, KeyCode::E,
         KeyCode::W, KeyCode::UpArrow, GamepadButton::South, GamepadButton::East},
        {"another action's second key", "Use", KeyCode::UpArrow, GamepadButton::None, "Forward",
         KeyCode::UpArrow, KeyCode::G, KeyCode::W, KeyCode::E, GamepadButton::South, GamepadButton::East},
        {"its own second key", "Forward", KeyCode::UpArrow, GamepadButton::None, "", KeyCode::E, KeyCode::G,
         KeyCode::UpArrow, KeyCode::None, GamepadButton::South, GamepadButton::East},
        {"an engine action's key", "Use", KeyCode::F11, GamepadButton::None, "Fullscreen", KeyCode::F11,
         KeyCode::G, KeyCode::W, KeyCode::UpArrow, GamepadButton::South, GamepadButton::East},
        {"its own key again", "Use", KeyCode::E, GamepadButton::None, "", KeyCode::E, KeyCode::G, KeyCode::W,
         KeyCode::UpArrow, GamepadButton::South, GamepadButton::East},
        {"another action's button", "Drop", KeyCode::None, GamepadButton::South, "Use", KeyCode::E,
         KeyCode::G, KeyCode::W, KeyCode::UpArrow, GamepadButton::East, GamepadButton::South},
        {"a free button", "Use", KeyCode::None, GamepadButton::North, "", KeyCode::E, KeyCode::G, KeyCode::W,
         KeyCode::UpArrow, GamepadButton::North, GamepadButton::East},
        {"a button to an action that had none", "Forward", KeyCode::None, GamepadButton::South, "Use",
         KeyCode::E, KeyCode::G, KeyCode::W, KeyCode::UpArrow, GamepadButton::None, GamepadButton::East},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Makes the cases independent of each other, unlike a table in which each row builds on
        // the last.
        map->ResetToDefaults();
        const std::string swapped =
            c.key != KeyCode::None ? map->BindKey(c.action, c.key) : map->BindButton(c.action, c.button);
        EXPECT_EQ(swapped, c.swappedWith);
        EXPECT_EQ(Key("Use"), c.useKey);
        EXPECT_EQ(Key("Drop"), c.dropKey);
        EXPECT_EQ(Key("Forward"), c.forwardKey);
        EXPECT_EQ(Alt("Forward"), c.forwardAlt);
        EXPECT_EQ(Button("Use"), c.useButton);
        EXPECT_EQ(Button("Drop"), c.dropButton);
        // Whatever was bound, no key serves two actions.
        for (const auto& a : map->Actions()) {
            for (const auto& b : map->Actions()) {
                // Skips an action compared with itself and those without a key, since several may
                // be unbound. Each pair is visited both ways round, so a main key is checked
                // against the other's second key in both directions.
                if (&a == &b || a.key == KeyCode::None) continue;
                EXPECT_TRUE(a.key != b.key && a.key != b.altKey) << a.name << " and " << b.name;
            }
        }
    }
}

TEST_F(ActionMapTest, NothingAndUnknownActionsBindNothingAndResetRestoresEveryDefault) {
    // An empty result also means a successful bind without a swap, so the bindings themselves are
    // checked afterwards.
    EXPECT_EQ(map->BindKey("Use", KeyCode::None), "");
    EXPECT_EQ(map->BindButton("Use", GamepadButton::None), "");
    EXPECT_EQ(map->BindKey("Fly", KeyCode::T), "");
    EXPECT_EQ(Key("Use"), KeyCode::E);
    EXPECT_EQ(Button("Use"), GamepadButton::South);

    const unsigned before = map->Generation();
    // Between them these three calls also change bindings they don't name: Drop gets E, Fullscreen
    // gets W and Use gets the East button. Reset has to undo those too.
    map->BindKey("Use", KeyCode::G);
    map->BindKey("Forward", KeyCode::F11);
    map->BindButton("Drop", GamepadButton::South);
    // The number grows when bindings change, so a holder of an older value can tell that its copy
    // is out of date.
    EXPECT_GT(map->Generation(), before);
    map->ResetToDefaults();
    EXPECT_EQ(Key("Use"), KeyCode::E);
    EXPECT_EQ(Key("Drop"), KeyCode::G);
    EXPECT_EQ(Key("Forward"), KeyCode::W);
    EXPECT_EQ(Alt("Forward"), KeyCode::UpArrow);
    EXPECT_EQ(map->Find(ActionMap::Fullscreen)->key, KeyCode::F11);
    EXPECT_EQ(Button("Use"), GamepadButton::South);
    EXPECT_EQ(Button("Drop"), GamepadButton::East);
}

TEST_F(ActionMapTest, KeyAndButtonOfOneActionAreOneHold) {
    // Key down: pressed once, then held.
    input->QueueKey(KeyCode::E, true);
    Frames(1);
    EXPECT_TRUE(map->Pressed("Use"));
    EXPECT_TRUE(map->Held("Use"));
    // The button joins while the key is held: no second press.
    input->QueueGamepadButton(GamepadButton::South, true);
    Frames(1);
    EXPECT_FALSE(map->Pressed("Use"));
    // The key lets go while the button still holds: no release yet.
    input->QueueKey(KeyCode::E, false);
    Frames(1);
    EXPECT_FALSE(map->Released("Use"));
    EXPECT_TRUE(map->Held("Use"));
    input->QueueGamepadButton(GamepadButton::South, false);
    Frames(1);
    EXPECT_TRUE(map->Released("Use"));
    EXPECT_FALSE(map->Held("Use"));

    // A rebound action follows its new key and leaves the old one.
    map->BindKey("Use", KeyCode::T);
    // T was free, so no action took over E, and pressing it must now do nothing for Use.
    input->QueueKey(KeyCode::E, true);
    Frames(1);
    EXPECT_FALSE(map->Pressed("Use"));
    input->QueueKey(KeyCode::T, true);
    Frames(1);
    EXPECT_TRUE(map->Pressed("Use"));
}

TEST_F(ActionMapTest, AnUnpluggedControllerLetsGoOfWhatItHeld) {
    input->QueueGamepadConnection(7, true);
    // Carries the same device number as the connection, which ties the button and the stick to the
    // controller that is unplugged later.
    input->QueueGamepadButton(GamepadButton::East, true, 7);
    input->QueueGamepadAxis(engine::GamepadAxis::LeftY, -1.0f, 7);
    Frames(1);
    EXPECT_EQ(input->GamepadCount(), 1);
    EXPECT_TRUE(map->Held("Drop"));
    EXPECT_NEAR(input->GamepadStick(false).y, 1.0f, 1e-5f);  // pushed forward reads up
    // No button release or centred stick is queued. The disconnection alone has to produce the
    // release edge and bring the stick back to zero.
    input->QueueGamepadConnection(7, false);
    Frames(1);
    EXPECT_EQ(input->GamepadCount(), 0);
    EXPECT_TRUE(map->Released("Drop"));
    EXPECT_EQ(input->GamepadStick(false), engine::Vec2(0, 0));
}

TEST_F(ActionMapTest, ASmallStickDeflectionIsDeadAndTheRestStartsFromZero) {
    // Deflection up to 0.2 reads as zero, and the rest is stretched to the full range: (0.6 - 0.2)
    // / 0.8 = 0.5. It is the length that counts: {0.1, 0.1} is about 0.14 long and dead, while {1,
    // 1} is about 1.41 long and is cut to 1.
    struct Case {
        float x, y;
        float expectedLength;
    } cases[] = {
        {0.1f, 0.1f, 0.0f}, {0.2f, 0.0f, 0.0f}, {0.6f, 0.0f, 0.5f}, {1.0f, 0.0f, 1.0f}, {1.0f, 1.0f, 1.0f}};
    for (const Case& c : cases) {
        input->QueueGamepadAxis(engine::GamepadAxis::RightX, c.x);
        input->QueueGamepadAxis(engine::GamepadAxis::RightY, c.y);
        Frames(1);
        const engine::Vec2 stick = input->GamepadStick(true);
        // Compares only the length, so the same check works for straight and diagonal deflections.
        EXPECT_NEAR(std::sqrt(stick.x * stick.x + stick.y * stick.y), c.expectedLength, 1e-4f)
            << c.x << ", " << c.y;
    }
}

}  // namespace
