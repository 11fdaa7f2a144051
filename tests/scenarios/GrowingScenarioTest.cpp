// Growing the restaurant, the whole game running headless and driven as a player would: an expansion
// bought during play opens its area, customers sit there and it stays open after a restart; a price
// set on a menu banner is what the next customer pays.
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "RestaurantScenario.h"
#include "app/GameApp.h"
#include "engine/automation/Automation.h"
#include "engine/automation/Script.h"
#include "engine/core/Engine.h"
#include "engine/core/SceneObject.h"
#include "engine/navigation/NavigationWorld.h"
#include "engine/persistence/PreferenceStore.h"
#include "engine/resources/Json.h"
#include "game/cashier/CashCheckoutManager.h"
#include "game/cashier/CashierGameplayManager.h"
#include "game/cashier/ExactAmount.h"
#include "game/core/CustomerOrderData.h"
#include "game/core/DataManager.h"
#include "game/core/ExpandData.h"
#include "game/core/GameManager.h"
#include "game/core/LevelController.h"
#include "game/core/ProductData.h"
#include "game/core/RecordDatabase.h"
#include "game/player/Player.h"
#include "game/products/ProductsShelf.h"
#include "game/restaurant/Customer.h"
#include "game/restaurant/CustomersManager.h"
#include "game/restaurant/ServiceSpot.h"
#include "game/restaurant/Table.h"

namespace {

using engine::Json;

class GrowingScenarioTest : public scenario::RestaurantScenario {
protected:
    GrowingScenarioTest() : RestaurantScenario("growing") {}

