// Customers and the day in the real restaurant, the whole game running headless: the first wave
// sized by the tables, the cashier line filling and moving up, wanderers, replacements by day only,
// a blocked way out, customers whose walk gets nowhere, and the day clock across a restart.
#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <set>
#include <string>
#include <vector>

#include "RestaurantScenario.h"
#include "app/GameApp.h"
#include "engine/animation/Animator.h"
#include "engine/automation/Automation.h"
#include "engine/automation/Script.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/core/WallClock.h"
#include "engine/navigation/NavAgent.h"
#include "engine/navigation/NavObstacle.h"
#include "engine/persistence/PreferenceStore.h"
#include "engine/render/Light.h"
#include "game/behaviours/AnimatorHandler.h"
#include "game/behaviours/BehaviourManager.h"
#include "game/core/DataManager.h"
#include "game/core/GameManager.h"
#include "game/core/LevelController.h"
#include "game/daytime/DayTimeManager.h"
#include "game/restaurant/CashierLine.h"
#include "game/restaurant/Customer.h"
#include "game/restaurant/CustomersManager.h"
#include "game/restaurant/ServiceLine.h"
#include "game/restaurant/Table.h"

namespace {

// Plays the restaurant's customer traffic through a headless game: arrival, the cashier line, the
// service line, wandering and leaving, along with the day clock that decides when replacements
// come. Setting the tutorial flag is what starts the customers and the clock, so tests prepare
// saved values, hooks or log capture before it. Driver lines trigger the events, RunUntil steps
// the game until a condition holds or its time is up, and the managers' running counts tell what
// happened. The game moves in whole frames, so time limits carry a tolerance in units of kFrame.
constexpr double kFrame = 1.0 / 60.0;

// The helpers look everything up afresh in the current game. References they return die with that
// game, and customer pointers die with the customer, so tests that outlast either keep names or
// numbers instead.
class CustomersScenarioTest : public scenario::RestaurantScenario {
protected:
    CustomersScenarioTest() : RestaurantScenario("customers") {}

    // One driver command, as a script line.
    engine::CommandOutcome Driver(const std::string& line) {
        auto parsed = engine::ParseScript(line);
        EXPECT_FALSE(parsed.error) << line << ": " << (parsed.error ? parsed.error->message : "");
        // The expectation above records the error but does not stop the helper, so it returns here
        // before front() could be called on an empty list.
        if (parsed.error || parsed.commands.empty()) return engine::CommandOutcome::Fail("unreadable");
        return game->Engine().Service<engine::Automation>()->RunNow(parsed.commands.front());
    }
    // The command alone: the frames after it are the test's own.
    void Must(const std::string& line) {
        const auto outcome = Driver(line);
        // A failed assertion leaves Must only, and the calling test goes on.
        ASSERT_NE(outcome.kind, engine::CommandOutcome::Kind::Failed) << line << ": " << outcome.message;
    }

