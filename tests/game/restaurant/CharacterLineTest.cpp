// Character lines: standing points, places, right of way, and the reactions of the two kinds.
#include <gtest/gtest.h>

#include <deque>
#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/navigation/NavAgent.h"
#include "game/behaviours/BehaviourTestKit.h"
#include "game/restaurant/CashierLine.h"
#include "game/restaurant/ServiceLine.h"
#include "support/EngineFixture.h"

using namespace behaviour_test;

namespace {

// Sets up one line plus characters whose line behaviours write their calls into a shared journal.
// A test makes a line, adds members, lets them join or leave, then reads places and agent
// priorities from the line and the order of restarts from the journal.
class CharacterLineTest : public testing_support::EngineTest {
protected:
    CharacterLineTest() { MakeGlobal(E()); }

    // Position and yaw go in before the component is added and the frame runs, since the standing
    // points are laid out from them on that frame.
    template <class Line>
    Line& MakeLine(const engine::Vec3& at, float yaw = 0) {
        engine::SceneObject& o = E().CreateObject("line");
        o.GetTransform().SetPosition(at);
        o.GetTransform().SetEulerAngles({0, yaw, 0});
        Line& line = o.AddComponent<Line>();
        Frames(1);  // the points are made on the first frame
        return line;
    }

    // A character with a navigation agent and both line behaviours (as recorders).
    TestCharacter& Member(const std::string& name) {
        members.push_back(
            MakeCharacter(E(), {"InteractWithCashierLineBehaviour", "InteractWithServiceLineBehaviour"},
                          &journal, name, true));
        TestCharacter& t = members.back();
        // Lets a behaviour that is already running be started once more, which the journal then
        // shows as OnRepeat instead of OnStart.
        for (auto* b : t.behaviours) b->IsRepeatable = true;
        return t;
    }

