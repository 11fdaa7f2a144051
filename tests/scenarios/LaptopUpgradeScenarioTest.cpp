// The laptop's upgrade panel played headless: menus and expansions unlocked by clicks for money at once,
// the page, tab and requirement rules, and a long page that scrolls without building its rows again.
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <deque>
#include <filesystem>
#include <string>

#include "app/GameApp.h"
#include "engine/automation/Automation.h"
#include "engine/automation/Script.h"
#include "engine/input/Input.h"
#include "engine/persistence/PreferenceStore.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiSystem.h"
#include "game/cashier/CashierWorldUIManager.h"
#include "game/core/CustomerOrderData.h"
#include "game/core/DataManager.h"
#include "game/core/ExpandData.h"
#include "game/core/GlobalScriptableObjectsManager.h"
#include "game/core/ProductData.h"
#include "game/laptop/LaptopCategoryButtons.h"
#include "game/laptop/LaptopShopPages.h"
#include "game/laptop/LaptopUIManager.h"
#include "game/laptop/LaptopUpgradePages.h"
#include "game/player/Player.h"
#include "game/ui/UIManager.h"

namespace fs = std::filesystem;

namespace {

using Json = nlohmann::ordered_json;

// The two colours of a price: white while the money covers it, red while it does not.
const engine::Color kWhite(1, 1, 1, 1);
const engine::Color kRed(1, 0, 0, 1);

// Shares one way of working among the tests: commands go through Run, rows are found by their
// data's id, and objects of the laptop by name. Boot replaces the whole game, so rows and
// catalogue pointers have to be fetched again after it.
class LaptopUpgradeScenarioTest : public ::testing::Test {
protected:
    void SetUp() override {
        _dir = fs::temp_directory_path() / ("fryday-upgrade-" + std::to_string(::getpid()));
        fs::remove_all(_dir);
    }
    void TearDown() override {
        _game.reset();
        fs::remove_all(_dir);
    }
    // Boots on the data directory; a second call restarts the game on the same data.
    void Boot() {
        // The running game is destroyed before the next one is built, since both would work on the
        // same directory.
        _game.reset();
        app::Options options;
        options.headless = true;
        options.seed = 3;
        options.clock = "2026-06-01T09:00:00Z";
        options.dataDir = _dir;
        _game = std::make_unique<app::GameApp>(options);
        ASSERT_TRUE(_game->Boot());
        for (int i = 0; i < 1200 && !_game->Engine().FindFirst<game::Player>(); ++i) _game->Step();
        ASSERT_NE(_game->Engine().FindFirst<game::Player>(), nullptr);
        Steps(10);
        engine::Prefs(_game->Engine()).SetInt("IsTutorialCompleted", 1);
    }
    void Steps(int n) {
        for (int i = 0; i < n; ++i) _game->Step();
    }
    // Carries out the first command of the line, steps the frames it asks to wait, then runs its
    // remaining part. The two frames at the end let the interface settle, so callers can check the
    // result right away. A failure ends only this helper, not the calling test.
    void Run(const std::string& line) {
        auto parsed = engine::ParseScript(line);
        ASSERT_FALSE(parsed.error) << line;
        ASSERT_FALSE(parsed.commands.empty());
        engine::CommandOutcome outcome = _game->Automation().RunNow(parsed.commands.front());
        ASSERT_NE(outcome.kind, engine::CommandOutcome::Kind::Failed) << line << ": " << outcome.message;
        if (outcome.kind == engine::CommandOutcome::Kind::WaitFrames) Steps(static_cast<int>(outcome.amount));
        if (outcome.then) outcome.then();
        Steps(2);
    }
    Json Dump(const char* section) { return _game->Automation().Dump()[section]; }
    game::LaptopUIManager& Screen() { return *_game->Engine().FindFirst<game::LaptopUIManager>(true); }
    // Looks only below the laptop screen, so an object of the same name elsewhere in the scene is
    // not found. The first match in the walk wins; with no match the result is null.
    engine::SceneObject* Named(const std::string& name) {
        engine::SceneObject* found = nullptr;
        Screen().Owner().ForEachInHierarchy([&](engine::SceneObject& o) {
            if (!found && o.Name() == name) found = &o;
        });
        return found;
    }
    // A missing object or one without a button counts as not interactable, so a wrong name gives
    // false instead of a crash.
    bool Interactable(const std::string& buttonName) {
        engine::SceneObject* object = Named(buttonName);
        return object && object->Get<engine::ui::Button>() &&
               object->Get<engine::ui::Button>()->IsInteractable();
    }
    // Needs the laptop closed and the player free. It leaves the screen fully slid in on its first
    // page.
    void OpenLaptop() {
        Run("teleport 10.6 0 9.4");
        Run("aim Laptop");
        Steps(3);
        ASSERT_EQ(Dump("interaction")["target"], "Laptop");
        Run("key press E");
        Steps(40);  // the slide-in takes half a second
        ASSERT_TRUE(Dump("laptop")["open"].get<bool>());
    }
    // Finds the row that shows the data with this id, on the menus page or the expansions page.
    // Empty references are skipped, and the result is null when no row matches.
    template <class Row>
    Row* RowOf(const std::vector<engine::Ref<Row>>& rows, const std::string& id) {
        for (const auto& row : rows) {
            if (!row) continue;
            // The two row types reach their data through different methods. The choice has to be
            // made at compile time, because neither type would compile with the other's branch.
            if constexpr (std::is_same_v<Row, game::LaptopProductsUnlockUIElement>) {
                if (row->OrderData()->ID == id) return row.Get();
            } else {
                if (row->GetExpandData()->ID == id) return row.Get();
            }
        }
        return nullptr;
    }

