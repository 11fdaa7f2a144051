// The real restaurant, headless, driven frame by frame as a player would drive it: at the cashier
// desk, at the kitchen shelves, at the tables and in the trash area.
#pragma once
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <charconv>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "app/GameApp.h"
#include "engine/automation/Automation.h"
#include "engine/automation/Script.h"
#include "engine/core/Engine.h"
#include "engine/core/SceneObject.h"
#include "engine/persistence/PreferenceStore.h"
#include "engine/resources/Json.h"
#include "engine/resources/Resources.h"
#include "game/cashier/CashCheckoutManager.h"
#include "game/cashier/CashierGameplayManager.h"
#include "game/cashier/ExactAmount.h"
#include "game/core/CustomerOrderData.h"
#include "game/core/DataManager.h"
#include "game/core/LevelController.h"
#include "game/core/ProductData.h"
#include "game/player/Player.h"
#include "game/restaurant/Customer.h"
#include "game/restaurant/ServiceSpot.h"

namespace scenario {

namespace fs = std::filesystem;

using engine::Json;

constexpr const char* kShelfSpot = "teleport -10.0 0 6.6";
// In the trash area by the back door, beside the bin.
constexpr const char* kTrashSpot = "teleport 10.7 0 1.3";

class RestaurantScenario : public ::testing::Test {
protected:
    explicit RestaurantScenario(const std::string& name = "kitchen")
        : _dir(fs::temp_directory_path() / ("fryday-" + name + "-" + std::to_string(::getpid()))),
          _assetsRoot(engine::Resources::AssetsRoot()) {
        fs::remove_all(_dir);
        fs::create_directories(_dir);
    }
    ~RestaurantScenario() override {
        game.reset();
        // The assets folder belongs to the process: the next test finds the one it had.
        engine::Resources::SetAssetsRoot(_assetsRoot);
        fs::remove_all(_dir);
    }

    // Starts the game on the scenario's data folder; called again, it restarts on the same data.
    // `assets` replaces the game's assets (see PurposeBuiltLevel) for this start only.
    void Boot(unsigned seed = 5, const fs::path& assets = {}) {
        // The running game lets go of the store before the next one opens it.
        game.reset();
        app::Options options;
        options.headless = true;
        options.seed = seed;
        options.clock = startClock;
        options.dataDir = _dir / "data";
        options.assetsDir = assets.empty() ? _assetsRoot : assets;
        game = std::make_unique<app::GameApp>(options);
        ASSERT_TRUE(game->Boot());
        for (int i = 0; i < 1200 && !(Level() && Level()->IsFurnitureLoaded()); ++i) Step();
        ASSERT_NE(Level(), nullptr);
        ASSERT_TRUE(Level()->IsFurnitureLoaded());
    }
    // A copy of the game's assets whose restaurant level is changed by `edit`, for Boot.
    fs::path PurposeBuiltLevel(const std::function<void(Json&)>& edit) {
        const fs::path assets = _dir / "assets";
        fs::remove_all(assets);
        fs::copy(_assetsRoot, assets, fs::copy_options::recursive);
        std::ifstream in(assets / "levels" / "restaurant.json");
        Json level = Json::parse(in);
        edit(level);
        std::ofstream(assets / "levels" / "restaurant.json") << level.dump(2);
        return assets;
    }
    // One frame of the game, then whatever the scenario watches on every frame.
    void Step() {
        game->Step();
        Observe();
    }
    virtual void Observe() {}
    void Steps(int n) {
        for (int i = 0; i < n; ++i) Step();
    }
    // Each screen of the desk ServeOne passes, by what it shows, before the player acts on it.
    virtual void AtTheDesk(const std::string& screen) { (void)screen; }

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
        for (int i = 0; i < wait; ++i) Step();
        if (outcome.then) outcome.then();
        for (int i = 0; i < frames; ++i) Step();
    }
    double Now() { return game->Engine().GetTime().gameTime; }
    void RunFor(double seconds) {
        const double end = Now() + seconds;
        while (Now() + 1e-9 < end) Step();
    }
    template <class F>
    bool RunUntil(F done, double seconds) {
        const double end = Now() + seconds;
        while (!done()) {
            if (Now() > end) return false;
            Step();
        }
        return true;
    }
    Json Dump(const char* section) { return game->Automation().Dump()[section]; }
    engine::PreferenceStore& Prefs() { return engine::Prefs(game->Engine()); }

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