    // The recorders hold the address of this vector, so tests empty it with clear and compare only
    // what came after.
    std::vector<std::string> journal;
    // A deque keeps references to its elements valid across push_back. Tests hold several results
    // of Member at once, and a vector could move the earlier ones when it grows.
    std::deque<TestCharacter> members;
};

TEST_F(CharacterLineTest, MakesItsStandingPointsOnItsFirstFrame) {
    auto& line = MakeLine<game::CashierLine>({2, 0, 3});
    ASSERT_EQ(line.LinePoints().size(), 6u);
    for (int n = 0; n < 6; ++n) {
        engine::SceneObject* point = line.LinePoints()[static_cast<std::size_t>(n)].Get();
        EXPECT_EQ(point->Name(), "LinePoint - " + std::to_string(n));
        EXPECT_EQ(point->Parent(), &line.Owner());
        // Points run backwards from the line's own position in steps of 1.5: with the line at z =
        // 3, point 2 stands at z = 6.
        EXPECT_LT(glm::distance(point->GetTransform().Position(), engine::Vec3(2, 0, 3 + 1.5f * n)), 1e-4f);
        EXPECT_LT(glm::distance(point->GetTransform().Forward(), engine::Vec3(0, 0, -1)), 1e-4f)
            << "facing the front of the line, point 0";
    }
}

// With a yaw of 90 the world forward is (1, 0, 0). Point 2 takes twice 1.5 of it, (3, 0, 0), as
// its local position, and the parent's rotation then turns that into (0, 0, -3) in the world.
TEST_F(CharacterLineTest, ATurnedLineUsesItsWorldForwardAsTheLocalOffset) {
    auto& line = MakeLine<game::ServiceLine>({0, 0, 0}, 90);
    engine::SceneObject* point = line.LinePoints()[2].Get();
    EXPECT_LT(glm::distance(point->GetTransform().LocalPosition(), engine::Vec3(3, 0, 0)), 1e-4f);
    EXPECT_LT(glm::distance(point->GetTransform().Position(), engine::Vec3(0, 0, -3)), 1e-4f)
        << "the quarter turn applied twice: the points run back";
    EXPECT_LT(glm::distance(point->GetTransform().Forward(), engine::Vec3(0, 0, 1)), 1e-4f)
        << "and face forward again, towards point 0";
}

TEST_F(CharacterLineTest, PlacesAreHandedOutFromTheFrontUntilTheLineIsFull) {
    auto& line = MakeLine<game::CashierLine>({0, 0, 0});
    TestCharacter& first = Member("first");
    EXPECT_FALSE(line.IsFirstCharacterInLine(*first.character)) << "an empty line has no first";
    EXPECT_EQ(line.GetLinePointForCharacter(*first.character), nullptr);
    for (int i = 0; i < 6; ++i) {
        TestCharacter& t = i == 0 ? first : Member("member " + std::to_string(i));
        ASSERT_TRUE(line.IsHaveEmptySpace());
        line.ACharacterAssignedToLine(*t.character);
        // The priority is 50 plus the place at the moment of joining, so the sixth member gets 55.
        EXPECT_EQ(t.character->Agent()->avoidancePriority, 50 + i);
        EXPECT_EQ(line.GetLinePointForCharacter(*t.character),
                  line.LinePoints()[static_cast<std::size_t>(i)].Get());
    }
    EXPECT_FALSE(line.IsHaveEmptySpace());
    EXPECT_TRUE(line.IsFirstCharacterInLine(*first.character));
    EXPECT_FALSE(line.IsFirstCharacterInLine(*members[1].character));
}

TEST_F(CharacterLineTest, WhenTheFrontLeavesTheOthersMoveUpAndKeepTheirPriorities) {
    auto& line = MakeLine<game::CashierLine>({0, 0, 0});
    TestCharacter& a = Member("a");
    TestCharacter& b = Member("b");
    TestCharacter& c = Member("c");
    for (TestCharacter* t : {&a, &b, &c}) line.ACharacterAssignedToLine(*t->character);
    // Only the two who stay have the behaviour running, so both later entries must be repeats. The
    // journal is cleared next to drop these starts.
    for (TestCharacter* t : {&b, &c}) t->manager->StartABehaviour("InteractWithCashierLineBehaviour");
    journal.clear();

    line.ACharacterLeavedFromLine(*a.character);
    // The leaver gets 50 back, whatever its place gave it.
    EXPECT_EQ(a.character->Agent()->avoidancePriority, 50);
    EXPECT_FALSE(line.IsCharacterInLine(*a.character));
    EXPECT_EQ(line.IndexOf(*b.character), 0);
    EXPECT_EQ(line.IndexOf(*c.character), 1);
    EXPECT_EQ(journal, (std::vector<std::string>{"InteractWithCashierLineBehaviour.OnRepeat",
                                                 "InteractWithCashierLineBehaviour.OnRepeat"}))
        << "front to back, each walks on to its new point";
    // Moving up changes the index but not the priority: b is now at index 0 and still has 51.
    EXPECT_EQ(b.character->Agent()->avoidancePriority, 51);
    EXPECT_EQ(c.character->Agent()->avoidancePriority, 52);
    TestCharacter& d = Member("d");
    line.ACharacterAssignedToLine(*d.character);
    // The newcomer joins at index 2 and gets 50 + 2 = 52, the same number c kept from before, so
    // priorities in a line need not be unique.
    EXPECT_EQ(d.character->Agent()->avoidancePriority, 52);

    line.ACharacterLeavedFromLine(*a.character);
    EXPECT_EQ(line.CharactersAssignedToLine().size(), 3u) << "leaving a line one is not in changes nothing";
}

// One departure from the cashier line: who is at the desk, whether the line is empty afterwards,
// and the single notice value expected.
struct NoticeCase {
    bool playerAtDesk;
    bool lastOneLeaves;
    bool noticeShown;
};

class CashierNoticeTest : public CharacterLineTest, public testing::WithParamInterface<NoticeCase> {};

TEST_P(CashierNoticeTest, TheNoMoreCustomerNoticeShowsOnlyForAnEmptyLineWithThePlayerAtTheDesk) {
    const auto n = GetParam();
    auto& line = MakeLine<game::CashierLine>({0, 0, 0});
    std::vector<bool> notices;
    // Both callbacks are set before anyone joins, because joining already reports a notice.
    line.isPlayerInCashierMode = [&] { return n.playerAtDesk; };
    line.changeStatusOfNoMoreCustomerInfoObject = [&](bool shown) { notices.push_back(shown); };
    TestCharacter& a = Member("a");
    line.ACharacterAssignedToLine(*a.character);
    EXPECT_EQ(notices, std::vector<bool>{false}) << "someone joining hides it";
    // The second member is still in line after the first leaves, which is the case where the
    // notice must stay hidden despite the player at the desk.
    if (!n.lastOneLeaves) line.ACharacterAssignedToLine(*Member("b").character);
    // Drops the reports made by joining, so the comparison below also proves that a departure
    // reports exactly once.
    notices.clear();
    line.ACharacterLeavedFromLine(*a.character);
    EXPECT_EQ(notices, std::vector<bool>{n.noticeShown});
}

INSTANTIATE_TEST_SUITE_P(Cases, CashierNoticeTest,
                         testing::Values(NoticeCase{true, true, true}, NoticeCase{false, true, false},
                                         NoticeCase{true, false, false}));

TEST_F(CharacterLineTest, TheServiceLineSavesOnEveryChangeAndRestartsItsOwnBehaviour) {
    auto& line = MakeLine<game::ServiceLine>({0, 0, 0});
    int saves = 0;
    line.saveServiceSpot = [&] { ++saves; };
    TestCharacter& a = Member("a");
    TestCharacter& b = Member("b");
    line.ACharacterAssignedToLine(*a.character);
    line.ACharacterAssignedToLine(*b.character);
    // Two joins give two saves, and the departure below brings the count to three.
    EXPECT_EQ(saves, 2);
    journal.clear();
    line.ACharacterLeavedFromLine(*a.character);
    EXPECT_EQ(saves, 3);
    // Nobody's behaviour was started here, so the one who moves up gets OnStart rather than
    // OnRepeat. The single entry also shows that the leaver and the cashier behaviour are left
    // alone.
    EXPECT_EQ(journal, std::vector<std::string>{"InteractWithServiceLineBehaviour.OnStart"});
}

}  // namespace