    game::CustomersManager& Manager() {
        return *game::GameManager::ExistingInstance()->customersManager.Get();
    }
    game::DayTimeManager& Day() { return *game->Engine().FindFirst<game::DayTimeManager>(); }
    game::CashierLine& Line() { return *Level()->CashierLines().front().Get(); }
    std::vector<game::Customer*> Customers() { return game::Customer::All(); }
    // Gives null once the customer has been destroyed, which is how the tests notice that someone
    // is gone.
    game::Customer* Named(const std::string& name) {
        for (game::Customer* c : game::Customer::All())
            if (c->Owner().Name() == name) return c;
        return nullptr;
    }
    int InLine() { return static_cast<int>(Line().CharactersAssignedToLine().size()); }
    // Every place taken and everyone standing at its own point.
    bool LineStanding() {
        if (InLine() != Line().maxCharacterCountInLine) return false;
        for (const auto& ref : Line().CharactersAssignedToLine()) {
            // The line holds characters in general. An empty reference or a character of another
            // kind gives null here and counts as not standing.
            auto* c = dynamic_cast<game::Customer*>(ref.Get());
            if (!c) return false;
            const auto s = c->State();
            // The one at the front is AtCashier and those behind are InCashierLine, so both states
            // count as having arrived.
            if (s != game::CustomerState::InCashierLine && s != game::CustomerState::AtCashier) return false;
        }
        return true;
    }
    float DistanceToPoint(game::Customer& c) {
        engine::Vec3 a = c.GetTransform().Position(),
                     b = Line().GetLinePointForCharacter(c)->GetTransform().Position();
        // Height is dropped, so only the distance across the floor counts.
        a.y = b.y = 0;
        return glm::distance(a, b);
    }
    bool IsWandering(game::Customer& c) {
        return c.GetBehaviourManager()->IsBehaviourActive("RandomlyWalkAroundBehaviour");
    }
    // Walls across the door, so nobody gets in or out.
    void BlockTheDoor() {
        engine::SceneObject* door = game->Engine().FindObject("Door");
        ASSERT_NE(door, nullptr);
        engine::SceneObject& block = game->Engine().CreateObject("Door Block");
        block.GetTransform().SetPosition(door->GetTransform().Position() + engine::Vec3(0, 1, 0));
        block.AddComponent<engine::NavObstacle>().size = {6, 2, 3};
        RunFor(0.5);  // the mesh is carved over the next frames
    }
};

TEST_F(CustomersScenarioTest, NobodyComesAndNoClockRunsBeforeTheTutorialIsCompleted) {
    Boot();
    // A first wave of seven at 0.75 s apart takes about 5.25 s, so after 20 s an empty room cannot
    // be a matter of checking too early.
    RunFor(20);
    EXPECT_TRUE(Customers().empty());
    EXPECT_EQ(Manager().SpawnedCount(), 0);
    EXPECT_FALSE(Day().IsInitialized());
}

TEST_F(CustomersScenarioTest, TheFirstWaveIsTwoPerTablePlusOneEveryThreeQuartersOfASecond) {
    Boot();
    // The dining room's three; the tables of the closed expansion areas are not counted.
    int open = 0;
    // Each comparison adds 0 or 1. An empty reference adds 0 without being followed.
    for (const auto& table : Level()->Tables()) open += table && table->Owner().IsActive();
    ASSERT_EQ(open, 3);
    Must("pref set IsTutorialCompleted 1");
    const double flagged = Now();
    std::vector<double> spawnedAt;
    // The condition doubles as a recorder: at each check it notes the time of every spawn since
    // the last one, with a loop in case two fall together. The seventh is due near 5.25 s, so
    // watching for 9 s also shows that no eighth follows.
    RunUntil(
        [&] {
            while (static_cast<int>(spawnedAt.size()) < Manager().SpawnedCount()) spawnedAt.push_back(Now());
            return Now() - flagged > 9.0;
        },
        10.0);
    // Two for each of the three open tables and one more: 3 * 2 + 1 = 7.
    ASSERT_EQ(spawnedAt.size(), 7u);
    // Counted down in whole frames after the frame that saw the flag.
    EXPECT_NEAR(spawnedAt.front() - flagged, 0.75, 3 * kFrame);
    // The gaps are held to 1.5 frames, 0.025 s, tighter than the 3 frames allowed for the first
    // spawn, because noticing the flag no longer plays a part.
    for (std::size_t i = 1; i < spawnedAt.size(); ++i)
        EXPECT_NEAR(spawnedAt[i] - spawnedAt[i - 1], 0.75, 1.5 * kFrame) << i;

    // Looks alternate: with two templates, strictly.
    std::string last;
    for (int i = 1; i <= 7; ++i) {
        game::Customer* c = Named("Customer " + std::to_string(i));
        ASSERT_NE(c, nullptr) << i;
        EXPECT_NE(c->templateName, last) << i;
        last = c->templateName;
    }
    EXPECT_EQ(Manager().ActiveCustomerCount(), 7);
    RunFor(10);
    EXPECT_EQ(Manager().SpawnedCount(), 7) << "nobody more while nobody left";
}

TEST_F(CustomersScenarioTest, ATopUpBeforeTheFirstWaveSendsNobodyAndAfterItFillsTheCrowdBackUp) {
    Boot();
    // The flag is not set yet, so this call must neither send anyone now nor leave something
    // behind that sends them during the next seconds.
    Manager().SpawnInitialCustomers();
    RunFor(3);
    EXPECT_EQ(Manager().SpawnedCount(), 0);

    Must("pref set IsTutorialCompleted 1");
    ASSERT_TRUE(RunUntil([&] { return Manager().SpawnedCount() == 7; }, 10));
    RunFor(1);
    Manager().SpawnInitialCustomers();  // the crowd is already two per table and one
    RunFor(2);
    EXPECT_EQ(Manager().SpawnedCount(), 7);

    // With one customer gone (and its replacement not yet sent), a top-up brings one.
    ASSERT_TRUE(RunUntil([&] { return LineStanding(); }, 60));
    Must("line leave Cashier Line");
    ASSERT_TRUE(RunUntil([&] { return Manager().LeavedCount() == 1; }, 12));
    game->Step();  // gathered after the frame's updates
    ASSERT_EQ(Manager().ActiveCustomerCount(), 6);
    Manager().SpawnInitialCustomers();
    // SpawnedCount only grows. The crowd is one short, so the top-up takes it from 7 to 8 within
    // the call, with no frame stepped. The replacement owed for the one who left is still pending
    // and makes it 9.
    EXPECT_EQ(Manager().SpawnedCount(), 8);
    ASSERT_TRUE(RunUntil([&] { return Manager().SpawnedCount() == 9; }, 4))
        << "and the replacement still comes";
}

TEST_F(CustomersScenarioTest, CustomersFillTheLineLaterOnesWanderAndTheLineMovesUp) {
    Boot();
    Must("pref set IsTutorialCompleted 1");
    ASSERT_TRUE(RunUntil([&] { return LineStanding(); }, 60)) << InLine() << " in line";
    RunFor(1);  // the last to arrive turns to its place's facing
    for (const auto& ref : Line().CharactersAssignedToLine()) {
        auto& c = dynamic_cast<game::Customer&>(*ref.Get());
        EXPECT_LT(DistanceToPoint(c), 0.4f) << c.Owner().Name();
        const engine::Vec3 facing = Line().GetLinePointForCharacter(c)->GetTransform().Forward();
        // Both are unit vectors, so a dot product above 0.95 means a facing within about 18
        // degrees of the place's own.
        EXPECT_GT(glm::dot(c.GetTransform().Forward(), facing), 0.95f)
            << c.Owner().Name() << " faces the front";
    }
    game::Customer* front = dynamic_cast<game::Customer*>(Line().CharactersAssignedToLine().front().Get());
    EXPECT_EQ(front->State(), game::CustomerState::AtCashier);
    // The seventh has no place and wanders, waiting.
    std::vector<game::Customer*> waiting;
    for (game::Customer* c : Customers())
        if (!Line().IsCharacterInLine(*c)) waiting.push_back(c);
    // Seven customers came and the full line holds six, which leaves exactly one.
    ASSERT_EQ(waiting.size(), 1u);
    RunFor(1);
    EXPECT_TRUE(IsWandering(*waiting.front()));
    EXPECT_EQ(waiting.front()->State(), game::CustomerState::WaitingForCashierLine);

    // The front one leaves: the others move up a place and the wanderer takes the last one.
    const std::string leaver = front->Owner().Name();
    std::vector<std::string> behind;
    // Starts at 1 to skip the one who leaves. The names keep the order of the line for the
    // comparison afterwards.
    for (std::size_t i = 1; i < Line().CharactersAssignedToLine().size(); ++i)
        behind.push_back(Line().CharactersAssignedToLine()[i]->Owner().Name());
    Must("line leave Cashier Line");
    EXPECT_FALSE(Line().IsCharacterInLine(*front));
    // The place is given up within the command itself, while the state changes only in the next
    // frame.
    game->Step();
    EXPECT_EQ(front->State(), game::CustomerState::Leaving);
    ASSERT_TRUE(RunUntil([&] { return LineStanding(); }, 30));
    // Whoever stood at index 1 is now expected at index 0, and so on: everyone moves up by one and
    // nobody overtakes.
    for (std::size_t i = 0; i < behind.size(); ++i)
        EXPECT_EQ(Line().CharactersAssignedToLine()[i]->Owner().Name(), behind[i]) << i;
    EXPECT_TRUE(Line().CharactersAssignedToLine().back().Is(waiting.front()));

    // The one who left is gone by the exit, and by day someone new comes 1 to 3 s later.
    ASSERT_TRUE(RunUntil([&] { return Named(leaver) == nullptr; }, 12));
    const double gone = Now();
    ASSERT_TRUE(RunUntil([&] { return Manager().SpawnedCount() == 8; }, 4));
    // The departure is noticed by checking after steps, so the delay of 1 to 3 s is widened by one
    // frame below and two above.
    EXPECT_GE(Now() - gone, 1.0 - kFrame);
    EXPECT_LE(Now() - gone, 3.0 + 2 * kFrame);
    EXPECT_EQ(Manager().StuckRemovedCount(), 0) << "waiting in line is no reason to be sent out";
}

TEST_F(CustomersScenarioTest, OnlyAnArrivalAtTheFrontIsHandedToTheCashierAndARestartReTargetsTheWalk) {
    Boot();
    std::vector<std::string> handed;
    // Every handover is recorded, so a repeat for the same customer would show up as an extra
    // entry.
    Line().handToCashier = [&](game::Character& c) { handed.push_back(c.Owner().Name()); };
    Must("pref set IsTutorialCompleted 1");
    // The front one leaves while the others are still on their way in.
    ASSERT_TRUE(RunUntil([&] { return InLine() >= 3; }, 20));
    auto* first = dynamic_cast<game::Customer*>(Line().CharactersAssignedToLine().front().Get());
    // The case needs someone who gives up the front place before reaching it. A customer already
    // standing there would have been handed over.
    ASSERT_EQ(first->State(), game::CustomerState::WalkingToCashierLine);
    Must("line leave Cashier Line");
    ASSERT_TRUE(RunUntil([&] { return LineStanding(); }, 60));
    // The others were walking towards places that moved up by one meanwhile. Had they kept their
    // old targets, they would now stand a place too far back and fail this distance.
    for (const auto& ref : Line().CharactersAssignedToLine())
        EXPECT_LT(DistanceToPoint(dynamic_cast<game::Customer&>(*ref.Get())), 0.4f) << ref->Owner().Name();
    const std::string front = Line().CharactersAssignedToLine().front()->Owner().Name();
    // The early leaver never arrived and the rest arrived further back, so just one name may be
    // listed.
    EXPECT_EQ(handed, std::vector<std::string>{front}) << "once, and only the one at the front";

    Must("line leave Cashier Line");
    ASSERT_TRUE(RunUntil([&] { return handed.size() == 2; }, 15));
    EXPECT_EQ(handed[1], Line().CharactersAssignedToLine().front()->Owner().Name());
    // Standing at the front for five more seconds must not hand the same customer over again.
    RunFor(5);
    EXPECT_EQ(handed.size(), 2u);
}

TEST_F(CustomersScenarioTest, APaidCustomerMovesFromTheCashierLineToTheServiceLine) {
    Boot();
    Must("pref set IsTutorialCompleted 1");
    ASSERT_TRUE(RunUntil([&] { return LineStanding(); }, 60));
    auto* front = dynamic_cast<game::Customer*>(Line().CharactersAssignedToLine().front().Get());
    engine::Animator& animator = *front->GetAnimatorHandler()->GetAnimator();

    // Paying: cash or card in hand, then the hand goes down.
    front->DoPayment(true);
    EXPECT_TRUE(animator.GetBool("InPayment"));
    EXPECT_TRUE(front->cashGroup->IsActiveSelf());
    EXPECT_FALSE(front->cardGroup->IsActiveSelf());
    // Called again with no FinishPayment in between, so it has to put the cash away as well as
    // show the card.
    front->DoPayment(false);
    EXPECT_FALSE(front->cashGroup->IsActiveSelf());
    EXPECT_TRUE(front->cardGroup->IsActiveSelf());
    front->FinishPayment();
    EXPECT_FALSE(animator.GetBool("InPayment"));
    EXPECT_FALSE(front->cashGroup->IsActiveSelf());
    EXPECT_FALSE(front->cardGroup->IsActiveSelf());

    game::ServiceLine& service = *Level()->ServiceLines().front().Get();
    int saves = 0;
    // Counts how often the service line asks for its spot to be saved. The hook is set before
    // anyone joins, so the first save is not missed.
    service.saveServiceSpot = [&] { ++saves; };
    const std::string second = Line().CharactersAssignedToLine()[1]->Owner().Name();
    front->MoveToServicePoint();
    EXPECT_FALSE(Line().IsCharacterInLine(*front));
    // This reference turns empty if the customer is destroyed. The wait then ends at once instead
    // of reading a dead object, and the assertion after it tells that case from a customer who
    // arrived.
    const engine::Ref<game::Customer> paid(front);
    ASSERT_TRUE(RunUntil([&] { return !paid || paid->State() == game::CustomerState::WaitingForTray; }, 20));
    ASSERT_TRUE(paid);
    EXPECT_TRUE(service.IsFirstCharacterInLine(*front));
    EXPECT_EQ(saves, 1) << "joining the service line saves its spot";
    // The cashier line has closed up behind the one who paid, and its former second is now the
    // front.
    EXPECT_EQ(Line().CharactersAssignedToLine().front()->Owner().Name(), second);
    engine::Vec3 at = front->GetTransform().Position(),
                 point = service.LinePoints().front()->GetTransform().Position();
    at.y = point.y = 0;
    EXPECT_LT(glm::distance(at, point), 0.4f);

    const std::string name = front->Owner().Name();
    Must("line leave Service Line");
    // Joining saved the spot once and leaving saves it again, which makes two.
    EXPECT_EQ(saves, 2);
    ASSERT_TRUE(RunUntil([&] { return Named(name) == nullptr; }, 15));
}

TEST_F(CustomersScenarioTest, SomeoneLeavingAtNightIsReplacedOnlyOnceTheMorningStarts) {
    Boot();
    // The saved clock has to be in place before the flag is set, because the flag is what lets the
    // day clock start and take it up.
    Must("pref set LastSavedClockString {\"Hour\":22,\"Minute\":58}");
    Must("pref set IsTutorialCompleted 1");
    ASSERT_TRUE(RunUntil([&] { return LineStanding(); }, 60));
    ASSERT_FALSE(Day().IsInDayTime());
    Must("line leave Cashier Line");
    ASSERT_TRUE(RunUntil([&] { return Manager().LeavedCount() == 1; }, 12));
    // By day a replacement comes within 3 s, so 20 s with no new spawn shows that night holds it
    // back.
    RunFor(20);
    EXPECT_EQ(Manager().SpawnedCount(), 7) << "no one is sent at night";

    const auto* light = game->Engine().FindFirst<engine::Light>();
    ASSERT_NE(light, nullptr);
    EXPECT_FLOAT_EQ(light->intensity, 0.1f);
    Must("click Finish The Day Button");
    ASSERT_TRUE(RunUntil([&] { return Day().IsInDayTime(); }, 0.5));
    const double morning = Now();
    // The replacement owed since the night is not lost. Its wait of 1 to 3 s counts from the
    // morning, not from the moment the customer left.
    ASSERT_TRUE(RunUntil([&] { return Manager().SpawnedCount() == 8; }, 4));
    EXPECT_GE(Now() - morning, 1.0 - kFrame);
    EXPECT_LE(Now() - morning, 3.0 + 2 * kFrame);
    EXPECT_FLOAT_EQ(light->intensity, 1.0f);
}

TEST_F(CustomersScenarioTest, ABlockedWayOutRemovesTheCustomerAfterEightSecondsOfWalking) {
    Boot();
    Must("pref set IsTutorialCompleted 1");
    ASSERT_TRUE(RunUntil([&] { return LineStanding(); }, 60));
    // The door is blocked only after the line stands, since with it blocked from the start the
    // customers could not get in.
    BlockTheDoor();
    game::Customer* front = dynamic_cast<game::Customer*>(Line().CharactersAssignedToLine().front().Get());
    const std::string name = front->Owner().Name();
    Must("line leave Cashier Line");
    const double left = Now();
    ASSERT_TRUE(RunUntil([&] { return Named(name) == nullptr; }, 12));
    // The limit is 8 s give or take three frames, 0.05 s. The 12 s above only keep a failing run
    // from going on forever.
    EXPECT_NEAR(Now() - left, 8.0, 3 * kFrame);
    EXPECT_EQ(Manager().LeavedCount(), 1);
}

TEST_F(CustomersScenarioTest, AWalkThatGetsNowhereIsLoggedOnceAndTheCustomerIsSentOut) {
    Boot();
    // Nobody gets in: the first customers are given places they cannot reach.
    BlockTheDoor();
    // Capture begins before the flag is set, so it is already listening when the first customer
    // gets stuck.
    engine::LogCapture log;
    Must("pref set IsTutorialCompleted 1");
    ASSERT_TRUE(RunUntil([&] { return Manager().StuckRemovedCount() >= 1; }, 30));
    // Being sent out and being gone are counted separately, and the second comes later, hence a
    // second wait.
    ASSERT_TRUE(RunUntil([&] { return Manager().LeavedCount() >= 1; }, 12));
    int stuckLines = 0;
    for (const auto& line : log.Lines())
        if (line.message.find("got no closer while WalkingToCashierLine") != std::string::npos) ++stuckLines;
    // More than one customer may have been sent out by now, so the lines are compared with the
    // count and not with 1. A line repeated for the same customer would break the match.
    EXPECT_EQ(stuckLines, Manager().StuckRemovedCount()) << "one line per customer sent out";
    // Those sent out gave their places up: only customers still walking hold places.
    for (const auto& ref : Line().CharactersAssignedToLine())
        EXPECT_FALSE(dynamic_cast<game::Customer&>(*ref.Get()).WasSentAwayStuck()) << ref->Owner().Name();
    const auto dump = game->Engine().Service<engine::Automation>()->Dump();
    EXPECT_EQ(dump["stuckRemoved"].get<int>(), Manager().StuckRemovedCount());
}

TEST_F(CustomersScenarioTest, TheClockCatchesUpWithTheTimeTheGameWasClosed) {
    Boot();
    Must("pref set IsTutorialCompleted 1");
    // Some day minutes have to pass first, so that the result after the restart shows the saved
    // minute was carried over.
    ASSERT_TRUE(RunUntil([&] { return Day().IsInitialized() && Day().Clock.Minute >= 10; }, 10));
    const int minute = Day().Clock.Minute;
    ASSERT_EQ(Day().DayNo, 0);
    ASSERT_EQ(Day().Clock.Hour, 8);
    const auto closed = engine::WallClock::UtcNow();
    // Everything reached through the old game is gone after this, which is why the minute and the
    // closing time were copied beforehand.
    game.reset();  // quitting saves the clock

    // Opened again 2 days, 1 hour and 20 minutes later.
    const auto reopened = closed + std::chrono::hours(49) + std::chrono::minutes(20);
    startClock = engine::WallClock::ToIso8601(reopened);
    Boot();
    ASSERT_TRUE(RunUntil([&] { return Day().IsInitialized(); }, 2));
    EXPECT_EQ(Day().DayNo, 2);
    EXPECT_EQ(Day().Clock.Hour, 9);
    // Minutes past the hour do not carry; one day minute may have ticked while the level came up.
    const int expected = (minute + 20) % 60;
    EXPECT_TRUE(Day().Clock.Minute == expected || Day().Clock.Minute == expected + 1) << Day().Clock.Minute;
    const auto dump = game->Engine().Service<engine::Automation>()->Dump();
    EXPECT_EQ(dump["day"]["dayName"], "WEDNESDAY");
}

TEST_F(CustomersScenarioTest, EveryLeaveDrawsItsExitAfreshAndLoosensArrivalOnce) {
    Boot();
    // Spawned directly with the leaving behaviour, so neither the tutorial flag nor a first wave
    // is needed.
    game::Customer* customer = Manager().SpawnNewCustomer("LeaveFromBuildingBehaviour");
    ASSERT_NE(customer, nullptr);
    game::BehaviourManager& m = *customer->GetBehaviourManager();
    // Read after the spawn, so it already includes the loosening done by the first start. The 24
    // starts below must not add to it.
    const float stopping = customer->Agent()->stoppingDistance;
    // Which leave point the customer was sent to: the one its destination lies at.
    auto exitOf = [&]() -> std::string {
        const engine::Vec3 to = customer->Agent()->Destination();
        std::string nearest;
        float best = 1e9f;
        for (const auto& point : Level()->CustomerLeavePoints()) {
            engine::Vec3 p = point->GetTransform().Position();
            p.y = to.y;
            if (glm::distance(p, to) < best) best = glm::distance(p, to), nearest = point->Name();
        }
        EXPECT_LT(best, 0.5f);
        return nearest;
    };
    std::set<std::string> exits;
    // Stopping first makes each round a fresh start with its own draw. If both exits are equally
    // likely, missing one in 24 draws has a chance of about 1 in 8 million.
    for (int i = 0; i < 24; ++i) {
        m.StopABehaviour("LeaveFromBuildingBehaviour");
        m.StartABehaviour("LeaveFromBuildingBehaviour");
        exits.insert(exitOf());
    }
    EXPECT_EQ(exits, (std::set<std::string>{"Customer Leave Point 1", "Customer Leave Point 2"}));
    EXPECT_FLOAT_EQ(customer->Agent()->stoppingDistance, stopping) << "loosened on the first start only";
}

// One driver line and what is expected of it. The failure text is searched for within the message,
// so a case may quote just the telling part.
struct PrefCase {
    const char* line;
    const char* failure;  // empty: accepted
};

TEST_F(CustomersScenarioTest, DriverAidsRefuseWhatDoesNotFitWithAClearLine) {
    Boot();
    // The cases run in order on one game, and what an accepted line stores stays there for the
    // checks after the loop. The tutorial flag is never accepted here, so no customers come and
    // the cashier line is really empty when it is asked to let someone leave.
    const PrefCase cases[] = {
        {"pref set Currency 250.5", ""},
        {"pref set Currency lots", "\"lots\" is not a float for Currency"},
        {"pref set IsTutorialCompleted 2", "\"2\" is not a flag for IsTutorialCompleted"},
        {"pref set CurrentLevelIndex 3", ""},
        {"pref set CurrentLevelIndex 3.5", "not a integer for CurrentLevelIndex"},
        {"pref set LastSavedClockString noon", "is not a JSON record for LastSavedClockString"},
        {"pref set LastSavedDateTime 12/24/2026 10:00:00", ""},
        {"pref set LastSavedDateTime yesterday", "is not a date and time for LastSavedDateTime"},
        {"pref set Shelf0_Save {\"ProductIDs\":[\"Cola\"]}", ""},
        {"pref set NoSuchKey 1", "the game saves no key NoSuchKey"},
        {"pref delete NoSuchKey", "the game saves no key NoSuchKey"},
        {"line leave Cashier Line", "Cashier Line is empty"},
        {"line leave Drive Through", "no line called Drive Through"},
    };
    for (const PrefCase& c : cases) {
        const auto outcome = Driver(c.line);
        if (*c.failure == 0) {
            // An accepted line has to end as Done. An outcome that asks for a wait would not pass
            // either.
            EXPECT_EQ(outcome.kind, engine::CommandOutcome::Kind::Done) << c.line << ": " << outcome.message;
        } else {
            EXPECT_EQ(outcome.kind, engine::CommandOutcome::Kind::Failed) << c.line;
            EXPECT_NE(outcome.message.find(c.failure), std::string::npos)
                << c.line << ": " << outcome.message;
        }
    }
    engine::PreferenceStore& prefs = engine::Prefs(game->Engine());
    EXPECT_FLOAT_EQ(game::DataManager::Currency(), 250.5f);
    // The refused 3.5 came after the accepted 3, so this also shows that a refusal leaves the
    // stored value as it was. Currency and the saved date are tested the same way.
    EXPECT_EQ(prefs.GetInt("CurrentLevelIndex"), 3);
    EXPECT_EQ(prefs.GetString("LastSavedDateTime"), "12/24/2026 10:00:00");
    EXPECT_EQ(prefs.GetString("Shelf0_Save"), "{\"ProductIDs\":[\"Cola\"]}");
    Must("pref delete Currency");
    // With the key deleted, reading falls back to the default of 10000.
    EXPECT_FLOAT_EQ(game::DataManager::Currency(), 10000.0f);
    // These two fail while being read, before there is a command to run: one lacks its value and
    // the other uses a verb the script does not know. They go to the parser directly because
    // Driver would count the error as a test failure.
    EXPECT_TRUE(engine::ParseScript("pref set Currency").error);
    EXPECT_TRUE(engine::ParseScript("line join Cashier Line").error);
}

}  // namespace
