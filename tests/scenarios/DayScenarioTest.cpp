// One whole game day at the restaurant, headless, with the player doing the work: serving at the
// cashier desk, keeping the kitchen shelves stocked from spawned packs, carrying the trash off the
// tables, and finishing the night early.
#include <cmath>
#include <set>

#include "RestaurantScenario.h"
#include "game/daytime/DayTimeManager.h"
#include "game/restaurant/ServiceTrash.h"
#include "game/restaurant/Table.h"
#include "game/restaurant/Tray.h"

namespace {

using engine::Json;

struct Supply {
    const char* productId;
    const char* packName;
    const char* z;  // of the shelf unit the player stands at
    const char* board;
};

const Supply kSupplies[] = {
    {"ClassicBurger", "Classic Burger Pack", "6.6", "Kitchen Shelf 2 Board 2"},
    {"CrispyFries", "Crispy Fries Pack", "6.6", "Kitchen Shelf 2 Board 1"},
    {"Cola", "Cola Pack", "8.4", "Kitchen Shelf 3 Board 1"},
};

class DayScenarioTest : public scenario::RestaurantScenario {
protected:
    DayScenarioTest() : RestaurantScenario("day") {}

    // Watched on every frame of the day.
    void Observe() override {
        if (!Level()) return;
        for (game::Customer* c : game::Customer::All()) {
            const std::string& name = c->Owner().Name();
            const game::Service* tray = c->GetService();
            if (!tray) continue;
            const auto it = served.find(name);
            if (it == served.end()) {
                problems.insert(name + " holds a tray it never paid for");
                continue;
            }
            if (tray->OrderData() != it->second) problems.insert(name + " got another menu than it ordered");
            tookTray.insert(name);
        }
        for (const auto& ref : Level()->Tables()) {
            const game::Table* table = ref.Get();
            if (!table) continue;
            for (const auto& seat : table->AssignedCharacters()) {
                const engine::SceneObject* holder = seat.Get();
                const game::Customer* c = holder ? holder->Get<game::Customer>() : nullptr;
                if (c && c->State() != game::CustomerState::AtTable)
                    problems.insert(holder->Name() + " keeps a seat after leaving it without trash");
            }
        }
    }

    void FinishTheNightIfDark() {
        if (Day().IsInDayTime()) return;
        engine::SceneObject* button = game->Engine().FindObject("Finish The Day Button");
        if (button && button->IsActive())
            Must("click Finish The Day Button", 5);
        else
            Day().SkipTheNightTime();
    }

    void KeepShelvesStocked() {
        for (const Supply& s : kSupplies) {
            if (OnShelves(s.productId) >= 3) continue;
            const std::string stand = std::string("teleport -10.0 0 ") + s.z;
            Must(stand, 2);
            Must(std::string("spawn ") + s.productId + " -9.2 0 " + s.z, 45);
            Must("aim " + std::string(s.packName));
            Must("key press E");
            ASSERT_TRUE(Dump("held").is_object()) << s.packName;
            Must(stand, 2);
            Must("aim " + std::string(s.board));
            Must("key press Q", 35);
            for (int press = 0; press < 14 && !Dump("held")["products"].empty(); ++press)
                Must("key press F", 16);
            // The pack, empty or with what did not fit, goes out with the trash.
            ++restocks;
            DropAndWaitForTheBin();
            EXPECT_EQ(Dump("trash")["disposed"], trashCarried + restocks)
                << "dropped in the trash area: " << s.packName;
        }
    }

    void ClearTheTables() {
        for (int round = 0; round < 10; ++round) {
            std::string trashName;
            for (const Json& table : Dump("tables"))
                for (const Json& seat : table["seats"])
                    if (seat["state"] == "trash") trashName = seat["by"];
            if (trashName.empty()) return;
            engine::SceneObject* trash = game->Engine().FindObject(trashName);
            ASSERT_NE(trash, nullptr) << trashName;
            const engine::Vec3 at = trash->GetTransform().Position();
            // Where its customer stood to take the seat, behind the chair; else from a side of the table
            // with nothing in the way.
            std::vector<engine::Vec3> stands;
            if (const auto* left = trash->Get<game::ServiceTrash>(); left && left->GetTable())
                if (engine::SceneObject* p =
                        left->GetTable()
                            ->interactPoints.at(static_cast<std::size_t>(left->CharacterIndex()))
                            .Get())
                    stands.push_back(p->GetTransform().Position());
            for (const engine::Vec3& side : {engine::Vec3(0, 0, -1), engine::Vec3(0, 0, 1),
                                             engine::Vec3(-1, 0, 0), engine::Vec3(1, 0, 0)})
                stands.push_back(at + side);
            for (const engine::Vec3& stand : stands) {
                Must("teleport " + std::to_string(stand.x) + " 0 " + std::to_string(stand.z), 2);
                // The view catches up with the body over a few frames after a long way.
                for (int look = 0; look < 8 && Dump("interaction")["object"] != trashName; ++look)
                    Must("aim " + trashName, 4);
                if (Dump("interaction")["object"] == trashName) break;
            }
            Must("key press E", 2);
            ASSERT_TRUE(Dump("held").is_object())
                << "could not pick up " << trashName << " at " << at.x << " " << at.y << " " << at.z
                << Dump("interaction").dump() << Dump("player").dump();
            DropAndWaitForTheBin();
            ++trashCarried;
            EXPECT_EQ(Dump("trash")["disposed"], trashCarried + restocks)
                << "dropped in the trash area: " << trashName;
        }
    }

