/*
 * Declares the component that shows pending orders as countdown elements and passes their
 * completion to the order manager.
 */
#pragma once
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/core/SceneObject.h"
#include "game/core/SaveRecords.h"

namespace game {

class LaptopOrderManager;
class LaptopOrderUIElement;

// The list of pending orders, one countdown element each.
class LaptopOrderUIManager : public engine::Component {
public:
    std::string uiElementPrefab;  // template of a LaptopOrderUIElement
    // Where new elements are placed; when unset, they go under this component's own object.
    engine::Ref<engine::SceneObject> uiElementsParent;

    void Initialize(LaptopOrderManager& manager, const std::vector<LaptopOrder>& orders);
    void AddNewOrderUIElement(const LaptopOrder& order);
    void AnOrderCompleted(LaptopOrderUIElement& element);

    LaptopOrderManager* Manager() const { return _manager.Get(); }
    // The elements not yet completed, searched for in the hierarchy on each call, so there is no
    // stored list to keep in step.
    std::vector<LaptopOrderUIElement*> Elements() const;

private:
    engine::Ref<LaptopOrderManager> _manager;
};

}  // namespace game
