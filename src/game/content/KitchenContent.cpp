#include "game/content/KitchenContent.h"

#include <string>

#include "engine/animation/Animator.h"
#include "engine/animation/CharacterRig.h"
#include "engine/automation/Automation.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/navigation/NavAgent.h"
#include "engine/physics/Collider.h"
#include "engine/render/MeshBuilder.h"
#include "engine/render/MeshRenderer.h"
#include "engine/resources/Json.h"
#include "game/behaviours/AnimatorHandler.h"
#include "game/behaviours/BehaviourManager.h"
#include "game/behaviours/CharacterHealthController.h"
#include "game/behaviours/MoveToTargetPointBehaviour.h"
#include "game/behaviours/RandomlyWalkAroundBehaviour.h"
#include "game/content/CharacterDressing.h"
#include "game/core/CustomerOrderData.h"
#include "game/core/ProductData.h"
#include "game/restaurant/CookingSpot.h"
#include "game/restaurant/InteractWithCookingSpotBehaviour.h"
#include "game/restaurant/InteractWithServiceSpotBehaviour.h"
#include "game/restaurant/KitchenWorker.h"

namespace game {
namespace {

using engine::Color;
using engine::Json;
using engine::SceneObject;
using engine::Vec3;

constexpr int kCookingSpots = 2;

CharacterLook UniformLook() {
    CharacterLook look;
    look.skin = Color::Hex(0xC68A5E);
    look.hair = Color::Hex(0x1E1410);
    look.hairStyle = 3;  // the kitchen cap
    look.shirt = Color::Hex(0xF7F7F2);
    look.apron = true;
    look.apronColor = Color::Hex(0xC8102E);
    look.trousers = Color::Hex(0x1F1F24);
    look.shoes = Color::Hex(0x111111);
    return look;
}

// A small sign over the worker's head; hidden until its behaviour shows it.
SceneObject& HeadNotice(SceneObject& root, const char* name, const Color& color) {
    SceneObject& notice = engine::CreateObject(name, &root);
    notice.GetTransform().SetLocalPosition({0, 2.25f, 0});
    SceneObject& model = engine::CreateObject(std::string(name) + " Model", &notice);
    model.GetTransform().SetLocalScale({0.32f, 0.32f, 0.04f});
    auto& renderer = model.AddComponent<engine::MeshRenderer>(engine::SharedMesh(engine::Primitive::Box),
                                                              engine::Material{});
    renderer.material.color = color;
    renderer.material.name = name;
    notice.SetActive(false);
    return notice;
}

template <class T>
T& AddBehaviour(SceneObject& managerObject, const char* id) {
    return engine::CreateObject(id, &managerObject).AddComponent<T>();
}

void BuildWorker(SceneObject& root) {
    auto& worker = root.AddComponent<KitchenWorker>();
    worker.id = kKitchenWorkerTemplate;

    BuildWalkingBody(root, UniformLook(), 2.2f);
    SceneObject& tray = engine::CreateObject("Service Spawn Point", &root);
    tray.GetTransform().SetLocalPosition({0, 1.0f, 0.42f});
    worker.serviceSpawnPoint = &tray;

    SceneObject& managerObject = engine::CreateObject("BehaviourManager", &root);
    auto& manager = managerObject.AddComponent<BehaviourManager>();
    manager.character = &worker;
    auto& cooking =
        AddBehaviour<InteractWithCookingSpotBehaviour>(managerObject, "InteractWithCookingSpotBehaviour");
    cooking.waitingNewForCustomerOrderInfoLabelObject =
        &HeadNotice(root, "Waiting Order Notice", Color::Hex(0x3FA7D6));
    cooking.needsNecessaryProductsInfoLabelObject =
        &HeadNotice(root, "Needs Products Notice", Color::Hex(0xE4572E));
    AddBehaviour<InteractWithServiceSpotBehaviour>(managerObject, "InteractWithServiceSpotBehaviour");
    auto& move = AddBehaviour<MoveToTargetPointBehaviour>(managerObject, "MoveToTargetPointBehaviour");
    move.stoppingDistanceDivision = 1.0f;
    move.IsRepeatable = true;
    auto& wander = AddBehaviour<RandomlyWalkAroundBehaviour>(managerObject, "RandomlyWalkAroundBehaviour");
    // A short stroll around its stove while there is nothing to cook.
    wander.walkAreaRange = {0.5f, 1.5f};
    wander.dontStartIfTheseBehavioursAreActive.emplace_back(&move);
    manager.initialBehaviour.emplace_back(&cooking);
    engine::Ref<BehaviourManager> managerRef(&manager);
    move.OnStarted.Subscribe([managerRef] {
        if (BehaviourManager* m = managerRef.Get()) m->StopABehaviour("RandomlyWalkAroundBehaviour");
    });
}

SceneObject* FindIn(SceneObject& root, const std::string& name) {
    SceneObject* found = nullptr;
    root.ForEachInHierarchy([&](SceneObject& o) {
        if (!found && o.Name() == name) found = &o;
    });
    return found;
}

Json WorkersDump() {
    Json list = Json::array();
    for (KitchenWorker* worker : engine::Engine::Current().FindAll<KitchenWorker>()) {
        BehaviourManager* m = worker->GetBehaviourManager();
        auto* cooking =
            m ? m->GetABehaviour<InteractWithCookingSpotBehaviour>("InteractWithCookingSpotBehaviour")
              : nullptr;
        auto* carrying =
            m ? m->GetABehaviour<InteractWithServiceSpotBehaviour>("InteractWithServiceSpotBehaviour")
              : nullptr;
        KitchenWorkerState state = KitchenWorkerState::NoSpot;
        const CustomerOrderData* order = nullptr;
        Json missing = Json::array();
        if (carrying && m->IsBehaviourActive(*carrying)) {
            state = KitchenWorkerState::Carrying;
            order = carrying->CurrentOrder();
        } else if (cooking && m->IsBehaviourActive(*cooking)) {
            order = cooking->CurrentOrder();
            if (!cooking->TargetCookingSpot())
                state = KitchenWorkerState::NoSpot;
            else if (cooking->IsCooking())
                state = KitchenWorkerState::Cooking;
            else if (!cooking->IsStartedToMovement())
                state = KitchenWorkerState::WaitingForOrder;
            else if (!cooking->MissingProducts().empty())
                state = KitchenWorkerState::MissingProducts;
            else
                state = KitchenWorkerState::WalkingToSpot;
            for (const ProductData* p : cooking->MissingProducts()) missing.push_back(p->ID);
        }
        const Vec3 p = worker->GetTransform().Position();
        Json entry;
        entry["name"] = worker->Owner().Name();
        entry["state"] = KitchenWorkerStateName(state);
        entry["order"] = order ? Json(order->ID) : Json();
        entry["missing"] = missing;
        const CookingSpot* spot = cooking ? cooking->TargetCookingSpot() : nullptr;
        entry["cookingSpot"] = spot ? Json(spot->Owner().Name()) : Json();
        entry["position"] = {p.x, p.y, p.z};
        list.push_back(std::move(entry));
    }
    return list;
}

}  // namespace

void RegisterKitchen(engine::Engine& engine) {
    engine.GetTemplates().Register(kKitchenWorkerTemplate, [](SceneObject& root) { BuildWorker(root); });
    if (auto* automation = engine.Service<engine::Automation>())
        automation->AddDumpSection("workers", [] { return WorkersDump(); });
}

void BuildKitchen(SceneObject& level) {
    for (int i = 1; i <= kCookingSpots; ++i) {
        const std::string n = std::to_string(i);
        SceneObject* marker = FindIn(level, "Cooking Spot " + n);
        if (!marker) {
            engine::Log::Warning("Level has no cooking spot " + n + ": one worker fewer", level.Name());
            continue;
        }
        CookingSpot& spot = marker->AddComponent<CookingSpot>();
        spot.interactPoint = marker;
        SceneObject* start = FindIn(level, "Kitchen Worker Point " + n);
        const engine::Transform& at = (start ? start : marker)->GetTransform();
        SceneObject* worker =
            engine::Instantiate(kKitchenWorkerTemplate, &level, at.Position(), at.Rotation());
        if (!worker) continue;
        worker->SetName("Kitchen Worker " + n);
        if (BehaviourManager* m = worker->Get<KitchenWorker>()->GetBehaviourManager())
            if (auto* wander = m->GetABehaviour<RandomlyWalkAroundBehaviour>("RandomlyWalkAroundBehaviour"))
                wander->SetMovementCenterPoint(marker);
    }
}

}  // namespace game
