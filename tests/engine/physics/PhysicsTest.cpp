// Physics on Bullet: queries, trigger areas, rigid bodies and the character controller.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/Layers.h"
#include "engine/physics/CharacterController.h"
#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/RigidBody.h"
#include "support/EngineFixture.h"

using namespace engine;

namespace {

// Logs area callbacks as "verb name" strings in arrival order, so a test can compare a whole
// history with a literal list. It must sit on the same object as the collider whose events are
// wanted.
class AreaProbe : public Component {
public:
    std::vector<std::string> calls;
    void OnAreaEnter(Collider& other) override { calls.push_back("enter " + other.Name()); }
    void OnAreaStay(Collider& other) override {
        // Repeated stays for the same collider collapse into one entry, so expected lists do not
        // depend on how many physics steps ran. Enter, stay, stay, stay is logged as two calls.
        if (calls.empty() || calls.back() != "stay " + other.Name()) calls.push_back("stay " + other.Name());
    }
    void OnAreaExit(Collider& other) override { calls.push_back("exit " + other.Name()); }
};

class PhysicsTest : public testing_support::EngineTest {
protected:
    // The world is registered before any test body runs, so it is there when the first collider is
    // created. The engine takes the unique_ptr; the fixture keeps a plain pointer to the service.
    PhysicsTest() { _world = &E().AddService(std::make_unique<PhysicsWorld>()); }
    // Layer names are shared static state. Without the reset, the "Products" layer defined by one
    // test would still exist in the next.
    ~PhysicsTest() override { Layers::Reset(); }

    // Position is in world space even with a parent, and size is the full edge length: a box at z
    // 5 with size 2 has its near face at z 4.
    BoxCollider& Box(const std::string& name, const Vec3& position, const Vec3& size,
                     SceneObject* parent = nullptr) {
        SceneObject& o = E().CreateObject(name, parent);
        o.GetTransform().SetPosition(position);
        auto& box = o.AddComponent<BoxCollider>();
        box.size = size;
        return box;
    }
    SphereCollider& Sphere(const std::string& name, const Vec3& position, float radius) {
        SceneObject& o = E().CreateObject(name);
        o.GetTransform().SetPosition(position);
        auto& s = o.AddComponent<SphereCollider>();
        s.radius = radius;
        return s;
    }
    // Sorting makes comparisons independent of the order a query reports in. Duplicates are kept,
    // so a collider reported twice fails the comparison.
    static std::vector<std::string> Names(const std::vector<Collider*>& colliders) {
        std::vector<std::string> out;
        for (Collider* c : colliders) out.push_back(c->Name());
        std::sort(out.begin(), out.end());
        return out;
    }

