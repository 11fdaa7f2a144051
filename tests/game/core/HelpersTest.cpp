// The list, vector, transform and timed-call helpers.
#include <gtest/gtest.h>

#include <algorithm>
#include <numeric>
#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/Layers.h"
#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/tween/TweenManager.h"
#include "game/core/ConversionExtensions.h"
#include "game/core/ListExtensions.h"
#include "game/core/MyExtensions.h"
#include "game/core/RectExtensions.h"
#include "game/core/TransformExtensions.h"
#include "game/core/UIExtensions.h"
#include "support/EngineFixture.h"

namespace {

using engine::Vec2;
using engine::Vec3;
using game::ConversionExtensions;
using game::ListExtensions;
using game::MyExtensions;

class HelpersTest : public testing_support::EngineTest {};

// An empty component to start routines and timed calls on, which ties their life to it.
struct Host : engine::Component {};

// Has the one method that DoLayersWeight needs to compile and keeps the writes in order, so the
// first and the last weight can be checked.
struct FakeAnimator : engine::Component {
    std::vector<std::pair<int, float>> writes;
    void SetLayerWeight(int layer, float weight) { writes.emplace_back(layer, weight); }
};

TEST_F(HelpersTest, RandomItemCoversTheListAndIsEmptyForAnEmptyOne) {
    // An empty list gives a default value, here an empty string and a null pointer, and a caller
    // cannot tell it from an element that happens to be equal.
    EXPECT_EQ(ListExtensions::RandomItem(std::vector<std::string>{}), "");
    EXPECT_EQ(ListExtensions::RandomItem(std::vector<int*>{}), nullptr);
    const std::vector<int> list = {10, 20, 30};
    std::vector<int> seen;
    // With uniform draws the chance that a given one of the three values is missing after 200
    // tries is (2/3)^200, about 6e-36, so chance does not make this test fail.
    for (int i = 0; i < 200; ++i) seen.push_back(ListExtensions::RandomItem(list));
    for (int value : list) EXPECT_TRUE(std::count(seen.begin(), seen.end(), value)) << value;
}

TEST_F(HelpersTest, LastItemOfAnEmptyListIsAnErrorNotACrash) {
    EXPECT_EQ(ListExtensions::LastItem(std::vector<int>{1, 2, 3}), 3);
    engine::LogCapture log;
    EXPECT_EQ(ListExtensions::LastItem(std::vector<int>{}), 0);
    // The logged error is what tells this 0 from a real last item of 0.
    EXPECT_EQ(log.CountLevel(engine::LogLevel::Error), 1);
}

TEST_F(HelpersTest, ShufflesArePermutationsAndCanBeReplayed) {
    std::vector<int> original(20);
    // The values run from 100 to 119, so none of them can be mistaken for an index between 0 and
    // 19.
    std::iota(original.begin(), original.end(), 100);

    const std::vector<int> shuffled = ListExtensions::Shuffle(original);
    EXPECT_TRUE(std::is_permutation(shuffled.begin(), shuffled.end(), original.begin()));

    std::vector<int> inPlace = original;
    // ShuffleInt reorders the list itself and returns, for each new position, the index its item
    // came from. If permutation[0] is 7, inPlace[0] must be original[7] = 107.
    const std::vector<int> permutation = ListExtensions::ShuffleInt(inPlace);
    ASSERT_EQ(permutation.size(), original.size());
    for (std::size_t i = 0; i < inPlace.size(); ++i)
        EXPECT_EQ(inPlace[i], original[static_cast<std::size_t>(permutation[i])])
            << "former index in its new place";
    // A fair shuffle of 20 different items leaves them in order once in 20!, about 2.4e18 times.
    EXPECT_NE(inPlace, original);

    // The replay has to start from the original order, because the permutation refers to positions
    // in it; applied to inPlace it would shuffle a second time.
    std::vector<int> replay = original;
    ListExtensions::ShuffleWithGivenArray(replay, permutation);
    EXPECT_EQ(replay, inPlace);

    engine::LogCapture log;
    std::vector<int> untouched = original;
    // Two kinds of unusable permutation: 2 entries for 20 items, then the right number of entries
    // but with the index 99 out of range. Both must be refused before anything moves, so the list
    // stays as it was.
    ListExtensions::ShuffleWithGivenArray(untouched, {0, 1});
    ListExtensions::ShuffleWithGivenArray(untouched, std::vector<int>(20, 99));
    EXPECT_EQ(untouched, original);
    EXPECT_EQ(log.CountLevel(engine::LogLevel::Error), 2);
}

TEST_F(HelpersTest, InvokeCallsOnceAfterItsTime) {
    auto& host = E().CreateObject("Host").AddComponent<Host>();
    int calls = 0;
    MyExtensions::Invoke(
        host, [&] { ++calls; }, 0.5f);
    // The call is due at 0.5 s: not yet made at 0.45 s, made by 0.55 s, and not repeated in the
    // second that follows.
    RunFor(0.45);
    EXPECT_EQ(calls, 0);
    RunFor(0.1);
    EXPECT_EQ(calls, 1);
    RunFor(1.0);
    EXPECT_EQ(calls, 1);
}

TEST_F(HelpersTest, InvokeRepeatingCallsCountPlusOneTimes) {
    auto& host = E().CreateObject("Host").AddComponent<Host>();
    int calls = 0;
    // The count gives the repeats after the first call, so 2 means 1 + 2 = 3 calls. Running for 2
    // s leaves ample time for a surplus call to show.
    MyExtensions::InvokeRepeating(
        host, [&] { ++calls; }, 0.1f, 2);
    RunFor(2.0);
    EXPECT_EQ(calls, 3);
}

TEST_F(HelpersTest, NegativeCountRepeatsUntilTheOwnerIsDisabled) {
    auto& host = E().CreateObject("Host").AddComponent<Host>();
    int calls = 0;
    MyExtensions::InvokeRepeating(
        host, [&] { ++calls; }, 0.1f, -1);
    RunFor(1.05);
    // 1.05 s has room for ten intervals of 0.1 s. One fewer is accepted, because waits end on
    // frame boundaries and can run late.
    EXPECT_GE(calls, 9);
    // Disabling the component is enough to stop the repeats; it need not be destroyed. If they
    // went on, the next second would add about ten calls.
    host.SetEnabled(false);
    const int before = calls;
    RunFor(1.0);
    EXPECT_EQ(calls, before);
}

TEST_F(HelpersTest, WeightRoutinesMoveLinearlyToTheirTarget) {
    auto& host = E().CreateObject("Host").AddComponent<Host>();
    float weight = 20.0f;
    std::vector<float> steps;
    // The routine reads and writes only through the two lambdas, so weight and steps must outlive
    // it. From 20 to 80 in 0.5 s it takes about 30 frames of 2 units each; asking for at least 20
    // steps rules out a jump, and the sorted check rules out a step back.
    host.StartRoutine(MyExtensions::BlendShapeWeightTo([&] { return weight; },
                                                       [&](float w) {
                                                           weight = w;
                                                           steps.push_back(w);
                                                       },
                                                       80.0f, 0.5f));
    RunFor(1.0);
    EXPECT_FLOAT_EQ(weight, 80.0f);
    ASSERT_GE(steps.size(), 20u);
    EXPECT_TRUE(std::is_sorted(steps.begin(), steps.end()));

    auto& animator = host.Owner().AddComponent<FakeAnimator>();
    MyExtensions::DoLayersWeight(host, animator, 0.6f, 0.25f);
    RunFor(0.5);
    ASSERT_FALSE(animator.writes.empty());
    // The call names no layer; the helper writes to layer 1.
    EXPECT_EQ(animator.writes.back().first, 1);
    EXPECT_FLOAT_EQ(animator.writes.back().second, 0.6f);
    EXPECT_LT(animator.writes.front().second, 0.1f) << "starts from 0";
}

TEST_F(HelpersTest, GetComponentNamesWhatIsMissing) {
    auto& object = E().CreateObject("Crate");
    object.AddComponent<Host>();
    EXPECT_NE(MyExtensions::GetComponent<Host>(object), nullptr);
    engine::LogCapture log;
    EXPECT_EQ(MyExtensions::GetComponent<FakeAnimator>(object), nullptr);
    // The message is made of the component's type name and the object's name, so the log shows
    // which object to mend.
    EXPECT_TRUE(log.Contains("Missing Component FakeAnimator Exception On Crate ! "));
}

TEST_F(HelpersTest, ColouredLogLineRoundsTheChannels) {
    engine::LogCapture log;
    // The half channel is 0.5 × 255 = 127.5, rounded up here to 128, or 80 in hex.
    // StringExtensions::LogColor cuts the same value to 7F, so the two tags can differ by one.
    MyExtensions::Log("Hello", engine::Color(1.0f, 0.5f, 0.0f));
    ASSERT_EQ(log.Lines().size(), 1u);
    EXPECT_EQ(log.Lines()[0].message, "<color=#FF8000>Hello</color>");
}

TEST_F(HelpersTest, GetRandomStaysInItsHalfOpenRange) {
    for (int i = 0; i < 100; ++i) {
        // The results can be 3, 4 and 5; the upper bound itself is left out.
        const int value = MyExtensions::GetRandom({3, 6});
        EXPECT_GE(value, 3);
        EXPECT_LT(value, 6);
    }
}

TEST(ConversionExtensionsTest, CanvasPositions) {
    // Has just the method the helper calls, and maps world coordinates 0 to 10 onto the viewport
    // range 0 to 1.
    struct Camera {
        Vec3 WorldToViewportPoint(const Vec3& p) const { return {p.x / 10.0f, p.y / 10.0f, 1.0f}; }
    };
    // Canvas positions are measured from the centre: 5 / 10 = 0.5 on both axes, and 0.5 - 0.5
    // leaves 0.
    EXPECT_EQ(
        ConversionExtensions::CalculateRectPositionByWorldPosition(Vec3{5, 5, 0}, Camera{}, Vec2{800, 600}),
        (Vec2{0, 0}));
    // The viewport point is (1, 0), so x = (1 - 0.5) × 800 = 400 and y = (0 - 0.5) × 600 = -300.
    EXPECT_EQ(
        ConversionExtensions::CalculateRectPositionByWorldPosition(Vec3{10, 0, 0}, Camera{}, Vec2{800, 600}),
        (Vec2{400, -300}));
    EXPECT_EQ(
        ConversionExtensions::CalculateRectPositionByScreenPosition({1920, 0}, {1920, 1080}, {800, 600}),
        (Vec2{400, -300}));
    // 960 / 1920 = 0.5 gives x = 0, and 270 / 1080 = 0.25 gives y = (0.25 - 0.5) × 600 = -150.
    EXPECT_EQ(ConversionExtensions::ScreenToCanvasPosition({960, 270}, {1920, 1080}, {800, 600},
                                                           game::CanvasRenderMode::ScreenSpaceCamera),
              (Vec2{0, -150}));
    engine::LogCapture log;
    // The same point in another render mode yields zero and a logged message in place of a
    // converted position.
    EXPECT_EQ(ConversionExtensions::ScreenToCanvasPosition({960, 270}, {1920, 1080}, {800, 600},
                                                           game::CanvasRenderMode::ScreenSpaceOverlay),
              (Vec2{0, 0}));
    EXPECT_TRUE(
        log.Contains("RenderMode should be ScreenSpaceCamera. Other render modes not supported yet!"));
}

TEST(ConversionExtensionsTest, VectorHelpers) {
    // A positive angle turns counter-clockwise, from +X to +Y. The checks allow 1e-6 because the
    // cosine of 90 degrees is not exactly 0 in floats.
    const Vec2 turned = ConversionExtensions::Rotate(Vec2{1, 0}, 90.0f);
    EXPECT_NEAR(turned.x, 0.0f, 1e-6f);
    EXPECT_NEAR(turned.y, 1.0f, 1e-6f);
    // The Vec3 form turns in the ground plane, from +X towards +Z, and leaves the height of 5
    // untouched.
    const Vec3 turned3 = ConversionExtensions::Rotate(Vec3{1, 5, 0}, 90.0f);
    EXPECT_NEAR(turned3.x, 0.0f, 1e-6f);
    EXPECT_FLOAT_EQ(turned3.y, 5.0f);
    EXPECT_NEAR(turned3.z, 1.0f, 1e-6f);
    // The order of the factors decides the side: Y × X is (0, 0, -1), and swapping them would turn
    // the sign.
    EXPECT_EQ(ConversionExtensions::Right(Vec3{1, 1, 0}, Vec3{0, 1, 0}),
              glm::cross(Vec3{0, 1, 0}, Vec3{1, 0, 0}));
    EXPECT_EQ(ConversionExtensions::XZ(Vec3{1, 2, 3}), (Vec2{1, 3}));
    // X_Z undoes XZ once the height is given again: (1, 3) with 2 becomes (1, 2, 3).
    EXPECT_EQ(ConversionExtensions::X_Z(Vec2{1, 3}, 2), (Vec3{1, 2, 3}));
    EXPECT_EQ(ConversionExtensions::Y0(Vec3{1, 2, 3}), (Vec3{1, 0, 3}));
    EXPECT_EQ(ConversionExtensions::CenterOfScreen({1920, 1080}), (Vec3{960, 540, 0}));
    EXPECT_TRUE(ConversionExtensions::DistanceCheck({0, 0, 0}, {1, 0, 0}, 1.01f));
    EXPECT_FALSE(ConversionExtensions::DistanceCheck({0, 0, 0}, {1, 0, 0}, 1.0f)) << "strictly below";
}

TEST_F(HelpersTest, RandomPointInRectStaysInside) {
    for (int i = 0; i < 100; ++i) {
        // The first argument is the corner with the smallest coordinates, the second the size: x
        // runs from -2 to -2 + 4 = 2 and y from 3 to 3 + 1 = 4. Both ends are accepted here,
        // unlike in GetRandom.
        const Vec2 p = game::RectExtensions::GetRandomPointInRect({-2, 3}, {4, 1});
        EXPECT_GE(p.x, -2.0f);
        EXPECT_LE(p.x, 2.0f);
        EXPECT_GE(p.y, 3.0f);
        EXPECT_LE(p.y, 4.0f);
    }
}

TEST_F(HelpersTest, LookingAtComparesTheAngleWithTheLimit) {
    auto& object = E().CreateObject("Eye");
    object.GetTransform().SetPosition({0, 0, 0});
    // An unrotated object looks along +Z, so this target lies at 0 degrees. The one on the X axis
    // lies at 90, too far for a limit of 45 but within 91.
    EXPECT_TRUE(game::TransformExtensions::IsTransformLookingAt(object.GetTransform(), {0, 0, 5}, 10.0f));
    EXPECT_FALSE(game::TransformExtensions::IsTransformLookingAt(object.GetTransform(), {5, 0, 0}, 45.0f));
    EXPECT_TRUE(game::TransformExtensions::IsTransformLookingAt(object.GetTransform(), {5, 0, 0}, 91.0f));
    EXPECT_TRUE(game::TransformExtensions::IsTransformLookingAt(object.GetTransform(), {0, 0, 0}, 1.0f))
        << "no direction counts as an angle of 0";
}

TEST_F(HelpersTest, DoScalePopsInAndEndsAtTheStartingScale) {
    auto& host = E().CreateObject("Host").AddComponent<Host>();
    host.GetTransform().SetLocalScale({2, 2, 2});
    bool ended = false;
    // The lambda captures nothing and takes what it needs as parameters, which the coroutine
    // keeps. Captures would live in the temporary lambda object and be gone when the routine
    // resumes after its first wait.
    host.StartRoutine([](engine::Transform& t, bool& done) -> engine::Routine {
        co_await game::TransformExtensions::DoScale(t, 0.5f, 0.1f, true, false);
        done = true;
    }(host.GetTransform(), ended));
    // The scale is 0 before any frame has run, so the object is never shown at full size ahead of
    // the animation.
    EXPECT_EQ(host.GetTransform().LocalScale(), (Vec3{0, 0, 0}));
    float peak = 0.0f;
    for (int i = 0; i < 60; ++i) {
        Frames(1);
        peak = std::max(peak, host.GetTransform().LocalScale().x);
    }
    EXPECT_TRUE(ended);
    // The scale overshoots by a tenth, 2 × 1.1 = 2.2, before it settles. The tolerance is wide
    // because the peak may fall between two frames.
    EXPECT_NEAR(peak, 2.2f, 0.05f);
    EXPECT_NEAR(host.GetTransform().LocalScale().x, 2.0f, 1e-4f);
}

TEST_F(HelpersTest, LayerAndTagChangesReachInactiveChildren) {
    // The name has to be defined before it is used, or the change would be refused like the
    // unknown name further down.
    engine::Layers::Define(9, "Holdable");
    auto& parent = E().CreateObject("Pack");
    auto& child = E().CreateObject("Lid", &parent);
    child.SetActive(false);
    // With false only the object itself changes and the child stays on layer 0; with true the
    // children follow, even one that is switched off.
    game::TransformExtensions::ChangeObjectLayer(parent, "Holdable", false);
    EXPECT_EQ(parent.Layer(), 9);
    EXPECT_EQ(child.Layer(), 0);
    game::TransformExtensions::ChangeObjectLayer(parent, "Holdable", true);
    EXPECT_EQ(child.Layer(), 9);
    game::TransformExtensions::ChangeObjectTag(parent, "Trash", true);
    EXPECT_EQ(child.Tag(), "Trash");
    engine::LogCapture log;
    game::TransformExtensions::ChangeObjectLayer(parent, "No Such Layer", true);
    // An unknown name leaves the old layer in place and does not fall back to 0.
    EXPECT_EQ(parent.Layer(), 9);
    EXPECT_EQ(log.CountLevel(engine::LogLevel::Warning), 1);
    // The layer table is reached without the engine object, so the definition is taken back for
    // the tests that follow.
    engine::Layers::Reset();
}

TEST(UIExtensionsTest, PointerTestComesFromTheScreens) {
    EXPECT_FALSE(game::UIExtensions::IsPointerOverAnUIObject());
    game::UIExtensions::SetPointerOverUIQuery([] { return true; });
    EXPECT_TRUE(game::UIExtensions::IsPointerOverAnUIObject());
    // An empty function removes the query. The answer is false again, as before one was set, and
    // the lambda does not leak into later tests.
    game::UIExtensions::SetPointerOverUIQuery({});
    EXPECT_FALSE(game::UIExtensions::IsPointerOverAnUIObject());
}

}  // namespace
