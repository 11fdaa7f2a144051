#include "game/content/LevelBuilder.h"

#include <array>
#include <cmath>
#include <map>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/navigation/NavMeshSurface.h"
#include "engine/navigation/NavMeshTypes.h"
#include "engine/navigation/NavObstacle.h"
#include "engine/physics/Collider.h"
#include "engine/resources/Resources.h"
#include "game/content/BannerContent.h"
#include "game/content/CashierContent.h"
#include "game/content/ExpansionContent.h"
#include "game/content/FurnitureContent.h"
#include "game/content/KitchenContent.h"
#include "game/content/LaptopContent.h"
#include "game/content/LevelBlock.h"
#include "game/content/LevelDressing.h"
#include "game/content/TutorialContent.h"
#include "game/core/LevelController.h"
#include "game/core/WorldSafetyNet.h"
#include "game/furniture/Furniture.h"
#include "game/player/PlayerSpawnPlacer.h"
#include "game/products/ProductsShelf.h"
#include "game/restaurant/CashierLine.h"
#include "game/restaurant/ServiceLine.h"

namespace game {
namespace {

constexpr std::array<std::string_view, 2> kAreaNames = {"Walkable", "Kitchen"};
// More people than a street holds; each place in a line is a standing point laid out at load.
constexpr int kMaxLineCapacity = 50;
// The layer rays pass through by default: an area is felt by what enters it, never aimed at.
constexpr int kIgnoreRaycastLayer = 2;

// A solid block whose top is below this a player could jump onto: counters, stoves, desks, bins, sills,
// fences. An invisible blocker above it keeps the player off (a block marked "climbable" has none).
constexpr float kClimbableBelow = 2.0f;
// How far above such a block's top its blocker reaches: more than a jump and a body.
constexpr float kBlockerHeight = 2.5f;

// The level lies within this many units of its origin, and no block is larger: anything beyond is a
// typing error that would stall the navigation build or send characters into the void.
constexpr float kMaxLevelExtent = 500.0f;

// Reads [x, y, z] with every part within the level's bounds; anything else is the fallback, with a
// warning naming the file and the item. Sets `ok` to false when the value was refused.
engine::Vec3 ReadVec3(const engine::Json& item, std::string_view key, engine::Vec3 fallback,
                      const std::string& what, bool* ok = nullptr) {
    const auto it = item.find(key);
    if (it == item.end()) return fallback;
    const engine::Json& v = *it;
    if (!v.is_array() || v.size() != 3 || !v[0].is_number() || !v[1].is_number() || !v[2].is_number()) {
        engine::Log::Warning(engine::JsonSource::Prefix() + "level item \"" + what +
                             "\": " + std::string(key) + " is not [x, y, z]");
        if (ok) *ok = false;
        return fallback;
    }
    for (const engine::Json& part : v) {
        const double d = part.get<double>();
        if (!std::isfinite(d) || std::abs(d) > kMaxLevelExtent) {
            engine::Log::Warning(engine::JsonSource::Prefix() + "level item \"" + what +
                                 "\": " + std::string(key) + " " + v.dump() +
                                 " lies outside the level's bounds (-500 to 500)");
            if (ok) *ok = false;
            return fallback;
        }
    }
    return {v[0].get<float>(), v[1].get<float>(), v[2].get<float>()};
}

engine::Quat ReadRotation(const engine::Json& item) {
    const float yaw = engine::JsonGetInRange<float>(item, "yaw", 0.0f, -3600.0f, 3600.0f);
    const float pitch = engine::JsonGetInRange<float>(item, "pitch", 0.0f, -3600.0f, 3600.0f);
    return engine::math::Euler(pitch, yaw, 0);
}

class Assembler {
public:
    explicit Assembler(engine::SceneObject& root) : _root(root) {}

    // The group object a path names ("Building/Kitchen"), made on first use.
    engine::SceneObject& Group(const std::string& path) {
        if (path.empty()) return _root;
        auto it = _groups.find(path);
        if (it != _groups.end()) return *it->second;
        const auto slash = path.rfind('/');
        engine::SceneObject& parent = slash == std::string::npos ? _root : Group(path.substr(0, slash));
        engine::SceneObject& group =
            engine::CreateObject(slash == std::string::npos ? path : path.substr(slash + 1), &parent);
        _groups.emplace(path, &group);
        return group;
    }

    engine::SceneObject& Place(const engine::Json& item, const char* kind, engine::Vec3 position) {
        std::string name = engine::JsonGet<std::string>(item, "name", "");
        if (name.empty()) {
            name = std::string(kind) + " " + std::to_string(++_unnamed);
            engine::Log::Warning("Level item without a name; called \"" + name + "\"");
        }
        engine::SceneObject& o =
            engine::CreateObject(name, &Group(engine::JsonGet<std::string>(item, "group", "")));
        o.GetTransform().SetLocalPosition(position);
        o.GetTransform().SetLocalRotation(ReadRotation(item));
        return o;
    }

