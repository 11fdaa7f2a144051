// Hostile authored data in a copied assets folder: every value out of its range, every broken link and
// every missing piece is refused or defaulted with a line naming the file and the field.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/resources/Json.h"
#include "engine/resources/Resources.h"
#include "game/content/ContentTemplates.h"
#include "game/content/LevelBuilder.h"
#include "game/core/CustomerOrderData.h"
#include "game/core/ExpandData.h"
#include "game/core/LevelController.h"
#include "game/core/ProductData.h"
#include "game/core/RecordDatabase.h"
#include "game/restaurant/CashierLine.h"
#include "support/EngineFixture.h"

namespace {

namespace fs = std::filesystem;

// Every test here damages a private copy of the assets folder, not the real one. The constructor
// points Resources at the copy, Edit rewrites single files in it, and only then does a test
// register templates or ask for records, because damage done later could miss the load. LogCapture
// is started before that load, and the checks compare its lines and the resulting values.
class HostileAssetsTest : public testing_support::EngineTest {
protected:
    // The process number and the test name make the folder unique, so tests running side by side
    // don't share a copy. A folder left under the same name by a run that died is removed first.
    // The original root is read before SetAssetsRoot replaces it, since the destructor needs it.
    HostileAssetsTest() {
        _original = engine::Resources::AssetsRoot();
        _copy = fs::temp_directory_path() / ("fryday-assets-" + std::to_string(::getpid()) + "-" +
                                             testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(_copy);
        fs::copy(_original, _copy, fs::copy_options::recursive);
        engine::Resources::SetAssetsRoot(_copy);
    }
    // The root is set through a static call and would outlast this fixture, so it goes back to the
    // original before the copy is deleted.
    ~HostileAssetsTest() override {
        engine::Resources::SetAssetsRoot(_original);
        fs::remove_all(_copy);
    }
    // Rewrites one JSON file of the copy.
    void Edit(const std::string& file, const std::function<void(engine::Json&)>& change) {
        engine::Json json;
        {
            // The inner block closes the reading stream before the same file is opened again for
            // writing.
            std::ifstream in(_copy / file);
            json = engine::Json::parse(in);
        }
        change(json);
        // The stream is a temporary that is destroyed at the end of this statement, so the text is
        // flushed and the file closed before Edit returns.
        std::ofstream(_copy / file) << json.dump(2);
    }
    fs::path _original, _copy;
};

TEST_F(HostileAssetsTest, RecordValuesOutsideTheirRangesAndBrokenLinksAreNamedWithTheirFile) {
    // One file takes three kinds of damage: a value of the wrong type, a number below its range
    // and a link to a template that doesn't exist. All three must be reported, so the first bad
    // field can't end the reading of the file.
    Edit("ProductDatas/01_ClassicBurger.json", [](engine::Json& j) {
        j["BuyPrice"] = "cheap";
        j["sellPrice"] = -4;
        j["PackPrefab"] = "No Such Pack";
    });
    Edit("OrderDatas/01_StarterMeal.json", [](engine::Json& j) {
        j["CookingDuration"] = -1;
        j["EatingDuration"] = 1e30;
        j["LevelExpGain"] = -50;
        j["RequirementLevel"] = 2147483647;
    });
    // This edit and the next make a circle: SunnyPatio requires DiningHall, and DiningHall
    // requires SunnyPatio.
    Edit("ExpandDatas/01_SunnyPatio.json",
         [](engine::Json& j) { j["RequirementExpandData"] = "DiningHall"; });
    Edit("ExpandDatas/02_DiningHall.json",
         [](engine::Json& j) { j["RequirementExpandData"] = "SunnyPatio"; });
    game::RegisterContentTemplates(E());

    // The capture starts before the database is asked for, so the lines logged while the records
    // load are in it.
    engine::LogCapture log;
    game::RecordDatabase& records = game::RecordDatabase::Of(E());
    // Taking the front record relies on the files numbered 01 coming first in their lists.
    const game::ProductData* burger = records.ProductDatas().front();
    const game::CustomerOrderData* meal = records.CustomerOrderDatas().front();
    const std::string product = "ProductDatas/01_ClassicBurger.json: ";
    const std::string order = "OrderDatas/01_StarterMeal.json: ";
    const char* expected[] = {
        "JSON member \"BuyPrice\" is of type string",
        "\"sellPrice\" is -4, outside its range 0 to 10000000",
        "\"PackPrefab\" names no template: \"No Such Pack\"",
    };
    // File prefix and message are looked up as one string, so a correct message under the wrong
    // file name fails.
    for (const char* text : expected) EXPECT_TRUE(log.Contains(product + text)) << text;
    for (const char* text : {"\"CookingDuration\" is -1, outside its range 0 to 3600",
                             "\"EatingDuration\" is 1e+30, outside its range 0 to 3600",
                             "\"LevelExpGain\" is -50, outside its range 0 to 1000000",
                             "\"RequirementLevel\" is 2147483647, outside its range 0 to 9999"})
        EXPECT_TRUE(log.Contains(order + text)) << text;
    EXPECT_TRUE(log.Contains("Expansion DiningHall requires SunnyPatio, which requires DiningHall in turn"));

    // The records keep sane values: the defaults where the file was refused.
    EXPECT_GE(burger->BuyPrice, 0);
    EXPECT_GE(burger->BaseSellPrice(), 0);
    // The refused numbers are not clamped but replaced by the field's default: -1 gives 2.5 rather
    // than 0, and 1e30 gives 5 rather than 3600.
    EXPECT_FLOAT_EQ(meal->CookingDuration, 2.5f);
    EXPECT_FLOAT_EQ(meal->EatingDuration, 5.0f);
    EXPECT_FLOAT_EQ(meal->LevelExpGain, 10.0f);
    EXPECT_EQ(meal->RequirementLevel, 0);
    // Follows the requirements of each expansion until they end in null or lead back to the start.
    // With the circle still in place, starting at SunnyPatio would step to DiningHall and back to
    // SunnyPatio, count one loop and break. Zero loops means that the link was cut, not just
    // reported.
    int loops = 0;
    for (const game::ExpandData* e : records.ExpandDatas())
        for (const game::ExpandData* step = e->RequirementExpandData; step;
             step = step->RequirementExpandData)
            if (step == e && ++loops) break;
    EXPECT_EQ(loops, 0);
}

TEST_F(HostileAssetsTest, LevelGeometryAndValuesBeyondTheirBoundsAreRefusedByName) {
    Edit("levels/restaurant.json", [](engine::Json& j) {
        j["blocks"].push_back({{"name", "Endless Floor"},
                               {"center", {0, -0.1, 0}},
                               {"size", {100000, 0.2, 100000}},
                               {"navigation", "walkable"}});
        // 1e39 is a valid double but lies above the largest float, about 3.4e38, so it turns
        // infinite once narrowed to a float coordinate.
        j["blocks"].push_back({{"name", "Far Wall"}, {"center", {1e39, 0, 0}}, {"size", {1, 1, 1}}});
        for (engine::Json& line : j["lines"]) line["capacity"] = 1000000000;
        for (engine::Json& marker : j["markers"]) {
            // Renaming the marker is how the test removes it: the level still has the entry, but
            // nothing answers to the required name.
            if (marker["name"] == "Player Spawn Point") marker["name"] = "Somewhere";
            if (marker["name"] == "Door Outside Point") marker["position"] = {0, 1e39, 0};
        }
    });
    game::RegisterContentTemplates(E());
    game::LevelBuilder::RegisterTemplates(E());
    engine::LogCapture log;
    engine::SceneObject* level = E().Instantiate(game::LevelBuilder::kRestaurantTemplate);
    // The refusals must not cost the whole level: Instantiate still has to give an object, and the
    // checks below need it.
    ASSERT_TRUE(level);
    const std::string file = "levels/restaurant.json: ";
    for (const std::string text :
         {"level item \"Endless Floor\": size [100000,0.2,100000] lies outside the level's bounds (-500 to "
          "500)",
          "level block \"Endless Floor\" is refused", "level block \"Far Wall\" is refused",
          "\"capacity\" is 1000000000, outside its range 0 to 50",
          "markers: no \"Player Spawn Point\" marker"})
        EXPECT_TRUE(log.Contains(file + text)) << text;
    EXPECT_FALSE(E().FindObject("Endless Floor"));
    EXPECT_FALSE(E().FindObject("Far Wall"));
    // The capacity of 1000000000 gives way to the default of 6, not to 50, the top of the range.
    for (game::CashierLine* line : level->FindAllInChildren<game::CashierLine>(true))
        EXPECT_EQ(line->maxCharacterCountInLine, 6);
    // Only y is checked, as that is the coordinate the door marker had set to 1e39. An infinite
    // height fails isfinite, and 500 is the level's own bound.
    level->ForEachInHierarchy([](engine::SceneObject& o) {
        const engine::Vec3 p = o.GetTransform().Position();
        EXPECT_TRUE(std::isfinite(p.y) && std::abs(p.y) < 500) << o.Name();
    });
}

}  // namespace
