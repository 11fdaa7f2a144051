// A player's hands in the real game headless: packs picked up, carried, opened and emptied onto the
// kitchen shelves, the shelves' saves and their restocking on the next run, drops and the touch button.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "app/GameApp.h"
#include "engine/automation/Automation.h"
#include "engine/automation/Script.h"
#include "engine/core/Log.h"
#include "engine/persistence/PreferenceStore.h"
#include "game/core/GameManager.h"
#include "game/core/LevelController.h"
#include "game/core/LevelManager.h"
#include "game/player/Player.h"
#include "game/products/ProductObject.h"
#include "game/products/ProductsShelf.h"

namespace fs = std::filesystem;

namespace {

using Json = nlohmann::ordered_json;

// Kitchen Shelf 2's middle board: the fifth shelf of the level.
constexpr const char* kShelfBoard = "Kitchen Shelf 2 Board 2";
// Shelf IDs count from zero, so the fifth shelf is Shelf4. The ID also starts the shelf's
// preference key, here "Shelf4_Save".
constexpr const char* kShelfId = "Shelf4";
// A whole script line, ready to be passed to Run or Script. The aim at a board has to come after
// it.
constexpr const char* kShelfSpot = "teleport -10.0 0 6.6";

// Fixture that owns one headless game and one data directory. A test may call Boot again to
// restart on the same data, and a helper that reaches into the game needs a Boot before it.
class HandsScenarioTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The process ID keeps test processes running side by side apart. Tests within one process
        // share the path, so it is emptied before each of them.
        _dir = fs::temp_directory_path() / ("fryday-hands-" + std::to_string(::getpid()));
        fs::remove_all(_dir);
    }
    void TearDown() override {
        // The game goes first because it still writes its end-of-run dump into the directory while
        // it shuts down.
        _game.reset();
        fs::remove_all(_dir);
    }
    // Starts the game, or restarts it with the saves of the run before, since the directory is
    // left as it is. A failed ASSERT in here leaves only Boot, not the test that called it.
    void Boot(bool touch = false) {
        // Without this the new game would be built while the old one still lives on the same
        // directory.
        _game.reset();
        app::Options options;
        options.headless = true;
        options.touch = touch;
        // A fixed seed and clock keep the runs alike.
        options.seed = 5;
        options.clock = "2026-06-01T09:00:00Z";
        options.dataDir = _dir;
        options.dumpState = _dir / "end-of-run.json";
        _game = std::make_unique<app::GameApp>(options);
        ASSERT_TRUE(_game->Boot());
        // The player appears some frames after Boot, so step until it is found, giving up after
        // 1200 frames.
        for (int i = 0; i < 1200 && !_game->Engine().FindFirst<game::Player>(); ++i) _game->Step();
        ASSERT_NE(_game->Engine().FindFirst<game::Player>(), nullptr);
        Steps(10);
    }
    void Steps(int n) {
        for (int i = 0; i < n; ++i) _game->Step();
    }
    // Runs one script line as the driver would, with the frames or seconds it waits.
    engine::CommandOutcome Run(const std::string& line) {
        // Only the first command of the line is run, so pass one command per call.
        auto parsed = engine::ParseScript(line);
        EXPECT_FALSE(parsed.error) << line;
        if (parsed.commands.empty()) return engine::CommandOutcome::Fail("no command");
        engine::CommandOutcome outcome = _game->Automation().RunNow(parsed.commands.front());
        EXPECT_NE(outcome.kind, engine::CommandOutcome::Kind::Failed) << line << ": " << outcome.message;
        if (outcome.kind == engine::CommandOutcome::Kind::WaitFrames) Steps(static_cast<int>(outcome.amount));
        // Sixty frames make a second, and the added half rounds to the nearest frame: 0.5 seconds
        // gives 30.5, cut to 30 frames.
        if (outcome.kind == engine::CommandOutcome::Kind::WaitSeconds)
            Steps(static_cast<int>(outcome.amount * 60.0 + 0.5));
        // The follow-up belongs after the wait, so a command in two halves is complete when Run
        // returns.
        if (outcome.then) outcome.then();
        return outcome;
    }
    void Script(std::initializer_list<const char*> lines) {
        for (const char* line : lines) {
            Run(line);
            Steps(2);
        }
    }
    // A snapshot made anew by each call. A stored result does not follow the game, so ask again
    // after stepping.
    Json Dump(const char* section) { return _game->Automation().Dump()[section]; }
    std::vector<std::string> ShelfProducts(const std::string& id) {
        for (const Json& shelf : Dump("shelves"))
            if (shelf["id"] == id) return shelf["products"].get<std::vector<std::string>>();
        // An unknown shelf would otherwise look just like an empty one and let a check for
        // emptiness pass.
        ADD_FAILURE() << "no shelf " << id;
        return {};
    }
    bool LabelShown(const std::string& name) {
        // Kept in a local because looping straight over Dump("ui")["texts"] could leave the loop
        // reading a destroyed temporary.
        const Json ui = Dump("ui");
        for (const Json& text : ui["texts"])
            if (text["name"] == name) return true;
        return false;
    }
    // Returns null for an unknown ID. The shelf belongs to the running game, so fetch it again
    // after a Boot.
    game::ProductsShelf* Shelf(const std::string& id) {
        game::LevelController* level =
            game::GameManager::ExistingInstance()->levelManager->currentLevel.Get();
        for (const auto& shelf : level->ProductsShelves())
            if (shelf && shelf->Id() == id) return shelf.Get();
        return nullptr;
    }
    engine::PreferenceStore& Prefs() { return engine::Prefs(_game->Engine()); }

    // Takes a pack that lies in reach: aim at it and press E.
    void PickUp(const char* packName) {
        Run(std::string("aim ") + packName);
        Steps(3);
        // Checked before the key press, so a failure tells a missed aim from a pack that was not
        // taken.
        EXPECT_EQ(Dump("interaction")["target"], packName);
        Run("key press E");
        Steps(3);
        ASSERT_TRUE(Dump("held").is_object()) << packName;
        EXPECT_EQ(Dump("held")["name"], packName);
    }
    // At the shelf, opens the pack and presses F until it is empty or the shelf refuses.
    int EmptyOntoTheShelf() {
        Run(kShelfSpot);
        Steps(2);
        Run(std::string("aim ") + kShelfBoard);
        Steps(3);
        EXPECT_EQ(Dump("interaction")["object"], kShelfBoard);
        Run("key press Q");
        Steps(35);
        EXPECT_TRUE(Dump("held")["opened"].get<bool>());
        int moved = 0;
        // Ends when the pack is empty or a press moves nothing; the cap of 40 only guards against
        // an endless loop. A pack of six gives 6, a full shelf 0.
        for (int press = 0; press < 40 && !Dump("held")["products"].empty(); ++press) {
            const std::size_t before = Dump("held")["products"].size();
            Run("key press F");
            Steps(16);  // each product's flight is over within a quarter second
            if (Dump("held")["products"].size() == before) break;
            ++moved;
        }
        return moved;
    }

    fs::path _dir;
    std::unique_ptr<app::GameApp> _game;
};

