// Escape steps back out of whatever is in front of the player, one screen at a time, as that screen's
// own close, cancel or leave button does; only with nothing open does it open the pause menu.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>

#include "RestaurantScenario.h"
#include "engine/core/SceneObject.h"
#include "engine/input/Input.h"
#include "engine/ui/Selectable.h"
#include "game/core/ProductData.h"
#include "game/core/RecordDatabase.h"
#include "game/player/Player.h"

namespace {

using engine::Json;

class StepBackScenarioTest : public scenario::RestaurantScenario {
protected:
    StepBackScenarioTest() : RestaurantScenario("step-back") {}

    void SetUp() override {
        Boot();
        Must("pref set IsTutorialCompleted 1");
    }

    game::Player& Body() { return *game->Engine().FindFirst<game::Player>(); }
    bool PanelShows(const std::string& name) { return Contains(Dump("ui")["panels"], name); }
    bool PauseShows() { return PanelShows("Pause Menu"); }
    Json Banner(const std::string& menu) {
        for (const Json& b : Dump("banners"))
            if (b["menu"] == menu) return b;
        return Json();
    }
    float SellPrice(const std::string& productId) {
        for (const game::ProductData* p : game::RecordDatabase::Current().ProductDatas())
            if (p && p->ID == productId) return p->SellPrice();
        ADD_FAILURE() << "no product " << productId;
        return 0;
    }

    void OpenTheLaptop() {
        Must("teleport 10.6 0 9.4");
        Must("aim Laptop");
        Must("key press E", 40);  // the slide-in takes half a second
        ASSERT_TRUE(Dump("laptop")["open"].get<bool>());
    }
    void OpenTheStarterBanner() {
        Must("teleport -5.2 0 0.6");
        Must("aim Starter Meal Banner");
        Must("key press E", 20);
        ASSERT_TRUE(Dump("pricePanel")["open"].get<bool>());
    }

    // Holding the walk key moves the player, from the middle of the dining room where nothing is in the
    // way whichever way the player faces.
    void WalksAgain() {
        Must("teleport 0 0 -4");
        const Json before = Dump("player")["position"];
        Must("key down W", 45);
        Must("key up W", 10);
        const Json after = Dump("player")["position"];
        const double dx = after[0].get<double>() - before[0].get<double>();
        const double dz = after[2].get<double>() - before[2].get<double>();
        EXPECT_GT(std::hypot(dx, dz), 0.3) << "the player walks again";
    }
    // The screen gone, the player free and the view theirs again, nothing opened in its place.
    void BackInPlay() {
        ASSERT_TRUE(RunUntil([&] { return Body().IsCanMove(); }, 2.0)) << "the player is given back";
        EXPECT_FALSE(PauseShows()) << "stepping back opens nothing";
        RunUntil([] { return false; }, 1.5);  // the view blends back to the player
        EXPECT_TRUE(Dump("player")["cursorLocked"].get<bool>()) << "nothing needs the cursor any more";
        WalksAgain();
    }
};

TEST_F(StepBackScenarioTest, EscapeLeavesTheScreenInFrontAsItsOwnButtonDoes) {
    auto escape = [&] { Must("key press Escape", 30); };
    // The controller drives the screen while it is open: its east button steps back as Escape does.
    auto east = [&] {
        engine::InputSystem* input = game->Engine().Service<engine::InputSystem>();
        input->QueueGamepadButton(engine::GamepadButton::East, true);
        Step();
        input->QueueGamepadButton(engine::GamepadButton::East, false);
        for (int i = 0; i < 30; ++i) Step();
    };
    auto laptopOpen = [&] { return Dump("laptop")["open"].get<bool>(); };
    struct Case {
        const char* screen;
        std::function<void()> open;
        std::function<bool()> isOpen;
        std::function<void()> back;
    } cases[] = {
        {"the laptop", [&] { OpenTheLaptop(); }, laptopOpen, escape},
        {"a banner's price panel", [&] { OpenTheStarterBanner(); },
         [&] { return Dump("pricePanel")["open"].get<bool>(); }, escape},
        {"the cashier desk", [&] { UseTheDesk(); }, [&] { return Cashier().IsPlayerInCashierMode(); },
         escape},
        {"the laptop, by the controller", [&] { OpenTheLaptop(); }, laptopOpen, east},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.screen);
        c.open();
        ASSERT_TRUE(c.isOpen());
        ASSERT_FALSE(Body().IsCanMove());
        EXPECT_FALSE(Dump("player")["cursorLocked"].get<bool>());
        c.back();
        EXPECT_FALSE(c.isOpen());
        BackInPlay();
    }
}

