// Transform tweens driven by the engine's frame: placement, rotation the shortest way, jumps,
// punches, paths, and targets that are destroyed while tweening.
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"
#include "engine/tween/TweenManager.h"
#include "support/EngineFixture.h"

using namespace engine;

namespace {

// Objects and tweens both come from the fixture's engine, so stepping its frames is what moves
// them; no test here advances the manager by hand.
class TransformTweenTest : public testing_support::EngineTest {
protected:
    // The position is set after parenting and in world space, so a child made at its parent's
    // position starts at local zero. The move and jump tests rely on this for their local start
    // values.
    SceneObject& Make(const char* name, const Vec3& position = Vec3(0), SceneObject* parent = nullptr) {
        SceneObject& o = E().CreateObject(name, parent);
        o.GetTransform().SetPosition(position);
        return o;
    }
    TweenManager& T() { return engine::Tweens(E()); }
};

// Compares axis by axis, so a failure tells which component is off. The default tolerance suits
// values that have landed; mid-flight checks pass a wider one.
void ExpectNear(const Vec3& actual, const Vec3& expected, float tolerance = 1e-4f) {
    EXPECT_NEAR(actual.x, expected.x, tolerance);
    EXPECT_NEAR(actual.y, expected.y, tolerance);
    EXPECT_NEAR(actual.z, expected.z, tolerance);
}

TEST_F(TransformTweenTest, MoveWorksInWorldSpaceAndLocalMoveInTheParentsSpace) {
    SceneObject& parent = Make("parent", {10, 0, 0});
    parent.GetTransform().SetRotation(math::Euler(0, 90, 0));
    parent.GetTransform().SetLocalScale(Vec3(2));
    SceneObject& world = Make("world", {10, 0, 0}, &parent);
    SceneObject& local = Make("local", {10, 0, 0}, &parent);

    // The two tweens share a parent that is moved, turned and scaled, so mixing up the spaces
    // would show at once. World runs from 10,0,0 to 12,0,4 and is at 11,0,2 halfway; local runs
    // from zero to 0,0,1.
    T().Move(world.GetTransform(), {12, 0, 4}, 1.0f).SetEase(Ease::Linear);
    T().LocalMove(local.GetTransform(), {0, 0, 1}, 1.0f).SetEase(Ease::Linear);
    RunFor(0.5);
    ExpectNear(world.GetTransform().Position(), {11, 0, 2}, 1e-3f);
    ExpectNear(local.GetTransform().LocalPosition(), {0, 0, 0.5f}, 1e-3f);
    RunFor(0.5);
    ExpectNear(world.GetTransform().Position(), {12, 0, 4});
    // The local end is compared exactly because it is the value the tween itself writes. The world
    // position below is derived through the parent, 1 scaled to 2, turned onto +X and added to 10,
    // so it gets a tolerance.
    EXPECT_EQ(local.GetTransform().LocalPosition(), Vec3(0, 0, 1));
    // Local +Z under a parent turned 90° and scaled 2.
    ExpectNear(local.GetTransform().Position(), {12, 0, 0});
    EXPECT_EQ(T().ActiveCount(), 0u);
}

TEST_F(TransformTweenTest, RotationsTurnTheShortestWay) {
    // The pairs cross zero in both directions and include wide turns: 350 to 10 is +20, 10 to 350
    // is -20, 0 to 270 is -90 and 30 to 200 is +170.
    const struct {
        float from, to;
        bool local;
    } cases[] = {{350, 10, false}, {10, 350, false}, {0, 270, false}, {30, 200, false}, {350, 10, true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.from << " -> " << c.to << (c.local ? " local" : ""));
        // The turned parent keeps world and local yaw 90° apart, so a rotation written in the
        // wrong space ends far from its target.
        SceneObject& parent = Make("parent");
        parent.GetTransform().SetRotation(math::Euler(0, 90, 0));
        SceneObject& o = Make("o", Vec3(0), &parent);
        Transform& tr = o.GetTransform();
        const float parentYaw = 90;
        if (c.local) {
            tr.SetLocalRotation(math::Euler(0, c.from, 0));
            T().LocalRotate(tr, Vec3(0, c.to, 0), 1.0f).SetEase(Ease::Linear);
        } else {
            tr.SetRotation(math::Euler(0, c.from, 0));
            T().Rotate(tr, Vec3(0, c.to, 0), 1.0f).SetEase(Ease::Linear);
        }
        // The signed short turn, negative when the yaw should fall. Its sign and size bound every
        // frame below.
        const float turn = math::DeltaAngle(c.from, c.to);
        // Reads the yaw in the space the tween writes. Euler angles can wrap around 360, so the
        // readings are compared through DeltaAngle and not by plain subtraction.
        const auto yaw = [&] { return c.local ? tr.LocalEulerAngles().y : tr.EulerAngles().y; };
        for (int frame = 1; frame <= 60; ++frame) {
            Frames(1);
            const float travelled = math::DeltaAngle(c.from, yaw());
            // Never the long way: every step lies between the start and the end on the short arc.
            EXPECT_GE(travelled * (turn > 0 ? 1 : -1), -1e-2f) << "frame " << frame;
            EXPECT_LE(std::abs(travelled), std::abs(turn) + 1e-2f) << "frame " << frame;
            // Frame 30 of 60 is half of a linear one-second tween, so 30 to 200 should have
            // travelled 85° here.
            if (frame == 30) {
                EXPECT_NEAR(travelled, turn / 2, 0.1f);
            }
        }
        EXPECT_NEAR(math::DeltaAngle(c.to, yaw()), 0.0f, 1e-3f);
        // A local rotation also has to come out right in the world: local yaw 10 under a parent at
        // 90 gives 100.
        if (c.local) {
            EXPECT_NEAR(math::DeltaAngle(c.to + parentYaw, tr.EulerAngles().y), 0.0f, 1e-3f);
        }
        DestroyNow(&parent);
    }
}

// A half turn has no shorter way; it must turn the way the angles were written (a lid opening by
// +180° about its own x axis and closing back), whatever rounding does to the signs.
TEST_F(TransformTweenTest, HalfTurnsFollowTheGivenAngles) {
    // The middle column decides the direction. Turning by +180 or by -180 ends in the same
    // orientation, so the end alone could not tell a lid that opened the wrong way.
    const struct {
        Vec3 from, to, middle;
    } cases[] = {
        {{0, 0, 0}, {180, 0, 0}, {90, 0, 0}},    {{180, 0, 0}, {0, 0, 0}, {90, 0, 0}},
        {{0, 30, 0}, {180, 30, 0}, {90, 30, 0}}, {{20, 0, 0}, {200, 0, 0}, {110, 0, 0}},
        {{0, 0, 0}, {0, 180, 0}, {0, 90, 0}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.from.x << "," << c.from.y << " -> " << c.to.x << "," << c.to.y);
        SceneObject& lid = Make("lid");
        lid.GetTransform().SetLocalEulerAngles(c.from);
        T().LocalRotate(lid.GetTransform(), c.to, 1.0f).SetEase(Ease::Linear);
        Frames(30);
        const Quat middle = math::Euler(c.middle);
        // The absolute value is needed because a quaternion and its negation are the same
        // rotation. A dot above 0.9999 means within about 1.6° of the middle, while a turn the
        // other way would be 180° off and give a dot near 0.
        EXPECT_GT(std::abs(glm::dot(lid.GetTransform().LocalRotation(), middle)), 0.9999f);
        Frames(30);
        // The end is held to a tighter limit than the middle, about half a degree.
        EXPECT_GT(std::abs(glm::dot(lid.GetTransform().LocalRotation(), math::Euler(c.to))), 0.99999f);
        DestroyNow(&lid);
    }
}

TEST_F(TransformTweenTest, JumpsHopToTheEnd) {
    SceneObject& one = Make("one");
    SceneObject& two = Make("two");
    SceneObject& parent = Make("parent", {0, 5, 0});
    SceneObject& local = Make("local", {0, 5, 0}, &parent);
    // The arguments after the end point are hop height, number of hops and duration. The hop is
    // added on top of the straight line from start to end, so the peak at half time is 0.5 of
    // climb plus 2 of hop.
    T().Jump(one.GetTransform(), {4, 1, 0}, 2.0f, 1, 1.0f).SetEase(Ease::Linear);
    T().Jump(two.GetTransform(), {4, 1, 0}, 2.0f, 2, 1.0f).SetEase(Ease::Linear);
    T().LocalJump(local.GetTransform(), {2, 0, 0}, 1.0f, 1, 1.0f).SetEase(Ease::Linear);
    // Two hops in one second take half a second each, so a quarter second is the top of the first.
    // The straight line has by then reached x 1 and y 0.25.
    RunFor(0.25);
    ExpectNear(two.GetTransform().Position(), {1, 0.25f + 2.0f, 0}, 1e-3f);  // top of the first hop
    // At half time the two-hop object is back on the straight line with no hop height left, while
    // the single hop is at its peak.
    RunFor(0.25);
    ExpectNear(one.GetTransform().Position(), {2, 0.5f + 2.0f, 0}, 1e-3f);  // top of the only hop
    ExpectNear(two.GetTransform().Position(), {2, 0.5f, 0}, 1e-3f);         // landing between hops
    ExpectNear(local.GetTransform().LocalPosition(), {1, 1, 0}, 1e-3f);
    RunFor(0.5);
    EXPECT_EQ(one.GetTransform().Position(), Vec3(4, 1, 0));
    EXPECT_EQ(local.GetTransform().LocalPosition(), Vec3(2, 0, 0));
    ExpectNear(local.GetTransform().Position(), {2, 5, 0});
}

TEST_F(TransformTweenTest, ScaleReachesItsEndAndPunchesReturnToTheOriginalScale) {
    SceneObject& grow = Make("grow");
    // One number scales all three axes. The tween lasts 0.5 s, so it is long done when the 70
    // frames below are over.
    T().Scale(grow.GetTransform(), 2.0f, 0.5f);

    // The rows vary length, swing count, elasticity and ease. OutBack is there because that curve
    // overshoots its end, which must not push the scale past the punch or leave it off the
    // original.
    const struct {
        float duration;
        int vibrato;
        float elasticity;
        Ease ease;
    } punches[] = {{0.25f, 10, 1.0f, kDefaultEase},
                   {1.0f, 10, 1.0f, Ease::Linear},
                   {1.0f, 10, 0.0f, Ease::Linear},
                   {0.5f, 3, 0.5f, Ease::OutBack}};
    std::vector<SceneObject*> objects;
    for (const auto& p : punches) {
        SceneObject& o = Make("punch");
        // Unequal axes show that a punch returns to the object's own scale and not to a uniform
        // one.
        o.GetTransform().SetLocalScale({1, 2, 3});
        T().PunchScale(o.GetTransform(), Vec3(0.25f), p.duration, p.vibrato, p.elasticity).SetEase(p.ease);
        objects.push_back(&o);
    }
    // The seeds lie outside any scale expected here, below for the highest and above for the
    // lowest, so the first sample replaces both.
    std::vector<float> highest(objects.size(), 0), lowest(objects.size(), 10);
    // The longest punch takes 60 frames; the other ten show that the scale stays at rest
    // afterwards.
    for (int frame = 0; frame < 70; ++frame) {
        Frames(1);
        for (std::size_t i = 0; i < objects.size(); ++i) {
            const float x = objects[i]->GetTransform().LocalScale().x;
            highest[i] = std::max(highest[i], x);
            lowest[i] = std::min(lowest[i], x);
        }
    }
    EXPECT_EQ(grow.GetTransform().LocalScale(), Vec3(2));
    for (std::size_t i = 0; i < objects.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(objects[i]->GetTransform().LocalScale(), Vec3(1, 2, 3));
        // The scale is sampled once a frame, so a short swing can peak between two samples. The
        // bound for all rows is therefore loose, and the full 1.25 is asked of the slow linear
        // punch alone.
        EXPECT_GT(highest[i], 1.1f) << "it does punch";
        EXPECT_LE(highest[i], 1.25f + 1e-4f) << "never past the punch";
    }
    // These indexes follow the order of the punches table: 1 is linear with full elasticity, 2 is
    // linear with none. Reordering the table means changing them.
    EXPECT_NEAR(highest[1], 1.25f, 1e-3f) << "the first swing goes the whole way";
    EXPECT_LT(lowest[1], 0.95f) << "full elasticity swings back past the start";
    EXPECT_GE(lowest[2], 1.0f - 1e-5f) << "no elasticity never dips below the start";
}

TEST_F(TransformTweenTest, PathsRunFromTheStartThroughEveryPoint) {
    SceneObject& o = Make("o");
    const std::vector<Vec3> points = {{1, 0, 0}, {1, 0, 1}, {0, 2, 2}};
    T().Path(o.GetTransform(), points, 3.0f).SetEase(Ease::Linear);
    // Moved after the tween was created. A start taken at creation would put the first frame near
    // the origin instead of near z -1.
    o.GetTransform().SetPosition({0, 0, -1});  // the path starts where the object is at start
    Frames(1);
    ExpectNear(o.GetTransform().Position(), {0, 0, -1}, 0.05f);
    Vec3 previous = o.GetTransform().Position();
    Vec3 stepIn(0);
    float longestStep = 0;
    // Starts at 2 because frame 1 has already run, so the counter equals frames played. Three
    // seconds are 180 frames, and each of the three segments gets 60 whatever its length.
    for (int frame = 2; frame <= 180; ++frame) {
        Frames(1);
        const Vec3 p = o.GetTransform().Position();
        longestStep = std::max(longestStep, glm::length(p - previous));
        // Smooth through the points: the heading just after a point is the heading just before.
        if (frame == 60 || frame == 120) stepIn = p - previous;
        // Compares the step that arrives at the point with the one that leaves it. A sharp corner
        // at the first point would turn the heading by far more than 5°.
        if (frame == 61 || frame == 121) {
            EXPECT_LT(math::Angle(stepIn, p - previous), 5.0f) << "frame " << frame;
        }
        previous = p;
        if (frame == 60) ExpectNear(p, points[0], 1e-3f);
        if (frame == 120) ExpectNear(p, points[1], 1e-3f);
        if (frame == 90) {
            // A curve, not the straight segment: it bulges towards the next turn.
            const Vec3 chordMiddle = (points[0] + points[1]) * 0.5f;
            // On a straight segment the object would be exactly at the chord's middle, 1,0,0.5, at
            // frame 90 and the distance would be zero.
            EXPECT_GT(glm::length(p - chordMiddle), 0.01f);
        }
    }
    EXPECT_EQ(o.GetTransform().Position(), points[2]);
    // The longest segment is about 2.45 units over 60 frames, some 0.04 a frame on average, so 0.1
    // leaves room for uneven speed along the curve but not for a skip.
    EXPECT_LT(longestStep, 0.1f) << "no jumps between frames";
}

TEST_F(TransformTweenTest, ADestroyedTargetIsKilledSilently) {
    for (bool deferred : {true, false}) {
        SCOPED_TRACE(deferred ? "Destroy" : "DestroyNow");
        SceneObject& o = Make("o");
        int updates = 0, ends = 0, laterCallback = 0;
        // Completion and kill share one counter, so a zero at the end proves that neither callback
        // ran.
        Tween t = T().Move(o.GetTransform(), {5, 0, 0}, 1.0f)
                      .OnUpdate([&] { ++updates; })
                      .OnComplete([&] { ++ends; })
                      .OnKill([&] { ++ends; });
        SceneObject& nested = Make("nested");
        // The scale would end at 0.5 s, well after its target is gone. The callback behind it
        // shows whether the sequence survives losing a member.
        T().Sequence().Append(T().Scale(nested.GetTransform(), 2.0f, 0.5f)).AppendCallback([&] {
            ++laterCallback;
        });
        Frames(5);
        if (deferred) {
            Destroy(&o);
            Destroy(&nested);
        } else {
            DestroyNow(&o);
            DestroyNow(&nested);
        }
        // A deferred destroy gets one frame to take effect before the count is noted; from then on
        // no update may arrive.
        Frames(1);
        const int updatesAtRemoval = updates;
        Frames(60);
        EXPECT_FALSE(t.IsActive());
        EXPECT_EQ(updates, updatesAtRemoval);
        EXPECT_EQ(ends, 0);
        EXPECT_EQ(laterCallback, 1) << "the sequence plays on without its dead member";
        // Completing through the dead handle must not bring back the callbacks that were skipped.
        t.Complete();
        EXPECT_EQ(ends, 0);
        EXPECT_EQ(T().ActiveCount(), 0u);
    }
}

TEST_F(TransformTweenTest, KillAndCompleteByTransformOrObject) {
    SceneObject& a = Make("a");
    SceneObject& b = Make("b");
    T().Move(a.GetTransform(), {1, 0, 0}, 1.0f);
    T().Scale(a.GetTransform(), 3.0f, 1.0f);
    T().Move(b.GetTransform(), {0, 0, 7}, 1.0f);
    Frames(3);
    // The tweens were made from transforms, yet the scene object works as a key too. Kill below
    // uses the object, Complete the transform.
    EXPECT_TRUE(T().IsTweening(&a.GetTransform()));
    EXPECT_TRUE(T().IsTweening(&a));
    // The count covers both the move and the scale on this object and leaves the other object's
    // tween running.
    EXPECT_EQ(T().Complete(&a.GetTransform()), 2);
    EXPECT_EQ(a.GetTransform().Position(), Vec3(1, 0, 0));
    EXPECT_EQ(a.GetTransform().LocalScale(), Vec3(3));
    // Noted in mid-flight before the kill, so the later comparison shows that killing neither
    // finishes the move nor sends it back.
    const Vec3 where = b.GetTransform().Position();
    EXPECT_EQ(T().Kill(&b), 1);
    Frames(3);
    EXPECT_EQ(b.GetTransform().Position(), where);
    EXPECT_FALSE(T().IsTweening(&b.GetTransform()));
}

TEST_F(TransformTweenTest, TheFrameDrivesTweensOnScaledOrUnscaledTime) {
    SceneObject& scaled = Make("scaled");
    SceneObject& free = Make("free");
    T().Move(scaled.GetTransform(), {1, 0, 0}, 1.0f).SetEase(Ease::Linear);
    // SetUpdate(true) puts this tween on unscaled time; the other one keeps the default and
    // follows the time scale.
    T().Move(free.GetTransform(), {1, 0, 0}, 1.0f).SetEase(Ease::Linear).SetUpdate(true);
    Time::SetTimeScale(0);
    Frames(30);
    EXPECT_EQ(scaled.GetTransform().Position(), Vec3(0));
    EXPECT_NEAR(free.GetTransform().Position().x, 0.5f, 1e-3f);
    Time::SetTimeScale(1);
    // The scaled tween resumes from zero and gets half its second, while the unscaled one has now
    // played 60 frames and is done.
    Frames(30);
    EXPECT_NEAR(scaled.GetTransform().Position().x, 0.5f, 1e-3f);
    EXPECT_EQ(free.GetTransform().Position(), Vec3(1, 0, 0));
}

TEST_F(TransformTweenTest, ACallbackMayDestroyTheObjectItTweens) {
    // A coin: grow, shrink, then pay out, stop its tweens and go.
    SceneObject& coin = Make("coin");
    int paid = 0;
    // The callback comes at 1.02 s, with the interval still ahead, so the sequence is unfinished
    // while its own callback kills the coin's tweens and destroys the coin.
    T().Sequence()
        .Append(T().Scale(coin.GetTransform(), 1.25f, 0.2f))
        .Append(T().Scale(coin.GetTransform(), 0.25f, 0.82f))
        .AppendCallback([&] {
            ++paid;
            Tweens().Kill(&coin.GetTransform());
            // From here the captured reference is dead and must not be used, which is why the
            // checks below look the objects up by name.
            DestroyNow(&coin);
        })
        .AppendInterval(0.5f);
    SceneObject& popper = Make("popper");
    // The same from a plain tween: its own completion destroys the object it has just scaled.
    T().Scale(popper.GetTransform(), 2.0f, 0.1f).OnComplete([&] { DestroyNow(&popper); });
    RunFor(2.0);
    EXPECT_EQ(paid, 1);
    EXPECT_EQ(E().FindObject("coin"), nullptr);
    EXPECT_EQ(E().FindObject("popper"), nullptr);
    EXPECT_EQ(T().ActiveCount(), 0u);
}

TEST_F(TransformTweenTest, AHandleOutlivingItsEngineReadsAsDead) {
    SceneObject& o = Make("o");
    Tween t = T().Move(o.GetTransform(), {1, 0, 0}, 1.0f);
    Frames(1);
    // Destroys the engine while the handle stays in scope. After this neither the object nor the E
    // and T helpers may be used.
    _engine.reset();
    EXPECT_FALSE(t.IsActive());
    t.Complete();
}

}  // namespace
