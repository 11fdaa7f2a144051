// The UI of a full screen: a header (level badge and bar, money, energy, a round button) over a panel
// with 40 rows in a scroll view, each row a card with an icon, three labels and a button. One iteration
// is what a frame costs the UI: the layout pass and the draw list. Target: under 0.5 ms.
#include <benchmark/benchmark.h>

#include <string>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/LayoutElement.h"
#include "engine/ui/LayoutGroup.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiDrawList.h"
#include "engine/ui/UiSystem.h"

using namespace engine;
using namespace engine::ui;

namespace {

// Builds a synthetic screen out of nested scene objects and times UiSystem::BuildDrawList on it,
// either unchanged or with one label rewritten before each build. Child creates an object with a
// RectTransform, and Box and Label build on it by placing the object and adding an image or a
// text. They return the component, so callers can adjust it or nest more under its Owner().
// BuildScreen hands back the one label that the timed loop has to reach.
SceneObject& Child(Engine& e, SceneObject& parent, const std::string& name) {
    SceneObject& o = e.CreateObject(name, &parent);
    o.AddComponent<RectTransform>();
    return o;
}

// The colour and sprite set here are defaults that callers override through the returned
// reference, as the badge and the viewport do with the colour.
Image& Box(Engine& e, SceneObject& parent, const std::string& name, Vec2 anchor, Vec2 pos, Vec2 size,
           float radius) {
    SceneObject& o = Child(e, parent, name);
    o.Get<RectTransform>()->Place(anchor, pos, size);
    Image& image = o.AddComponent<Image>();
    image.sprite = Sprite::RoundedBox("Box", radius);
    image.color = Color::Hex(0x231E2B, 0.8f);
    return image;
}

Text& Label(Engine& e, SceneObject& parent, const std::string& name, const std::string& text, Vec2 anchor,
            Vec2 pos, Vec2 size, float fontSize) {
    SceneObject& o = Child(e, parent, name);
    o.Get<RectTransform>()->Place(anchor, pos, size);
    Text& t = o.AddComponent<Text>();
    t.text = text;
    t.fontSize = fontSize;
    t.alignment = TextAnchor::MiddleLeft;
    return t;
}

// Holds a plain pointer to a component owned by the scene, so it must not be used after the engine
// or that object is gone.
struct Screen {
    Text* money = nullptr;
};

Screen BuildScreen(Engine& e) {
    Screen s;
    SceneObject& canvas = e.CreateObject("Canvas");
    canvas.AddComponent<RectTransform>();
    canvas.AddComponent<Canvas>();

    // Header.
    Image& level = Box(e, canvas, "Level", {0, 1}, {24, -20}, {430, 84}, 42);
    // The radius is half the side, 33 of 66, which makes the box a circle; the 84-high header
    // pills use 42 in the same way.
    Box(e, level.Owner(), "Badge", {0, 0.5f}, {10, 0}, {66, 66}, 33).color = Color::Hex(0x8C6CF0);
    Label(e, level.Owner(), "Level Text", "12", {0, 0.5f}, {30, 0}, {40, 40}, 34);
    Label(e, level.Owner(), "Caption", "LEVEL", {0, 0.5f}, {92, 15}, {150, 30}, 22);
    Label(e, level.Owner(), "Exp", "245 / 360", {0, 0.5f}, {252, 15}, {150, 30}, 22);
    Image& track = Box(e, level.Owner(), "Track", {0, 0.5f}, {92, -14}, {310, 22}, 11);
    Image& fill = Box(e, track.Owner(), "Fill", {0.5f, 0.5f}, {0, 0}, {310, 22}, 11);
    fill.type = ImageType::Filled;
    // Agrees with the "245 / 360" label: 245 / 360 is about 0.68.
    fill.fillAmount = 0.68f;
    // The right-hand header boxes are offset from the right edge with gaps of 16: 24 + 84 + 16 =
    // 124 for this one, then 124 + 300 + 16 = 440 for the energy box. Changing a width means
    // moving the boxes to its left.
    Image& money = Box(e, canvas, "Money", {1, 1}, {-124, -20}, {300, 84}, 42);
    Box(e, money.Owner(), "Coin", {0, 0.5f}, {12, 0}, {60, 60}, 30);
    s.money = &Label(e, money.Owner(), "Currency Text", "$10.0K", {0, 0.5f}, {88, 0}, {200, 60}, 40);
    Image& energy = Box(e, canvas, "Energy", {1, 1}, {-440, -20}, {210, 84}, 42);
    Box(e, energy.Owner(), "Bolt", {0, 0.5f}, {12, 0}, {60, 60}, 30);
    Label(e, energy.Owner(), "Energy Text", "25", {0, 0.5f}, {88, 0}, {110, 60}, 40);
    Box(e, canvas, "Settings", {1, 1}, {-24, -20}, {84, 84}, 42).Owner().AddComponent<Button>();

    // Panel: a card with a title and a scroll view of 40 rows.
    Image& card = Box(e, canvas, "Card", {0.5f, 0.5f}, {0, -40}, {1200, 860}, 36);
    card.shadowColor = Color(0, 0, 0, 0.28f);
    card.shadowSoftness = 22;
    Label(e, card.Owner(), "Title", "Shop", {0, 1}, {48, -40}, {600, 70}, 60);
    Image& view = Box(e, card.Owner(), "Viewport", {0.5f, 0.5f}, {0, -50}, {1120, 700}, 0);
    // Alpha 0 leaves the viewport itself invisible; the object is there to clip and scroll its
    // content.
    view.color = Color(1, 1, 1, 0);
    view.Owner().AddComponent<RectMask2D>();
    ScrollRect& scroll = view.Owner().AddComponent<ScrollRect>();
    SceneObject& content = Child(e, view.Owner(), "Content");
    auto& crt = *content.Get<RectTransform>();
    // Anchored along the parent's whole top edge, so with a zero size delta the content is as wide
    // as the viewport. The pivot at the top makes it grow downwards as rows are added.
    crt.SetAnchors({0, 1}, {1, 1});
    crt.SetPivot({0.5f, 1});
    crt.SetSizeDelta({0, 0});
    auto& group = content.AddComponent<VerticalLayoutGroup>();
    group.spacing = 12;
    group.padding = Padding::All(8);
    // The height comes from the rows rather than from the size delta: 40 × 120 for the rows, 39 ×
    // 12 for spacing and 2 × 8 for padding give 5284, against a viewport of 700. Most rows
    // therefore lie outside the clipped area.
    content.AddComponent<ContentSizeFitter>().verticalFit = FitMode::PreferredSize;
    scroll.content = &crt;
    for (int i = 0; i < 40; ++i) {
        SceneObject& row = Child(e, content, "Row " + std::to_string(i));
        // The image is added directly instead of through Box, because the layout group positions
        // the rows and a Place call would compete with it.
        Image& bg = row.AddComponent<Image>();
        bg.sprite = Sprite::RoundedBox("Row", 22);
        row.AddComponent<LayoutElement>().preferredHeight = 120;
        Box(e, row, "Icon", {0, 0.5f}, {16, 0}, {96, 96}, 18);
        Label(e, row, "Name", "Classic Burger Pack " + std::to_string(i), {0, 0.5f}, {130, 22}, {500, 44},
              34);
        Label(e, row, "Detail", "x12 per pack, $1.50 each", {0, 0.5f}, {130, -24}, {500, 36}, 26);
        Label(e, row, "Price", "$18.00", {1, 0.5f}, {-260, 0}, {160, 44}, 34);
        Image& buy = Box(e, row, "Buy", {1, 0.5f}, {-20, 0}, {200, 84}, 22);
        buy.Owner().AddComponent<Button>();
        Label(e, buy.Owner(), "Buy Label", "ADD", {0.5f, 0.5f}, {0, 0}, {160, 44}, 34).alignment =
            TextAnchor::MiddleCenter;
    }
    return s;
}

void BM_UiFullScreenLayoutAndBatch(benchmark::State& state) {
    Log::SetConsoleEnabled(false);
    Engine engine;
    engine.Scenes().Register("Bench", [](Scene&) {});
    engine.LoadSceneNow("Bench");
    UiSystem& ui = engine.AddService(std::make_unique<UiSystem>());
    ui.SetScreenSize(Vec2(1920, 1080));
    Screen screen = BuildScreen(engine);
    UiDrawList list;
    // An untimed first build, so the initial layout of every text is not charged to the first
    // iteration.
    ui.BuildDrawList(list);
    const bool changingMoney = state.range(0) != 0;
    int n = 0;
    // With the argument at 1, n % 97 cycles the label from $10000.00 to $10096.00. Consecutive
    // texts always differ, so the label really changes each time, while their length stays at nine
    // characters and the amount of text to lay out stays steady.
    for (auto _ : state) {
        // A coin landing changes the money label: its text is laid out again.
        if (changingMoney) screen.money->text = "$" + std::to_string(10000 + (n++ % 97)) + ".00";
        ui.BuildDrawList(list);
        benchmark::DoNotOptimize(list.vertices.data());
    }
    state.counters["quads"] = static_cast<double>(list.QuadCount());
    // Counts the batches of the first layer only; the check for an empty list keeps the index
    // valid when nothing was drawn.
    state.counters["batches"] = static_cast<double>(list.layers.empty() ? 0 : list.layers[0].batches.size());
    state.SetLabel(changingMoney ? "money label changes every frame" : "nothing changes");
}
BENCHMARK(BM_UiFullScreenLayoutAndBatch)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

}  // namespace
