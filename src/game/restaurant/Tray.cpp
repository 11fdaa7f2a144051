/*
 * Builds one tray of food and later turns it into the rubbish left at a seat. Initialize fills the
 * tray with a copy of each product's prefab, and ConvertToTrash gathers what those copies leave
 * behind, moves it into the tray's own trash object and sets that free in the world. The product
 * copies are the link between the two: the second step finds them again by walking the tray's
 * hierarchy, not through a stored list.
 */
#include "game/restaurant/Tray.h"

#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/tween/TweenManager.h"
#include "game/core/CustomerOrderData.h"
#include "game/core/ProductData.h"
#include "game/products/ProductObject.h"
#include "game/restaurant/ServiceTrash.h"

namespace game {

void Service::Initialize(CustomerOrderData& orderData) {
    _orderData = &orderData;
    for (const ProductData* product : orderData.ProductDatas) {
        if (!product) continue;
        // A negative type would turn into a huge index here, so the one size check covers both
        // ends. A type without a point, or with an empty one, puts the copy directly under the
        // tray.
        const auto type = static_cast<std::size_t>(product->Type);
        engine::SceneObject* point = type < productPoints.size() ? productPoints[type].Get() : nullptr;
        engine::SceneObject* copy = engine::Instantiate(product->Prefab, point ? point : &Owner());
        if (!copy) {
            engine::Log::Warning(
                "No template \"" + product->Prefab + "\" for " + product->ID + " on the tray", Name());
            continue;
        }
        engine::Transform& t = copy->GetTransform();
        t.SetLocalPosition({0, 0, 0});
        t.SetLocalRotation(engine::Quat(1, 0, 0, 0));
        t.SetLocalScale({1, 1, 1});
    }
}

// The tray is destroyed on both paths, so a caller must not use it afterwards, whatever is
// returned.
engine::SceneObject* Service::ConvertToTrash(Table& table, int characterIndex) {
    ServiceTrash* trash = serviceTrash.Get();
    if (!trash) {
        engine::Log::Warning("The tray has no trash to leave behind", Name());
        engine::Destroy(&Owner());
        return nullptr;
    }
    engine::SceneObject& trashObject = trash->Owner();
    // Collected first and moved afterwards, because reparenting inside the walk would change the
    // hierarchy being walked. Products that are switched off leave nothing.
    std::vector<engine::SceneObject*> leftovers;
    Owner().ForEachInHierarchy([&](engine::SceneObject& o) {
        const ProductObject* product = o.Get<ProductObject>();
        if (product && o.IsActive() && product->TrashObject()) leftovers.push_back(product->TrashObject());
    });
    for (engine::SceneObject* leftover : leftovers) {
        leftover->GetTransform().SetParent(&trashObject.GetTransform(), true);
        leftover->SetActive(true);
    }
    trashObject.SetActive(true);
    // The trash starts out as part of the tray, so it has to be detached before the tray is
    // destroyed or it would go with it.
    trashObject.GetTransform().SetParent(static_cast<engine::Transform*>(nullptr), true);
    trashObject.GetTransform().SetPosition(trashObject.GetTransform().Position() + engine::Vec3(0, 0.1f, 0));
    trash->Initialize(&table, characterIndex);
    engine::Tweens().Kill(&Owner().GetTransform());
    engine::Destroy(&Owner());
    return &trashObject;
}

}  // namespace game
