// The whole service loop in the real restaurant, headless and driven as a player would: serve at the
// cashier desk, stock the kitchen shelves from spawned packs, watch the workers cook and the
// customers take their trays, eat and leave their trash, then carry the trash away.
#include <set>
#include <string>
#include <vector>

#include "RestaurantScenario.h"
#include "game/products/ProductsShelf.h"
#include "game/restaurant/Table.h"
#include "game/restaurant/Tray.h"

namespace {

using engine::Json;
using scenario::kShelfSpot;
using scenario::kTrashSpot;

class KitchenScenarioTest : public scenario::RestaurantScenario {};

TEST_F(KitchenScenarioTest, ServedCustomersGetTheirMenuEatAndLeaveTrashThatThePlayerClearsAway) {
    Boot();
    Must("pref set IsTutorialCompleted 1");
    ASSERT_EQ(Dump("workers").size(), 2u);
    // Nothing to cook: both wait at their own stove.
    ASSERT_TRUE(RunUntil(
        [&] {
            const Json w = Dump("workers");
            return w[0]["state"] == "WaitingForOrder" && w[1]["state"] == "WaitingForOrder";
        },
        5.0));
    EXPECT_NE(Dump("workers")[0]["cookingSpot"], Dump("workers")[1]["cookingSpot"]);

    const float money = game::DataManager::Currency();
    UseTheDesk();
    const game::CustomerOrderData* first = ServeOne();
    ASSERT_NE(first, nullptr);
    const game::CustomerOrderData* second = ServeOne();
    ASSERT_NE(second, nullptr);
    EXPECT_FLOAT_EQ(game::DataManager::Currency(), money + takings);
    LeaveTheDesk();

    // The shelves are empty: the oldest order waits, the notice lists what is missing.
    ASSERT_TRUE(RunUntil(
        [&] {
            return Dump("workers")[0]["state"] == "MissingProducts" ||
                   Dump("workers")[1]["state"] == "MissingProducts";
        },
        20.0));
    EXPECT_EQ(Spot().ActiveOrders().size(), 2u) << "nothing is taken while products are missing";

    Stock("ClassicBurger", "Classic Burger Pack", "Kitchen Shelf 2 Board 2");
    const int burgers = OnShelves("ClassicBurger");
    ASSERT_GT(burgers, 0);
    for (const Json& w : Dump("workers"))
        if (w["state"] == "MissingProducts") {
            EXPECT_EQ(Missing(w), std::vector<std::string>{"CrispyFries"});
        }
    EXPECT_EQ(OnShelves("ClassicBurger"), burgers) << "burgers stay on the shelf until the fries are there";

    Stock("CrispyFries", "Crispy Fries Pack", "Kitchen Shelf 2 Board 1");
    const int fries = OnShelves("CrispyFries");
    // Cooking shows: steam over the stove of a worker who cooks and the sizzle, none over an idle one.
    ASSERT_TRUE(RunUntil(
        [&] {
            for (const Json& w : Dump("workers"))
                if (w["state"] == "Cooking") return true;
            return false;
        },
        15.0));
    Step();
    for (const Json& w : Dump("workers")) {
        engine::SceneObject* stove = game->Engine().FindObject(w["cookingSpot"].get<std::string>());
        ASSERT_NE(stove, nullptr) << w.dump();
        const bool cooking = w["state"] == "Cooking";
        EXPECT_EQ(stove->FindChild("Cooking Steam")->IsActiveSelf(), cooking) << w.dump();
        EXPECT_EQ(stove->FindChild("Cooking Sizzle")->IsActiveSelf(), cooking) << w.dump();
    }
    ASSERT_TRUE(RunUntil([&] { return Spot().ActiveOrders().empty(); }, 15.0));
    // Each cooked order took one burger and one fries off the shelves.
    EXPECT_EQ(OnShelves("ClassicBurger"), burgers - 2);
    EXPECT_GE(OnShelves("CrispyFries"), fries - 2);

    // Both customers take a tray of their own menu, sit and eat, then leave trash and walk out.
    std::set<std::string> tookTray, sat;
    const bool done = RunUntil(
        [&] {
            for (game::Customer* c : game::Customer::All()) {
                const auto it = served.find(c->Owner().Name());
                if (it == served.end()) continue;
                if (c->GetService()) {
                    EXPECT_EQ(c->GetService()->OrderData(), it->second) << c->Owner().Name();
                    tookTray.insert(it->first);
                }
                if (c->State() == game::CustomerState::AtTable) sat.insert(it->first);
            }
            int trash = 0;
            for (const Json& table : Dump("tables"))
                for (const Json& seat : table["seats"]) trash += seat["state"] == "trash";
            return trash == 2;
        },
        120.0);
    ASSERT_TRUE(done) << Dump("customers").dump() << Dump("workers").dump();
    EXPECT_EQ(tookTray.size(), 2u);
    EXPECT_EQ(sat.size(), 2u);
    EXPECT_TRUE(Spot().ActiveServices().empty()) << "no tray is left over or cooked twice";
    EXPECT_TRUE(Spot().ActiveOrders().empty());

    // The player picks the trash up: the seat is free again.
    int freeBefore = 0;
    for (const Json& table : Dump("tables"))
        for (const Json& seat : table["seats"]) freeBefore += seat["state"] == "free";
    std::string trashName;
    for (const Json& table : Dump("tables"))
        for (const Json& seat : table["seats"])
            if (seat["state"] == "trash") trashName = seat["by"];
    engine::SceneObject* trash = game->Engine().FindObject(trashName);
    ASSERT_NE(trash, nullptr);
    const engine::Vec3 at = trash->GetTransform().Position();
    Must("teleport " + std::to_string(at.x) + " 0 " + std::to_string(at.z - 1.0f), 3);
    Must("aim " + trashName, 3);
    Must("key press E", 3);
    ASSERT_TRUE(Dump("held").is_object());
    int freeAfter = 0;
    for (const Json& table : Dump("tables"))
        for (const Json& seat : table["seats"]) freeAfter += seat["state"] == "free";
    EXPECT_EQ(freeAfter, freeBefore + 1);

    // Into the trash area with it: dropped there, it shrinks away; the other trash stays on its table.
    const Json shelves = Dump("shelves");
    const float moneyBefore = game::DataManager::Currency();
    DropInTheTrash();
    ASSERT_TRUE(RunUntil([&] { return !Contains(Dump("trash")["trash"], trashName); }, 1.0))
        << Dump("trash").dump();
    EXPECT_EQ(Dump("trash")["disposed"], 1);
    EXPECT_EQ(Dump("trash")["trash"].size(), 1u) << "the trash still on its table is not touched";
    EXPECT_EQ(Seats("trash"), 1);
    EXPECT_EQ(Seats("free"), freeAfter);
    EXPECT_EQ(Dump("shelves"), shelves);
    EXPECT_FLOAT_EQ(game::DataManager::Currency(), moneyBefore);
    EXPECT_FALSE(Dump("held").is_object());
    // Out of the area: the hint goes.
    Must(kShelfSpot, 3);
    EXPECT_FALSE(Dump("trash")["hint"]);
    EXPECT_EQ(Dump("stuckRemoved"), 0);
}

TEST_F(KitchenScenarioTest, EveryPackThrownIntoTheTrashAreaShrinksAwayAndNothingElseGoes) {
    Boot();
    // A full pack thrown in from outside the area, an empty one carried in and dropped; a third pack
    // lying in the kitchen stays.
    Must("spawn ClassicBurger 9.6 0 3.2", 60);
    Must("spawn Cola 8.0 0 6.0", 60);
    const std::string thrown = "Classic Burger Pack", kept = "Cola Pack";
    ASSERT_TRUE(Contains(Dump("trash")["packs"], thrown) && Contains(Dump("trash")["packs"], kept))
        << Dump("trash").dump();
    EXPECT_FALSE(Dump("trash")["hint"]);

    Must("teleport 9.6 0 3.9", 3);
    Must("aim " + thrown);
    Must("key press E");
    ASSERT_TRUE(Dump("held").is_object());
    ThrowAtTheBin("teleport 9.3 0 2.0");
    ASSERT_TRUE(RunUntil([&] { return !Contains(Dump("trash")["packs"], thrown); }, 3.0))
        << "a pack thrown into the area is disposed of " << Dump("trash").dump();
    EXPECT_TRUE(Contains(Dump("trash")["packs"], kept));

    // Emptied onto a shelf, then carried in: the empty pack goes the same way, the products stay.
    Stock("CrispyFries", "Crispy Fries Pack", "Kitchen Shelf 2 Board 1");
    const int fries = OnShelves("CrispyFries");
    ASSERT_GT(fries, 0);
    const Json packs = Dump("trash")["packs"];
    ASSERT_EQ(packs.size(), 2u) << packs.dump();
    const std::string empty = "Crispy Fries Pack";
    engine::SceneObject* pack = game->Engine().FindObject(empty);
    ASSERT_NE(pack, nullptr);
    const engine::Vec3 at = pack->GetTransform().Position();
    Must("teleport " + std::to_string(at.x) + " 0 " + std::to_string(at.z + 0.9f), 3);
    Must("aim " + empty);
    Must("key press E");
    ASSERT_TRUE(Dump("held").is_object());
    DropInTheTrash();
    ASSERT_TRUE(RunUntil([&] { return !Contains(Dump("trash")["packs"], empty); }, 1.0));
    EXPECT_TRUE(Contains(Dump("trash")["packs"], kept));
    EXPECT_EQ(Dump("trash")["disposed"], 2);
    EXPECT_EQ(OnShelves("CrispyFries"), fries);
}

}  // namespace
