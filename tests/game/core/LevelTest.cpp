// Putting the level in play, and the level's furniture identities and save.
#include <gtest/gtest.h>

#include <string>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/persistence/PreferenceStore.h"
#include "game/content/ContentTemplates.h"
#include "game/content/ShelfTemplates.h"
#include "game/core/DataManager.h"
#include "game/core/FurnitureData.h"
#include "game/core/GlobalScriptableObjectsManager.h"
#include "game/core/LevelController.h"
#include "game/core/LevelManager.h"
#include "game/core/SaveRecords.h"
#include "game/furniture/Furniture.h"
#include "game/products/ProductsShelf.h"
#include "support/EngineFixture.h"

namespace {

using game::Furniture;
using game::LevelController;
using game::LevelManager;

// Tests of how LevelManager chooses its level. Registering templates and listing them in the
// manager are separate steps: a test does both and sets the saved index before it calls
// Initialize, which then makes the choice.
class LevelManagerTest : public testing_support::EngineTest {
protected:
    LevelManager& Manager() { return E().CreateObject("Level Manager").AddComponent<LevelManager>(); }
    // Registers "Level 0" up to one below the count. Each template is a bare object with a
    // LevelController, whose id is taken from the object's name.
    void RegisterLevels(int count) {
        for (int i = 0; i < count; ++i)
            E().GetTemplates().Register("Level " + std::to_string(i), [](engine::SceneObject& root) {
                root.AddComponent<LevelController>().id = root.Name();
            });
    }
};

TEST_F(LevelManagerTest, PicksTheTemplateBySavedIndexModuloTheirNumber) {
    RegisterLevels(3);
    // The index may run past the list, which then starts over: 5 modulo 3 is 2, so the third entry
    // is used.
    engine::Prefs(E()).SetInt(game::DataManager::PlayerPrefKeys::CurrentLevelIndexKey, 5);
    LevelManager& manager = Manager();
    manager.levels = {"Level 0", "Level 1", "Level 2"};
    EXPECT_EQ(manager.Initialize(), &manager);
    // The later checks go through currentLevel, so the test stops here if none was set.
    ASSERT_TRUE(manager.currentLevel);
    EXPECT_EQ(manager.currentLevel->Owner().TemplateName(), "Level 2");
    EXPECT_TRUE(manager.currentLevel->IsInitialized());
}

TEST_F(LevelManagerTest, NegativeSavedIndexReadsAsTheFirstLevel) {
    RegisterLevels(3);
    // In C++, -1 modulo 3 is -1, which is no valid position in the list. The read therefore has to
    // raise the index to 0 before the modulo is taken.
    engine::Prefs(E()).SetInt(game::DataManager::PlayerPrefKeys::CurrentLevelIndexKey, -1);
    LevelManager& manager = Manager();
    manager.levels = {"Level 0", "Level 1", "Level 2"};
    engine::LogCapture log;
    manager.Initialize();
    ASSERT_TRUE(manager.currentLevel);
    EXPECT_EQ(manager.currentLevel->Owner().TemplateName(), "Level 0");
    EXPECT_TRUE(log.Contains("\"CurrentLevelIndex\" is -1, beyond its range 0 to 9999"));
}

TEST_F(LevelManagerTest, LevelAlreadyInTheSceneIsUsedWithAYellowWarning) {
    RegisterLevels(1);
    // Stands in the scene before Initialize runs, so the manager has to take this one although it
    // also has a template to build from.
    auto& level = E().CreateObject("Built Level").AddComponent<LevelController>();
    LevelManager& manager = Manager();
    manager.levels = {"Level 0"};
    engine::LogCapture log;
    manager.Initialize();
    // Compares addresses, as a copy built from the template would have passed a check for just any
    // level.
    EXPECT_EQ(manager.currentLevel.Get(), &level);
    EXPECT_TRUE(level.IsInitialized());
    EXPECT_TRUE(log.Contains("<color=#FFEB04>Level Initialized From Scene !</color>"));
    EXPECT_EQ(log.CountLevel(engine::LogLevel::Warning), 1);
    EXPECT_EQ(E().FindAll<LevelController>().size(), 1u) << "no template copy was made";
}

TEST_F(LevelManagerTest, NoLevelAtAllIsLoggedAndTheGameGoesOn) {
    LevelManager& manager = Manager();
    engine::LogCapture log;
    // Initialize returns the manager even when it found no level, so the caller can carry on, but
    // currentLevel stays empty and has to be tested before use.
    EXPECT_EQ(manager.Initialize(), &manager);
    EXPECT_FALSE(manager.currentLevel);
    EXPECT_TRUE(log.Contains("Levels Missing !"));
}

TEST_F(LevelManagerTest, ReloadSceneLoadsTheActiveSceneAgainWithoutItsTweens) {
    // Counts the runs of the scene's builder: one for the first load and one for the reload.
    int builds = 0;
    E().Scenes().Register("Game", [&](engine::Scene& scene) {
        ++builds;
        scene.CreateObject("Marker");
    });
    E().LoadSceneNow("Game");
    engine::SceneObject* marker = E().FindObject("Marker");
    ASSERT_NE(marker, nullptr);
    // The plain pointer is left dangling once the scene is gone, whereas the Ref can still be
    // asked whether its object exists. It proves that the marker found at the end is a new one and
    // not the old one left over.
    engine::Ref<engine::SceneObject> old(marker);
    LevelManager::ReloadScene();
    // Gives the reload one frame to take place.
    Frames(1);
    EXPECT_EQ(builds, 2);
    EXPECT_FALSE(old.IsValid());
    EXPECT_NE(E().FindObject("Marker"), nullptr);
}

// A level with furniture of its own; records come from the authored catalogue.
class LevelFurnitureTest : public testing_support::EngineTest {
protected:
    // Templates and catalogue have to be there before a level is built, as the tests create pieces
    // from templates and the level recreates its own from saved IDs.
    LevelFurnitureTest() {
        game::RegisterContentTemplates(E());
        E().CreateObject("Catalogue").AddComponent<game::GlobalScriptableObjectsManager>();
    }

