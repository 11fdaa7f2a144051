// Laptop orders in the real game headless: delivery times by order number on the wall clock, the save
// and the deliveries that ripen while the game is closed, packs dropping at the delivery point, the
// countdowns and the energy hurry button.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <string>
#include <vector>

#include "app/GameApp.h"
#include "engine/automation/Automation.h"
#include "engine/core/Log.h"
#include "engine/core/WallClock.h"
#include "engine/persistence/PreferenceStore.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"
#include "game/core/DataManager.h"
#include "game/core/GlobalScriptableObjectsManager.h"
#include "game/furniture/FurniturePack.h"
#include "game/laptop/LaptopOrderManager.h"
#include "game/laptop/LaptopOrderUIElement.h"
#include "game/laptop/LaptopOrderUIManager.h"
#include "game/player/Player.h"
#include "game/products/ProductsPack.h"

namespace fs = std::filesystem;

namespace {

using Json = nlohmann::ordered_json;
using game::LaptopOrderManager;

// Each test gets a real headless game on a data directory of its own, and Boot may be called again
// to restart on the same data. Manager(), Prefs() and the pack lists look into the current game on
// every call, so they stay usable after a restart, while a reference taken from them before it
// does not.
class LaptopOrdersScenarioTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The process id in the name keeps test processes that run side by side out of each
        // other's data.
        _dir = fs::temp_directory_path() / ("fryday-orders-" + std::to_string(::getpid()));
        fs::remove_all(_dir);
    }
    void TearDown() override {
        // The game goes first, so nothing of it still works on the directory when that is deleted.
        _game.reset();
        fs::remove_all(_dir);
    }
    // Starts or restarts the game with its wall clock at the given moment; moving that moment
    // between two calls plays the time the game was closed. An ASSERT in here ends only this
    // helper, so the calling test would still go on after a failed boot.
    void Boot(const std::string& clock = "2026-06-01T09:00:00Z") {
        // Assigning to _game would build the new game before destroying the old one; the reset
        // makes sure that two games never share the directory.
        _game.reset();
        app::Options options;
        options.headless = true;
        options.seed = 11;
        options.clock = clock;
        options.dataDir = _dir;
        _game = std::make_unique<app::GameApp>(options);
        ASSERT_TRUE(_game->Boot());
        // The player is not there right after Boot, so frames are stepped until one is found. The
        // limit of 1200 turns a game that never gets that far into a failure instead of an endless
        // loop.
        for (int i = 0; i < 1200 && !_game->Engine().FindFirst<game::Player>(); ++i) _game->Step();
        ASSERT_NE(_game->Engine().FindFirst<game::Player>(), nullptr);
        Steps(10);
        // The first run wipes the store for the tutorial; later runs keep it.
        Prefs().SetInt("IsTutorialCompleted", 1);
    }
    void Steps(int n) {
        for (int i = 0; i < n; ++i) _game->Step();
    }
    engine::PreferenceStore& Prefs() { return engine::Prefs(_game->Engine()); }
    LaptopOrderManager& Manager() {
        LaptopOrderManager* manager = _game->Engine().FindFirst<LaptopOrderManager>(true);
        EXPECT_NE(manager, nullptr);
        return *manager;
    }
    game::ProductData* Product(const char* id) {
        return game::GlobalScriptableObjectsManager::Instance()->FindProductData(id);
    }
    game::FurnitureData* Furniture(const char* id) {
        return game::GlobalScriptableObjectsManager::Instance()->FindFurnitureData(id);
    }
    std::vector<game::ProductsPack*> ProductPacks() { return _game->Engine().FindAll<game::ProductsPack>(); }
    std::vector<game::FurniturePack*> FurniturePacks() {
        return _game->Engine().FindAll<game::FurniturePack>();
    }
    Json Orders() { return _game->Automation().Dump()["orders"]; }
    // Measured against the game's own wall clock, which Boot sets and Advance moves, not against
    // the machine's. The result is negative once the order is overdue.
    double SecondsUntil(const game::LaptopOrder& order) {
        return std::chrono::duration<double>(order.CompleteTime - engine::WallClock::UtcNow()).count();
    }

    fs::path _dir;
    std::unique_ptr<app::GameApp> _game;
};

