// Animation parameter handlings: the last write of a key wins, smoothing, and what each type leaves
// in the live list.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "engine/animation/Animator.h"
#include "engine/core/Engine.h"
#include "game/behaviours/AnimatorHandler.h"
#include "support/EngineFixture.h"

using game::AnimatorHandler;

namespace {

// Puts an Animator with five parameters and an AnimatorHandler on one object, writes parameters
// through the handler and reads them back from the animator. Between them the tests watch two
// results: the value the animator reports and how many handlings are still in the live list. A
// smoothed write is spread over frames and leaves the list when it arrives, while an unsmoothed
// one takes effect inside the call and stays listed, so a test of smoothing has to run frames
// before it looks.
class AnimatorHandlerTest : public testing_support::EngineTest {
protected:
    AnimatorHandlerTest() {
        engine::SceneObject& body = E().CreateObject("Body");
        animator = &body.AddComponent<engine::Animator>();
        animator->AddParameter("MovementInput", engine::AnimatorParameterType::Float);
        animator->AddParameter("Count", engine::AnimatorParameterType::Int);
        animator->AddParameter("IsSitting", engine::AnimatorParameterType::Bool);
        animator->AddParameter("IsEating", engine::AnimatorParameterType::Bool);
        animator->AddParameter("Die", engine::AnimatorParameterType::Trigger);
        handler = &body.AddComponent<AnimatorHandler>();
    }
    // Zero means that smoothing has finished only where the test made smoothed writes; an
    // unsmoothed handling keeps its place.
    std::size_t Live() const { return handler->currentHandlingAnimatorVariables.size(); }

