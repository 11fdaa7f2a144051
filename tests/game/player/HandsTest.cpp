// Aiming, the hold timer and carrying, on the game's own player in a bare room.
#include <string>
#include <vector>

#include "PlayerWorld.h"

#include "engine/core/Log.h"
#include "engine/physics/RigidBody.h"
#include "engine/render/MeshRenderer.h"
#include "game/core/HoldableObject.h"
#include "game/core/InteractableObject.h"
#include "game/core/ObjectHoldPoint.h"
#include "game/player/PlayerInterarctionManager.h"
#include "game/player/PlayerObjectHoldManager.h"

namespace player_tests {
namespace {

using engine::KeyCode;

// Stages aiming and interacting with E on the desktop scheme. Target puts a box on the aim line, a
// few frames let the aim find it, and fired records what was interacted with.
class HandsTest : public PlayerWorld {
protected:
    void SetUp() override { Boot(false); }

    game::PlayerInterarctionManager& Interaction() { return *player->PlayerInterarctionManager; }
    game::PlayerObjectHoldManager& Hands() { return *player->PlayerObjectHoldManager; }

    // A box straight ahead of the eye at `distance`, with an interactable counting its interactions.
    game::InteractableObject& Target(const std::string& name, float distance, float delay = -1.0f,
                                     bool colliderOnChild = false) {
        engine::SceneObject& object = E().CreateObject(name);
        // The height 1.62 is that of the eye, and the 0.6 box brings its near face 0.3 closer than
        // distance: 2.0 becomes 1.7, in reach, and 3.6 becomes 3.3, beyond the reach of 3.
        object.GetTransform().SetPosition({0, 1.62f, distance});
        engine::SceneObject& colliderObject =
            colliderOnChild ? E().CreateObject(name + " Part", &object) : object;
        colliderObject.AddComponent<engine::BoxCollider>().size = {0.6f, 0.6f, 0.6f};
        auto& interactable = object.AddComponent<game::InteractableObject>();
        interactable.displayName = name;
        interactable.interactDelayDuration = delay;
        interactable.OnInteracted = [this, &interactable](game::Character&) {
            fired.push_back(&interactable);
        };
        return interactable;
    }
    void Frame(float dt) { E().Frame(dt); }

