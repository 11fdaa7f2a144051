#pragma once
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/core/Routine.h"
#include "engine/core/SceneObject.h"

namespace game {

class Customer;
class DayTimeManager;
class LevelController;

// Keeps the restaurant supplied with customers: the first wave once the tutorial is over and the
// furniture is loaded (two per table and one more), a top-up when tables are added, and a
// replacement for every customer who leaves, sent only by day.
class CustomersManager : public engine::Component {
public:
    static constexpr float kSpawnInterval = 0.75f;

    engine::Ref<DayTimeManager> dayTimeManager;
    std::vector<std::string> customerPrefabs;  // customer template names; at least two different ones
    // Where customers are made and the centre they wander about. When unset, the level markers
    // of these names in the level in play.
    engine::Ref<engine::SceneObject> customerSpawnPoint;
    engine::Ref<engine::SceneObject> centerPoint;
    std::string customerSpawnPointName = "Customer Spawn Point";
    std::string centerPointName = "Customer Wander Center";

    CustomersManager* Initialize();
    // Tops the crowd up after tables were added; nothing before the first wave.
    void SpawnInitialCustomers();
    void ACustomerLeaved(Customer& customer);
    Customer* SpawnNewCustomer(const std::string& initialBehaviourID);

    const std::vector<engine::Ref<Customer>>& Customers() const { return _customers; }
    int ActiveCustomerCount() const { return _activeCustomerCount; }
    bool IsInitialCustomersSpawned() const { return _isInitialCustomersSpawned; }
    const std::string& LastSpawnedCustomerPrefab() const { return _lastSpawnedCustomerPrefab; }
    // Since the scene started.
    int SpawnedCount() const { return _spawned; }
    int LeavedCount() const { return _leaved; }
    int StuckRemovedCount() const { return _stuckRemoved; }
    void CountStuckRemoval() { ++_stuckRemoved; }

    void AfterUpdate() override;

private:
    LevelController* Level() const;
    void FindMarkers();
    engine::SceneObject* SpawnPoint();
    engine::SceneObject* CenterPoint();
    engine::Routine FirstWave();
    engine::Routine Replacement(float delay);

    std::vector<engine::Ref<Customer>> _customers;
    int _activeCustomerCount = 0;
    bool _isInitialCustomersSpawned = false;
    float _customerSpawnDelay = kSpawnInterval;
    std::string _lastSpawnedCustomerPrefab;
    int _spawned = 0;
    int _leaved = 0;
    int _stuckRemoved = 0;
    bool _warnedNoTemplates = false;
    engine::Ref<LevelController> _markersLevel;
};

}  // namespace game
