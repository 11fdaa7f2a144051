#pragma once
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/core/Routine.h"
#include "engine/core/SceneObject.h"
#include "engine/core/WallClock.h"
#include "game/core/SaveRecords.h"

namespace game {

class LaptopOrderUIManager;
class ProductData;
class FurnitureData;

// Turns bought carts into timed deliveries. A pending order waits for a wall-clock time in UTC, so it
// ripens while the game is closed too; its packs drop one by one at the delivery point.
class LaptopOrderManager : public engine::Component {
public:
    engine::Ref<LaptopOrderUIManager> uiManager;  // found in the scene when not set
    std::vector<float> orderDurationsByOrderNo;   // seconds, by order number, repeating
    engine::Ref<engine::SceneObject> packageSpawnPoint;
    float levelExpGainPerOrder = 5.0f;

    // Packs appear within this distance of the delivery point across the floor.
    static constexpr float kDropSpread = 2.5f;
    // And within this distance up or down: a room lower than twice the spread needs less, or packs would
    // appear above its ceiling.
    float verticalDropSpread = kDropSpread;
    static constexpr double kDropInterval = 0.5;

    static std::string OrdersSave();
    static int OrderNo();
    static void SetOrderNo(int value);
    const std::vector<LaptopOrder>& Orders() const { return _orders; }
    // The delivery time of order number `orderNo`; negative when there are no durations.
    float DurationOf(int orderNo) const;

    void NewPacksOrdered(const std::vector<ProductData*>& productDatas,
                         const std::vector<FurnitureData*>& furnitureDatas);
    void AnOrderCompleted(const std::string& orderID);
    void SaveOrders();
    void LoadOrders();

    void OnFirstFrame() override;

private:
    engine::Routine SpawnPacks(std::vector<ProductData*> productDatas,
                               std::vector<FurnitureData*> furnitureDatas);
    void DropPack(const std::string& packTemplate, const std::string& what);
    LaptopOrderUIManager* UI();

    std::vector<LaptopOrder> _orders;
};

}  // namespace game
