#include "game/content/FurnitureContent.h"

#include <cmath>
#include <vector>

#include "engine/automation/Automation.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/navigation/NavObstacle.h"
#include "engine/physics/Collider.h"
#include "engine/render/MeshRenderer.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"
#include "game/content/GameScene.h"
#include "game/content/LevelBuilder.h"
#include "game/content/ScreensKit.h"
#include "game/core/FurnitureData.h"
#include "game/core/GameManager.h"
#include "game/core/HoldableObject.h"
#include "game/core/InputBindings.h"
#include "game/core/InteractableObject.h"
#include "game/core/LevelController.h"
#include "game/core/LevelManager.h"
#include "game/core/ObjectHoldPoint.h"
#include "game/core/TargetDetectionArea.h"
#include "game/furniture/Furniture.h"
#include "game/furniture/FurnitureInteractable.h"
#include "game/furniture/FurniturePack.h"
#include "game/furniture/FurniturePackUIManager.h"
#include "game/furniture/FurniturePlacementBounds.h"
#include "game/furniture/FurniturePlacementUIManager.h"
#include "game/furniture/PlayerFurniturePackManager.h"
#include "game/furniture/PlayerFurniturePlacementManager.h"
#include "game/player/DesktopPlayerKeyAdapter.h"
#include "game/player/Player.h"
#include "game/ui/UIManager.h"

