/*
 * Builds everything the player sees and uses of the laptop: the model in the restaurant, the
 * browser window with its shop and upgrade pages, the strip of pending orders, and the card
 * templates those lists are filled from. RegisterLaptop puts the templates into the engine under
 * fixed names; the pages and the order strip are given just those names, so both sides share the
 * constants. Builders create the widgets first and then hand pointers to them to a row or manager
 * component, which does the work when a button is clicked. The dump functions look the managers up
 * afresh at each call and report their state as JSON.
 */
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
#include "engine/render/IconService.h"
#include "engine/render/MeshBuilder.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Renderer.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/LayoutElement.h"
#include "engine/ui/LayoutGroup.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScaleToFit.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"
#include "game/cashier/CashierWorldUIManager.h"
#include "game/content/ScreensKit.h"
#include "game/core/CustomerOrderData.h"
#include "game/core/ExpandData.h"
#include "game/core/FurnitureData.h"
#include "game/core/ProductData.h"
#include "game/core/RecordDatabase.h"
#include "game/core/SaveDateTime.h"
#include "game/laptop/Laptop.h"
#include "game/laptop/LaptopCategoryButtons.h"
#include "game/laptop/LaptopOrderManager.h"
#include "game/laptop/LaptopOrderUIElement.h"
#include "game/laptop/LaptopOrderUIManager.h"
#include "game/laptop/LaptopShopPages.h"
#include "game/laptop/LaptopUIManager.h"
#include "game/laptop/LaptopUpgradePages.h"
#include "game/ui/UIPanel.h"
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

// These names link a registered template to the manager that makes rows from it, so RegisterLaptop
// and the screen builders have to use the same constant.
constexpr const char* kOrderElementTemplate = "Laptop Order UI Element";
constexpr const char* kProductRowTemplate = "Laptop Product Shop UI Element";
constexpr const char* kFurnitureRowTemplate = "Laptop Furniture Shop UI Element";
constexpr const char* kMenuRowTemplate = "Laptop Products Unlock UI Element";
constexpr const char* kExpandRowTemplate = "Laptop Expand UI Element";
// Three of these in a row take 3 * 440 plus two gaps of 26, which is 1372, and the upgrade pages
// are 1410 wide. A wider card needs a wider page or fewer columns.
constexpr Vec2 kUpgradeCardSize{440, 400};
// The lines start 132 below the card's top and step by 40, so the fourth ends at 290, just above
// the footer, which begins at 292. A fifth line would run into it.
constexpr int kMenuProductLines = 4;  // the largest menu's products
constexpr const char* kLaptopSpot = "Laptop Spot";
constexpr Vec2 kCardSize{300, 380};
const Color kWebBackground = Color::Hex(0xF6F4F1);
const Color kChrome = Color::Hex(0x2B2733);
// Looked up by exact object name in the level, as is the laptop's spot; renaming the marker in the
// level data breaks the link and leaves just a warning in the log.
constexpr const char* kPackageSpawnPoint = "Package Spawn Point";
// The template's root and the board's grid cells both take their size from this pair.
constexpr float kOrderRowWidth = 330.0f;
constexpr float kOrderRowHeight = 62.0f;
// The browser bar takes 64 of the height and the site header 96, which leaves 740 for the side
// column and the two panels. Those numbers are written out where the parts are placed, so a new
// height has to be carried there too.
constexpr Vec2 kWindowSize{1680, 900};
// The browser window keeps the header's money and level in sight above it.
constexpr float kBelowHeader = UiTheme::HeaderTop + UiTheme::HeaderHeight;

// Short waits first, so the first orders arrive while the player is still learning; then longer ones.
const std::vector<float> kDefaultDurations{20.0f, 30.0f, 45.0f, 60.0f, 90.0f, 120.0f};

// The component goes onto the root first, so that the energy button can be bound to it; the
// widgets are handed over at the end. The root's size is not set here but by the template that
// calls this.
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
    // The button's own label doubles as the energy amount, so it is renamed instead of adding a
    // second text. If the button has no label, energyText ends up null.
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

// Goes negative once the moment has passed; OrdersDump clamps that to zero.
double SecondsLeft(engine::WallClock::TimePoint time) {
    return std::chrono::duration<double>(time - engine::WallClock::UtcNow()).count();
}