    template <class T>
    T* Record(const std::vector<T*>& records, const std::string& id) {
        for (T* r : records)
            if (r && r->ID == id) return r;
        return nullptr;
    }
    game::ExpandData* Expansion(const std::string& id) {
        return Record(game::RecordDatabase::Current().ExpandDatas(), id);
    }
    game::ProductData* Product(const std::string& id) {
        return Record(game::RecordDatabase::Current().ProductDatas(), id);
    }
    bool Shown(const std::string& name) {
        engine::SceneObject* o = game->Engine().FindObject(name);
        return o && o->IsActive();
    }
    // Whether the navigation mesh leads from the dining room to the point (a whole path, not the
    // nearest reachable spot).
    bool Reachable(engine::Vec3 to) {
        std::vector<engine::Vec3> corners;
        const bool whole = engine::NavMesh::CalculatePath({0, 0, -4}, to, corners);
        return whole && !corners.empty() && glm::distance(corners.back(), to) < 0.5f;
    }
    Json Banner(const std::string& menu) {
        for (const Json& b : Dump("banners"))
            if (b["menu"] == menu) return b;
        return Json();
    }
};

TEST_F(GrowingScenarioTest, AnExpansionBoughtDuringPlayOpensItsAreaForCustomersAndStaysOpen) {
    Boot();
    const engine::Vec3 patio{-17.0f, 0.0f, -2.5f};
    ASSERT_NE(Expansion("SunnyPatio"), nullptr);
    EXPECT_TRUE(Shown("Expansion Wall 1"));
    EXPECT_FALSE(Shown("Expansion Floor 1"));
    EXPECT_FALSE(Reachable(patio)) << "a closed area is no part of the mesh";
    for (const Json& e : Dump("expansions")) EXPECT_FALSE(e["unlocked"].get<bool>()) << e.dump();

    // What the laptop's expansion page does when the player buys it.
    Expansion("SunnyPatio")->SetIsUnlocked(true);
    RunUntil([] { return false; }, 0.2);
    EXPECT_FALSE(Shown("Expansion Wall 1"));
    EXPECT_TRUE(Shown("Expansion Floor 1"));
    engine::SceneObject* opened = game->Engine().FindObject("Expansion Floor 1")->Parent();
    ASSERT_NE(opened->FindChild("Ceiling Light"), nullptr);
    EXPECT_TRUE(opened->FindChild("Ceiling Light")->IsActive()) << "its lights came with it";
    EXPECT_TRUE(Reachable(patio)) << "the mesh grew into the patio";
    EXPECT_FALSE(Reachable({17.0f, 0.0f, -2.5f})) << "the dining hall is still closed";
    EXPECT_TRUE(Shown("Expansion Wall 2"));
    const Json patioDump = Dump("expansions")[0];
    EXPECT_EQ(patioDump["id"], "SunnyPatio");
    EXPECT_TRUE(patioDump["unlocked"].get<bool>());
    for (const Json& linked : patioDump["linkedObjects"])
        EXPECT_EQ(linked["shown"].get<bool>(), !linked["isReverse"].get<bool>()) << linked.dump();

    // A served customer takes a table in the patio: the patio's tables come first.
    Must("pref set IsTutorialCompleted 1");
    UseTheDesk();
    ASSERT_NE(ServeOne(), nullptr);
    LeaveTheDesk();
    Stock("ClassicBurger", "Classic Burger Pack", "Kitchen Shelf 2 Board 2");
    Stock("CrispyFries", "Crispy Fries Pack", "Kitchen Shelf 2 Board 1");
    const std::string name = served.begin()->first;
    game::Customer* seated = nullptr;
    ASSERT_TRUE(RunUntil(
        [&] {
            for (game::Customer* c : game::Customer::All())
                if (c->Owner().Name() == name && c->State() == game::CustomerState::AtTable) seated = c;
            return seated != nullptr;
        },
        120.0))
        << Dump("customers").dump();
    engine::Vec3 at{};
    ASSERT_TRUE(RunUntil(
        [&] {
            at = seated->GetTransform().Position();
            return at.x < -12.5f;
        },
        30.0))
        << "sat at x " << at.x;
    EXPECT_GT(at.x, -22.0f);

    // A scripted unlock goes the same way, and the hall's tables ask for customers.
    game::CustomersManager& customers = *game::GameManager::ExistingInstance()->customersManager.Get();
    const int spawned = customers.SpawnedCount();
    Must("pref set DiningHall_IsUnlocked 1");
    EXPECT_FALSE(Shown("Expansion Wall 2"));
    EXPECT_TRUE(Shown("Expansion Floor 2"));
    EXPECT_TRUE(Shown("Expansion Wall 3")) << "the terrace behind the hall stays closed";
    EXPECT_TRUE(RunUntil([&] { return customers.SpawnedCount() > spawned; }, 5.0));

    // Restarted on the same data, the patio is still open.
    game.reset();
    Boot();
    RunUntil([] { return false; }, 0.2);  // the mesh's tiles rebuild over a few frames
    EXPECT_FALSE(Shown("Expansion Wall 1"));
    EXPECT_TRUE(Shown("Expansion Floor 1"));
    EXPECT_TRUE(Reachable(patio));
    EXPECT_TRUE(Dump("expansions")[0]["unlocked"].get<bool>());
}

TEST_F(GrowingScenarioTest, APriceSetOnABannerIsWhatTheNextCustomerPays) {
    Boot();
    Must("pref set IsTutorialCompleted 1");
    game::DataManager::SetEnergyCurrency(5);
    EXPECT_EQ(Banner("StarterMeal")["total"], "$5.25");
    EXPECT_FALSE(Banner("ColaCombo")["shown"].get<bool>()) << "a locked menu's banner waits";

    Must("teleport -5.2 0 0.6");
    Must("aim Starter Meal Banner");
    Must("key press E", 20);
    game::Player* player = game->Engine().FindFirst<game::Player>();
    EXPECT_FALSE(player->IsCanMove());
    EXPECT_FALSE(Dump("player")["cursorLocked"].get<bool>()) << "the cursor is free to point at the panel";
    EXPECT_EQ(Dump("camera")["live"], "Additional Virtual Camera");
    Json panel = Dump("pricePanel");
    ASSERT_TRUE(panel["open"].get<bool>());
    EXPECT_EQ(panel["menu"], "StarterMeal");
    ASSERT_EQ(panel["rows"].size(), 2u);
    EXPECT_EQ(panel["rows"][0]["product"], "ClassicBurger");
    EXPECT_TRUE(panel["saveInteractable"].get<bool>());

    // Type a new burger price: 5 dollars instead of 3.50.
    Must("click Price Input 1");
    Must("key press 5");
    Must("key press Return");
    game::ProductData* burger = Product("ClassicBurger");
    EXPECT_NEAR(burger->SellPrice(), 5.0f, 1e-4f);
    EXPECT_EQ(Banner("StarterMeal")["total"], "$6.75") << "the banner follows at once";
    EXPECT_NEAR(engine::Prefs().GetFloat("ClassicBurger_SavedSellPriceMultiplier", 0.0f), 5.0f / 3.5f, 1e-5f);

    Must("click Price Save Button", 10);
    EXPECT_EQ(game::DataManager::EnergyCurrency(), 5) << "saving costs no energy";
    EXPECT_FALSE(Dump("pricePanel")["open"].get<bool>());
    ASSERT_TRUE(RunUntil([&] { return player->IsCanMove(); }, 2.0));
    EXPECT_NE(Dump("camera")["live"], "Additional Virtual Camera");
    RunUntil([] { return false; }, 1.5);  // the view blends back to the player
    EXPECT_TRUE(Dump("player")["cursorLocked"].get<bool>());

    // The next customer pays the new price.
    const float money = game::DataManager::Currency();
    UseTheDesk();
    const game::CustomerOrderData* order = ServeOne();
    ASSERT_NE(order, nullptr);
    EXPECT_EQ(order->ID, "StarterMeal");
    EXPECT_NEAR(game::ExactPaymentValue(*order).ToFloat(), 6.75f, 1e-4f);
    EXPECT_NEAR(game::DataManager::Currency(), money + 6.75f, 0.01f);
    LeaveTheDesk();
    RunUntil([] { return false; }, 1.5);

    // With less energy than saving asks, only Cancel closes the panel, and it puts the price back.
    game::DataManager::SetEnergyCurrency(4);
    Must("teleport -5.2 0 0.6");
    Must("aim Starter Meal Banner");
    Must("key press E", 20);
    ASSERT_TRUE(Dump("pricePanel")["open"].get<bool>());
    EXPECT_FALSE(Dump("pricePanel")["saveInteractable"].get<bool>());
    Must("click Price Input 2");
    Must("key press 3");
    Must("key press Return");
    EXPECT_EQ(Banner("StarterMeal")["total"], "$8.00");
    {
        auto parsed = engine::ParseScript("click Price Save Button");
        const auto outcome = game->Automation().RunNow(parsed.commands.front());
        EXPECT_EQ(outcome.kind, engine::CommandOutcome::Kind::Failed) << "Save is not interactable";
        RunUntil([] { return false; }, 0.2);
        EXPECT_TRUE(Dump("pricePanel")["open"].get<bool>());
    }
    Must("click Price Cancel Button", 10);
    EXPECT_FALSE(Dump("pricePanel")["open"].get<bool>());
    EXPECT_EQ(Banner("StarterMeal")["total"], "$6.75");
    EXPECT_NEAR(Product("CrispyFries")->SellPrice(), 1.75f, 1e-4f);

    // A menu unlocked during play puts its banner up at once, dressed and priced.
    Must("pref set ColaCombo_IsUnlocked 1");
    EXPECT_TRUE(Banner("ColaCombo")["shown"].get<bool>());
    EXPECT_FALSE(Shown("Cola Combo Coming Soon"));
    RunUntil([] { return false; }, 0.1);
    EXPECT_EQ(Banner("ColaCombo")["total"], "$8.25") << "its burger at the new price too";

    // Restarted on the same data, the burger keeps its price.
    game.reset();
    Boot();
    EXPECT_EQ(Banner("StarterMeal")["total"], "$6.75");
}

}  // namespace
