// The whole tutorial in a real window, played only through events in SDL's own queue: keys held and
// released, the mouse moved to turn and look, the mouse clicked on the screens' buttons. The test
// watches the game as a player watches the screen (where things are, what the desk shows) and decides
// what to press; it never sets the view, moves the player or presses a button by name.
//
// It takes as long as a quick player's run in real time, so it runs only when asked:
//   FRYDAY_WINDOW_PLAYTHROUGH=1 ctest --test-dir build/test -R TutorialWindowTest --output-on-failure
#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "WindowPlay.h"
#include "engine/platform/SdlEvents.h"
#include "game/core/DataManager.h"

namespace {

using Json = engine::Json;
using engine::KeyCode;
using engine::Vec2;
using engine::Vec3;

class TutorialWindowTest : public windowplay::WindowGame {
protected:
    void SetUp() override {
        if (!std::getenv("FRYDAY_WINDOW_PLAYTHROUGH"))
            GTEST_SKIP() << "a real-time playthrough; set FRYDAY_WINDOW_PLAYTHROUGH=1 to run it";
        Boot("tutorial-window", 1);
    }

    std::string StepKind() { return Dump("tutorial")["kind"].is_null() ? "" : Dump("tutorial")["kind"]; }
    void WaitForStep(const std::string& kind, double seconds) { WaitForStep(kind, kind, seconds); }
    // For a step that can end by itself before the player looks: `kind` or the one after it.
    void WaitForStep(const std::string& kind, const std::string& orNext, double seconds) {
        const double end = E().GetTime().gameTime + seconds;
        auto reached = [&] { return StepKind() == kind || StepKind() == orNext; };
        while (!reached() && E().GetTime().gameTime < end) Step();
        // A run of several minutes says how far it got, so a stop tells where.
        std::fprintf(stderr, "[playthrough] %s at %.1f s of game time\n", StepKind().c_str(),
                     E().GetTime().gameTime);
        ASSERT_TRUE(reached()) << "waiting for " << kind << ", at " << StepKind() << ", step "
                               << Dump("tutorial")["stepIndex"] << "; the desk: " << Dump("cashier")
                               << "; the player: " << Dump("player");
    }

    Vec3 Where() {
        const Json p = Dump("player")["position"];
        return {p[0].get<float>(), p[1].get<float>(), p[2].get<float>()};
    }
    Vec3 PositionOf(const std::string& name) {
        engine::SceneObject* o = E().FindObject(name);
        EXPECT_NE(o, nullptr) << name;
        return o ? o->GetTransform().Position() : Vec3(0.0f);
    }

