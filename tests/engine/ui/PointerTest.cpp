// The pointer dispatcher: what a press, a release, a drag and the wheel reach, as a player sees it.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/ui/EventTrigger.h"
#include "engine/ui/Joystick.h"
#include "engine/ui/LayoutElement.h"
#include "engine/ui/LayoutGroup.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Slider.h"
#include "engine/ui/UiFixture.h"

namespace ui_test {
namespace {

class PointerTest : public UiTest {};

// Records the pointer events reaching its object.
class Recorder : public Component, public PointerHandler {
public:
    // Borrowed from the test, which must set it before the first event arrives and keep the vector
    // alive as long as events can reach the object.
    std::vector<std::string>* log = nullptr;
    // Clicks and drags are left out, so they never show in the log; the tests count clicks through
    // the button instead.
    bool HandlesPointer(PointerEventKind kind) const override {
        return kind == PointerEventKind::Down || kind == PointerEventKind::Up ||
               kind == PointerEventKind::Exit || kind == PointerEventKind::Enter;
    }
    // One entry per event, the object's name and then the event's, as in "Button PointerDown". The
    // order of the entries is the order of delivery.
    void OnPointerEvent(PointerEventKind kind, PointerEventData&) override {
        log->push_back(Owner().Name() + " " + PointerEventName(kind));
    }
};

TEST_F(PointerTest, ClickReachesTheTopMostButtonOnly) {
    SceneObject& canvas = MakeCanvas();
    int below = 0, above = 0;
    // Below spans x from -100 to 100 and Above from -50 to 150, so they overlap between -50 and
    // 100.
    MakeButton(canvas, "Below", {0, 0}, {200, 100}).OnClick.Subscribe([&] { ++below; });
    MakeButton(canvas, "Above", {50, 0}, {200, 100}).OnClick.Subscribe([&] { ++above; });
    // The buttons get their rectangles during a frame, so one has to run before the first click.
    Frames(1);
    Click(Screen({100, 0}));  // only the upper button is here
    Click(Screen({20, 0}));   // both overlap: the later sibling is on top
    Click(Screen({-80, 0}));  // only the lower one
    EXPECT_EQ(above, 2);
    EXPECT_EQ(below, 1);
    EXPECT_TRUE(ui->IsPointerOverUI());
    // Both buttons reach only 50 units up from the middle, so y = 400 is clear of them. The answer
    // changes once a frame has handled the move.
    MoveMouse(Screen({0, 400}));
    Frames(1);
    EXPECT_FALSE(ui->IsPointerOverUI());
}

TEST_F(PointerTest, WhatStopsAClick) {
    // The setups are lambdas without captures, which turn into plain function pointers. They can
    // use only the canvas and the button they are given, which is why one of them goes through
    // Engine::Current() and not the fixture.
    struct Case {
        const char* name;
        void (*setup)(SceneObject& canvas, SceneObject& button);
        bool clicks;
    };
    const Case cases[] = {
        {"plain", [](SceneObject&, SceneObject&) {}, true},
        {"not interactable", [](SceneObject&, SceneObject& b) { b.Get<Button>()->interactable = false; },
         false},
        {"group not interactable",
         [](SceneObject& c, SceneObject&) { c.AddComponent<CanvasGroup>().interactable = false; }, false},
        {"group lets raycasts through",
         [](SceneObject& c, SceneObject&) { c.AddComponent<CanvasGroup>().blocksRaycasts = false; }, false},
        {"button disabled", [](SceneObject&, SceneObject& b) { b.Get<Button>()->SetEnabled(false); }, false},
        {"hidden", [](SceneObject&, SceneObject& b) { b.SetActive(false); }, false},
        {"graphic ignores the pointer",
         [](SceneObject&, SceneObject& b) { b.Get<Image>()->raycastTarget = false; }, false},
        {"label on top of it",
         [](SceneObject&, SceneObject& b) {
             // The label is a child that covers the whole button, so the press meets the text
             // first and has to reach the button above it in the tree.
             SceneObject& label = Engine::Current().CreateObject("Label", &b);
             label.AddComponent<RectTransform>().Stretch();
             label.AddComponent<Text>().text = "Play";
         },
         true},
    };
    for (const Case& c : cases) {
        // Every case builds its own canvas, because the setups change it or the button for good.
        SceneObject& canvas = MakeCanvas(c.name);
        Button& button = MakeButton(canvas, "Button", {0, 0}, {200, 100});
        int clicks = 0;
        button.OnClick.Subscribe([&] { ++clicks; });
        c.setup(canvas, button.Owner());
        // Runs after the setup, so the click meets a tree that already has the change in it.
        Frames(1);
        Click(Screen({0, 0}));
        EXPECT_EQ(clicks, c.clicks ? 1 : 0) << c.name;
        // All cases click the same point, so a canvas left behind could take the next case's
        // click. It also goes before the counter that its button's handler refers to.
        DestroyNow(&canvas);
    }
}

TEST_F(PointerTest, ReleasingOutsideSendsExitThenUpAndNoClick) {
    SceneObject& canvas = MakeCanvas();
    Button& button = MakeButton(canvas, "Button", {0, 0}, {200, 100});
    std::vector<std::string> log;
    // Sits beside the Button on the same object, so both receive the same events.
    button.Owner().AddComponent<Recorder>().log = &log;
    int clicks = 0;
    button.OnClick.Subscribe([&] { ++clicks; });
    Frames(1);
    Press(Screen({0, 0}));
    EXPECT_EQ(button.CurrentState(), SelectionState::Pressed);
    MoveMouse(Screen({0, 300}));
    Frames(1);
    // The button is still held here, but with the pointer off it, it no longer looks pressed.
    EXPECT_EQ(button.CurrentState(), SelectionState::Normal);
    Release(Screen({0, 300}));
    EXPECT_EQ(clicks, 0);
    // The release still goes to the object that was pressed, though the pointer has left it. That
    // is why Up comes last, after Exit.
    EXPECT_EQ(log, (std::vector<std::string>{"Button PointerEnter", "Button PointerDown",
                                             "Button PointerExit", "Button PointerUp"}));
    // Pressing outside and releasing over it does not click either.
    Press(Screen({0, 300}));
    Release(Screen({0, 0}));
    EXPECT_EQ(clicks, 0);
}

TEST_F(PointerTest, HoverAndPressTintTheButtonAndTheAuthoredColourStays) {
    SceneObject& canvas = MakeCanvas();
    Button& button = MakeButton(canvas, "Button", {0, 0}, {200, 100});
    Image& image = *button.Owner().Get<Image>();
    // The authored colour and the tint are two values: the states below change only the tint, and
    // the last check finds this colour as it was set.
    image.color = Color::Hex(0x3366CC);
    Frames(1);
    MoveMouse(Screen({0, 0}));
    // Gives the tint ten frames to arrive at the state's colour, since the check below compares it
    // exactly.
    Frames(10);
    EXPECT_EQ(button.CurrentState(), SelectionState::Highlighted);
    EXPECT_EQ(image.Tint(), button.colors.highlightedColor);
    Press(Screen({0, 0}));
    Frames(10);
    EXPECT_EQ(image.Tint(), button.colors.pressedColor);
    // The mouse is still held down here, so this also shows that the disabled colour wins over the
    // pressed one.
    button.interactable = false;
    Frames(10);
    EXPECT_EQ(image.Tint(), button.colors.disabledColor);
    EXPECT_EQ(image.color, Color::Hex(0x3366CC));
}

TEST_F(PointerTest, LockedCursorPressesNothing) {
    SceneObject& canvas = MakeCanvas();
    int clicks = 0;
    // As large as the screen, so no click can miss it: a count of 0 can only come from the locked
    // cursor.
    MakeButton(canvas, "Button", {0, 0}, {1920, 1080}).OnClick.Subscribe([&] { ++clicks; });
    input->SetCursorLockState(CursorLockMode::Locked);
    Frames(1);
    Click(Screen({0, 0}));
    EXPECT_EQ(clicks, 0);
    EXPECT_FALSE(ui->IsPointerOverUI());
}

TEST_F(PointerTest, FingersPressLikeTheMouseAndLeaveWhenLifted) {
    SceneObject& canvas = MakeCanvas();
    Button& button = MakeButton(canvas, "Button", {0, 0}, {200, 100});
    int clicks = 0;
    button.OnClick.Subscribe([&] { ++clicks; });
    Frames(1);
    input->QueueFinger(InputEvent::Kind::FingerDown, 3, Screen({0, 0}));
    Frames(1);
    // Asks about finger 3 by the id it was queued with; the calls without an argument elsewhere
    // ask about the mouse.
    EXPECT_TRUE(ui->IsPointerOverUI(3));
    EXPECT_EQ(button.CurrentState(), SelectionState::Pressed);
    input->QueueFinger(InputEvent::Kind::FingerUp, 3, Screen({0, 0}));
    Frames(1);
    EXPECT_EQ(clicks, 1);
    // Normal and not Highlighted: a lifted finger leaves nothing hovering, whereas a mouse would
    // still be over the button.
    EXPECT_EQ(button.CurrentState(), SelectionState::Normal);
    // Asks about a point and not a pointer, so it holds with no finger down. The button reaches
    // 100 units to each side, so 300 is outside it.
    EXPECT_TRUE(UiSystem::IsScreenPointOverUI(Screen({0, 0})));
    EXPECT_FALSE(UiSystem::IsScreenPointOverUI(Screen({300, 0})));
}

TEST_F(PointerTest, HigherSortingCanvasIsOnTop) {
    SceneObject& front = MakeCanvas("Front", 10);
    SceneObject& back = MakeCanvas("Back", 0);  // enabled later, but sorted below
    // F reaches 100 units from the middle and B 200, so they overlap at 0, where the sorting order
    // decides, and only B is there at 150.
    int f = 0, b = 0;
    MakeButton(front, "F", {0, 0}, {200, 200}).OnClick.Subscribe([&] { ++f; });
    MakeButton(back, "B", {0, 0}, {400, 400}).OnClick.Subscribe([&] { ++b; });
    Frames(1);
    Click(Screen({0, 0}));
    Click(Screen({150, 0}));
    EXPECT_EQ(f, 1);
    EXPECT_EQ(b, 1);
}

// A scroll view of rows that are buttons.
struct ScrollList {
    // Both pointers refer to components in the canvas's tree and are good only as long as that
    // tree is.
    ScrollRect* scroll;
    RectTransform* content;
    std::vector<int> clicks;
};

// Builds a view 300 tall over rows of 100 each, so 10 rows make 1000 of content, of which 700 can
// be scrolled and three rows show at a time. The sizes come from the layout, so the caller has to
// run a frame before it reads positions or presses anything.
ScrollList MakeList(UiTest& t, SceneObject& canvas, int rows) {
    SceneObject& view = t.MakeBox(canvas, "Scroll View", {0, 0}, {400, 300});
    ScrollRect& scroll = view.AddComponent<ScrollRect>();
    view.AddComponent<RectMask2D>();
    SceneObject& content = Engine::Current().CreateObject("Content", &view);
    auto& crt = content.AddComponent<RectTransform>();
    // Pinned to the view's top edge, with the pivot at the top too. The anchored y is therefore 0
    // at the start of the list and grows as the list scrolls down.
    crt.SetAnchors({0, 1}, {1, 1});
    crt.SetPivot({0.5f, 1});
    // With the anchors spread sideways, a width of 0 here means exactly as wide as the view. The
    // height is left to the fitter.
    crt.SetSizeDelta({0, 0});
    content.AddComponent<VerticalLayoutGroup>().spacing = 0;
    content.AddComponent<ContentSizeFitter>().verticalFit = FitMode::PreferredSize;
    scroll.content = &crt;
    ScrollList list{&scroll, &crt, std::vector<int>(rows, 0)};
    for (int i = 0; i < rows; ++i) {
        SceneObject& row = Engine::Current().CreateObject("Row " + std::to_string(i), &content);
        row.AddComponent<RectTransform>();
        // The graphic is what the pointer hits; the Button then takes the press.
        row.AddComponent<Image>();
        row.AddComponent<LayoutElement>().preferredHeight = 100;
        row.AddComponent<Button>();
    }
    return list;
}

TEST_F(PointerTest, DraggingARowScrollsAndDoesNotClickIt) {
    SceneObject& canvas = MakeCanvas();
    ScrollList list = MakeList(*this, canvas, 10);
    int clicks = 0;
    // Row 0 spans y from 50 to 150 on the untouched list, so the press at 100 lands on the very
    // row whose clicks are counted.
    list.content->Owner().Child(0).Get<Button>()->OnClick.Subscribe([&] { ++clicks; });
    Frames(1);
    // The normalized position runs from 1 at the top to 0 at the bottom.
    EXPECT_NEAR(list.scroll->NormalizedPosition().y, 1, 1e-4f);
    Press(Screen({0, 100}));
    // Ten steps of 20 with a frame each, so the scroll view sees a steady movement and has a speed
    // to coast on after the release.
    for (int i = 1; i <= 10; ++i) {
        MoveMouse(Screen({0, 100.0f + i * 20}));
        Frames(1);
    }
    // The content follows the pointer from where it was pressed.
    EXPECT_NEAR(list.content->AnchoredPosition().y, 200, 0.01f);
    Release(Screen({0, 300}));
    EXPECT_EQ(clicks, 0);
    // The flick coasts on, then stops.
    RunFor(6);
    const float after = list.content->AnchoredPosition().y;
    EXPECT_GT(after, 200);
    // 700 is the end of the list, 1000 of rows less the 300 of the view. The exact resting place
    // is left open, but the velocity must be exactly zero.
    EXPECT_LE(after, 700);
    EXPECT_EQ(list.scroll->Velocity(), Vec2(0));
    // A plain tap on a row clicks it and leaves the view where it is.
    int tapped = 0;
    SceneObject* row = nullptr;
    // Which row is under the point depends on how far the list coasted, so it is looked up and not
    // assumed.
    for (std::size_t i = 0; i < list.content->Owner().ChildCount(); ++i) {
        SceneObject& r = list.content->Owner().Child(i);
        if (r.Get<RectTransform>()->ContainsWorldPoint(Screen({0, 100}))) row = &r;
    }
    // ASSERT, because the pointer is used on the next line.
    ASSERT_NE(row, nullptr);
    row->Get<Button>()->OnClick.Subscribe([&] { ++tapped; });
    Click(Screen({0, 100}));
    EXPECT_EQ(tapped, 1);
    EXPECT_NEAR(list.content->AnchoredPosition().y, after, 0.01f);
}

TEST_F(PointerTest, WheelScrollsWithinTheEnds) {
    SceneObject& canvas = MakeCanvas();
    ScrollList list = MakeList(*this, canvas, 10);  // 1000 tall in a 300 view: 700 to scroll
    Frames(1);
    // The wheel acts on what is under the mouse, so the mouse has to be over the view first.
    MoveMouse(Screen({0, 0}));
    input->QueueMouseWheel({0, -1});
    Frames(1);
    // One notch down moves the content up by exactly scrollSensitivity.
    EXPECT_NEAR(list.content->AnchoredPosition().y, list.scroll->scrollSensitivity, 0.01f);
    // Far more notches than the list needs, so the check finds it held at 700, the last position,
    // and not somewhere beyond.
    for (int i = 0; i < 40; ++i) {
        input->QueueMouseWheel({0, -1});
        Frames(1);
    }
    EXPECT_NEAR(list.content->AnchoredPosition().y, 700, 0.01f);
    EXPECT_NEAR(list.scroll->NormalizedPosition().y, 0, 1e-4f);
    // A single event of 30 notches the other way overshoots the top and must stop at 0.
    input->QueueMouseWheel({0, 30});
    Frames(1);
    EXPECT_NEAR(list.content->AnchoredPosition().y, 0, 0.01f);
}

TEST_F(PointerTest, ElasticViewSpringsBackAfterAnOverDrag) {
    SceneObject& canvas = MakeCanvas();
    ScrollList list = MakeList(*this, canvas, 10);
    Frames(1);
    Press(Screen({0, 0}));
    for (int i = 1; i <= 10; ++i) {
        MoveMouse(Screen({0, -i * 30.0f}));  // pull down past the top
        Frames(1);
    }
    // The pointer has gone 300 down. The content must have followed past its end, but by less than
    // the pointer did.
    EXPECT_LT(list.content->AnchoredPosition().y, -10);
    EXPECT_GT(list.content->AnchoredPosition().y, -300);  // resisted
    Release(Screen({0, -300}));
    // Time for the spring to settle, which the check allows to be half a unit short.
    RunFor(1.5);
    EXPECT_NEAR(list.content->AnchoredPosition().y, 0, 0.5f);
}

TEST_F(PointerTest, MaskHidesRowsFromThePointer) {
    SceneObject& canvas = MakeCanvas();
    ScrollList list = MakeList(*this, canvas, 10);
    int clicks = 0;
    list.content->Owner().Child(5).Get<Button>()->OnClick.Subscribe([&] { ++clicks; });
    Frames(1);
    // Row 5 lies below the view's bottom edge (the view shows rows 0 to 2).
    const Vec3 center = list.content->Owner().Child(5).Get<RectTransform>()->WorldCenter();
    Click(Vec2(center));
    EXPECT_EQ(clicks, 0);
    auto check = ui->CheckClickable(list.content->Owner().Child(5));
    EXPECT_FALSE(check.ok);
    // Only part of the reason is compared, so its other words may change without breaking this
    // test.
    EXPECT_NE(check.reason.find("is hidden"), std::string::npos) << check.reason;
}

TEST_F(PointerTest, SliderFollowsThePressAndTheDrag) {
    SceneObject& canvas = MakeCanvas();
    SceneObject& s = MakeBox(canvas, "Slider", {0, 0}, {400, 40});
    Slider& slider = s.AddComponent<Slider>();
    SceneObject& area = E().CreateObject("Fill Area", &s);
    area.AddComponent<RectTransform>().Stretch();
    SceneObject& fill = MakeBox(area, "Fill", {0, 0}, {0, 0});
    fill.Get<RectTransform>()->Stretch();
    slider.fillRect = fill.Get<RectTransform>();
    // The track is 400 wide for a range of 10, so 40 pixels make one unit of value.
    slider.SetRange(2, 12);
    std::vector<float> seen;
    slider.OnValueChanged.Subscribe([&](float v) { seen.push_back(v); });
    Frames(1);
    Press(Screen({0, 0}));  // the middle
    EXPECT_NEAR(slider.Value(), 7, 0.01f);
    MoveMouse(Screen({100, 5}));
    Frames(1);
    // x = 100 is 300 along the 400 of the track, so 2 + 0.75 * 10 = 9.5. The 5 upwards makes no
    // difference.
    EXPECT_NEAR(slider.Value(), 9.5f, 0.01f);
    MoveMouse(Screen({900, 0}));  // past the end
    Frames(1);
    Release(Screen({900, 0}));
    EXPECT_NEAR(slider.Value(), 12, 0.01f);
    // The fill shows the value through its right anchor, as a share of the fill area: 0 at the
    // minimum and 1 at the maximum.
    EXPECT_NEAR(fill.Get<RectTransform>()->AnchorMax().x, 1, 1e-4f);
    // One event for the press and one for each move; the release changes no value and raises none.
    EXPECT_EQ(seen.size(), 3u);

    slider.SetValue(100);  // from code: clamped and raised once
    slider.SetValue(12);   // no change: nothing raised
    slider.wholeNumbers = true;
    slider.SetValue(4.4f);
    // 100 is clamped to 12, which the slider already holds, so neither of the first two calls adds
    // an entry. 4.4 is rounded to 4 and raised as that.
    EXPECT_EQ(seen, (std::vector<float>{7, 9.5f, 12, 4}));
    slider.SetValueWithoutNotify(5);
    EXPECT_EQ(seen.size(), 4u);
    // The fill moves although no event was raised: (5 - 2) / 10 = 0.3.
    EXPECT_NEAR(fill.Get<RectTransform>()->AnchorMax().x, 0.3f, 1e-4f);
}

TEST_F(PointerTest, EventTriggerTakesOnlyItsKindsSoTheScrollViewStillDrags) {
    SceneObject& canvas = MakeCanvas();
    ScrollList list = MakeList(*this, canvas, 10);
    SceneObject& row = list.content->Owner().Child(0);
    // Without its Button, the row's only pointer handler is the trigger added below.
    DestroyNow(row.Get<Button>());
    int downs = 0;
    row.AddComponent<EventTrigger>().Add(PointerEventKind::Down).callback.Subscribe([&](PointerEventData&) {
        ++downs;
    });
    Frames(1);
    Press(Screen({0, 100}));
    for (int i = 1; i <= 5; ++i) {
        MoveMouse(Screen({0, 100.0f + i * 20}));
        Frames(1);
    }
    Release(Screen({0, 200}));
    EXPECT_EQ(downs, 1);
    // The pointer moved 100. The bound is loose, as it only has to tell a drag that reached the
    // view from one the trigger swallowed.
    EXPECT_GT(list.content->AnchoredPosition().y, 50);
}

TEST_F(PointerTest, JoystickReportsTheOffsetAndCentresOnRelease) {
    SceneObject& canvas = MakeCanvas();
    SceneObject& bg = MakeBox(canvas, "Joystick", {-600, -300}, {300, 300});
    Joystick& stick = bg.AddComponent<Joystick>();
    SceneObject& handle = MakeBox(bg, "Handle", {0, 0}, {100, 100});
    // Keeps the handle from being hit, so a press in the middle goes to the Joystick's own box.
    handle.Get<Image>()->raycastTarget = false;
    stick.handle = handle.Get<RectTransform>();
    Frames(1);
    // The box is 300 wide, so its radius is 150, and 75 to the right of its middle gives 75 / 150
    // = 0.5.
    input->QueueFinger(InputEvent::Kind::FingerDown, 0, Screen({-600 + 75, -300}));
    Frames(1);
    EXPECT_NEAR(stick.Horizontal(), 0.5f, 1e-3f);
    EXPECT_NEAR(stick.Vertical(), 0, 1e-3f);
    input->QueueFinger(InputEvent::Kind::FingerMove, 0, Screen({-600, -300 + 600}));  // far above: clamped
    Frames(1);
    // 600 up would be four times the radius; the value stops at 1 and the handle at the edge, 150
    // from the middle.
    EXPECT_NEAR(stick.Vertical(), 1, 1e-3f);
    EXPECT_NEAR(handle.Get<RectTransform>()->AnchoredPosition().y, 150, 0.01f);
    input->QueueFinger(InputEvent::Kind::FingerUp, 0, Screen({-600, 300}));
    Frames(1);
    // Compared exactly: a release sets the stick and its handle to zero and leaves no remainder.
    EXPECT_EQ(stick.Direction(), Vec2(0));
    EXPECT_EQ(handle.Get<RectTransform>()->AnchoredPosition(), Vec2(0));
}

}  // namespace
}  // namespace ui_test