TEST_F(HandsScenarioTest, PacksGoOntoAShelfWhichSavesAndRestocksInTheSameOrderAndPlaces) {
    Boot();
    Prefs().SetInt("IsTutorialCompleted", 1);
    EXPECT_TRUE(ShelfProducts(kShelfId).empty());
    EXPECT_EQ(Dump("held"), nullptr);

    Run("spawn ClassicBurger");
    Steps(60);
    Script({"teleport 8.5 0 7.7"});
    PickUp("Classic Burger Pack");
    EXPECT_FALSE(Dump("held")["opened"].get<bool>());
    EXPECT_EQ(Dump("held")["products"].size(), 6u);
    EXPECT_EQ(EmptyOntoTheShelf(), 6);
    EXPECT_TRUE(LabelShown("Out Of Products Info Text")) << "the empty pack says so";

    // The empty pack goes; a cola pack dropped beside the player adds three more.
    Run("key press G");
    Steps(60);
    EXPECT_EQ(Dump("held"), nullptr);
    Run("spawn Cola -9.2 0 6.6");
    Steps(60);
    PickUp("Cola Pack");
    Run(kShelfSpot);
    Steps(2);
    Run(std::string("aim ") + kShelfBoard);
    Steps(3);
    Run("key press Q");
    Steps(35);
    // Three presses rather than the whole pack, so the save holds two kinds of product: 6 burgers
    // and 3 colas, 9 in all.
    for (int i = 0; i < 3; ++i) {
        Run("key press F");
        Steps(16);
    }

    std::vector<std::string> expected(6, "ClassicBurger");
    expected.insert(expected.end(), 3, "Cola");
    EXPECT_EQ(ShelfProducts(kShelfId), expected);
    // The text is compared exactly, so the field name, the order and the lack of spaces all count.
    // The two literals join into one string.
    EXPECT_EQ(
        Prefs().GetString(std::string(kShelfId) + "_Save"),
        R"({"ProductIDs":["ClassicBurger","ClassicBurger","ClassicBurger","ClassicBurger","ClassicBurger",)"
        R"("ClassicBurger","Cola","Cola","Cola"]})");
    // Positions are copied as values because the products are gone once the game is reset.
    std::vector<engine::Vec3> places;
    for (const auto& product : Shelf(kShelfId)->Products())
        places.push_back(product->GetTransform().LocalPosition());
    ASSERT_EQ(places.size(), 9u);

    // The dump written as the run ends still lists the shelves.
    _game.reset();
    // Read between the reset and the next Boot: the dump is written at shutdown, and the next run
    // uses the same path.
    std::ifstream endOfRun(_dir / "end-of-run.json");
    // Parsing without exceptions turns a missing or broken file into a value that is no object,
    // which the next check reports.
    const Json last = Json::parse(endOfRun, nullptr, false);
    ASSERT_TRUE(last.is_object());
    bool listed = false;
    for (const Json& shelf : last["shelves"])
        if (shelf["id"] == kShelfId) listed = shelf["products"].get<std::vector<std::string>>() == expected;
    EXPECT_TRUE(listed);

    Boot();
    EXPECT_EQ(ShelfProducts(kShelfId), expected) << "restocked from the save";
    const auto& products = Shelf(kShelfId)->Products();
    ASSERT_EQ(products.size(), places.size());
    for (std::size_t i = 0; i < places.size(); ++i) {
        const engine::Vec3 at = products[i]->GetTransform().LocalPosition();
        EXPECT_NEAR(glm::distance(at, places[i]), 0.0f, 1e-4f) << "product " << i << " in its place";
    }
    for (const Json& shelf : Dump("shelves"))
        EXPECT_TRUE(shelf["id"] == kShelfId || shelf["products"].empty()) << shelf["id"];
}