// Joins two sources: the order manager for what is on its way, and the order strip for the
// countdown as the player reads it. With no order manager the result is an empty array, not null.
Json OrdersDump() {
    Json out = Json::array();
    LaptopOrderManager* manager = engine::FindFirst<LaptopOrderManager>(true);
    if (!manager) return out;
    LaptopOrderUIManager* ui = engine::FindFirst<LaptopOrderUIManager>(true);
    for (const LaptopOrder& order : manager->Orders()) {
        Json entry = Json::object();
        entry["id"] = order.ID;
        // The number is whatever follows the last underscore: an ID ending in "_12" gives 12, and
        // one without an underscore gives -1. Text after the underscore that does not start with a
        // number gives 0, because that is what atoi returns.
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
        // Rounded to a tenth of a second and never below zero: 12.34 becomes 123.4, then 123, then
        // 12.3, while an overdue order reads 0.
        entry["secondsLeft"] = std::round(std::max(0.0, left) * 10.0) / 10.0;
        // Stays null when the strip is absent or has no row for this order, so a reader can tell
        // "not shown" from an empty text. If two rows carried the same ID, the later one would
        // win.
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

// Places a one-line label by its offset from the parent's top centre, so a larger negative y means
// further down. Long text shrinks to fit the box, to size 14 at the smallest, instead of wrapping;
// a caller that wants otherwise changes the returned label.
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

// Works for any row class that has the three click handlers named below. Everything goes under the
// given panel, so switching that panel off takes all the buying controls away at once. The prefix
// becomes part of each object's name.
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
    if (Text* label = kit::ButtonLabel(add.Owner())) label->fontSize = Type::Body;
    out.count = &count;
    out.price = &price;
    out.add = &add;
    return out;
}

// Returns a sprite without a texture when there is no icon service, so a caller that must show
// something checks HasTexture first, as ProductIcon does.
engine::ui::Sprite IconSprite(const std::string& key) {
    engine::ui::Sprite sprite;
    if (engine::IconService* icons = engine::IconService::Current()) {
        sprite.name = "Icon " + key;
        sprite.texture = icons->Icon(key);
    }
    return sprite;
}

// The same key is used to request an icon at registration and to fetch it for a card, so both must
// go through here. The prefix keeps a piece of furniture apart from a product with the same ID,
// since products are looked up by the bare ID.
std::string FurnitureIconKey(const FurnitureData& furniture) {
    return "Furniture " + furniture.ID;
}

// The product's model as the renderer drew it; until then (and headless) the picture of its kind.
engine::ui::Sprite ProductIcon(const ProductData& product) {
    // A drawn model wins; the switch below is reached just while there is no texture for this ID.
    engine::ui::Sprite drawn = IconSprite(product.ID);
    if (drawn.HasTexture()) return drawn;
    switch (product.Type) {
        case ProductTypes::Burgers:
            return kit::BurgerSprite();
        case ProductTypes::Fries:
            return kit::FriesSprite();
        // Drinks leave the switch and get the plain blue sprite below it, as would a product type
        // that has no case here.
        case ProductTypes::Drinks:
            break;
    }
    return kit::SolidSprite("Drink Icon", Color::Hex(0x3C9BEA), true);
}

// The card's frame: a white rounded card with a soft shadow, the picture on a tinted tile on top.
SceneObject& CardFrame(SceneObject& root, const std::string& name, const Color& tint, Image*& icon) {
    // Sizes the root as well as the card, because the root is what the page's grid lays out. The
    // icon parameter is an output: it receives the picture's image, which the caller stores in its
    // row component.
    kit::Place(root, {0, 1}, {0, 0}, kCardSize);
    SceneObject& card = kit::Card(root, name + " Card", kCardSize, Palette::Card);
    Image& tile = kit::Box(card, name + " Icon Tile", tint, UiTheme::Radius::Medium);
    kit::Place(tile.Owner(), {0.5f, 1}, {0, -14}, {272, 96});
    // Decorations such as this tile and the picture on it ignore the pointer, so a wheel turn or a
    // drag that starts over them still reaches what lies behind.
    tile.raycastTarget = false;
    // Starts with zero alpha, so an empty card does not show a blank square where the picture
    // belongs.
    Image& picture = kit::Box(tile.Owner(), name + " Icon", Color(1, 1, 1, 0), 0);
    kit::Place(picture.Owner(), {0.5f, 0.5f}, {0, 0}, {92, 92});
    picture.preserveAspect = true;
    picture.raycastTarget = false;
    icon = &picture;
    return card;
}

// Builds the card once as a template with placeholder texts; the row component then fills in a
// real product through the pointers set here. A widget that is not assigned to the row stays at
// its placeholder.
void BuildProductRow(SceneObject& root) {
    root.SetName("Product Row");
    LaptopProductShopUIElement& row = root.AddComponent<LaptopProductShopUIElement>();
    Image* icon = nullptr;
    SceneObject& card = CardFrame(root, "Product", Color::Hex(0xFFE7D6), icon);
    row.productIconImage = icon;
    // No product is known while the template is built, so the row gets a function to ask for a
    // picture and not a picture.
    row.productIconOf = ProductIcon;
    row.productNameText = &CardLabel(card, "Product Name Text", "", Type::Body, {0, -116}, {280, 36},
                                     Palette::Ink, TextAnchor::MiddleCenter, true);
    row.productCountText = &CardLabel(card, "Product Count Text", "x0", Type::Caption, {-70, -150}, {120, 28},
                                      Palette::InkSoft, TextAnchor::MiddleCenter);
    row.productUnitPriceText = &CardLabel(card, "Product Unit Price Text", "$0.00", Type::Caption, {70, -150},
                                          {120, 28}, Palette::InkSoft, TextAnchor::MiddleCenter);
    // The buying controls and the requirement notice sit in two sibling panels. One can replace
    // the other while the picture, the name and the unit price on the card itself stay visible.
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
    // The label hangs 260 to 320 below the card's top. The shade covers the lowest 14 to 164 of
    // the 380 high card, which is 216 to 366 from the top, so the text lies inside it.
    row.requirementLevelText = &CardLabel(lock, "Requirement Level Text", "", Type::Body, {0, -260},
                                          {270, 60}, Palette::BrandDark, TextAnchor::MiddleCenter, true);
    // Hidden after its children are built, so a new card begins with the buying controls in view.
    lock.SetActive(false);
}

// Follows the product card, with a description in place of the stock count and unit price, and two
// requirement lines instead of one: a level and an expansion.
void BuildFurnitureRow(SceneObject& root) {
    root.SetName("Furniture Row");
    LaptopFurnitureShopUIElement& row = root.AddComponent<LaptopFurnitureShopUIElement>();
    Image* icon = nullptr;
    SceneObject& card = CardFrame(root, "Furniture", Color::Hex(0xE7E0FB), icon);
    row.furnitureIconImage = icon;
    row.furnitureIconOf = [](const FurnitureData& furniture) {
        return IconSprite(FurnitureIconKey(furniture));
    };
    row.furnitureNameText = &CardLabel(card, "Furniture Name Text", "", Type::Body, {0, -116}, {280, 36},
                                       Palette::Ink, TextAnchor::MiddleCenter, true);
    // Two short lines under the name.
    Text& description = CardLabel(card, "Furniture Description Text", "", Type::Caption - 6, {0, -146},
                                  {272, 50}, Palette::InkSoft, TextAnchor::UpperCenter);
    // CardLabel has turned wrapping off and set the smallest size to 14. A description needs its
    // second line and a little more room to shrink, so both are overridden after the call.
    description.wrap = true;
    description.minFontSize = 12;
    row.furnitureDescriptionText = &description;
    SceneObject& panel = kit::Node(card, "Default Panel");
    row.defaultPanel = &panel;
    CountControls controls = AddCountControls(panel, row, "Furniture");
    row.countText = controls.count;
    row.priceText = controls.price;
    SceneObject& lock = kit::Node(card, "Requirements Panel");
    row.requirementsPanel = &lock;
    // The two requirement lines are 50 high and start at 200 and 250 below the top, so they stack
    // without touching when both are shown.
    row.requirementLevelText = &CardLabel(lock, "Requirement Level Text", "", Type::Body, {0, -200},
                                          {270, 50}, Palette::BrandDark, TextAnchor::MiddleCenter, true);
    row.requirementExpandText = &CardLabel(lock, "Requirement Expand Text", "", Type::Body, {0, -250},
                                           {270, 50}, Palette::BrandDark, TextAnchor::MiddleCenter, true);
    lock.SetActive(false);
}

// An upgrade card's dark footer: the price and the unlock button on it, or the unlocked mark, or what
// must come first. The price reads white when affordable and red when not, so it needs the dark.
void Footer(SceneObject& card, const std::string& prefix) {
    // A child of the card and not of a panel, so it stays in place behind whichever of the price,
    // the unlocked mark or the requirement text is being shown.
    Image& footer = kit::Box(card, prefix + " Footer", Palette::Ink, UiTheme::Radius::Medium);
    kit::Place(footer.Owner(), {0.5f, 0}, {0, 12}, {412, 96});
    footer.raycastTarget = false;
}

// The unlocked mark is kept as an object and not as a text, because it is switched on and off as a
// whole and its wording stays the same.
struct UnlockControls {
    Text* price = nullptr;
    Button* unlock = nullptr;
    SceneObject* unlocked = nullptr;
};

// The row class has to offer OnClickUnlockButton. The price and the button go under the panel but
// the unlocked mark goes under the card, which is why both parents are passed in.
template <class Row>
UnlockControls AddUnlockControls(SceneObject& card, SceneObject& panel, Row& row, const std::string& prefix) {
    UnlockControls out;
    Text& price = kit::Label(panel, prefix + " Price Text", "$0.00", Type::Heading, Palette::OnDark,
                             TextAnchor::MiddleLeft, true);
    // On a 440 wide card the price spans 30 to 206 from the left and the button 244 to 414, so
    // they do not meet. A price too long for its 176 shrinks, down to size 20.
    kit::Place(price.Owner(), {0, 0}, {30, 26}, {176, 68});
    price.wrap = false;
    price.bestFit = true;
    price.minFontSize = 20;
    Button& unlock = kit::MakeButton(panel, prefix + " Unlock Button", "UNLOCK", kit::ButtonStyle::Primary,
                                     kit::CallOn(row, &Row::OnClickUnlockButton));
    kit::Place(unlock.Owner(), {1, 0}, {-26, 24}, {170, 68});
    if (Text* label = kit::ButtonLabel(unlock.Owner())) label->fontSize = Type::Body;
    // Hangs from the card so that it can be shown while the default panel, with the price and the
    // button, is switched off.
    Text& mark = kit::Label(card, prefix + " Unlocked Info", "UNLOCKED", Type::Label, Palette::Success,
                            TextAnchor::MiddleCenter, true);
    kit::Place(mark.Owner(), {0.5f, 0}, {0, 26}, {380, 68});
    mark.wrap = false;
    // A new card counts as not yet unlocked; the row component gets this object to switch it on.
    mark.Owner().SetActive(false);
    out.price = &price;
    out.unlock = &unlock;
    out.unlocked = &mark.Owner();
    return out;
}

// The panel that stands in for the buying controls while a requirement is not met.
SceneObject& RequirementsPanel(SceneObject& card) {
    SceneObject& lock = kit::Node(card, "Requirements Panel");
    // Off from the start, matching the shop cards: the buying controls are the default and the
    // requirement is the exception.
    lock.SetActive(false);
    return lock;
}

// Here y counts up from the card's bottom, because the text has to land on the footer, which
// covers 12 to 108. The accent colour is chosen for that dark ground, unlike the darker tone used
// for requirements on the white shop cards.
Text& RequirementLabel(SceneObject& lock, const std::string& name, float y, float height) {
    Text& label = kit::Label(lock, name, "", Type::Body, Palette::Accent, TextAnchor::MiddleCenter, true);
    kit::Place(label.Owner(), {0.5f, 0}, {0, y}, {380, height});
    label.wrap = false;
    label.bestFit = true;
    label.minFontSize = 16;
    return label;
}

// Puts together a wide card with a banner, a fixed set of product lines and the footer. Nothing
// about a menu is known yet, so the lines are made in advance and left hidden for the row
// component to fill.
void BuildMenuRow(SceneObject& root) {
    root.SetName("Menu Row");
    kit::Place(root, {0, 1}, {0, 0}, kUpgradeCardSize);
    LaptopProductsUnlockUIElement& row = root.AddComponent<LaptopProductsUnlockUIElement>();
    row.productIconOf = ProductIcon;
    row.menuTextureOf = [](const CustomerOrderData& menu) { return IconSprite(menu.ID); };
    SceneObject& card = kit::Card(root, "Menu Card", kUpgradeCardSize, Palette::Card);
    // The banner: a warm strip with the menu's tray on it.
    Image& banner = kit::Box(card, "Menu Banner", Color::Hex(0xFFD9A8), UiTheme::Radius::Medium);
    kit::Place(banner.Owner(), {0.5f, 1}, {0, -12}, {412, 110});
    banner.raycastTarget = false;
    Image& picture = kit::Box(banner.Owner(), "Menu Texture", Color(1, 1, 1, 0), 0);
    kit::Place(picture.Owner(), {1, 0.5f}, {-12, 0}, {100, 100});
    picture.preserveAspect = true;
    picture.raycastTarget = false;
    row.menuTextureImage = &picture;
    Text& title = kit::Label(banner.Owner(), "Menu Title Text", "", Type::Heading, Palette::Ink,
                             TextAnchor::MiddleLeft, true);
    kit::Place(title.Owner(), {0, 0.5f}, {22, 0}, {270, 80});
    title.wrap = false;
    title.bestFit = true;
    title.minFontSize = 20;
    row.titleText = &title;
    // The products, two to a line: icon, name and a tick that the unlock page never shows.
    for (int i = 0; i < kMenuProductLines; ++i) {
        SceneObject& line = kit::Node(card, "Menu Product Line " + std::to_string(i + 1));
        // The offsets come out as -132, -172, -212 and -252 from the card's top; 38 high lines on
        // a step of 40 leave a gap of 2.
        kit::Place(line, {0, 1}, {26, -132.0f - 40.0f * static_cast<float>(i)}, {388, 38});
        // Each line has its own small component holding its icon, name and tick, so the row can
        // treat a product line as one unit.
        MenuOptionUIElement& option = line.AddComponent<MenuOptionUIElement>();
        Image& icon = kit::Box(line, "Icon", Color::White(), 0);
        kit::Place(icon.Owner(), {0, 0.5f}, {0, 0}, {38, 38});
        icon.preserveAspect = true;
        icon.raycastTarget = false;
        option.iconImage = &icon;
        Text& name = kit::Label(line, "Name", "", Type::Caption, Palette::Ink, TextAnchor::MiddleLeft);
        kit::Place(name.Owner(), {0, 0.5f}, {50, 0}, {290, 38});
        name.wrap = false;
        option.nameText = &name;
        Text& tick = kit::Label(line, "Tick", "OK", Type::Caption, Palette::Success, TextAnchor::MiddleRight);
        kit::Place(tick.Owner(), {1, 0.5f}, {0, 0}, {40, 38});
        tick.Owner().SetActive(false);
        option.markIconObject = &tick.Owner();
        // Hidden one by one, so a menu with fewer products than lines need not show empty ones.
        line.SetActive(false);
        // Added in loop order, so the first entry in the row's list is the top line on the card.
        row.menuOptionUIElements.emplace_back(&option);
    }
    // Made before the panels because their text and buttons have to lie over it.
    Footer(card, "Menu");
    SceneObject& panel = kit::Node(card, "Default Panel");
    row.defaultPanel = &panel;
    UnlockControls controls = AddUnlockControls(card, panel, row, "Menu");
    row.priceText = controls.price;
    row.unlockButton = controls.unlock;
    row.unlockedInfoObject = controls.unlocked;
    SceneObject& lock = RequirementsPanel(card);
    row.requirementsPanel = &lock;
    // With a single requirement the label takes 26 to 94 from the bottom, the same band as the
    // unlocked mark.
    row.requirementLevelText = &RequirementLabel(lock, "Requirement Level Text", 26, 68);
}

// The same frame as the menu card, with a free description where the product lines would be and
// room for two requirements in the footer.
void BuildExpandRow(SceneObject& root) {
    root.SetName("Expand Row");
    kit::Place(root, {0, 1}, {0, 0}, kUpgradeCardSize);
    LaptopExpandUIElement& row = root.AddComponent<LaptopExpandUIElement>();
    SceneObject& card = kit::Card(root, "Expand Card", kUpgradeCardSize, Palette::Card);
    Image& banner = kit::Box(card, "Expand Banner", Color::Hex(0xD9EEFB), UiTheme::Radius::Medium);
    kit::Place(banner.Owner(), {0.5f, 1}, {0, -12}, {412, 110});
    banner.raycastTarget = false;
    Image& emblem = kit::Box(banner.Owner(), "Expand Emblem", Color::White(), 0);
    // The emblem is the same star on all expansion cards, so the row is given no picture function.
    emblem.sprite = kit::StarSprite();
    emblem.preserveAspect = true;
    emblem.raycastTarget = false;
    kit::Place(emblem.Owner(), {1, 0.5f}, {-18, 0}, {76, 76});
    Text& title = kit::Label(banner.Owner(), "Expand Title Text", "", Type::Heading, Palette::Ink,
                             TextAnchor::MiddleLeft, true);
    kit::Place(title.Owner(), {0, 0.5f}, {22, 0}, {280, 80});
    title.wrap = false;
    title.bestFit = true;
    title.minFontSize = 20;
    row.titleText = &title;
    Text& description = kit::Label(card, "Expand Description Text", "", Type::Caption, Palette::InkSoft,
                                   TextAnchor::UpperLeft);
    // Covers 138 to 268 below the card's top, which leaves 24 before the footer. This label does
    // not get the shrinking that the title has, so a much longer text has no guard against
    // outgrowing its box here.
    kit::Place(description.Owner(), {0.5f, 1}, {0, -138}, {396, 130});
    row.descriptionText = &description;
    Footer(card, "Expand");
    SceneObject& panel = kit::Node(card, "Default Panel");
    row.defaultPanel = &panel;
    UnlockControls controls = AddUnlockControls(card, panel, row, "Expand");
    row.priceText = controls.price;
    row.unlockButton = controls.unlock;
    // The expansion row takes the button's object as well as the button, so it can hide the button
    // altogether and not just disable it.
    row.unlockButtonObject = &controls.unlock->Owner();
    row.unlockedInfoObject = controls.unlocked;
    SceneObject& lock = RequirementsPanel(card);
    row.requirementsPanel = &lock;
    row.requirementLevelText = &RequirementLabel(lock, "Requirement Level Text", 62, 40);
    row.requirementExpandText = &RequirementLabel(lock, "Requirement Expand Text", 20, 40);
}

// A page: a scrolling grid of cards, three to a row.
template <class Page>
Page& BuildPage(SceneObject& panel, const std::string& name, const std::string& rowTemplate, float width,
                Vec2 cellSize = kCardSize) {
    // Right of the side column; straight under its panel, so a page shows exactly while its panel does.
    SceneObject& page = kit::Node(panel, name);
    // The side column is 230 wide, so 250 leaves a gap of 20. A shop page of 1010 then ends at
    // 1260, 20 short of the cart drawer at 1280; an upgrade page of 1410 ends at 1660, 20 short of
    // the window's edge.
    kit::Place(page, {0, 0.5f}, {250, 0}, {width, 730});
    // Any page class fits that has uiElementPrefab and uiElementsParent; both are filled in below,
    // the first with a template name and not an object.
    Page& manager = page.AddComponent<Page>();
    SceneObject& viewport = kit::Node(page, name + " Viewport");
    auto& viewportRect = *viewport.Get<RectTransform>();
    // Clear, but it takes the pointer: the wheel and a drag scroll the page between the cards too.
    viewport.AddComponent<Image>().color = Color(1, 1, 1, 0);
    // Cuts off the cards that are scrolled out of the page, which would otherwise show over the
    // window's header.
    viewport.AddComponent<RectMask2D>();
    ScrollRect& scroll = page.AddComponent<ScrollRect>();
    SceneObject& content = engine::Engine::Current().CreateObject(name + " Content", &viewport);
    RectTransform& contentRect = content.AddComponent<RectTransform>();
    // Anchored along the viewport's top edge and as wide as it, with the pivot at the top as well.
    // Added rows therefore push the lower edge down, and the first row stays where the page
    // begins.
    contentRect.SetAnchors({0, 1}, {1, 1});
    contentRect.SetPivot({0.5f, 1});
    contentRect.SetSizeDelta({0, 0});
    GridLayoutGroup& grid = content.AddComponent<GridLayoutGroup>();
    grid.cellSize = cellSize;
    grid.spacing = {26, 26};
    grid.padding = {8, 8, 8, 24};
    grid.constraint = GridConstraint::FixedColumnCount;
    // Three shop cards with their gaps take 3 * 300 + 2 * 26 = 952, which fits the 1010 wide page.
    // The count is fixed, so a wider page does not gain a column by itself.
    grid.constraintCount = 3;
    // The content grows with its rows, so the last ones can be scrolled to.
    content.AddComponent<ContentSizeFitter>().verticalFit = FitMode::PreferredSize;
    scroll.content = &contentRect;
    scroll.viewport = &viewportRect;
    scroll.horizontal = false;
    manager.uiElementPrefab = rowTemplate;
    manager.uiElementsParent = &content;
    // Pages start hidden even when their panel is visible; a side tab's click is what asks the
    // laptop's manager to show one.
    page.SetActive(false);
    return manager;
}

// The button is made with an empty click handler. BuildLaptopScreen subscribes the handlers
// afterwards, because they need components that are added to the tab once it exists.
Button& Tab(SceneObject& parent, const std::string& name, const std::string& label, Vec2 anchor, Vec2 at,
            Vec2 size) {
    Button& tab = kit::MakeButton(parent, name, label, kit::ButtonStyle::Ghost, {});
    kit::Place(tab.Owner(), anchor, at, size);
    return tab;
}

// Reports what is on the screen, read from the live objects' active flags and texts and not from a
// separate record. Without a laptop screen the whole section is null.
Json LaptopDump() {
    Json out = Json::object();
    LaptopUIManager* ui = engine::FindFirst<LaptopUIManager>(true);
    if (!ui) return nullptr;
    out["open"] = ui->IsShown();
    std::string panel;
    if (ui->shopPanel && ui->shopPanel->IsActiveSelf()) panel = "shop";
    // The shop's pages keep their state while the upgrade panel is shown, so the page follows the panel.
    if (ui->upgradePanel && ui->upgradePanel->IsActiveSelf()) panel = "upgrade";
    out["panel"] = panel;
    std::string page;
    // If both shop pages were active, furniture would be reported, because the later test
    // overwrites the earlier one. The upgrade pages below behave the same way.
    if (ui->ProductShop() && ui->ProductShop()->Owner().IsActiveSelf()) page = "products";
    if (ui->FurnitureShop() && ui->FurnitureShop()->Owner().IsActiveSelf()) page = "furniture";
    // A shop page can still be flagged active under its hidden panel, so its name is dropped
    // before the upgrade pages are tested. If neither of those is active, the page is reported as
    // an empty string.
    if (panel == "upgrade") {
        page.clear();
        if (ui->ProductsUnlock() && ui->ProductsUnlock()->Owner().IsActiveSelf()) page = "menus";
        if (ui->ExpandPage() && ui->ExpandPage()->Owner().IsActiveSelf()) page = "expansions";
    }
    out["page"] = page;
    // The pressed tabs, by their names.
    Json top = nullptr;
    // Null means that no tab of this group is pressed; with several pressed, the last in the list
    // is reported.
    for (const auto& button : ui->TopCategoryButtons())
        if (button && button->IsPressed()) top = button->Owner().Name();
    Json side = nullptr;
    for (const auto& button : ui->SideCategoryButtons())
        if (button && button->IsPressed()) side = button->Owner().Name();
    out["topTab"] = std::move(top);
    out["sideTab"] = std::move(side);
    Json products = Json::array();
    for (const ProductData* product : ui->ProductDatasOnCart()) products.push_back(product->ID);
    Json furniture = Json::array();
    for (const FurnitureData* piece : ui->FurnitureDatasOnCart()) furniture.push_back(piece->ID);
    out["cartProducts"] = std::move(products);
    out["cartFurniture"] = std::move(furniture);
    // Rounding to cents removes the tail a float picks up when widened to double: a float 7.1
    // reads as about 7.0999999, times 100 rounds to 710, and comes out as 7.1.
    out["total"] = std::round(static_cast<double>(ui->GetCartTotalPrice()) * 100.0) / 100.0;
    out["totalText"] = ui->cartTotalPriceText ? Json(ui->cartTotalPriceText->text) : Json(nullptr);
    // Affordability is taken from the colour of the total on the buy button: exactly opaque white
    // means yes, and any other colour means no. Restyling that label therefore changes this
    // answer.
    out["totalAffordable"] = ui->cartTotalPriceInnerText
                                 ? Json(ui->cartTotalPriceInnerText->color == Color(1, 1, 1, 1))
                                 : Json(nullptr);
    // A missing button is reported as false, the same as a button that cannot be pressed.
    out["buyAllInteractable"] = ui->BuyAllCartButton() ? ui->BuyAllCartButton()->IsInteractable() : false;
    return out;
}

// Puts the laptop at the marker in the level. Without a marker it logs a warning and stops here,
// while BuildLaptopShop goes on to create the order manager.
void BuildLaptopObject(SceneObject& levelRoot) {
    SceneObject* spot = nullptr;
    // The walk goes on after a match, so the test on spot is what keeps the first marker when
    // there are several.
    levelRoot.ForEachInHierarchy([&](SceneObject& o) {
        if (!spot && o.Name() == kLaptopSpot) spot = &o;
    });
    if (!spot) {
        engine::Log::Warning("Level data: no \"Laptop Spot\" marker; the restaurant has no laptop");
        return;
    }
    // Created as a child of the marker, so the marker's position and rotation decide where the
    // laptop stands and which way it faces.
    SceneObject& laptopObject = engine::Engine::Current().CreateObject("Laptop", spot);
    Laptop& laptop = laptopObject.AddComponent<Laptop>();
    laptop.displayName = "Laptop";
    auto& collider = laptopObject.AddComponent<engine::BoxCollider>();
    collider.size = {0.5f, 0.34f, 0.4f};
    // Half the height, so the box reaches from 0 to 0.34 and stands on the marker instead of
    // sinking into it.
    collider.center = {0.0f, 0.17f, 0.0f};
    collider.navigation = engine::NavigationRole::Ignored;
    // Base and lid; the lid leans back, its screen lit.
    SceneObject& base = engine::Engine::Current().CreateObject("Laptop Base", &laptopObject);
    // Half of the 0.024 thickness, so the underside rests at the marker's height.
    base.GetTransform().SetLocalPosition({0.0f, 0.012f, 0.0f});
    base.GetTransform().SetLocalScale({0.46f, 0.024f, 0.32f});
    base.AddComponent<engine::MeshRenderer>(engine::SharedMesh(engine::Primitive::Box),
                                            engine::Material::Colored(Color::Hex(0x3A3F4A), "Laptop Shell"));
    // A sibling of the base and not its child: the base is scaled very unevenly to make a flat
    // slab, and a child would be squashed along with it.
    SceneObject& lid = engine::Engine::Current().CreateObject("Laptop Lid", &laptopObject);
    // With a height of 0.3 and a tilt of 15 degrees the lid reaches from about 0.015 to 0.305, so
    // it meets the base and stays below the collider's top at 0.34.
    lid.GetTransform().SetLocalPosition({0.0f, 0.16f, -0.17f});
    lid.GetTransform().SetLocalRotation(engine::math::Euler(-15.0f, 0.0f, 0.0f));
    lid.GetTransform().SetLocalScale({0.46f, 0.3f, 0.02f});
    engine::Material screen = engine::Material::Colored(Color::Hex(0x6FC3FF), "Laptop Screen");
    screen.emissive = Color::Hex(0x3A78A8);
    lid.AddComponent<engine::MeshRenderer>(engine::SharedMesh(engine::Primitive::Box), screen);
    auto& outline = laptopObject.AddComponent<engine::Outline>();
    outline.color = Color::Hex(0xFFC23D);
    outline.width = 0.02f;
    // The laptop keeps a pointer to the outline on its own object, so the two live and go
    // together.
    laptop.outline = &outline;
}

}  // namespace

