/*
 * Builds the loading screen and the game's screens from the kit's boxes, labels and buttons,
 * mostly at fixed offsets. A build function typically makes the objects of one screen, adds or
 * receives the component that controls it, and stores pointers there to the parts that change
 * later, such as a bar's fill or a value text. Clicks and slider moves travel back to those
 * components through callbacks bound on creation. BuildScreens joins the results in one UI
 * manager, and the order of its calls decides what covers what. RegisterScreenTemplates has to run
 * before it, because the coin layer creates its coin from a registered template.
 */
#include "game/content/Screens.h"

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneObject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventTrigger.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/LayoutElement.h"
#include "engine/ui/LayoutGroup.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScaleToFit.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "game/content/ControlsScreen.h"
#include "game/content/GameBoot.h"
#include "game/content/GameScene.h"
#include "game/content/HandsScreens.h"
#include "game/content/KitchenContent.h"
#include "game/content/LaptopContent.h"
#include "game/content/ScreensKit.h"
#include "game/core/BootManager.h"
#include "game/core/GameSettingsData.h"
#include "game/core/SettingsKeys.h"
#include "game/player/BindingHintText.h"
#include "game/progression/LevelExpManager.h"
#include "game/progression/UIFlyingCurrency.h"
#include "game/progression/UIOverlay.h"
#include "game/ui/ToggleButton.h"
#include "game/ui/UIGamePlay.h"
#include "game/ui/UILevelEnd.h"
#include "game/ui/UILoading.h"
#include "game/ui/UIMainMenu.h"
#include "game/ui/UIManager.h"
#include "game/ui/UIPauseMenu.h"
#include "game/ui/UIRotator.h"
#include "game/ui/UISettings.h"
#include "game/ui/UISettingsControls.h"
#include "game/ui/UISettingsDisplay.h"
#include "game/ui/UiTheme.h"

