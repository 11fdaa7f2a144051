// Every screen whole at every interface size the settings offer, in a small and a large wide window and a
// 4:3 one: the player opens each screen as they would (the header, the pause menu, the settings and
// controls pages, the laptop's shop and upgrade pages with the cart, the price panel, the cashier desk's
// product picker, payment, change and card keypad), and at each size every button and card that shows
// lies inside the window and runs into no other one.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "RestaurantScenario.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/UiRaycaster.h"
#include "engine/ui/UiSystem.h"
#include "game/core/SettingsKeys.h"
#include "game/daytime/DayTimeUIManager.h"

namespace {

using engine::SceneObject;
using engine::Vec2;
using engine::ui::Rect;

// A window size in pixels, paired with each interface size below, so one screen is laid out 3 x 4
// = 12 times.
struct Window {
    float width, height;
};
constexpr Window kWindows[] = {{1280, 720}, {1920, 1080}, {1024, 768}};
constexpr float kScales[] = {0.75f, 1.0f, 1.25f, 1.5f};
// Boxes that are a screen's cards without being buttons or paper cards.
const std::set<std::string> kPanels = {"Browser Window", "Cart Drawer",          "Level", "Money", "Energy",
                                       "Day Clock",      "No More Customer Info"};
// Less than a pixel of overlap or overhang is rounding.
constexpr float kSlack = 0.75f;

// Strict ancestry: the walk starts at b's parent, so an object is not its own ancestor and a null
// parent ends the search.
bool IsAncestor(const SceneObject& a, const SceneObject& b) {
    for (const SceneObject* o = b.Parent(); o; o = o->Parent())
        if (o == &a) return true;
    return false;
}

// Takes the smallest and largest x and y of the four world corners, so a turned or mirrored
// element still yields an upright box with a width and height that are not negative.
Rect ScreenRect(const engine::ui::RectTransform& rt) {
    engine::Vec3 c[4];
    rt.WorldCorners(c);
    Vec2 lo(c[0]), hi(c[0]);
    for (const engine::Vec3& p : c) {
        lo = glm::min(lo, Vec2(p));
        hi = glm::max(hi, Vec2(p));
    }
    return Rect::MinMax(lo, hi);
}

std::string Describe(const Rect& r) {
    char buf[96];
    std::snprintf(buf, sizeof buf, "[%.0f,%.0f %.0fx%.0f]", r.x, r.y, r.width, r.height);
    return buf;
}

// Opens each screen by script commands and hands it to ExpectEverySizeFits, which resizes, steps
// the game and measures what Visible returns. Visible in turn fills _items and _layers through the
// recursive Collect. The desk screens arrive through AtTheDesk while ServeOne plays a customer,
// the others are opened by the tests themselves.
class UiFitScenarioTest : public scenario::RestaurantScenario {
protected:
    UiFitScenarioTest() : RestaurantScenario("ui-fit") {}

    struct Item {
        // Borrowed from the scene: ExpectEverySizeFits is done with a list before it steps the
        // game again.
        SceneObject* object;
        Rect rect;
        std::size_t order;  // in drawing order
    };

    // Three ways to count: an enabled Selectable, an image drawn with the "Card" sprite, or a name
    // in kPanels. A Selectable's interactable flag is not asked, so a greyed-out button has to fit
    // too.
    static bool IsCard(SceneObject& o) {
        if (const auto* s = o.Get<engine::ui::Selectable>(); s && s->IsEnabled()) return true;
        if (const auto* image = o.Get<engine::ui::Image>(); image && image->sprite.name == "Card")
            return true;
        return kPanels.count(o.Name()) > 0;
    }
    // A graphic has to take the pointer as well as fill the window; a full-size element that lets
    // clicks through does not hide what lies behind it. The slack lets a layer from 0.5 to 1279.5
    // still cover a 1280 window.
    static bool CoversTheWindow(SceneObject& o, const Rect& rect, Vec2 window) {
        bool takesPointer = false;
        for (engine::ui::Graphic* g : o.GetAll<engine::ui::Graphic>())
            takesPointer = takesPointer || (g->IsEnabled() && g->raycastTarget);
        return takesPointer && rect.x <= kSlack && rect.y <= kSlack && rect.XMax() >= window.x - kSlack &&
               rect.YMax() >= window.y - kSlack;
    }