// Has to run before a page or the order strip makes rows, since they find the templates by name.
// When icons are drawn, the record database must already hold the furniture, because it is read
// right here and not later.
void RegisterLaptop(engine::Engine& engine) {
    // The root's size is set here and not in BuildOrderElement, so it sits next to the constants
    // that the board's grid uses as well.
    engine.GetTemplates().Register(kOrderElementTemplate, [](SceneObject& root) {
        kit::Place(root, {0, 1}, {0, 0}, {kOrderRowWidth, kOrderRowHeight});
        BuildOrderElement(root);
    });
    engine.GetTemplates().Register(kProductRowTemplate, BuildProductRow);
    engine.GetTemplates().Register(kFurnitureRowTemplate, BuildFurnitureRow);
    engine.GetTemplates().Register(kMenuRowTemplate, BuildMenuRow);
    engine.GetTemplates().Register(kExpandRowTemplate, BuildExpandRow);
    // Only a renderer draws icons; the product and menu icons are asked for with the other models.
    if (engine::IconService* icons = engine.Service<engine::IconService>();
        icons && engine.Service<engine::Renderer>()) {
        engine::IconFraming framing;
        framing.size = 128;
        // Pieces without a prefab have no model to draw, so no icon is requested for them and
        // their card stays without one.
        for (const FurnitureData* furniture : RecordDatabase::Current().FurnitureDatas())
            if (furniture && !furniture->Prefab.empty())
                icons->RequestTemplateIcon(FurnitureIconKey(*furniture), furniture->Prefab, framing);
    }
    // The dump sections exist just where the automation service runs. Both functions find their
    // objects when called, so they can be registered before the level or the screen is built.
    if (engine::Automation* automation = engine.Service<engine::Automation>()) {
        automation->AddDumpSection("orders", OrdersDump);
        automation->AddDumpSection("laptop", LaptopDump);
    }
}