namespace game {
namespace {

using engine::Json;
using engine::SceneObject;
using engine::Vec3;
using namespace engine::ui;

// Ray casts skip this layer by default: the aim passes through what sits on it.
constexpr int kIgnoreRaycastLayer = 2;
// A piece rides folded in its pack at this size and grows to its own when it comes out.
constexpr float kFoldedScale = 0.3f;
// Where a piece being placed stands: ahead of the player's feet, far enough that the biggest piece
// (a family table with its chairs turned sideways) clears the player.
constexpr Vec3 kPlacementPoint{0.0f, 0.0f, 2.1f};
// A furniture pack is big: it rides lower and further out than a product pack, under the aim.
constexpr const char* kFurniturePackHoldPoint = "FurniturePackHoldPoint";
constexpr Vec3 kFurniturePackHold{0.0f, -0.95f, 1.15f};  // from the eye

// Measurements of one kind, in metres, origin on the floor under its middle.
struct FurnitureShape {
    Vec3 bodyCenter;  // what stops the player
    Vec3 bodySize;
    Vec3 carveCenter;  // what customers walk around; never over a seat's approach point
    Vec3 carveSize;
    Vec3 areaCenter;  // what must be free to place it: the piece, its chairs and where guests stand
    Vec3 areaHalfExtents;
    float seatApproach;  // behind each seat, where a customer stands to take it
    bool aimAtBody;      // false where the aim must reach the piece's shelves inside the body
};

FurnitureShape ShapeOf(const std::string& id) {
    if (id == "TableForTwo")
        return {{0, 0.38f, 0}, {0.8f, 0.76f, 0.8f},  {0, 0.38f, 0}, {0.8f, 0.76f, 0.8f},
                {0, 0.5f, 0},  {0.45f, 0.45f, 1.2f}, 0.5f,          true};
    if (id == "FamilyTable")
        return {{0, 0.38f, 0}, {1.4f, 0.76f, 0.9f}, {0, 0.38f, 0}, {1.4f, 0.76f, 0.9f},
                {0, 0.5f, 0},  {0.8f, 0.45f, 1.3f}, 0.5f,          true};
    if (id == "CornerBooth")
        return {{0, 0.55f, 0}, {1.4f, 1.1f, 1.82f},   {0, 0.55f, 0}, {1.4f, 1.1f, 1.82f},
                {0, 0.6f, 0},  {0.75f, 0.55f, 1.55f}, 0.8f,          true};
    if (id == "RooftopBar")
        return {{0, 0.54f, 0},    {2.0f, 1.08f, 0.5f},  {0, 0.54f, 0}, {2.0f, 1.08f, 0.5f},
                {0, 0.6f, -0.4f}, {1.1f, 0.55f, 0.85f}, 0.5f,          true};
    if (id == "ShelfUnit")
        return {{0, 0.9f, 0}, {1.2f, 1.8f, 0.5f},    {0, 0.9f, 0}, {1.2f, 1.8f, 0.5f},
                {0, 1.0f, 0}, {0.62f, 0.95f, 0.27f}, 0.5f,         false};
    return {{0, 0.4f, 0}, {1, 0.8f, 1},          {0, 0.4f, 0}, {1, 0.8f, 1},
            {0, 0.5f, 0}, {0.55f, 0.45f, 0.55f}, 0.5f,         true};
}

engine::Outline& AddOutline(SceneObject& object) {
    auto& outline = object.AddComponent<engine::Outline>();
    outline.color = engine::Color::Hex(0xFFC23D);
    outline.width = 0.02f;
    return outline;
}

// An action of the action map that presses the first showing, interactable button of the list.
void AddPanelKey(SceneObject& owner, const std::string& action,
                 std::vector<engine::Ref<SceneObject>> buttons) {
    DesktopPlayerKeyAdapter& adapter = owner.AddComponent<DesktopPlayerKeyAdapter>();
    adapter.action = action;
    adapter.SetEnabled(false);  // the game manager switches it on with the desktop scheme
    adapter.OnInputPerformed.Subscribe([buttons] {
        for (const auto& ref : buttons) {
            SceneObject* o = ref.Get();
            if (!o || !o->IsActive()) continue;
            if (Button* b = o->Get<Button>(); b && b->IsInteractable()) {
                b->OnClick.Raise();
                return;
            }
        }
    });
    if (SceneObject* managerObject = GameManagerObject(*owner.GetScene()))
        if (GameManager* gameManager = managerObject->Get<GameManager>())
            gameManager->desktopBehaviours.emplace_back(&adapter);
}

Vec3 ReadVector(const Json& data, const char* key, Vec3 fallback) {
    const auto it = data.find(key);
    if (it == data.end()) return fallback;
    if (!it->is_array() || it->size() != 3 || !(*it)[0].is_number() || !(*it)[1].is_number() ||
        !(*it)[2].is_number()) {
        engine::Log::Warning(std::string("level data: furniturePlacement.") + key +
                             " is not three numbers; the default is used");
        return fallback;
    }
    const Vec3 v{(*it)[0].get<float>(), (*it)[1].get<float>(), (*it)[2].get<float>()};
    if (!std::isfinite(v.x) || !std::isfinite(v.y) || !std::isfinite(v.z)) return fallback;
    return v;
}

double Rounded(float value) {
    return std::round(static_cast<double>(value) * 1000.0) / 1000.0;
}

Json FurnitureDump() {
    Json out = Json::array();
    // Found in the scene: the dump at the end of a run comes after the accessors let go at quit.
    LevelManager* levels = engine::FindFirst<LevelManager>();
    LevelController* level = levels ? levels->currentLevel.Get() : nullptr;
    if (!level) return out;
    const Player* player = engine::FindFirst<Player>();
    const PlayerFurniturePlacementManager* placement =
        player ? player->PlayerFurniturePlacementManager.Get() : nullptr;
    const FurniturePlacementBounds* bounds = FurniturePlacementBounds::Current();
    for (const auto& ref : level->furniture) {
        const Furniture* piece = ref.Get();
        if (!piece) continue;
        const bool placing = placement && placement->AssignedFurniture() == piece;
        const Vec3 p = piece->GetTransform().Position();
        Json entry = Json::object();
        entry["id"] = piece->Id();
        entry["record"] = piece->Data() ? Json(piece->Data()->ID) : Json(nullptr);
        entry["position"] = Json::array({Rounded(p.x), Rounded(p.y), Rounded(p.z)});
        entry["rotation"] =
            Rounded(placing ? placement->CurrentRotationValue() : piece->CurrentRotationValue());
        entry["state"] = placing ? "being placed" : "placed";
        entry["added"] = piece->isAddedToLevel;
        // Being placed: whether it may stand here now; placed: whether it stands inside the level.
        if (placing) {
            const PlacementProblem problem = placement->PlacementProblemOf(*piece);
            entry["valid"] = problem == PlacementProblem::None;
            // Why the press to place it is refused here; null where it is not.
            entry["refusal"] =
                problem == PlacementProblem::None ? Json(nullptr) : Json(PlacementProblemName(problem));
        } else {
            entry["valid"] = !bounds || bounds->Contains(p);
        }
        out.push_back(std::move(entry));
    }
    return out;
}

}  // namespace

float SeatApproachDistance(const std::string& furnitureId) {
    return ShapeOf(furnitureId).seatApproach;
}

void FinishFurnitureTemplate(SceneObject& root, const std::string& furnitureId,
                             const std::string& displayName) {
    engine::Engine& engine = engine::Engine::Current();
    Furniture& furniture = *root.Get<Furniture>();
    const FurnitureShape shape = ShapeOf(furnitureId);

    SceneObject* body = root.FindChild("Body");
    if (!body) body = &engine.CreateObject("Body", &root);
    auto& collider = body->AddComponent<engine::BoxCollider>();
    collider.size = shape.bodySize;
    collider.center = shape.bodyCenter;
    // Customers walk around the obstacle below, which moves with the piece; the mesh is not baked
    // around it.
    collider.navigation = engine::NavigationRole::Ignored;
    if (shape.aimAtBody) {
        FurnitureInteractable& interactable = body->AddComponent<FurnitureInteractable>();
        interactable.displayName = displayName;
        interactable.outline = &AddOutline(*body);
    } else {
        body->SetLayer(kIgnoreRaycastLayer);
    }

    auto& obstacle = root.AddComponent<engine::NavObstacle>();
    obstacle.center = shape.carveCenter;
    obstacle.size = shape.carveSize;
    furniture.navObstacles.emplace_back(&obstacle);

    SceneObject* areaObject = root.FindChild("Placement Area");
    if (!areaObject) areaObject = &engine.CreateObject("Placement Area", &root);
    TargetDetectionArea& area = areaObject->AddComponent<TargetDetectionArea>();
    Detection detection;
    detection.Type = DetectionTypes::Box;
    detection.OffsetByCenter = shape.areaCenter;
    detection.HalfExtents = shape.areaHalfExtents;
    area.detections.push_back(detection);
    furniture.placementDetectionArea = &area;

    // Every collider of the piece is off while it moves, its shelves' too, so none of them blocks it.
    for (engine::Collider* c : root.FindAllInChildren<engine::Collider>(true))
        furniture.colliders.emplace_back(c);
}

void FinishFurniturePackTemplate(SceneObject& root, const std::string& displayName) {
    InteractableObject& interactable = root.AddComponent<InteractableObject>();
    interactable.displayName = displayName;
    interactable.outline = &AddOutline(root);
    root.AddComponent<HoldableObject>().holdPointID = kFurniturePackHoldPoint;
    if (Furniture* piece = root.FindInChildren<Furniture>(true))
        piece->GetTransform().SetLocalScale(Vec3(kFoldedScale));
}

void BuildPlayerFurnitureManagers(SceneObject& playerObject, Player& player) {
    engine::Engine& engine = engine::Engine::Current();
    player.PlayerFurniturePackManager = &playerObject.AddComponent<PlayerFurniturePackManager>();
    PlayerFurniturePlacementManager& placement = playerObject.AddComponent<PlayerFurniturePlacementManager>();
    SceneObject& point = engine.CreateObject("Furniture Placement Point", &playerObject);
    point.GetTransform().SetLocalPosition(kPlacementPoint);
    placement.placementPoint = &point;
    // See-through and lit by nothing but its own tint, so it reads on any floor.
    placement.inPlacementMaterial.name = "In Placement";
    placement.inPlacementMaterial.color = PlayerFurniturePlacementManager::kFreeColor;
    placement.inPlacementMaterial.transparent = true;
    placement.inPlacementMaterial.unlit = true;
    placement.inPlacementMaterial.castsShadow = false;
    player.PlayerFurniturePlacementManager = &placement;
    SceneObject* eye = playerObject.FindChild("Player Camera");
    SceneObject& hold = engine.CreateObject("Furniture Pack Hold Point", eye ? eye : &playerObject);
    hold.GetTransform().SetLocalPosition(eye ? kFurniturePackHold : kFurniturePackHold + Vec3(0, 1.62f, 0));
    hold.AddComponent<ObjectHoldPoint>().id = kFurniturePackHoldPoint;
}

void BuildFurniturePanels(SceneObject& hands, UIManager& manager, bool touch) {
    FurniturePackUIManager& packUi = hands.AddComponent<FurniturePackUIManager>();
    SceneObject& packPanel = kit::Node(hands, "Furniture Pack Panel");
    kit::Place(packPanel, {0.5f, 0}, {0, touch ? 60 : 96}, {900, 180});
    Button& open =
        kit::MakeButton(packPanel, "Open The Furniture Pack Button",
                        touch ? "OPEN" : "OPEN  [" + InputBindings::KeyLabel(InputBindings::OpenPack) + "]",
                        kit::ButtonStyle::Primary, [&packUi] { packUi.OnClickOpenThePackButton(); });
    kit::Place(open.Owner(), {0.5f, 0}, {0, 0}, {330, 92});
    packUi.furniturePackPanel = &packPanel;
    packUi.buttonOpenThePack = &open.Owner();
    packPanel.SetActive(false);
    manager.FurniturePackUIManager = &packUi;

    FurniturePlacementUIManager& placementUi = hands.AddComponent<FurniturePlacementUIManager>();
    SceneObject& panel = kit::Node(hands, "Furniture Placement Panel");
    kit::Place(panel, {0.5f, 0}, {0, touch ? 60 : 96}, {900, 180});
    Button& rotate = kit::MakeButton(
        panel, "Rotation Button",
        touch ? "TURN" : "TURN  [" + InputBindings::KeyLabel(InputBindings::RotatePiece) + "]",
        kit::ButtonStyle::Secondary, [&placementUi] { placementUi.OnClickRotationButton(); });
    kit::Place(rotate.Owner(), {0.5f, 0}, {-180, 0}, {330, 92});
    Button& finish = kit::MakeButton(
        panel, "Finish Placement Button",
        touch ? "PLACE" : "PLACE  [" + InputBindings::KeyLabel(InputBindings::PutOnShelf) + "]",
        kit::ButtonStyle::Primary, [&placementUi] { placementUi.OnClickFinishPlacementButton(); });
    kit::Place(finish.Owner(), {0.5f, 0}, {180, 0}, {330, 92});
    placementUi.panel = &panel;
    panel.SetActive(false);
    manager.PlacementUIManager = &placementUi;

    if (!touch) {
        // The products pack panel's own Q and F press its buttons; only one of the panels shows.
        AddPanelKey(hands, InputBindings::OpenPack, {packUi.buttonOpenThePack});
        AddPanelKey(hands, InputBindings::PutOnShelf, {&finish.Owner()});
        AddPanelKey(hands, InputBindings::RotatePiece, {&rotate.Owner()});
    }
}

void BuildFurniturePlacementBounds(SceneObject& levelRoot, const Json& data) {
    FurniturePlacementBounds& bounds = levelRoot.AddComponent<FurniturePlacementBounds>();
    // Tables go where customers may walk: the level's areas say which floors those are.
    bounds.guestAreas = LevelBuilder::CustomerAreaMask();
    if (!data.is_object()) {
        if (!data.is_null())
            engine::Log::Warning(
                "level data: \"furniturePlacement\" is not an object; furniture may stand "
                "anywhere");
        return;
    }
    bounds.boundsMin = ReadVector(data, "boundsMin", bounds.boundsMin);
    bounds.boundsMax = ReadVector(data, "boundsMax", bounds.boundsMax);
    const std::string pointName = engine::JsonGet<std::string>(data, "fallbackPoint", "Delivery Point");
    levelRoot.ForEachInHierarchy([&](SceneObject& o) {
        if (!bounds.fallbackPoint && o.Name() == pointName) bounds.fallbackPoint = &o;
    });
    if (!bounds.fallbackPoint)
        engine::Log::Warning("level data: furniturePlacement.fallbackPoint \"" + pointName +
                             "\" is not a marker of the level");
}

void RegisterFurnitureDriver(engine::Engine& engine) {
    if (engine::Automation* automation = engine.Service<engine::Automation>())
        automation->AddDumpSection("furniture", FurnitureDump);
}

}  // namespace game