TEST_F(StepBackScenarioTest, EscapeOnThePricePanelPutsThePricesBackAsCancelDoes) {
    EXPECT_EQ(Banner("StarterMeal")["total"], "$5.25");
    OpenTheStarterBanner();
    Must("click Price Input 1");
    Must("key press 5");
    Must("key press Return");
    ASSERT_NEAR(SellPrice("ClassicBurger"), 5.0f, 1e-4f);
    ASSERT_EQ(Banner("StarterMeal")["total"], "$6.75");

    Must("key press Escape", 10);
    EXPECT_FALSE(Dump("pricePanel")["open"].get<bool>());
    EXPECT_NEAR(SellPrice("ClassicBurger"), 3.5f, 1e-4f);
    EXPECT_EQ(Banner("StarterMeal")["total"], "$5.25");
    EXPECT_NE(Dump("camera")["live"], "Additional Virtual Camera") << "the close-up ends";
    BackInPlay();

    // Restarted on the same data, the cancelled price stays cancelled.
    game.reset();
    Boot();
    EXPECT_EQ(Banner("StarterMeal")["total"], "$5.25");
}

TEST_F(StepBackScenarioTest, WhileTheWayOutCannotBePressedEscapeNeitherLeavesNorPauses) {
    OpenTheLaptop();
    // Held as the tutorial holds the laptop's buttons while it leads the player through a step.
    engine::SceneObject* closeObject = game->Engine().FindObject("Laptop Close Button");
    ASSERT_NE(closeObject, nullptr);
    engine::ui::Button* close = closeObject->Get<engine::ui::Button>();
    ASSERT_NE(close, nullptr);
    close->interactable = false;
    Must("key press Escape", 30);
    EXPECT_TRUE(Dump("laptop")["open"].get<bool>());
    EXPECT_FALSE(Body().IsCanMove());
    EXPECT_FALSE(PauseShows()) << "the pause menu does not open over the laptop";

    close->interactable = true;
    Must("key press Escape", 30);
    EXPECT_FALSE(Dump("laptop")["open"].get<bool>());
    BackInPlay();
}

TEST_F(StepBackScenarioTest, WithNothingOpenEscapeOpensThePauseMenuAndThenStepsBackOnePageAtATime) {
    Must("teleport 0 0 -4");
    Must("key press Escape");
    EXPECT_TRUE(PauseShows());
    EXPECT_FALSE(Dump("player")["cursorLocked"].get<bool>());
    Must("key press Escape");
    EXPECT_FALSE(PauseShows());
    EXPECT_TRUE(Dump("player")["cursorLocked"].get<bool>());
    WalksAgain();

    // Settings opened from the pause menu close first, then the menu.
    Must("key press Escape");
    Must("click Pause Settings Button");
    ASSERT_TRUE(PanelShows("Settings Panel"));
    Must("key press Escape");
    EXPECT_FALSE(PanelShows("Settings Panel"));
    EXPECT_TRUE(PauseShows());
    Must("key press Escape");
    EXPECT_FALSE(PauseShows());
    WalksAgain();

    // Settings opened over the laptop close first, then the laptop.
    OpenTheLaptop();
    Must("click Settings Button");
    ASSERT_TRUE(PanelShows("Settings Panel"));
    Must("key press Escape", 30);
    EXPECT_FALSE(PanelShows("Settings Panel"));
    EXPECT_TRUE(Dump("laptop")["open"].get<bool>());
    Must("key press Escape", 30);
    EXPECT_FALSE(Dump("laptop")["open"].get<bool>());
    BackInPlay();
}

}  // namespace
