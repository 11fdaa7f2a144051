/*
 * Builds the cashier's desk out of code: the templates, the on-screen controls, the register's
 * display and the hooks that join them to the level's customer lines. RegisterCashier has to come
 * first, because the screen creates its warning text from a template by name. BuildCashierScreen
 * then hangs the three screen managers on one object under the main canvas, and BuildCashierDesk
 * looks that object up by path to hand them to the CashierGameplayManager it creates. The two dump
 * functions change nothing: they look the live objects up anew at each call and describe them as
 * JSON.
 */
#include "game/content/CashierContent.h"

#include <algorithm>
#include <string>

#include "engine/automation/Automation.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneObject.h"
#include "engine/render/MeshBuilder.h"
#include "engine/render/MeshRenderer.h"
#include "engine/resources/Json.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/LayoutGroup.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScaleToFit.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"
#include "game/cashier/CashCheckoutManager.h"
#include "game/cashier/CashierGameplayManager.h"
#include "game/cashier/CashierUIManager.h"
#include "game/cashier/CashierWorldUIManager.h"
#include "game/cashier/ExactAmount.h"
#include "game/content/ScreensKit.h"
#include "game/core/CustomerOrderData.h"
#include "game/core/LevelController.h"
#include "game/core/ProductData.h"
#include "game/player/Player.h"
#include "game/restaurant/CashierLine.h"
#include "game/restaurant/Customer.h"
#include "game/restaurant/JourneyLevel.h"
#include "game/restaurant/ServiceSpot.h"
#include "game/restaurant/Tray.h"
#include "game/ui/UIPanel.h"
#include "game/ui/UiTheme.h"
#include "game/ui/VirtualCamera.h"

