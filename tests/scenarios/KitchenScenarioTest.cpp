// The whole service loop in the real restaurant, headless and driven as a player would: serve at the
// cashier desk, stock the kitchen shelves from spawned packs, watch the workers cook and the
// customers take their trays, eat and leave their trash, then carry the trash away.
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <charconv>
#include <filesystem>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "app/GameApp.h"
#include "engine/automation/Automation.h"
#include "engine/automation/Script.h"
#include "engine/core/Engine.h"
#include "engine/core/SceneObject.h"
#include "engine/resources/Json.h"
#include "game/cashier/CashCheckoutManager.h"
#include "game/cashier/CashierGameplayManager.h"
#include "game/cashier/ExactAmount.h"
#include "game/core/CustomerOrderData.h"
#include "game/core/DataManager.h"
#include "game/core/LevelController.h"
#include "game/core/ProductData.h"
#include "game/player/Player.h"
#include "game/products/ProductsShelf.h"
#include "game/restaurant/Customer.h"
#include "game/restaurant/ServiceSpot.h"
#include "game/restaurant/Table.h"
#include "game/restaurant/Tray.h"

namespace fs = std::filesystem;

namespace {

using engine::Json;

constexpr const char* kShelfSpot = "teleport -10.0 0 6.6";
// In the trash area by the back door, beside the bin.
constexpr const char* kTrashSpot = "teleport 10.7 0 1.3";

class KitchenScenarioTest : public ::testing::Test {
protected:
    KitchenScenarioTest()
        : _dir(fs::temp_directory_path() / ("fryday-kitchen-" + std::to_string(::getpid()))) {
        fs::remove_all(_dir);
        fs::create_directories(_dir);
    }
    ~KitchenScenarioTest() override {
        game.reset();
        fs::remove_all(_dir);
    }

    void Boot(unsigned seed = 5) {
        app::Options options;
        options.headless = true;
        options.seed = seed;
        options.clock = "2026-06-01T09:00:00Z";
        options.dataDir = _dir / "data";
        game = std::make_unique<app::GameApp>(options);
        ASSERT_TRUE(game->Boot());
        for (int i = 0; i < 900 && !(Level() && Level()->IsFurnitureLoaded()); ++i) game->Step();
        ASSERT_NE(Level(), nullptr);
        ASSERT_TRUE(Level()->IsFurnitureLoaded());
    }
    void Must(const std::string& line, int frames = 3) {
        auto parsed = engine::ParseScript(line);
        ASSERT_FALSE(parsed.error) << line;
        const auto outcome = game->Engine().Service<engine::Automation>()->RunNow(parsed.commands.front());
        ASSERT_NE(outcome.kind, engine::CommandOutcome::Kind::Failed) << line << ": " << outcome.message;
        // As the driver runs it: the command's own wait, then its follow-up (a key's release).
        int wait = 0;
        if (outcome.kind == engine::CommandOutcome::Kind::WaitFrames) wait = static_cast<int>(outcome.amount);
        if (outcome.kind == engine::CommandOutcome::Kind::WaitSeconds)
            wait = static_cast<int>(outcome.amount * 60.0 + 0.5);
        if (outcome.then) wait = std::max(wait, 1);
        for (int i = 0; i < wait; ++i) game->Step();
        if (outcome.then) outcome.then();
        for (int i = 0; i < frames; ++i) game->Step();
    }
    double Now() { return game->Engine().GetTime().gameTime; }
    template <class F>
    bool RunUntil(F done, double seconds) {
        const double end = Now() + seconds;
        while (!done()) {
            if (Now() > end) return false;
            game->Step();
        }
        return true;
    }
    Json Dump(const char* section) { return game->Automation().Dump()[section]; }

    game::LevelController* Level() { return game->Engine().FindFirst<game::LevelController>(); }
    game::CashierGameplayManager& Cashier() {
        return *game->Engine().FindFirst<game::CashierGameplayManager>();
    }
    game::ServiceSpot& Spot() { return *Level()->ServiceSpots().front().Get(); }
    int OnShelves(const std::string& productId) {
        int n = 0;
        for (const Json& shelf : Dump("shelves"))
            for (const Json& p : shelf["products"]) n += p == productId;
        return n;
    }
    std::vector<std::string> Missing(const Json& worker) {
        return worker["missing"].get<std::vector<std::string>>();
    }

