#pragma once

namespace engine {
class SceneObject;
}

namespace game {

class ObjectPool;

// A component that a pool hands out and takes back instead of the object being made and destroyed.
class IPoolable {
public:
    virtual ~IPoolable() = default;
    virtual engine::SceneObject& PoolSceneObject() = 0;
    // After the object was switched on on being taken; the pool is where it goes back to.
    virtual void OnTakeFromPool(ObjectPool& pool) = 0;
    // After the object was switched off on being returned.
    virtual void OnReturnToPool() = 0;
    // The pool drops it (it was returned to a full pool); destroying the object is the poolable's task.
    virtual void OnDestroyPoolObject() = 0;
};

}  // namespace game
