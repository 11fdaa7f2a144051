#pragma once
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/EngineService.h"
#include "engine/resources/Json.h"
#include "game/core/CustomerOrderData.h"
#include "game/core/ExpandData.h"
#include "game/core/FurnitureData.h"
#include "game/core/GameSettingsData.h"
#include "game/core/NotificationsData.h"
#include "game/core/ProductData.h"

namespace engine {
class Engine;
}

namespace game {

// The authored data assets of one engine: loaded from the resource folders once, on first use, and
// kept as the same objects for the engine's life, so every scene that loads them gets the same
// records (and the price factors changed at run time stay with them). Records name each other by ID.
class RecordDatabase : public engine::EngineService {
public:
    static inline const char* const ProductFolder = "ProductDatas";
    static inline const char* const OrderFolder = "OrderDatas";
    static inline const char* const FurnitureFolder = "FurnitureDatas";
    static inline const char* const ExpandFolder = "ExpandDatas";

    const char* ServiceName() const override { return "Records"; }

    // The running engine's database, added to it on first use (the game adds it at registration, before
    // any frame runs).
    static RecordDatabase& Current();
    static RecordDatabase& Of(engine::Engine& engine);

    // Every record of a folder, in file-name order. The first call reads all four folders.
    const std::vector<ProductData*>& ProductDatas();
    const std::vector<CustomerOrderData*>& CustomerOrderDatas();
    const std::vector<FurnitureData*>& FurnitureDatas();
    const std::vector<ExpandData*>& ExpandDatas();

    GameSettingsData& Settings();
    const NotificationsData& Notifications();

    // Seconds spent reading the four record folders (the boot benchmark reports it).
    double LoadSeconds() const { return _loadSeconds; }

    // Single-record readers, exposed for tests. Reference members are left for the caller to link.
    static void ReadProduct(const engine::Json& json, ProductData& out);
    static void ReadOrder(const engine::Json& json, CustomerOrderData& out);
    static void ReadFurniture(const engine::Json& json, FurnitureData& out);
    static void ReadExpand(const engine::Json& json, ExpandData& out);
    static void ReadSettings(const engine::Json& json, GameSettingsData& out);
    static void ReadNotifications(const engine::Json& json, NotificationsData& out);

private:
    void EnsureLoaded();
    void Link();

    std::vector<std::unique_ptr<ProductData>> _productStore;
    std::vector<std::unique_ptr<CustomerOrderData>> _orderStore;
    std::vector<std::unique_ptr<FurnitureData>> _furnitureStore;
    std::vector<std::unique_ptr<ExpandData>> _expandStore;
    std::vector<ProductData*> _products;
    std::vector<CustomerOrderData*> _orders;
    std::vector<FurnitureData*> _furniture;
    std::vector<ExpandData*> _expands;
    // Reference IDs read from the files, parallel to the stores.
    std::vector<std::vector<std::string>> _productMenuIds;
    std::vector<std::vector<std::string>> _orderProductIds;
    std::vector<std::string> _furnitureExpandIds;
    std::vector<std::string> _expandExpandIds;

    std::unique_ptr<GameSettingsData> _settings;
    std::unique_ptr<NotificationsData> _notifications;
    double _loadSeconds = 0;
    bool _loaded = false;
};

}  // namespace game
