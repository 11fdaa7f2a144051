/*
 * Keeps a countdown element on screen for each pending order. An element is built from a template,
 * given the order's ID and completion time, and later reports back through AnOrderCompleted, which
 * tells the order manager first and then destroys the element's object. Initialize has to come
 * first, since it stores the manager that completions are passed to.
 */
#include "game/laptop/LaptopOrderUIManager.h"

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "game/laptop/LaptopOrderManager.h"
#include "game/laptop/LaptopOrderUIElement.h"

namespace game {

void LaptopOrderUIManager::Initialize(LaptopOrderManager& manager, const std::vector<LaptopOrder>& orders) {
    _manager = &manager;
    // The list may change under us: an element whose time has passed delivers on its first step.
    const std::vector<LaptopOrder> snapshot = orders;
    for (const LaptopOrder& order : snapshot) AddNewOrderUIElement(order);
}

void LaptopOrderUIManager::AddNewOrderUIElement(const LaptopOrder& order) {
    engine::SceneObject* parent = uiElementsParent ? uiElementsParent.Get() : &Owner();
    engine::SceneObject* object = engine::Instantiate(uiElementPrefab, parent);
    LaptopOrderUIElement* element = object ? object->Get<LaptopOrderUIElement>() : nullptr;
    // A template without the element component is logged and its object destroyed at once, so that
    // no entry without a countdown stays in the list.
    if (!element) {
        engine::Log::Error("The order display template \"" + uiElementPrefab + "\" makes no order element",
                           Owner().Name());
        if (object) engine::DestroyNow(object);
        return;
    }
    object->SetActive(true);
    element->Initialize(*this, order.ID, order.CompleteTime);
}

void LaptopOrderUIManager::AnOrderCompleted(LaptopOrderUIElement& element) {
    if (LaptopOrderManager* manager = _manager.Get()) manager->AnOrderCompleted(element.OrderID());
    engine::Destroy(&element.Owner());
}

std::vector<LaptopOrderUIElement*> LaptopOrderUIManager::Elements() const {
    std::vector<LaptopOrderUIElement*> out;
    for (LaptopOrderUIElement* element : Owner().FindAllInChildren<LaptopOrderUIElement>(true))
        if (!element->IsCompleted()) out.push_back(element);
    // The parent is searched separately only when it lies outside this object's hierarchy;
    // otherwise the loop above has already found its elements and they would be listed twice.
    if (uiElementsParent && uiElementsParent.Get() != &Owner() && !uiElementsParent->IsDescendantOf(Owner()))
        for (LaptopOrderUIElement* element : uiElementsParent->FindAllInChildren<LaptopOrderUIElement>(true))
            if (!element->IsCompleted()) out.push_back(element);
    return out;
}

}  // namespace game