// Sets up the world side of the shop. The data is optional: built-in delivery times are put in
// first and replaced only by usable values. A missing spawn point is logged, and the manager is
// still created with a null packageSpawnPoint.
void BuildLaptopShop(SceneObject& levelRoot, const Json& data) {
    SceneObject* point = nullptr;
    // As with the laptop's marker, the first object with the name wins and later ones are passed
    // over.
    levelRoot.ForEachInHierarchy([&](SceneObject& o) {
        if (!point && o.Name() == kPackageSpawnPoint) point = &o;
    });
    if (!point)
        engine::Log::Warning("Level data: no \"Package Spawn Point\" marker; orders cannot be delivered");
    BuildLaptopObject(levelRoot);
    SceneObject& object = engine::Engine::Current().CreateObject("Laptop Order Manager", &levelRoot);
    LaptopOrderManager& manager = object.AddComponent<LaptopOrderManager>();
    manager.packageSpawnPoint = point;
    // Assigned before the data is looked at, so a missing key, a value that is not an array, or an
    // array with nothing usable all leave these times in force.
    manager.orderDurationsByOrderNo = kDefaultDurations;
    if (data.is_object()) {
        const auto durations = data.find("orderDurationsByOrderNo");
        if (durations != data.end() && durations->is_array()) {
            std::vector<float> read;
            for (const Json& value : *durations) {
                // Zero is accepted, a negative number or another type is not. A skipped entry
                // leaves no gap: 20, -1, 45 is read as 20, 45, so the later times move up one
                // place.
                if (value.is_number() && value.get<double>() >= 0.0)
                    read.push_back(value.get<float>());
                else
                    engine::Log::Warning("Level data: laptop.orderDurationsByOrderNo holds " + value.dump() +
                                         ", not a duration in seconds; skipped");
            }
            // Replaces the defaults as a whole; the two lists are never mixed, even when the level
            // gives fewer entries.
            if (!read.empty()) manager.orderDurationsByOrderNo = std::move(read);
        }
        // These fallbacks apply when the data is an object that lacks the key. If the data is not
        // an object at all, the manager keeps the values its class starts with.
        manager.levelExpGainPerOrder = engine::JsonGet<float>(data, "levelExpGainPerOrder", 5.0f);
        manager.verticalDropSpread =
            engine::JsonGet<float>(data, "verticalDropSpread", LaptopOrderManager::kDropSpread);
    }
}