    void Block(const engine::Json& item) {
        const std::string name = engine::JsonGet<std::string>(item, "name", "Block");
        bool ok = true;
        const engine::Vec3 center = ReadVec3(item, "center", engine::Vec3(0), name, &ok);
        engine::Vec3 size = ReadVec3(item, "size", engine::Vec3(1), name, &ok);
        if (!ok) {
            // A wall or floor in the wrong place is worse than none: the block is left out.
            engine::Log::Warning(engine::JsonSource::Prefix() + "level block \"" + name + "\" is refused");
            return;
        }
        if (size.x <= 0 || size.y <= 0 || size.z <= 0) {
            engine::Log::Warning(engine::JsonSource::Prefix() + "level block \"" + name +
                                 "\" has a size that is not positive; made 1 x 1 x 1");
            size = engine::Vec3(1);
        }
        engine::SceneObject& o = Place(item, "Block", center);
        auto& block = o.AddComponent<LevelBlock>();
        block.size = size;
        block.material = engine::JsonGet<std::string>(item, "material", "wall_cream");
        block.removable = engine::JsonGet<bool>(item, "removable", false);
        block.expansion = engine::JsonGet<std::string>(item, "expansion", "");

        auto& collider = o.AddComponent<engine::BoxCollider>();
        collider.size = size;
        const std::string role = engine::JsonGet<std::string>(item, "navigation", "blocking");
        if (role == "walkable") {
            collider.navigation = engine::NavigationRole::Walkable;
        } else if (role == "ignored") {
            collider.navigation = engine::NavigationRole::Ignored;
        } else {
            if (role != "blocking")
                engine::Log::Warning("Level block \"" + name + "\": unknown navigation \"" + role +
                                     "\"; blocking");
            collider.navigation = engine::NavigationRole::Blocking;
        }
        const std::string area = engine::JsonGet<std::string>(item, "area", "Walkable");
        const int areaIndex = LevelBuilder::NavigationArea(area);
        if (areaIndex < 0)
            engine::Log::Warning("Level block \"" + name + "\": unknown area \"" + area + "\"");
        collider.navigationArea = std::max(0, areaIndex);
        if (block.removable) {
            // Carves instead of being baked, so that switching it off opens the way.
            auto& obstacle = o.AddComponent<engine::NavObstacle>();
            obstacle.size = size;
        }
        const float top = center.y + size.y * 0.5f;
        if (collider.navigation == engine::NavigationRole::Blocking && top < kClimbableBelow &&
            !engine::JsonGet<bool>(item, "climbable", false))
            PlayerBlocker(o, size);
    }

    // Above the block, the block's own footprint: stops the player's capsule, nothing else.
    static void PlayerBlocker(engine::SceneObject& block, engine::Vec3 size) {
        engine::SceneObject& o = engine::CreateObject(block.Name() + " Player Blocker", &block);
        o.GetTransform().SetLocalPosition({0, size.y * 0.5f + kBlockerHeight * 0.5f, 0});
        auto& blocker = o.AddComponent<engine::BoxCollider>();
        blocker.size = {size.x, kBlockerHeight, size.z};
        blocker.blocksOnlyCharacters = true;
        blocker.navigation = engine::NavigationRole::Ignored;
    }

    // The net below the world, returning the player to its point and other bodies to theirs.
    void SafetyNet(const engine::Json& data) {
        const auto it = data.find("safetyNet");
        const engine::Json net = it != data.end() && it->is_object() ? *it : engine::Json::object();
        if (it != data.end() && !it->is_object())
            engine::Log::Warning(engine::JsonSource::Prefix() +
                                 "level data: \"safetyNet\" is not an object; the defaults are used");
        auto& component = _root.AddComponent<WorldSafetyNet>();
        component.catchHeight = engine::JsonGet<float>(net, "height", -10.0f);
        const auto find = [&](const std::string& name) -> engine::SceneObject* {
            engine::SceneObject* found = nullptr;
            _root.ForEachInHierarchy([&](engine::SceneObject& o) {
                if (!found && o.Name() == name) found = &o;
            });
            if (!found)
                engine::Log::Warning(engine::JsonSource::Prefix() + "level data: safety net point \"" + name +
                                     "\" is not a marker of the level");
            return found;
        };
        component.playerPoint = find(engine::JsonGet<std::string>(net, "playerPoint", "Player Spawn Point"));
        component.objectPoint = find(engine::JsonGet<std::string>(net, "objectPoint", "Delivery Point"));
    }

