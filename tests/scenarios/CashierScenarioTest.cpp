// The cashier desk in the real restaurant, the whole game running headless and driven as a player
// would: walk to the desk, use it, click the product buttons by name, take the payment, count the
// change or type the card amount. Also declining an order and the waiting orders across a restart.
#include <gtest/gtest.h>

#include <algorithm>
#include <charconv>
#include <string>
#include <vector>

#include "RestaurantScenario.h"
#include "app/GameApp.h"
#include "engine/automation/Automation.h"
#include "engine/automation/Script.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/persistence/PreferenceStore.h"
#include "engine/ui/Text.h"
#include "game/cashier/CashCheckoutManager.h"
#include "game/cashier/CashierGameplayManager.h"
#include "game/cashier/CashierUIManager.h"
#include "game/cashier/CashierWorldUIManager.h"
#include "game/cashier/ExactAmount.h"
#include "game/core/CustomerOrderData.h"
#include "game/core/DataManager.h"
#include "game/core/FloatExtensions.h"
#include "game/core/LevelController.h"
#include "game/core/ProductData.h"
#include "game/player/Player.h"
#include "game/restaurant/CashierLine.h"
#include "game/restaurant/Customer.h"
#include "game/restaurant/ServiceLine.h"
#include "game/restaurant/ServiceSpot.h"

namespace {

using game::ExactAmount;

class CashierScenarioTest : public scenario::RestaurantScenario {
protected:
    CashierScenarioTest() : RestaurantScenario("cashier") {}

    game::CashierUIManager& Screen() { return *Cashier().UIManager(); }
    game::ServiceSpot& Spot() { return *Level()->ServiceSpots().front().Get(); }
    game::Player& Player() { return *game->Engine().FindFirst<game::Player>(); }
    bool Shown(const char* path) {
        engine::SceneObject* o = game->Engine().FindObject(std::string("Main Canvas/Cashier Screen/") + path);
        return o && o->IsActive();
    }
    std::string Label(const std::string& path) {
        engine::SceneObject* o = game->Engine().FindObject(path);
        // The desk display sits in the level: its paths start at the display.
        if (!o && path.rfind("Cashier Display/", 0) == 0)
            o = Cashier().WorldUIManager()->Owner().FindChild(path.substr(16));
        engine::ui::Text* t = o ? o->Get<engine::ui::Text>() : nullptr;
        return t ? t->text : "<none>";
    }
    bool Warned(const std::string& text) {
        for (const std::string& w : Screen().ShownWarnings())
            if (w == text) return true;
        return false;
    }