    // The buttons and cards of the screen canvases in drawing order, cut to the scroll views they sit in,
    // and the layers that cover the whole window (the dimming behind a modal screen).
    void Collect(SceneObject& o, std::optional<Rect> clip, Vec2 window) {
        // An inactive object ends the descent, so its whole subtree stays out of both lists.
        if (!o.IsActive()) return;
        // Numbers are given on the way down: a parent comes before its children and a later
        // sibling after all of an earlier one's subtree, which is the order they are drawn in.
        const std::size_t order = _order++;
        if (auto* rt = o.Get<engine::ui::RectTransform>()) {
            const Rect rect = ScreenRect(*rt);
            // The clip comes from masks further up. A card half scrolled out is judged by the part
            // that shows, and one scrolled out completely has no size left and drops out below.
            const Rect seen = clip ? rect.Intersect(*clip) : rect;
            const bool shows = engine::ui::UiRaycaster::EffectiveAlpha(o) > 0.01f;
            if (shows && IsCard(o) && seen.width > kSlack && seen.height > kSlack)
                _items.push_back({&o, seen, order});
            if (shows && CoversTheWindow(o, seen, window)) _layers.push_back({&o, seen, order});
            // Applied after the object itself was judged, so a mask cuts its children but not its
            // own box. Nested masks narrow the clip further, and since clip is passed by value,
            // the siblings of the masked object are not affected.
            if (const auto* mask = o.Get<engine::ui::RectMask2D>(); mask && mask->IsEnabled())
                clip = clip ? clip->Intersect(rect) : rect;
        }
        for (std::size_t i = 0; i < o.ChildCount(); ++i) Collect(o.Child(i), clip, window);
    }
    // What the player sees: the items no whole-window layer is drawn over.
    std::vector<Item> Visible(Vec2 window) {
        // The lists and the counter are members shared with Collect, so each measurement has to
        // start them afresh.
        _items.clear();
        _layers.clear();
        _order = 0;
        std::vector<engine::ui::Canvas*> canvases;
        // Nested canvases are left out here because Collect reaches them through their root;
        // starting from them as well would list their buttons twice, each running into its double.
        for (engine::ui::Canvas* canvas : engine::ui::Canvas::Enabled())
            if (canvas->IsActiveAndEnabled() && canvas->IsRootCanvas() && canvas->IsScreenSpace())
                canvases.push_back(canvas);
        // The counter runs on from canvas to canvas, so sorting first gives everything on a higher
        // canvas a higher number. The stable sort keeps canvases of equal order as they were
        // listed.
        std::stable_sort(canvases.begin(), canvases.end(),
                         [](const auto* a, const auto* b) { return a->sortingOrder < b->sortingOrder; });
        for (engine::ui::Canvas* canvas : canvases) Collect(canvas->Owner(), std::nullopt, window);
        std::vector<Item> visible;
        for (const Item& item : _items) {
            // With a card at 5, a dimming layer at 9 and the dialog's button at 12, the card is
            // dropped and the button stays. The comparison is strict, so a layer that is also a
            // card does not hide itself.
            const bool covered = std::any_of(_layers.begin(), _layers.end(), [&](const Item& layer) {
                return layer.order > item.order && !IsAncestor(*layer.object, *item.object);
            });
            if (!covered) visible.push_back(item);
        }
        return visible;
    }

    // Lays the screen out in every window at every interface size and lists what does not fit.
    void ExpectEverySizeFits(const std::string& screen) {
        engine::ui::UiSystem& ui = *engine::ui::UiSystem::Current();
        for (const Window& w : kWindows)
            for (float scale : kScales) {
                const Vec2 window(w.width, w.height);
                ui.SetScreenSize(window);
                game::SettingsKeys::SetUIScale(scale);
                // The new size and scale have to go through a layout before the boxes are read,
                // since Visible takes the rectangles as they stand.
                for (int i = 0; i < 2; ++i) Step();
                ASSERT_FLOAT_EQ(ui.UiScale(), scale);
                const std::string at = screen + " in " + std::to_string(static_cast<int>(w.width)) + "x" +
                                       std::to_string(static_cast<int>(w.height)) + " at " +
                                       std::to_string(static_cast<int>(scale * 100 + 0.5f)) + "%: ";
                const std::vector<Item> items = Visible(window);
                // Without this an empty screen would pass, as the loops below would have nothing
                // to check.
                EXPECT_FALSE(items.empty()) << at << "nothing shows";
                for (std::size_t i = 0; i < items.size(); ++i) {
                    const Rect& r = items[i].rect;
                    EXPECT_TRUE(r.x >= -kSlack && r.y >= -kSlack && r.XMax() <= window.x + kSlack &&
                                r.YMax() <= window.y + kSlack)
                        << at << items[i].object->Path() << " " << Describe(r) << " leaves the window";
                    // Starting at i + 1 looks at each pair once and leaves out an item against
                    // itself.
                    for (std::size_t j = i + 1; j < items.size(); ++j) {
                        SceneObject& a = *items[i].object;
                        SceneObject& b = *items[j].object;
                        // A button on its own card overlaps it by design, so nested pairs are
                        // skipped at any depth.
                        if (IsAncestor(a, b) || IsAncestor(b, a)) continue;
                        // Both directions have to exceed the slack: cards that share an edge, or
                        // overlap by half a pixel along it, pass.
                        const Rect both = r.Intersect(items[j].rect);
                        EXPECT_FALSE(both.width > kSlack && both.height > kSlack)
                            << at << a.Path() << " " << Describe(r) << " runs into " << b.Path() << " "
                            << Describe(items[j].rect);
                    }
                }
            }
        // Back to the designed size for the player's next steps.
        ui.SetScreenSize(std::nullopt);
        game::SettingsKeys::SetUIScale(1.0f);
        for (int i = 0; i < 2; ++i) Step();
    }

