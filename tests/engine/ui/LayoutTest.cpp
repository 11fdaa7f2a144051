// Screen rectangles, canvas scaling and the layout groups.
#include <gtest/gtest.h>

#include "engine/ui/LayoutElement.h"
#include "engine/ui/LayoutGroup.h"
#include "engine/ui/UiFixture.h"
#include "engine/ui/UiLayout.h"

namespace ui_test {
namespace {

class LayoutTest : public UiTest {};

// Compares each side within 0.01, since the layout is worked out in floats. EXPECT rather than
// ASSERT lets all four sides report in one run.
void ExpectRectNear(const Rect& r, Rect want) {
    EXPECT_NEAR(r.x, want.x, 0.01f);
    EXPECT_NEAR(r.y, want.y, 0.01f);
    EXPECT_NEAR(r.width, want.width, 0.01f);
    EXPECT_NEAR(r.height, want.height, 0.01f);
}

TEST_F(LayoutTest, CanvasScaleFollowsTheScreenSoTheLayoutKeepsItsProportions) {
    struct Case {
        Vec2 screen;
        float scale;
    };
    // Each scale is the screen's width over 1920: 1280 / 1920 = 2/3. All four screens are 16:9, so
    // the height over 1080 gives the same number, and these cases do not settle what happens on
    // another shape.
    const Case cases[] = {
        {{1920, 1080}, 1.0f}, {{1280, 720}, 2.0f / 3.0f}, {{2560, 1440}, 4.0f / 3.0f}, {{3840, 2160}, 2.0f}};
    SceneObject& canvas = MakeCanvas();
    SceneObject& corner = E().CreateObject("Corner", &canvas);
    auto& rt = corner.AddComponent<RectTransform>();
    rt.Place({1, 1}, {-20, -20}, {200, 100});  // top right, 20 units in
    for (const Case& c : cases) {
        ui->SetScreenSize(c.screen);
        // A new screen size shows in the scale and the transforms only once a layout pass has run,
        // so the pass comes before every check.
        ui->Layout();
        EXPECT_NEAR(canvas.Get<Canvas>()->ScaleFactor(), c.scale, 1e-4f);
        // The corner stays 20 reference units from the screen's top right at every size.
        const Vec3 topRight = corner.GetTransform().Position();
        // Position() is in screen pixels while the offset is in reference units, hence the factor:
        // at 1280x720 the 20 units become 13.33 pixels and the point is expected at (1266.67,
        // 706.67).
        EXPECT_NEAR(topRight.x, c.screen.x - 20 * c.scale, 0.01f);
        EXPECT_NEAR(topRight.y, c.screen.y - 20 * c.scale, 0.01f);
        Vec3 corners[4];
        rt.WorldCorners(corners);
        // Corner 0 is the lower left and corner 2 the upper right, so their difference is the size
        // on screen: 200 units make 133.33 pixels at scale 2/3.
        EXPECT_NEAR(corners[2].x - corners[0].x, 200 * c.scale, 0.01f);
    }
}

TEST_F(LayoutTest, AnchorsPivotAndStretchResolveInTheParentRectangle) {
    SceneObject& canvas = MakeCanvas();
    SceneObject& panel = E().CreateObject("Panel", &canvas);
    auto& prt = panel.AddComponent<RectTransform>();
    prt.Place({0.5f, 0.5f}, {100, 0}, {800, 600});
    SceneObject& fill = E().CreateObject("Fill", &panel);
    auto& frt = fill.AddComponent<RectTransform>();
    // The insets go left, right, top, bottom. They leave 800 - 10 - 20 = 770 by 600 - 30 - 40 =
    // 530 of the panel.
    frt.Stretch(Padding{10, 20, 30, 40});
    SceneObject& left = E().CreateObject("Left", &panel);
    auto& lrt = left.AddComponent<RectTransform>();
    lrt.Place({0, 0.5f}, {15, 0}, {50, 50});
    ui->Layout();

    // GetRect() is measured from the object's own pivot. The panel's pivot is its middle, so the
    // rectangle starts at minus half its size and the offset of 100 does not appear in it.
    ExpectRectNear(prt.GetRect(), {-400, -300, 800, 600});
    ExpectRectNear(frt.GetRect(), {-385, -265, 770, 530});
    EXPECT_NEAR(fill.GetTransform().LocalPosition().x, -5, 0.01f);  // (10 - 20) / 2
    EXPECT_NEAR(fill.GetTransform().LocalPosition().y, 5, 0.01f);   // (40 - 30) / 2
    // Measured from the panel's middle: its left edge is at -400, plus the 15 of the anchored
    // position.
    EXPECT_NEAR(left.GetTransform().LocalPosition().x, -385, 0.01f);
    EXPECT_NEAR(lrt.AnchoredPosition().x, 15, 0.01f);

    // The parent grows: stretched children grow with it, anchored ones keep their distance.
    prt.SetSizeDelta({1000, 600});
    ui->Layout();
    // The width is now 1000 - 10 - 20 = 970. The panel grew about its middle, so its left edge
    // moved to -500 and the anchored child to -500 + 15 = -485.
    EXPECT_NEAR(frt.GetRect().width, 970, 0.01f);
    EXPECT_NEAR(left.GetTransform().LocalPosition().x, -485, 0.01f);
    EXPECT_NEAR(lrt.AnchoredPosition().x, 15, 0.01f);
}

TEST_F(LayoutTest, MovingTheTransformMovesTheAnchoredPositionAndSurvivesTheNextPass) {
    SceneObject& canvas = MakeCanvas();
    SceneObject& box = MakeBox(canvas, "Box", {0, 0}, {10, 10});
    ui->Layout();
    // Written to the transform and not to the RectTransform. The layout pass has to take it over
    // as the new anchored position, or it would put the box back at {0, 0}.
    box.GetTransform().SetPosition({100, 200, 0});  // a tween moving it in screen pixels
    ui->Layout();
    EXPECT_NEAR(box.GetTransform().Position().x, 100, 0.01f);
    EXPECT_NEAR(box.GetTransform().Position().y, 200, 0.01f);
    // The box is anchored to the middle of a 1920 wide screen at scale 1, so x = 100 is 860 units
    // left of its anchor.
    EXPECT_NEAR(box.Get<RectTransform>()->AnchoredPosition().x, 100 - 960, 0.01f);
}

TEST_F(LayoutTest, VerticalGroupStacksChildrenByPreferredHeightAndFitterSizesTheContent) {
    SceneObject& canvas = MakeCanvas();
    SceneObject& content = E().CreateObject("Content", &canvas);
    auto& crt = content.AddComponent<RectTransform>();
    // Anchor and pivot both at the top left hold the top edge still, so the content grows
    // downwards as the fitter sets its height.
    crt.SetAnchors({0, 1}, {0, 1});
    crt.SetPivot({0, 1});
    // The height starts at 0 and has to come from the fitter; the width of 400 is fixed.
    crt.SetSizeDelta({400, 0});
    auto& group = content.AddComponent<VerticalLayoutGroup>();
    group.padding = Padding{10, 10, 20, 30};
    group.spacing = 5;
    // No row states a width. They are expected to fill what the side padding leaves: 400 - 10 - 10
    // = 380.
    group.childForceExpandWidth = true;
    content.AddComponent<ContentSizeFitter>().verticalFit = FitMode::PreferredSize;
    const float heights[] = {50, 80, 30};
    std::vector<RectTransform*> rows;
    for (int i = 0; i < 3; ++i) {
        SceneObject& row = E().CreateObject("Row " + std::to_string(i), &content);
        rows.push_back(&row.AddComponent<RectTransform>());
        row.AddComponent<LayoutElement>().preferredHeight = heights[i];
    }
    SceneObject& ignored = E().CreateObject("Ignored", &content);
    ignored.AddComponent<RectTransform>();
    // This child must add neither a height nor a gap: the expected total has only two gaps of 5,
    // those between the three rows.
    ignored.AddComponent<LayoutElement>().ignoreLayout = true;
    ui->Layout();

    // Top padding, three rows with two gaps, bottom padding: 220.
    EXPECT_NEAR(crt.GetRect().height, 20 + 50 + 5 + 80 + 5 + 30 + 30, 0.01f);
    // Starts at the top padding and moves on by a row and a gap, so the rows are expected at 20,
    // 75 and 160.
    float top = 20;
    for (int i = 0; i < 3; ++i) {
        // Each row spans the inner width and sits below the previous one.
        EXPECT_NEAR(rows[i]->GetRect().width, 380, 0.01f) << i;
        EXPECT_NEAR(rows[i]->GetRect().height, heights[i], 0.01f) << i;
        Vec3 c[4];
        rows[i]->WorldCorners(c);
        Vec3 cc[4];
        crt.WorldCorners(cc);
        // Corner 1 is the upper left. World y points up, so the content's top minus the row's top
        // is positive, and at scale 1 pixels and units are the same.
        EXPECT_NEAR(cc[1].y - c[1].y, top, 0.01f) << i;  // distance of the row's top below the content's top
        EXPECT_NEAR(c[0].x - cc[0].x, 10, 0.01f) << i;
        top += heights[i] + 5;
    }

    // A row switched off leaves no gap.
    rows[1]->Owner().SetActive(false);
    ui->Layout();
    // The row's 80 and one gap of 5 are gone: 220 - 85 = 135.
    EXPECT_NEAR(crt.GetRect().height, 20 + 50 + 5 + 30 + 30, 0.01f);
}

TEST_F(LayoutTest, HorizontalGroupSharesSpareRoomByFlexibleWeight) {
    SceneObject& canvas = MakeCanvas();
    SceneObject& bar = E().CreateObject("Bar", &canvas);
    bar.AddComponent<RectTransform>().Place({0.5f, 0.5f}, {0, 0}, {1000, 100});
    auto& group = bar.AddComponent<HorizontalLayoutGroup>();
    group.spacing = 20;
    struct Item {
        float preferred, flexible;
    };
    // A flexible weight of 0 keeps an item at its preferred width however much room is spare.
    const Item items[] = {{200, 0}, {100, 1}, {100, 3}};
    std::vector<RectTransform*> rts;
    for (const Item& it : items) {
        SceneObject& o = E().CreateObject("Item", &bar);
        rts.push_back(&o.AddComponent<RectTransform>());
        auto& e = o.AddComponent<LayoutElement>();
        e.preferredWidth = it.preferred;
        e.flexibleWidth = it.flexible;
    }
    ui->Layout();
    // 1000 - 400 preferred - 40 spacing = 560 spare, shared 1:3.
    EXPECT_NEAR(rts[0]->GetRect().width, 200, 0.01f);
    // The weights add up to 4, so one share is 560 / 4 = 140: 100 + 140 = 240 here and 100 + 3 *
    // 140 = 520 for the next. With the fixed 200 and the two gaps that fills the 1000 exactly.
    EXPECT_NEAR(rts[1]->GetRect().width, 240, 0.01f);
    EXPECT_NEAR(rts[2]->GetRect().width, 520, 0.01f);
    // No item states a height, yet it gets the bar's full 100.
    EXPECT_NEAR(rts[2]->GetRect().height, 100, 0.01f);
}

TEST_F(LayoutTest, GridFillsRowsFromTheUpperLeft) {
    SceneObject& canvas = MakeCanvas();
    SceneObject& grid = E().CreateObject("Grid", &canvas);
    // Three cells and two gaps take 320 of the 330; a fourth column would need 430.
    grid.AddComponent<RectTransform>().Place({0.5f, 0.5f}, {0, 0}, {330, 500});
    auto& g = grid.AddComponent<GridLayoutGroup>();
    g.cellSize = {100, 50};
    g.spacing = {10, 10};
    std::vector<SceneObject*> cells;
    for (int i = 0; i < 7; ++i) {
        cells.push_back(&E().CreateObject("Cell", &grid));
        cells.back()->AddComponent<RectTransform>();
    }
    ui->Layout();
    // Three columns fit in 330.
    for (int i = 0; i < 7; ++i) {
        const Vec3 p = cells[i]->GetTransform().LocalPosition();
        // Positions are cell centres measured from the grid's middle, and a step is a cell plus a
        // gap. Cell 6 is in column 0 of row 2: x = -165 + 50 = -115, y = 250 - 25 - 120 = 105.
        EXPECT_NEAR(p.x, -165 + 50 + (i % 3) * 110, 0.01f) << i;
        EXPECT_NEAR(p.y, 250 - 25 - (i / 3) * 60, 0.01f) << i;
    }
    // Asks for the height at a given width of 330: seven cells in three columns need three rows,
    // so 170, whatever the grid's actual height of 500.
    EXPECT_NEAR(UiLayout::SizesOf(*grid.Get<RectTransform>(), 1, 330).preferred, 3 * 50 + 2 * 10, 0.01f);
}

TEST_F(LayoutTest, TextAsksForItsWrappedHeight) {
    SceneObject& canvas = MakeCanvas();
    SceneObject& label = E().CreateObject("Label", &canvas);
    // The width of 300 is what the text wraps to; the height of 10 is only a start that the fitter
    // replaces.
    label.AddComponent<RectTransform>().Place({0.5f, 0.5f}, {0, 0}, {300, 10});
    auto& text = label.AddComponent<Text>();
    text.fontSize = 30;
    text.text = "one two three four five six seven eight nine ten";
    label.AddComponent<ContentSizeFitter>().verticalFit = FitMode::PreferredSize;
    ui->Layout();
    // The test takes a width of 0 to mean no wrapping, which gives the height of a single line to
    // compare with.
    const float oneLine = text.PreferredHeight(0);
    const float wrapped = label.Get<RectTransform>()->GetRect().height;
    // Above 2.5 lines means at least three, without tying the test to the font's exact measures.
    // The check below shows that wrapping was needed at all: on one line the text is wider than
    // the box.
    EXPECT_GT(wrapped, oneLine * 2.5f);
    EXPECT_GT(text.PreferredWidth(), 300);
}

}  // namespace
}  // namespace ui_test
