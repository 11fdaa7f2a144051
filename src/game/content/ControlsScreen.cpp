/*
 * Builds the page where keys and controller buttons are rebound, and returns the component that
 * runs it. That component is created before the widgets, so their clicks and changes can be sent
 * to it; in return it receives the address of the widgets it works with, row by row and then the
 * stick and status ones. Actions are split over two columns, and the stick settings sit below the
 * longer one. Current key names are not looked up here: the binding buttons start with a dash.
 */
#include "game/content/ControlsScreen.h"

#include <string>
#include <vector>

#include "engine/core/SceneObject.h"
#include "engine/input/ActionMap.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScaleToFit.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "game/content/ScreensKit.h"
#include "game/core/InputBindings.h"
#include "game/core/SettingsKeys.h"
#include "game/ui/ToggleButton.h"
#include "game/ui/UISettingsControls.h"
#include "game/ui/UiTheme.h"

namespace game {

using engine::Color;
using engine::SceneObject;
using engine::Vec2;
using namespace engine::ui;
using Palette = UiTheme::Palette;
using Type = UiTheme::Type;

namespace {

// The widths fill the card exactly: 40 margin + 742 column + 16 gap + 742 column + 40 margin =
// 1580. The 40 and the 16 are literals in the row loop, so a change to either width has to be
// matched there.
constexpr Vec2 kCardSize{1580, 990};
constexpr float kRowHeight = 64;
constexpr float kRowGap = 10;
constexpr float kColumnWidth = 742;
constexpr float kLabelWidth = 300;
constexpr float kKeyWidth = 180;
constexpr float kPadWidth = 210;
constexpr float kTop = 196;  // rows start this far below the card's top

// The order of the page: walking, the hands, the menus and the window.
const std::vector<std::string>& PageOrder() {
    using B = InputBindings;
    // Built on the first call and kept for the life of the process, so the returned reference
    // stays valid. Position in the list decides placement: the first seven entries, down to Drop,
    // fill the left column.
    static const std::vector<std::string> order = {
        B::MoveForward, B::MoveBack,   B::MoveLeft,     B::MoveRight,  B::Jump,
        B::Interact,    B::Drop,       B::OpenPack,     B::PutOnShelf, B::RotatePiece,
        B::Pause,       B::CursorLock, B::Fullscreen(), B::Console()};
    return order;
}

// Makes one rebinding button inside a row, starting x from the row's left edge and 12 shorter than
// the row.
Button& BindingButton(SceneObject& row, const std::string& name, float x, float width,
                      std::function<void()> onClick) {
    Button& b = kit::MakeButton(row, name, "-", kit::ButtonStyle::Secondary, std::move(onClick));
    kit::Place(b.Owner(), {0, 0.5f}, {x, 0}, {width, kRowHeight - 12});
    if (Text* label = kit::ButtonLabel(b.Owner())) {
        label->fontSize = Type::Caption;
        label->bold = true;
    }
    return b;
}

}  // namespace

UISettingsControls& BuildControlsPanel(SceneObject& settingsPanel) {
    SceneObject& panel = kit::Panel(settingsPanel, "Controls Panel", UIPanel::Kind::Panel, false, true);
    UISettingsControls& controls = panel.AddComponent<UISettingsControls>();
    kit::Dim(panel);
    SceneObject& card = kit::Card(panel, "Controls Card", kCardSize, Palette::Paper);
    card.AddComponent<ScaleToFit>();

    Text& title = kit::Label(card, "Controls Title", "Controls", Type::Title, Palette::Ink,
                             TextAnchor::MiddleLeft, true);
    kit::Place(title.Owner(), {0, 1}, {56, -36}, {600, 80});
    Button& close = kit::MakeButton(card, "Close Controls Button", "\u2715", kit::ButtonStyle::Round,
                                    kit::CallOn(controls, &UISettingsControls::OnClickClose));
    kit::Place(close.Owner(), {1, 1}, {-36, -34}, {76, 76});
    close.targetGraphic->color = Palette::Line;
    if (Text* x = kit::ButtonLabel(close.Owner())) {
        x->color = Palette::Ink;
        x->fontSize = Type::Label;
    }
    Text& caption =
        kit::Label(card, "Controls Caption",
                   "Choose a key or button, then press the new one. Walk with the left stick; look "
                   "with the mouse or the right stick.",
                   Type::Caption, Palette::InkSoft, TextAnchor::MiddleLeft);
    kit::Place(caption.Owner(), {0, 1}, {56, -128}, {1460, 44});

    const std::vector<std::string>& order = PageOrder();
    // Rounds up, so an odd count puts the spare row on the left: 14 actions give 7 per column, 15
    // would give 8 and 7. Rounding down would send the 15th into a third column, off the card. An
    // empty list gives 0, but then the loop that divides by it doesn't run.
    const std::size_t perColumn = (order.size() + 1) / 2;
    engine::ActionMap* map = InputBindings::Map();
    for (std::size_t i = 0; i < order.size(); ++i) {
        const std::string& action = order[i];
        // The quotient picks the column and the remainder the row: entry 9 is column 1, row 2, so
        // x = 40 + 758 = 798 and y = -(196 + 2 × 74) = -344.
        const float x = 40 + float(i / perColumn) * (kColumnWidth + 16);
        const float y = -(kTop + float(i % perColumn) * (kRowHeight + kRowGap));
        Image& rowBox = kit::Box(card, action + " Binding Row", Palette::Card, UiTheme::Radius::Small);
        kit::Place(rowBox.Owner(), {0, 1}, {x, y}, {kColumnWidth, kRowHeight});
        rowBox.raycastTarget = false;
        // Without a map, or for an action it doesn't hold, the row is still built and shows the
        // raw action name.
        const engine::InputAction* a = map ? map->Find(action) : nullptr;
        Text& name = kit::Label(rowBox.Owner(), action + " Binding Name", a ? a->label : action,
                                Type::Caption, Palette::Ink, TextAnchor::MiddleLeft);
        kit::Place(name.Owner(), {0, 0.5f}, {18, 0}, {kLabelWidth, kRowHeight});
        name.wrap = false;
        name.bestFit = true;
        UISettingsControls::Row row;
        row.action = action;
        // Across the row, the name takes 18 to 318, the key button 328 to 508 and the controller
        // button 518 to 728. The click holds a Ref that is checked when it fires, so it does
        // nothing once the component is gone.
        row.keyButton = &BindingButton(rowBox.Owner(), action + " Key Binding", 18 + kLabelWidth + 10,
                                       kKeyWidth, [ref = engine::Ref<UISettingsControls>(controls), action] {
                                           if (UISettingsControls* c = ref.Get()) c->OnClickKey(action);
                                       });
        row.padButton =
            &BindingButton(rowBox.Owner(), action + " Button Binding", 18 + kLabelWidth + 20 + kKeyWidth,
                           kPadWidth, [ref = engine::Ref<UISettingsControls>(controls), action] {
                               if (UISettingsControls* c = ref.Get()) c->OnClickButton(action);
                           });
        controls.rows.push_back(std::move(row));
    }

    // The right stick: its speed and its up-down sense.
    const float stickY = -(kTop + float(perColumn) * (kRowHeight + kRowGap) + 16);
    Text& lookName = kit::Label(card, "Stick Look Name", "Right stick look speed", Type::Label, Palette::Ink,
                                TextAnchor::MiddleLeft);
    kit::Place(lookName.Owner(), {0, 1}, {56, stickY}, {380, 64});
    Slider& look = kit::MakeSlider(card, "Stick Look Slider", SettingsKeys::kMinGamepadLookSensitivity,
                                   SettingsKeys::kMaxGamepadLookSensitivity,
                                   kit::CallOn(controls, &UISettingsControls::OnPadLookChanged));
    kit::Place(look.Owner(), {0, 1}, {450, stickY - 4}, {330, 56});
    Text& lookValue =
        kit::Label(card, "Stick Look Value", "", Type::Body, Palette::InkSoft, TextAnchor::MiddleLeft, true);
    kit::Place(lookValue.Owner(), {0, 1}, {800, stickY}, {100, 64});
    Text& invertName = kit::Label(card, "Invert Stick Name", "Invert up and down", Type::Label, Palette::Ink,
                                  TextAnchor::MiddleLeft);
    kit::Place(invertName.Owner(), {0, 1}, {940, stickY}, {360, 64});
    ToggleButton& invert = kit::MakeToggle(card, "Invert Stick Toggle",
                                           kit::CallOn(controls, &UISettingsControls::OnInvertToggled));
    kit::Place(invert.Owner(), {0, 1}, {1310, stickY}, {124, 64});
    controls.padLookSlider = &look;
    controls.padLookValueText = &lookValue;
    controls.invertToggle = &invert;

    Text& status =
        kit::Label(card, "Controls Status", "", Type::Body, Palette::Brand, TextAnchor::MiddleLeft, true);
    // This box ends at 1056 and the reset button begins at 1580 - 40 - 420 = 1120, so there is
    // little room to widen it.
    kit::Place(status.Owner(), {0, 0}, {56, 44}, {1000, 64});
    status.wrap = false;
    status.bestFit = true;
    controls.statusText = &status;
    Button& reset =
        kit::MakeButton(card, "Reset Controls Button", "Reset to defaults", kit::ButtonStyle::Secondary,
                        kit::CallOn(controls, &UISettingsControls::OnClickReset));
    kit::Place(reset.Owner(), {1, 0}, {-40, 40}, {420, UiTheme::ButtonHeight});
    return controls;
}

}  // namespace game