    fs::path _dir;
    // A deque keeps its elements where they are when more are added at the end, so the pointers
    // handed to the catalogue stay valid; a vector could move them.
    std::deque<game::ProductData> _extraProducts;  // outlives the game, whose catalogue points at them
    std::unique_ptr<app::GameApp> _game;
};

// Buys one menu and one expansion, follows the effect on money, events, rows and the products
// page, then restarts on the same data to see what was kept.
TEST_F(LaptopUpgradeScenarioTest, UnlockingByClicksTakesThePriceAndLastsAfterARestart) {
    Boot();
    auto* catalogue = game::GlobalScriptableObjectsManager::Instance();
    game::CustomerOrderData& menu = *catalogue->FindCustomerOrderData("ColaCombo");
    game::ExpandData& patio = *catalogue->FindExpandData("SunnyPatio");
    game::ExpandData& hall = *catalogue->FindExpandData("DiningHall");
    ASSERT_FALSE(menu.IsUnlocked());
    ASSERT_FALSE(patio.IsUnlocked());
    // The later check of the hall's requirement text depends on this link between the two
    // expansions.
    ASSERT_EQ(hall.RequirementExpandData, &patio);
    // Index 1 is level 2 for the player: enough for the menu and the patio, but still one short
    // for the dining hall, so its level line can be checked as well.
    game::DataManager::SetCurrentLevelIndex(1);
    game::DataManager::SetCurrency(1000.0f);
    int menuEvents = 0;
    int patioEvents = 0;
    // An unlock adds 1 and a lock would add 100, so a final count of 1 proves a single event with
    // the right value.
    menu.OnUnlockedStatusChanged.Subscribe([&](bool unlocked) { menuEvents += unlocked ? 1 : 100; });
    patio.OnUnlockedStatusChanged.Subscribe([&](bool unlocked) { patioEvents += unlocked ? 1 : 100; });
    OpenLaptop();

    Run("click \"Upgrades Tab\"");
    Json laptop = Dump("laptop");
    EXPECT_EQ(laptop["panel"], "upgrade");
    EXPECT_EQ(laptop["page"], "menus");
    EXPECT_EQ(laptop["topTab"], "Upgrades Tab");
    EXPECT_EQ(laptop["sideTab"], "Menus Tab");
    ASSERT_TRUE(Interactable("ColaCombo Unlock Button"));
    Run("click \"ColaCombo Unlock Button\"");
    EXPECT_NEAR(game::DataManager::Currency(), 1000.0 - menu.UnlockPrice, 0.01);
    EXPECT_TRUE(menu.IsUnlocked());
    EXPECT_EQ(menuEvents, 1) << "the menu's linked objects hear of the unlock once";
    // The bought row trades its button for the unlocked note without the page being opened again.
    game::LaptopProductsUnlockUIElement* menuRow =
        RowOf(Screen().ProductsUnlock()->UIElements(), "ColaCombo");
    ASSERT_NE(menuRow, nullptr);
    EXPECT_TRUE(menuRow->unlockedInfoObject->IsActiveSelf());
    EXPECT_FALSE(menuRow->UnlockButton()->Owner().IsActiveSelf());

    Run("click \"Expansions Tab\"");
    EXPECT_EQ(Dump("laptop")["page"], "expansions");
    // The same row pointer is used before and after the patio is bought, which shows that the row
    // already on screen changes.
    game::LaptopExpandUIElement* hallRow = RowOf(Screen().ExpandPage()->UIElements(), "DiningHall");
    ASSERT_NE(hallRow, nullptr);
    EXPECT_TRUE(hallRow->requirementExpandText->Owner().IsActiveSelf());
    EXPECT_EQ(hallRow->requirementExpandText->text, "Unlock Sunny Patio");
    Run("click \"SunnyPatio Unlock Button\"");
    // Kept for the check after the restart, when the same amount has to come back from the save.
    const float left = 1000.0f - menu.UnlockPrice - patio.UnlockPrice;
    EXPECT_NEAR(game::DataManager::Currency(), left, 0.01);
    EXPECT_TRUE(patio.IsUnlocked());
    EXPECT_EQ(patioEvents, 1);
    EXPECT_FALSE(hallRow->requirementExpandText->Owner().IsActiveSelf())
        << "the expansion that waited for the patio loses that requirement at once";
    // The two requirements are shown on separate lines and go away separately. A required index of
    // 2 reads as level 3.
    EXPECT_TRUE(hallRow->requirementLevelText->Owner().IsActiveSelf()) << "it still needs its level";
    EXPECT_EQ(hallRow->requirementLevelText->text, "Reach Level 3");

    // The menu's products move up among the products on sale the next time that page shows.
    Run("click \"Products Tab\"");
    int colaPlace = -1;
    // Larger than any place a row can have here, so if no product were locked the comparison below
    // would still hold.
    int firstLocked = 1 << 20;
    for (const auto& row : Screen().ProductShop()->UIElements()) {
        // The place on screen is the sibling index. It is read from the objects, so the check does
        // not rely on the list of rows being in the same order.
        if (row->GetProductData()->ID == "Cola") colaPlace = row->Owner().SiblingIndex();
        if (row->IsLocked()) firstLocked = std::min(firstLocked, row->Owner().SiblingIndex());
    }
    ASSERT_GE(colaPlace, 0);
    EXPECT_LT(colaPlace, firstLocked) << "Cola is shown before every product still locked";

    // The same data after a restart: the money and both unlocks stayed.
    Boot();
    // The restart replaced the game, so the catalogue is asked again and the references taken at
    // the top are not used from here on.
    catalogue = game::GlobalScriptableObjectsManager::Instance();
    EXPECT_NEAR(game::DataManager::Currency(), left, 0.01);
    EXPECT_TRUE(catalogue->FindCustomerOrderData("ColaCombo")->IsUnlocked());
    EXPECT_TRUE(catalogue->FindExpandData("SunnyPatio")->IsUnlocked());
    // One expansion that was never bought has to stay locked, or a load that unlocked everything
    // would pass too.
    EXPECT_FALSE(catalogue->FindExpandData("DiningHall")->IsUnlocked());
    OpenLaptop();
    Run("click \"Menus Tab\"");
    // The old pointer belonged to a row of the previous game.
    menuRow = RowOf(Screen().ProductsUnlock()->UIElements(), "ColaCombo");
    ASSERT_NE(menuRow, nullptr);
    EXPECT_TRUE(menuRow->unlockedInfoObject->IsActiveSelf());
    // A product of the unlocked menu is now sold on the products page.
    Run("click \"Products Tab\"");
    for (const auto& row : Screen().ProductShop()->UIElements())
        if (row->GetProductData()->ID == "Cola") {
            EXPECT_FALSE(row->IsLocked());
        }
}

// Covers how rows are filled from the catalogue, then the two things that govern them: the level,
// taken in when a page is shown, and the money, followed at every change.
TEST_F(LaptopUpgradeScenarioTest, RowsFollowTheLevelAndTheMoney) {
    Boot();
    auto* catalogue = game::GlobalScriptableObjectsManager::Instance();
    OpenLaptop();
    Run("click \"Menus Tab\"");
    game::LaptopUIManager& screen = Screen();
    // A reference to the page's own list, so the loops below look at the rows as they are after
    // each change of tab.
    const auto& menuRows = screen.ProductsUnlock()->UIElements();
    // Every menu but the catalogue's first, in catalogue order.
    ASSERT_EQ(menuRows.size(), catalogue->CustomerOrderDatas.size() - 1);
    // Row i shows menu i + 1, because the catalogue's first menu has no row.
    for (std::size_t i = 0; i < menuRows.size(); ++i) {
        EXPECT_EQ(menuRows[i]->OrderData(), catalogue->CustomerOrderDatas[i + 1]);
        EXPECT_EQ(menuRows[i]->titleText->text, catalogue->CustomerOrderDatas[i + 1]->UnlockDisplayName);
    }
    // One product line per product, the rest hidden.
    game::LaptopProductsUnlockUIElement& cola = *RowOf(menuRows, "ColaCombo");
    const std::size_t products = cola.OrderData()->ProductDatas.size();
    // The row has a set of product lines of its own; those beyond the menu's number of products
    // are switched off, so no empty line shows.
    for (std::size_t i = 0; i < cola.menuOptionUIElements.size(); ++i)
        EXPECT_EQ(cola.menuOptionUIElements[i]->Owner().IsActiveSelf(), i < products) << i;
    EXPECT_EQ(cola.menuOptionUIElements[0]->nameText->text, cola.OrderData()->ProductDatas[0]->DisplayName);
    EXPECT_EQ(cola.priceText->text, "$100.00");

    // The level requirement, read again each time the page is shown.
    struct LevelCase {
        int levelIndex;
    };
    // The indexes run from the lowest level to a high one, so requirements are met one after
    // another as the cases go on.
    for (const LevelCase c : {LevelCase{0}, LevelCase{2}, LevelCase{3}, LevelCase{6}}) {
        SCOPED_TRACE(c.levelIndex);
        game::DataManager::SetCurrentLevelIndex(c.levelIndex);
        // Both tabs are clicked after the level has changed, because the rows take in the level
        // when their page is shown. Going to the expansions first and back brings both pages up to
        // date.
        Run("click \"Expansions Tab\"");
        Run("click \"Menus Tab\"");
        for (const auto& row : menuRows) {
            // Unlocked means the index has reached the requirement, not passed it. With a
            // requirement of 2 the row is locked at index 0, open at 2, and asks for level 3 while
            // locked.
            const int required = row->OrderData()->RequirementLevel;
            const bool locked = c.levelIndex < required;
            EXPECT_EQ(row->requirementLevelText->Owner().IsActiveSelf(), locked) << row->OrderData()->ID;
            EXPECT_EQ(row->requirementsPanel->IsActiveSelf(), locked);
            EXPECT_EQ(row->defaultPanel->IsActiveSelf(), !locked);
            if (locked) {
                EXPECT_EQ(row->requirementLevelText->text, "Reach Level " + std::to_string(required + 1));
            }
        }
        // The expansions page is hidden again by now, but its rows keep what they were given when
        // it was shown a moment ago.
        for (const auto& row : screen.ExpandPage()->UIElements()) {
            const game::ExpandData& expansion = *row->GetExpandData();
            const bool levelLocked = c.levelIndex < expansion.RequirementLevel;
            // An expansion may need another one first. Level and expansion each have their own
            // line, and the normal panel appears only when neither is missing.
            const bool expandLocked =
                expansion.RequirementExpandData && !expansion.RequirementExpandData->IsUnlocked();
            EXPECT_EQ(row->requirementLevelText->Owner().IsActiveSelf(), levelLocked) << expansion.ID;
            EXPECT_EQ(row->requirementExpandText->Owner().IsActiveSelf(), expandLocked) << expansion.ID;
            EXPECT_EQ(row->defaultPanel->IsActiveSelf(), !(levelLocked || expandLocked)) << expansion.ID;
        }
    }

    // The unlock button and its price follow the money live, shown page or not.
    game::DataManager::SetCurrentLevelIndex(1);
    Run("click \"Menus Tab\"");
    const float price = cola.OrderData()->UnlockPrice;
    struct MoneyCase {
        float money;
        bool affordable;
    };
    // The cases sit around the boundary: half a dollar short fails, the exact price is enough, and
    // the fall back to 0 shows that the button and the colour also return.
    for (const MoneyCase c : {MoneyCase{price - 0.5f, false}, MoneyCase{price, true},
                              MoneyCase{price + 900, true}, MoneyCase{0, false}}) {
        SCOPED_TRACE(c.money);
        // No click or frame follows, so the rows have to react to the change of money itself.
        game::DataManager::SetCurrency(c.money);
        EXPECT_EQ(cola.UnlockButton()->IsInteractable(), c.affordable);
        EXPECT_EQ(cola.priceText->color, c.affordable ? kWhite : kRed);
        // These rows lie on the page that is not shown, and they still follow. Their buttons
        // depend on the money alone; level and expansion requirements are shown by the panels
        // instead.
        for (const auto& row : screen.ExpandPage()->UIElements())
            EXPECT_EQ(row->UnlockButton()->IsInteractable(), c.money >= row->GetExpandData()->UnlockPrice);
    }
    // Too little money unlocks nothing; exactly the price unlocks and leaves nothing.
    game::DataManager::SetCurrency(price - 0.5f);
    // The handler is called past the disabled button, so it has to check the money itself before
    // it unlocks or takes anything.
    cola.OnClickUnlockButton();
    EXPECT_FALSE(cola.OrderData()->IsUnlocked());
    EXPECT_FLOAT_EQ(game::DataManager::Currency(), price - 0.5f);
    game::DataManager::SetCurrency(price);
    Run("click \"ColaCombo Unlock Button\"");
    EXPECT_TRUE(cola.OrderData()->IsUnlocked());
    EXPECT_FLOAT_EQ(game::DataManager::Currency(), 0.0f);
    // The unlock is already in the store under the menu's own key while the game runs; the default
    // of 0 would show if nothing had been written.
    EXPECT_EQ(engine::Prefs(_game->Engine()).GetInt(cola.OrderData()->IsUnlockedKey(), 0), 1);
}

// Follows the tabs from page to page, then the calls the tutorial uses to shut, open and hide
// them, and last what closing and opening the laptop puts back.
TEST_F(LaptopUpgradeScenarioTest, TabsLeadToTheirPagesAndTheTutorialCanNarrowThem) {
    Boot();
    game::UIManager* mainUi = game::UIManager::ExistingInstance();
    ASSERT_NE(mainUi, nullptr);
    // The strip of customers' bubbles, wherever the main screen puts it.
    engine::SceneObject* strip = mainUi->MessageBubbleInfoLabelsScrollViewObject.Get();
    // When the main screen has no strip, one is created and handed to it, so there is an object
    // for the laptop to hide and show.
    if (!strip) {
        strip = &_game->Engine().CreateObject("Message Bubble Strip", &mainUi->Owner());
        mainUi->MessageBubbleInfoLabelsScrollViewObject = strip;
    }
    // Made visible first, so that finding it hidden below can only come from opening the laptop.
    strip->SetActive(true);
    OpenLaptop();
    EXPECT_FALSE(strip->IsActiveSelf()) << "the bubble strip hides while the laptop is open";
    struct Case {
        const char* click;
        const char* panel;
        const char* page;
        const char* topTab;
        const char* sideTab;
    };
    // Each case starts on the page the one before it left, so the order matters. A side tab also
    // moves the top tab to its own group, and a top tab leads to the first page of its group:
    // products for the shop, menus for the upgrades.
    const Case cases[] = {
        {nullptr, "shop", "products", "Shop Tab", "Products Tab"},  // as it opens
        {"Furniture Tab", "shop", "furniture", "Shop Tab", "Furniture Tab"},
        {"Menus Tab", "upgrade", "menus", "Upgrades Tab", "Menus Tab"},
        {"Expansions Tab", "upgrade", "expansions", "Upgrades Tab", "Expansions Tab"},
        {"Shop Tab", "shop", "products", "Shop Tab", "Products Tab"},
        {"Upgrades Tab", "upgrade", "menus", "Upgrades Tab", "Menus Tab"},
        {"Products Tab", "shop", "products", "Shop Tab", "Products Tab"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.click ? c.click : "opening");
        if (c.click) Run(std::string("click \"") + c.click + "\"");
        const Json laptop = Dump("laptop");
        EXPECT_EQ(laptop["panel"], c.panel);
        EXPECT_EQ(laptop["page"], c.page);
        EXPECT_EQ(laptop["topTab"], c.topTab);
        EXPECT_EQ(laptop["sideTab"], c.sideTab);
    }

    game::LaptopUIManager& screen = Screen();
    const auto& sides = screen.SideCategoryButtons();
    const auto& tops = screen.TopCategoryButtons();
    ASSERT_EQ(sides.size(), 4u);
    ASSERT_EQ(tops.size(), 2u);
    // A side button's own press leaves the top buttons as they were.
    sides[2]->OnClickButton();
    // This press was sent to the button's own method, not through its click event. The mark moves
    // within the side tabs, and the top tab set by the last case stays pressed.
    EXPECT_TRUE(sides[2]->IsPressed());
    EXPECT_FALSE(sides[0]->IsPressed());
    EXPECT_TRUE(tops[0]->IsPressed());

    // The tutorial shuts every tab but the second side one, which leads to the menus.
    screen.DisableAllTopAndSideCategoryButtons();
    for (const auto& b : sides) EXPECT_FALSE(b->Button()->IsInteractable());
    for (const auto& b : tops) EXPECT_FALSE(b->Button()->IsInteractable());
    screen.EnableTargetIndexSideCategoryButton(1);
    // Shutting came first for a reason: the call opens a single tab and leaves the others as it
    // finds them.
    for (std::size_t i = 0; i < sides.size(); ++i) EXPECT_EQ(sides[i]->Button()->IsInteractable(), i == 1);
    engine::SceneObject& menusParent = *screen.ProductsUnlock()->Owner().Parent();
    EXPECT_FALSE(menusParent.IsActive()) << "the tutorial waits for the menus page's parent to show";
    // Raising the event reaches the listeners of a real click, so the page changes, which the
    // direct press above was not checked for.
    sides[1]->Button()->OnClick.Raise();
    EXPECT_EQ(Dump("laptop")["page"], "menus");
    EXPECT_TRUE(menusParent.IsActive());
    screen.EnableAllTopAndSideCategoryButtons();
    for (const auto& b : sides) EXPECT_TRUE(b->Button()->IsInteractable());
    for (const auto& b : tops) EXPECT_TRUE(b->Button()->IsInteractable());
    screen.HideAllSideCategoryButtons();
    // The tabs are taken off the screen here, not merely disabled; the next opening of the laptop
    // has to undo this.
    for (const auto& b : sides) EXPECT_FALSE(b->Owner().IsActiveSelf());

    Run("click \"Laptop Close Button\"");
    // Only the two frames inside Run have passed since the click, far less than the slide takes,
    // so the strip does not wait for the laptop to be gone.
    EXPECT_TRUE(strip->IsActiveSelf()) << "closing shows the strip again at once";
    // The laptop has to finish sliding out before it can be opened again.
    Steps(30);
    OpenLaptop();
    for (const auto& b : sides) EXPECT_TRUE(b->Owner().IsActiveSelf()) << "opening shows the side tabs again";
    EXPECT_EQ(Dump("laptop")["page"], "products") << "every opening starts on the first page";
}

// Fills the products page up to fifty cards, scrolls to the end with the wheel, buys from the last
// card, and checks that changing tabs keeps the very same row objects.
TEST_F(LaptopUpgradeScenarioTest, APageOfFiftyRowsScrollsWithoutBuildingItsRowsAgain) {
    Boot();
    auto* catalogue = game::GlobalScriptableObjectsManager::Instance();
    const game::ProductData& model = *catalogue->FindProductData("ClassicBurger");
    // The catalogue has to grow before the laptop opens, so that the page shows every product from
    // the start.
    while (catalogue->ProductDatas.size() < 50) {
        game::ProductData& extra = _extraProducts.emplace_back();
        // The element is already counted in the size, so ids begin at Extra1. They have to differ,
        // because buttons are found by names that contain the product's id.
        extra.ID = "Extra" + std::to_string(_extraProducts.size());
        extra.DisplayName = "Extra " + std::to_string(_extraProducts.size());
        // Only what the shop needs is taken from the burger; the remaining fields keep their
        // defaults.
        extra.Type = model.Type;
        extra.BuyPrice = model.BuyPrice;
        extra.PackPrefab = model.PackPrefab;
        extra.Prefab = model.Prefab;
        catalogue->ProductDatas.push_back(&extra);
    }
    OpenLaptop();
    game::LaptopProductShopUIManager& page = *Screen().ProductShop();
    ASSERT_EQ(page.UIElements().size(), 50u);
    // The addresses are remembered here and compared at the end; equal ids alone would not reveal
    // rows that had been built anew.
    std::vector<game::LaptopProductShopUIElement*> built;
    for (const auto& row : page.UIElements()) built.push_back(row.Get());

    auto* scroll = page.Owner().Get<engine::ui::ScrollRect>();
    ASSERT_NE(scroll, nullptr);
    engine::ui::UiSystem* ui = engine::ui::UiSystem::Current();
    auto* input = _game->Engine().Service<engine::InputSystem>();
    ASSERT_NE(input, nullptr);
    // The pointer over the first card, then the wheel, as a player reads down the list.
    const auto over = ui->CheckClickable(*Named(built.front()->AddToCartButton()->Owner().Name()));
    // The result also gives the point to aim at, so the pointer goes where the button can really
    // be hit.
    ASSERT_TRUE(over.ok) << over.reason;
    input->QueueMouseMotion({0, 0}, over.point);
    Steps(2);
    const float top = scroll->content->AnchoredPosition().y;
    // One notch a frame for 200 frames is meant to be more than the page needs; the surplus must
    // not push it past its end.
    for (int i = 0; i < 200; ++i) {
        input->QueueMouseWheel({0, -1});
        Steps(1);
    }
    Steps(5);
    // Scrolling down moves the content upwards, so its y grows from the value read before the
    // wheel.
    EXPECT_GT(scroll->content->AnchoredPosition().y, top + 3000.0f) << "fifty cards make a long page";
    // A normalized position of 0 is the bottom of the list and 1 is the top.
    EXPECT_NEAR(scroll->NormalizedPosition().y, 0.0f, 1e-3f) << "the wheel reaches the last row";
    // The last card is now inside the view and can be pressed.
    engine::SceneObject* lastButton = Named(built.back()->AddToCartButton()->Owner().Name());
    // Found by the name of the last row's own button, so the click below goes through the same
    // lookup by name as every other click.
    ASSERT_NE(lastButton, nullptr);
    EXPECT_TRUE(ui->CheckClickable(*lastButton).ok);
    Run("click \"" + lastButton->Name() + "\"");
    ASSERT_EQ(Screen().ProductDatasOnCart().size(), 1u);
    EXPECT_EQ(Screen().ProductDatasOnCart().front(), built.back()->GetProductData());

    // Showing the page again refills the same rows.
    Run("click \"Furniture Tab\"");
    Run("click \"Products Tab\"");
    ASSERT_EQ(page.UIElements().size(), 50u);
    // Comparing pointers proves that the rows are the same objects in the same places, not new
    // ones with equal content.
    for (std::size_t i = 0; i < built.size(); ++i) EXPECT_EQ(page.UIElements()[i].Get(), built[i]);
    // Counting the children catches rows left over in the scene that the page's own list no longer
    // mentions.
    EXPECT_EQ(page.uiElementsParent->ChildCount(), 50u);
}

}  // namespace
