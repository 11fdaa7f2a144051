/*
 * Copies the live customers into _customers on each update and runs routines that create new ones
 * from templates. AfterUpdate starts the first wave once the tutorial is completed, the furniture
 * is loaded and a short delay has run down. SpawnInitialCustomers runs the same routine again to
 * fill the gap after the restaurant has grown, and ACustomerLeaved starts one delayed replacement
 * per departure. These paths meet in SpawnNewCustomer, which picks a template, places it at the
 * spawn marker and starts its first behaviour.
 */
#include "game/restaurant/CustomersManager.h"

#include <algorithm>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"
#include "game/behaviours/BehaviourManager.h"
#include "game/core/DataManager.h"
#include "game/core/LevelController.h"
#include "game/daytime/DayTimeManager.h"
#include "game/restaurant/Customer.h"
#include "game/restaurant/JourneyLevel.h"
#include "game/restaurant/Table.h"

namespace game {

LevelController* CustomersManager::Level() const {
    return journey::Level();
}

namespace {

// The first match in visiting order wins when several objects share the name; the walk itself
// still runs to the end.
engine::SceneObject* FindMarker(LevelController* level, const std::string& name) {
    if (!level || name.empty()) return nullptr;
    engine::SceneObject* found = nullptr;
    level->Owner().ForEachInHierarchy([&](engine::SceneObject& o) {
        if (!found && o.Name() == name) found = &o;
    });
    return found;
}

}  // namespace

void CustomersManager::FindMarkers() {
    // Looked up once per level in play: the gathering asks for the centre on every frame.
    LevelController* level = Level();
    // The level is remembered even when a marker is not found, so a missing one costs one search
    // and one warning per level, not one per frame.
    if (!level || _markersLevel.Is(level)) return;
    _markersLevel = level;
    if (!customerSpawnPoint) customerSpawnPoint = FindMarker(level, customerSpawnPointName);
    if (!centerPoint) centerPoint = FindMarker(level, centerPointName);
    if (!customerSpawnPoint)
        engine::Log::Warning("No customer spawn point \"" + customerSpawnPointName + "\" in the level",
                             Name());
}

engine::SceneObject* CustomersManager::SpawnPoint() {
    if (!customerSpawnPoint) FindMarkers();
    return customerSpawnPoint.Get();
}

engine::SceneObject* CustomersManager::CenterPoint() {
    if (!centerPoint) FindMarkers();
    return centerPoint.Get();
}

// Replaces the list and the count with what Customer::All() holds now. It runs on every update, so
// Customer::Initialize has to stand being repeated on the same customer.
CustomersManager* CustomersManager::Initialize() {
    const std::vector<Customer*>& live = Customer::All();
    _customers.assign(live.begin(), live.end());
    engine::SceneObject* centre = CenterPoint();
    for (Customer* customer : live) customer->Initialize(centre, "");
    _activeCustomerCount = static_cast<int>(live.size());
    return this;
}

void CustomersManager::AfterUpdate() {
    Initialize();

    if (_isInitialCustomersSpawned || !DataManager::IsTutorialCompleted()) return;
    LevelController* level = Level();
    if (!level || !level->IsFurnitureLoaded()) return;
    // The update that brings the delay to zero still returns, so the wave starts on the one after.
    // At 0.25 per update, 0.75 takes three updates and the fourth starts the wave.
    if (_customerSpawnDelay > 0) {
        _customerSpawnDelay -= engine::Time::DeltaTime();
        return;
    }
    StartRoutine(FirstWave());
    _isInitialCustomersSpawned = true;
}

void CustomersManager::SpawnInitialCustomers() {
    // Before the first wave there is nothing to top up: that wave counts the tables itself when it
    // starts.
    if (!_isInitialCustomersSpawned) return;
    StartRoutine(FirstWave());
}

engine::Routine CustomersManager::FirstWave() {
    LevelController* level = Level();
    // Tables of areas not opened yet are not the restaurant's.
    int tables = 0;
    if (level)
        for (const auto& ref : level->Tables())
            if (const Table* table = ref.Get(); table && table->Owner().IsActive()) ++tables;
    // The goal is 2 * tables + 1 customers, less those present. With 4 tables and 3 customers, 8 -
    // 3 + 1 = 6 are sent; with 12 customers the result is -3 and the loop does not run.
    const int count = 2 * tables - _activeCustomerCount + 1;
    for (int i = 0; i < count; ++i) {
        SpawnNewCustomer("InteractWithCashierLineBehaviour");
        // Provisional: the next AfterUpdate sets the count again from the live list.
        ++_activeCustomerCount;
        co_await engine::Wait(kSpawnInterval);
    }
}

void CustomersManager::ACustomerLeaved(Customer& customer) {
    std::erase_if(_customers,
                  [&customer](const engine::Ref<Customer>& ref) { return ref.Is(&customer) || !ref; });
    ++_leaved;
    // Before the first wave nothing is spawned: the tutorial's own customers are not replaced.
    if (!_isInitialCustomersSpawned) return;
    StartRoutine(Replacement(engine::Random::Range(1.0f, 3.0f)));
}

engine::Routine CustomersManager::Replacement(float delay) {
    // Owed replacements wait out the night, then all arrive shortly after the morning starts.
    while (true) {
        const DayTimeManager* day = dayTimeManager.Get();
        if (!day) break;
        const int hour = day->Clock.Hour;
        // The end hour is excluded: with a range of 8 to 20, hour 19 passes and hour 20 waits. The
        // first value must be below the second, or no hour passes.
        if (hour >= day->dayTimeClockRange.first && hour < day->dayTimeClockRange.second) break;
        co_await engine::NextFrame();
    }
    co_await engine::Wait(delay);
    SpawnNewCustomer("InteractWithCashierLineBehaviour");
}

Customer* CustomersManager::SpawnNewCustomer(const std::string& initialBehaviourID) {
    // These point into customerPrefabs, so that list must stay unchanged until the chosen name is
    // copied below. Leaving out the last name means A, B, C after B offers A and C, and two
    // templates simply alternate.
    std::vector<const std::string*> choices;
    for (const std::string& name : customerPrefabs)
        if (name != _lastSpawnedCustomerPrefab) choices.push_back(&name);
    if (choices.empty()) {
        // One template (or none) leaves nothing new to pick: reuse it rather than send nobody.
        if (customerPrefabs.empty()) {
            if (!_warnedNoTemplates) engine::Log::Error("No customer templates to spawn from", Name());
            _warnedNoTemplates = true;
            return nullptr;
        }
        choices.push_back(&customerPrefabs.front());
    }
    const std::string templateName =
        *choices[static_cast<std::size_t>(engine::Random::Range(0, static_cast<int>(choices.size())))];
    // Noted before the template is tried, so one that fails is also passed over next time if there
    // is another.
    _lastSpawnedCustomerPrefab = templateName;

    engine::SceneObject* spawn = SpawnPoint();
    const engine::Vec3 position = spawn ? spawn->GetTransform().Position() : GetTransform().Position();
    const engine::Quat rotation = spawn ? spawn->GetTransform().Rotation() : GetTransform().Rotation();
    engine::SceneObject* object = engine::Instantiate(templateName, &Owner(), position, rotation);
    Customer* customer = object ? object->Get<Customer>() : nullptr;
    if (!customer) {
        engine::Log::Error("Customer template \"" + templateName + "\" made no customer", Name());
        // An object without a Customer component would otherwise stay in the scene with nothing to
        // manage it.
        if (object) engine::DestroyNow(object);
        return nullptr;
    }
    ++_spawned;
    object->SetName("Customer " + std::to_string(_spawned));
    customer->templateName = templateName;
    // AfterUpdate would do this too, but only after the behaviour below has been started.
    customer->Initialize(CenterPoint(), "");
    if (BehaviourManager* m = customer->GetBehaviourManager()) m->StartABehaviour(initialBehaviourID);
    return customer;
}

}  // namespace game
