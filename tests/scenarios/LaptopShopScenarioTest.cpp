// The laptop shop played headless: walk to the office laptop, fill the cart by clicking, buy, wait for
// the delivery and carry a pack to a shelf; the cart's totals, colours and buy button follow the money.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <string>

#include "app/GameApp.h"
#include "engine/automation/Automation.h"
#include "engine/automation/Script.h"
#include "engine/persistence/PreferenceStore.h"
#include "engine/ui/Text.h"
#include "game/core/CustomerOrderData.h"
#include "game/core/DataManager.h"
#include "game/core/FloatExtensions.h"
#include "game/core/FurnitureData.h"
#include "game/core/GlobalScriptableObjectsManager.h"
#include "game/core/ProductData.h"
#include "game/furniture/FurniturePack.h"
#include "game/laptop/LaptopOrderManager.h"
#include "game/laptop/LaptopShopPages.h"
#include "game/laptop/LaptopUIManager.h"
#include "game/player/Player.h"
#include "game/products/ProductsPack.h"

namespace fs = std::filesystem;

namespace {

using Json = nlohmann::ordered_json;

// Drives the shop mostly as a player would, through script commands, and reads the results from
// the automation dump or straight from the game objects. Seed and clock are fixed in Boot, so
// every run starts from the same state.
class LaptopShopScenarioTest : public ::testing::Test {
protected:
    void SetUp() override {
        _dir = fs::temp_directory_path() / ("fryday-shop-" + std::to_string(::getpid()));
        fs::remove_all(_dir);
    }
    void TearDown() override {
        _game.reset();
        fs::remove_all(_dir);
    }
    void Boot() {
        _game.reset();
        app::Options options;
        options.headless = true;
        options.seed = 3;
        options.clock = "2026-06-01T09:00:00Z";
        options.dataDir = _dir;
        _game = std::make_unique<app::GameApp>(options);
        ASSERT_TRUE(_game->Boot());
        // Frames are stepped until the player exists, at most 1200 of them, so a start that hangs
        // ends in the assertion below.
        for (int i = 0; i < 1200 && !_game->Engine().FindFirst<game::Player>(); ++i) _game->Step();
        ASSERT_NE(_game->Engine().FindFirst<game::Player>(), nullptr);
        Steps(10);
        engine::Prefs(_game->Engine()).SetInt("IsTutorialCompleted", 1);
    }
    void Steps(int n) {
        for (int i = 0; i < n; ++i) _game->Step();
    }
    // Runs the first command of one script line and pays for the wait it asks for by stepping
    // frames itself. A failed command marks the test as failed but does not stop it; the outcome
    // goes back to the caller.
    engine::CommandOutcome Run(const std::string& line) {
        auto parsed = engine::ParseScript(line);
        EXPECT_FALSE(parsed.error) << line;
        if (parsed.commands.empty()) return engine::CommandOutcome::Fail("no command");
        engine::CommandOutcome outcome = _game->Automation().RunNow(parsed.commands.front());
        EXPECT_NE(outcome.kind, engine::CommandOutcome::Kind::Failed) << line << ": " << outcome.message;
        if (outcome.kind == engine::CommandOutcome::Kind::WaitFrames) Steps(static_cast<int>(outcome.amount));
        // Seconds become frames at 60 a second, and the added half rounds to the nearest frame:
        // 0.51 s is 30.6 frames and steps 31.
        if (outcome.kind == engine::CommandOutcome::Kind::WaitSeconds)
            Steps(static_cast<int>(outcome.amount * 60.0 + 0.5));
        // The command's remaining part may run only after its wait has passed, so it stays below
        // the stepping.
        if (outcome.then) outcome.then();
        return outcome;
    }
    // Two frames after each line let the screen take in one click before the next one looks for
    // its button.
    void Script(std::initializer_list<const char*> lines) {
        for (const char* line : lines) {
            Run(line);
            Steps(2);
        }
    }
    // Every call takes a new dump and returns a copy of the section. A stored Json is therefore a
    // snapshot and has to be fetched again after an action.
    Json Dump(const char* section) { return _game->Automation().Dump()[section]; }
    game::LaptopUIManager& Screen() { return *_game->Engine().FindFirst<game::LaptopUIManager>(true); }
    // Needs the laptop closed and the player free to move. The interaction target is checked
    // before the key is pressed, so a missed aim is reported as such and not just as a laptop that
    // stayed shut.
    void OpenLaptop() {
        Script({"teleport 10.6 0 9.4", "aim Laptop"});
        Steps(3);
        EXPECT_EQ(Dump("interaction")["target"], "Laptop");
        Run("key press E");
        // Forty frames are about 0.67 s, a little more than the slide needs.
        Steps(40);  // the slide-in takes half a second
        ASSERT_TRUE(Dump("laptop")["open"].get<bool>());
    }

