#include "game/content/LaptopContent.h"

#include <chrono>
#include <cmath>
#include <string>

#include "engine/automation/Automation.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/core/WallClock.h"
#include "engine/physics/Collider.h"
#include "engine/render/MeshBuilder.h"
#include "engine/render/MeshRenderer.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/LayoutGroup.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"
#include "game/content/ScreensKit.h"
#include "game/core/FurnitureData.h"
#include "game/core/ProductData.h"
#include "game/core/SaveDateTime.h"
#include "game/laptop/Laptop.h"
#include "game/laptop/LaptopCategoryButtons.h"
#include "game/laptop/LaptopOrderManager.h"
#include "game/laptop/LaptopOrderUIElement.h"
#include "game/laptop/LaptopOrderUIManager.h"
#include "game/laptop/LaptopShopPages.h"
#include "game/laptop/LaptopUIManager.h"
#include "game/ui/UiTheme.h"

namespace game {
namespace {

using engine::Color;
using engine::Json;
using engine::SceneObject;
using engine::Vec2;
using namespace engine::ui;
using Palette = UiTheme::Palette;
using Type = UiTheme::Type;

constexpr const char* kOrderElementTemplate = "Laptop Order UI Element";
constexpr const char* kProductRowTemplate = "Laptop Product Shop UI Element";
constexpr const char* kFurnitureRowTemplate = "Laptop Furniture Shop UI Element";
constexpr const char* kLaptopSpot = "Laptop Spot";
constexpr Vec2 kCardSize{300, 380};
const Color kWebBackground = Color::Hex(0xF6F4F1);
const Color kChrome = Color::Hex(0x2B2733);
constexpr const char* kPackageSpawnPoint = "Package Spawn Point";
constexpr float kOrderRowWidth = 330.0f;
constexpr float kOrderRowHeight = 62.0f;

// Short waits first, so the first orders arrive while the player is still learning; then longer ones.
const std::vector<float> kDefaultDurations{20.0f, 30.0f, 45.0f, 60.0f, 90.0f, 120.0f};

void BuildOrderElement(SceneObject& root) {
    LaptopOrderUIElement& element = root.AddComponent<LaptopOrderUIElement>();
    Image& pill = kit::Box(root, "Order Pill", Color::Hex(0x231E2B, 0.72f), -1);
    pill.raycastTarget = false;
    Text& icon = kit::Label(pill.Owner(), "Order Icon", "\u25A0", Type::Body, Palette::OnDark,
                            TextAnchor::MiddleCenter);
    kit::Place(icon.Owner(), {0, 0.5f}, {12, 0}, {44, 44});
    Text& timer = kit::Label(pill.Owner(), "Timer Text", "00:00", Type::Body, Palette::OnDark,
                             TextAnchor::MiddleLeft, true);
    kit::Place(timer.Owner(), {0, 0.5f}, {62, 0}, {120, 48});
    timer.wrap = false;
    Button& hurry = kit::MakeButton(pill.Owner(), "Energy Button", "5", kit::ButtonStyle::Accent,
                                    kit::CallOn(element, &LaptopOrderUIElement::OnClickEnergyButton));
    kit::Place(hurry.Owner(), {1, 0.5f}, {-8, 0}, {130, 48});
    Text* label = kit::ButtonLabel(hurry.Owner());
    if (label) {
        label->text = "5";
        label->Owner().SetName("Energy Text");
    }
    Text& bolt = kit::Label(hurry.Owner(), "Energy Icon", "\u26A1", Type::Caption, Palette::Ink,
                            TextAnchor::MiddleLeft, true);
    kit::Place(bolt.Owner(), {0, 0.5f}, {10, 0}, {30, 40});
    element.timerText = &timer;
    element.energyButton = &hurry;
    element.energyText = label;
}

double SecondsLeft(engine::WallClock::TimePoint time) {
    return std::chrono::duration<double>(time - engine::WallClock::UtcNow()).count();
}

Json OrdersDump() {
    Json out = Json::array();
    LaptopOrderManager* manager = engine::FindFirst<LaptopOrderManager>(true);
    if (!manager) return out;
    LaptopOrderUIManager* ui = engine::FindFirst<LaptopOrderUIManager>(true);
    for (const LaptopOrder& order : manager->Orders()) {
        Json entry = Json::object();
        entry["id"] = order.ID;
        const auto underscore = order.ID.rfind('_');
        entry["number"] = underscore == std::string::npos ? -1 : std::atoi(order.ID.c_str() + underscore + 1);
        Json products = Json::array();
        for (const ProductData* product : order.ProductDatas)
            if (product) products.push_back(product->ID);
        Json furniture = Json::array();
        for (const FurnitureData* piece : order.FurnitureDatas)
            if (piece) furniture.push_back(piece->ID);
        entry["products"] = std::move(products);
        entry["furniture"] = std::move(furniture);
        entry["deliveryTime"] = engine::WallClock::ToIso8601(order.CompleteTime);
        const double left = SecondsLeft(order.CompleteTime);
        entry["secondsLeft"] = std::round(std::max(0.0, left) * 10.0) / 10.0;
        Json countdown = nullptr;
        if (ui)
            for (LaptopOrderUIElement* element : ui->Elements())
                if (element->OrderID() == order.ID && element->timerText)
                    countdown = element->timerText->text;
        entry["countdown"] = std::move(countdown);
        out.push_back(std::move(entry));
    }
    return out;
}

Text& CardLabel(SceneObject& parent, const std::string& name, const std::string& text, float size, Vec2 at,
                Vec2 box, const Color& color, TextAnchor anchor, bool bold = false) {
    Text& label = kit::Label(parent, name, text, size, color, anchor, bold);
    kit::Place(label.Owner(), {0.5f, 1}, at, box);
    label.wrap = false;
    label.bestFit = true;
    label.minFontSize = 14;
    return label;
}

// The controls every shop card has: a count with - and +, the price of the count and the add button.
struct CountControls {
    Text* count = nullptr;
    Text* price = nullptr;
    Button* add = nullptr;
};

template <class Row>
CountControls AddCountControls(SceneObject& panel, Row& row, const std::string& prefix) {
    CountControls out;
    Button& minus =
        kit::MakeButton(panel, prefix + " Count Decrease Button", "\u2212", kit::ButtonStyle::Secondary,
                        kit::CallOn(row, &Row::OnClickCountDecreaseButton));
    kit::Place(minus.Owner(), {0.5f, 0}, {-95, 92}, {56, 50});
    Text& count = kit::Label(panel, prefix + " Count Text", "1", Type::Body, Palette::Ink,
                             TextAnchor::MiddleCenter, true);
    kit::Place(count.Owner(), {0.5f, 0}, {0, 92}, {110, 50});
    Button& plus = kit::MakeButton(panel, prefix + " Count Increase Button", "+", kit::ButtonStyle::Secondary,
                                   kit::CallOn(row, &Row::OnClickCountIncreaseButton));
    kit::Place(plus.Owner(), {0.5f, 0}, {95, 92}, {56, 50});
    Text& price = kit::Label(panel, prefix + " Price Text", "$0.00", Type::Label, Palette::Money,
                             TextAnchor::MiddleCenter, true);
    kit::Place(price.Owner(), {0.5f, 0}, {0, 150}, {260, 44});
    Button& add = kit::MakeButton(panel, prefix + " Add To Cart Button", "ADD TO CART",
                                  kit::ButtonStyle::Primary, kit::CallOn(row, &Row::OnClickAddToCartButton));
    kit::Place(add.Owner(), {0.5f, 0}, {0, 16}, {260, 64});
    out.count = &count;
    out.price = &price;
    out.add = &add;
    return out;
}

// The card's frame: a white rounded card with a soft shadow, the product picture on top.
SceneObject& CardFrame(SceneObject& root, const std::string& name, const Color& tint,
                       const std::string& initial, Image*& icon) {
    kit::Place(root, {0, 1}, {0, 0}, kCardSize);
    SceneObject& card = kit::Card(root, name + " Card", kCardSize, Palette::Card);
    Image& picture = kit::Box(card, name + " Icon", tint, UiTheme::Radius::Medium);
    kit::Place(picture.Owner(), {0.5f, 1}, {0, -14}, {120, 96});
    picture.raycastTarget = false;
    Text& letter = kit::Label(picture.Owner(), name + " Icon Letter", initial, Type::Heading, Palette::OnDark,
                              TextAnchor::MiddleCenter, true);
    letter.wrap = false;
    icon = &picture;
    return card;
}

void BuildProductRow(SceneObject& root) {
    root.SetName("Product Row");
    LaptopProductShopUIElement& row = root.AddComponent<LaptopProductShopUIElement>();
    Image* icon = nullptr;
    SceneObject& card = CardFrame(root, "Product", Palette::Brand, "P", icon);
    row.productIconImage = icon;
    row.productNameText = &CardLabel(card, "Product Name Text", "", Type::Body, {0, -116}, {280, 36},
                                     Palette::Ink, TextAnchor::MiddleCenter, true);
    row.productCountText = &CardLabel(card, "Product Count Text", "x0", Type::Caption, {-70, -150}, {120, 28},
                                      Palette::InkSoft, TextAnchor::MiddleCenter);
    row.productUnitPriceText = &CardLabel(card, "Product Unit Price Text", "$0.00", Type::Caption, {70, -150},
                                          {120, 28}, Palette::InkSoft, TextAnchor::MiddleCenter);
    SceneObject& panel = kit::Node(card, "Default Panel");
    row.defaultPanel = &panel;
    // The page names the card and its buttons after the product, so each has a name of its own.
    CountControls controls = AddCountControls(panel, row, "Product");
    row.countText = controls.count;
    row.priceText = controls.price;
    row.addToCartButton = controls.add;
    SceneObject& lock = kit::Node(card, "Requirements Panel");
    row.requirementsPanel = &lock;
    Image& shade = kit::Box(lock, "Requirements Shade", Color::Hex(0x2B2733, 0.08f), UiTheme::Radius::Medium);
    kit::Place(shade.Owner(), {0.5f, 0}, {0, 14}, {270, 150});
    row.requirementLevelText = &CardLabel(lock, "Requirement Level Text", "", Type::Body, {0, -260},
                                          {270, 60}, Palette::BrandDark, TextAnchor::MiddleCenter, true);
    lock.SetActive(false);
}

void BuildFurnitureRow(SceneObject& root) {
    root.SetName("Furniture Row");
    LaptopFurnitureShopUIElement& row = root.AddComponent<LaptopFurnitureShopUIElement>();
    Image* icon = nullptr;
    SceneObject& card = CardFrame(root, "Furniture", Palette::Level, "F", icon);
    row.furnitureIconImage = icon;
    row.furnitureNameText = &CardLabel(card, "Furniture Name Text", "", Type::Body, {0, -116}, {280, 36},
                                       Palette::Ink, TextAnchor::MiddleCenter, true);
    row.furnitureDescriptionText =
        &CardLabel(card, "Furniture Description Text", "", Type::Caption - 4, {0, -150}, {280, 28},
                   Palette::InkSoft, TextAnchor::MiddleCenter);
    SceneObject& panel = kit::Node(card, "Default Panel");
    row.defaultPanel = &panel;
    CountControls controls = AddCountControls(panel, row, "Furniture");
    row.countText = controls.count;
    row.priceText = controls.price;
    SceneObject& lock = kit::Node(card, "Requirements Panel");
    row.requirementsPanel = &lock;
    row.requirementLevelText = &CardLabel(lock, "Requirement Level Text", "", Type::Body, {0, -200},
                                          {270, 50}, Palette::BrandDark, TextAnchor::MiddleCenter, true);
    row.requirementExpandText = &CardLabel(lock, "Requirement Expand Text", "", Type::Body, {0, -250},
                                           {270, 50}, Palette::BrandDark, TextAnchor::MiddleCenter, true);
    lock.SetActive(false);
}

// A page: a scrolling grid of cards, three to a row.
template <class Page>
Page& BuildPage(SceneObject& panel, const std::string& name, const std::string& rowTemplate) {
    SceneObject& page = kit::Node(panel, name);
    Page& manager = page.AddComponent<Page>();
    SceneObject& viewport = kit::Node(page, name + " Viewport");
    auto& viewportRect = *viewport.Get<RectTransform>();
    viewport.AddComponent<RectMask2D>();
    ScrollRect& scroll = page.AddComponent<ScrollRect>();
    SceneObject& content = engine::Engine::Current().CreateObject(name + " Content", &viewport);
    RectTransform& contentRect = content.AddComponent<RectTransform>();
    contentRect.SetAnchors({0, 1}, {1, 1});
    contentRect.SetPivot({0.5f, 1});
    contentRect.SetSizeDelta({0, 2400});
    GridLayoutGroup& grid = content.AddComponent<GridLayoutGroup>();
    grid.cellSize = kCardSize;
    grid.spacing = {26, 26};
    grid.constraint = GridConstraint::FixedColumnCount;
    grid.constraintCount = 3;
    scroll.content = &contentRect;
    scroll.viewport = &viewportRect;
    scroll.horizontal = false;
    manager.uiElementPrefab = rowTemplate;
    manager.uiElementsParent = &content;
    page.SetActive(false);
    return manager;
}

Button& Tab(SceneObject& parent, const std::string& name, const std::string& label, Vec2 anchor, Vec2 at,
            Vec2 size) {
    Button& tab = kit::MakeButton(parent, name, label, kit::ButtonStyle::Ghost, {});
    kit::Place(tab.Owner(), anchor, at, size);
    return tab;
}

Json LaptopDump() {
    Json out = Json::object();
    LaptopUIManager* ui = engine::FindFirst<LaptopUIManager>(true);
    if (!ui) return nullptr;
    out["open"] = ui->IsShown();
    std::string panel;
    if (ui->shopPanel && ui->shopPanel->IsActiveSelf()) panel = "shop";
    if (ui->upgradePanel && ui->upgradePanel->IsActiveSelf()) panel = "upgrade";
    out["panel"] = panel;
    std::string page;
    if (ui->ProductShop() && ui->ProductShop()->Owner().IsActiveSelf()) page = "products";
    if (ui->FurnitureShop() && ui->FurnitureShop()->Owner().IsActiveSelf()) page = "furniture";
    out["page"] = page;
    Json products = Json::array();
    for (const ProductData* product : ui->ProductDatasOnCart()) products.push_back(product->ID);
    Json furniture = Json::array();
    for (const FurnitureData* piece : ui->FurnitureDatasOnCart()) furniture.push_back(piece->ID);
    out["cartProducts"] = std::move(products);
    out["cartFurniture"] = std::move(furniture);
    out["total"] = std::round(static_cast<double>(ui->GetCartTotalPrice()) * 100.0) / 100.0;
    out["totalText"] = ui->cartTotalPriceText ? Json(ui->cartTotalPriceText->text) : Json(nullptr);
    out["totalAffordable"] = ui->cartTotalPriceInnerText
                                 ? Json(ui->cartTotalPriceInnerText->color == Color(1, 1, 1, 1))
                                 : Json(nullptr);
    out["buyAllInteractable"] = ui->BuyAllCartButton() ? ui->BuyAllCartButton()->IsInteractable() : false;
    return out;
}

void BuildLaptopObject(SceneObject& levelRoot) {
    SceneObject* spot = nullptr;
    levelRoot.ForEachInHierarchy([&](SceneObject& o) {
        if (!spot && o.Name() == kLaptopSpot) spot = &o;
    });
    if (!spot) {
        engine::Log::Warning("Level data: no \"Laptop Spot\" marker; the restaurant has no laptop");
        return;
    }
    SceneObject& laptopObject = engine::Engine::Current().CreateObject("Laptop", spot);
    Laptop& laptop = laptopObject.AddComponent<Laptop>();
    laptop.displayName = "Laptop";
    auto& collider = laptopObject.AddComponent<engine::BoxCollider>();
    collider.size = {0.5f, 0.34f, 0.4f};
    collider.center = {0.0f, 0.17f, 0.0f};
    collider.navigation = engine::NavigationRole::Ignored;
    // Base and lid; the lid leans back, its screen lit.
    SceneObject& base = engine::Engine::Current().CreateObject("Laptop Base", &laptopObject);
    base.GetTransform().SetLocalPosition({0.0f, 0.012f, 0.0f});
    base.GetTransform().SetLocalScale({0.46f, 0.024f, 0.32f});
    base.AddComponent<engine::MeshRenderer>(engine::SharedMesh(engine::Primitive::Box),
                                            engine::Material::Colored(Color::Hex(0x3A3F4A), "Laptop Shell"));
    SceneObject& lid = engine::Engine::Current().CreateObject("Laptop Lid", &laptopObject);
    lid.GetTransform().SetLocalPosition({0.0f, 0.16f, -0.17f});
    lid.GetTransform().SetLocalRotation(engine::math::Euler(-15.0f, 0.0f, 0.0f));
    lid.GetTransform().SetLocalScale({0.46f, 0.3f, 0.02f});
    engine::Material screen = engine::Material::Colored(Color::Hex(0x6FC3FF), "Laptop Screen");
    screen.emissive = Color::Hex(0x3A78A8);
    lid.AddComponent<engine::MeshRenderer>(engine::SharedMesh(engine::Primitive::Box), screen);
    auto& outline = laptopObject.AddComponent<engine::Outline>();
    outline.color = Color::Hex(0xFFC23D);
    outline.width = 0.02f;
    laptop.outline = &outline;
}

}  // namespace

void RegisterLaptop(engine::Engine& engine) {
    engine.GetTemplates().Register(kOrderElementTemplate, [](SceneObject& root) {
        kit::Place(root, {0, 1}, {0, 0}, {kOrderRowWidth, kOrderRowHeight});
        BuildOrderElement(root);
    });
    engine.GetTemplates().Register(kProductRowTemplate, BuildProductRow);
    engine.GetTemplates().Register(kFurnitureRowTemplate, BuildFurnitureRow);
    if (engine::Automation* automation = engine.Service<engine::Automation>()) {
        automation->AddDumpSection("orders", OrdersDump);
        automation->AddDumpSection("laptop", LaptopDump);
    }
}

void BuildLaptopShop(SceneObject& levelRoot, const Json& data) {
    SceneObject* point = nullptr;
    levelRoot.ForEachInHierarchy([&](SceneObject& o) {
        if (!point && o.Name() == kPackageSpawnPoint) point = &o;
    });
    if (!point)
        engine::Log::Warning("Level data: no \"Package Spawn Point\" marker; orders cannot be delivered");
    BuildLaptopObject(levelRoot);
    SceneObject& object = engine::Engine::Current().CreateObject("Laptop Order Manager", &levelRoot);
    LaptopOrderManager& manager = object.AddComponent<LaptopOrderManager>();
    manager.packageSpawnPoint = point;
    manager.orderDurationsByOrderNo = kDefaultDurations;
    if (data.is_object()) {
        const auto durations = data.find("orderDurationsByOrderNo");
        if (durations != data.end() && durations->is_array()) {
            std::vector<float> read;
            for (const Json& value : *durations) {
                if (value.is_number() && value.get<double>() >= 0.0)
                    read.push_back(value.get<float>());
                else
                    engine::Log::Warning("Level data: laptop.orderDurationsByOrderNo holds " + value.dump() +
                                         ", not a duration in seconds; skipped");
            }
            if (!read.empty()) manager.orderDurationsByOrderNo = std::move(read);
        }
        manager.levelExpGainPerOrder = engine::JsonGet<float>(data, "levelExpGainPerOrder", 5.0f);
        manager.verticalDropSpread =
            engine::JsonGet<float>(data, "verticalDropSpread", LaptopOrderManager::kDropSpread);
    }
}

void BuildOrderBoard(SceneObject& screen) {
    SceneObject& board = kit::Node(screen, "Laptop Orders");
    // Under the money and energy, at the right: where the player glances anyway.
    kit::Place(board, {1, 1}, {-24, -(20 + UiTheme::HeaderHeight + 24)},
               {kOrderRowWidth, 6 * (kOrderRowHeight + 10)});
    GridLayoutGroup& grid = board.AddComponent<GridLayoutGroup>();
    grid.cellSize = {kOrderRowWidth, kOrderRowHeight};
    grid.spacing = {0, 10};
    grid.constraint = GridConstraint::FixedColumnCount;
    grid.constraintCount = 1;
    LaptopOrderUIManager& manager = board.AddComponent<LaptopOrderUIManager>();
    manager.uiElementPrefab = kOrderElementTemplate;
    manager.uiElementsParent = &board;
}

}  // namespace game