    PhysicsWorld* _world;
};

TEST_F(PhysicsTest, RaycastFindsTheNearestColliderAndItsSurface) {
    Box("far", {0, 0, 10}, {2, 2, 2});
    Box("near", {0, 0, 5}, {2, 2, 2});
    RaycastHit hit;
    ASSERT_TRUE(_world->Raycast({0, 0, 0}, {0, 0, 1}, hit));
    EXPECT_EQ(hit.collider->Name(), "near");
    // The near box is centred at 5 with half size 1, so its face is 4 away. The far box's face
    // would give 9.
    EXPECT_NEAR(hit.distance, 4.0f, 1e-3f);
    EXPECT_NEAR(hit.point.z, 4.0f, 1e-3f);
    EXPECT_NEAR(hit.normal.z, -1.0f, 1e-3f);

    // The face at 4 lies past the 3.5 limit.
    EXPECT_FALSE(_world->Raycast({0, 0, 0}, {0, 0, 1}, hit, 3.5f)) << "beyond the distance";
    EXPECT_FALSE(_world->Raycast({0, 0, 0}, {0, 0, -1}, hit)) << "nothing behind";
    EXPECT_EQ(_world->RaycastAll({0, 0, 0}, {0, 0, 1}).size(), 2u);
}

TEST_F(PhysicsTest, RaycastStartingInsideAColliderPassesThroughIt) {
    Box("around", {0, 0, 0}, {2, 2, 2});
    Box("ahead", {0, 0, 5}, {2, 2, 2});
    RaycastHit hit;
    ASSERT_TRUE(_world->Raycast({0, 0, 0}, {0, 0, 1}, hit));
    EXPECT_EQ(hit.collider->Name(), "ahead");
}

TEST_F(PhysicsTest, QueriesFollowLayerMasksAndTheTriggerSetting) {
    Layers::Define(8, "Products");
    BoxCollider& product = Box("product", {0, 0, 5}, {1, 1, 1});
    product.Owner().SetLayer(8);
    BoxCollider& area = Box("area", {0, 0, 3}, {1, 1, 1});
    area.isTrigger = true;
    // Closest to the origin, with its face at z 1.5, so a query that failed to skip layer 2 would
    // return this box rather than the area at 2.5.
    Box("ignored", {0, 0, 2}, {1, 1, 1}).Owner().SetLayer(2);

    RaycastHit hit;
    ASSERT_TRUE(_world->Raycast({0, 0, 0}, {0, 0, 1}, hit)) << "default layers skip Ignore Raycast";
    EXPECT_EQ(hit.collider->Name(), "area");
    // The argument overrides the world's setting for this one call, while the assignment to
    // queriesHitTriggers below changes the default for calls that leave the argument out.
    ASSERT_TRUE(_world->Raycast({0, 0, 0}, {0, 0, 1}, hit, Infinity, DefaultRaycastLayers,
                                QueryTriggerInteraction::Ignore));
    EXPECT_EQ(hit.collider->Name(), "product");
    _world->queriesHitTriggers = false;
    ASSERT_TRUE(_world->Raycast({0, 0, 0}, {0, 0, 1}, hit));
    EXPECT_EQ(hit.collider->Name(), "product");
    // Nothing is left to hit: the product is on layer 8, the area is a trigger and the third box
    // is on layer 2.
    EXPECT_FALSE(_world->Raycast({0, 0, 0}, {0, 0, 1}, hit, Infinity, Layers::GetMask({"Default"})));
}

TEST_F(PhysicsTest, OverlapsReportEachTouchedColliderOnce) {
    Box("floor", {0, -0.5f, 0}, {10, 1, 10});
    Sphere("ball", {2, 0.5f, 0}, 0.5f);
    Box("crate", {-3, 0.5f, 0}, {1, 1, 1});
    // The query sphere reaches down to y -0.1, just under the floor's top at 0, so it touches the
    // floor as well as the ball.
    EXPECT_EQ(Names(_world->OverlapSphere({2, 0.5f, 0}, 0.6f)), (std::vector<std::string>{"ball", "floor"}));
    EXPECT_EQ(Names(_world->OverlapSphere({0, 2, 0}, 0.5f)), std::vector<std::string>{});
    // OverlapBox takes half sizes. The box's bottom is at 1.5 - 0.45 = 1.05, above the crate's top
    // at 1.0; with 0.6 below it drops to 0.9 and overlaps.
    EXPECT_EQ(Names(_world->OverlapBox({-3, 1.5f, 0}, {0.4f, 0.45f, 0.4f})), std::vector<std::string>{})
        << "a box just above the crate";
    EXPECT_EQ(Names(_world->OverlapBox({-3, 1.5f, 0}, {0.4f, 0.6f, 0.4f})),
              std::vector<std::string>{"crate"});
    EXPECT_TRUE(_world->CheckSphere({0, 0.1f, 0}, 0.2f));
    EXPECT_FALSE(_world->CheckSphere({0, 0.3f, 0}, 0.2f));
}

TEST_F(PhysicsTest, QueriesSeeObjectsMovedThisFrameAndForgetDisabledOnes) {
    BoxCollider& box = Box("box", {0, 0, 5}, {1, 1, 1});
    RaycastHit hit;
    ASSERT_TRUE(_world->Raycast({0, 0, 0}, {0, 0, 1}, hit));
    box.GetTransform().SetPosition({0, 0, 8});
    ASSERT_TRUE(_world->Raycast({0, 0, 0}, {0, 0, 1}, hit));
    // No frame runs between the move and this query, so the query itself must pick up the new
    // transform: 8 - 0.5 = 7.5.
    EXPECT_NEAR(hit.distance, 7.5f, 1e-3f);
    box.GetTransform().SetLocalScale({4, 4, 4});
    ASSERT_TRUE(_world->Raycast({0, 0, 0}, {0, 0, 1}, hit));
    // Scale 4 turns the half size 0.5 into 2, which brings the face to 8 - 2 = 6.
    EXPECT_NEAR(hit.distance, 6.0f, 1e-3f) << "scale grows the shape";
    box.SetEnabled(false);
    EXPECT_FALSE(_world->Raycast({0, 0, 0}, {0, 0, 1}, hit));
    box.SetEnabled(true);
    // Deactivating the owner must hide the collider even though the component itself is enabled
    // again.
    box.Owner().SetActive(false);
    EXPECT_FALSE(_world->Raycast({0, 0, 0}, {0, 0, 1}, hit));
    box.Owner().SetActive(true);
    EXPECT_TRUE(_world->Raycast({0, 0, 0}, {0, 0, 1}, hit));
    E().DestroyNow(&box.Owner());
    EXPECT_FALSE(_world->Raycast({0, 0, 0}, {0, 0, 1}, hit));
}

// Queries after the first of a frame push only what moved: a moved child, a collider that joins,
// one nested under a moved parent. Settings changed in place show from the next frame.
TEST_F(PhysicsTest, LaterQueriesOfAFrameSeeEveryMoveAndJoinAndSettingsShowNextFrame) {
    BoxCollider& box = Box("box", {0, 0, 5}, {1, 1, 1});
    SceneObject& holder = E().CreateObject("holder");
    // Starts 3 above the ray, so the first query misses it and finds the box.
    BoxCollider& held = Box("held", {0, 3, 0}, {1, 1, 1});
    held.Owner().SetParent(&holder);
    RaycastHit hit;
    ASSERT_TRUE(_world->Raycast({0, 0, 0}, {0, 0, 1}, hit));
    EXPECT_EQ(hit.collider, &box);

    holder.GetTransform().SetPosition({0, -3, 2});  // brings "held" onto the ray, at z 2
    ASSERT_TRUE(_world->Raycast({0, 0, 0}, {0, 0, 1}, hit));
    EXPECT_EQ(hit.collider, &held) << "a parent's move reaches the child";
    held.SetEnabled(false);
    ASSERT_TRUE(_world->Raycast({0, 0, 0}, {0, 0, 1}, hit));
    EXPECT_EQ(hit.collider, &box);
    // Its near face at z 0.5 is ahead of the box's at 4.5, so this collider wins as soon as the
    // world knows about it.
    BoxCollider& late = Box("late", {0, 0, 1}, {1, 1, 1});
    ASSERT_TRUE(_world->Raycast({0, 0, 0}, {0, 0, 1}, hit));
    EXPECT_EQ(hit.collider, &late) << "made after this frame's first query";

    late.size = {0.2f, 0.2f, 0.2f};
    // Moves the shape 5 above the object and off the ray. With "held" disabled, the box is again
    // the nearest hit.
    late.center = {0, 5, 0};
    Frames(1);
    ASSERT_TRUE(_world->Raycast({0, 0, 0}, {0, 0, 1}, hit));
    EXPECT_EQ(hit.collider, &box) << "a setting changed in place shows by the next frame";
}

TEST_F(PhysicsTest, SphereCastHitsWhatTheSphereSweepsInto) {
    Box("wall", {0, 0, 5}, {4, 4, 1});
    RaycastHit hit;
    // The sphere covers x 1 to 2, within the wall's half width of 2. The distance is travel of the
    // sphere's centre: the face at 4.5 less the radius 0.5 gives 4. Starting at x 3 it covers 2.5
    // to 3.5 and misses.
    ASSERT_TRUE(_world->SphereCast({1.5f, 0, 0}, 0.5f, {0, 0, 1}, hit));
    EXPECT_NEAR(hit.distance, 4.0f, 0.02f);
    EXPECT_FALSE(_world->SphereCast({3, 0, 0}, 0.5f, {0, 0, 1}, hit)) << "passes beside the wall";
}

TEST_F(PhysicsTest, TriggerAreasReportEnterStayAndExitToBothObjects) {
    BoxCollider& area = Box("area", {0, 0, 0}, {2, 2, 2});
    area.isTrigger = true;
    auto& areaProbe = area.Owner().AddComponent<AreaProbe>();
    SphereCollider& visitor = Sphere("visitor", {5, 0, 0}, 0.5f);
    auto& visitorProbe = visitor.Owner().AddComponent<AreaProbe>();

    Frames(3);
    EXPECT_TRUE(areaProbe.calls.empty());
    // The visitor now spans x 0 to 1, inside the area's -1 to 1. At x 5 its nearest point was 4.5.
    visitor.GetTransform().SetPosition({0.5f, 0, 0});
    Frames(3);
    EXPECT_EQ(areaProbe.calls, (std::vector<std::string>{"enter visitor", "stay visitor"}));
    EXPECT_EQ(visitorProbe.calls, (std::vector<std::string>{"enter area", "stay area"}));
    visitor.GetTransform().SetPosition({5, 0, 0});
    Frames(2);
    EXPECT_EQ(areaProbe.calls.back(), "exit visitor");
    EXPECT_EQ(visitorProbe.calls.back(), "exit area");
}

TEST_F(PhysicsTest, DisablingOneSideOfATriggerOverlapTellsTheOtherAtOnce) {
    BoxCollider& area = Box("area", {0, 0, 0}, {2, 2, 2});
    area.isTrigger = true;
    auto& areaProbe = area.Owner().AddComponent<AreaProbe>();
    SphereCollider& visitor = Sphere("visitor", {5, 0, 0}, 0.5f);
    Frames(3);
    visitor.GetTransform().SetPosition({0, 0, 0});
    Frames(2);
    ASSERT_FALSE(areaProbe.calls.empty());
    ASSERT_EQ(areaProbe.calls.front(), "enter visitor");
    visitor.SetEnabled(false);
    // No frame has run since the disable, so the exit has to be delivered from within SetEnabled.
    EXPECT_EQ(areaProbe.calls.back(), "exit visitor");
    const auto count = areaProbe.calls.size();
    Frames(3);
    // The exit must not be sent a second time by later steps, and no stay may follow it.
    EXPECT_EQ(areaProbe.calls.size(), count);

    // Enabling it in place begins a new overlap, which gives the destruction below something to
    // end.
    visitor.SetEnabled(true);
    Frames(2);
    EXPECT_EQ(areaProbe.calls.back(), "stay visitor");
    E().DestroyNow(&visitor.Owner());
    EXPECT_EQ(areaProbe.calls.back(), "exit visitor");
}

TEST_F(PhysicsTest, ThingsThatNeverMovedDoNotTriggerEachOther) {
    // Area and floor meet at y 0 from the start, so the silence below comes from neither having
    // moved, not from a gap between them.
    BoxCollider& area = Box("area", {0, 0.5f, 0}, {2, 1, 2});
    area.isTrigger = true;
    auto& probe = area.Owner().AddComponent<AreaProbe>();
    Box("floor", {0, -0.5f, 0}, {10, 1, 10});
    Frames(3);
    EXPECT_TRUE(probe.calls.empty());
    // The move is sideways and keeps the contact with the floor, so having moved is the one thing
    // that changes.
    area.GetTransform().SetPosition({1, 0.5f, 0});
    Frames(2);
    EXPECT_EQ(probe.calls, (std::vector<std::string>{"enter floor", "stay floor"}))
        << "a moved area is no longer static";
}

TEST_F(PhysicsTest, IgnoredLayerPairsDoNotTrigger) {
    BoxCollider& area = Box("area", {0, 0, 0}, {2, 2, 2});
    area.isTrigger = true;
    auto& probe = area.Owner().AddComponent<AreaProbe>();
    SphereCollider& visitor = Sphere("visitor", {5, 0, 0}, 0.5f);
    visitor.Owner().SetLayer(9);
    _world->IgnoreLayerCollision(0, 9);
    Frames(3);
    visitor.GetTransform().SetPosition({0, 0, 0});
    Frames(3);
    EXPECT_TRUE(probe.calls.empty());
    // Read with the layers swapped to show that the pair has no order.
    EXPECT_TRUE(_world->GetIgnoreLayerCollision(9, 0));
}

TEST_F(PhysicsTest, DynamicBodiesFallAndRestOnTheFloor) {
    Box("floor", {0, -0.5f, 0}, {20, 1, 20});
    SceneObject& crate = E().CreateObject("crate");
    crate.GetTransform().SetPosition({0, 3, 0});
    crate.AddComponent<BoxCollider>();
    auto& body = crate.AddComponent<RigidBody>();
    RunFor(0.2);
    EXPECT_LT(crate.GetTransform().Position().y, 3.0f);
    EXPECT_LT(body.Velocity().y, -1.0f);
    RunFor(3);
    // The collider keeps its default size, so the crate rests with its centre half a unit above
    // the floor's top at y 0.
    EXPECT_NEAR(crate.GetTransform().Position().y, 0.5f, 0.05f);
}

TEST_F(PhysicsTest, ForcesActOnTheNextStepAndKinematicBodiesIgnoreThem) {
    SceneObject& puck = E().CreateObject("puck");
    puck.AddComponent<SphereCollider>();
    auto& body = puck.AddComponent<RigidBody>();
    body.useGravity = false;
    body.mass = 2;
    // The force is held until a physics step consumes it, which is why the velocity read straight
    // after is still zero.
    body.AddForce({500, 0, 0});
    EXPECT_EQ(body.Velocity(), Vec3(0)) << "nothing happens before the step";
    Frames(2);
    // 500 / 2 * 0.02 = 5. Two frames run, yet the force counts for one step: it is not applied
    // again later.
    EXPECT_NEAR(body.Velocity().x, 500.0f / 2 * 0.02f, 0.01f) << "one step of the force";

    body.SetIsKinematic(true);
    Frames(1);
    // Taken after the switch to kinematic, so the distance the puck drifted earlier does not
    // count.
    const Vec3 held = puck.GetTransform().Position();
    body.AddForce({500, 0, 0});
    Frames(3);
    EXPECT_EQ(puck.GetTransform().Position(), held);
    puck.GetTransform().SetPosition({0, 5, 0});
    Frames(2);
    EXPECT_EQ(puck.GetTransform().Position(), Vec3(0, 5, 0)) << "a kinematic body follows its transform";
}

TEST_F(PhysicsTest, ChildCollidersMoveWithTheirBody) {
    Box("floor", {0, -0.5f, 0}, {20, 1, 20});
    SceneObject& tray = E().CreateObject("tray");
    tray.GetTransform().SetPosition({0, 2, 0});
    // The tray has no collider of its own; the two child boxes give the body its shape. They sit
    // at the tray's height, so it comes to rest at half their thickness, 0.1.
    auto& body = tray.AddComponent<RigidBody>();
    Box("left", {-1, 2, 0}, {1, 0.2f, 1}, &tray);
    Box("right", {1, 2, 0}, {1, 0.2f, 1}, &tray);
    RunFor(2);
    EXPECT_NEAR(tray.GetTransform().Position().y, 0.1f, 0.05f);
    RaycastHit hit;
    ASSERT_TRUE(_world->Raycast({1, 5, 0}, {0, -1, 0}, hit));
    EXPECT_EQ(hit.collider->Name(), "right");
    // The hit names the child's collider but the parent's body.
    EXPECT_EQ(hit.rigidbody, &body);
}

class CharacterControllerTest : public PhysicsTest {
protected:
    // The object's origin is at the feet: centre 1 and height 2 make the shape span y 0 to 2. Step
    // offset and slope limit stay at their defaults, which the step and ramp tests rely on.
    CharacterController& Walker(const Vec3& feet) {
        SceneObject& o = E().CreateObject("walker");
        o.GetTransform().SetPosition(feet);
        auto& cc = o.AddComponent<CharacterController>();
        cc.center = {0, 1, 0};
        cc.radius = 0.4f;
        cc.height = 2;
        return cc;
    }
    // One second of walking with gravity, as a player controller does it.
    void Walk(CharacterController& cc, const Vec3& velocity, double seconds = 1.0) {
        const double end = E().GetTime().gameTime + seconds;
        // The small margin absorbs rounding in the summed game time, which could otherwise add an
        // extra frame and overshoot the expected distance.
        while (E().GetTime().gameTime + 1e-9 < end) {
            Frames(1);
            // The downward speed is a constant 2, not an acceleration. It presses the walker onto
            // the floor, so a zero velocity still makes a downward move each frame.
            cc.Move((velocity + Vec3(0, -2, 0)) * kFrame);
        }
    }
};

TEST_F(CharacterControllerTest, WalksOnTheFloorAndStopsAtAWall) {
    Box("floor", {0, -0.5f, 0}, {20, 1, 20});
    Box("wall", {0, 1.5f, 5}, {20, 3, 1});
    auto& cc = Walker({0, 0, 0});
    Walk(cc, {0, 0, 3}, 0.5);
    EXPECT_TRUE(cc.IsGrounded());
    EXPECT_NEAR(cc.GetTransform().Position().z, 1.5f, 0.05f);
    EXPECT_NEAR(cc.GetTransform().Position().y, 0.0f, 0.05f);
    Walk(cc, {0, 0, 3}, 3);
    // Wall centre 5, less its half thickness 0.5, less the walker's radius 0.4, gives 4.1.
    // Unblocked, the walk would have gone far past it.
    EXPECT_NEAR(cc.GetTransform().Position().z, 5 - 0.5f - 0.4f, 0.05f) << "stops at the wall";
    EXPECT_TRUE(cc.LastFlags() & CollisionSides);
}

TEST_F(CharacterControllerTest, SlidesAlongAWallWhenWalkingIntoItAtAnAngle) {
    Box("floor", {0, -0.5f, 0}, {20, 1, 20});
    Box("wall", {0, 1.5f, 2}, {20, 3, 1});
    auto& cc = Walker({0, 0, 0});
    Walk(cc, {2, 0, 2}, 2);
    const Vec3 p = cc.GetTransform().Position();
    EXPECT_NEAR(p.z, 2 - 0.5f - 0.4f, 0.05f);
    // Without the wall, 2 units a second for 2 seconds would reach x 4, so 3 leaves room for some
    // loss while sliding.
    EXPECT_GT(p.x, 3.0f) << "the side part of the motion goes on";
}

TEST_F(CharacterControllerTest, ClimbsStepsBelowTheStepOffsetOnly) {
    Box("floor", {0, -0.5f, 0}, {20, 1, 20});
    // The steps' tops are at 0.2 and 0.6, so the default step offset has to lie between them. They
    // stand side by side, at x -2 to 2 and 4 to 8, giving each walker its own lane.
    Box("low step", {0, 0.1f, 3}, {4, 0.2f, 2});
    Box("high step", {6, 0.3f, 3}, {4, 0.6f, 2});
    auto& low = Walker({0, 0, 0});
    Walk(low, {0, 0, 2}, 2);
    EXPECT_NEAR(low.GetTransform().Position().y, 0.2f, 0.05f);
    EXPECT_GT(low.GetTransform().Position().z, 2.5f);

    auto& high = Walker({6, 0, 0});
    Walk(high, {0, 0, 2}, 2);
    EXPECT_NEAR(high.GetTransform().Position().y, 0.0f, 0.05f);
    // The high step's front is at z 2, so a blocked walker stops around 2 - 0.4 = 1.6.
    EXPECT_LT(high.GetTransform().Position().z, 2.0f);
}

// A ramp rising along +z from the floor; the walker heads up it.
struct RampCase {
    float degrees;
    bool climbs;
};

class RampTest : public CharacterControllerTest, public testing::WithParamInterface<RampCase> {};

TEST_P(RampTest, ClimbsSlopesUpToTheSlopeLimit) {
    const auto c = GetParam();
    Box("floor", {0, -0.5f, 0}, {20, 1, 20});
    const float length = 6, rad = glm::radians(c.degrees);
    // The centre is half a length up the slope from z 3 and lowered by half the thickness, so the
    // top surface starts at or slightly below floor level and leaves no lip to climb. At 20
    // degrees the surface begins at about y -0.02, z 2.9.
    BoxCollider& ramp =
        Box("ramp", {0, std::sin(rad) * length * 0.5f - 0.3f, 3 + std::cos(rad) * length * 0.5f},
            {4, 0.6f, length});
    // The negative pitch raises the +z end.
    ramp.GetTransform().SetEulerAngles({-c.degrees, 0, 0});
    auto& cc = Walker({0, 0, 0});
    Walk(cc, {0, 0, 2}, 3);
    if (c.climbs) {
        EXPECT_GT(cc.GetTransform().Position().y, 0.8f) << "up the ramp";
    } else {
        // Leaves room for a small rise where the walker meets the slope, well below the 0.8 that
        // counts as climbing.
        EXPECT_LT(cc.GetTransform().Position().y, 0.35f) << "held at its foot";
    }
}

// The cases at 40 and 60 degrees bracket the default slope limit; one that moves outside that
// range fails here.
INSTANTIATE_TEST_SUITE_P(Slopes, RampTest,
                         testing::Values(RampCase{20, true}, RampCase{40, true}, RampCase{60, false}));

TEST_F(CharacterControllerTest, FallsWhenWalkingOffAnEdgeAndWithoutAWorldJustMoves) {
    Box("ledge", {0, -0.5f, 0}, {4, 1, 4});
    auto& cc = Walker({0, 0, 0});
    // The ledge ends at z 2 and the walk would cover 4.5, so the last part is over empty space,
    // sinking 2 units a second.
    Walk(cc, {0, 0, 3}, 1.5);
    EXPECT_LT(cc.GetTransform().Position().y, -0.3f);
    EXPECT_FALSE(cc.IsGrounded());

    cc.SetEnabled(false);
    const Vec3 before = cc.GetTransform().Position();
    cc.Move({1, 0, 0});
    EXPECT_EQ(cc.GetTransform().Position(), before) << "a disabled controller does not move";
}

TEST_F(CharacterControllerTest, ACharacterOnlyBlockerStopsWalkersAndNothingElse) {
    Box("floor", {0, -0.5f, 0}, {20, 1, 20});
    BoxCollider& blocker = Box("blocker", {0, 1.5f, 3}, {20, 3, 1});
    blocker.blocksOnlyCharacters = true;

    auto& cc = Walker({0, 0, 0});
    Walk(cc, {0, 0, 3}, 3);
    // Same sum as for an ordinary wall: 3 - 0.5 - 0.4 = 2.1.
    EXPECT_NEAR(cc.GetTransform().Position().z, 3 - 0.5f - 0.4f, 0.05f) << "the walker stops at it";

    RaycastHit hit;
    EXPECT_FALSE(_world->Raycast({-5, 1.5f, 3}, {1, 0, 0}, hit, 10, AllLayers)) << "rays pass";
    EXPECT_TRUE(_world->OverlapSphere({0, 1.5f, 3}, 0.2f).empty()) << "overlaps do not see it";
    EXPECT_FALSE(_world->CheckBox({0, 1.5f, 3}, Vec3(0.2f)));

    SceneObject& ball = E().CreateObject("ball");
    // At x 5 the ball flies clear of the walker at x 0, and with gravity off it keeps its height.
    ball.GetTransform().SetPosition({5, 1.5f, 0});
    ball.AddComponent<SphereCollider>().radius = 0.2f;
    auto& body = ball.AddComponent<RigidBody>();
    body.useGravity = false;
    body.SetVelocity({0, 0, 6});
    RunFor(1.5);
    // The blocker's far face is at z 3.5, so passing 4 means the ball went through. At speed 6 for
    // 1.5 seconds it has 9 units to travel.
    EXPECT_GT(ball.GetTransform().Position().z, 4.0f) << "bodies fly through it";
}

TEST_F(CharacterControllerTest, TriggerAreasSeeTheController) {
    Box("floor", {0, -0.5f, 0}, {20, 1, 20});
    BoxCollider& area = Box("area", {0, 1, 4}, {2, 2, 2});
    area.isTrigger = true;
    auto& probe = area.Owner().AddComponent<AreaProbe>();
    auto& cc = Walker({0, 0, 0});
    Walk(cc, {0, 0, 4}, 1);
    ASSERT_FALSE(probe.calls.empty());
    // The area also rests on the floor, but neither has moved, so the walker has to be the first
    // thing reported.
    EXPECT_EQ(probe.calls.front(), "enter walker");
    Walk(cc, {0, 0, 0}, 0.2);
    // The area spans z 3 to 5. A blocking collider would have held the walker near 2.6 instead of
    // letting it cover the full 4 units.
    EXPECT_NEAR(cc.GetTransform().Position().z, 4.0f, 0.1f) << "walks through a trigger";
}

}  // namespace