    // Borrowed from the body object; the fixture never deletes them.
    engine::Animator* animator;
    AnimatorHandler* handler;
};

TEST_F(AnimatorHandlerTest, FindsTheAnimatorOfItsObject) {
    EXPECT_EQ(handler->GetAnimator(), animator);
}

TEST_F(AnimatorHandlerTest, SmoothedFloatReachesItsValueExactlyAndLeavesTheList) {
    Frames(1);
    handler->SetFloatVariable("MovementInput", 0.8f, 5);
    EXPECT_EQ(Live(), 1u);
    std::vector<float> seen;
    // At most 300 frames, so a handling that never finishes ends in the failed assertion below and
    // not in an endless loop.
    for (int i = 0; i < 300 && Live() > 0; ++i) {
        Frames(1);
        seen.push_back(animator->GetFloat("MovementInput"));
    }
    ASSERT_EQ(Live(), 0u) << "removed once done";
    EXPECT_EQ(animator->GetFloat("MovementInput"), 0.8f) << "exactly the target at the end";
    // Three samples are needed for the index size() - 2 and for the loop to compare at least one
    // pair.
    ASSERT_GE(seen.size(), 3u);
    // The last sample is left out because it is the snap onto the target, which may go down if the
    // value before it lay slightly above.
    for (std::size_t i = 1; i + 1 < seen.size(); ++i) EXPECT_GE(seen[i], seen[i - 1]);
    EXPECT_LE(std::fabs(seen[seen.size() - 2] - 0.8f), 0.01f) << "within 0.01 before the last step";
    // Shows that the final step was a jump: smoothing alone had not yet landed on 0.8.
    EXPECT_NE(seen[seen.size() - 2], 0.8f);
}

TEST_F(AnimatorHandlerTest, TwoWritesOfOneKeyInAFrameLeaveOnlyTheSecond) {
    Frames(1);
    handler->SetFloatVariable("MovementInput", 0.8f, 5);
    // Taken before the second write, because afterwards front() is the newer handling.
    auto first = handler->currentHandlingAnimatorVariables.front();
    handler->SetFloatVariable("MovementInput", 0.0f, 5);
    EXPECT_EQ(Live(), 1u);
    EXPECT_FALSE(first->isActive);
    const float reached = animator->GetFloat("MovementInput");
    RunFor(3);
    EXPECT_EQ(animator->GetFloat("MovementInput"), 0.0f) << "the first one wrote nothing more";
    // Allows one smoothing step from 0 towards 0.8 at speed 5 and 60 frames per second: 0.8 * 5 /
    // 60 is about 0.067, plus a little float tolerance.
    EXPECT_LE(reached, 0.8f * 5 / 60 + 1e-5f);
}

TEST_F(AnimatorHandlerTest, SmoothedIntegersShowWholeStepsOnTheWay) {
    Frames(1);
    handler->SetIntegerVariable("Count", 3, 5);
    // Seeded with the value right after the write and extended only on a change, so a skipped
    // number would show as 0, 2, 3 and a step back as an extra entry.
    std::vector<int> seen = {animator->GetInteger("Count")};
    while (Live() > 0 && seen.size() < 400) {
        Frames(1);
        if (animator->GetInteger("Count") != seen.back()) seen.push_back(animator->GetInteger("Count"));
    }
    EXPECT_EQ(seen, (std::vector<int>{0, 1, 2, 3}));
}

// One row: `writes` runs against a fresh handler, and `live` is the list size expected both right
// after it and two frames later. `name` becomes part of the test name, so it must be unique and
// hold no spaces.
struct HandlingCase {
    const char* name;
    std::function<void(AnimatorHandler&)> writes;
    std::size_t live;
};

class HandlingCountTest : public AnimatorHandlerTest, public testing::WithParamInterface<HandlingCase> {};

TEST_P(HandlingCountTest, LeavesOneHandlingPerKeyUntilTheNextWrite) {
    GetParam().writes(*handler);
    EXPECT_EQ(Live(), GetParam().live);
    Frames(2);
    EXPECT_EQ(Live(), GetParam().live) << "unsmoothed handlings stay";
}

// The expected size counts keys, not calls: two writes of IsSitting leave 1, while IsSitting and
// IsEating leave 2.
INSTANTIATE_TEST_SUITE_P(
    Writes, HandlingCountTest,
    testing::Values(HandlingCase{"BoolTwiceOneKey",
                                 [](AnimatorHandler& h) {
                                     h.SetBooleanVariable("IsSitting", true);
                                     h.SetBooleanVariable("IsSitting", false);
                                 },
                                 1},
                    HandlingCase{"BoolsTwoKeys",
                                 [](AnimatorHandler& h) {
                                     h.SetBooleanVariable("IsSitting", true);
                                     h.SetBooleanVariable("IsEating", true);
                                 },
                                 2},
                    HandlingCase{"UnsmoothedFloat",
                                 [](AnimatorHandler& h) { h.SetFloatVariable("MovementInput", 0.8f, 0); }, 1},
                    HandlingCase{"TriggerTwice",
                                 [](AnimatorHandler& h) {
                                     h.SetTriggerVariable("Die");
                                     h.SetTriggerVariable("Die");
                                 },
                                 1}),
    [](const testing::TestParamInfo<HandlingCase>& info) { return std::string(info.param.name); });

// No frame runs between the writes and the reads, so a value put off to the next update would fail
// here.
TEST_F(AnimatorHandlerTest, BoolsTriggersAndUnsmoothedValuesAreWrittenAtOnce) {
    handler->SetBooleanVariable("IsSitting", true);
    handler->SetFloatVariable("MovementInput", 0.5f, 0);
    handler->SetIntegerVariable("Count", 2, 0);
    handler->SetTriggerVariable("Die");
    EXPECT_TRUE(animator->GetBool("IsSitting"));
    EXPECT_EQ(animator->GetFloat("MovementInput"), 0.5f);
    EXPECT_EQ(animator->GetInteger("Count"), 2);
    EXPECT_TRUE(animator->IsTriggerSet("Die"));
}

TEST_F(AnimatorHandlerTest, AValueAlreadyReachedFinishesAtOnce) {
    animator->SetFloat("MovementInput", 0.8f);
    // The gap of 0.005 is below the 0.01 at which smoothing ends, so the call itself writes 0.805
    // and leaves nothing to update.
    handler->SetFloatVariable("MovementInput", 0.805f, 5);
    EXPECT_EQ(Live(), 0u);
    EXPECT_EQ(animator->GetFloat("MovementInput"), 0.805f);
}

}  // namespace