TEST_F(LaptopOrdersScenarioTest, OrdersTakeTheirTimeByNumberEarnExperienceAndCountDown) {
    Boot();
    LaptopOrderManager& manager = Manager();
    // An order's number modulo the length of this list picks its delivery time.
    manager.orderDurationsByOrderNo = {30, 60, 120};
    Prefs().SetInt("OrderNo", 9);  // nine orders placed before: the next ones are 9, 10, 11, 12
    const float experience = game::DataManager::CurrentLevelExp();
    manager.NewPacksOrdered({}, {});
    EXPECT_TRUE(manager.Orders().empty()) << "an empty cart is no order";
    for (int i = 0; i < 4; ++i) manager.NewPacksOrdered({Product("Cola")}, {});
    ASSERT_EQ(manager.Orders().size(), 4u);
    // The others follow the same way: 10 mod 3 = 1 gives 60, 11 mod 3 = 2 gives 120, and 12 mod 3
    // = 0 gives 30 again.
    const std::vector<double> expected{30, 60, 120, 30};  // 9 mod 3 = 0: the list starts over
    for (std::size_t i = 0; i < 4; ++i) {
        EXPECT_EQ(manager.Orders()[i].ID, "Order_" + std::to_string(9 + i));
        EXPECT_NEAR(SecondsUntil(manager.Orders()[i]), expected[i], 0.1);
    }
    // The store holds the next free number: 9 and four orders make 13. The empty cart used none,
    // or the ids above would start at 10.
    EXPECT_EQ(Prefs().GetInt("OrderNo"), 13);
    EXPECT_FLOAT_EQ(game::DataManager::CurrentLevelExp(), experience + 20.0f) << "5 for each order";

    Steps(3);
    const Json dump = Orders();
    ASSERT_EQ(dump.size(), 4u);
    EXPECT_EQ(dump[0]["id"], "Order_9");
    EXPECT_EQ(dump[0]["number"], 9);
    EXPECT_EQ(dump[0]["products"], Json::array({"Cola"}));
    // Three frames have passed, so about 119.95 s are left, which rounds up to the full two
    // minutes.
    EXPECT_EQ(dump[2]["countdown"], "02:00");
    // The save already names the newest order while the game is running; it does not wait for a
    // shutdown.
    EXPECT_NE(Prefs().GetString("OrdersSave").find("Order_12"), std::string::npos);

    // The wall clock moves the deliveries: 31 s on, the first and the last are due.
    engine::WallClock::Advance(31.0);
    // Orders 9 and 12 took 30 s and are now overdue. Seventy frames are a little over a second,
    // enough for both packs although they drop one after the other.
    Steps(70);
    EXPECT_EQ(manager.Orders().size(), 2u);
    EXPECT_EQ(ProductPacks().size(), 2u);
    // Order 10 is now first in the list: 60 s less the 31 s advanced and less 73 frames (about 1.2
    // s) leaves about 27.8 s, shown as 28.
    EXPECT_EQ(Orders()[0]["countdown"], "00:28");  // the clock also runs with the frames
}

TEST(LaptopOrderCountdown, ShowsMinutesAndSecondsRoundedUp) {
    struct Case {
        double left;
        const char* text;
    };
    // Rounding comes before the split into minutes and seconds, so 59.5 becomes 60 and carries
    // over to 01:00 instead of showing 00:60. Whole seconds such as 545 stay as they are. Minutes
    // grow past two digits and never turn into hours: 59999.1 rounds to 60000 s, which is 1000
    // minutes.
    for (const Case& c : {Case{125.3, "02:06"}, Case{545, "09:05"}, Case{600, "10:00"}, Case{59.5, "01:00"},
                          Case{0.2, "00:01"}, Case{6000, "100:00"}, Case{59999.1, "1000:00"}}) {
        EXPECT_EQ(game::LaptopOrderUIElement::CountdownText(c.left), c.text) << c.left;
    }
}