    fs::path _dir;
    std::unique_ptr<app::GameApp> _game;
};

// One purchase followed from end to end: cart, total, money, order, delivery and the pack in the
// player's hands.
TEST_F(LaptopShopScenarioTest, BuyingByClicksTakesTheTotalAndThePacksArriveToBeShelved) {
    Boot();
    game::DataManager::SetCurrency(500.0f);
    OpenLaptop();
    EXPECT_FALSE(_game->Engine().FindFirst<game::Player>()->IsCanMove()) << "the laptop freezes the player";
    Json laptop = Dump("laptop");
    EXPECT_EQ(laptop["panel"], "shop");
    EXPECT_EQ(laptop["page"], "products");
    EXPECT_EQ(laptop["totalText"], "$0.00");
    // There is money enough, so it is the empty cart that keeps the button disabled.
    EXPECT_FALSE(laptop["buyAllInteractable"].get<bool>());

    // A card starts with a count of 1, so a single press on increase makes it 2 before the product
    // is added.
    Script({"click \"ClassicBurger Count Increase Button\"", "click \"ClassicBurger Add To Cart Button\"",
            "click \"Furniture Tab\""});
    EXPECT_EQ(Dump("laptop")["page"], "furniture");
    Script({"click \"TableForTwo Add To Cart Button\""});
    laptop = Dump("laptop");
    // The cart keeps one entry for each pack, not an id with a count, so two packs appear as the
    // same id twice.
    EXPECT_EQ(laptop["cartProducts"], Json::array({"ClassicBurger", "ClassicBurger"}));
    EXPECT_EQ(laptop["cartFurniture"], Json::array({"TableForTwo"}));
    const double total = laptop["total"].get<double>();
    auto* catalogue = game::GlobalScriptableObjectsManager::Instance();
    // The expected total is worked out from the catalogue's prices, so the check holds when those
    // prices are tuned. A product counts by its pack price, furniture by its single price.
    EXPECT_NEAR(total,
                2 * catalogue->FindProductData("ClassicBurger")->PackPrice() +
                    catalogue->FindFurnitureData("TableForTwo")->BuyPrice,
                0.001);
    ASSERT_TRUE(laptop["buyAllInteractable"].get<bool>());
    EXPECT_TRUE(laptop["totalAffordable"].get<bool>());

    Script({"click \"Buy All Cart Button\""});
    EXPECT_NEAR(game::DataManager::Currency(), 500.0 - total, 0.01);
    // The list of sounds may hold others besides this one, so it is searched as a whole and not
    // read at a fixed place.
    const Json audio = Dump("audio");
    bool checkoutPlayed = false;
    for (const Json& shot : audio["oneShots"]) checkoutPlayed = checkoutPlayed || shot["clip"] == "checkout";
    EXPECT_TRUE(checkoutPlayed) << "buying rings the checkout";
    EXPECT_TRUE(Dump("laptop")["cartProducts"].empty());
    // Products and furniture bought together make one order, not one for each kind.
    ASSERT_EQ(Dump("orders").size(), 1u);
    EXPECT_EQ(Dump("orders")[0]["products"], Json::array({"ClassicBurger", "ClassicBurger"}));

    Script({"click \"Laptop Close Button\""});
    // Thirty frames are the half second the slide takes; the player can move again once the laptop
    // is closed.
    Steps(30);
    EXPECT_FALSE(Dump("laptop")["open"].get<bool>());
    EXPECT_TRUE(_game->Engine().FindFirst<game::Player>()->IsCanMove()) << "closing gives the player back";

    // The delivery times are left as the game sets them here. These 25 s and the three seconds of
    // frames after them have to cover both the first order's wait and the dropping of its three
    // packs.
    Run("clock advance 25");
    Steps(60 * 3);
    EXPECT_TRUE(Dump("orders").empty());
    EXPECT_EQ(_game->Engine().FindAll<game::ProductsPack>().size(), 2u);
    EXPECT_EQ(_game->Engine().FindAll<game::FurniturePack>().size(), 1u);

    // A delivered pack is carried like any other.
    game::ProductsPack* pack = _game->Engine().FindAll<game::ProductsPack>().front();
    const engine::Vec3 at = pack->GetTransform().Position();
    // The player is put on the floor 1.2 units from the pack along z, near enough to pick it up
    // without standing in it.
    Run("teleport " + std::to_string(at.x) + " 0 " + std::to_string(at.z + 1.2f));
    Steps(3);
    Run("aim \"Classic Burger Pack\"");
    Steps(3);
    Run("key press E");
    Steps(5);
    // Asserted first because the section is an object only while something is held; reading its
    // kind would make no sense otherwise.
    ASSERT_TRUE(Dump("held").is_object());
    EXPECT_EQ(Dump("held")["kind"], "products pack");
}

// Most steps here call the screen directly and read the dump with no frame between, which shows
// that total, colour state and button are brought up to date by the change itself.
TEST_F(LaptopShopScenarioTest, TheCartFollowsTheMoneyAndEveryOpeningEmptiesIt) {
    Boot();
    OpenLaptop();
    game::LaptopUIManager& screen = Screen();
    auto* catalogue = game::GlobalScriptableObjectsManager::Instance();
    game::ProductData& burger = *catalogue->FindProductData("ClassicBurger");
    game::FurnitureData& table = *catalogue->FindFurnitureData("TableForTwo");
    const float total = burger.PackPrice() + table.BuyPrice;

    struct Case {
        float money;
        bool interactable;
    };
    // The middle case is the boundary: money equal to the total is enough, and one dollar less is
    // not.
    for (const Case& c : {Case{total + 8.0f, true}, Case{total, true}, Case{total - 1.0f, false}}) {
        SCOPED_TRACE(c.money);
        game::DataManager::SetCurrency(c.money);
        // The cart outlives each round, so without the reset the second case would already hold
        // two burger packs and two tables.
        screen.ResetCart();
        screen.AddProductDataToCart(burger, 1);
        screen.AddFurnitureDataToCart(table, 1);
        EXPECT_FLOAT_EQ(screen.GetCartTotalPrice(), total);
        EXPECT_EQ(Dump("laptop")["buyAllInteractable"].get<bool>(), c.interactable);
        EXPECT_EQ(Dump("laptop")["totalAffordable"].get<bool>(), c.interactable);
    }
    // One more dollar from anywhere makes the cart affordable with no action of the player.
    game::DataManager::SetCurrency(game::DataManager::Currency() + 1.0f);
    // The last case left the cart filled and the money one dollar short, so this dollar makes it
    // exactly the total.
    EXPECT_TRUE(Dump("laptop")["buyAllInteractable"].get<bool>());
    // Neither call may change the cart, which still holds the one burger pack from the last case.
    screen.AddProductDataToCart(burger, 0);
    screen.AddProductDataToCart(burger, -2);
    EXPECT_EQ(screen.ProductDatasOnCart().size(), 1u) << "no entries for counts of 0 or less";
    // The cart grows from one to four burger packs while the money still equals the old total, so
    // the purchase is out of reach again.
    screen.AddProductDataToCart(burger, 3);
    EXPECT_FLOAT_EQ(screen.GetCartTotalPrice(), total + 3 * burger.PackPrice());
    EXPECT_FALSE(Dump("laptop")["buyAllInteractable"].get<bool>());
    // Called directly, past the disabled button: the purchase checks the money for itself and
    // leaves the cart as it was.
    screen.BuyAllCart();
    EXPECT_EQ(screen.ProductDatasOnCart().size(), 4u) << "too little money buys nothing";

    Script({"click \"Laptop Close Button\""});
    Steps(30);
    EXPECT_EQ(screen.ProductDatasOnCart().size(), 4u) << "closing leaves the cart";
    OpenLaptop();
    EXPECT_TRUE(screen.ProductDatasOnCart().empty()) << "opening empties it";
    EXPECT_EQ(Dump("laptop")["totalText"], "$0.00");
    // Affordable and buyable differ for an empty cart: a total of 0 is within any money, but the
    // button also needs something in the cart.
    EXPECT_TRUE(Dump("laptop")["totalAffordable"].get<bool>());
    EXPECT_FALSE(Dump("laptop")["buyAllInteractable"].get<bool>());
}

// Checks what the cards themselves show: count and price on a product card, then the order of
// locked and unlocked products, then the level asked for by furniture.
TEST_F(LaptopShopScenarioTest, CardsShowCountsPricesAndWhatMustComeFirst) {
    Boot();
    OpenLaptop();
    game::LaptopUIManager& screen = Screen();
    game::LaptopProductShopUIElement* burger = nullptr;
    for (const auto& row : screen.ProductShop()->UIElements())
        if (row && row->GetProductData()->ID == "ClassicBurger") burger = row.Get();
    ASSERT_NE(burger, nullptr);
    game::ProductData& product = *burger->GetProductData();
    const float packPrice = product.PackPrice();
    // Each step names a handler of the card and the count expected after it. The steps share one
    // card, so every count builds on the one before and their order matters.
    struct Step {
        void (game::LaptopProductShopUIElement::*press)();
        int count;
    };
    // From the starting 1 the count goes up to 3 and back down to 0. The last press shows that it
    // stops there and does not turn negative.
    for (const Step& step : {Step{&game::LaptopProductShopUIElement::OnClickCountIncreaseButton, 2},
                             Step{&game::LaptopProductShopUIElement::OnClickCountIncreaseButton, 3},
                             Step{&game::LaptopProductShopUIElement::OnClickCountDecreaseButton, 2},
                             Step{&game::LaptopProductShopUIElement::OnClickCountDecreaseButton, 1},
                             Step{&game::LaptopProductShopUIElement::OnClickCountDecreaseButton, 0},
                             Step{&game::LaptopProductShopUIElement::OnClickCountDecreaseButton, 0}}) {
        (burger->*step.press)();
        EXPECT_EQ(burger->countText->text, std::to_string(step.count));
        // The price on the card is the pack price times the count, so it changes with every press
        // and reads as zero at a count of 0.
        EXPECT_EQ(burger->priceText->text, "$" + game::FloatExtensions::LargeFloatToString(
                                                     packPrice * static_cast<float>(step.count)));
    }
    burger->OnClickAddToCartButton();
    EXPECT_TRUE(screen.ProductDatasOnCart().empty()) << "a count of 0 adds nothing";

    // Products whose menus are all locked come after the rest and name the first menu to unlock.
    bool lockedSeen = false;
    for (const auto& row : screen.ProductShop()->UIElements()) {
        const bool locked = row->IsLocked();
        if (locked) {
            EXPECT_EQ(row->requirementLevelText->text,
                      "Unlock " + row->GetProductData()->AnyRequirementOrderDatas.front()->UnlockDisplayName);
            EXPECT_TRUE(row->requirementsPanel->IsActiveSelf());
            EXPECT_FALSE(row->defaultPanel->IsActiveSelf());
        }
        // Once a locked row has been seen, an unlocked one after it breaks the order. The flag is
        // updated only after this check, so the first locked row itself passes.
        EXPECT_FALSE(lockedSeen && !locked)
            << row->GetProductData()->ID << " is listed after a locked product";
        lockedSeen = lockedSeen || locked;
    }
    // Without at least one locked product the loop above would have proved nothing about order or
    // texts.
    EXPECT_TRUE(lockedSeen);

    // Furniture asks for its level, shown counted from 1.
    Script({"click \"Furniture Tab\""});
    for (const auto& row : screen.FurnitureShop()->UIElements()) {
        const game::FurnitureData& furniture = *row->GetFurnitureData();
        // Both values count from 0. A requirement of 2 locks the item at indexes 0 and 1 and is
        // shown to the player as level 3.
        const bool levelLocked = game::DataManager::CurrentLevelIndex() < furniture.RequirementLevel;
        EXPECT_EQ(row->requirementLevelText->Owner().IsActiveSelf(), levelLocked) << furniture.ID;
        if (levelLocked) {
            EXPECT_EQ(row->requirementLevelText->text,
                      "Reach Level " + std::to_string(furniture.RequirementLevel + 1));
        }
        // Exactly one of the two panels is visible on a row, whether it is locked or not.
        EXPECT_EQ(row->defaultPanel->IsActiveSelf(), !row->requirementsPanel->IsActiveSelf()) << furniture.ID;
    }
}

}  // namespace