    // At the desk: serve whoever is at the front, correctly, by its payment method; waits for someone
    // up to `patience` seconds.
    const game::CustomerOrderData* ServeOne(double patience = 120.0, bool mustCome = true) {
        const bool came =
            RunUntil([&] { return Cashier().CurrentCustomer() && Cashier().CurrentOrder(); }, patience);
        if (mustCome) {
            EXPECT_TRUE(came) << "nobody reached the desk";
        }
        const game::CustomerOrderData* order = Cashier().CurrentOrder();
        if (!order) return nullptr;
        served[Cashier().CurrentCustomer()->Owner().Name()] = order;
        AtTheDesk("the product picker");
        for (std::size_t i = 0; i < order->ProductDatas.size(); ++i) {
            Must("click " + order->ProductDatas[i]->DisplayName + " Button");
            if (i == 0 && order->ProductDatas.size() > 1) AtTheDesk("the product picker after a product");
        }
        RunUntil([] { return false; }, 0.6);
        AtTheDesk("the payment button");
        Must("click Payment Button");
        AtTheDesk(Cashier().IsPaymentMethodCash() ? "the change counting" : "the card keypad");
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
        ++checkouts;
        return order;
    }
    void UseTheDesk() {
        Must("teleport -5 0 3.9");
        Must("aim Cashier Desk");
        // Until the view has settled back from the desk's camera, the aim is not where the body faces.
        for (int tries = 0; tries < 20 && Dump("interaction")["target"] != "Cashier Desk"; ++tries)
            Must("aim Cashier Desk", 6);
        Must("key press E", 6);
        ASSERT_TRUE(Cashier().IsPlayerInCashierMode())
            << Dump("held").dump() << Dump("interaction").dump() << Dump("player").dump();
    }
    void LeaveTheDesk() {
        Must("click Leave Cashier Button", 10);
        ASSERT_FALSE(Cashier().IsPlayerInCashierMode());
        ASSERT_TRUE(RunUntil([&] { return game->Engine().FindFirst<game::Player>()->IsCanMove(); }, 3.0));
    }
    // Spawns a pack beside the kitchen shelves, picks it up and empties it onto a board.
    void Stock(const std::string& productId, const std::string& packName, const std::string& board,
               bool mustFit = true) {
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
        if (mustFit) {
            ASSERT_TRUE(Dump("held")["products"].empty()) << packName << " did not fit on " << board;
        }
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
    // From `spot` (a teleport line) outside the trash area, turns to the bin and lets go of what it
    // holds, towards the area.
    void ThrowAtTheBin(const std::string& spot) {
        Must(spot, 3);
        EXPECT_FALSE(Dump("trash")["playerInside"]);
        Must("aim Trash Bin", 2);
        Must("key press G", 2);
    }
    // Walks into the trash area with what it holds, turns to the bin and drops it there.
    void DropInTheTrash() {
        Must(kTrashSpot, 3);
        EXPECT_TRUE(Dump("trash")["playerInside"]);
        EXPECT_TRUE(Dump("trash")["hint"]) << "the trash hint shows while the player stands in the area";
        Must("aim Trash Bin", 2);
        Must("key press G", 2);
    }

    // The wall clock the next Boot starts on (ISO 8601).
    std::string startClock = "2026-06-01T09:00:00Z";
    fs::path _dir;
    fs::path _assetsRoot;
    std::unique_ptr<app::GameApp> game;
    std::map<std::string, const game::CustomerOrderData*> served;
    float takings = 0;
    int checkouts = 0;
};

}  // namespace scenario