namespace game {
namespace {

using engine::Color;
using engine::Json;
using engine::SceneObject;
using engine::Vec2;
using engine::Vec3;
using engine::ui::Button;
using engine::ui::Text;
using engine::ui::TextAnchor;
using Palette = UiTheme::Palette;
using Type = UiTheme::Type;

// Has to spell the canvas name followed by the name BuildScreen gives its panel. If either changes
// alone, BuildCashierDesk finds no screen and leaves the manager without its UI and checkout
// managers.
constexpr const char* kScreenPath = "Main Canvas/Cashier Screen";
constexpr const char* kMenuOptionTemplate = "Cashier Menu Option";
constexpr const char* kWarningTemplate = "Cashier Warning Text";
// The position here is also the index of the type's panel and list in CashierUIManager, as
// BuildScreen appends them in this order. Its loop runs to a literal three, so a new name needs
// that changed too.
constexpr const char* kTypeNames[] = {"Burgers", "Fries", "Drinks"};
// The least room the desk's cards need against the screen's edges: the product tray across, the card
// keypad and the buttons at the top and the bottom corners up and down.
constexpr Vec2 kScreenRoom{1640, 900};

// Notes and coins of clearly different sizes and colours, by denomination order.
struct MoneyLook {
    // Serves as the template's key, the mesh's name and the entry in moneyTemplates, so one
    // spelling ties all three together.
    const char* templateName;
    Color color;
    // Colour of the patch in the middle of a note. Coins have no patch, so their rows leave it at
    // the default.
    Color ink;
};
// The row number is the denomination index everywhere: BuildCashPanel pairs row i with
// CashDenominations()[i], and BuildMoney takes rows 0 to 4 as notes and the rest as coins. A new
// denomination must go in at the same place in both lists, and a new note also moves the split at
// five.
const MoneyLook kMoneyLooks[] = {
    {"Cash 50", Color::Hex(0xC0503A), Color::Hex(0x7A2A1C)},
    {"Cash 20", Color::Hex(0x6C8FD0), Color::Hex(0x33508A)},
    {"Cash 10", Color::Hex(0xE0A640), Color::Hex(0x8A5E12)},
    {"Cash 5", Color::Hex(0x9A6CC8), Color::Hex(0x55337A)},
    {"Cash 1", Color::Hex(0x6FB47A), Color::Hex(0x2F6A3A)},
    {"Cent 50", Color::Hex(0xD9D9DE), Color()},
    {"Cent 25", Color::Hex(0xC9C9CF), Color()},
    {"Cent 10", Color::Hex(0xBDBDC4), Color()},
    {"Cent 5", Color::Hex(0xB8B2A8), Color()},
    {"Cent 1", Color::Hex(0xC07A48), Color()},
};
// One radius per coin, read with the row number less five: "Cent 10" is row 7, so it takes entry
// 2, 0.0095. A coin row added above needs its radius here.
const float kCoinRadius[] = {0.016f, 0.013f, 0.0095f, 0.011f, 0.0095f};

// Builds one piece of money resting on its own origin, so it can be set down on a surface without
// a further offset in height.
void BuildMoney(SceneObject& root, std::size_t index) {
    const MoneyLook& look = kMoneyLooks[index];
    engine::MeshBuilder b;
    if (index < 5) {
        b.AddBox({0, 0.0005f, 0}, {0.155f, 0.001f, 0.066f}, look.color);
        // The patch is centred at 0.0011 and 0.0003 high, so it ends at 0.00125, just above the
        // note's top at 0.001. Level with the top, the two faces would flicker against each other.
        b.AddBox({0, 0.0011f, 0}, {0.05f, 0.0003f, 0.05f}, look.ink);
    } else {
        b.AddCylinder({0, 0.001f, 0}, kCoinRadius[index - 5], 0.002f, look.color, 16);
    }
    root.AddComponent<engine::MeshRenderer>(b.BuildHandle(look.templateName), engine::Material{});
}

// The walk has no early way out, so the test on `found` is what keeps the first match when a name
// occurs twice. Gives null when nothing matches; callers either test for that or pass the null on
// into a manager's field.
SceneObject* FindIn(SceneObject& root, const std::string& name) {
    SceneObject* found = nullptr;
    root.ForEachInHierarchy([&](SceneObject& o) {
        if (!found && o.Name() == name) found = &o;
    });
    return found;
}

// Makes and places a label in one call. Where the text passed is empty, the caller keeps the
// returned label, or its object, in a component's field so that the text can be set later.
Text& SmallLabel(SceneObject& parent, const std::string& name, const std::string& text, float size,
                 const Color& color, Vec2 anchor, Vec2 at, Vec2 box,
                 TextAnchor align = TextAnchor::MiddleCenter) {
    Text& label = kit::Label(parent, name, text, size, color, align, true);
    kit::Place(label.Owner(), anchor, at, box);
    return label;
}

// Lays out one product card of 230 by 250. The rows in BuildScreen keep the card at the size set
// here, so a larger card needs a larger list there.
void BuildMenuOption(SceneObject& root) {
    kit::Place(root, {0.5f, 0.5f}, {0, 0}, {230, 250});
    engine::ui::Image& face = root.AddComponent<engine::ui::Image>();
    face.sprite = kit::SolidSprite("Cashier Option Face", Palette::Card, false);
    face.color = Palette::Card;
    face.shadowColor = Palette::Shadow;
    CashierMenuOption& option = root.AddComponent<CashierMenuOption>();
    Button& button = root.AddComponent<Button>();
    option.button = &button;
    engine::ui::Image& icon = kit::Box(root, "Icon", Color::White(), 0);
    kit::Place(icon.Owner(), {0.5f, 1}, {0, -14}, {130, 130});
    icon.preserveAspect = true;
    icon.raycastTarget = false;
    option.iconImage = &icon;
    option.nameText =
        &SmallLabel(root, "Name", "", Type::Caption, Palette::Ink, {0.5f, 0}, {0, 50}, {220, 56});
    option.priceText =
        &SmallLabel(root, "Price", "", Type::Caption, Palette::Money, {0.5f, 0}, {0, 10}, {220, 36});
    engine::ui::Image& locked =
        kit::Box(root, "Locked", Color::Hex(0x231E2B, 0.72f), UiTheme::Radius::Medium);
    locked.Owner().Get<engine::ui::RectTransform>()->Stretch();
    // The veil covers the whole card, so it must not take the pointer itself; the button sits on
    // the root beneath it.
    locked.raycastTarget = false;
    SmallLabel(locked.Owner(), "Locked Text", "LOCKED", Type::Label, Palette::OnDark, {0.5f, 0.5f}, {0, 0},
               {220, 60});
    locked.Owner().SetActive(false);
    option.lockedGroup = &locked.Owner();
    // The handler holds a Ref rather than the pointer, so a click that comes after the option is
    // gone does nothing. It does not look at the locked group: the click goes to OnClickButton
    // either way.
    engine::Ref<CashierMenuOption> ref(&option);
    button.OnClick.Subscribe([ref] {
        if (CashierMenuOption* o = ref.Get()) o->OnClickButton();
    });
}

// Template for the warning line. BuildScreen makes one instance under the cashier screen, hides it
// and keeps its Text as the manager's warningInfoText.
void BuildWarning(SceneObject& root) {
    kit::Place(root, {0.5f, 0.5f}, {0, 160}, {900, 80});
    Text& text = root.AddComponent<Text>();
    text.fontSize = Type::Heading;
    text.bold = true;
    text.color = Palette::Danger;
    text.alignment = TextAnchor::MiddleCenter;
    text.wrap = false;
}

// A button that calls `action` on the live component.
template <class T>
Button& ActionButton(SceneObject& parent, const std::string& name, const std::string& label,
                     kit::ButtonStyle style, T& target, void (T::*action)(), Vec2 anchor, Vec2 at,
                     Vec2 size) {
    // CallOn ties the method to the component, so the target has to exist before its buttons are
    // made. That is why BuildScreen adds its managers ahead of the panels.
    Button& b = kit::MakeButton(parent, name, label, style, kit::CallOn(target, action));
    kit::Place(b.Owner(), anchor, at, size);
    // A long label ("TAKE BACK") shrinks to its button rather than running past its edges.
    if (Text* text = kit::ButtonLabel(b.Owner())) {
        text->wrap = false;
        text->bestFit = true;
        text->minFontSize = 18;
    }
    return b;
}

// Lays out one button per denomination, notes in the upper row and coins in the lower, with the
// right end of the drawer left for taking back and confirming. The buttons only pass on an index;
// the counting is up to CashCheckoutManager.
void BuildCashPanel(SceneObject& screen, CashCheckoutManager& cash, CashierUIManager& ui) {
    SceneObject& panel = kit::Panel(screen, "Cash Checkout Panel", UIPanel::Kind::Panel, false, false);
    // Low, so the change landing on the desk shows above it.
    SceneObject& card = kit::Card(panel, "Change Drawer", {1500, 290}, Palette::Paper);
    kit::Place(card, {0.5f, 0}, {0, 10}, {1500, 290});
    SmallLabel(card, "Change Title", "GIVE THE CHANGE", Type::Label, Palette::Ink, {0.5f, 1}, {0, -12},
               {800, 50});
    const auto& list = CashDenominations();
    for (std::size_t i = 0; i < list.size(); ++i) {
        const bool coin = list[i].coin;
        // Notes and coins share the same five columns. Index 7, the third coin, gets column 2, so
        // x = -600 + 500 = -100 and y = 20, right below the third note. The last column is centred
        // on 400 and a note is 220 wide, so the row ends at 510, clear of the action buttons that
        // begin at 530.
        const int column = static_cast<int>(i % 5);
        const float x = -600.0f + 250.0f * static_cast<float>(column);
        const float y = coin ? 20.0f : 120.0f;
        // Amounts are whole cents: a coin of 25 reads "25c", and a note of 2000 reads "$20". The
        // division drops any remainder, so a note has to be a whole number of dollars.
        const std::string label =
            coin ? std::to_string(list[i].cents) + "c" : "$" + std::to_string(list[i].cents / 100);
        // The index is copied into the handler, as the loop variable is gone by the time of the
        // click. The Ref makes a click after the manager's end do nothing.
        Button& b = kit::MakeButton(card, list[i].name, label,
                                    coin ? kit::ButtonStyle::Secondary : kit::ButtonStyle::Primary,
                                    [ref = engine::Ref<CashCheckoutManager>(&cash), i] {
                                        if (CashCheckoutManager* c = ref.Get()) c->Give(i);
                                    });
        kit::Place(b.Owner(), {0.5f, 0}, {x, y}, {coin ? 150.0f : 220.0f, 90});
        // Paints the button like the money it gives. This reads kMoneyLooks with an index from
        // CashDenominations(), so that list may not be longer than the table.
        if (engine::ui::Image* face = b.Owner().Get<engine::ui::Image>()) face->color = kMoneyLooks[i].color;
    }
    ActionButton(card, "Take Back Change Button", "TAKE BACK", kit::ButtonStyle::Danger, cash,
                 &CashCheckoutManager::ResetAllMoneys, {1, 0}, {-20, 120}, {200, 90});
    ActionButton(card, "Confirm Change Button", "CONFIRM", kit::ButtonStyle::Accent, cash,
                 &CashCheckoutManager::CompletePayment, {1, 0}, {-20, 20}, {200, 90});
    // CashierDump reads this same field to tell whether the desk is at the cash step.
    ui.cashCheckoutPanel = &panel;
}

// Builds the keypad for typing in a card payment. The keys call methods of CardCheckoutManager and
// hold no digits of their own, so what may be typed is decided there.
void BuildCardPanel(SceneObject& screen, CardCheckoutManager& card, CashierUIManager& ui) {
    SceneObject& panel = kit::Panel(screen, "Card Checkout Panel", UIPanel::Kind::Panel, false, false);
    SceneObject& pad = kit::Card(panel, "Card Keypad", {560, 760}, Palette::Paper);
    kit::Place(pad, {1, 0.5f}, {-60, -40}, {560, 760});
    engine::ui::Image& screenBox =
        kit::Box(pad, "Keypad Screen", Color::Hex(0x1F2A24), UiTheme::Radius::Small);
    kit::Place(screenBox.Owner(), {0.5f, 1}, {0, -24}, {500, 110});
    Text& display = SmallLabel(screenBox.Owner(), "Keypad Display", "", Type::Heading, Color::Hex(0x9CF2B0),
                               {0.5f, 0.5f}, {0, 0}, {470, 100}, TextAnchor::MiddleRight);
    display.wrap = false;
    // The manager keeps the display's object, not its Text, so whoever reads it has to fetch the
    // component first, as CashierDump does.
    card.inputText = &display.Owner();
    using Action = void (CardCheckoutManager::*)();
    struct Key {
        const char* name;
        const char* label;
        Action action;
    };
    // The order is the layout: three to a row, from the top left. Moving an entry moves its key on
    // the pad.
    const Key keys[] = {
        {"Key 7", "7", &CardCheckoutManager::Add7}, {"Key 8", "8", &CardCheckoutManager::Add8},
        {"Key 9", "9", &CardCheckoutManager::Add9}, {"Key 4", "4", &CardCheckoutManager::Add4},
        {"Key 5", "5", &CardCheckoutManager::Add5}, {"Key 6", "6", &CardCheckoutManager::Add6},
        {"Key 1", "1", &CardCheckoutManager::Add1}, {"Key 2", "2", &CardCheckoutManager::Add2},
        {"Key 3", "3", &CardCheckoutManager::Add3}, {"Key Point", ".", &CardCheckoutManager::AddDot},
        {"Key 0", "0", &CardCheckoutManager::Add0}, {"Key Delete", "DEL", &CardCheckoutManager::RemoveInput},
    };
    for (std::size_t i = 0; i < std::size(keys); ++i) {
        // Column is i % 3 and row is i / 3, divided as integers before the cast. "Key 2" is entry
        // 7, so column 1 and row 2 put it at x = 0, y = -400. The last row starts at -520 and ends
        // at -624, while the enter key's top is at -646.
        const float x = -160.0f + 160.0f * static_cast<float>(i % 3);
        // Four rows under the display, the last clear of the enter key along the bottom.
        const float y = -160.0f - 120.0f * static_cast<float>(i / 3);
        // The delete key is picked out by its action, not by its label, so relabelling it keeps
        // its colour.
        ActionButton(pad, keys[i].name, keys[i].label,
                     keys[i].action == &CardCheckoutManager::RemoveInput ? kit::ButtonStyle::Danger
                                                                         : kit::ButtonStyle::Secondary,
                     card, keys[i].action, {0.5f, 1}, {x, y}, {140, 104});
    }
    ActionButton(pad, "Key Enter", "ENTER", kit::ButtonStyle::Accent, card,
                 &CardCheckoutManager::CompletePayment, {0.5f, 0}, {0, 24}, {460, 90});
    ui.cardCheckoutPanel = &panel;
}

// The on-screen controls, hidden until the player steps up to the desk.
void BuildScreen(SceneObject& canvas) {
    // The name is the second half of kScreenPath.
    SceneObject& screen = kit::Panel(canvas, "Cashier Screen", UIPanel::Kind::Screen, false, true);
    screen.AddComponent<engine::ui::ScaleToFit>().room = kScreenRoom;
    // The three managers share the screen's object, so BuildCashierDesk can reach them all with
    // Get once it has found the screen.
    CashierUIManager& ui = screen.AddComponent<CashierUIManager>();
    CashCheckoutManager& cash = screen.AddComponent<CashCheckoutManager>();
    CardCheckoutManager& card = screen.AddComponent<CardCheckoutManager>();
    ui.cashierMenuOptionUIElementPrefab = kMenuOptionTemplate;
    // Burgers and fries have their own pictures; a product of any other type falls through to the
    // blue drink icon.
    ui.iconOf = [](const ProductData& product) {
        return product.Type == ProductTypes::Burgers ? kit::BurgerSprite()
               : product.Type == ProductTypes::Fries
                   ? kit::FriesSprite()
                   : kit::SolidSprite("Drink Icon", Color::Hex(0x3C9BEA), true);
    };

    SceneObject& menu = kit::Panel(screen, "Menu Select Panel", UIPanel::Kind::Panel, false, false);
    SceneObject& tray = kit::Card(menu, "Product Tray", {1560, 330}, Palette::Paper);
    kit::Place(tray, {0.5f, 0}, {0, 30}, {1560, 330});
    // Per type, the title sits on the panel and the cards go into a separate list, so the layout
    // group never arranges the title along with them. Panel and list are appended together, so one
    // index serves both vectors.
    for (int type = 0; type < 3; ++type) {
        SceneObject& typePanel = kit::Node(tray, std::string(kTypeNames[type]) + " Panel");
        SmallLabel(typePanel, "Type Title", kTypeNames[type], Type::Label, Palette::InkSoft, {0, 1}, {30, -8},
                   {400, 44}, TextAnchor::MiddleLeft);
        SceneObject& list = kit::Node(typePanel, std::string(kTypeNames[type]) + " List");
        kit::Place(list, {0.5f, 0}, {0, 16}, {1500, 260});
        auto& row = list.AddComponent<engine::ui::HorizontalLayoutGroup>();
        row.spacing = 20;
        // The group only positions the cards and leaves their size alone. Six cards of 230 with
        // gaps of 20 take 6 * 230 + 5 * 20 = 1480 of the list's 1500; a seventh would run over.
        row.childControlWidth = false;
        row.childControlHeight = false;
        row.childForceExpandWidth = false;
        row.childForceExpandHeight = false;
        row.childAlignment = TextAnchor::MiddleCenter;
        typePanel.SetActive(false);
        ui.menuSelectTypePanels.emplace_back(&typePanel);
        ui.menuSelectTypePanelUIElementsListParents.emplace_back(&list);
    }
    // Stands at 380 so as to clear the tray, whose top edge is at 30 + 330 = 360. It starts
    // hidden, and the manager holds its object.
    Button& back =
        ActionButton(menu, "Back Button", "BACK", kit::ButtonStyle::Secondary, ui,
                     &CashierUIManager::OnClickCashierMenuOptionBack, {0, 0}, {40, 380}, {220, 90});
    back.Owner().SetActive(false);
    ui.backButtonObject = &back.Owner();
    ui.menuSelectPanel = &menu;

    SceneObject& payment = kit::Panel(screen, "Payment Panel", UIPanel::Kind::Panel, false, false);
    Button& pay =
        ActionButton(payment, "Payment Button", "TAKE PAYMENT", kit::ButtonStyle::Accent, ui,
                     &CashierUIManager::OnClickContinueWithCheckout, {0.5f, 0.5f}, {0, 0}, {300, 100});
    ui.paymentPanel = &payment;
    // Despite the field's name, it takes the button's object rather than its RectTransform.
    ui.paymentButtonRectTransform = &pay.Owner();

    BuildCashPanel(screen, cash, ui);
    BuildCardPanel(screen, card, ui);

    // Leaving by this button and by the one on the notice below go through the same method, so a
    // change to how the player leaves belongs in OnClickLeaveButton.
    Button& leave = ActionButton(screen, "Leave Cashier Button", "LEAVE", kit::ButtonStyle::Secondary, ui,
                                 &CashierUIManager::OnClickLeaveButton, {0, 1}, {40, -130}, {220, 90});
    leave.Owner().AddComponent<UIStepBackButton>();
    ui.exitButton = &leave.Owner();
    Button& decline =
        ActionButton(screen, "Decline Order Button", "DECLINE ORDER", kit::ButtonStyle::Danger, ui,
                     &CashierUIManager::OnClickDeclineOrderButton, {1, 1}, {-40, -130}, {320, 90});
    decline.Owner().SetActive(false);
    ui.declineOrderButton = &decline.Owner();
    engine::ui::Image& notice =
        kit::Box(screen, "No More Customer Info", Palette::Pill, UiTheme::Radius::Medium);
    kit::Place(notice.Owner(), {0.5f, 0.5f}, {0, 60}, {760, 210});
    SmallLabel(notice.Owner(), "No More Customer Text", "NO CUSTOMER IS WAITING", Type::Label,
               Palette::OnDark, {0.5f, 1}, {0, -10}, {740, 90});
    // The notice takes the exit button's place: without it the player could not leave an empty desk.
    ActionButton(notice.Owner(), "No Customer Leave Button", "LEAVE THE DESK", kit::ButtonStyle::Secondary,
                 ui, &CashierUIManager::OnClickLeaveButton, {0.5f, 0}, {0, 14}, {360, 86})
        .Owner()
        .AddComponent<UIStepBackButton>();
    // Starts hidden. The customer lines turn it on and off through the hook set at the end of
    // BuildCashierDesk.
    notice.Owner().SetActive(false);
    ui.noMoreCustomerInfoObject = &notice.Owner();

    // Needs the template from RegisterCashier. If nothing comes back, warningInfoText stays unset
    // and the rest of the screen is still usable.
    if (SceneObject* warning = engine::Instantiate(kWarningTemplate, &screen)) {
        warning->SetActive(false);
        ui.warningInfoText = warning->Get<Text>();
    }
}

// Builds one row of the order list, hidden along with its tick until it is needed. Rows are 56
// high and 62 apart: row 0 starts at -70 and row 4 at -318, ending at -374 on a display 420 high.
MenuOptionUIElement& OrderLine(SceneObject& parent, int index) {
    SceneObject& line = kit::Node(parent, "Order Line " + std::to_string(index + 1));
    kit::Place(line, {0.5f, 1}, {0, -70.0f - 62.0f * static_cast<float>(index)}, {560, 56});
    MenuOptionUIElement& element = line.AddComponent<MenuOptionUIElement>();
    engine::ui::Image& icon = kit::Box(line, "Icon", Color::White(), 0);
    kit::Place(icon.Owner(), {0, 0.5f}, {10, 0}, {48, 48});
    icon.preserveAspect = true;
    element.iconImage = &icon;
    element.nameText = &SmallLabel(line, "Name", "", Type::Caption + 4, Palette::OnDark, {0, 0.5f}, {70, 0},
                                   {400, 52}, TextAnchor::MiddleLeft);
    Text& tick = SmallLabel(line, "Tick", "OK", Type::Caption + 4, Palette::Success, {1, 0.5f}, {-10, 0},
                            {80, 52}, TextAnchor::MiddleRight);
    tick.Owner().SetActive(false);
    element.markIconObject = &tick.Owner();
    line.SetActive(false);
    return element;
}

// The register's screen on the desk, turned to the player at the desk.
CashierWorldUIManager& BuildDeskDisplay(SceneObject& level, SceneObject& desk) {
    // The display hangs from the level, not from the desk, and its place is worked out from the
    // desk's position alone. A desk that is turned in the level would therefore not carry its
    // display round with it. The 0.5 is the same rise to the desk's top that BuildCashierDesk
    // uses.
    SceneObject& display = engine::Engine::Current().CreateObject("Cashier Display", &level);
    // Over the register's own screen, which faces +Z (the kitchen side where the player stands) and
    // leans back.
    const Vec3 top = desk.GetTransform().Position() + Vec3(0.6f, 0.5f + 0.06f + 0.32f, 0.05f + 0.16f);
    engine::Transform& t = display.GetTransform();
    t.SetPosition(top);
    t.SetEulerAngles({18.0f, 180.0f, 0.0f});
    // Brings canvas units down to world size: 600 by 420 becomes 0.36 by 0.252. Sizes of the
    // labels below are in canvas units, so they do not change with it.
    t.SetLocalScale(Vec3(0.0006f));
    display.AddComponent<engine::ui::RectTransform>().SetSizeDelta({600, 420});
    display.AddComponent<engine::ui::Canvas>().renderMode = engine::ui::RenderMode::WorldSpace;
    engine::ui::Image& face = display.AddComponent<engine::ui::Image>();
    face.sprite = engine::ui::Sprite::RoundedBox("Cashier Display Face", 24);
    face.color = Color::Hex(0x1E2430);
    CashierWorldUIManager& world = display.AddComponent<CashierWorldUIManager>();

    // Panels start hidden, and only the idle one is turned on at the end, so the display never
    // begins with two of them on top of each other.
    auto panel = [&](const std::string& name) -> SceneObject& {
        SceneObject& p = kit::Node(display, name);
        p.SetActive(false);
        return p;
    };
    SceneObject& idle = panel("Idle Panel");
    SmallLabel(idle, "Idle Text", "FRY DAY\nREADY TO ORDER", Type::Heading, Palette::Accent, {0.5f, 0.5f},
               {0, 0}, {560, 300});
    SceneObject& order = panel("Customers Order Panel");
    SmallLabel(order, "Order Title", "ORDER", Type::Label, Palette::Accent, {0.5f, 1}, {0, -10}, {560, 50});
    // Five lines are the most the display can show. CashierDump stops at the shorter of the order
    // and this list, so a sixth product would get no tick there.
    for (int i = 0; i < 5; ++i) world.customerOrderUIElements.emplace_back(&OrderLine(order, i));
    SceneObject& payment = panel("Payment Panel");
    world.paymentText = &SmallLabel(payment, "Payment Text", "", Type::Title, Palette::OnDark, {0.5f, 0.5f},
                                    {0, 0}, {580, 200});
    SceneObject& cash = panel("Cash Checkout Panel");
    const char* rows[] = {"PAID", "PRICE", "CHANGE", "GIVING"};
    // Filled in the order of `rows` and handed out by number further down, so the captions and the
    // four assignments have to change together. Row 2, the change, lies at -40 - 180 = -220.
    Text* values[4];
    for (int i = 0; i < 4; ++i) {
        const float y = -40.0f - 90.0f * static_cast<float>(i);
        SmallLabel(cash, std::string(rows[i]) + " Label", rows[i], Type::Label, Palette::InkSoft, {0, 1},
                   {30, y}, {250, 70}, TextAnchor::MiddleLeft);
        values[i] = &SmallLabel(cash, std::string(rows[i]) + " Value", "", Type::Heading, Palette::OnDark,
                                {1, 1}, {-30, y}, {300, 70}, TextAnchor::MiddleRight);
    }
    world.paidValueText = values[0];
    world.correctPaymentText = values[1];
    world.changeValueText = values[2];
    world.givingValueText = values[3];
    SceneObject& card = panel("Card Checkout Panel");
    SmallLabel(card, "Card Title", "CARD PAYMENT", Type::Label, Palette::Accent, {0.5f, 1}, {0, -30},
               {560, 60});
    world.correctPaymentForCardText =
        &SmallLabel(card, "Card Price", "", Type::Title, Palette::OnDark, {0.5f, 0.5f}, {0, -20}, {560, 140});
    world.idlePanel = &idle;
    world.customersOrderPanel = &order;
    world.paymentPanel = &payment;
    world.cashCheckoutPanel = &cash;
    world.cardCheckoutPanel = &card;
    idle.SetActive(true);
    return world;
}

// A null product becomes a JSON null instead of being skipped, so positions in the list still
// match those in the order. With no order the list is empty.
Json OrderProducts(const CustomerOrderData* order) {
    Json list = Json::array();
    if (order)
        for (const ProductData* p : order->ProductDatas) list.push_back(p ? Json(p->ID) : Json());
    return list;
}

// Describes the desk as it stands now. With no cashier in the scene it gives an empty object, so a
// reader must expect the keys to be missing, not just null.
Json CashierDump() {
    Json out = Json::object();
    CashierGameplayManager* manager = engine::FindFirst<CashierGameplayManager>();
    if (!manager) return out;
    out["mode"] = manager->IsPlayerInCashierMode();
    const Customer* customer = manager->CurrentCustomer();
    out["customer"] = customer ? Json(customer->Owner().Name()) : Json();
    const CustomerOrderData* order = manager->CurrentOrder();
    out["order"] = order ? Json(order->ID) : Json();
    out["products"] = OrderProducts(order);
    Json ticks = Json::array();
    // Without an order or a display the list stays empty. A line that is not set counts as
    // unticked, so the ticks keep their places beside the products.
    if (const CashierWorldUIManager* world = manager->WorldUIManager())
        for (std::size_t i = 0;
             order && i < order->ProductDatas.size() && i < world->customerOrderUIElements.size(); ++i)
            ticks.push_back(world->customerOrderUIElements[i] &&
                            world->customerOrderUIElements[i]->IsMarked());
    out["ticks"] = ticks;
    out["paymentMethod"] = order ? Json(manager->IsPaymentMethodCash() ? "cash" : "card") : Json();
    // As the decimals they are, not as the floats nearest to them.
    auto amount = [order](const ExactAmount& a) { return order ? Json(std::stod(a.ToString())) : Json(); };
    // The amounts go through their text form: one that reads "4.35" comes out as 4.35, where a
    // float would give 4.3499999. Without an order they are null, so that no order cannot be
    // mistaken for a price of zero.
    out["price"] = amount(manager->ExactPrice());
    out["paidValue"] = amount(manager->ExactPaidValue());
    out["changeDue"] = amount(manager->ExactChangeDue());
    out["waitingToPay"] = manager->IsWaitingToPay();
    const CashierUIManager* ui = manager->UIManager();
    auto shown = [](const engine::Ref<SceneObject>& o) { return o && o->IsActive(); };
    std::string step = "idle";
    if (ui) {
        // The first match wins, so a checkout or payment panel outranks the menu even if the menu
        // is on as well. The menu also needs an order; without one the step stays "idle".
        if (shown(ui->cashCheckoutPanel))
            step = "cash";
        else if (shown(ui->cardCheckoutPanel))
            step = "card";
        else if (shown(ui->paymentPanel))
            step = "payment";
        else if (ui->menuSelectPanel && ui->menuSelectPanel->IsActiveSelf() && order)
            step = "menu";
    }
    out["panel"] = step;
    out["nextProduct"] = ui ? ui->CurrentMenuSelectProductNo() : 0;
    if (const CashCheckoutManager* cash = manager->cashCheckoutManager.Get()) {
        // The desk counts in whole cents and the division comes last: 1235 cents are written as
        // 12.35.
        out["changeGiven"] = static_cast<double>(cash->TotalCentsOnDesk()) / 100.0;
        out["moneyOnDesk"] = cash->CashesAndCentsOnDesk().size();
    }
    if (const CardCheckoutManager* card = manager->cardCheckoutManager.Get()) {
        // The typed input and the text on the display are given separately, so a difference
        // between the two can be seen in the dump.
        out["keypadInput"] = card->Input();
        const SceneObject* display = card->inputText.Get();
        const Text* text = display ? display->Get<Text>() : nullptr;
        out["keypadDisplay"] = text ? Json(text->text) : Json();
    }
    Json warnings = Json::array();
    if (ui)
        for (const std::string& w : ui->ShownWarnings()) warnings.push_back(w);
    out["warnings"] = warnings;
    return out;
}

// Lists, for each service spot, its open orders with the customers they belong to, and the trays
// on it. Orders do not name their customer, so the owner is worked out by comparing OrderData
// pointers.
Json ServiceSpotsDump() {
    Json list = Json::array();
    LevelController* level = journey::Level();
    if (!level) return list;
    for (const auto& ref : level->ServiceSpots()) {
        const ServiceSpot* spot = ref.Get();
        if (!spot) continue;
        Json orders = Json::array();
        // Customers who chose the same menu share one order pointer, so those already named must
        // be remembered. With two orders of one menu and customers A and B, the first order gets
        // A, the second skips A and gets B. The memory starts empty for each spot.
        std::vector<const Customer*> claimed;
        for (const CustomerOrderData* order : spot->ActiveOrders()) {
            // The customer waiting on it: the first one with that menu not yet named.
            const Customer* owner = nullptr;
            for (const Customer* c : Customer::All()) {
                if (c->OrderData != order || std::find(claimed.begin(), claimed.end(), c) != claimed.end())
                    continue;
                // Someone on the way out is passed over even if the menu matches, so the order
                // goes to a customer who is still there.
                if (c->State() == CustomerState::Leaving) continue;
                owner = c;
                break;
            }
            if (owner) claimed.push_back(owner);
            Json entry;
            // Orders are read without a null test, so a spot's active orders must not hold null.
            // An order nobody matches is still listed, with a null customer.
            entry["menu"] = order->ID;
            entry["customer"] = owner ? Json(owner->Owner().Name()) : Json();
            orders.push_back(std::move(entry));
        }
        Json trays = Json::array();
        // A service that no longer exists is left out, while one without an order is listed as
        // null, so the list's length is the number of live trays.
        for (const auto& tray : spot->ActiveServices())
            if (const Service* s = tray.Get())
                trays.push_back(s->OrderData() ? Json(s->OrderData()->ID) : Json());
        Json entry;
        entry["id"] = spot->id;
        entry["orders"] = orders;
        entry["trays"] = trays;
        list.push_back(std::move(entry));
    }
    return list;
}

}  // namespace

// Has to run before the screen is built, as templates are found by name when they are
// instantiated.
void RegisterCashier(engine::Engine& engine) {
    auto& templates = engine.GetTemplates();
    templates.Register(kMenuOptionTemplate, [](SceneObject& root) { BuildMenuOption(root); });
    templates.Register(kWarningTemplate, [](SceneObject& root) { BuildWarning(root); });
    // The index is captured by value because the builder may run long after this loop has ended.
    for (std::size_t i = 0; i < std::size(kMoneyLooks); ++i)
        templates.Register(kMoneyLooks[i].templateName, [i](SceneObject& root) { BuildMoney(root, i); });
    // Automation is optional: without that service the game runs the same and has no dump
    // sections.
    if (auto* automation = engine.Service<engine::Automation>()) {
        automation->AddDumpSection("cashier", [] { return CashierDump(); });
        automation->AddDumpSection("serviceSpots", [] { return ServiceSpotsDump(); });
    }
}

// Must come after the main canvas exists and before BuildCashierDesk. Without a canvas it only
// logs, and the desk then finds no screen to connect.
void BuildCashierScreen(engine::Scene& scene) {
    SceneObject* canvas = scene.FindByPath("Main Canvas");
    if (!canvas) {
        engine::Log::Warning("No main canvas for the cashier screen");
        return;
    }
    BuildScreen(*canvas);
}

// Finds its places in the level by object name. A missing counter costs only the service spot, and
// the cashier is built with a null one; a missing desk ends the function, so neither the manager
// nor the hooks on the lines are made.
void BuildCashierDesk(SceneObject& level) {
    engine::Engine& engine = engine::Engine::Current();
    SceneObject* counter = FindIn(level, "Service Counter");
    ServiceSpot* spot = nullptr;
    if (counter) {
        spot = &counter->AddComponent<ServiceSpot>();
        spot->id = "ServiceSpot";
        spot->interactPoint = FindIn(level, "Service Spot Interact Point");
        spot->firstServicePoint = FindIn(level, "First Service Point");
        spot->offsetBetweenServices = {0.6f, 0.0f, 0.0f};
    } else {
        engine::Log::Warning("Level has no service counter: orders reach no kitchen", level.Name());
    }
    SceneObject* deskObject = FindIn(level, "Cashier Desk");
    if (!deskObject) {
        engine::Log::Warning("Level has no cashier desk", level.Name());
        return;
    }
    SceneObject& managerObject = engine.CreateObject("Cashier", &level);
    CashierGameplayManager& manager = managerObject.AddComponent<CashierGameplayManager>();
    manager.serviceSpot = spot;
    manager.exitPoint = FindIn(level, "Cashier Point");
    // Only a player who is already in the scene is picked up; this is not tried again later in the
    // function.
    if (Player* player = engine.FindFirst<Player>()) manager.player = player;

    CashierDesk& desk = deskObject->AddComponent<CashierDesk>();
    desk.displayName = "Cashier Desk";
    desk.cashierGameplayManager = &manager;

    SceneObject& cameraObject = engine.CreateObject("Cashier Camera", &level);
    // Without the point the camera is still made and handed over, but stays where it was created.
    if (SceneObject* point = FindIn(level, "Cashier Camera Point")) {
        cameraObject.GetTransform().SetPosition(point->GetTransform().Position());
        cameraObject.GetTransform().SetRotation(point->GetTransform().Rotation());
    }
    VirtualCamera& camera = cameraObject.AddComponent<VirtualCamera>();
    camera.priority = 50;
    camera.fieldOfView = 55.0f;
    cameraObject.SetActive(false);
    manager.virtualCameraObject = &cameraObject;

    manager.worldUIManager = &BuildDeskDisplay(level, *deskObject);

    // Change flies from the drawer under the register onto the desk in front of the customer.
    const Vec3 deskTop = deskObject->GetTransform().Position() + Vec3(0, 0.5f, 0);
    // The player stands on the +Z side, so the drawer is at +0.2 and the landing place across the
    // desk at -0.22. Both offsets follow the world's axes, like the display's, and share its need
    // for a desk that is not turned.
    SceneObject& drawer = engine.CreateObject("Cash Spawn Point", &level);
    drawer.GetTransform().SetPosition(deskTop + Vec3(0.6f, 0.12f, 0.2f));
    SceneObject& landing = engine.CreateObject("Cash Desk Point", &level);
    landing.GetTransform().SetPosition(deskTop + Vec3(-0.45f, 0.07f, -0.22f));

    if (SceneObject* screen = engine.FindObject(kScreenPath)) {
        manager.uiManager = screen->Get<CashierUIManager>();
        if (CashCheckoutManager* cash = screen->Get<CashCheckoutManager>()) {
            // Appended in table order, so a denomination's index finds its own template in this
            // list.
            for (const MoneyLook& look : kMoneyLooks) cash->moneyTemplates.push_back(look.templateName);
            cash->cashSpawnPoint = &drawer;
            cash->deskPoint = &landing;
            manager.cashCheckoutManager = cash;
        }
        manager.cardCheckoutManager = screen->Get<CardCheckoutManager>();
    }

    engine::Ref<CashierGameplayManager> ref(&manager);
    for (CashierLine* line : level.FindAllInChildren<CashierLine>(true)) {
        // The hooks hold a Ref because a line may outlive the manager. Once it is gone this one
        // answers false and the others do nothing.
        line->isPlayerInCashierMode = [ref] { return ref && ref->IsPlayerInCashierMode(); };
        line->changeStatusOfNoMoreCustomerInfoObject = [ref](bool status) {
            if (CashierGameplayManager* m = ref.Get())
                if (CashierUIManager* ui = m->UIManager()) ui->ChangeStatusOfNoMoreCustomerInfoObject(status);
        };
        // A character that is not a customer casts to null, and that null is passed on, so
        // SetCurrentCustomer has to accept it.
        line->handToCashier = [ref](Character& character) {
            if (CashierGameplayManager* m = ref.Get())
                m->SetCurrentCustomer(dynamic_cast<Customer*>(&character));
        };
        // Unlike the handover, a character that is not a customer is ignored here, since
        // ReleaseCustomer takes a reference and cannot be given null.
        line->releaseFromCashier = [ref](Character& character) {
            if (CashierGameplayManager* m = ref.Get())
                if (auto* customer = dynamic_cast<Customer*>(&character)) m->ReleaseCustomer(*customer);
        };
    }
}

}  // namespace game
