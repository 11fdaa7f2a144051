/*
 * Reuses scene objects by switching them off and on instead of creating and destroying them each
 * time. The manager matches a requested type to a configured entry, whose ObjectPool is built on
 * first use and hands out waiting objects or new copies of its template. Initialize sets the
 * parent for new copies, so it belongs before the first GetItem.
 */
#include "game/core/ObjectPoolingManager.h"

#include <algorithm>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "game/core/TypeName.h"

namespace game {
namespace {

// Returns the first component that implements IPoolable. The carrier output gives the same object
// as a Component, which a Ref can track and typeid can name.
IPoolable* FindPoolable(const engine::SceneObject& object, engine::Component** carrier) {
    for (engine::Component* component : object.GetAll<engine::Component>())
        if (auto* poolable = dynamic_cast<IPoolable*>(component)) {
            if (carrier) *carrier = component;
            return poolable;
        }
    return nullptr;
}

}  // namespace

ObjectPool::ObjectPool(std::string templateName, int defaultCapacity, int maxSize)
    : _templateName(std::move(templateName)), _maxSize(maxSize) {
    _inactive.reserve(static_cast<std::size_t>(std::max(0, defaultCapacity)));
}

IPoolable* ObjectPool::Create() {
    engine::SceneObject* copy = engine::Instantiate(_templateName, ObjectPoolingManager::PoolParent());
    if (!copy) return nullptr;
    IPoolable* poolable = FindPoolable(*copy, nullptr);
    if (!poolable) {
        engine::Log::Error("Pool Object does not contain IPooling interface", copy->Name());
        engine::Destroy(copy);
        return nullptr;
    }
    // Counted only once the copy has proved usable, so failed creations do not show up in CountAll
    // or CountActive.
    ++_countAll;
    return poolable;
}

IPoolable* ObjectPool::Get() {
    IPoolable* poolable = nullptr;
    // Takes the most recently returned object first and drops entries whose component has died. If
    // the last two of three are dead, both are popped, _countAll falls by 2 and the third is
    // handed out.
    while (!_inactive.empty() && !poolable) {
        Entry entry = _inactive.back();
        _inactive.pop_back();
        if (entry.life)
            poolable = entry.poolable;
        else
            --_countAll;  // destroyed while it waited
    }
    if (!poolable) poolable = Create();
    if (!poolable) return nullptr;
    // The object is switched on before OnTakeFromPool, so the callback runs on an active object;
    // Release mirrors this by switching off before OnReturnToPool.
    poolable->PoolSceneObject().SetActive(true);
    poolable->OnTakeFromPool(*this);
    return poolable;
}

void ObjectPool::Release(IPoolable& poolable) {
    // A second entry for the same object would let two callers receive it, so the store is
    // searched before anything changes.
    for (const Entry& entry : _inactive)
        if (entry.poolable == &poolable) {
            engine::Log::Error("Trying to release an object that has already been released to the pool.",
                               poolable.PoolSceneObject().Name());
            return;
        }
    poolable.PoolSceneObject().SetActive(false);
    poolable.OnReturnToPool();
    // With _maxSize 100, an object returned while 99 wait is kept; with 100 waiting it leaves the
    // count and gets OnDestroyPoolObject. The limit covers waiting objects, not those in use.
    if (CountInactive() < _maxSize) {
        engine::Component* carrier = nullptr;
        FindPoolable(poolable.PoolSceneObject(), &carrier);
        _inactive.push_back({&poolable, engine::Ref<engine::Component>(carrier)});
    } else {
        --_countAll;
        poolable.OnDestroyPoolObject();
    }
}

std::optional<std::type_index> ObjectPoolingManager::PoolObject::ObjectType() {
    if (!_typeSearched) {
        // Set before the search, so a failed lookup is remembered too and the template is not
        // inspected again.
        _typeSearched = true;
        engine::Engine* engine = engine::Engine::TryCurrent();
        engine::SceneObject* model =
            engine && !poolObject.empty() ? engine->InspectTemplate(poolObject) : nullptr;
        engine::Component* carrier = nullptr;
        if (model && FindPoolable(*model, &carrier)) {
            _objectType = std::type_index(typeid(*carrier));
            _typeName = ShortTypeName(typeid(*carrier));
        }
    }
    return _objectType;
}

std::string ObjectPoolingManager::PoolObject::TypeName() {
    return ObjectType() ? _typeName : std::string("Null");
}

ObjectPool& ObjectPoolingManager::PoolObject::Pool() {
    if (!_pool) _pool = std::make_unique<ObjectPool>(poolObject, defaultSize, maxPoolSize);
    return *_pool;
}

ObjectPoolingManager* ObjectPoolingManager::Initialize() {
    _transform = &Owner();
    return this;
}

ObjectPoolingManager::PoolObject* ObjectPoolingManager::EntryFor(const std::type_info& type) {
    for (PoolObject& entry : poolObjects) {
        const auto objectType = entry.ObjectType();
        // Exact type comparison: an entry whose template carries a class derived from the
        // requested type does not match. With duplicates, the earlier entry wins.
        if (objectType && *objectType == std::type_index(type)) return &entry;
    }
    return nullptr;
}

}  // namespace game
