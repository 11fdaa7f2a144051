// The cashier desk in a real window: the player steps up to the desk with a customer waiting and picks
// the order's products with the mouse, through SDL's own event queue, as a player's mouse does.
#include <string>

#include "WindowPlay.h"
#include "engine/automation/Script.h"
#include "game/cashier/CashierGameplayManager.h"
#include "game/core/CustomerOrderData.h"
#include "game/core/ProductData.h"

namespace {

class CashierWindowTest : public windowplay::WindowGame {
protected:
    void SetUp() override { Boot("cashier-window", 5); }

    game::CashierGameplayManager& Cashier() { return *E().FindFirst<game::CashierGameplayManager>(); }
    // Setting the scene up goes through the driver, as a script runs it: the command, its own wait, then
    // its follow-up (a key's release); what is under test goes through SDL.
    void Run(const engine::ScriptCommand& command) {
        const auto outcome = E().Service<engine::Automation>()->RunNow(command);
        ASSERT_NE(outcome.kind, engine::CommandOutcome::Kind::Failed)
            << command.text << ": " << outcome.message;
        if (outcome.kind == engine::CommandOutcome::Kind::WaitFrames)
            Frames(static_cast<int>(outcome.amount));
        if (outcome.kind == engine::CommandOutcome::Kind::WaitSeconds) {
            const double end = E().GetTime().unscaledGameTime + outcome.amount;
            while (E().GetTime().unscaledGameTime < end) Step();
        }
        if (outcome.then) {
            Frames(1);
            outcome.then();
        }
    }
    void Must(const std::string& line, int frames = 3) {
        auto parsed = engine::ParseScript(line);
        ASSERT_FALSE(parsed.error) << line;
        Run(parsed.commands.front());
        Frames(frames);
    }
};

TEST_F(CashierWindowTest, TheMouseTicksTheOrdersProductsAtTheDesk) {
    Must("pref set IsTutorialCompleted 1");
    Must("teleport -5 0 3.9");
    Must("aim Cashier Desk");
    for (int tries = 0; tries < 20 && Dump("interaction")["target"] != "Cashier Desk"; ++tries)
        Must("aim Cashier Desk", 6);
    Must("key press E", 30);
    ASSERT_TRUE(Cashier().IsPlayerInCashierMode());
    ASSERT_TRUE(RunUntil([&] { return Cashier().CurrentCustomer() && Cashier().CurrentOrder(); }, 120.0))
        << "nobody reached the desk";
    Frames(30);
    ASSERT_EQ(Dump("cashier")["panel"], "menu") << Dump("cashier");

    const game::CustomerOrderData* order = Cashier().CurrentOrder();
    ASSERT_NE(order, nullptr);
    const std::size_t count = order->ProductDatas.size();
    for (std::size_t i = 0; i < count; ++i) {
        const std::string name = order->ProductDatas[i]->DisplayName + " Button";
        const std::string met = Click(name);
        const engine::Json ticks = Dump("cashier")["ticks"];
        ASSERT_TRUE(ticks.is_array()) << Dump("cashier");
        EXPECT_EQ(ticks[i], true) << name << " (its centre meets " << met
                                  << "); the desk: " << Dump("cashier");
        if (HasFailure()) return;
    }
    EXPECT_NE(Dump("cashier")["panel"], "menu") << Dump("cashier");
}

}  // namespace