TEST_F(HandsScenarioTest, AFullShelfRefusesAndSaysSoAndABadSaveLosesNothingItCanKeep) {
    Boot();
    Prefs().SetInt("IsTutorialCompleted", 1);
    // More burgers than the board's two rows of nine, and an ID the catalogue does not know.
    std::string save = R"({"ProductIDs":["NoSuchProduct")";
    for (int i = 0; i < 20; ++i) save += R"(,"ClassicBurger")";
    save += "]}";
    Prefs().SetString(std::string(kShelfId) + "_Save", save);
    Prefs().SetString("Shelf0_Save", "not json");

    // Set up before the restart, as the warnings come while the shelves load their saves.
    engine::LogCapture log;
    Boot();
    // Of the 20 burgers 18 fit, which leaves the 2 in the warning. The unknown ID takes no place
    // and is not counted there.
    EXPECT_EQ(ShelfProducts(kShelfId), std::vector<std::string>(18, "ClassicBurger"));
    EXPECT_EQ(log.Count("Shelf4: 2 saved products do not fit"), 1) << "one warning naming the shelf";
    EXPECT_TRUE(log.Contains("Shelf0_Save")) << "unreadable text is named";
    EXPECT_TRUE(ShelfProducts("Shelf0").empty());
    EXPECT_EQ(Prefs().GetString(std::string(kShelfId) + "_Save"), save)
        << "nothing is rewritten before a change";

    Run("spawn ClassicBurger -9.2 0 6.6");
    Steps(60);
    Script({kShelfSpot});
    PickUp("Classic Burger Pack");
    // The first press already leaves the pack at six, so the loop stops at once.
    EXPECT_EQ(EmptyOntoTheShelf(), 0);
    EXPECT_TRUE(LabelShown("Shelf Full Info Text"));
    EXPECT_FALSE(LabelShown("Arrange Products Info Text"));
    EXPECT_EQ(Dump("held")["products"].size(), 6u) << "the pack keeps what did not fit";

    // Another shelf takes them.
    Run("aim Kitchen Shelf 2 Board 3");
    // The pack is still open from the attempt before, so F alone is enough here.
    Steps(3);
    EXPECT_FALSE(LabelShown("Shelf Full Info Text"));
    Run("key press F");
    Steps(16);
    EXPECT_EQ(ShelfProducts("Shelf5"), std::vector<std::string>{"ClassicBurger"});
}