namespace game {

void BuildLaptopScreen(SceneObject& screen) {
    SceneObject& root = kit::Node(screen, "Laptop Screen");
    LaptopUIManager& ui = root.AddComponent<LaptopUIManager>();

    // The browser window: slides up from below the screen.
    SceneObject& group = kit::Node(root, "Laptop Group");
    kit::Place(group, {0.5f, 0.5f}, {0, -1400}, {1680, 900});
    ui.targetGroupPosition = {0, -50};  // below the header's money and level
    ui.groupRectTransform = group.Get<RectTransform>();
    Image& window = kit::Box(group, "Browser Window", kWebBackground, UiTheme::Radius::Medium);
    window.shadowColor = Palette::Shadow;
    window.shadowOffset = {0, -10};
    window.shadowSoftness = 24;
    Image& chrome = kit::Box(window.Owner(), "Browser Bar", kChrome, UiTheme::Radius::Medium);
    kit::Place(chrome.Owner(), {0.5f, 1}, {0, 0}, {1680, 64});
    for (int i = 0; i < 3; ++i) {
        const Color dot[] = {Color::Hex(0xFF5F57), Color::Hex(0xFEBC2E), Color::Hex(0x28C840)};
        Image& d = kit::Box(chrome.Owner(), "Browser Dot", dot[i], -1);
        kit::Place(d.Owner(), {0, 0.5f}, {24 + 30.0f * static_cast<float>(i), 0}, {18, 18});
        d.raycastTarget = false;
    }
    Image& address = kit::Box(chrome.Owner(), "Address Bar", Color(1, 1, 1, 0.12f), -1);
    kit::Place(address.Owner(), {0.5f, 0.5f}, {0, 0}, {720, 42});
    Text& url = kit::Label(address.Owner(), "Address Text", "https://shop.frydaysupply.com", Type::Caption,
                           Color(1, 1, 1, 0.8f), TextAnchor::MiddleCenter);
    url.wrap = false;
    Button& close = kit::MakeButton(chrome.Owner(), "Laptop Close Button", "\u2715", kit::ButtonStyle::Danger,
                                    kit::CallOn(ui, &LaptopUIManager::Hide));
    kit::Place(close.Owner(), {1, 0.5f}, {-12, 0}, {56, 48});

    // The site's header: the shop's name and the top tab.
    Image& header = kit::Box(window.Owner(), "Site Header", Palette::Brand, 0);
    header.Owner().AddComponent<RectMask2D>();  // released tab marks hide below its edge
    kit::Place(header.Owner(), {0.5f, 1}, {0, -64}, {1680, 96});
    Text& logo = kit::Label(header.Owner(), "Site Logo", "Fry Day Supply", Type::Heading, Palette::OnDark,
                            TextAnchor::MiddleLeft, true);
    kit::Place(logo.Owner(), {0, 0.5f}, {36, 0}, {600, 80});
    logo.wrap = false;
    Button& shopTab = Tab(header.Owner(), "Shop Tab", "SHOP", {0.5f, 0}, {0, 0}, {200, 70});
    LaptopTopCategoryButton& shopTop = shopTab.Owner().AddComponent<LaptopTopCategoryButton>();
    Image& shopUnderline = kit::Box(shopTab.Owner(), "Shop Tab Underline", Palette::Accent, -1);
    kit::Place(shopUnderline.Owner(), {0.5f, 0}, {0, -40}, {160, 8});
    shopTop.background = {shopUnderline.Owner().Get<RectTransform>(), {0, -40}, {0, 4}};
    if (Text* label = kit::ButtonLabel(shopTab.Owner())) label->color = Palette::OnDark;
    shopTab.OnClick.Subscribe(kit::CallOn(shopTop, &LaptopTopCategoryButton::OnClickButton));
    shopTab.OnClick.Subscribe(kit::CallOn(ui, &LaptopUIManager::ShowShopPanel));

    // The shop panel: side tabs, the page and the cart drawer.
    SceneObject& shop = kit::Node(window.Owner(), "Shop Panel");
    kit::Place(shop, {0.5f, 0}, {0, 0}, {1680, 740});
    ui.shopPanel = &shop;
    Image& side = kit::Box(shop, "Category Column", Color::Hex(0xEFEAE3), 0);
    kit::Place(side.Owner(), {0, 0.5f}, {0, 0}, {230, 740});
    side.Owner().AddComponent<RectMask2D>();  // released tab marks hide past its edge
    struct SideTab {
        const char* name;
        const char* label;
        void (LaptopUIManager::*show)();
    };
    const SideTab tabs[] = {{"Products Tab", "Products", &LaptopUIManager::ShowProductShopUI},
                            {"Furniture Tab", "Furniture", &LaptopUIManager::ShowFurnitureShopUI}};
    float y = -30;
    for (const SideTab& t : tabs) {
        Button& tab = Tab(side.Owner(), t.name, t.label, {0, 1}, {10, y}, {210, 70});
        LaptopSideCategoryButton& button = tab.Owner().AddComponent<LaptopSideCategoryButton>();
        Image& marker = kit::Box(tab.Owner(), std::string(t.name) + " Marker", Palette::Brand, -1);
        kit::Place(marker.Owner(), {0, 0.5f}, {-20, 0}, {8, 50});
        button.background = {marker.Owner().Get<RectTransform>(), {-20, 0}, {2, 0}};
        tab.OnClick.Subscribe(kit::CallOn(button, &LaptopSideCategoryButton::OnClickButton));
        tab.OnClick.Subscribe(kit::CallOn(ui, t.show));
        if (!ui.initialSideCategoryButton) ui.initialSideCategoryButton = &button;
        y -= 84;
    }

    SceneObject& pages = kit::Node(shop, "Pages");
    kit::Place(pages, {0, 0.5f}, {256, 0}, {1000, 720});
    BuildPage<LaptopProductShopUIManager>(pages, "Products Page", kProductRowTemplate);
    BuildPage<LaptopFurnitureShopUIManager>(pages, "Furniture Page", kFurnitureRowTemplate);

    Image& drawer = kit::Box(shop, "Cart Drawer", Palette::Card, UiTheme::Radius::Medium);
    kit::Place(drawer.Owner(), {1, 0.5f}, {-20, 0}, {380, 700});
    drawer.shadowColor = Color(0, 0, 0, 0.12f);
    drawer.shadowOffset = {0, -4};
    drawer.shadowSoftness = 12;
    Text& cartTitle = kit::Label(drawer.Owner(), "Cart Title", "Your cart", Type::Label, Palette::Ink,
                                 TextAnchor::MiddleLeft, true);
    kit::Place(cartTitle.Owner(), {0.5f, 1}, {0, -20}, {330, 50});
    Text& content = kit::Label(drawer.Owner(), "Cart Content Text", "Your cart is empty", Type::Caption,
                               Palette::InkSoft, TextAnchor::UpperLeft);
    kit::Place(content.Owner(), {0.5f, 1}, {0, -86}, {330, 400});
    Text& totalCaption = kit::Label(drawer.Owner(), "Cart Total Caption", "Total", Type::Body,
                                    Palette::InkSoft, TextAnchor::MiddleLeft);
    kit::Place(totalCaption.Owner(), {0.5f, 0}, {-80, 190}, {170, 50});
    Text& total = kit::Label(drawer.Owner(), "Cart Total Price Text", "$0.00", Type::Heading, Palette::Ink,
                             TextAnchor::MiddleRight, true);
    kit::Place(total.Owner(), {0.5f, 0}, {60, 190}, {210, 56});
    total.wrap = false;
    Button& buy = kit::MakeButton(drawer.Owner(), "Buy All Cart Button", "BUY ALL", kit::ButtonStyle::Accent,
                                  kit::CallOn(ui, &LaptopUIManager::BuyAllCart));
    kit::Place(buy.Owner(), {0.5f, 0}, {0, 30}, {330, 130});
    if (Text* label = kit::ButtonLabel(buy.Owner()))
        kit::Place(label->Owner(), {0.5f, 1}, {0, -10}, {300, 56});
    Text& inner = kit::Label(buy.Owner(), "Cart Total Price Inner Text", "$0.00", Type::Label,
                             Palette::OnDark, TextAnchor::MiddleCenter, true);
    kit::Place(inner.Owner(), {0.5f, 0}, {0, 10}, {300, 50});
    inner.wrap = false;
    ui.cartTotalPriceText = &total;
    ui.cartTotalPriceInnerText = &inner;
    ui.cartContentText = &content;
    ui.buyAllCartButton = &buy;

    group.SetActive(false);
}

}  // namespace game
