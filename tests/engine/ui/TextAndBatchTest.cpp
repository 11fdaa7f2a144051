// Text markup and wrapping, input fields, the draw list and the driver's click check.
#include <gtest/gtest.h>

#include "engine/ui/Font.h"
#include "engine/ui/InputField.h"
#include "engine/ui/LayoutElement.h"
#include "engine/ui/LayoutGroup.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/TextLayout.h"
#include "engine/ui/UiBatcher.h"
#include "engine/ui/UiFixture.h"

namespace ui_test {
namespace {

TEST(TextMarkupTest, ReadsColourAndBoldAndLeavesTheRestAsWritten) {
    struct Case {
        const char* text;
        const char* plain;
        int coloured;
        int bold;
    };
    // Spaces count as characters: "red both" gives 8 coloured ones, and "Bold" and "both" give 4 +
    // 4 bold. A tag that cannot be read stays in the text, and so does a closing tag with nothing
    // open, while a colour never closed runs on to the end.
    const Case cases[] = {
        {"<color=#FFEB04>Level Initialized From Scene !</color>", "Level Initialized From Scene !", 30, 0},
        {"$<color=#FF0000>12.00</color> left", "$12.00 left", 5, 0},
        {"<b>Bold</b> and <color=red>red <b>both</b></color>", "Bold and red both", 8, 8},
        {"<color=#12345>not a colour</color>", "<color=#12345>not a colour</color>", 0, 0},
        {"a < b and c > d", "a < b and c > d", 0, 0},
        {"<i>unknown</i>", "<i>unknown</i>", 0, 0},
        {"unclosed <color=#00FF00>green", "unclosed green", 5, 0},
        {"</color></b>", "</color></b>", 0, 0},
    };
    for (const Case& c : cases) {
        const auto chars = ParseMarkup(c.text, true, false);
        std::string plain;
        int coloured = 0, bold = 0;
        for (const auto& ch : chars) {
            // The cast loses nothing, as every text in the table is ASCII.
            plain.push_back(static_cast<char>(ch.code));
            coloured += ch.hasColor;
            bold += ch.bold;
        }
        EXPECT_EQ(plain, c.plain) << c.text;
        // StripMarkup has to agree with ParseMarkup on what counts as a tag, so both are held to
        // the same expected text.
        EXPECT_EQ(StripMarkup(c.text), c.plain) << c.text;
        EXPECT_EQ(coloured, c.coloured) << c.text;
        EXPECT_EQ(bold, c.bold) << c.text;
    }
    const auto yellow = ParseMarkup("<color=#FFEB04>x</color>", true, false);
    // ASSERT, because the next line reads the first element.
    ASSERT_EQ(yellow.size(), 1u);
    EXPECT_EQ(ToHex(yellow[0].color), "#FFEB04");
    EXPECT_EQ(ParseMarkup("<b>x</b>", false, false).size(), 8u);  // markup off: shown as written
}

TEST(TextMarkupTest, Utf8DecodesAndBrokenBytesShowAsReplacement) {
    // Eight bytes become seven characters: C3 A9 is one e with an acute accent, and FF, which can
    // never occur in UTF-8, becomes one replacement character.
    const auto chars = ParseMarkup("caf\xC3\xA9 \xFF!", true, false);
    ASSERT_EQ(chars.size(), 7u);
    EXPECT_EQ(chars[3].code, U'\u00E9');
    EXPECT_EQ(chars[5].code, U'\uFFFD');
    // byteIndex counts bytes of the source and not characters: the last character has index 6 in
    // the list but stands at byte 7.
    EXPECT_EQ(chars[6].byteIndex, 7);
}

TEST(TextLayoutTest, WrapsAtSpacesBreaksLongWordsAndAligns) {
    const Font& font = Font::Current();
    TextSettings s;
    s.fontSize = 20;
    s.alignment = TextAnchor::UpperRight;
    const Rect rect{0, 0, 120, 400};
    // The newline forces a break, the first part has to wrap at its spaces, and the long word has
    // no space and must be broken inside to keep within 120.
    const auto result = LayoutText(font, "aaaa bbbb cccc\nsupercalifragilistic", rect, s);
    ASSERT_GE(result.lines.size(), 4u);
    for (const auto& line : result.lines) {
        EXPECT_LE(line.width, 120.01f);
        // Right alignment puts every line's end on the rectangle's right edge, whatever the line's
        // own width.
        EXPECT_NEAR(line.x + line.width, 120, 0.01f);  // right aligned
    }
    // Lines go down from the top.
    for (std::size_t i = 1; i < result.lines.size(); ++i)
        EXPECT_LT(result.lines[i].baseline, result.lines[i - 1].baseline);
    // y points up, so 400 is the top of the rectangle and the first baseline may not lie above it.
    EXPECT_LE(result.lines.front().baseline, 400);

    TextSettings noWrap = s;
    noWrap.wrap = false;
    EXPECT_EQ(LayoutText(font, "aaaa bbbb cccc", rect, noWrap).lines.size(), 1u);

    TextSettings fit = noWrap;
    fit.bestFit = true;
    // Far too large for the text to fit 120 on one line, so best fit has to reduce it. The result
    // reports the size it settled on.
    fit.fontSize = 80;
    const auto shrunk = LayoutText(font, "aaaa bbbb cccc", rect, fit);
    EXPECT_LT(shrunk.fontSize, 80);
    EXPECT_LE(shrunk.size.x, 120.01f);
}

class BatchTest : public UiTest {};

TEST_F(BatchTest, DrawListKeepsDrawOrderAndLeavesOutWhatCannotBeSeen) {
    SceneObject& canvas = MakeCanvas("Back");
    SceneObject& top = MakeCanvas("Top", 5);
    MakeBox(canvas, "A", {0, 0}, {100, 100});
    MakeBox(canvas, "Off screen", {5000, 0}, {100, 100});
    SceneObject& faded = MakeBox(canvas, "Faded", {0, 0}, {100, 100});
    // An alpha of 0 on the group must leave out the box and also the child made below it.
    faded.AddComponent<CanvasGroup>().alpha = 0;
    MakeBox(faded, "Child of faded", {0, 0}, {10, 10});
    MakeBox(top, "B", {0, 0}, {100, 100});
    Frames(1);
    UiDrawList list;
    ui->BuildDrawList(list);
    // ASSERT, because the layers are indexed next. They come in drawing order, lower sorting order
    // first.
    ASSERT_EQ(list.layers.size(), 2u);
    EXPECT_EQ(list.layers[0].canvas, canvas.Get<Canvas>());
    EXPECT_EQ(list.layers[1].canvas, top.Get<Canvas>());
    // Five boxes were made, and only A and B can be seen.
    EXPECT_EQ(list.QuadCount(), 2u);
    // Everything shares the atlas: one batch per layer.
    EXPECT_EQ(list.layers[0].batches.size(), 1u);
    // One quad is two triangles, so six indices.
    EXPECT_EQ(list.layers[0].batches[0].indexCount, 6u);
}

TEST_F(BatchTest, MaskClipsRowsAndRadialFillCoversTheRightShare) {
    SceneObject& canvas = MakeCanvas();
    SceneObject& view = MakeBox(canvas, "View", {0, 0}, {200, 100});
    // The mask's own image would add a quad of its own and spoil the count below.
    view.Get<Image>()->SetEnabled(false);
    view.AddComponent<RectMask2D>();
    MakeBox(view, "Half in", {0, 75}, {200, 100});  // the top half sticks out
    MakeBox(view, "Out", {0, 500}, {200, 100});
    Frames(1);
    UiDrawList list;
    ui->BuildDrawList(list);
    // "Out" starts 450 above the middle, well past the mask's edge at 50, and is dropped
    // altogether.
    ASSERT_EQ(list.QuadCount(), 1u);
    float maxY = -1e9f;
    for (const auto& v : list.vertices) maxY = std::max(maxY, v.y);
    // "Half in" reaches from 25 to 125. Its vertices must be cut at the mask's top edge, 50.
    EXPECT_NEAR(maxY, 50, 0.01f);

    // Takes the masked boxes away, so the areas measured below come from the ring alone.
    DestroyNow(&view);
    SceneObject& ring = MakeBox(canvas, "Ring", {0, 0}, {100, 100});
    Image& image = *ring.Get<Image>();
    image.type = ImageType::Filled;
    image.fillMethod = FillMethod::Radial360;
    image.fillOrigin = 2;
    // Rebuilds the same list for each fill and adds up its triangles, which counts on
    // BuildDrawList replacing what the list held before. Half the cross product of two sides is a
    // triangle's area, and std::abs makes the winding irrelevant.
    auto area = [&](float fill) {
        image.fillAmount = fill;
        ui->BuildDrawList(list);
        double total = 0;
        for (std::size_t i = 0; i + 2 < list.indices.size(); i += 3) {
            const auto& a = list.vertices[list.indices[i]];
            const auto& b = list.vertices[list.indices[i + 1]];
            const auto& c = list.vertices[list.indices[i + 2]];
            total += std::abs((b.x - a.x) * (c.y - a.y) - (c.x - a.x) * (b.y - a.y)) * 0.5;
        }
        return total;
    };
    EXPECT_NEAR(area(1), 10000, 1);
    EXPECT_NEAR(area(0.5f), 5000, 1);
    // An eighth of a turn is 45 degrees, a triangle with two sides of 50: 50 * 50 / 2 = 1250.
    EXPECT_NEAR(area(0.125f), 1250, 1);  // from the top to the upper right corner
    EXPECT_NEAR(area(0), 0, 1e-6);
    EXPECT_NEAR(area(-3), 0, 1e-6);  // outside 0..1 shows empty or full
    EXPECT_NEAR(area(7), 10000, 1);
}

class FieldTest : public UiTest {
protected:
    // Builds the box that takes the click and, as its child, the label in which the field shows
    // its text. The field starts empty, so a test that needs a text sets it afterwards.
    InputField& MakeField(SceneObject& canvas, ContentType type) {
        SceneObject& o = MakeBox(canvas, "Field", {0, 0}, {300, 60});
        auto& field = o.AddComponent<InputField>();
        SceneObject& label = E().CreateObject("Text", &o);
        label.AddComponent<RectTransform>().Stretch();
        field.textComponent = &label.AddComponent<Text>();
        field.contentType = type;
        return field;
    }
    // Each key goes down for a frame of its own. Its release is queued after that and handled in
    // the next key's frame; the last Frames(1) does so for the final key.
    void Type(std::initializer_list<KeyCode> keys) {
        for (KeyCode k : keys) {
            input->QueueKey(k, true);
            Frames(1);
            input->QueueKey(k, false);
        }
        Frames(1);
    }
};

TEST_F(FieldTest, DecimalFieldTakesADecimalAndEndsTheEditOnEnter) {
    SceneObject& canvas = MakeCanvas();
    InputField& field = MakeField(canvas, ContentType::DecimalNumber);
    field.SetTextWithoutNotify("2.50");
    std::vector<std::string> ended;
    field.OnEndEdit.Subscribe([&](const std::string& t) { ended.push_back(t); });
    Frames(1);
    Click(Screen({0, 0}));
    EXPECT_TRUE(field.IsFocused());
    EXPECT_TRUE(ui->IsTypingInUI());
    // The whole text is selected: typing replaces it; letters and a second point are refused.
    Type({KeyCode::Alpha3, KeyCode::A, KeyCode::Period, KeyCode::Alpha7, KeyCode::Comma, KeyCode::Alpha5});
    // 3 replaces "2.50", A is refused, the period and 7 are taken, the comma is refused as a
    // second point, and 5 ends it: "3.75".
    EXPECT_EQ(field.GetText(), "3.75");
    Type({KeyCode::Backspace});
    EXPECT_EQ(field.GetText(), "3.7");
    Type({KeyCode::Return});
    EXPECT_FALSE(field.IsFocused());
    // One entry only: neither the typing nor the backspace ends an edit, and SetTextWithoutNotify
    // raised nothing.
    EXPECT_EQ(ended, (std::vector<std::string>{"3.7"}));
    EXPECT_EQ(field.textComponent->text, "3.7");
}

TEST_F(FieldTest, EscapePutsTheTextBackAndAPressElsewhereEndsTheEdit) {
    SceneObject& canvas = MakeCanvas();
    InputField& field = MakeField(canvas, ContentType::Standard);
    field.SetTextWithoutNotify("Fries");
    std::vector<std::string> ended;
    field.OnEndEdit.Subscribe([&](const std::string& t) { ended.push_back(t); });
    Frames(1);
    Click(Screen({0, 0}));
    Type({KeyCode::X});
    // Lower case, as no shift key is held, and the whole of "Fries" is gone because the click
    // selected it.
    EXPECT_EQ(field.GetText(), "x");
    Type({KeyCode::Escape});
    EXPECT_EQ(field.GetText(), "Fries");
    Click(Screen({0, 0}));
    // End drops the selection and puts the caret after the last letter. Without it the S would
    // replace the whole text.
    Type({KeyCode::End, KeyCode::S});
    Click(Screen({0, 400}));  // nothing there
    EXPECT_FALSE(field.IsFocused());
    // Escape ends the edit too, and reports the text it put back.
    EXPECT_EQ(ended, (std::vector<std::string>{"Fries", "Friess"}));
}

class DriverCheckTest : public UiTest {};

TEST_F(DriverCheckTest, SaysWhyAButtonCannotBeClicked) {
    SceneObject& canvas = MakeCanvas();
    Button& play = MakeButton(canvas, "Play", {0, 0}, {200, 100});
    SceneObject& panel = MakeBox(canvas, "Panel", {0, 0}, {0, 0});
    // Covers the whole canvas and comes after the button among its siblings, so it is on top once
    // it is active.
    panel.Get<RectTransform>()->Stretch();
    panel.SetActive(false);
    Frames(1);
    EXPECT_TRUE(ui->CheckClickable(play.Owner()).ok);

    panel.SetActive(true);  // a full-screen panel over it
    // No frame runs between a change and the check, here or below, so the answer has to follow the
    // tree as it is now.
    auto covered = ui->CheckClickable(play.Owner());
    EXPECT_FALSE(covered.ok);
    EXPECT_EQ(covered.reason, "\"Play\" is covered by \"Canvas/Panel\"");
    panel.SetActive(false);

    play.interactable = false;
    EXPECT_EQ(ui->CheckClickable(play.Owner()).reason, "\"Play\" is not interactable");
    play.interactable = true;

    canvas.AddComponent<CanvasGroup>().alpha = 0;
    EXPECT_EQ(ui->CheckClickable(play.Owner()).reason, "\"Play\" is hidden (fully transparent)");
    // Every change is undone before the next check, so each reason is caused by one thing alone.
    canvas.Get<CanvasGroup>()->alpha = 1;

    play.Owner().SetActive(false);
    EXPECT_EQ(ui->CheckClickable(play.Owner()).reason, "\"Play\" is hidden (inactive)");
    play.Owner().SetActive(true);
    canvas.SetActive(false);
    // The button itself is active here, so the reason names the parent that hides it.
    EXPECT_EQ(ui->CheckClickable(play.Owner()).reason, "\"Play\" is hidden: \"Canvas\" is inactive");
    canvas.SetActive(true);

    EXPECT_EQ(ui->CheckClickable(panel).reason, "\"Panel\" is hidden (inactive)");
    panel.SetActive(true);
    // Left in place and active, the panel would cover the button and take the driver's click.
    DestroyNow(&panel);

    // A queued driver click presses and releases over two frames, like a finger.
    int clicks = 0;
    play.OnClick.Subscribe([&] { ++clicks; });
    auto check = ui->CheckClickable(play.Owner());
    ASSERT_TRUE(check.ok);
    ui->QueueDriverClick(check.point);
    Frames(1);
    EXPECT_EQ(clicks, 0);
    EXPECT_EQ(play.CurrentState(), SelectionState::Pressed);
    Frames(1);
    EXPECT_EQ(clicks, 1);
    // Normal and not Highlighted, as after a lifted finger: the driver's pointer does not stay
    // over the button.
    EXPECT_EQ(play.CurrentState(), SelectionState::Normal);
}

}  // namespace
}  // namespace ui_test