    // Sets the preference before waiting for the clock. The condition counts a clock that does not
    // exist yet as not ready, so it can be polled from the first frame.
    void StartTheDay() {
        Must("pref set IsTutorialCompleted 1");
        ASSERT_TRUE(RunUntil(
            [&] {
                auto* clock = game->Engine().FindFirst<game::DayTimeUIManager>(true);
                return clock && clock->Owner().IsActive();
            },
            30.0))
            << "the day clock shows once the day starts";
    }
    // Names of the desk screens measured so far; the cashier test reads it to know when to stop
    // and what it missed.
    std::set<std::string> checked;
    std::vector<Item> _items, _layers;
    std::size_t _order = 0;
    // The same screens come up again with each customer, so the set lets just the first showing
    // through to the twelve layouts.
    void AtTheDesk(const std::string& screen) override {
        if (checked.insert(screen).second) ExpectEverySizeFits(screen);
    }
    bool Shown(const std::string& path) {
        SceneObject* o = game->Engine().FindObject(path);
        return o && o->IsActive();
    }
};

TEST_F(UiFitScenarioTest, TheHeaderThePauseMenuTheSettingsAndTheControlsFitEveryWindowAndSize) {
    Boot();
    StartTheDay();
    ExpectEverySizeFits("the header");
    // From here each screen is opened from the one before it, so the steps cannot be reordered.
    Must("key press Escape", 30);
    ASSERT_TRUE(Shown("Main Canvas/Pause Menu"));
    ExpectEverySizeFits("the pause menu");
    Must("click Pause Settings Button", 30);
    ExpectEverySizeFits("the settings");
    Must("click Controls Button", 30);
    ExpectEverySizeFits("the controls");
}

TEST_F(UiFitScenarioTest, TheLaptopPagesWithTheCartAndThePricePanelFitEveryWindowAndSize) {
    Boot();
    StartTheDay();
    Must("teleport 10.6 0 9.4");
    Must("aim Laptop");
    Must("key press E", 40);
    ASSERT_TRUE(Dump("laptop")["open"].get<bool>());
    Must("click \"ClassicBurger Add To Cart Button\"");
    Must("click \"CrispyFries Add To Cart Button\"");
    // Two products are in the cart before measuring, so the cart is laid out with rows in it and
    // not empty.
    ASSERT_EQ(Dump("laptop")["cartProducts"].size(), 2u);
    ExpectEverySizeFits("the laptop shop");
    for (const char* tab : {"Furniture Tab", "Menus Tab", "Expansions Tab"}) {
        Must(std::string("click \"") + tab + "\"", 10);
        ExpectEverySizeFits(std::string("the laptop's ") + tab);
    }
    Must("click Laptop Close Button", 30);
    ASSERT_FALSE(Dump("laptop")["open"].get<bool>());

    Must("teleport -5.2 0 0.6");
    Must("aim Starter Meal Banner");
    Must("key press E", 40);
    ASSERT_TRUE(Dump("pricePanel")["open"].get<bool>()) << Dump("interaction").dump();
    ExpectEverySizeFits("the price panel");
}

TEST_F(UiFitScenarioTest, TheCashierDeskCardsFitEveryWindowAndSize) {
    Boot();
    StartTheDay();
    UseTheDesk();
    // Ends as soon as both the change counting and the card keypad have been measured, and after
    // eight customers at the latest. A run that missed one of them fails in the loop below, by
    // name.
    for (int customer = 0;
         customer < 8 && !(checked.count("the change counting") && checked.count("the card keypad"));
         ++customer)
        ASSERT_NE(ServeOne(), nullptr);
    for (const char* screen :
         {"the product picker", "the payment button", "the change counting", "the card keypad"})
        EXPECT_TRUE(checked.count(screen)) << screen << " never showed";
}

}  // namespace