    void DropAndWaitForTheBin() {
        const int before = Dump("trash")["disposed"];
        DropInTheTrash();
        RunUntil([&] { return Dump("trash")["disposed"] == before + 1; }, 2.0);
    }

    bool ExitShown() {
        engine::SceneObject* exit = game->Engine().FindObject("Leave Cashier Button");
        return exit && exit->IsActive();
    }

    game::DayTimeManager& Day() { return *game->Engine().FindFirst<game::DayTimeManager>(); }

    std::set<std::string> tookTray;
    std::set<std::string> problems;
    int restocks = 0;
    int trashCarried = 0;
};

TEST_F(DayScenarioTest, AWholeDayOfServiceLosesNothingAndLeavesEveryoneFedAndEverySeatFree) {
    Boot(11);
    Must("pref set IsTutorialCompleted 1");
    Must("pref set ColaCombo_IsUnlocked 1");
    KeepShelvesStocked();
    const float money = game::DataManager::Currency();
    const int firstDay = Day().DayNo;

    while (Day().DayNo == firstDay) {
        FinishTheNightIfDark();
        UseTheDesk();
        for (int served = 0; served < 4 && Day().DayNo == firstDay; ++served)
            if (!ServeOne(8.0, false)) break;
        // The way out of the desk shows while someone queues. Once night falls nobody comes until the
        // night is finished, which then brings the morning's customers.
        ASSERT_TRUE(RunUntil([&] { return ExitShown() || !Day().IsInDayTime(); }, 120.0));
        if (!ExitShown()) {
            FinishTheNightIfDark();
            ASSERT_TRUE(RunUntil([&] { return ExitShown(); }, 120.0));
        }
        LeaveTheDesk();
        KeepShelvesStocked();
        ClearTheTables();
        ASSERT_LT(Now(), 60.0 * 12) << "the day did not end";
    }
    // The morning after: everyone served gets fed and goes, with the player still keeping up.
    const double drainUntil = Now() + 150.0;
    auto everyoneFed = [&] {
        for (const auto& [name, order] : served)
            if (!tookTray.contains(name)) return false;
        for (const game::Customer* c : game::Customer::All())
            if (served.contains(c->Owner().Name()) && c->GetService()) return false;
        return true;
    };
    while (!everyoneFed() && Now() < drainUntil) {
        RunUntil([] { return false; }, 5.0);
        KeepShelvesStocked();
        ClearTheTables();
    }
    ClearTheTables();

    ASSERT_GE(checkouts, 10) << "a day of service serves more than a handful";
    for (const std::string& p : problems) ADD_FAILURE() << p;
    // Every checkout was paid in full and nothing else moved the money.
    EXPECT_NEAR(game::DataManager::Currency(), money + takings, 0.01f);
    // Each order became exactly one tray that its own customer took: nothing waits or lies on the
    // counter any more, and no tray is left over anywhere.
    std::vector<std::string> unfed;
    for (const auto& [name, order] : served)
        if (!tookTray.contains(name)) unfed.push_back(name);
    EXPECT_TRUE(unfed.empty()) << unfed.size() << " of " << served.size() << " served customers got no tray"
                               << Dump("workers").dump() << Dump("serviceSpots").dump();
    EXPECT_TRUE(Spot().ActiveOrders().empty());
    EXPECT_TRUE(Spot().ActiveServices().empty());
    int trays = 0;
    for (game::Customer* c : game::Customer::All()) trays += c->GetService() != nullptr;
    std::string trayPaths;
    for (game::Service* t : game->Engine().FindAll<game::Service>())
        trayPaths += t->Owner().Path() + (t->OrderData() ? " (" + t->OrderData()->ID + ")\n" : "\n");
    EXPECT_EQ(game->Engine().FindAll<game::Service>().size(), static_cast<std::size_t>(trays))
        << "a tray exists that nobody holds:\n"
        << trayPaths;
    EXPECT_EQ(Dump("trash")["disposed"], trashCarried + restocks);
    EXPECT_EQ(Dump("stuckRemoved"), 0);
    std::printf("day: %d checkouts, %d restocks, %d trash carried, %.0f s of game time\n", checkouts,
                restocks, trashCarried, Now());
}

}  // namespace
