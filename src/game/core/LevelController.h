#pragma once
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/core/SceneObject.h"

namespace game {

class CashierLine;
class ServiceLine;
class CookingSpot;
class ServiceSpot;
class Table;
class ProductsShelf;
class CustomerOrderMenuBanner;
class Furniture;

// The level's registry, at the root of the restaurant building: everyone finds the lines, spots,
// tables, shelves and banners here. It numbers the shelves and the furniture (their save identities),
// makes them load, and keeps the list of furniture the player added.
class LevelController : public engine::Component {
public:
    std::string id;  // prefix of the furniture save key
    std::vector<engine::Ref<engine::SceneObject>> customerLeavePoints;
    // The level's own pieces (scene configuration); pieces added later are appended.
    std::vector<engine::Ref<Furniture>> furniture;

    LevelController* Initialize();
    void NewFurnitureAdded(Furniture& piece);
    void SaveFurniture();
    void LoadFurniture();

    const std::vector<engine::Ref<CashierLine>>& CashierLines() const { return _cashierLines; }
    const std::vector<engine::Ref<ServiceLine>>& ServiceLines() const { return _serviceLines; }
    const std::vector<engine::Ref<CookingSpot>>& CookingSpots() const { return _cookingSpots; }
    const std::vector<engine::Ref<ServiceSpot>>& ServiceSpots() const { return _serviceSpots; }
    const std::vector<engine::Ref<Table>>& Tables() const { return _tables; }
    const std::vector<engine::Ref<ProductsShelf>>& ProductsShelves() const { return _productsShelves; }
    const std::vector<engine::Ref<CustomerOrderMenuBanner>>& MenuBanners() const { return _menuBanners; }
    const std::vector<engine::Ref<engine::SceneObject>>& CustomerLeavePoints() const {
        return customerLeavePoints;
    }
    bool IsFurnitureLoaded() const { return _isFurnitureLoaded; }
    bool IsInitialized() const { return _initialized; }

    std::string FurnitureSaveKey() const;
    static std::string ShelfId(std::size_t index) { return "Shelf" + std::to_string(index); }
    static std::string FurnitureId(std::size_t index) { return "Furniture" + std::to_string(index); }

    void OnFirstFrame() override;

private:
    // Every T among the active descendants of `root`, in hierarchy order.
    template <class T>
    static void Collect(const engine::SceneObject& root, std::vector<engine::Ref<T>>& out) {
        for (T* found : root.FindAllInChildren<T>(false)) out.emplace_back(found);
    }
    bool IsInitialFurniture(const Furniture* piece) const;

    std::vector<engine::Ref<CashierLine>> _cashierLines;
    std::vector<engine::Ref<ServiceLine>> _serviceLines;
    std::vector<engine::Ref<CookingSpot>> _cookingSpots;
    std::vector<engine::Ref<ServiceSpot>> _serviceSpots;
    std::vector<engine::Ref<Table>> _tables;
    std::vector<engine::Ref<ProductsShelf>> _productsShelves;
    std::vector<engine::Ref<CustomerOrderMenuBanner>> _menuBanners;
    std::vector<engine::Ref<Furniture>> _initialFurniture;
    bool _isFurnitureLoaded = false;
    bool _initialized = false;
};

}  // namespace game