// Four runs on one data directory, each with its own starting clock, show that an order's due time
// is an absolute moment kept in the save, and that a delivered order cannot return when the clock
// goes back.
TEST_F(LaptopOrdersScenarioTest, AnOrderDueWhileTheGameWasClosedArrivesRightAfterLoadingAndOnlyOnce) {
    Boot();
    Manager().orderDurationsByOrderNo = {90};
    Manager().NewPacksOrdered({Product("ClassicBurger"), Product("Cola")}, {Furniture("TableForTwo")});
    Manager().NewPacksOrdered({Product("Lemonade")}, {});
    Steps(5);
    EXPECT_TRUE(ProductPacks().empty());

    // Closed for 100 s: both are due.
    Boot("2026-06-01T09:01:40Z");
    // Three seconds of frames let the four packs of the two orders drop in turn.
    Steps(60 * 3);
    EXPECT_TRUE(Manager().Orders().empty());
    EXPECT_EQ(ProductPacks().size(), 3u);
    EXPECT_EQ(FurniturePacks().size(), 1u);
    EXPECT_TRUE(Orders().empty());
    // Searching for the id prefix keeps the check independent of how an empty list is written in
    // the save.
    EXPECT_EQ(Prefs().GetString("OrdersSave").find("Order_"), std::string::npos)
        << "delivered orders leave the save";
    // Delivery does not give numbers back: orders 0 and 1 are gone, yet the next one will be 2.
    EXPECT_EQ(Prefs().GetInt("OrderNo"), 2);

    // The device clock set back before the deliveries: nothing comes a second time.
    Boot("2026-06-01T08:50:00Z");
    // The empty floor also shows that packs dropped in the previous run are not there again after
    // a restart.
    Steps(60 * 3);
    EXPECT_TRUE(ProductPacks().empty());
    EXPECT_TRUE(Manager().Orders().empty());

    // Set back with an order pending, it simply waits longer.
    Manager().orderDurationsByOrderNo = {60};
    Manager().NewPacksOrdered({Product("Cola")}, {});
    Boot("2026-06-01T08:40:00Z");
    Steps(30);
    ASSERT_EQ(Manager().Orders().size(), 1u);
    // The order was placed a few seconds after 08:50:00 and is due 60 s later, at about 08:51.
    // Seen from 08:40:00 that is some 660 s away; the frames stepped in both runs shift it by a
    // few seconds, hence the wide tolerance.
    EXPECT_NEAR(SecondsUntil(Manager().Orders()[0]), 660, 5.0);
    EXPECT_TRUE(ProductPacks().empty());
}

TEST_F(LaptopOrdersScenarioTest, AnUnreadableSaveDeliversWhatItCanAndSaysWhy) {
    Boot();
    // Order_0 has a time that cannot be read and one product the catalogue does not know. Order_1
    // is sound and due at 10:00, an hour after the boot time, so it has to stay pending beside its
    // damaged neighbour.
    const std::string save =
        R"({"Orders":[{"ID":"Order_0","CompleteTimeString":"not a time","ProductDatas":["Cola","NoSuchProduct"],)"
        R"("FurnitureDatas":[]},{"ID":"Order_1","CompleteTimeString":"06/01/2026 10:00:00","ProductDatas":["Cola"],)"
        R"("FurnitureDatas":["TableForTwo"]}]})";
    Prefs().SetString("OrdersSave", save);
    // The capture starts before the restart because the warnings are logged while the save is
    // being loaded.
    engine::LogCapture log;
    Boot();
    Steps(60 * 2);
    EXPECT_GE(log.CountLevel(engine::LogLevel::Warning), 1);
    EXPECT_TRUE(log.Contains("not a time"));
    EXPECT_EQ(ProductPacks().size(), 1u)
        << "the unreadable time delivers at once, the unknown record is skipped";
    ASSERT_EQ(Manager().Orders().size(), 1u);
    EXPECT_EQ(Manager().Orders()[0].ID, "Order_1");

    // Text that is no JSON at all: logged, nothing pending, the game goes on.
    Prefs().SetString("OrdersSave", "{{{");
    // Without clearing, the warnings from the first damaged save would satisfy the count below.
    log.Clear();
    Boot();
    Steps(10);
    EXPECT_GE(log.CountLevel(engine::LogLevel::Warning), 1);
    EXPECT_TRUE(Manager().Orders().empty());
}

