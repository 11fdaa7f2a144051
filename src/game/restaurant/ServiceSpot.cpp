/*
 * Keeps two separate lists, the orders waiting to be cooked and the trays lying on the counter;
 * only the orders are saved, as menu ids. Initialize hooks saving into the service line and then
 * loads, and each change to the orders writes the whole list again. Orders and trays are matched
 * to menus by address, so both must point at the same catalogue objects.
 */
#include "game/restaurant/ServiceSpot.h"

#include <algorithm>

#include "engine/core/Log.h"
#include "engine/persistence/PreferenceStore.h"
#include "engine/tween/TweenManager.h"
#include "game/core/CustomerOrderData.h"
#include "game/core/GameManager.h"
#include "game/core/GlobalScriptableObjectsManager.h"
#include "game/core/SaveRecords.h"
#include "game/core/SavedKeys.h"
#include "game/restaurant/Customer.h"
#include "game/restaurant/CustomersManager.h"
#include "game/restaurant/JourneyLevel.h"
#include "game/restaurant/ServiceLine.h"
#include "game/restaurant/Tray.h"

namespace game {

std::string ServiceSpot::SaveKey() const {
    return id + SavedKeys::SaveSuffix;
}

void ServiceSpot::Initialize() {
    // Customers joining or leaving the service line save the waiting orders too.
    if (ServiceLine* line = journey::FirstServiceLine(); line && !line->saveServiceSpot)
        line->saveServiceSpot = [self = engine::Ref<ServiceSpot>(this)] {
            if (ServiceSpot* spot = self.Get()) spot->Save();
        };
    Load();
}

void ServiceSpot::Load() {
    // Until this is set Save does nothing, so an early call cannot replace the stored orders with
    // an empty list. It is set before the loop because AddNewOrder saves as it goes; the loop
    // reads the parsed copy, which those saves leave alone.
    _loaded = true;
    const std::string text = engine::Prefs().GetString(SaveKey(), "");
    if (!text.empty()) engine::Log::Info("Waiting orders " + SaveKey() + ": " + text, Name());
    const std::optional<ServiceSpotSave> save = ParseServiceSpotSave(text, SaveKey());
    if (!save) return;
    GlobalScriptableObjectsManager* catalogue = GlobalScriptableObjectsManager::Instance();
    GameManager* game = GameManager::ExistingInstance();
    CustomersManager* customers = game ? game->customersManager.Get() : nullptr;
    for (const std::string& orderId : save->CustomerOrderIDs) {
        CustomerOrderData* order = catalogue ? catalogue->FindCustomerOrderData(orderId) : nullptr;
        if (!order) {
            engine::Log::Warning(
                SaveKey() + ": no menu \"" + orderId + "\" in the catalogue; its order is dropped", Name());
            continue;
        }
        AddNewOrder(*order);
        // Already paid for: the customer goes straight to the service line to wait for its tray.
        Customer* customer =
            customers ? customers->SpawnNewCustomer("InteractWithServiceLineBehaviour") : nullptr;
        if (customer)
            customer->OrderData = order;
        else
            engine::Log::Warning("No customer could come back for the waiting order " + orderId, Name());
    }
}

void ServiceSpot::Save() const {
    if (!_loaded) return;
    ServiceSpotSave save;
    for (const CustomerOrderData* order : _activeOrders) save.CustomerOrderIDs.push_back(order->ID);
    engine::Prefs().SetString(SaveKey(), ToSaveText(save));
}

void ServiceSpot::AddNewOrder(CustomerOrderData& orderData) {
    _activeOrders.push_back(&orderData);
    Save();
}

CustomerOrderData* ServiceSpot::GetAnActiveOrder() const {
    return _activeOrders.empty() ? nullptr : _activeOrders.front();
}

void ServiceSpot::RemoveOrder(const CustomerOrderData& orderData) {
    // Removes the first match only, as several customers may want the same menu: taking A from A,
    // B, A leaves B, A.
    const auto it = std::find(_activeOrders.begin(), _activeOrders.end(), &orderData);
    if (it != _activeOrders.end()) _activeOrders.erase(it);
    Save();
}

void ServiceSpot::AddNewService(Service& service) {
    engine::SceneObject* first = firstServicePoint.Get();
    if (!first) {
        engine::Log::Warning("No first service point: the tray stays where it is", Name());
        _activeServices.emplace_back(&service);
        return;
    }
    // Trays destroyed meanwhile are dropped first, so that back() below can be dereferenced.
    std::erase_if(_activeServices, [](const engine::Ref<Service>& ref) { return !ref; });
    // The new tray goes one offset past the last one, and gaps are not filled: with trays at x 0,
    // 2 and 4, taking the first still puts the next at 6. An empty counter starts again at the
    // first point.
    const engine::Vec3 target =
        _activeServices.empty()
            ? first->GetTransform().LocalPosition()
            : _activeServices.back()->GetTransform().LocalPosition() + offsetBetweenServices;
    engine::Transform& tray = service.GetTransform();
    engine::Tweens().Kill(&tray);
    // The tray keeps its world position, so the jump starts from where it is. It must share the
    // first point's parent because the target is in that parent's local space.
    tray.SetParent(first->GetTransform().Parent(), true);
    engine::Tweens().LocalJump(tray, target, 1.0f, 1, 0.5f);
    engine::Tweens().LocalRotate(tray, first->GetTransform().LocalRotation(), 0.5f);
    _activeServices.emplace_back(&service);
}

Service* ServiceSpot::GetTargetService(const CustomerOrderData& orderData, bool remove) {
    for (auto it = _activeServices.begin(); it != _activeServices.end(); ++it) {
        Service* service = it->Get();
        if (!service || service->OrderData() != &orderData) continue;
        // Erasing invalidates the iterator, so the loop must end here.
        if (remove) _activeServices.erase(it);
        return service;
    }
    return nullptr;
}

}  // namespace game