    // Customers come; the player walks up to the desk and uses it once someone is at the front.
    void StartServing() {
        Must("pref set IsTutorialCompleted 1");
        WaitForCustomerAtDesk();
        Must("teleport -5 0 3.9");
        Must("aim Cashier Desk");
        Must("key press E");
        RunFor(0.1);
        ASSERT_TRUE(Cashier().IsPlayerInCashierMode());
        ASSERT_FALSE(Player().IsCanMove());
    }
    void WaitForCustomerAtDesk() {
        ASSERT_TRUE(RunUntil([&] { return Cashier().CurrentCustomer() && Cashier().CurrentOrder(); }, 90.0))
            << "nobody reached the desk";
    }
    void PickTheOrder() {
        for (const game::ProductData* p : Cashier().CurrentOrder()->ProductDatas)
            Must("click " + p->DisplayName + " Button");
        ASSERT_TRUE(RunUntil([&] { return Shown("Payment Panel"); }, 2.0));
    }
    // The change due, in the fewest notes and coins, largest first.
    void GiveChange(std::int64_t cents) {
        for (const game::CashDenomination& d : game::CashDenominations())
            while (cents >= d.cents) {
                Must(std::string("click ") + d.name);
                cents -= d.cents;
            }
    }
    std::int64_t ChangeDueCents() {
        const float due = Cashier().ExactChangeDue().ToFloat();
        return static_cast<std::int64_t>(due * 100.0f + 0.5f);
    }
    void Type(const std::string& text) {
        for (char c : text) Must(c == '.' ? std::string("click Key Point") : std::string("click Key ") + c);
    }
    static std::string PriceText(float price) {
        char buf[32];
        const auto r = std::to_chars(buf, buf + sizeof buf, price);
        return std::string(buf, r.ptr);
    }
    // Serves the current customer correctly by its payment method; returns the order served.
    const game::CustomerOrderData* ServeCorrectly() {
        const game::CustomerOrderData* order = Cashier().CurrentOrder();
        PickTheOrder();
        Must("click Payment Button");
        if (Cashier().IsPaymentMethodCash()) {
            GiveChange(ChangeDueCents());
            Must("click Confirm Change Button");
        } else {
            Type(PriceText(Cashier().ExactPrice().ToFloat()));
            Must("click Key Enter");
        }
        return order;
    }
    // Serves customers until one that pays by this method is at the desk.
    void ServeUntilPaying(bool cash) {
        for (int i = 0; i < 8; ++i) {
            WaitForCustomerAtDesk();
            if (Cashier().IsPaymentMethodCash() == cash) return;
            ServeCorrectly();
        }
        FAIL() << "no customer paid " << (cash ? "cash" : "by card");
    }
};

TEST_F(CashierScenarioTest, ServingByCardAndByCashEarnsThePriceAndSendsTheOrderToTheKitchen) {
    Boot();
    StartServing();
    for (bool cash : {false, true}) {
        SCOPED_TRACE(cash ? "cash" : "card");
        ServeUntilPaying(cash);
        game::Customer* customer = Cashier().CurrentCustomer();
        const game::CustomerOrderData* order = Cashier().CurrentOrder();
        const float money = game::DataManager::Currency();
        const float exp = game::DataManager::CurrentLevelExp();
        const int levelIndex = game::DataManager::CurrentLevelIndex();
        const std::size_t waiting = Spot().ActiveOrders().size();
        EXPECT_EQ(Label("Cashier Display/Customers Order Panel/Order Line 1/Name"),
                  order->ProductDatas[0]->DisplayName);

        PickTheOrder();
        // The order reached the kitchen when the last product was picked, before any payment.
        ASSERT_EQ(Spot().ActiveOrders().size(), waiting + 1);
        EXPECT_EQ(Spot().ActiveOrders().back(), order);
        EXPECT_EQ(game::DataManager::Currency(), money);
        const std::string price = game::FloatExtensions::LargeFloatToString(Cashier().ExactPrice().ToFloat());
        EXPECT_EQ(Label("Cashier Display/Payment Panel/Payment Text"), "Total: $" + price);

        Must("click Payment Button");
        if (cash) {
            ASSERT_TRUE(Shown("Cash Checkout Panel"));
            EXPECT_EQ(Label("Cashier Display/Cash Checkout Panel/PRICE Value"), "$" + price);
            EXPECT_EQ(Label("Cashier Display/Cash Checkout Panel/PAID Value").find('$'), std::string::npos);
            GiveChange(ChangeDueCents());
            EXPECT_TRUE(Cashier().WorldUIManager()->IsGivingValueCorrect());
            Must("click Confirm Change Button");
            EXPECT_TRUE(Cashier().cashCheckoutManager->CashesAndCentsOnDesk().empty());
            EXPECT_EQ(Cashier().cashCheckoutManager->TotalCentsOnDesk(), 0);
        } else {
            ASSERT_TRUE(Shown("Card Checkout Panel"));
            Type(PriceText(Cashier().ExactPrice().ToFloat()));
            Must("click Key Enter");
        }
        EXPECT_FLOAT_EQ(game::DataManager::Currency(), money + game::ExactPaymentValue(*order).ToFloat());
        // The gain may carry the player to the next level, which starts from what is left over.
        if (game::DataManager::CurrentLevelIndex() == levelIndex) {
            EXPECT_FLOAT_EQ(game::DataManager::CurrentLevelExp(), exp + order->LevelExpGain);
        } else {
            EXPECT_EQ(game::DataManager::CurrentLevelIndex(), levelIndex + 1);
            EXPECT_LT(game::DataManager::CurrentLevelExp(), exp + order->LevelExpGain);
        }
        EXPECT_EQ(Cashier().CurrentCustomer() == customer, false);
        // On to the service line (wandering beside it while it is full: nobody cooks yet).
        ASSERT_TRUE(RunUntil(
            [&] {
                const auto s = customer->State();
                return s == game::CustomerState::WaitingForServiceLine ||
                       s == game::CustomerState::WalkingToServiceLine ||
                       s == game::CustomerState::InServiceLine || s == game::CustomerState::WaitingForTray;
            },
            3.0))
            << game::CustomerStateName(customer->State());
        EXPECT_FALSE(Level()->CashierLines().front()->IsCharacterInLine(*customer));
        EXPECT_EQ(customer->OrderData, order);
    }
}

TEST_F(CashierScenarioTest, MistakesAtTheDeskAreRefusedAndCostNothingButExcessChange) {
    Boot();
    StartServing();
    ServeUntilPaying(true);
    const game::CustomerOrderData* order = Cashier().CurrentOrder();
    ASSERT_GE(order->ProductDatas.size(), 2u);

    // A product out of turn: a warning, and the selection stays where it was.
    // One panel shows at a time: the wrong one is another product of the expected kind.
    const game::ProductData* wrong = nullptr;
    for (const game::ProductData* p : Cashier().ProductDatas())
        if (p->Type == order->ProductDatas[0]->Type && p->ID != order->ProductDatas[0]->ID &&
            p->IsAvailable())
            wrong = p;
    if (wrong) {
        Must("click " + wrong->DisplayName + " Button");
        EXPECT_TRUE(Warned("Wrong product!"));
        EXPECT_EQ(Screen().CurrentMenuSelectProductNo(), 0);
    }
    Must("click " + order->ProductDatas[0]->DisplayName + " Button");
    EXPECT_EQ(Screen().CurrentMenuSelectProductNo(), 1);
    EXPECT_TRUE(Shown("Menu Select Panel/Back Button"));
    Must("click Back Button");
    EXPECT_EQ(Screen().CurrentMenuSelectProductNo(), 0);
    EXPECT_FALSE(Cashier().WorldUIManager()->customerOrderUIElements[0]->IsMarked());
    RunFor(5.5);
    EXPECT_TRUE(Screen().ShownWarnings().empty()) << "warnings go after five seconds";

    // Leaving half-way and coming back resumes the exchange.
    Must("click " + order->ProductDatas[0]->DisplayName + " Button");
    Must("click Leave Cashier Button");
    EXPECT_FALSE(Cashier().IsPlayerInCashierMode());
    EXPECT_TRUE(Player().IsCanMove());
    RunFor(2.5);  // the view blends back to the player's eyes
    Must("aim Cashier Desk");
    Must("key press E");
    RunFor(0.1);
    ASSERT_TRUE(Cashier().IsPlayerInCashierMode());
    EXPECT_EQ(Screen().CurrentMenuSelectProductNo(), 1);
    for (std::size_t i = 1; i < order->ProductDatas.size(); ++i)
        Must("click " + order->ProductDatas[i]->DisplayName + " Button");
    ASSERT_TRUE(RunUntil([&] { return Shown("Payment Panel"); }, 2.0));
    Must("click Payment Button");

    // Too little change is refused and stays on the desk; taking it back empties the desk.
    const std::int64_t due = ChangeDueCents();
    const float money = game::DataManager::Currency();
    if (due >= 2) {
        GiveChange(due - 2);
        Must("click Confirm Change Button");
        EXPECT_TRUE(Warned("Change value is not correct!"));
        EXPECT_EQ(game::DataManager::Currency(), money);
        EXPECT_FALSE(Cashier().WorldUIManager()->IsGivingValueCorrect());
        EXPECT_FALSE(Cashier().cashCheckoutManager->CashesAndCentsOnDesk().empty());
    }
    Must("click Take Back Change Button");
    RunFor(0.1);
    EXPECT_EQ(Cashier().cashCheckoutManager->TotalCentsOnDesk(), 0);
    EXPECT_TRUE(Cashier().cashCheckoutManager->CashesAndCentsOnDesk().empty());
    EXPECT_EQ(Label("Cashier Display/Cash Checkout Panel/GIVING Value"), "0.00");

    // A dollar too much is accepted and lost.
    GiveChange(due);
    Must("click Give 1 Dollar");
    Must("click Confirm Change Button");
    EXPECT_FLOAT_EQ(
        game::DataManager::Currency(),
        (ExactAmount::FromFloat(money) + game::ExactPaymentValue(*order) - ExactAmount::FromCents(100))
            .ToFloat());
}

TEST_F(CashierScenarioTest, TheKeypadRefusesWrongAmountsAndClearsUnreadableOnes) {
    Boot();
    StartServing();
    ServeUntilPaying(false);
    PickTheOrder();
    Must("click Payment Button");
    const float money = game::DataManager::Currency();
    const std::string display =
        "Main Canvas/Cashier Screen/Card Checkout Panel/Card Keypad/Keypad Screen/Keypad Display";

    Must("click Key Delete");  // deleting from nothing only clicks
    EXPECT_EQ(Label(display), "");
    Type("1.2");
    Must("click Key Enter");
    EXPECT_TRUE(Warned("Input value is not correct!"));
    EXPECT_EQ(Label(display), "1.2") << "a wrong amount stays for correction";
    Must("click Key Delete");
    Must("click Key Delete");
    Must("click Key Delete");
    Type("7..35");
    Must("click Key Enter");
    EXPECT_EQ(Label(display), "") << "unreadable input is cleared";
    EXPECT_EQ(Screen().ShownWarnings().size(), 1u) << "without a message";
    // No length limit; the display shows the end of a long input.
    Type("1234567890123456789");
    EXPECT_LE(Label(display).size(), 16u);
    EXPECT_EQ(Label(display).substr(Label(display).size() - 4), "6789");
    Must("click Key Enter");
    EXPECT_TRUE(Cashier().CurrentCustomer() != nullptr);
    EXPECT_EQ(game::DataManager::Currency(), money);
    for (int i = 0; i < 19; ++i) Must("click Key Delete");
    Type(PriceText(Cashier().ExactPrice().ToFloat()));
    Must("click Key Enter");
    EXPECT_EQ(Cashier().CurrentCustomer(), nullptr);
    EXPECT_GT(game::DataManager::Currency(), money);
}

TEST_F(CashierScenarioTest, DecliningSendsTheCustomerAwayAndTheOrderNeverReachesTheKitchen) {
    Boot();
    StartServing();
    // Nothing is on the shelves yet: every order has a missing product, so decline is offered.
    ASSERT_TRUE(Shown("Decline Order Button"));
    game::Customer* declined = Cashier().CurrentCustomer();
    const float money = game::DataManager::Currency();
    Must("click Decline Order Button");
    EXPECT_EQ(Cashier().CurrentCustomer(), nullptr);
    EXPECT_TRUE(Spot().ActiveOrders().empty());
    EXPECT_EQ(game::DataManager::Currency(), money);
    RunFor(0.5);
    EXPECT_EQ(declined->State(), game::CustomerState::Leaving);
    // The next one in line steps up with an order of its own.
    WaitForCustomerAtDesk();
    EXPECT_NE(Cashier().CurrentCustomer(), declined);
    EXPECT_TRUE(Shown("Menu Select Panel"));
}

TEST_F(CashierScenarioTest, WaitingOrdersBringTheirCustomersBackAfterARestart) {
    Boot();
    StartServing();
    std::vector<std::string> served;
    for (int i = 0; i < 3; ++i) {
        WaitForCustomerAtDesk();
        served.push_back(ServeCorrectly()->ID);
    }
    ASSERT_EQ(Spot().ActiveOrders().size(), 3u);
    // A menu the catalogue no longer has is dropped on the way back; the others return.
    std::string saved = "{\"CustomerOrderIDs\":[\"" + served[0] + "\",\"RetiredMenu\",\"" + served[1] +
                        "\",\"" + served[2] + "\"]}";
    engine::Prefs(game->Engine()).SetString(Spot().SaveKey(), saved);
    game.reset();

    Boot(9);
    std::vector<std::string> back;
    for (const game::CustomerOrderData* order : Spot().ActiveOrders()) back.push_back(order->ID);
    EXPECT_EQ(back, served);
    std::vector<std::string> customers;
    std::vector<game::Customer*> restored;
    for (game::Customer* c : game::Customer::All())
        if (c->OrderData) restored.push_back(c);
    for (game::Customer* c : restored) customers.push_back(c->OrderData->ID);
    ASSERT_EQ(customers.size(), 3u);
    std::sort(customers.begin(), customers.end());
    std::vector<std::string> expected = served;
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(customers, expected);
    ASSERT_TRUE(RunUntil(
        [&] {
            for (game::Customer* c : restored)
                if (!c->GetServiceLine() || !c->GetServiceLine()->IsCharacterInLine(*c)) return false;
            return true;
        },
        5.0));
    // In the line in the order the orders were entered.
    const auto& line = Level()->ServiceLines().front()->CharactersAssignedToLine();
    ASSERT_EQ(line.size(), 3u);
    for (std::size_t i = 0; i < 3; ++i)
        EXPECT_EQ(dynamic_cast<game::Customer*>(line[i].Get())->OrderData->ID, served[i]) << i;
    EXPECT_NE(engine::Prefs(game->Engine()).GetString(Spot().SaveKey(), "").find(served[2]),
              std::string::npos);
    EXPECT_EQ(engine::Prefs(game->Engine()).GetString(Spot().SaveKey(), "").find("RetiredMenu"),
              std::string::npos);
}

}  // namespace
