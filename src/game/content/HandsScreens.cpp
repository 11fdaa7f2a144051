/*
 * Builds the screen pieces for what the player aims at and carries, and wires their buttons.
 * BuildHandsPanels puts the three UI managers on one "Hands" object; the builders then create
 * widgets beneath it and store pointers to them in those managers, so the managers can show and
 * hide them later. Button clicks call back into the managers, and on desktop a key raises the
 * click of the button that is showing, so keys and pointer share one path. The key wiring reads
 * pointers that BuildPackPanel stores, so it has to come after it.
 */
#include "game/content/HandsScreens.h"

#include <functional>
#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/SceneObject.h"
#include "engine/input/KeyCode.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"
#include "game/content/FurnitureContent.h"
#include "game/content/GameScene.h"
#include "game/content/ScreensKit.h"
#include "game/core/GameManager.h"
#include "game/core/InputBindings.h"
#include "game/player/BindingHintText.h"
#include "game/player/DesktopPlayerKeyAdapter.h"
#include "game/player/HoldUIManager.h"
#include "game/player/InteractionUIManager.h"
#include "game/products/ProductsPackUIManager.h"
#include "game/ui/UIManager.h"
#include "game/ui/UiTheme.h"

namespace game {
namespace {

// A label naming keys by "{Action}" marks, kept up to date with the bindings.
void NameKeys(engine::ui::Text* label, const std::string& pattern) {
    if (!label) return;
    label->text = BindingHintText::Fill(pattern);
    label->Owner().AddComponent<BindingHintText>().pattern = pattern;
}

using engine::Color;
using engine::SceneObject;
using engine::Vec2;
using namespace engine::ui;
using Palette = UiTheme::Palette;
using Type = UiTheme::Type;

const Color kHudPill = Color::Hex(0x231E2B, 0.62f);

// Makes a pill with a text inside and returns the text, not the pill. The pill is therefore
// reached as Owner().Parent(), and that is the object callers move and switch on or off; hiding
// the text alone would leave an empty pill on screen. The position given here is measured from the
// parent's centre, and callers place the pill again to anchor it to an edge.
Text& HintLine(SceneObject& parent, const std::string& name, const std::string& text, Vec2 position,
               Vec2 size, const Color& color = Color(1, 1, 1, 0.92f)) {
    Image& pill = kit::Box(parent, name, kHudPill, -1);
    kit::Place(pill.Owner(), {0.5f, 0.5f}, position, size);
    pill.raycastTarget = false;
    Text& label =
        kit::Label(pill.Owner(), name + " Text", text, Type::Caption, color, TextAnchor::MiddleCenter);
    // Key names differ in length, so the text keeps to one line and shrinks to fit, no smaller
    // than 16.
    label.wrap = false;
    label.bestFit = true;
    label.minFontSize = 16;
    return label;
}

void BuildAim(SceneObject& screen, InteractionUIManager& ui, bool touch) {
    // A small dot with a dark rim reads over bright walls and dark floors alike.
    Image& rim = kit::Box(screen, "Interaction Dot", Color(0, 0, 0, 0.35f), -1);
    // 14 across around a centre of 8 leaves a rim 3 wide on each side.
    kit::Place(rim.Owner(), {0.5f, 0.5f}, {0, 0}, {14, 14});
    rim.raycastTarget = false;
    Image& dot = kit::Box(rim.Owner(), "Interaction Dot Centre", Color(1, 1, 1, 0.95f), -1);
    kit::Place(dot.Owner(), {0.5f, 0.5f}, {0, 0}, {8, 8});
    dot.raycastTarget = false;
    // The rim is the parent of the white centre, so switching this one object hides both.
    ui.dotObject = &rim.Owner();

    // Under the aim, out of the way of what is aimed at.
    SceneObject& panel = kit::Node(screen, "Interact Info Panel");
    kit::Place(panel, {0.5f, 0.5f}, {0, -150}, {520, 120});
    Image& namePill = kit::Box(panel, "Interactable Name", kHudPill, -1);
    kit::Place(namePill.Owner(), {0.5f, 1}, {0, 0}, {420, 54});
    namePill.raycastTarget = false;
    Text& name = kit::Label(namePill.Owner(), "Interactable Name Text", "", Type::Body, Palette::OnDark,
                            TextAnchor::MiddleCenter, true);
    name.wrap = false;
    name.bestFit = true;
    name.minFontSize = 18;

    const std::string key = touch ? "USE" : "{Interact}";
    const std::string tapWords = touch ? "  tap to use" : "  to use";
    Text& tap = HintLine(panel, "Tap To Interact", "<b>" + key + "</b>" + tapWords, {0, -6 - 27}, {250, 40});
    if (!touch) NameKeys(&tap, tap.text);
    // The tap and hold lines both end up on the panel's bottom edge, so showing the two together
    // would draw one over the other.
    kit::Place(*tap.Owner().Parent(), {0.5f, 0}, {0, 0}, {250, 40});
    Text& hold = HintLine(panel, "Hold To Interact", "hold  <b>" + key + "</b>", {0, 0}, {250, 52});
    if (!touch) NameKeys(&hold, hold.text);
    kit::Place(*hold.Owner().Parent(), {0.5f, 0}, {0, 0}, {250, 52});
    hold.Owner().Get<RectTransform>()->Stretch({0, 14, 0, 0});
    Image& track = kit::Box(*hold.Owner().Parent(), "Interact Delay Bar Track", Color(1, 1, 1, 0.2f), -1);
    kit::Place(track.Owner(), {0.5f, 0}, {0, 8}, {200, 10});
    track.raycastTarget = false;
    Image& bar = kit::Box(track.Owner(), "Interact Delay Bar", Palette::Accent, -1);
    bar.type = ImageType::Filled;
    bar.fillMethod = FillMethod::Horizontal;
    bar.fillAmount = 0;
    bar.raycastTarget = false;

    ui.interactInfoPanel = &panel;
    ui.interactableObjectNameText = &name;
    ui.interactDelayBarImage = &bar;
    ui.tapToInteractInfoObject = tap.Owner().Parent();
    ui.holdToInteractInfoObject = hold.Owner().Parent();
    // Turning the panel on later shows just the name until one of the two lines is turned on as
    // well.
    tap.Owner().Parent()->SetActive(false);
    hold.Owner().Parent()->SetActive(false);
    panel.SetActive(false);
}

void BuildHoldPanel(SceneObject& screen, HoldUIManager& ui, bool touch) {
    SceneObject& panel = kit::Node(screen, "Hold Panel");
    // The click handler keeps a reference to the manager, so the manager must live as long as the
    // button; BuildHandsPanels puts it on the object that holds this panel.
    Button& drop = kit::MakeButton(panel, "Drop Button", touch ? "DROP" : "DROP  [{Drop}]",
                                   kit::ButtonStyle::Secondary, [&ui] { ui.OnClickDropButton(); });
    if (!touch) NameKeys(kit::ButtonLabel(drop.Owner()), "DROP  [{Drop}]");
    // Touch: above the USE button; desktop: bottom right, above the key hint.
    if (touch)
        kit::Place(drop.Owner(), {1, 0}, {-110, 330}, {190, 100});
    else
        kit::Place(drop.Owner(), {1, 0}, {-40, 100}, {230, 84});
    ui.holdPanel = &panel;
    ui.dropButton = &drop.Owner();
    panel.SetActive(false);
}

// Puts a button on the panel's bottom edge, x units from its middle. At 330 wide, the offsets -180
// and 180 cover -345 to -15 and 15 to 345, which leaves a gap of 30 and fits the 900-wide panel.
Button& PackButton(SceneObject& panel, const std::string& name, const std::string& label,
                   kit::ButtonStyle style, std::function<void()> onClick, float x) {
    Button& b = kit::MakeButton(panel, name, label, style, std::move(onClick));
    kit::Place(b.Owner(), {0.5f, 0}, {x, 0}, {330, 92});
    // Touch labels contain no brace, so they stay plain text and get no BindingHintText.
    if (label.find('{') != std::string::npos) NameKeys(kit::ButtonLabel(b.Owner()), label);
    return b;
}

void BuildPackPanel(SceneObject& screen, ProductsPackUIManager& ui, bool touch) {
    SceneObject& panel = kit::Node(screen, "Products Pack Panel");
    kit::Place(panel, {0.5f, 0}, {0, touch ? 60 : 96}, {900, 180});
    const std::string open = touch ? "OPEN" : "OPEN  [{OpenPack}]";
    const std::string close = touch ? "CLOSE" : "CLOSE  [{OpenPack}]";
    const std::string put = touch ? "PUT ON SHELF" : "PUT ON SHELF  [{PutOnShelf}]";
    // Open and close share a place: only one of them shows.
    Button& openButton = PackButton(
        panel, "Open The Pack Button", open, kit::ButtonStyle::Primary,
        [&ui] { ui.OnClickOpenThePackButton(); }, -180);
    Button& closeButton = PackButton(
        panel, "Close The Pack Button", close, kit::ButtonStyle::Secondary,
        [&ui] { ui.OnClickCloseThePackButton(); }, -180);
    Button& putButton = PackButton(
        panel, "Put Product To Shelf Button", put, kit::ButtonStyle::Accent,
        [&ui] { ui.OnClickArrangeButton(); }, 180);

    // The three hints below share the panel's top edge and would cover one another if shown
    // together.
    Text& arrange =
        HintLine(panel, "Arrange Products Info", "Put the products on a shelf", {0, 0}, {640, 46});
    kit::Place(*arrange.Owner().Parent(), {0.5f, 1}, {0, 0}, {640, 46});
    Text& empty =
        HintLine(panel, "Out Of Products Info", "The pack is empty: take it to the trash", {0, 0}, {640, 46});
    kit::Place(*empty.Owner().Parent(), {0.5f, 1}, {0, 0}, {640, 46});
    Text& full = HintLine(panel, "Shelf Full Info", "\u26A0  This shelf is full", {0, 0}, {460, 46},
                          Color::Hex(0xFFD0C8));
    kit::Place(*full.Owner().Parent(), {0.5f, 1}, {0, 0}, {460, 46});
    // HintLine gives its pills the same dark fill, so the warning's red has to be set on the pill
    // afterwards.
    full.Owner().Parent()->Get<Image>()->color = Color::Hex(0xB3261E, 0.85f);
    full.bold = true;

    ui.productsPackPanel = &panel;
    ui.buttonOpenThePack = &openButton.Owner();
    ui.buttonCloseThePack = &closeButton.Owner();
    ui.buttonPutProductToShelf = &putButton.Owner();
    ui.arrangeProductsInfoObject = arrange.Owner().Parent();
    ui.outOffProductInfoObject = empty.Owner().Parent();
    ui.shelfFullInfoObject = full.Owner().Parent();
    // The open button is left out of this list, so the panel, once switched on, offers OPEN alone
    // until the manager changes it.
    for (SceneObject* o : {&closeButton.Owner(), &putButton.Owner(), arrange.Owner().Parent(),
                           empty.Owner().Parent(), full.Owner().Parent()})
        o->SetActive(false);
    panel.SetActive(false);
}

// An action that presses whichever of the pack panel's buttons is showing.
void AddPackKey(SceneObject& owner, const std::string& action,
                std::vector<engine::Ref<SceneObject>> buttons) {
    DesktopPlayerKeyAdapter& adapter = owner.AddComponent<DesktopPlayerKeyAdapter>();
    adapter.action = action;
    adapter.SetEnabled(false);
    // The handler owns a copy of the references, because the parameter is gone once AddPackKey
    // returns. A reference that gives null is passed over.
    adapter.OnInputPerformed.Subscribe([buttons] {
        for (const auto& ref : buttons) {
            SceneObject* o = ref.Get();
            if (!o || !o->IsActive()) continue;
            if (Button* b = o->Get<Button>(); b && b->IsInteractable()) {
                // Raising OnClick runs the same handler as a pointer click. The return matters for
                // the open and close pair: opening can bring up the close button, and a loop that
                // went on could then close the pack within the same key press.
                b->OnClick.Raise();
                return;
            }
        }
    });
    if (SceneObject* managerObject = GameManagerObject(*owner.GetScene()))
        if (GameManager* gameManager = managerObject->Get<GameManager>())
            gameManager->desktopBehaviours.emplace_back(&adapter);
}

}  // namespace

void BuildHandsPanels(SceneObject& screen, UIManager& manager, bool touch) {
    SceneObject& hands = kit::Node(screen, "Hands");
    InteractionUIManager& interaction = hands.AddComponent<InteractionUIManager>();
    HoldUIManager& hold = hands.AddComponent<HoldUIManager>();
    ProductsPackUIManager& pack = hands.AddComponent<ProductsPackUIManager>();
    BuildAim(hands, interaction, touch);
    BuildPackPanel(hands, pack, touch);
    BuildHoldPanel(hands, hold, touch);
    manager.InteractionUIManager = &interaction;
    manager.HoldUIManager = &hold;
    manager.ProductsPackUIManager = &pack;
    BuildFurniturePanels(hands, manager, touch);
    if (!touch) {
        // Open and close share one action, so the key works as a toggle by pressing whichever of
        // the two buttons is up.
        AddPackKey(hands, InputBindings::OpenPack, {pack.buttonOpenThePack, pack.buttonCloseThePack});
        AddPackKey(hands, InputBindings::PutOnShelf, {pack.buttonPutProductToShelf});
    }
}

}  // namespace game