    // Builds a level with the given number of pieces of its own and initializes it. The root stays
    // inactive until id and furniture are filled in, so the level doesn't go live half set up: the
    // id is part of the save key, "Diner_FurnitureSave". The furniture save is not loaded yet on
    // return, which takes a first frame.
    LevelController& BuildLevel(int ownPieces) {
        auto& root = E().CreateObject("Level");
        root.SetActive(false);
        auto& level = root.AddComponent<LevelController>();
        level.id = "Diner";
        for (int i = 0; i < ownPieces; ++i) {
            auto& piece = E().CreateObject("Own " + std::to_string(i), &root).AddComponent<Furniture>();
            level.furniture.emplace_back(&piece);
        }
        root.SetActive(true);
        level.Initialize();
        return level;
    }

    // Only places the piece under the level. It isn't in the furniture list and has no number
    // until the test passes it to NewFurnitureAdded.
    Furniture& NewPiece(LevelController& level) {
        engine::SceneObject* copy = E().Instantiate("Table For Two", &level.Owner());
        return *copy->Get<Furniture>();
    }

    // A key that was never written reads as empty text here, so tests that must tell the two apart
    // ask HasKey.
    std::string Saved() { return engine::Prefs(E()).GetString("Diner_FurnitureSave", ""); }
};

TEST_F(LevelFurnitureTest, OwnPiecesComeFirstAndAddedOnesAreSaved) {
    LevelController& level = BuildLevel(4);
    Frames(1);  // the level's first frame numbers its pieces and loads the save
    ASSERT_TRUE(level.IsFurnitureLoaded());
    for (int i = 0; i < 4; ++i) EXPECT_EQ(level.furniture[i]->Id(), "Furniture" + std::to_string(i));
    EXPECT_EQ(Saved(), "") << "nothing was added yet";

    Furniture& added = NewPiece(level);
    // The number is the place in the list: the level's own pieces have 0 to 3, so the first added
    // one becomes "Furniture4".
    level.NewFurnitureAdded(added);
    EXPECT_EQ(added.Id(), "Furniture4");
    // The save lists only added pieces, by the ID of their record. The four of the level's own are
    // left out, as they come with the level anyway and would otherwise appear twice.
    EXPECT_EQ(Saved(), R"({"FurnitureIDs":["TableForTwo"]})");

    Furniture& second = NewPiece(level);
    level.NewFurnitureAdded(second);
    // Equal pieces are listed once for each, so the list must not be treated as a set.
    EXPECT_EQ(Saved(), R"({"FurnitureIDs":["TableForTwo","TableForTwo"]})");
}

TEST_F(LevelFurnitureTest, SavedPiecesAreRecreatedInOrderAndUnknownOnesSkipped) {
    // The unknown ID in the middle leaves no gap in the numbers. TableForTwo is third in the save
    // but second in the list, so it becomes Furniture1 and picks up the position and rotation
    // stored under that name below.
    engine::Prefs(E()).SetString("Diner_FurnitureSave",
                                 R"({"FurnitureIDs":["ShelfUnit","NoSuchThing","TableForTwo"]})");
    engine::Prefs(E()).SetString("Furniture1_SavedPosition", R"({"x":4.0,"y":0.0,"z":-2.5})");
    engine::Prefs(E()).SetFloat("Furniture1_SavedRotationValue", 90.0f);
    LevelController& level = BuildLevel(0);
    Frames(1);
    ASSERT_EQ(level.furniture.size(), 2u);
    EXPECT_EQ(level.furniture[0]->data->ID, "ShelfUnit");
    EXPECT_EQ(level.furniture[1]->data->ID, "TableForTwo");
    EXPECT_EQ(level.furniture[1]->Id(), "Furniture1");
    const engine::Vec3 position = level.furniture[1]->GetTransform().Position();
    EXPECT_FLOAT_EQ(position.x, 4.0f);
    EXPECT_FLOAT_EQ(position.z, -2.5f);
    EXPECT_FLOAT_EQ(level.furniture[1]->CurrentRotationValue(), 90.0f);
    // Re-creating did not rewrite the save with a partial list; the next save drops the unknown ID.
    EXPECT_EQ(Saved(), R"({"FurnitureIDs":["ShelfUnit","NoSuchThing","TableForTwo"]})");
    // An explicit save writes the list from the pieces that exist, which is where the unknown ID
    // is lost for good.
    level.SaveFurniture();
    EXPECT_EQ(Saved(), R"({"FurnitureIDs":["ShelfUnit","TableForTwo"]})");
}

// No frame has run, so the stored list hasn't been read yet. A save at this moment would replace
// it with a list that lacks all the player's pieces, so the call must write nothing.
TEST_F(LevelFurnitureTest, SavingBeforeLoadingIsIgnored) {
    LevelController& level = BuildLevel(1);
    level.SaveFurniture();
    EXPECT_FALSE(engine::Prefs(E()).HasKey("Diner_FurnitureSave"));
}

TEST_F(LevelFurnitureTest, UnreadableSaveIsAWarningAndTheLevelStillLoads) {
    engine::Prefs(E()).SetString("Diner_FurnitureSave", "{not json");
    engine::LogCapture log;
    LevelController& level = BuildLevel(2);
    Frames(1);
    // The level has to count as loaded even after a broken save, since saving is ignored until
    // then and new furniture could never be stored.
    EXPECT_TRUE(level.IsFurnitureLoaded());
    EXPECT_EQ(level.furniture.size(), 2u);
    EXPECT_GE(log.CountLevel(engine::LogLevel::Warning), 1);
}

// Shelf numbers decide which save a shelf loads, so they must come out the same at every start.
// The own units give two times three boards, Shelf0 to Shelf5. The added ones follow in save
// order: Shelf6 to Shelf8, then Shelf9 to Shelf11. The table between them has no shelves and uses
// up no number.
TEST_F(LevelFurnitureTest, OwnShelvesTakeTheLowNumbersAndAddedUnitsFollowInSaveOrder) {
    // Two kitchen units of the level's own (three boards each), two shelf units in the furniture save.
    engine::Prefs(E()).SetString("Diner_FurnitureSave",
                                 R"({"FurnitureIDs":["ShelfUnit","TableForTwo","ShelfUnit"]})");
    // One save falls on a board of the level's own and the other on an added one, so both ways of
    // loading are covered.
    engine::Prefs(E()).SetString("Shelf2_Save", R"({"ProductIDs":["Cola"]})");
    engine::Prefs(E()).SetString("Shelf7_Save", R"({"ProductIDs":["CrispyFries","CrispyFries"]})");
    // Done by hand and not with BuildLevel, because the own pieces have to come from the kitchen
    // template to have boards.
    auto& root = E().CreateObject("Level");
    root.SetActive(false);
    auto& level = root.AddComponent<LevelController>();
    level.id = "Diner";
    for (int i = 0; i < 2; ++i) E().Instantiate(game::kKitchenShelfTemplate, &root);
    root.SetActive(true);
    level.Initialize();
    // Initialize alone already finds the own shelves. The added six exist only after the first
    // frame has loaded the furniture save.
    ASSERT_EQ(level.ProductsShelves().size(), 6u) << "the level's own, before its first frame";
    Frames(1);
    ASSERT_EQ(level.ProductsShelves().size(), 12u);
    for (std::size_t i = 0; i < 12; ++i)
        EXPECT_EQ(level.ProductsShelves()[i]->Id(), "Shelf" + std::to_string(i));
    // Shelf6..8 on the first added unit, 9..11 on the second; each loaded its own save.
    EXPECT_TRUE(level.ProductsShelves()[6]->Owner().IsDescendantOf(level.furniture[0]->Owner()));
    // The second shelf unit is at index 2 because the table sits between the two. The kitchen
    // units were never put in the furniture list, so they don't shift the index.
    EXPECT_TRUE(level.ProductsShelves()[9]->Owner().IsDescendantOf(level.furniture[2]->Owner()));
    EXPECT_EQ(level.ProductsShelves()[2]->ProductIDs(), std::vector<std::string>{"Cola"});
    EXPECT_EQ(level.ProductsShelves()[7]->ProductIDs(),
              (std::vector<std::string>{"CrispyFries", "CrispyFries"}));
    EXPECT_TRUE(level.ProductsShelves()[7]->IsLoaded());
}

}  // namespace