// One object carries both the single-column grid and the manager, and the rows are added directly
// under it, so a new row is laid out without further work.
void BuildOrderBoard(SceneObject& screen) {
    SceneObject& board = kit::Node(screen, "Laptop Orders");
    // Under the money and energy, at the right: where the player glances anyway.
    kit::Place(board, {1, 1}, {-24, -(20 + UiTheme::HeaderHeight + 24)},
               {kOrderRowWidth, 6 * (kOrderRowHeight + 10)});
    GridLayoutGroup& grid = board.AddComponent<GridLayoutGroup>();
    // The board is sized for six rows of 62 with a gap of 10, 432 in all. It has no mask, so the
    // grid would carry on below that height with more rows.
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

// Builds the window from the outside in, with the manager first because nearly all the buttons are
// bound to it. Clicks travel from a tab's OnClick to the tab marks and to the manager, which shows
// a panel and a page. The window is left hidden at the end.
void BuildLaptopScreen(SceneObject& screen) {
    SceneObject& root = kit::Node(screen, "Laptop Screen");
    root.Get<RectTransform>()->Stretch({0, 0, kBelowHeader, 0});
    LaptopUIManager& ui = root.AddComponent<LaptopUIManager>();
    // The window is laid out for its own size: where the screen has less room, it shrinks as a whole.
    SceneObject& area = kit::Node(root, "Laptop Area");
    // Asks for 1728 by 932, which leaves a margin of 24 at each side of the window and 16 above
    // and below it before it has to shrink.
    area.AddComponent<ScaleToFit>().room = kWindowSize + Vec2(48, 32);

    // The browser window: slides up from below the screen.
    SceneObject& group = kit::Node(area, "Laptop Group");
    // Parked 1400 below the centre. Half the window's height is 450, so even its top edge is 950
    // below the centre. The target of 0, 0 is the centred place it moves to when opened.
    kit::Place(group, {0.5f, 0.5f}, {0, -1400}, kWindowSize);
    ui.targetGroupPosition = {0, 0};
    ui.groupRectTransform = group.Get<RectTransform>();
    Image& window = kit::Box(group, "Browser Window", kWebBackground, UiTheme::Radius::Medium);
    window.shadowColor = Palette::Shadow;
    window.shadowOffset = {0, -10};
    window.shadowSoftness = 24;
    Image& chrome = kit::Box(window.Owner(), "Browser Bar", kChrome, UiTheme::Radius::Medium);
    kit::Place(chrome.Owner(), {0.5f, 1}, {0, 0}, {kWindowSize.x, 64});
    for (int i = 0; i < 3; ++i) {
        const Color dot[] = {Color::Hex(0xFF5F57), Color::Hex(0xFEBC2E), Color::Hex(0x28C840)};
        Image& d = kit::Box(chrome.Owner(), "Browser Dot", dot[i], -1);
        // The dots land at 24, 54 and 84 from the bar's left edge.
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
    close.Owner().AddComponent<UIStepBackButton>();

    // The site's header: the shop's name and the two top tabs, one per panel.
    Image& header = kit::Box(window.Owner(), "Site Header", Palette::Brand, 0);
    header.Owner().AddComponent<RectMask2D>();  // released tab marks hide below its edge
    kit::Place(header.Owner(), {0.5f, 1}, {0, -64}, {kWindowSize.x, 96});
    Text& logo = kit::Label(header.Owner(), "Site Logo", "Fry Day Supply", Type::Heading, Palette::OnDark,
                            TextAnchor::MiddleLeft, true);
    kit::Place(logo.Owner(), {0, 0.5f}, {36, 0}, {600, 80});
    logo.wrap = false;
    // Makes one top tab with its sliding underline. Handlers are attached in two places: the one
    // that presses the tab here, and those that switch panel and page further down, once their
    // targets exist.
    auto topTab = [&](const char* name, const char* label, float x) -> LaptopTopCategoryButton& {
        Button& tab = Tab(header.Owner(), name, label, {0.5f, 0}, {x, 0}, {220, 70});
        LaptopTopCategoryButton& top = tab.Owner().AddComponent<LaptopTopCategoryButton>();
        Image& underline = kit::Box(tab.Owner(), std::string(name) + " Underline", Palette::Accent, -1);
        kit::Place(underline.Owner(), {0.5f, 0}, {0, -40}, {170, 8});
        // The bar's hidden and shown places. At -40 the 8 high underline lies below the header's
        // lower edge, where the mask cuts it off; at 4 it sits just inside. It is placed at -40
        // above, so a new tab starts released.
        top.background = {underline.Owner().Get<RectTransform>(), {0, -40}, {0, 4}};
        if (Text* text = kit::ButtonLabel(tab.Owner())) text->color = Palette::OnDark;
        tab.OnClick.Subscribe(kit::CallOn(top, &LaptopTopCategoryButton::OnClickButton));
        return top;
    };
    LaptopTopCategoryButton& shopTop = topTab("Shop Tab", "SHOP", -120);
    LaptopTopCategoryButton& upgradeTop = topTab("Upgrades Tab", "UPGRADES", 120);
    shopTop.Button()->OnClick.Subscribe(kit::CallOn(ui, &LaptopUIManager::ShowShopPanel));
    upgradeTop.Button()->OnClick.Subscribe(kit::CallOn(ui, &LaptopUIManager::ShowUpgradePanel));

    // The side column: every page, grouped by what it is for. A page's tab also shows its panel and
    // presses that panel's top tab, so the tutorial can lead the player to a page with the side tabs
    // alone; the second tab leads to the menus.
    Image& side = kit::Box(window.Owner(), "Category Column", Color::Hex(0xEFEAE3), 0);
    kit::Place(side.Owner(), {0, 0}, {0, 0}, {230, 740});
    side.Owner().AddComponent<RectMask2D>();  // released tab marks hide past its edge
    // One row per page, with the manager's functions as member pointers, so that a single loop can
    // wire all the tabs in the same way. The top pointer says which top tab must look pressed
    // along with this one.
    struct SideTab {
        const char* name;
        const char* label;
        const char* group;  // a caption above the first tab of each group
        LaptopTopCategoryButton* top;
        void (LaptopUIManager::*panel)();
        void (LaptopUIManager::*show)();
    };
    // The order counts beyond the layout: the first row becomes the initial tab, and the first two
    // are picked by index below as the opening pages of the shop and the upgrades.
    const SideTab tabs[] = {
        {"Products Tab", "Products", "KITCHEN", &shopTop, &LaptopUIManager::ShowShopPanel,
         &LaptopUIManager::ShowProductShopUI},
        {"Menus Tab", "Menus", nullptr, &upgradeTop, &LaptopUIManager::ShowUpgradePanel,
         &LaptopUIManager::ShowProductsUnlockUI},
        {"Furniture Tab", "Furniture", "RESTAURANT", &shopTop, &LaptopUIManager::ShowShopPanel,
         &LaptopUIManager::ShowFurnitureShopUI},
        {"Expansions Tab", "Expansions", nullptr, &upgradeTop, &LaptopUIManager::ShowUpgradePanel,
         &LaptopUIManager::ShowExpandUI},
    };
    std::vector<Button*> sideButtons;
    // Runs down from the column's top: a caption uses 40 and a tab 80. The first caption is at
    // -20, its tabs at -60 and -140, the second caption at -220, and its tabs at -260 and -340.
    float y = -20;
    for (const SideTab& t : tabs) {
        if (t.group) {
            Text& caption = kit::Label(side.Owner(), std::string(t.group) + " Caption", t.group,
                                       Type::Caption - 4, Palette::InkSoft, TextAnchor::MiddleLeft, true);
            kit::Place(caption.Owner(), {0, 1}, {26, y}, {190, 36});
            y -= 40;
        }
        Button& tab = Tab(side.Owner(), t.name, t.label, {0, 1}, {10, y}, {210, 70});
        LaptopSideCategoryButton& button = tab.Owner().AddComponent<LaptopSideCategoryButton>();
        Image& marker = kit::Box(tab.Owner(), std::string(t.name) + " Marker", Palette::Brand, -1);
        kit::Place(marker.Owner(), {0, 0.5f}, {-20, 0}, {8, 50});
        // The tab starts 10 from the column's edge, so at -20 the marker spans -10 to -2 and is
        // masked away. At 2 it stands just inside the tab's left side.
        button.background = {marker.Owner().Get<RectTransform>(), {-20, 0}, {2, 0}};
        if (Text* label = kit::ButtonLabel(tab.Owner())) label->fontSize = Type::Body;
        tab.OnClick.Subscribe(kit::CallOn(button, &LaptopSideCategoryButton::OnClickButton));
        // Calls the top tab's own handler and does not raise its OnClick. That event raises a side
        // tab's OnClick in turn, so raising it from here would send the two round in a circle.
        tab.OnClick.Subscribe(kit::CallOn(*t.top, &LaptopTopCategoryButton::OnClickButton));
        // The page is a child of its panel and cannot be seen while the panel is off, so a side
        // tab has to ask for both.
        tab.OnClick.Subscribe(kit::CallOn(ui, t.panel));
        tab.OnClick.Subscribe(kit::CallOn(ui, t.show));
        // The test lets just the first tab of the table through.
        if (!ui.initialSideCategoryButton) ui.initialSideCategoryButton = &button;
        sideButtons.push_back(&tab);
        y -= 80;
    }
    // A top tab opens its panel on the panel's first page, as if that page's side tab were pressed.
    auto openPage = [](Button* page) {
        // The lambda outlives this function, so it holds a Ref and not the raw pointer, and does
        // nothing if the tab is gone by the time of the click. Raising OnClick runs the side tab's
        // full set of handlers, as a real press would.
        return [ref = engine::Ref<Button>(page)] {
            if (Button* live = ref.Get()) live->OnClick.Raise();
        };
    };
    // Index 0 is the products tab and index 1 the menus tab, each the first page of its panel in
    // the table above.
    shopTop.Button()->OnClick.Subscribe(openPage(sideButtons[0]));
    upgradeTop.Button()->OnClick.Subscribe(openPage(sideButtons[1]));

    // The shop panel: the page and the cart drawer.
    SceneObject& shop = kit::Node(window.Owner(), "Shop Panel");
    // Fills the window below the site header: 900 less 64 and 96. It spans the full width, and the
    // pages inside it keep clear of the side column themselves.
    kit::Place(shop, {0.5f, 0}, {0, 0}, {kWindowSize.x, 740});
    ui.shopPanel = &shop;
    BuildPage<LaptopProductShopUIManager>(shop, "Products Page", kProductRowTemplate, 1010);
    BuildPage<LaptopFurnitureShopUIManager>(shop, "Furniture Page", kFurnitureRowTemplate, 1010);

    Image& drawer = kit::Box(shop, "Cart Drawer", Palette::Card, UiTheme::Radius::Medium);
    kit::Place(drawer.Owner(), {1, 0.5f}, {-20, 0}, {380, 700});
    drawer.shadowColor = Color(0, 0, 0, 0.12f);
    drawer.shadowOffset = {0, -4};
    drawer.shadowSoftness = 12;
    Text& cartTitle = kit::Label(drawer.Owner(), "Cart Title", "Your cart", Type::Label, Palette::Ink,
                                 TextAnchor::MiddleLeft, true);
    kit::Place(cartTitle.Owner(), {0.5f, 1}, {0, -20}, {330, 50});
    // The text for an empty cart is also the starting text, so the drawer reads properly before
    // the manager first writes to it.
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
    // Tall enough for two lines: its own label is moved to the top, 10 to 66, and the total sits
    // at the bottom, 70 to 120 from the top.
    Button& buy = kit::MakeButton(drawer.Owner(), "Buy All Cart Button", "BUY ALL", kit::ButtonStyle::Accent,
                                  kit::CallOn(ui, &LaptopUIManager::BuyAllCart));
    kit::Place(buy.Owner(), {0.5f, 0}, {0, 30}, {330, 130});
    if (Text* label = kit::ButtonLabel(buy.Owner()))
        kit::Place(label->Owner(), {0.5f, 1}, {0, -10}, {300, 56});
    // Repeats the cart's total on the button. Its colour carries meaning as well, since LaptopDump
    // reads affordability from it.
    Text& inner = kit::Label(buy.Owner(), "Cart Total Price Inner Text", "$0.00", Type::Label,
                             Palette::OnDark, TextAnchor::MiddleCenter, true);
    kit::Place(inner.Owner(), {0.5f, 0}, {0, 10}, {300, 50});
    inner.wrap = false;
    ui.cartTotalPriceText = &total;
    ui.cartTotalPriceInnerText = &inner;
    ui.cartContentText = &content;
    ui.buyAllCartButton = &buy;

    // The upgrade panel: menus and expansions, bought at once, so no cart; the cards are wider.
    SceneObject& upgrade = kit::Node(window.Owner(), "Upgrade Panel");
    kit::Place(upgrade, {0.5f, 0}, {0, 0}, {kWindowSize.x, 740});
    ui.upgradePanel = &upgrade;
    // There is no cart drawer in this panel, so the pages take the 400 that the drawer and its gap
    // use in the shop.
    BuildPage<LaptopProductsUnlockUIManager>(upgrade, "Menus Page", kMenuRowTemplate, 1410, kUpgradeCardSize);
    BuildPage<LaptopExpandUIManager>(upgrade, "Expansions Page", kExpandRowTemplate, 1410, kUpgradeCardSize);
    // The shop panel is left on, so the two panels start out with just one of them active.
    upgrade.SetActive(false);

    // Switches off the window and not the root, so the manager on the root stays active and can
    // bring the window up when the laptop is opened.
    group.SetActive(false);
}

}  // namespace game