    // One entry per interaction, in order. The looping tests clear it between cases, as an entry
    // would otherwise point to a destroyed object.
    std::vector<game::InteractableObject*> fired;
};

TEST_F(HandsTest, WhatTheAimTargets) {
    struct Case {
        const char* what;
        float distance;
        bool disabled, colliderOnChild, targeted;
    } cases[] = {
        {"an enabled interactable in reach", 2.0f, false, false, true},
        {"one farther than the reach of 3", 3.6f, false, false, false},
        {"a disabled one, as if absent", 2.0f, true, false, false},
        {"one whose collider is on a child object", 2.0f, false, true, false},
    };
    for (const Case& c : cases) {
        game::InteractableObject& target = Target(c.what, c.distance, -1.0f, c.colliderOnChild);
        target.SetEnabled(!c.disabled);
        Frames(2);
        EXPECT_EQ(Interaction().TargetedInteractableObject() == &target, c.targeted) << c.what;
        input->QueueKey(KeyCode::E, true);
        // E stays down for two frames, yet a tap object must fire once per press, hence a count of
        // 1 and not 2.
        Frames(2);
        input->QueueKey(KeyCode::E, false);
        Frames(1);
        EXPECT_EQ(fired.size(), c.targeted ? 1u : 0u) << c.what;
        fired.clear();
        // Every box stands on the same line, so one left behind could block the aim at the next.
        engine::DestroyNow(&target.Owner());
        Frames(1);
    }
}

TEST_F(HandsTest, TheHoldTimerSumsFrameTimesAndFiresAgainAfterEachFullDelay) {
    // Quarter-second frames sum exactly. The first held frame only records the target.
    struct Case {
        float delay;
        std::vector<int> firingFrames;  // held frames (1-based) on which it fires, over 13 frames
    } cases[] = {
        {-1.0f, {1}},  // a tap object fires once per press
        {0.0f, {1}},   // exactly 0 is a tap object too
        {0.5f, {3, 5, 7, 9, 11, 13}},
        {1.0f, {5, 9, 13}},
    };
    for (const Case& c : cases) {
        game::InteractableObject& target = Target("Timed", 2.0f, c.delay);
        Frames(2);
        input->QueueKey(KeyCode::E, true);
        std::vector<int> firing;
        // With a delay of 0.5, frame 1 only sets the target, frames 2 and 3 add 0.25 each and it
        // fires on 3, starts from zero and fires again on 5. With 1.0, frames 2 to 5 are needed,
        // then 6 to 9.
        for (int frame = 1; frame <= 13; ++frame) {
            Frame(0.25f);
            if (!fired.empty()) firing.push_back(frame);
            fired.clear();
            if (frame == 4 && c.delay == 1.0f) {
                EXPECT_FLOAT_EQ(Interaction().HoldProgress(), 0.75f) << "three summed frames of the delay";
            }
        }
        EXPECT_EQ(firing, c.firingFrames) << "delay " << c.delay;
        input->QueueKey(KeyCode::E, false);
        Frames(1);
        EXPECT_EQ(Interaction().HoldTimer(), 0.0f) << "releasing resets the timer";
        engine::DestroyNow(&target.Owner());
        Frames(1);
    }
}

TEST_F(HandsTest, TheAimOutlinesItsTargetAndLetsGoWhenItLeaves) {
    game::InteractableObject& target = Target("Outlined", 2.0f);
    // The renderer is on a child while the outline is on the target, so showing it has to reach
    // down the hierarchy.
    engine::SceneObject& look = E().CreateObject("Look", &target.Owner());
    auto& renderer = look.AddComponent<engine::MeshRenderer>();
    target.outline = &target.Owner().AddComponent<engine::Outline>();
    Frames(2);
    EXPECT_TRUE(target.IsOutlineShown());
    EXPECT_TRUE(renderer.outline);
    player->GetTransform().SetRotation(engine::math::Euler(0, 90, 0));
    Frames(3);
    EXPECT_EQ(Interaction().TargetedInteractableObject(), nullptr);
    EXPECT_FALSE(target.IsOutlineShown());
    EXPECT_FALSE(renderer.outline);
}

// Adds objects that can be carried. The holdable shares its object with an interactable, so
// pressing E while aiming at it takes it in hand; the hold point with the matching id decides
// whether it can be held.
class CarryTest : public HandsTest {
protected:
    game::HoldableObject& Holdable(const std::string& name, float distance, bool body,
                                   std::string holdPoint) {
        game::InteractableObject& target = Target(name, distance);
        auto& holdable = target.Owner().AddComponent<game::HoldableObject>();
        holdable.holdPointID = std::move(holdPoint);
        // Without gravity the box stays at eye height; a falling one would leave the aim before E
        // is pressed.
        if (body) target.Owner().AddComponent<engine::RigidBody>().useGravity = false;
        return holdable;
    }
    void Use() {
        Press(KeyCode::E);
        Frames(2);
    }
};

TEST_F(CarryTest, TakingASecondHoldableDropsTheFirstInFrontAndTakesTheSecond) {
    game::HoldableObject& first = Holdable("First", 2.0f, false, "DefaultHoldPoint");
    Use();
    ASSERT_EQ(Hands().CurrentHoldingObject(), &first);
    EXPECT_FALSE(first.Get<engine::Collider>()->IsEnabled()) << "the aim passes through what is carried";
    // The second box takes the place the first one had, and since the carried box has its collider
    // off, the aim can reach it.
    game::HoldableObject& second = Holdable("Second", 2.0f, false, "DefaultHoldPoint");
    Frames(2);
    // With full hands interact does nothing: the aim still names the target, no more.
    Use();
    EXPECT_EQ(Hands().CurrentHoldingObject(), &first);
    EXPECT_EQ(Interaction().TargetedInteractableObject(), second.Get<game::InteractableObject>());
    // The single entry comes from the first pick-up: with full hands, E did not even raise the
    // interaction on the second.
    EXPECT_TRUE(fired.size() == 1 && fired.front() == first.Get<game::InteractableObject>());
    // Whoever hands the player a second object (a table's trash, a delivered pack) swaps them.
    ASSERT_TRUE(Hands().HoldTargetObject(second));
    EXPECT_EQ(Hands().CurrentHoldingObject(), &second);
    EXPECT_EQ(first.CurrentHoldPoint(), nullptr);
    EXPECT_EQ(first.Owner().Parent(), nullptr) << "back in the world";
    RunFor(0.6);
    // Without a body it hops to 2.5 in front of and 1 above the player's feet.
    const engine::Vec3 at = first.GetTransform().Position();
    EXPECT_NEAR(at.x, 0.0f, 1e-3f);
    EXPECT_NEAR(at.y, 1.0f, 1e-3f);
    EXPECT_NEAR(at.z, 2.5f, 1e-3f);
}

TEST_F(CarryTest, DroppingThrowsABodyAlongTheCameraForwardAndGWithEmptyHandsDoesNothing) {
    game::HoldableObject& box = Holdable("Thrown", 2.0f, true, "DefaultHoldPoint");
    Press(KeyCode::G);
    Frames(1);
    EXPECT_EQ(Hands().CurrentHoldingObject(), nullptr);
    EXPECT_EQ(box.Owner().Parent(), nullptr);
    Use();
    ASSERT_EQ(Hands().CurrentHoldingObject(), &box);
    // Kinematic while carried, so physics does not pull it out of the hand; the drop has to undo
    // this or the throw would not move it.
    EXPECT_TRUE(box.Get<engine::RigidBody>()->IsKinematic());
    // Taken while in the hand, so the last check measures the flight from there and not from where
    // the box first stood.
    const float z = box.GetTransform().Position().z;
    Press(KeyCode::G);
    RunFor(0.3);
    EXPECT_EQ(Hands().CurrentHoldingObject(), nullptr);
    EXPECT_FALSE(box.Get<engine::RigidBody>()->IsKinematic());
    EXPECT_GT(box.Get<engine::RigidBody>()->Velocity().z, 0.5f) << "thrown forward";
    EXPECT_GT(box.GetTransform().Position().z, z);
}

TEST_F(CarryTest, AMissingHoldPointIsReportedAndNothingChangesHands) {
    game::HoldableObject& carried = Holdable("Carried", 2.0f, false, "DefaultHoldPoint");
    Use();
    ASSERT_EQ(Hands().CurrentHoldingObject(), &carried);
    // A second one for a point the player lacks: the first stays in hand, the second where it was.
    Hands().DropPerformed();
    RunFor(0.6);
    // At 1.6 it is nearer than the dropped box, which ends up at z = 2.5 with its top at 1.3,
    // under the aim line at 1.62.
    game::HoldableObject& odd = Holdable("Odd", 1.6f, false, "Backpack");
    Frames(2);
    // Has to exist before E is pressed, or the message would be missed.
    engine::LogCapture log;
    Use();
    EXPECT_TRUE(log.Contains("Missing hold point for Backpack!"));
    EXPECT_EQ(Hands().CurrentHoldingObject(), nullptr);
    EXPECT_EQ(odd.Owner().Parent(), nullptr);
    EXPECT_TRUE(odd.Get<engine::Collider>()->IsEnabled());

    // With something in hand the refused one does not knock it out either.
    ASSERT_TRUE(Hands().HoldTargetObject(carried));
    // The hold point has to be looked up before the held object is let go; the other order would
    // drop it for nothing.
    EXPECT_FALSE(Hands().HoldTargetObject(odd));
    EXPECT_EQ(Hands().CurrentHoldingObject(), &carried);
}

TEST_F(CarryTest, HoldPointsMatchTheirIdExactly) {
    struct Case {
        const char* what;
        std::vector<std::string> points;  // ids of the hold points under the hands
        std::string wanted;
        bool held;
    } cases[] = {
        {"an empty id finds a point with an empty id", {"DefaultHoldPoint", ""}, "", true},
        {"and nothing without one", {"DefaultHoldPoint"}, "", false},
        {"ids are case-sensitive", {"DefaultHoldPoint"}, "defaultholdpoint", false},
        {"an inactive point still counts", {"Tray Point"}, "Tray Point", true},
    };
    for (const Case& c : cases) {
        // Uses hands of its own, not the player's, so each case has exactly the hold points it
        // lists. They are created before the manager is added, which lets it find them however
        // early it looks.
        engine::SceneObject& hands = E().CreateObject("Hands");
        for (const std::string& id : c.points) {
            engine::SceneObject& point = E().CreateObject("Point " + id, &hands);
            point.AddComponent<game::ObjectHoldPoint>().id = id;
            if (id == "Tray Point") point.SetActive(false);
        }
        auto& manager = hands.AddComponent<game::PlayerObjectHoldManager>();
        engine::SceneObject& thing = E().CreateObject("Thing");
        auto& holdable = thing.AddComponent<game::HoldableObject>();
        holdable.holdPointID = c.wanted;
        EXPECT_EQ(manager.HoldTargetObject(holdable), c.held) << c.what;
        EXPECT_EQ(manager.CurrentHoldingObject() == &holdable, c.held) << c.what;
        EXPECT_EQ(thing.Parent() != nullptr, c.held) << c.what;
        // A held thing is by now parented below the hands, so it is destroyed first, while its
        // reference is certainly still valid.
        engine::DestroyNow(&thing);
        engine::DestroyNow(&hands);
    }
}

}  // namespace
}  // namespace player_tests
