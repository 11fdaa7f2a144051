#pragma once
#include <memory>
#include <optional>
#include <string>
#include <typeindex>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/core/SceneObject.h"
#include "game/core/IPoolable.h"

namespace game {

// A store of switched-off objects of one template, with a starting capacity and a most-kept count.
class ObjectPool {
public:
    ObjectPool(std::string templateName, int defaultCapacity, int maxSize);

    // A switched-off object, or a new one when none is waiting; null when the template gives no
    // IPoolable.
    IPoolable* Get();
    // Back into the store, or dropped when the store is full. An object already in the store is refused.
    void Release(IPoolable& poolable);

    int CountAll() const { return _countAll; }
    int CountInactive() const { return static_cast<int>(_inactive.size()); }
    int CountActive() const { return _countAll - CountInactive(); }

private:
    struct Entry {
        IPoolable* poolable = nullptr;
        engine::Ref<engine::Component> life;  // the component carrying it; null once destroyed
    };
    IPoolable* Create();

    std::string _templateName;
    int _maxSize;
    std::vector<Entry> _inactive;
    int _countAll = 0;
};

// The game's pooling service: each configured entry names a template, and callers take and return
// instances by the component type that template carries.
class ObjectPoolingManager : public engine::Component {
public:
    class PoolObject {
    public:
        int defaultSize = 10;
        int maxPoolSize = 100;
        std::string poolObject;  // template name

        // The concrete type of the template's IPoolable, found on first use; nothing without a template.
        std::optional<std::type_index> ObjectType();
        std::string TypeName();
        int ActiveCount() const { return _pool ? _pool->CountActive() : -1; }
        int InactiveCount() const { return _pool ? _pool->CountInactive() : -1; }
        ObjectPool& Pool();

    private:
        std::optional<std::type_index> _objectType;
        std::string _typeName;
        bool _typeSearched = false;
        std::unique_ptr<ObjectPool> _pool;
    };

    std::vector<PoolObject> poolObjects;

    ObjectPoolingManager* Initialize();

    // From the pool of the first entry whose type is exactly T; null when none is.
    template <class T>
    T* GetItem() {
        PoolObject* entry = EntryFor(typeid(T));
        if (!entry) return nullptr;
        return dynamic_cast<T*>(entry->Pool().Get());
    }
    // Back to the pool of the first entry whose type is exactly T (T decides, not the object's own type).
    template <class T>
    void Release(IPoolable& poolable) {
        if (PoolObject* entry = EntryFor(typeid(T))) entry->Pool().Release(poolable);
    }

    // Where new pooled objects are created.
    static engine::SceneObject* PoolParent() { return _transform.Get(); }

private:
    PoolObject* EntryFor(const std::type_info& type);

    static inline engine::Ref<engine::SceneObject> _transform;
};

}  // namespace game
