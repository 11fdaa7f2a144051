// Scene objects that follow an expansion's or a menu's unlock state, and the manager that wakes them.
#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "game/core/CustomerOrderData.h"
#include "game/core/ExpandData.h"
#include "game/furniture/CustomerOrderReleatedObject.h"
#include "game/furniture/ExpandReleatedObject.h"
#include "game/furniture/ExpandsManager.h"
#include "support/EngineFixture.h"

namespace {

using game::ExpandReleatedObject;

// One row of the table: how the object is set up, which unlock states are written during play, and
// what must be visible at the end.
struct UnlockCase {
    const char* name;
    bool isReverse;
    bool unlockedAtStart;
    bool switchedOffAtStart;   // authored switched off, below the expands manager
    std::vector<bool> writes;  // IsUnlocked writes after the first frame, in order
    bool shown;                // the linked object at the end
    bool listShown;            // the object on its list at the end
};

// GoogleTest finds this overload through the argument's type and prints the case name instead of
// the raw bytes of the struct.
void PrintTo(const UnlockCase& c, std::ostream* out) {
    *out << c.name;
}

// The records are the catalogue's and outlive the scene, as in the game: the scene goes first.
class RecordsOutliveTheScene : public testing_support::EngineTest {
protected:
    // A destructor's body runs before the members are destroyed, and the base class comes last.
    // Left to the base, the engine would go after the records, and linked objects would
    // unsubscribe from records that no longer exist.
    ~RecordsOutliveTheScene() override { _engine.reset(); }
    game::ExpandData record;
    game::CustomerOrderData menu;
};

class ExpandLinkTest : public RecordsOutliveTheScene, public testing::WithParamInterface<UnlockCase> {};

TEST_P(ExpandLinkTest, FollowsTheStoredStateAndEveryWrite) {
    const UnlockCase& c = GetParam();
    record.ID = "TestPatio";
    // Written before anything listens, so the object can learn this state only by reading the
    // record when it starts.
    record.SetIsUnlocked(c.unlockedAtStart);

    engine::SceneObject& managerObject = E().CreateObject("Expands Manager");
    auto& manager = managerObject.AddComponent<game::ExpandsManager>();
    engine::SceneObject& wall = E().CreateObject("Wall");
    engine::SceneObject& linkedObject = E().CreateObject("Patio", &managerObject);
    auto& linked = linkedObject.AddComponent<ExpandReleatedObject>();
    linked.expandData = &record;
    linked.isReverse = c.isReverse;
    // Objects on this list are switched off when the linked object is shown.
    linked.disableTheseObjectWhenActivate.emplace_back(&wall);
    // Switched off before any frame has run, so the component has had no chance to subscribe by
    // itself.
    if (c.switchedOffAtStart) linkedObject.SetActive(false);

    // The search below the manager includes switched-off objects. Each one found is switched on,
    // even a locked one, because it needs a first frame to subscribe; that frame then hides it
    // again if its state says so.
    manager.Initialize();
    ASSERT_EQ(manager.ExpandReleatedObjects().size(), 1u);
    EXPECT_TRUE(linkedObject.IsActiveSelf()) << "the manager switches every linked object on";
    Frames(2);
    EXPECT_TRUE(linked.IsSubscribed());
    // Shown when exactly one of the two flags is set: unlocked and not reversed, or locked and
    // reversed.
    EXPECT_EQ(linkedObject.IsActiveSelf(), c.unlockedAtStart != c.isReverse)
        << "state applied on the first frame";

    int notified = 0;
    // Subscribed after the start, so the count holds the writes of the loop below and not the
    // initial state.
    record.OnUnlockedStatusChanged.Subscribe([&](bool) { ++notified; });
    for (bool value : c.writes) {
        record.SetIsUnlocked(value);
        Frames();
    }
    EXPECT_EQ(notified, static_cast<int>(c.writes.size())) << "every write notifies, also an unchanged one";
    EXPECT_EQ(linkedObject.IsActiveSelf(), c.shown);
    // The list is switched off whenever the linked object is shown, but hiding the object does not
    // switch it back on. It stays visible only if the object was never shown.
    EXPECT_EQ(wall.IsActiveSelf(), c.listShown);
}

// The reversed row with {true, false} starts locked and shown, which hides the wall. Unlocking
// hides the object and leaves the wall off; locking shows the object again, so it ends as true,
// false.
const UnlockCase kUnlockCases[] = {
    {"LockedStaysHiddenAndLeavesItsList", false, false, false, {}, false, true},
    {"UnlockedDuringPlayShowsAndHidesItsList", false, false, false, {true}, true, false},
    {"UnlockedAtStartShowsAtOnce", false, true, false, {}, true, false},
    {"ReversedShowsWhileLockedAndHidesItsList", true, false, false, {}, true, false},
    {"ReversedHidesOnUnlockAndLeavesItsListHidden", true, false, false, {true}, false, false},
    {"ReversedAppliesNoListWhileHidden", true, true, false, {}, false, true},
    {"SwitchedOffAndLockedHidesAgainButListens", false, false, true, {}, false, true},
    {"SwitchedOffThenUnlockedShows", false, false, true, {true}, true, false},
    {"WrittenTwiceGivesTheSameResult", false, false, false, {true, true}, true, false},
    {"LockedAgainShowsReversedButNotItsHiddenList", true, false, false, {true, false}, true, false},
    {"LockedAgainHidesButDoesNotBringTheListBack", false, false, false, {true, false}, false, false},
};

// The names become part of the test names, so they have to be unique and made of letters, digits
// or underscores.
INSTANTIATE_TEST_SUITE_P(Cases, ExpandLinkTest, testing::ValuesIn(kUnlockCases),
                         [](const testing::TestParamInfo<UnlockCase>& info) { return info.param.name; });

class UnlockLinkTest : public RecordsOutliveTheScene {};

TEST_F(UnlockLinkTest, StoredFlagSurvivesAndTheListenerGoesWithTheObject) {
    record.ID = "TestHall";
    engine::SceneObject& object = E().CreateObject("Hall");
    auto& linked = object.AddComponent<ExpandReleatedObject>();
    linked.expandData = &record;
    Frames();
    EXPECT_FALSE(object.IsActiveSelf());
    // Takes effect within the call, with no frame needed, and goes through the record so that the
    // state is stored too.
    linked.ForcedUnlock();
    EXPECT_TRUE(object.IsActiveSelf());
    EXPECT_TRUE(record.IsUnlocked()) << "the flag is stored";
    EXPECT_EQ(record.OnUnlockedStatusChanged.ListenerCount(), 1u);
    // Destroying the object must remove its listener, since the record lives on and the write
    // below would otherwise call into a destroyed component.
    engine::DestroyNow(&object);
    EXPECT_EQ(record.OnUnlockedStatusChanged.ListenerCount(), 0u);
    record.SetIsUnlocked(false);  // nobody left to tell
}

TEST_F(UnlockLinkTest, ActivateAllListedObjectsShowsTheListAgain) {
    record.ID = "TestRoof";
    record.SetIsUnlocked(true);
    engine::SceneObject& a = E().CreateObject("A");
    engine::SceneObject& b = E().CreateObject("B");
    auto& linked = E().CreateObject("Roof").AddComponent<ExpandReleatedObject>();
    linked.expandData = &record;
    linked.disableTheseObjectWhenActivate = {&a, &b};
    Frames();
    EXPECT_FALSE(a.IsActiveSelf());
    EXPECT_FALSE(b.IsActiveSelf());
    // The record is still unlocked here, so this call brings the list back regardless of the
    // unlock state.
    linked.ActivateAllListedObjects();
    EXPECT_TRUE(a.IsActiveSelf());
    EXPECT_TRUE(b.IsActiveSelf());
}

// The manager looks for expansion links only. A menu link that is switched off therefore never
// gets the first frame in which it would subscribe, while one that is on works without the
// manager.
TEST_F(UnlockLinkTest, MenuLinkedObjectsFollowTheirMenuButNoManagerWakesThem) {
    menu.ID = "TestMenu";
    engine::SceneObject& managerObject = E().CreateObject("Expands Manager");
    auto& manager = managerObject.AddComponent<game::ExpandsManager>();
    engine::SceneObject& poster = E().CreateObject("Menu Poster", &managerObject);
    poster.AddComponent<game::CustomerOrderReleatedObject>().orderData = &menu;
    engine::SceneObject& sleeping = E().CreateObject("Sleeping Poster", &managerObject);
    sleeping.AddComponent<game::CustomerOrderReleatedObject>().orderData = &menu;
    sleeping.SetActive(false);
    manager.Initialize();
    Frames();
    EXPECT_FALSE(poster.IsActiveSelf());
    // The poster was hidden by its first frame but kept its subscription, so the write alone shows
    // it, without another frame.
    menu.SetIsUnlocked(true);
    EXPECT_TRUE(poster.IsActiveSelf());
    EXPECT_FALSE(sleeping.IsActiveSelf()) << "switched off at start, it never listened";
}

TEST_F(UnlockLinkTest, WithoutARecordTheObjectIsLoggedAndLeftAsItIs) {
    // The capture has to be in place before the frame in which the missing record is noticed. The
    // object stays active, where a locked record would have hidden it.
    engine::LogCapture log;
    engine::SceneObject& object = E().CreateObject("Unassigned");
    object.AddComponent<ExpandReleatedObject>();
    Frames();
    EXPECT_TRUE(object.IsActiveSelf());
    EXPECT_TRUE(log.Contains("Unlock-linked object has no record; it stays as it is"));
}

}  // namespace
