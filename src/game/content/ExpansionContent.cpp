#include "game/content/ExpansionContent.h"

#include <algorithm>
#include <string>
#include <vector>

#include "engine/automation/Automation.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/navigation/NavObstacle.h"
#include "game/content/LevelBlock.h"
#include "game/core/ExpandData.h"
#include "game/core/GameManager.h"
#include "game/core/RecordDatabase.h"
#include "game/furniture/ExpandReleatedObject.h"
#include "game/restaurant/CustomersManager.h"

namespace game {
namespace {

using engine::Json;
using engine::SceneObject;

// How far the blocker reaches above and below the area's floor: the whole walkable layer.
constexpr float kBlockerHeight = 4.0f;
// Blocks of the area no thicker than this are its floor; thicker ones are walls.
constexpr float kFloorThickness = 1.0f;

ExpandData* FindExpand(const std::string& id) {
    for (ExpandData* data : RecordDatabase::Current().ExpandDatas())
        if (data && data->ID == id) return data;
    return nullptr;
}

// On what an opened area brings: its tables ask for customers, as new tables do.
class OpenedAreaCustomers : public engine::Component {
public:
    void OnEnable() override {
        GameManager* manager = GameManager::ExistingInstance();
        // Before the first wave (the area open from the start) the wave counts these tables itself.
        if (CustomersManager* customers = manager ? manager->customersManager.Get() : nullptr)
            customers->SpawnInitialCustomers();
    }
};

SceneObject* FindNamed(SceneObject& root, const std::string& name) {
    SceneObject* found = nullptr;
    root.ForEachInHierarchy([&](SceneObject& o) {
        if (!found && o.Name() == name) found = &o;
    });
    return found;
}

// The area's shell stays whatever the state: the walls it shares with the street and its
// neighbours. Everything else in the group comes with the expansion, but for the walls it takes
// away.
bool IsShell(const SceneObject& child) {
    const LevelBlock* block = child.Get<LevelBlock>();
    return block && !block->removable && block->size.y > kFloorThickness;
}

void BuildArea(SceneObject& levelRoot, SceneObject& area, ExpandData* record) {
    engine::Engine& engine = engine::Engine::Current();
    const std::vector<SceneObject*> children = area.Children();

    SceneObject& opened = engine.CreateObject("Opened", &area);
    SceneObject& closed = engine.CreateObject("Closed", &area);
    opened.AddComponent<OpenedAreaCustomers>();
    auto& shows = opened.AddComponent<ExpandReleatedObject>();
    shows.expandData = record;
    auto& hides = closed.AddComponent<ExpandReleatedObject>();
    hides.expandData = record;
    hides.isReverse = true;

    // The walls that close the area off may stand in any group: found by the area they close.
    levelRoot.ForEachInHierarchy([&](SceneObject& o) {
        const LevelBlock* block = o.Get<LevelBlock>();
        if (block && block->removable && block->expansion == area.Name())
            shows.disableTheseObjectWhenActivate.emplace_back(&o);
    });

    engine::Vec3 low(0), high(0);
    bool hasFloor = false;
    for (SceneObject* child : children) {
        const LevelBlock* block = child->Get<LevelBlock>();
        if (IsShell(*child) || (block && block->removable)) continue;
        if (block) {
            const engine::Vec3 at = child->GetTransform().Position();
            low = hasFloor ? glm::min(low, at - block->size * 0.5f) : at - block->size * 0.5f;
            high = hasFloor ? glm::max(high, at + block->size * 0.5f) : at + block->size * 0.5f;
            hasFloor = true;
        }
        child->SetParent(&opened, true);
    }
    if (!hasFloor) {
        engine::Log::Warning("Expansion area \"" + area.Name() + "\" has no floor", levelRoot.Name());
        return;
    }
    // While locked the area is no part of the mesh, so nobody is sent there.
    SceneObject& blocker = engine.CreateObject("Closed Area Blocker", &closed);
    const engine::Vec3 middle = (low + high) * 0.5f;
    blocker.GetTransform().SetPosition({middle.x, high.y, middle.z});
    auto& obstacle = blocker.AddComponent<engine::NavObstacle>();
    obstacle.size = {high.x - low.x, kBlockerHeight, high.z - low.z};

    if (!record) {
        // No record to follow: the area stays closed.
        shows.SetEnabled(false);
        hides.SetEnabled(false);
        opened.SetActive(false);
    }
}

Json ExpansionsDump() {
    Json list = Json::array();
    const std::vector<ExpandReleatedObject*> linked = engine::FindAll<ExpandReleatedObject>(true);
    for (ExpandData* data : RecordDatabase::Current().ExpandDatas()) {
        if (!data) continue;
        Json objects = Json::array();
        for (ExpandReleatedObject* object : linked) {
            if (object->expandData != data) continue;
            Json entry;
            entry["name"] = object->Owner().Parent() ? object->Owner().Parent()->Name() + "/" + object->Name()
                                                     : object->Name();
            entry["isReverse"] = object->isReverse;
            entry["shown"] = object->Owner().IsActive();
            objects.push_back(entry);
        }
        Json entry;
        entry["id"] = data->ID;
        entry["unlocked"] = data->IsUnlocked();
        entry["linkedObjects"] = objects;
        list.push_back(entry);
    }
    return list;
}

}  // namespace

void BuildExpansionAreas(SceneObject& levelRoot, const Json& data) {
    const auto it = data.find("expansions");
    if (it == data.end()) return;
    if (!it->is_array()) {
        engine::Log::Warning(engine::JsonSource::Prefix() + "level data: \"expansions\" is not a list");
        return;
    }
    std::vector<std::string> linkedRecords;
    for (const Json& item : *it) {
        if (!item.is_object()) {
            engine::Log::Warning(engine::JsonSource::Prefix() + "level data: an expansion is not an object");
            continue;
        }
        const std::string areaName = engine::JsonGet<std::string>(item, "area", "");
        const std::string recordId = engine::JsonGet<std::string>(item, "expandData", "");
        SceneObject* area = areaName.empty() ? nullptr : FindNamed(levelRoot, areaName);
        if (!area) {
            engine::Log::Warning(engine::JsonSource::Prefix() + "level data: expansion area \"" + areaName +
                                 "\" is not a group of the level");
            continue;
        }
        ExpandData* record = FindExpand(recordId);
        if (!record)
            engine::Log::Warning(engine::JsonSource::Prefix() + "level data: expansion area \"" + areaName +
                                 "\" names no expansion record (\"" + recordId + "\"); it stays closed");
        BuildArea(levelRoot, *area, record);
        if (record) linkedRecords.push_back(record->ID);
    }
    for (ExpandData* record : RecordDatabase::Current().ExpandDatas()) {
        if (!record) continue;
        if (std::find(linkedRecords.begin(), linkedRecords.end(), record->ID) == linkedRecords.end())
            engine::Log::Warning("Expansion " + record->ID + " opens no area of the level", levelRoot.Name());
    }
}

void RegisterExpansionContent(engine::Engine& engine) {
    if (auto* automation = engine.Service<engine::Automation>())
        automation->AddDumpSection("expansions", [] { return ExpansionsDump(); });
}

}  // namespace game
