/*
 * Gathers the level's parts into lists, numbers its shelves and furniture, and rebuilds the
 * furniture the player added. Initialize collects the parts and remembers which pieces are the
 * level's own; the first frame then initialises those pieces and loads the saved ones. Loaded and
 * newly added pieces both go through NewFurnitureAdded, and _isFurnitureLoaded tells the two
 * apart. The numbers come from list positions, so the order of collecting and appending must stay
 * stable for saved data to find its owner.
 */
#include "game/core/LevelController.h"

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/persistence/PreferenceReads.h"
#include "engine/persistence/PreferenceStore.h"
#include "game/core/FurnitureData.h"
#include "game/core/GameManager.h"
#include "game/core/GlobalScriptableObjectsManager.h"
#include "game/core/SaveRecords.h"
#include "game/core/SavedKeys.h"
#include "game/furniture/Furniture.h"
#include "game/products/ProductsShelf.h"
#include "game/progression/CustomerOrderMenuBanner.h"
#include "game/restaurant/CashierLine.h"
#include "game/restaurant/CookingSpot.h"
#include "game/restaurant/CustomersManager.h"
#include "game/restaurant/ServiceLine.h"
#include "game/restaurant/ServiceSpot.h"
#include "game/restaurant/Table.h"

namespace game {

std::string LevelController::FurnitureSaveKey() const {
    return id + SavedKeys::FurnitureSaveSuffix;
}

LevelController* LevelController::Initialize() {
    // The flag is raised before the work, so a repeated or nested call returns at once instead of
    // collecting everything twice.
    if (_initialized) return this;
    _initialized = true;
    const engine::SceneObject& root = Owner();

    // In hierarchy order.
    Collect(root, _cashierLines);
    Collect(root, _serviceLines);
    Collect(root, _cookingSpots);
    Collect(root, _serviceSpots);
    Collect(root, _tables);
    Collect(root, _productsShelves);
    Collect(root, _menuBanners);
    // The level's own shelves take the low numbers, before any added furniture's.
    for (std::size_t i = 0; i < _productsShelves.size(); ++i)
        if (ProductsShelf* shelf = _productsShelves[i].Get()) shelf->Initialize(ShelfId(i));

    // The level's own pieces are never written to the furniture save.
    _initialFurniture = furniture;

    // Their waiting orders bring their customers back, who need the lines collected above.
    for (const auto& ref : _serviceSpots)
        if (ServiceSpot* spot = ref.Get()) spot->Initialize();
    return this;
}

void LevelController::OnFirstFrame() {
    // The level's own pieces must take their numbers before the load appends to the same list.
    for (std::size_t i = 0; i < furniture.size(); ++i)
        if (Furniture* piece = furniture[i].Get()) piece->Initialize(FurnitureId(i));
    LoadFurniture();
}

// Needs the copy made in Initialize; were that still empty, the level's own pieces would count as
// added and be written to the save.
bool LevelController::IsInitialFurniture(const Furniture* piece) const {
    for (const auto& initial : _initialFurniture)
        if (initial.Is(piece)) return true;
    return false;
}

void LevelController::LoadFurniture() {
    const std::string text =
        engine::ReadTextPreference(engine::Prefs(), FurnitureSaveKey(), "", engine::kMaxPreferenceTextBytes);
    if (auto save = ParseFurnitureSave(text, FurnitureSaveKey())) {
        GlobalScriptableObjectsManager* catalogue = GlobalScriptableObjectsManager::Instance();
        for (const std::string& furnitureId : save->FurnitureIDs) {
            FurnitureData* data = catalogue ? catalogue->FindFurnitureData(furnitureId) : nullptr;
            if (!data) continue;  // a record that no longer exists is skipped
            engine::SceneObject* copy = engine::Instantiate(data->Prefab, &Owner());
            Furniture* piece = copy ? copy->Get<Furniture>() : nullptr;
            if (!piece) {
                engine::Log::Error("Furniture template \"" + data->Prefab + "\" of " + data->ID +
                                       " has no Furniture; it is skipped",
                                   Name());
                // The copy already hangs below the level, so one without a Furniture is removed at
                // once.
                if (copy) engine::DestroyNow(copy);
                continue;
            }
            NewFurnitureAdded(*piece);
        }
    }
    // Every piece that lost its place waits at the same point: each takes a free spot of its own.
    for (const auto& ref : furniture)
        if (Furniture* piece = ref.Get(); piece && piece->WaitsAtFallback()) piece->StandClearOfOthers();
    // From here on additions are written to the save, and a new table brings guests.
    _isFurnitureLoaded = true;
}

void LevelController::NewFurnitureAdded(Furniture& piece) {
    piece.isAddedToLevel = true;
    // The number is the list size before appending: with three own pieces the first added one
    // becomes "Furniture3". Adding a fourth own piece to the scene would shift it to "Furniture4".
    piece.Initialize(FurnitureId(furniture.size()));
    furniture.emplace_back(&piece);
    SaveFurniture();
    for (ProductsShelf* shelf : piece.Owner().FindAllInChildren<ProductsShelf>(false)) {
        // Numbering carries on from the shelves already listed, so with four known shelves a piece
        // with two gets "Shelf4" and "Shelf5".
        shelf->Initialize(ShelfId(_productsShelves.size()));
        _productsShelves.emplace_back(shelf);
    }
    bool addedTable = false;
    for (Table* table : piece.Owner().FindAllInChildren<Table>(false)) {
        _tables.emplace_back(table);
        // One flag for the whole piece, so several tables lead to a single request for guests.
        addedTable = true;
    }
    // Re-created pieces are counted in by the first wave itself; a new table asks for its guests.
    if (addedTable && _isFurnitureLoaded)
        if (GameManager* manager = GameManager::ExistingInstance())
            if (CustomersManager* customers = manager->customersManager.Get())
                customers->SpawnInitialCustomers();
}

void LevelController::SaveFurniture() {
    // While loading, NewFurnitureAdded calls this for each piece. Without the check, the first of
    // three saved pieces would overwrite the save with a list of one.
    if (!_isFurnitureLoaded) return;
    FurnitureSave save;
    for (const auto& ref : furniture) {
        const Furniture* piece = ref.Get();
        if (!piece || IsInitialFurniture(piece)) continue;
        if (!piece->data) {
            engine::Log::Warning(
                "Added furniture " + piece->Owner().Name() + " has no record and is not saved", Name());
            continue;
        }
        // IDs go out in list order and are re-created in that order, and a kind placed twice
        // appears twice.
        save.FurnitureIDs.push_back(piece->data->ID);
    }
    engine::Prefs().SetString(FurnitureSaveKey(), ToSaveText(save));
}

}  // namespace game