namespace game {

using engine::Color;
using engine::SceneObject;
using engine::Vec2;
using namespace engine::ui;
using Palette = UiTheme::Palette;
using Type = UiTheme::Type;

namespace {

// Level-up targets, as the players meet them: the first levels come quickly, later ones ask for a few
// days of service each; past the list every level asks for one step more.
const std::vector<float> kExpTargets = {40, 90, 160, 250, 360, 490, 640, 810, 1000};
constexpr float kExpTargetStep = 200;

// The header's right-hand cluster, from the top right corner.
constexpr float kHeaderMargin = 24;
// The top and the height come from the theme because the day clock, built elsewhere, stands in the
// same row and uses the same two values. A number of its own here would let the row drift apart.
constexpr float kHeaderTop = UiTheme::HeaderTop;
constexpr float kHeaderGap = 16;
constexpr float kRoundButton = UiTheme::HeaderHeight;
constexpr float kMoneyWidth = 300;
constexpr float kEnergyWidth = 210;
constexpr float kLevelWidth = 430;
// Shared by the pills' icons, the coin template and the placed coin, so a coin in flight has the
// size of the icon it heads for.
constexpr float kCoinSize = 60;
// The header's row needs the level on the left and the money cluster on the right each clear of the day
// clock in the middle; the height holds the notices hanging under the row. A narrower screen (a large
// interface size) shrinks the header as a whole rather than letting the pills run into each other.
constexpr float kHeaderSide = std::max(
    kHeaderMargin + kLevelWidth, kHeaderMargin + kRoundButton + kHeaderGap * 2 + kMoneyWidth + kEnergyWidth);
// The clock is centred, so both sides must be given the width of the wider one. The left needs 24
// + 430 = 454; the right needs 24 + 32 + 300 + 210 = 566 plus the round button, so the right
// decides. The room is twice that side with one more gap of 16, plus the clock.
constexpr Vec2 kHeaderRoom{2 * (kHeaderSide + kHeaderGap) + UiTheme::DayClockWidth, 240};
// Where a flying coin lands: the centre of the money pill's coin.
constexpr Vec2 kCoinTarget{-(kHeaderMargin + kRoundButton + kHeaderGap + kMoneyWidth - 12 - kCoinSize / 2),
                           -(kHeaderTop + UiTheme::HeaderHeight / 2)};

SceneObject& Row(SceneObject& parent, const std::string& name, float height) {
    Image& card = kit::Box(parent, name, Palette::Card, UiTheme::Radius::Medium);
    // The row states just its height; its place in the list is left to the layout group of the
    // parent. A row put under a parent without such a group would not be arranged.
    card.Owner().AddComponent<LayoutElement>().preferredHeight = height;
    card.raycastTarget = false;
    return card.Owner();
}

// A header pill with a round icon on its left and a value label.
Text& ValuePill(SceneObject& parent, const std::string& name, const std::string& valueName, Vec2 position,
                float width, const Color& iconColor, const std::string& iconGlyph, const Color& glyphColor) {
    // Returns the value label alone, as that is the part the overlay rewrites. Pill, icon and
    // glyph keep the look they get here.
    Image& pill = kit::Box(parent, name, Palette::Pill, -1);
    kit::Place(pill.Owner(), {1, 1}, position, {width, UiTheme::HeaderHeight});
    Image& icon = kit::Box(pill.Owner(), name + " Icon", iconColor, -1);
    kit::Place(icon.Owner(), {0, 0.5f}, {12, 0}, {kCoinSize, kCoinSize});
    icon.shadowColor = Color(0, 0, 0, 0.25f);
    icon.shadowOffset = {0, -4};
    icon.raycastTarget = false;
    kit::Label(icon.Owner(), name + " Glyph", iconGlyph, Type::Heading - 4, glyphColor,
               TextAnchor::MiddleCenter, true);
    Text& value = kit::Label(pill.Owner(), valueName, "0", Type::Heading - 4, Palette::OnDark,
                             TextAnchor::MiddleLeft, true);
    // The left inset is 12 + 60 + 16 = 88: the icon's offset, its width and a gap. The text
    // therefore starts clear of the icon, and a change of the icon's offset must be repeated here.
    value.Owner().Get<RectTransform>()->Stretch({12 + kCoinSize + 16, 20, 0, 0});
    value.wrap = false;
    // With wrapping off, a long amount has to shrink to stay inside the pill, and it shrinks no
    // further than size 22.
    value.bestFit = true;
    value.minFontSize = 22;
    return value;
}

UIOverlay& BuildHeader(SceneObject& screen, UIGamePlay& gamePlay) {
    SceneObject& header = kit::Node(screen, "Header");
    // The whole header scales as one against the room worked out above, so the gaps between the
    // pills keep their proportions on a narrow screen.
    header.AddComponent<ScaleToFit>().room = kHeaderRoom;
    UIOverlay& overlay = header.AddComponent<UIOverlay>();

    // Level: a badge with the number and the experience bar beside it.
    Image& levelPill = kit::Box(header, "Level", Palette::Pill, -1);
    kit::Place(levelPill.Owner(), {0, 1}, {kHeaderMargin, -kHeaderTop}, {kLevelWidth, UiTheme::HeaderHeight});
    Image& badge = kit::Box(levelPill.Owner(), "Level Badge", Palette::Level, -1);
    kit::Place(badge.Owner(), {0, 0.5f}, {10, 0}, {66, 66});
    badge.shadowColor = Color(0, 0, 0, 0.25f);
    badge.shadowOffset = {0, -4};
    badge.raycastTarget = false;
    Text& levelText = kit::Label(badge.Owner(), "Level Text", "1", Type::Label, Palette::OnDark,
                                 TextAnchor::MiddleCenter, true);
    levelText.wrap = false;
    levelText.bestFit = true;
    Text& caption = kit::Label(levelPill.Owner(), "Level Caption", "LEVEL", Type::Caption - 2,
                               Color(1, 1, 1, 0.7f), TextAnchor::MiddleLeft, true);
    kit::Place(caption.Owner(), {0, 0.5f}, {92, 15}, {150, 30});
    Text& expValue = kit::Label(levelPill.Owner(), "Level Exp Text", "0 / 0", Type::Caption - 2,
                                Color(1, 1, 1, 0.7f), TextAnchor::MiddleRight, true);
    kit::Place(expValue.Owner(), {0, 0.5f}, {252, 15}, {150, 30});
    expValue.wrap = false;
    Image& track = kit::Box(levelPill.Owner(), "Level Exp Bar Track", Palette::LevelTrack, -1);
    // The bar covers 92 to 402 inside the pill. The caption above it starts at 92 and the
    // experience text ends at 252 + 150 = 402, so both edges line up; move the three together.
    kit::Place(track.Owner(), {0, 0.5f}, {92, -14}, {310, 22});
    track.raycastTarget = false;
    Image& fill = kit::Box(track.Owner(), "Level Exp Bar", Palette::Accent, -1);
    // Progress is shown by the filled share of the image, not by resizing it. Zero draws an empty
    // bar until the overlay sets a value.
    fill.type = ImageType::Filled;
    fill.fillMethod = FillMethod::Horizontal;
    fill.fillAmount = 0;
    fill.raycastTarget = false;

    // Money and energy, then the settings button at the corner.
    Button& settings = kit::MakeButton(header, "Settings Button", "\u2699", kit::ButtonStyle::Round,
                                       kit::CallOn(gamePlay, &UIGamePlay::OnClickSettings));
    // The first item from the right edge; the offsets of the money and energy pills count from it.
    kit::Place(settings.Owner(), {1, 1}, {-kHeaderMargin, -kHeaderTop}, {kRoundButton, kRoundButton});
    Text& money = ValuePill(header, "Money", "Currency Text",
                            {-(kHeaderMargin + kRoundButton + kHeaderGap), -kHeaderTop}, kMoneyWidth,
                            Palette::Accent, "$", Palette::Ink);
    // Counted from the right edge: the margin of 24, the round button, a gap of 16, the money pill
    // of 300 and another 16. The coin target uses the same constants, so a wider money pill moves
    // this pill and the landing point together.
    Text& energy = ValuePill(header, "Energy", "Energy Currency Text",
                             {-(kHeaderMargin + kRoundButton + kHeaderGap * 2 + kMoneyWidth), -kHeaderTop},
                             kEnergyWidth, Palette::Energy, "\u26A1", Palette::OnDark);

    // Shown by the overlay while the device has no network.
    Image& popUp = kit::Box(header, "No Internet Pop Up", Palette::Danger, -1);
    kit::Place(popUp.Owner(), {0.5f, 1}, {0, -(kHeaderTop + UiTheme::HeaderHeight + 28)}, {600, 72});
    popUp.shadowColor = Palette::Shadow;
    popUp.shadowOffset = {0, -6};
    popUp.shadowSoftness = 10;
    Text& offline = kit::Label(popUp.Owner(), "No Internet Text", "\u26A0  No internet connection",
                               Type::Body, Palette::OnDark, TextAnchor::MiddleCenter, true);
    offline.wrap = false;
    popUp.Owner().SetActive(false);

    // The overlay receives just the parts it updates. Each pointer is to an object under the
    // header, so they live and go with it.
    overlay.currencyText = &money;
    overlay.energyCurrencyText = &energy;
    overlay.noInternetPopUp = &popUp.Owner();
    overlay.levelText = &levelText;
    overlay.levelExpBarImage = &fill;
    overlay.levelExpValueText = &expValue;
    return overlay;
}

// Built whatever the touch option says. The whole group hangs under one object, so the gameplay
// component can show or hide it through a single pointer.
void BuildTouchControls(SceneObject& screen, UIGamePlay& gamePlay) {
    SceneObject& controls = kit::Node(screen, "Touch Controls");

    // Dark under a light ring: it reads over the bright floor as well as over the walls.
    Image& base = kit::Box(controls, "Movement Joystick", Color::Hex(0x15121C, 0.3f), -1);
    kit::Place(base.Owner(), {0, 0}, {90, 90}, {300, 300});
    UIJoystick& joystick = base.Owner().AddComponent<UIJoystick>();
    Image& ring = kit::Box(base.Owner(), "Ring", Color(1, 1, 1, 0.55f), -1);
    ring.sprite.border = 5;
    // The ring and the handle lie over the base but take no pointer hits. A touch that starts on
    // the handle thus reaches the base, where the joystick component sits.
    ring.raycastTarget = false;
    Image& handle = kit::Box(base.Owner(), "Handle", Color(1, 1, 1, 0.92f), -1);
    kit::Place(handle.Owner(), {0.5f, 0.5f}, {0, 0}, {128, 128});
    handle.shadowColor = Color(0, 0, 0, 0.3f);
    handle.shadowOffset = {0, -5};
    handle.shadowSoftness = 8;
    handle.raycastTarget = false;
    // The joystick is given both rectangles because the handle is a child of the base, and its
    // offset from the base's centre is what shows the deflection.
    joystick.background = base.Owner().Get<RectTransform>();
    joystick.handle = handle.Owner().Get<RectTransform>();

    // The click callback is empty on purpose of the trigger below: the press is reported through
    // pointer events, when the finger goes down and not when it is lifted.
    Button& interact = kit::MakeButton(controls, "Interact Button", "USE", kit::ButtonStyle::Primary, {});
    interact.Owner().Get<Image>()->sprite = Sprite::Circle("Interact");
    kit::Place(interact.Owner(), {1, 0}, {-110, 110}, {190, 190});
    // The label is looked up and may be null, so its size is changed only when the button has one.
    if (Text* label = kit::ButtonLabel(interact.Owner())) label->fontSize = Type::Heading;
    EventTrigger& trigger = interact.Owner().AddComponent<EventTrigger>();
    trigger.Add(PointerEventKind::Down);

    gamePlay.movementJoystick = &joystick;
    // The trigger carries no listener yet. Handing it over here is what lets the gameplay
    // component attach the action to it.
    gamePlay.InteractPerformEventTrigger = &trigger;
    gamePlay.touchControls = &controls;
}

void BuildDesktopHint(SceneObject& screen, UIGamePlay& gamePlay) {
    Image& pill = kit::Box(screen, "Desktop Hint", Color::Hex(0x231E2B, 0.55f), -1);
    kit::Place(pill.Owner(), {0.5f, 0}, {0, 22}, {980, 50});
    pill.raycastTarget = false;
    const std::string keys =
        "<b>{Interact}</b> use     <b>{Drop}</b> drop     <b>{OpenPack}</b> open pack     "
        "<b>{PutOnShelf}</b> put on shelf     <b>{Jump}</b> jump     <b>{CursorLock}</b> free "
        "the mouse     <b>{Pause}</b> menu";
    // The placeholders in braces are replaced once here, so the text is right from the first
    // frame.
    Text& hint = kit::Label(pill.Owner(), "Desktop Hint Text", BindingHintText::Fill(keys), Type::Caption,
                            Color(1, 1, 1, 0.88f), TextAnchor::MiddleCenter);
    // The raw pattern is kept beside the filled text, because the filled text no longer tells
    // which words were bindings and could not be filled again.
    hint.Owner().AddComponent<BindingHintText>().pattern = keys;
    hint.wrap = false;
    hint.bestFit = true;
    gamePlay.desktopHint = &pill.Owner();
    // The group is on the pill, so it covers the pill and its text as one.
    gamePlay.desktopHintGroup = &pill.Owner().AddComponent<CanvasGroup>();
}

UIGamePlay& BuildGamePlayScreen(SceneObject& canvas, UIManager& manager) {
    SceneObject& screen = kit::Panel(canvas, "Gameplay Screen", UIPanel::Kind::Screen, false, false);
    UIGamePlay& gamePlay = screen.AddComponent<UIGamePlay>();
    // In spite of the field's name, this group is on the gameplay screen and not on the canvas.
    // The main menu, the settings and the flying coins are siblings of that screen, so changes to
    // the group do not touch them.
    manager.MainCanvasGroup = &screen.AddComponent<CanvasGroup>();
    // The hint and the touch controls are both made on each platform; of the calls here, just the
    // hands panels take the touch option while building.
    BuildDesktopHint(screen, gamePlay);
    BuildTouchControls(screen, gamePlay);
    BuildHandsPanels(screen, manager, CurrentGameOptions().touch);
    // Built after the touch controls and the hands panels, so it is drawn over them; what the
    // following calls add to this screen comes later in the same order.
    manager.overlay = &BuildHeader(screen, gamePlay);
    BuildOrderBoard(screen);
    BuildLaptopScreen(screen);
    BuildRestaurantNotices(screen, manager);
    return gamePlay;
}

// A title with a soft darker copy under it, for titles over colour.
Text& Headline(SceneObject& parent, const std::string& name, const std::string& text, float size,
               Vec2 position, Vec2 box) {
    // Created before the title, so it is drawn beneath it, 6 units lower. The function returns the
    // title alone: code that later changes its text would leave the old words in this copy.
    Text& shade = kit::Label(parent, name + " Shadow", text, size, Color(0, 0, 0, 0.18f),
                             TextAnchor::MiddleCenter, true);
    kit::Place(shade.Owner(), {0.5f, 0.5f}, position + Vec2(0, -6), box);
    shade.wrap = false;
    Text& title = kit::Label(parent, name, text, size, Palette::OnDark, TextAnchor::MiddleCenter, true);
    kit::Place(title.Owner(), {0.5f, 0.5f}, position, box);
    title.wrap = false;
    return title;
}

void Decorate(SceneObject& background) {
    Image& a = kit::Box(background, "Bubble A", Color(1, 1, 1, 0.07f), -1);
    // The bubbles hang over the corners on purpose of size: this one is 900 wide and starts 260
    // left of the screen and 300 below it, so a part of 640 by 600 remains in view.
    kit::Place(a.Owner(), {0, 0}, {-260, -300}, {900, 900});
    Image& b = kit::Box(background, "Bubble B", Color::Hex(0xFFC23D, 0.18f), -1);
    kit::Place(b.Owner(), {1, 1}, {240, 260}, {760, 760});
    Image& c = kit::Box(background, "Bubble C", Color(1, 1, 1, 0.06f), -1);
    kit::Place(c.Owner(), {1, 0}, {160, -120}, {420, 420});
    // Ornaments must not catch presses meant for the screen they decorate.
    for (Image* i : {&a, &b, &c}) i->raycastTarget = false;
}

// The brand's full-screen look shared by the loading screen and the main menu: the coloured
// background with its bubbles, the burger logo and the game's name.
void BrandedBackdrop(SceneObject& screen, Vec2 logoPosition, float logoSize, float titleSize,
                     Vec2 titlePosition, Vec2 titleBox) {
    // The background comes first and holds the bubbles as its children, so the logo and the title,
    // added to the screen afterwards, are drawn over both.
    Image& bg = kit::Box(screen, "Background", Palette::Brand, 0);
    Decorate(bg.Owner());
    Image& burger = kit::Box(screen, "Logo Burger", Color::White(), 0);
    burger.sprite = kit::BurgerSprite();
    // The image keeps its proportions even if its box is not square, so the logo size can be
    // changed without distorting it.
    burger.preserveAspect = true;
    burger.raycastTarget = false;
    kit::Place(burger.Owner(), {0.5f, 0.5f}, logoPosition, {logoSize, logoSize});
    Headline(screen, "Title", "Fry Day", titleSize, titlePosition, titleBox);
}

UIMainMenu& BuildMainMenu(SceneObject& canvas) {
    SceneObject& screen = kit::Panel(canvas, "Main Menu", UIPanel::Kind::Screen, false, true);
    // The component is added before the Play button, since the button's callback is bound to it.
    UIMainMenu& menu = screen.AddComponent<UIMainMenu>();
    BrandedBackdrop(screen, {0, 250}, 250, 150, {0, 40}, {1200, 180});
    Text& subtitle = kit::Label(screen, "Subtitle", "Run the tastiest little diner in town", Type::Heading,
                                Color(1, 1, 1, 0.92f), TextAnchor::MiddleCenter);
    kit::Place(subtitle.Owner(), {0.5f, 0.5f}, {0, -80}, {1200, 60});
    Button& play = kit::MakeButton(screen, "Play Button", "PLAY", kit::ButtonStyle::Accent,
                                   kit::CallOn(menu, &UIMainMenu::OnPlayButtonClick));
    kit::Place(play.Owner(), {0.5f, 0.5f}, {0, -240}, {460, 128});
    if (Text* label = kit::ButtonLabel(play.Owner())) label->fontSize = Type::Title - 8;
    return menu;
}

// The common frame of the success and fail panels. The panel is the return value, the icon comes
// back through a reference that is set on each call, and the shine is made just when the caller
// passes a place for its pointer; null leaves it out.
SceneObject& EndPanel(SceneObject& screen, const std::string& name, const std::string& title,
                      const Color& titleColor, const std::string& message, const std::string& buttonName,
                      const std::string& buttonText, kit::ButtonStyle style, std::function<void()> onClick,
                      Image*& iconOut, SceneObject** shineOut) {
    SceneObject& panel = kit::Node(screen, name);
    SceneObject& card = kit::Card(panel, name + " Card", {820, 760}, Palette::Paper);
    if (shineOut) {
        // Made before the icon, so the turning rays stay behind it.
        Image& shine = kit::Box(card, "Success Shine", Color::White(), 0);
        shine.sprite = kit::ShineSprite();
        shine.raycastTarget = false;
        // Centred on the icon, and turning about that centre.
        RectTransform& rt = *shine.Owner().Get<RectTransform>();
        rt.SetAnchors({0.5f, 1}, {0.5f, 1});
        rt.SetPivot({0.5f, 0.5f});
        rt.SetSizeDelta({480, 480});
        // The centre is 195 below the card's top. With a size of 480 the rays reach 45 above that
        // edge and 435 below it.
        rt.SetAnchoredPosition({0, -195});
        shine.Owner().AddComponent<UIRotator>().degreesPerSecond = 14;
        *shineOut = &shine.Owner();
    }
    Image& icon = kit::Box(card, name + " Icon", Color::White(), 0);
    icon.preserveAspect = true;
    icon.raycastTarget = false;
    RectTransform& iconRect = *icon.Owner().Get<RectTransform>();
    iconRect.SetAnchors({0.5f, 1}, {0.5f, 1});
    iconRect.SetPivot({0.5f, 0.5f});
    iconRect.SetSizeDelta({270, 270});
    // The same anchor, pivot and offset as the shine, so the two share a centre. At 270 high the
    // icon covers 60 to 330 below the card's top; move both if one moves.
    iconRect.SetAnchoredPosition({0, -195});
    iconOut = &icon;
    Text& t =
        kit::Label(card, name + " Title", title, Type::Title, titleColor, TextAnchor::MiddleCenter, true);
    kit::Place(t.Owner(), {0.5f, 0.5f}, {0, -30}, {760, 80});
    t.wrap = false;
    Text& m = kit::Label(card, name + " Message", message, Type::Body + 2, Palette::InkSoft,
                         TextAnchor::UpperCenter);
    kit::Place(m.Owner(), {0.5f, 0.5f}, {0, -125}, {660, 90});
    Button& button = kit::MakeButton(card, buttonName, buttonText, style, std::move(onClick));
    kit::Place(button.Owner(), {0.5f, 0}, {0, 60}, {460, 110});
    return panel;
}

UILevelEnd& BuildLevelEnd(SceneObject& canvas) {
    SceneObject& screen = kit::Panel(canvas, "Level End", UIPanel::Kind::Screen, false, true);
    UILevelEnd& end = screen.AddComponent<UILevelEnd>();
    kit::Dim(screen);
    // Filled in by the EndPanel calls below. Both icons are set there without condition, which is
    // why they are used afterwards with no null test.
    Image* successIcon = nullptr;
    Image* failIcon = nullptr;
    SceneObject* shine = nullptr;
    SceneObject& success =
        EndPanel(screen, "Success Panel", "Level Complete!", Palette::Brand,
                 "Your diner is growing. The next level brings new things to unlock!", "Next Level Button",
                 "NEXT LEVEL", kit::ButtonStyle::Primary,
                 kit::CallOn(end, &UILevelEnd::OnNextLevelButtonClick), successIcon, &shine);
    SceneObject& fail = EndPanel(screen, "Fail Panel", "Level Failed", Palette::Danger,
                                 "Every chef burns a patty now and then. Try again!", "Restart Button",
                                 "RESTART", kit::ButtonStyle::Danger,
                                 kit::CallOn(end, &UILevelEnd::OnRestartLevelButtonClick), failIcon, nullptr);
    // Both panels start hidden, so opening the screen shows neither result until one is chosen.
    success.SetActive(false);
    fail.SetActive(false);
    end.successPanel = &success;
    end.successIcons = {kit::StarSprite(), kit::BurgerSprite(), kit::FriesSprite()};
    end.successIconImage = successIcon;
    // The first picture of the list is set at once, so the image has a sprite before the component
    // picks one.
    successIcon->sprite = end.successIcons.front();
    end.successShine = shine;
    end.failPanel = &fail;
    Sprite burnt = kit::StarSprite();
    end.failIcons = {burnt};
    end.failIconImage = failIcon;
    failIcon->sprite = burnt;
    // The grey belongs to the image and not to the sprite, so it tints whichever picture is put
    // here later, while the same star on the success panel keeps its own colour.
    failIcon->color = Color(0.55f, 0.53f, 0.58f, 1);
    return end;
}

// A settings row: an icon, the setting's name, and room on the right for its control.
SceneObject& SettingRow(SceneObject& list, const std::string& name, const std::string& glyph,
                        const std::string& label) {
    // The height of 82 is counted again in BuildSettings, where the card's height is worked out;
    // the two numbers must change together.
    SceneObject& row = Row(list, name, 82);
    Text& icon = kit::Label(row, name + " Icon", glyph, Type::Heading - 4, Palette::Brand,
                            TextAnchor::MiddleCenter, true);
    kit::Place(icon.Owner(), {0, 0.5f}, {20, 0}, {56, 56});
    icon.wrap = false;
    Text& text = kit::Label(row, name + " Name", label, Type::Label, Palette::Ink, TextAnchor::MiddleLeft);
    kit::Place(text.Owner(), {0, 0.5f}, {92, 0}, {420, 60});
    text.wrap = false;
    return row;
}

ToggleButton& ToggleRow(SceneObject& list, const std::string& name, const std::string& glyph,
                        const std::string& label, std::function<void(bool)> onChange) {
    SceneObject& row = SettingRow(list, name + " Row", glyph, label);
    // The toggle is made directly under its row. BuildSettings depends on that when it takes the
    // music toggle's parent to reach the whole row.
    ToggleButton& toggle = kit::MakeToggle(row, name + " Toggle", std::move(onChange));
    kit::Place(toggle.Owner(), {1, 0.5f}, {-28, 0}, {124, 64});
    return toggle;
}

Slider& SliderRow(SceneObject& list, const std::string& name, const std::string& glyph,
                  const std::string& label, float minValue, float maxValue,
                  std::function<void(float)> onChange, Text*& valueOut) {
    SceneObject& row = SettingRow(list, name + " Row", glyph, label);
    Slider& slider = kit::MakeSlider(row, name + " Slider", minValue, maxValue, std::move(onChange));
    // The value box covers 24 to 120 from the row's right edge, and the slider begins at 128,
    // which leaves 8 between them.
    kit::Place(slider.Owner(), {1, 0.5f}, {-128, 0}, {330, 56});
    Text& value =
        kit::Label(row, name + " Value", "", Type::Body, Palette::InkSoft, TextAnchor::MiddleRight, true);
    kit::Place(value.Owner(), {1, 0.5f}, {-24, 0}, {96, 50});
    value.wrap = false;
    // The label starts empty; its pointer goes to the settings component, which supplies the
    // number to show.
    valueOut = &value;
    return slider;
}

UISettings& BuildSettings(SceneObject& canvas) {
    const bool touch = CurrentGameOptions().touch;
    SceneObject& panel = kit::Panel(canvas, "Settings Panel", UIPanel::Kind::Panel, false, true);
    UISettings& settings = panel.AddComponent<UISettings>();
    kit::Dim(panel);
    // Counts the rows added below by hand: three toggles, one sensitivity, field of view, volume,
    // two more toggles and the interface size. Adding or removing a row means changing this number
    // too.
    const int rows = 9;
    // With 9 rows this is 150 + 738 + 96 + 48 = 1032. The list loses 140 at the top and 40 at the
    // bottom, which leaves 852 for rows and gaps of 834 together.
    const float height = 150 + rows * 82 + (rows - 1) * 12 + 48;
    SceneObject& card = kit::Card(panel, "Settings Card", {1000, height}, Palette::Paper);
    // The card has a fixed size, so it is scaled down as a whole where the screen offers less room
    // than that.
    card.AddComponent<ScaleToFit>().margin = {0, 0};
    Text& title = kit::Label(card, "Settings Title", "Settings", Type::Title, Palette::Ink,
                             TextAnchor::MiddleLeft, true);
    kit::Place(title.Owner(), {0, 1}, {56, -36}, {600, 80});
    Button& close = kit::MakeButton(card, "Close Settings Button", "\u2715", kit::ButtonStyle::Round,
                                    kit::CallOn(settings, &UISettings::OnClickClose));
    kit::Place(close.Owner(), {1, 1}, {-36, -34}, {76, 76});
    // Replaces the round style's own colour; the label is darkened below to stay readable on it.
    close.targetGraphic->color = Palette::Line;
    if (Text* x = kit::ButtonLabel(close.Owner())) {
        x->color = Palette::Ink;
        x->fontSize = Type::Label;
    }

    SceneObject& list = kit::Node(card, "Settings List");
    list.Get<RectTransform>()->Stretch({40, 40, 140, 40});
    auto& group = list.AddComponent<VerticalLayoutGroup>();
    // The same 12 that the card's height counts between two rows.
    group.spacing = 12;

    settings.soundToggle =
        &ToggleRow(list, "Sound", "\u266A", "Sound", kit::CallOn(settings, &UISettings::OnSoundToggled));
    settings.musicToggle =
        &ToggleRow(list, "Music", "\u266B", "Music", kit::CallOn(settings, &UISettings::OnMusicToggled));
    // The group is added to the toggle's parent, which is the row, so the icon and the name are
    // covered along with the switch.
    settings.musicRowGroup = &settings.musicToggle->Owner().Parent()->AddComponent<CanvasGroup>();
    settings.hapticToggle = &ToggleRow(list, "Vibration", "\u224B", "Vibration",
                                       kit::CallOn(settings, &UISettings::OnHapticToggled));
    settings.musicToggle->SetValue(true);

    // One variable serves the sliders in turn. Each SliderRow call overwrites it, so it has to be
    // stored in the settings before the next call.
    Text* value = nullptr;
    // One of the two sensitivity rows is built, which keeps the row count at 9 either way. The
    // other slider and its text are not assigned here, so code that uses them must allow for their
    // absence.
    if (touch) {
        settings.turnSensitivitySlider =
            &SliderRow(list, "Turn Sensitivity", "\u21BB", "Turn sensitivity", 0.02f, 0.4f,
                       kit::CallOn(settings, &UISettings::OnTurnSensitivitySliderValueChanged), value);
        settings.turnSensitivityValueText = value;
    } else {
        settings.mouseSensitivitySlider =
            &SliderRow(list, "Mouse Sensitivity", "\u21BB", "Mouse sensitivity",
                       SettingsKeys::kMinMouseSensitivity, SettingsKeys::kMaxMouseSensitivity,
                       kit::CallOn(settings, &UISettings::OnMouseSensitivityChanged), value);
        settings.mouseSensitivityValueText = value;
    }
    settings.fieldOfViewSlider = &SliderRow(list, "Field Of View", "\u21D4", "Field of view",
                                            SettingsKeys::kMinFieldOfView, SettingsKeys::kMaxFieldOfView,
                                            kit::CallOn(settings, &UISettings::OnFieldOfViewChanged), value);
    // Set on the finished slider, because the row helper has no parameter for it. The sensitivity
    // and volume sliders are left to move between whole numbers.
    settings.fieldOfViewSlider->wholeNumbers = true;
    settings.fieldOfViewValueText = value;
    settings.volumeSlider = &SliderRow(list, "Volume", "\u25D0", "Volume", 0.0f, 1.0f,
                                       kit::CallOn(settings, &UISettings::OnVolumeChanged), value);
    settings.volumeValueText = value;
    settings.fullscreenToggle = &ToggleRow(list, "Fullscreen", "\u25A3", "Fullscreen",
                                           kit::CallOn(settings, &UISettings::OnFullscreenToggled));
    settings.vsyncToggle = &ToggleRow(list, "VSync", "\u2261", "Wait for the screen (vsync)",
                                      kit::CallOn(settings, &UISettings::OnVSyncToggled));
    // This setting moves in steps, with a button on each side of its value, so it is put together
    // from the plain row and not from the toggle or slider helper.
    SceneObject& scaleRow = SettingRow(list, "Interface Size Row", "\u2195", "Interface size");
    Button& smaller = kit::MakeButton(scaleRow, "Interface Smaller Button", "\u2212", kit::ButtonStyle::Round,
                                      kit::CallOn(settings, &UISettings::OnClickUIScaleDown));
    kit::Place(smaller.Owner(), {1, 0.5f}, {-300, 0}, {64, 64});
    Text& scaleValue = kit::Label(scaleRow, "Interface Size Value", "", Type::Body, Palette::InkSoft,
                                  TextAnchor::MiddleCenter, true);
    kit::Place(scaleValue.Owner(), {1, 0.5f}, {-128, 0}, {150, 50});
    scaleValue.wrap = false;
    Button& larger = kit::MakeButton(scaleRow, "Interface Larger Button", "+", kit::ButtonStyle::Round,
                                     kit::CallOn(settings, &UISettings::OnClickUIScaleUp));
    kit::Place(larger.Owner(), {1, 0.5f}, {-28, 0}, {64, 64});
    settings.uiScaleValueText = &scaleValue;

    Button& controls = kit::MakeButton(card, "Controls Button", "CONTROLS", kit::ButtonStyle::Secondary,
                                       kit::CallOn(settings, &UISettings::OnClickControls));
    // The close button covers 36 to 112 from the card's right edge; this one starts at 132, so 20
    // remain between them.
    kit::Place(controls.Owner(), {1, 1}, {-132, -38}, {260, 72});
    // Placed under the panel and not under the card, so it lies over the card and is not shrunk by
    // the card's own scaling.
    settings.controls = &BuildControlsPanel(panel);
    return settings;
}

// The component comes from outside and lives on the UI manager's object, unlike the other screens,
// whose components sit on the panel itself. Hiding the panel therefore does not deactivate the
// component that has to open it again.
void BuildPauseMenu(SceneObject& canvas, UIPauseMenu& pause) {
    SceneObject& panel = kit::Panel(canvas, "Pause Menu", UIPanel::Kind::Panel, false, true);
    kit::Dim(panel);
    SceneObject& card = kit::Card(panel, "Pause Card", {640, 650}, Palette::Paper);
    card.AddComponent<ScaleToFit>();
    Text& title =
        kit::Label(card, "Pause Title", "Paused", Type::Title, Palette::Ink, TextAnchor::MiddleCenter, true);
    kit::Place(title.Owner(), {0.5f, 1}, {0, -44}, {560, 80});
    Text& caption = kit::Label(card, "Pause Caption", "The diner waits for you.", Type::Body,
                               Palette::InkSoft, TextAnchor::MiddleCenter);
    kit::Place(caption.Owner(), {0.5f, 1}, {0, -122}, {560, 44});
    // A local table keeps each button's name, label, style and action together, and the loop below
    // turns its order into the order on the card.
    struct Entry {
        const char* name;
        const char* label;
        kit::ButtonStyle style;
        std::function<void()> onClick;
    };
    const Entry entries[] = {
        {"Resume Button", "RESUME", kit::ButtonStyle::Primary,
         kit::CallOn(pause, &UIPauseMenu::OnClickResume)},
        {"Pause Settings Button", "SETTINGS", kit::ButtonStyle::Secondary,
         kit::CallOn(pause, &UIPauseMenu::OnClickSettings)},
        {"Quit Button", "QUIT GAME", kit::ButtonStyle::Secondary,
         kit::CallOn(pause, &UIPauseMenu::OnClickQuit)},
    };
    float y = -196;
    for (const Entry& e : entries) {
        Button& b = kit::MakeButton(card, e.name, e.label, e.style, e.onClick);
        kit::Place(b.Owner(), {0.5f, 1}, {0, y - UiTheme::ButtonHeight / 2}, {480, UiTheme::ButtonHeight});
        // Each step is a button's height plus 26, so the gap stays 26 whatever height the theme
        // gives. The card's 650 is fixed and does not grow with the number of entries.
        y -= UiTheme::ButtonHeight + 26;
    }
    Text& footer = kit::Label(card, "Pause Footer", BindingHintText::Fill("<b>{Pause}</b>  resume"),
                              Type::Caption, Palette::InkSoft, TextAnchor::MiddleCenter);
    // Must be the same pattern as the one filled in just above, or the text would change its
    // wording when it is filled again.
    footer.Owner().AddComponent<BindingHintText>().pattern = "<b>{Pause}</b>  resume";
    kit::Place(footer.Owner(), {0.5f, 0}, {0, 30}, {560, 36});
    pause.panel = &panel;
}

// Always returns a component, even when the coin could not be made, so the manager's pointer is
// set in both cases.
UIFlyingCurrency& BuildFlyingCoins(SceneObject& canvas) {
    // On the canvas itself, so coins in flight land even when the gameplay screen hides.
    SceneObject& layer = kit::Node(canvas, "Flying Currency");
    // Shrinks as the header does, so the coins land on the money pill at every interface size.
    layer.AddComponent<ScaleToFit>().room = kHeaderRoom;
    UIFlyingCurrency& flying = layer.AddComponent<UIFlyingCurrency>();
    // Looks the template up by name, which works after RegisterScreenTemplates has registered it
    // under the same constant.
    SceneObject* coin = engine::Instantiate(kFlyingCoinTemplate, &layer);
    // The component is kept without a coin in this case; its coin pointer is left as it was.
    if (!coin) {
        engine::Log::Error("The flying coin template is missing");
        return flying;
    }
    coin->SetActive(false);
    // Replaces the centred placement the template gives itself. The target is measured from the
    // top right corner, so the anchor has to be that corner as well.
    kit::Place(*coin, {1, 1}, kCoinTarget, {kCoinSize, kCoinSize});
    flying.flyingCurrency = coin;
    return flying;
}

}  // namespace

// Stores a recipe and creates nothing in a scene. The callback captures no local state, so it can
// run long after this call has returned.
void RegisterScreenTemplates(engine::Engine& engine) {
    engine.GetTemplates().Register(kFlyingCoinTemplate, [](SceneObject& root) {
        // The template starts from a bare object, so it adds its own rectangle first; the size is
        // the same constant that the pill's icon uses.
        root.AddComponent<RectTransform>().Place({0.5f, 0.5f}, {0, 0}, {kCoinSize, kCoinSize});
        Image& face = root.AddComponent<Image>();
        face.sprite = Sprite::Circle("Coin");
        face.color = Palette::Accent;
        face.shadowColor = Palette::AccentDark;
        face.shadowOffset = {0, -5};
        face.raycastTarget = false;
        // A child of the coin, so the sign moves and hides with it.
        Text& mark = kit::Label(root, "Coin Glyph", "$", Type::Heading - 4, Palette::Ink,
                                TextAnchor::MiddleCenter, true);
        mark.wrap = false;
    });
}

void BuildScreens(engine::Scene& scene) {
    // Level experience: a sub-manager of the game manager.
    if (SceneObject* gameManager = GameManagerObject(scene)) {
        LevelExpManager& levels =
            scene.CreateObject("Level Exp Manager", gameManager).AddComponent<LevelExpManager>();
        levels.expTargets = kExpTargets;
        levels.expTargetIncreaseValuePerLevel = kExpTargetStep;
    } else {
        // The level experience is left out then, but the function goes on and the screens are
        // built without it.
        engine::Log::Error("No game manager to put the level experience manager under");
    }

    // The manager and the pause component exist before the canvas is filled, because the builders
    // below write into them.
    SceneObject& managerObject = scene.CreateObject("UI Manager");
    UIManager& manager = managerObject.AddComponent<UIManager>();
    UIPauseMenu& pause = managerObject.AddComponent<UIPauseMenu>();
    managerObject.AddComponent<UISettingsDisplay>();

    // RestaurantLife.cpp finds the header by a path that begins with this name, so renaming the
    // canvas breaks that search.
    SceneObject& canvas = kit::MakeCanvas(scene, "Main Canvas", 0);
    // The canvas is filled from back to front: gameplay, the coins over it, then the main menu,
    // the level end and the pause menu. Changing the order of these calls changes which screen
    // covers which.
    manager.gamePlay = &BuildGamePlayScreen(canvas, manager);
    manager.flyingCurrency = &BuildFlyingCoins(canvas);
    manager.mainMenu = &BuildMainMenu(canvas);
    manager.levelEnd = &BuildLevelEnd(canvas);
    BuildPauseMenu(canvas, pause);
    manager.pauseMenu = &pause;
    // Last, so it shows over the pause menu that opens it.
    manager.settings = &BuildSettings(canvas);
}

// Independent of BuildScreens: it makes its own canvas and needs no UI manager.
void BuildLoadingScreen(engine::Scene& scene) {
    SceneObject& canvas = kit::MakeCanvas(scene, "Loading Canvas", 0);
    SceneObject& screen = kit::Panel(canvas, "Loading Screen", UIPanel::Kind::Screen, true, false);
    UILoading& loading = screen.AddComponent<UILoading>();
    BrandedBackdrop(screen, {0, 200}, 220, 130, {0, 10}, {1200, 160});
    Image& track = kit::Box(screen, "Loading Bar", Palette::BarTrack, -1);
    kit::Place(track.Owner(), {0.5f, 0.5f}, {0, -150}, {760, 40});
    track.raycastTarget = false;
    Image& fill = kit::Box(track.Owner(), "Loading Bar Fill", Palette::Accent, -1);
    // An inset of 6 on each side leaves 748 by 28 inside the track of 760 by 40, so the track
    // shows as a rim around the fill.
    fill.Owner().Get<RectTransform>()->Stretch({6, 6, 6, 6});
    fill.type = ImageType::Filled;
    fill.fillMethod = FillMethod::Horizontal;
    // Matches the starting text of 0%, so the bar and the label agree before the first update.
    fill.fillAmount = 0;
    fill.raycastTarget = false;
    Text& progress = kit::Label(screen, "Loading Text", "Loading 0%", Type::Label, Color(1, 1, 1, 0.92f),
                                TextAnchor::MiddleCenter, true);
    kit::Place(progress.Owner(), {0.5f, 0.5f}, {0, -220}, {760, 50});
    loading.loadingBarFill = &fill;
    loading.progressText = &progress;
    // The boot manager must already be in the scene to receive the screen. If it is not found, the
    // screen is still built, but this function connects it to nothing and logs no message.
    if (SceneObject* bootObject = scene.FindByPath("Boot Manager"))
        if (BootManager* boot = bootObject->Get<BootManager>()) boot->uiLoading = &loading;
}

}  // namespace game
