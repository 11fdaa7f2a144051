/*
 * Adds the game's values to the automation state dump. Registration stores one callback per
 * section, and each callback reads its value when it is called, so the dump shows the state of
 * that moment. The catalogue section lists record IDs from the scene's catalogue object, or from
 * the record database when there is none.
 */
#include "game/core/GameDumpSections.h"

#include "engine/automation/Automation.h"
#include "engine/core/Engine.h"
#include "game/core/DataManager.h"
#include "game/core/GameManager.h"
#include "game/core/GlobalScriptableObjectsManager.h"
#include "game/core/RecordDatabase.h"

namespace game {
namespace {

// Works for any record type with an ID member. Null entries are left out, so a position in the
// result can differ from the position in the source list.
template <class T>
engine::Json Ids(const std::vector<T*>& list) {
    engine::Json ids = engine::Json::array();
    for (const T* record : list)
        if (record) ids.push_back(record->ID);
    return ids;
}

}  // namespace

engine::Json CatalogueDump() {
    engine::Json json = engine::Json::object();
    if (auto* catalogue = GlobalScriptableObjectsManager::Instance()) {
        json["products"] = Ids(catalogue->ProductDatas);
        json["menus"] = Ids(catalogue->CustomerOrderDatas);
        json["furniture"] = Ids(catalogue->FurnitureDatas);
        json["expansions"] = Ids(catalogue->ExpandDatas);
    } else {
        // Without a catalogue instance the lists come from the database, under the same four keys,
        // so the section keeps its shape either way.
        RecordDatabase& records = RecordDatabase::Current();
        json["products"] = Ids(records.ProductDatas());
        json["menus"] = Ids(records.CustomerOrderDatas());
        json["furniture"] = Ids(records.FurnitureDatas());
        json["expansions"] = Ids(records.ExpandDatas());
    }
    return json;
}

void RegisterGameDumpSections(engine::Engine& engine) {
    // Added now, not on first use: a service added while the frame walks the services would upset it.
    RecordDatabase::Of(engine);
    auto* automation = engine.Service<engine::Automation>();
    // Without the automation service there is nothing to register with; the record database has
    // been added by then all the same.
    if (!automation) return;
    // Read-only: a dump never creates a manager or a key.
    automation->AddDumpSection("gameState", [&engine] {
        // The accessor lets go of its instance when the app quits, before the final dump is written.
        const GameManager* manager = GameManager::ExistingInstance();
        if (!manager) manager = engine.FindFirst<GameManager>();
        // A JSON null means that neither lookup found a manager, which differs from the text of
        // any state.
        return manager ? engine::Json(GameStateName(manager->GameState())) : engine::Json(nullptr);
    });
    // These numbers come through DataManager's getters, so they show the clamped value: a stored
    // currency of 2e9 is dumped as 1e9.
    automation->AddDumpSection("currency", [] { return engine::Json(DataManager::Currency()); });
    automation->AddDumpSection("energy", [] { return engine::Json(DataManager::EnergyCurrency()); });
    automation->AddDumpSection("levelIndex", [] { return engine::Json(DataManager::CurrentLevelIndex()); });
    automation->AddDumpSection("levelExp", [] { return engine::Json(DataManager::CurrentLevelExp()); });
    automation->AddDumpSection("tutorialCompleted",
                               [] { return engine::Json(DataManager::IsTutorialCompleted()); });
    automation->AddDumpSection("sound", [] { return engine::Json(DataManager::Sound()); });
    automation->AddDumpSection("vibration", [] { return engine::Json(DataManager::Vibration()); });
    automation->AddDumpSection("catalogue", [] { return CatalogueDump(); });
}

}  // namespace game