    engine::SceneObject& Marker(const engine::Json& item) {
        const std::string name = engine::JsonGet<std::string>(item, "name", "Marker");
        return Place(item, "Marker", ReadVec3(item, "position", engine::Vec3(0), name));
    }

    void Line(const engine::Json& item) {
        const std::string name = engine::JsonGet<std::string>(item, "name", "Line");
        const std::string kind = engine::JsonGet<std::string>(item, "kind", "");
        engine::SceneObject& o = Place(item, "Line", ReadVec3(item, "position", engine::Vec3(0), name));
        CharacterLine* line = nullptr;
        if (kind == "cashier") {
            line = &o.AddComponent<CashierLine>();
        } else if (kind == "service") {
            line = &o.AddComponent<ServiceLine>();
        } else {
            engine::Log::Warning("Level line \"" + name + "\": unknown kind \"" + kind +
                                 "\"; left as a marker");
            return;
        }
        line->maxCharacterCountInLine = engine::JsonGetInRange<int>(item, "capacity", 6, 0, kMaxLineCapacity);
        line->offsetBetweenCharacters = engine::JsonGetInRange<float>(item, "spacing", 1.5f, 0.1f, 10.0f);
    }

    void Area(const engine::Json& item) {
        const std::string name = engine::JsonGet<std::string>(item, "name", "Area");
        engine::SceneObject& o = Place(item, "Area", ReadVec3(item, "center", engine::Vec3(0), name));
        auto& trigger = o.AddComponent<engine::BoxCollider>();
        trigger.size = glm::max(ReadVec3(item, "size", engine::Vec3(1), name), engine::Vec3(0.01f));
        trigger.isTrigger = true;
        trigger.navigation = engine::NavigationRole::Ignored;
        // Whatever lies in the area is picked up from outside it, and pieces are placed beside it.
        o.SetLayer(kIgnoreRaycastLayer);
    }

