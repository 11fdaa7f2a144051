/*
 * Turns a bought cart into a pending order with a UTC completion time, and writes the pending list
 * to the preferences after an order is added or completed. On the first frame the saved orders are
 * read back, those already due are delivered, and the rest go to the order UI. Delivery runs
 * through AnOrderCompleted, which takes the order off the list and starts a routine that drops its
 * packs one at a time.
 */
#include "game/laptop/LaptopOrderManager.h"

#include <chrono>
#include <cmath>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/persistence/PreferenceStore.h"
#include "game/core/DataManager.h"
#include "game/core/FurnitureData.h"
#include "game/core/ProductData.h"
#include "game/core/SaveDateTime.h"
#include "game/core/SavedKeys.h"
#include "game/laptop/LaptopOrderUIManager.h"

namespace game {

std::string LaptopOrderManager::OrdersSave() {
    return engine::Prefs().GetString(SavedKeys::OrdersSave, "");
}

int LaptopOrderManager::OrderNo() {
    return engine::Prefs().GetInt(SavedKeys::OrderNo, 0);
}

void LaptopOrderManager::SetOrderNo(int value) {
    engine::Prefs().SetInt(SavedKeys::OrderNo, value);
}

float LaptopOrderManager::DurationOf(int orderNo) const {
    if (orderDurationsByOrderNo.empty() || orderNo < 0) return -1.0f;
    // The index wraps: with 3 durations, order 4 uses index 1. Negative numbers are turned away
    // above because the cast would make them huge.
    return orderDurationsByOrderNo[static_cast<std::size_t>(orderNo) % orderDurationsByOrderNo.size()];
}

LaptopOrderUIManager* LaptopOrderManager::UI() {
    if (!uiManager) uiManager = engine::FindFirst<LaptopOrderUIManager>(true);
    return uiManager.Get();
}

void LaptopOrderManager::NewPacksOrdered(const std::vector<ProductData*>& productDatas,
                                         const std::vector<FurnitureData*>& furnitureDatas) {
    if (productDatas.empty() && furnitureDatas.empty()) return;
    const int orderNo = OrderNo();
    const float duration = DurationOf(orderNo);
    // This test comes before any write, so a refused order leaves the experience, the order number
    // and the save untouched.
    if (duration < 0.0f) {
        engine::Log::Error("No order durations are set: the order cannot be placed", Owner().Name());
        return;
    }
    // Experience, order number and the order save land together with the caller's payment.
    engine::PreferenceBatch batch(engine::Prefs());
    DataManager::SetCurrentLevelExp(DataManager::CurrentLevelExp() + levelExpGainPerOrder);
    // The duration is fractional seconds; casting it to the time point's own duration type keeps
    // the sum a TimePoint.
    const auto completeTime =
        engine::WallClock::UtcNow() + std::chrono::duration_cast<engine::WallClock::TimePoint::duration>(
                                          std::chrono::duration<double>(duration));
    LaptopOrder order;
    // The ID uses the number read before the increment below: a stored 7 gives Order_7, and the
    // next order becomes Order_8.
    order.Initialize("Order_" + std::to_string(orderNo), completeTime, productDatas, furnitureDatas);
    _orders.push_back(order);
    if (LaptopOrderUIManager* ui = UI()) ui->AddNewOrderUIElement(order);
    SetOrderNo(orderNo + 1);
    SaveOrders();
}

void LaptopOrderManager::AnOrderCompleted(const std::string& orderID) {
    for (auto it = _orders.begin(); it != _orders.end(); ++it) {
        if (it->ID != orderID) continue;
        // SpawnPacks takes its lists by value, so the routine keeps its own copies once the erase
        // below destroys this entry. It has to start before that erase, while the iterator is
        // still valid.
        StartRoutine(SpawnPacks(it->ProductDatas, it->FurnitureDatas));
        _orders.erase(it);
        SaveOrders();
        // The erase invalidated the iterator, so the loop must end here. An unknown ID runs off
        // the end and changes nothing.
        return;
    }
}

void LaptopOrderManager::SaveOrders() {
    game::OrdersSave save;
    save.Orders = _orders;
    RefreshCompleteTimeStrings(save);
    engine::Prefs().SetString(SavedKeys::OrdersSave, ToSaveText(save));
}

void LaptopOrderManager::LoadOrders() {
    const std::string text = OrdersSave();
    if (!text.empty()) {
        const auto save = ParseOrdersSave(text, SavedKeys::OrdersSave);
        if (!save && !text.empty())
            engine::Log::Warning("The saved orders could not be read; nothing is pending", Owner().Name());
        if (save) {
            std::vector<std::string> due;
            for (const LaptopOrder& order : save->Orders) {
                _orders.push_back(order);
                if (order.CompleteTime <= engine::WallClock::UtcNow()) due.push_back(order.ID);
            }
            // Due orders are completed only after the whole list is loaded, because
            // AnOrderCompleted saves _orders. Called inside the loop, it would overwrite the save
            // without the orders not yet copied.
            for (const std::string& id : due) AnOrderCompleted(id);
        }
    }
    // The UI is set up after the due orders are gone, so it receives only the remaining ones, and
    // it is set up even without a save.
    if (LaptopOrderUIManager* ui = UI()) ui->Initialize(*this, _orders);
}

void LaptopOrderManager::OnFirstFrame() {
    LoadOrders();
}

void LaptopOrderManager::DropPack(const std::string& packTemplate, const std::string& what) {
    engine::SceneObject* point = packageSpawnPoint.Get();
    if (!point) {
        engine::Log::Error("No delivery point: " + what + " cannot be delivered", Owner().Name());
        return;
    }
    const engine::Vec2 a = engine::Random::InsideUnitCircle();
    const engine::Vec2 b = engine::Random::InsideUnitCircle();
    const engine::Vec2 c = engine::Random::InsideUnitCircle();
    // Each axis takes one component of its own sample, so x and z vary independently between -2.5
    // and 2.5.
    const engine::Vec3 offset{kDropSpread * a.x, verticalDropSpread * b.y, kDropSpread * c.x};
    const engine::Transform& at = point->GetTransform();
    if (!engine::Instantiate(packTemplate, nullptr, at.Position() + offset, at.Rotation()))
        engine::Log::Error("No pack template \"" + packTemplate + "\" for " + what, Owner().Name());
}

engine::Routine LaptopOrderManager::SpawnPacks(std::vector<ProductData*> productDatas,
                                               std::vector<FurnitureData*> furnitureDatas) {
    for (ProductData* product : productDatas) {
        if (product) DropPack(product->PackPrefab, product->ID);
        // The wait follows a null entry too, so a gap in the list still takes its half second.
        co_await engine::Wait(kDropInterval);
    }
    for (FurnitureData* furniture : furnitureDatas) {
        if (furniture) DropPack(furniture->PackPrefab, furniture->ID);
        co_await engine::Wait(kDropInterval);
    }
}

}  // namespace game