    // At the desk: serve whoever is at the front, correctly, by its payment method.
    const game::CustomerOrderData* ServeOne() {
        EXPECT_TRUE(RunUntil([&] { return Cashier().CurrentCustomer() && Cashier().CurrentOrder(); }, 120.0))
            << "nobody reached the desk";
        const game::CustomerOrderData* order = Cashier().CurrentOrder();
        if (!order) return nullptr;
        served[Cashier().CurrentCustomer()->Owner().Name()] = order;
        for (const game::ProductData* p : order->ProductDatas) Must("click " + p->DisplayName + " Button");
        RunUntil([] { return false; }, 0.6);
        Must("click Payment Button");
        if (Cashier().IsPaymentMethodCash()) {
            std::int64_t cents =
                static_cast<std::int64_t>(Cashier().ExactChangeDue().ToFloat() * 100.0f + 0.5f);
            for (const game::CashDenomination& d : game::CashDenominations())
                while (cents >= d.cents) {
                    Must(std::string("click ") + d.name);
                    cents -= d.cents;
                }
            Must("click Confirm Change Button");
        } else {
            char buf[32];
            const auto r = std::to_chars(buf, buf + sizeof buf, Cashier().ExactPrice().ToFloat());
            for (char c : std::string(buf, r.ptr))
                Must(c == '.' ? std::string("click Key Point") : std::string("click Key ") + c);
            Must("click Key Enter");
        }
        takings += game::ExactPaymentValue(*order).ToFloat();
        return order;
    }
    void UseTheDesk() {
        Must("teleport -5 0 3.9");
        Must("aim Cashier Desk");
        Must("key press E", 6);
        ASSERT_TRUE(Cashier().IsPlayerInCashierMode());
    }
    void LeaveTheDesk() {
        Must("click Leave Cashier Button", 10);
        ASSERT_FALSE(Cashier().IsPlayerInCashierMode());
        ASSERT_TRUE(RunUntil([&] { return game->Engine().FindFirst<game::Player>()->IsCanMove(); }, 3.0));
    }
    // Spawns a pack beside the kitchen shelves, picks it up and empties it onto a board.
    void Stock(const std::string& productId, const std::string& packName, const std::string& board) {
        Must(kShelfSpot, 2);
        Must("spawn " + productId + " -9.2 0 6.6", 60);
        Must("aim " + packName);
        Must("key press E");
        ASSERT_TRUE(Dump("held").is_object())
            << packName << Dump("interaction").dump() << Dump("player").dump();
        Must(kShelfSpot, 2);
        Must("aim " + board);
        Must("key press Q", 35);
        for (int press = 0; press < 40 && !Dump("held")["products"].empty(); ++press) Must("key press F", 16);
        ASSERT_TRUE(Dump("held")["products"].empty()) << packName << " did not fit on " << board;
        Must("key press G", 30);
    }

    int Seats(const char* state) {
        int n = 0;
        for (const Json& table : Dump("tables"))
            for (const Json& seat : table["seats"]) n += seat["state"] == state;
        return n;
    }
    bool Contains(const Json& list, const std::string& name) {
        return std::find(list.begin(), list.end(), Json(name)) != list.end();
    }
    // Walks into the trash area with what it holds, turns to the bin and drops it there.
    void DropInTheTrash() {
        Must(kTrashSpot, 3);
        EXPECT_TRUE(Dump("trash")["playerInside"]);
        EXPECT_TRUE(Dump("trash")["hint"]) << "the trash hint shows while the player stands in the area";
        Must("aim Trash Bin", 2);
        Must("key press G", 2);
    }

    fs::path _dir;
    std::unique_ptr<app::GameApp> game;
    std::map<std::string, const game::CustomerOrderData*> served;
    float takings = 0;
};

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
    Must("teleport 9.3 0 2.0", 3);
    EXPECT_FALSE(Dump("trash")["playerInside"]);
    Must("aim Trash Bin", 2);
    Must("key press G", 2);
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