    // Turns by moving the mouse, a little at a time, until the view points at `target`.
    void LookAt(Vec3 target) {
        for (int i = 0; i < 80; ++i) {
            const Json player = Dump("player");
            const Vec3 at = Where();
            const Vec3 d = target - (at + Vec3(0, 1.6f, 0));
            const float wantYaw = std::atan2(d.x, d.z) * 57.29578f;
            const float wantPitch = std::atan2(-d.y, std::hypot(d.x, d.z)) * 57.29578f;
            const float yawError = std::remainder(wantYaw - player["yaw"].get<float>(), 360.0f);
            const float pitchError = wantPitch - player["pitch"].get<float>();
            if (std::abs(yawError) < 1.0f && std::abs(pitchError) < 1.5f) return;
            // About 6.7 pixels a degree at the default sensitivity; pitch grows downwards.
            const auto px = [](float degrees) { return std::clamp(degrees * 6.0f, -240.0f, 240.0f); };
            ASSERT_TRUE(engine::platform::PostMouseLook(E(), {px(yawError), -px(pitchError)}));
            Frames(2);
        }
    }
    void Hold(KeyCode key, bool down) {
        ASSERT_TRUE(engine::platform::PushKeyEvent(key, down));
        Frames(2);
    }
    void Press(KeyCode key) {
        Hold(key, true);
        Hold(key, false);
        Frames(3);
    }
    // Walks with W, steering by mouse, until within `near` of the point (on the floor).
    void WalkTo(Vec3 point, float nearEnough) {
        point.y = 0;
        LookAt(point + Vec3(0, 1.6f, 0));
        Hold(KeyCode::W, true);
        // Any walk in the restaurant takes a few seconds; frames so long that physics falls behind the
        // clock (a loaded machine's software renderer) make it slower, not endless.
        const double end = E().GetTime().gameTime + 60;
        float left = 0;
        for (int i = 0; E().GetTime().gameTime < end; ++i) {
            Vec3 at = Where();
            at.y = 0;
            const Vec3 d = point - at;
            left = std::hypot(d.x, d.z);
            if (left <= nearEnough) break;
            if (left < 3) {
                // Close by, as a player does: stop, face the point, go on; turning while walking would
                // circle round it.
                Hold(KeyCode::W, false);
                LookAt(point + Vec3(0, 1.6f, 0));
                Hold(KeyCode::W, true);
            } else if (i % 10 == 0) {
                LookAt(point + Vec3(0, 1.6f, 0));
            }
            Step();
        }
        Hold(KeyCode::W, false);
        Frames(10);
        EXPECT_LE(left, nearEnough) << "the walk to (" << point.x << ", " << point.z
                                    << ") ended short; the player: " << Dump("player");
    }
    // Looks at a named object and uses it once the aim shows it.
    void Use(const std::string& name, const std::string& aimed) {
        for (int i = 0; i < 4 && Dump("interaction")["target"] != aimed; ++i) {
            LookAt(PositionOf(name));
            Frames(3);
        }
        ASSERT_EQ(Dump("interaction")["target"], aimed) << name;
        Press(KeyCode::E);
    }
    void WaitUntilShown(const std::string& name) {
        const double end = E().GetTime().gameTime + 15;
        while (E().GetTime().gameTime < end) {
            engine::SceneObject* o = E().FindObject(name);
            if (o && o->IsActive()) return;
            Step();
        }
        ADD_FAILURE() << name << " never showed; the desk shows " << Dump("cashier");
    }
    void Stock(const std::string& pack, const std::string& shelf) {
        WalkTo(PositionOf(pack), 1.4f);
        Use(pack, pack);
        WalkTo(PositionOf(shelf) + Vec3(1.6f, 0, 0), 0.5f);
        LookAt(PositionOf(shelf));
        Press(KeyCode::Q);
        Frames(40);
        for (int i = 0; i < 12 && !Dump("held")["products"].empty(); ++i) {
            Press(KeyCode::F);
            Frames(20);
        }
        ASSERT_TRUE(Dump("held")["products"].empty());
        Press(KeyCode::G);
    }
    // Serves the customer at the desk as the screen shows: the products, then the change or the price.
    void Serve() {
        const double end = E().GetTime().gameTime + 60;
        while (Dump("cashier")["panel"] != "menu" && E().GetTime().gameTime < end) Step();
        // A copy: a range over a member of the temporary dump would outlive the dump.
        const Json products = Dump("cashier")["products"];
        ASSERT_FALSE(products.empty()) << "nobody at the desk; it shows " << Dump("cashier");
        for (const Json& product : products) {
            const std::string id = product;
            const std::string button =
                id == "ClassicBurger" ? "Classic Burger Button" : "Crispy Fries Button";
            WaitUntilShown(button);
            Frames(20);
            Click(button);
        }
        WaitUntilShown("Payment Button");
        Frames(20);
        Click("Payment Button");
        const double paid = E().GetTime().gameTime + 10;
        while (Dump("cashier")["panel"] != "cash" && Dump("cashier")["panel"] != "card" &&
               E().GetTime().gameTime < paid)
            Step();
        Frames(20);
        const Json cashier = Dump("cashier");
        if (cashier["paymentMethod"] == "card") {
            char price[32];
            std::snprintf(price, sizeof price, "%.2f", cashier["price"].get<double>());
            for (const char* c = price; *c; ++c) Click(*c == '.' ? "Key Point" : std::string("Key ") + *c);
            Click("Key Enter");
        } else {
            int cents = static_cast<int>(std::lround(cashier["changeDue"].get<double>() * 100));
            for (const int value : {5000, 2000, 1000, 500, 100, 50, 25, 10, 5, 1}) {
                const bool dollars = value >= 100;
                const int n = dollars ? value / 100 : value;
                const std::string name =
                    "Give " + std::to_string(n) + (dollars ? " Dollar" : " Cent") + (n == 1 ? "" : "s");
                while (cents >= value) {
                    Click(name);
                    cents -= value;
                }
            }
            Click("Confirm Change Button");
        }
        Frames(30);
    }
};

TEST_F(TutorialWindowTest, ARealWindowPlayedByKeysAndMouseCompletesTheTutorial) {
    const auto started = std::chrono::steady_clock::now();
    ASSERT_EQ(StepKind(), "TSMoveToTargetPoint");
    WalkTo(PositionOf("Tutorial Walk Target"), 1.2f);
    WaitForStep("TSInteractWithAnObject", 5);
    if (HasFailure()) return;

    // Through the kitchen door to the laptop.
    const Vec3 door = PositionOf("Kitchen Door Header");
    WalkTo({door.x, 0, door.z - 1.6f}, 0.4f);
    WalkTo({door.x, 0, door.z + 2.0f}, 0.5f);
    WalkTo(PositionOf("Office Point"), 0.5f);
    Use("Laptop", "Laptop");
    WaitForStep("TSOrderNecessaryProducts", 5);
    if (HasFailure()) return;
    Frames(40);
    Click("ClassicBurger Add To Cart Button");
    Click("CrispyFries Add To Cart Button");
    Click("Buy All Cart Button");
    Click("Laptop Close Button");
    WaitForStep("TSWaitForDelivery", 5);
    if (HasFailure()) return;
    // The first delivery takes 20 s; the player waits for it.
    WaitForStep("TSClaimThePackages", 45);
    if (HasFailure()) return;
    Frames(60);

    Stock("Classic Burger Pack", "Kitchen Shelf 1 Board 2");
    Stock("Crispy Fries Pack", "Kitchen Shelf 2 Board 2");
    WaitForStep("TSInteractWithCashierDesk", 5);
    if (HasFailure()) return;

    WalkTo(PositionOf("Cashier Point"), 0.6f);
    Use("Cashier Desk", "Cashier Desk");
    WaitForStep("TSWaitForCustomer", 5);
    if (HasFailure()) return;
    Serve();
    if (HasFailure()) return;
    // The second customer is often at the desk already, so the wait for them may be over at once.
    Serve();
    if (HasFailure()) return;
    // The first customer may finish eating while the second is served.
    WaitForStep("TSWaitCustomerEat", "TSCollectTheTrash", 60);
    if (HasFailure()) return;
    Frames(30);
    Click(E().FindObject("No Customer Leave Button")->IsActive() ? "No Customer Leave Button"
                                                                 : "Leave Cashier Button");
    WaitForStep("TSCollectTheTrash", 60);
    if (HasFailure()) return;

    WalkTo({2, 0, 7}, 0.6f);
    WalkTo({door.x, 0, door.z + 2.0f}, 0.5f);
    WalkTo({door.x, 0, door.z - 1.6f}, 0.5f);
    const double end = E().GetTime().gameTime + 60;
    while (!E().FindObject("Service Trash of Tutorial Customer 1") && E().GetTime().gameTime < end) Step();
    WalkTo(PositionOf("Service Trash of Tutorial Customer 1"), 1.6f);
    Use("Service Trash of Tutorial Customer 1", "Trash");
    WaitForStep("TSGetRidOfFromTrash", 5);
    if (HasFailure()) return;
    WalkTo(PositionOf("Trash Area Point"), 0.6f);
    Press(KeyCode::G);
    WaitForStep("TSEditMenuPrice", 5);
    if (HasFailure()) return;

    WalkTo(PositionOf("Starter Meal Banner") + Vec3(0, 0, -1.2f), 0.5f);
    Use("Starter Meal Banner", "Starter Meal");
    WaitUntilShown("Price Save Button");
    Frames(30);
    Click("Price Save Button");
    WaitForStep("TSInteractWithAnObject", 5);
    if (HasFailure()) return;

    WalkTo({door.x, 0, door.z - 1.6f}, 0.5f);
    WalkTo({door.x, 0, door.z + 2.0f}, 0.5f);
    WalkTo(PositionOf("Office Point"), 0.5f);
    Use("Laptop", "Laptop");
    WaitForStep("TSUnlockNewMenu", 5);
    if (HasFailure()) return;
    Frames(40);
    Click("Menus Tab");
    Click("ColaCombo Unlock Button");
    WaitForStep("TSCompleteTutorial", 5);
    if (HasFailure()) return;
    Click("Complete Tutorial Button");
    Frames(10);

    EXPECT_TRUE(game::DataManager::IsTutorialCompleted());
    Click("Laptop Close Button");
    Seconds(6);
    EXPECT_FALSE(Dump("customers").empty()) << "the first wave";
    EXPECT_EQ(Dump("quest")["kind"], "QuestBuyTable");
    const double minutes =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count() / 60.0;
    std::printf("The tutorial took %.1f minutes of real time and %.1f s of game time\n", minutes,
                E().GetTime().gameTime);
}

}  // namespace