    engine::SceneObject& Root() { return _root; }

private:
    engine::SceneObject& _root;
    std::map<std::string, engine::SceneObject*> _groups;
    int _unnamed = 0;
};

engine::SceneObject& Group(Assembler& level, const std::string& path) {
    return level.Group(path);
}

template <class F>
void ForEach(const engine::Json& data, const char* key, F&& f) {
    const auto it = data.find(key);
    if (it == data.end()) return;
    if (!it->is_array()) {
        engine::Log::Warning(engine::JsonSource::Prefix() + std::string("level data: \"") + key +
                             "\" is not a list");
        return;
    }
    for (const engine::Json& item : *it) {
        if (!item.is_object()) {
            engine::Log::Warning(engine::JsonSource::Prefix() + std::string("level data: an entry of \"") +
                                 key + "\" is not an object");
            continue;
        }
        f(item);
    }
}

}  // namespace

int LevelBuilder::NavigationArea(std::string_view name) {
    for (std::size_t i = 0; i < kAreaNames.size(); ++i)
        if (kAreaNames[i] == name) return static_cast<int>(i);
    return -1;
}

std::uint32_t LevelBuilder::CustomerAreaMask() {
    return engine::NavAllAreas & ~(1u << NavigationArea("Kitchen"));
}

void LevelBuilder::Build(engine::SceneObject& root, const engine::Json& data) {
    auto& controller = root.AddComponent<LevelController>();
    controller.id = data.is_object() ? engine::JsonGet<std::string>(data, "id", "Restaurant") : "Restaurant";
    if (!data.is_object()) {
        engine::Log::Error("Level data is not an object; the level is empty", root.Name());
        return;
    }
    // First in the level, so that a fresh start clears the saved state before the level reads it.
    engine::SceneObject& tutorial = MakeTutorialRoot(root);
    Assembler level(root);
    ForEach(data, "blocks", [&](const engine::Json& item) { level.Block(item); });
    ForEach(data, "markers", [&](const engine::Json& item) { level.Marker(item); });
    ForEach(data, "lines", [&](const engine::Json& item) { level.Line(item); });
    ForEach(data, "areas", [&](const engine::Json& item) { level.Area(item); });
    level.SafetyNet(data);

    auto findPlace = [&](const std::string& placeName) {
        engine::SceneObject* place = nullptr;
        root.ForEachInHierarchy([&](engine::SceneObject& o) {
            if (!place && o.Name() == placeName) place = &o;
        });
        if (!place)
            engine::Log::Warning(engine::JsonSource::Prefix() + "level data: place \"" + placeName +
                                 "\" is not a marker of the level");
        return place;
    };

    // The level's own furniture, standing at named places from the start; never in the furniture save.
    ForEach(data, "furniture", [&](const engine::Json& item) {
        const auto templateName = engine::JsonGet<std::string>(item, "template", "");
        engine::SceneObject* place = findPlace(engine::JsonGet<std::string>(item, "place", ""));
        if (!place) return;
        // A piece may stand in a group: one in an expansion area comes and goes with the area.
        engine::SceneObject* piece =
            engine::Instantiate(templateName, &Group(level, engine::JsonGet<std::string>(item, "group", "")),
                                place->GetTransform().Position(), place->GetTransform().Rotation());
        Furniture* furniture = piece ? piece->Get<Furniture>() : nullptr;
        if (!furniture) {
            engine::Log::Warning(engine::JsonSource::Prefix() + "level data: \"" + templateName +
                                 "\" is not a furniture template");
            if (piece) engine::DestroyNow(piece);
            return;
        }
        // Its authored turn is its rotation value until the player turns it.
        furniture->currentRotationValue = place->GetTransform().EulerAngles().y;
        controller.furniture.emplace_back(furniture);
    });
    BuildFurniturePlacementBounds(
        root, data.contains("furniturePlacement") ? data["furniturePlacement"] : engine::Json());

    // Built-in product shelves (the kitchen's): part of the building, not furniture. Numbered so that
    // each unit has a name of its own.
    int shelfUnits = 0;
    ForEach(data, "shelves", [&](const engine::Json& item) {
        const auto templateName = engine::JsonGet<std::string>(item, "template", "");
        engine::SceneObject* place = findPlace(engine::JsonGet<std::string>(item, "place", ""));
        if (!place) return;
        engine::SceneObject* unit =
            engine::Instantiate(templateName, &Group(level, "Building/Kitchen Shelves"),
                                place->GetTransform().Position(), place->GetTransform().Rotation());
        if (!unit) {
            engine::Log::Warning(engine::JsonSource::Prefix() + "level data: no shelf template \"" +
                                 templateName + "\"");
            return;
        }
        unit->SetName(templateName + " " + std::to_string(++shelfUnits));
        // "Kitchen Shelf 2 Board 1": every board can be found by its own name.
        for (ProductsShelf* shelf : unit->FindAllInChildren<ProductsShelf>(true))
            shelf->Owner().SetName(unit->Name() + " " + shelf->Owner().Name());
    });

    const auto leave = data.find("leavePoints");
    if (leave != data.end() && leave->is_array()) {
        for (const engine::Json& name : *leave) {
            engine::SceneObject* point = name.is_string() ? root.FindChild(name.get<std::string>()) : nullptr;
            if (!point) {
                // Markers sit in groups; look through the whole level.
                root.ForEachInHierarchy([&](engine::SceneObject& o) {
                    if (!point && name.is_string() && o.Name() == name.get<std::string>()) point = &o;
                });
            }
            if (point)
                controller.customerLeavePoints.emplace_back(point);
            else
                engine::Log::Warning(engine::JsonSource::Prefix() + "level data: leave point " + name.dump() +
                                     " is not a marker of the level");
        }
    }
    if (controller.customerLeavePoints.empty())
        engine::Log::Warning(engine::JsonSource::Prefix() + "the level has no customer leave point",
                             root.Name());
    bool hasSpawn = false;
    for (const char* spawn : PlayerSpawnPlacer::kSpawnMarkerNames)
        root.ForEachInHierarchy([&](engine::SceneObject& o) { hasSpawn = hasSpawn || o.Name() == spawn; });
    if (!hasSpawn)
        engine::Log::Warning(engine::JsonSource::Prefix() + "markers: no \"" +
                                 PlayerSpawnPlacer::kSpawnMarkerNames[0] +
                                 "\" marker; the player starts where it was built",
                             root.Name());

    BuildLaptopShop(root, data.contains("laptop") ? data["laptop"] : engine::Json());

    root.AddComponent<engine::NavMeshSurface>();
    DressLevel(root);
    BuildMenuBanners(root);
    BuildExpansionAreas(root, data);
    BuildCashierDesk(root);
    BuildKitchen(root);
    BuildTutorial(tutorial, root);
}

void LevelBuilder::RegisterTemplates(engine::Engine& engine) {
    engine.GetTemplates().Register(kRestaurantTemplate, [](engine::SceneObject& root) {
        const engine::JsonSource source(std::string(kRestaurantData) + ".json");
        const auto data = engine::Resources::LoadJson(kRestaurantData);
        if (!data) engine::Log::Error(std::string("Level data missing: ") + kRestaurantData, root.Name());
        Build(root, data ? *data : engine::Json());
    });
}

}  // namespace game