TEST_F(HandsScenarioTest, ADroppedPackLandsOnTheFloorInFrontOfThePlayer) {
    Boot();
    Run("spawn ClassicBurger");
    Steps(60);
    Script({"teleport 8.5 0 7.7", "aim Classic Burger Pack"});
    // Held down for half a second: a tap object is taken once, and the key is up again afterwards.
    Run("hold E 0.5");
    Steps(2);
    ASSERT_TRUE(Dump("held").is_object());
    EXPECT_FALSE(Dump("interaction")["performing"].get<bool>());
    Script({"teleport 0 0 -3", "aim Menu Board"});
    Run("key press G");
    Steps(150);
    EXPECT_EQ(Dump("held"), nullptr);
    game::Player* player = _game->Engine().FindFirst<game::Player>();
    engine::SceneObject* pack = _game->Engine().FindObject("Classic Burger Pack");
    ASSERT_NE(pack, nullptr);
    const engine::Vec3 at = pack->GetTransform().Position();
    const engine::Vec3 offset = at - player->GetTransform().Position();
    EXPECT_LT(at.y, 0.1f) << "on the floor";
    // Projecting the offset on the player's forward and right directions gives the distance ahead
    // and to the side, whichever way the aim has turned the player.
    const float ahead = glm::dot(offset, player->GetTransform().Forward());
    EXPECT_GT(ahead, 0.6f);
    EXPECT_LT(ahead, 4.0f);
    EXPECT_LT(std::abs(glm::dot(offset, player->GetTransform().Right())), 0.6f);
    EXPECT_FALSE(LabelShown("Out Of Products Info Text"));
    // Searching the dumped text finds the panel's name at any depth of the list.
    EXPECT_EQ(Dump("ui")["panels"].dump().find("Products Pack Panel"), std::string::npos);
}

TEST_F(HandsScenarioTest, TheTouchUseButtonTakesWhatTheAimIsOn) {
    Boot(true);
    Run("spawn ClassicBurger");
    Steps(60);
    Script({"teleport 8.5 0 7.7", "aim Classic Burger Pack"});
    EXPECT_EQ(Dump("interaction")["target"], "Classic Burger Pack");
    Run("click Interact Button");
    Steps(3);
    ASSERT_TRUE(Dump("held").is_object());
    EXPECT_EQ(Dump("held")["name"], "Classic Burger Pack");
    // The pack panel's own buttons work the pack on touch.
    Run("click Open The Pack Button");
    Steps(35);
    EXPECT_TRUE(Dump("held")["opened"].get<bool>());
    Run("click Drop Button");
    // The hands are empty straight away, so there is no need to wait for the pack to land.
    Steps(3);
    EXPECT_EQ(Dump("held"), nullptr);
}

}  // namespace