// Places one large order of 24 product packs and 2 furniture packs, then checks the pace of the
// drops, that no pack is lost, and where each comes to rest.
TEST_F(LaptopOrdersScenarioTest, PacksDropOneByOneAndEveryOneLandsOnTheKitchenFloor) {
    Boot();
    Manager().orderDurationsByOrderNo = {0};
    std::vector<game::ProductData*> products;
    for (const char* id : {"ClassicBurger", "Cola", "CrispyFries", "Lemonade"})
        for (int i = 0; i < 6; ++i) products.push_back(Product(id));
    const std::vector<game::FurnitureData*> furniture{Furniture("TableForTwo"), Furniture("FamilyTable")};
    Manager().NewPacksOrdered(products, furniture);
    // No frame has been stepped since the order was placed, so both the delivery and the first
    // drop happen inside NewPacksOrdered.
    EXPECT_TRUE(Manager().Orders().empty()) << "a delivery time of 0 delivers while the order is placed";
    EXPECT_EQ(ProductPacks().size(), 1u) << "the first pack drops at once";
    Steps(30);  // 0.5 s
    EXPECT_EQ(ProductPacks().size(), 2u);
    // With a pack at least every half second, the 24 still to come need about 12 s; the rest of
    // the 20 s lets them fall and settle.
    Steps(60 * 20);
    ASSERT_EQ(ProductPacks().size(), products.size());
    ASSERT_EQ(FurniturePacks().size(), furniture.size());
    std::vector<engine::Vec3> rests;
    for (auto* pack : ProductPacks()) rests.push_back(pack->GetTransform().Position());
    for (auto* pack : FurniturePacks()) rests.push_back(pack->GetTransform().Position());
    // The small allowance below zero accepts a pack that sinks slightly into the floor, and the
    // upper limit accepts one resting on others but not one hung up high.
    for (const engine::Vec3& p : rests) {
        // Inside the kitchen's walls and partition, on its floor (or on a pack lying there).
        EXPECT_GT(p.x, -11.9f);
        EXPECT_LT(p.x, 11.9f);
        EXPECT_GT(p.z, 3.1f);
        EXPECT_LT(p.z, 11.9f);
        EXPECT_GT(p.y, -0.05f) << "under the floor";
        EXPECT_LT(p.y, 1.5f) << "not on the floor: " << p.x << " " << p.y << " " << p.z;
    }
}

TEST_F(LaptopOrdersScenarioTest, EnergyHurriesAnOrderAndTheOtherButtonsFollowTheEnergyLeft) {
    Boot();
    Manager().orderDurationsByOrderNo = {300};
    // This is exactly the price of one hurry, so the first click leaves 0 and the other order can
    // no longer be hurried.
    game::DataManager::SetEnergyCurrency(5);
    Manager().NewPacksOrdered({Product("Cola"), Product("Lemonade")}, {});
    Manager().NewPacksOrdered({Product("ClassicBurger")}, {});
    Steps(3);
    auto* ui = _game->Engine().FindFirst<game::LaptopOrderUIManager>(true);
    ASSERT_NE(ui, nullptr);
    // A copy of the list, so the indexes below keep their meaning when the hurried order's element
    // leaves the screen.
    std::vector<game::LaptopOrderUIElement*> elements = ui->Elements();
    ASSERT_EQ(elements.size(), 2u);
    ASSERT_TRUE(elements[0]->energyButton && elements[1]->energyText);
    ASSERT_TRUE(elements[0]->energyButton->IsInteractable());
    const float experience = game::DataManager::CurrentLevelExp();
    elements[0]->energyButton->OnClick.Raise();
    EXPECT_EQ(game::DataManager::EnergyCurrency(), 0);
    // No frame lies between the click and this check: the other row reacts to the change of energy
    // itself, not to a later update.
    EXPECT_FALSE(elements[1]->energyButton->IsInteractable());
    EXPECT_EQ(elements[1]->energyText->color, engine::Color(1, 0, 0, 1));
    Steps(90);
    EXPECT_EQ(ProductPacks().size(), 2u);
    ASSERT_EQ(Manager().Orders().size(), 1u);
    EXPECT_EQ(Manager().Orders()[0].ID, "Order_1");
    EXPECT_EQ(ui->Elements().size(), 1u);
    // The starting value was read after both orders had been placed, so experience given for the
    // hurry or for the delivery would show here.
    EXPECT_FLOAT_EQ(game::DataManager::CurrentLevelExp(), experience) << "hurrying earns nothing more";
    // Without energy the button does nothing.
    ui->Elements()[0]->OnClickEnergyButton();
    // The handler was called directly, past the disabled button, so it has to refuse by itself
    // when the energy is missing. Half a second is time enough for a wrongly hurried pack to drop.
    Steps(30);
    EXPECT_EQ(Manager().Orders().size(), 1u);
}

}  // namespace
