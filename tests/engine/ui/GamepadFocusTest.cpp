// A controller driving the screens: the d-pad moves a focus over the buttons in reading order and the
// south button presses the focused one; the focused one is drawn with a ring. And the interface size:
// screen canvases grow and shrink with it, panels too big for the screen shrink to fit.
#include <gtest/gtest.h>

#include <limits>
#include <string>
#include <vector>

#include "engine/ui/ScaleToFit.h"
#include "engine/ui/UiBatcher.h"
#include "engine/ui/UiFixture.h"

namespace ui_test {
namespace {

class GamepadFocusTest : public UiTest {
protected:
    void Pad(GamepadButton button) {
        input->QueueGamepadButton(button, true);
        Frames(1);
        input->QueueGamepadButton(button, false);
        Frames(1);
    }
    std::string FocusedName() const { return ui->Focused() ? ui->Focused()->Name() : "nothing"; }
};

TEST_F(GamepadFocusTest, TheDpadWalksTheButtonsInReadingOrderAndSouthPressesTheFocusedOne) {
    SceneObject& canvas = MakeCanvas();
    // Two rows of two, made out of order, and a button that cannot be pressed.
    std::vector<std::string> clicks;
    auto button = [&](const char* name, Vec2 at) {
        MakeButton(canvas, name, at, {200, 80}).OnClick.Subscribe([&clicks, name] {
            clicks.push_back(name);
        });
    };
    button("Bottom Right", {200, -150});
    button("Top Right", {200, 150});
    button("Bottom Left", {-200, -150});
    button("Top Left", {-200, 150});
    MakeButton(canvas, "Off", {0, 0}, {100, 60}).interactable = false;
    ui->SetGamepadNavigation(true);
    Frames(1);

    std::vector<std::string> order;
    for (SceneObject* o : ui->FocusCandidates()) order.push_back(o->Name());
    EXPECT_EQ(order, (std::vector<std::string>{"Top Left", "Top Right", "Bottom Left", "Bottom Right"}));

    struct Step {
        GamepadButton press;
        const char* focused;
    } steps[] = {
        {GamepadButton::DPadRight, "Top Left"},  // nothing focused: the first
        {GamepadButton::DPadRight, "Top Right"},   {GamepadButton::DPadDown, "Bottom Right"},
        {GamepadButton::DPadDown, "Bottom Right"},  // no row below: it stays
        {GamepadButton::DPadLeft, "Bottom Left"},  {GamepadButton::DPadUp, "Top Left"},
        {GamepadButton::DPadLeft, "Bottom Right"},  // wraps round to the last
    };
    for (const Step& s : steps) {
        Pad(s.press);
        EXPECT_EQ(FocusedName(), s.focused) << GamepadButtonName(s.press);
    }
    Pad(GamepadButton::South);
    Frames(3);  // the press and release take the pointer's path over the next frames
    EXPECT_EQ(clicks, (std::vector<std::string>{"Bottom Right"}));

    // Drawn with a ring: one more quad than without the focus.
    UiDrawList focused, plain;
    ui->BuildDrawList(focused);
    UiBatcher::Build(plain);
    EXPECT_EQ(focused.QuadCount(), plain.QuadCount() + 1);

    // A focused button that goes away loses the focus; off, the d-pad does nothing.
    ui->Focused()->SetActive(false);
    Frames(1);
    EXPECT_EQ(ui->Focused(), nullptr);
    ui->SetGamepadNavigation(false);
    Pad(GamepadButton::DPadDown);
    EXPECT_EQ(ui->Focused(), nullptr);
    UiDrawList off;
    ui->BuildDrawList(off);
    EXPECT_EQ(off.QuadCount(), plain.QuadCount() - 1);  // the hidden button, and no ring
}

TEST_F(GamepadFocusTest, WhileCapturedTheControllerPressesNothing) {
    SceneObject& canvas = MakeCanvas();
    int clicks = 0;
    MakeButton(canvas, "Only", {0, 0}, {200, 80}).OnClick.Subscribe([&] { ++clicks; });
    ui->SetGamepadNavigation(true);
    Frames(1);
    Pad(GamepadButton::DPadDown);
    ASSERT_EQ(FocusedName(), "Only");
    ui->SetGamepadCaptured(true);
    Pad(GamepadButton::South);
    Frames(3);
    EXPECT_EQ(clicks, 0);
    ui->SetGamepadCaptured(false);
    Pad(GamepadButton::South);
    Frames(3);
    EXPECT_EQ(clicks, 1);
}

TEST_F(GamepadFocusTest, TheInterfaceSizeScalesScreenCanvasesWithinItsRange) {
    SceneObject& canvas = MakeCanvas();
    Frames(1);
    Canvas* c = canvas.Get<Canvas>();
    EXPECT_FLOAT_EQ(c->ScaleFactor(), 1.0f);
    struct Case {
        float asked, scale;
    } cases[] = {{1.5f, 1.5f}, {0.75f, 0.75f}, {3.0f, 1.5f}, {0.1f, 0.75f}, {1.0f, 1.0f}};
    for (const Case& k : cases) {
        ui->SetUiScale(k.asked);
        Frames(1);
        EXPECT_FLOAT_EQ(c->ScaleFactor(), k.scale) << k.asked;
        EXPECT_NEAR(canvas.Get<RectTransform>()->GetRect().width, 1920.0f / k.scale, 0.01f);
    }
    ui->SetUiScale(std::numeric_limits<float>::quiet_NaN());
    EXPECT_FLOAT_EQ(ui->UiScale(), 1.0f);
}

TEST_F(GamepadFocusTest, APanelTooBigForTheScreenShrinksToFitAndNeverGrows) {
    struct Case {
        Vec2 size, room, margin;
        float scale;
    } cases[] = {
        {{1000, 1032}, {1920, 1080}, {0, 0}, 1.0f},
        {{1000, 1032}, {1280, 720}, {0, 0}, 720.0f / 1032.0f},
        {{1580, 990}, {1280, 720}, {24, 24}, 720.0f / 1038.0f},  // the height rules
        {{100, 100}, {1280, 720}, {24, 24}, 1.0f},
        {{0, 0}, {1280, 720}, {0, 0}, 1.0f},
    };
    for (const Case& k : cases)
        EXPECT_NEAR(ScaleToFit::FitScale(k.size, k.room, k.margin), k.scale, 1e-5f)
            << k.size.x << "x" << k.size.y;

    SceneObject& canvas = MakeCanvas();
    SceneObject& card = MakeBox(canvas, "Card", {0, 0}, {1000, 1032});
    card.AddComponent<ScaleToFit>().margin = {0, 0};
    ui->SetUiScale(1.5f);
    Frames(2);
    EXPECT_NEAR(card.GetTransform().LocalScale().x, 720.0f / 1032.0f, 1e-4f);
    ui->SetUiScale(1.0f);
    Frames(2);
    EXPECT_FLOAT_EQ(card.GetTransform().LocalScale().x, 1.0f);
}

TEST_F(GamepadFocusTest, AScreenWithARoomCoversTheWindowAndShrinksWhereTheRoomIsShort) {
    SceneObject& canvas = MakeCanvas();
    SceneObject& screen = E().CreateObject("Screen", &canvas);
    screen.AddComponent<RectTransform>();
    screen.AddComponent<ScaleToFit>().room = {1640, 900};
    // Against the top right corner, as a screen's buttons sit against its edges.
    SceneObject& corner = E().CreateObject("Corner", &screen);
    corner.AddComponent<RectTransform>().Place({1, 1}, {-40, -40}, {200, 90});
    struct Case {
        float uiScale, fit;
    } cases[] = {{0.75f, 1.0f}, {1.0f, 1.0f}, {1.25f, 1536.0f / 1640.0f}, {1.5f, 1280.0f / 1640.0f}};
    for (const Case& k : cases) {
        ui->SetUiScale(k.uiScale);
        Frames(1);
        EXPECT_NEAR(screen.GetTransform().LocalScale().x, k.fit, 1e-4f) << k.uiScale;
        Vec3 c[4];
        screen.Get<RectTransform>()->WorldCorners(c);
        EXPECT_NEAR(c[0].x, 0.0f, 0.5f) << k.uiScale;
        EXPECT_NEAR(c[0].y, 0.0f, 0.5f) << k.uiScale;
        EXPECT_NEAR(c[2].x, 1920.0f, 0.5f) << k.uiScale;
        EXPECT_NEAR(c[2].y, 1080.0f, 0.5f) << k.uiScale;
        corner.Get<RectTransform>()->WorldCorners(c);
        const float inset = 40.0f * k.uiScale * k.fit;
        EXPECT_NEAR(c[2].x, 1920.0f - inset, 0.5f) << k.uiScale;
        EXPECT_NEAR(c[2].y, 1080.0f - inset, 0.5f) << k.uiScale;
    }
}

}  // namespace
}  // namespace ui_test
