#pragma once
#include <string>
#include <vector>

#include "engine/core/Object.h"
#include "engine/core/Routine.h"

namespace engine {

class SceneObject;
class Transform;
class Collider;

// A piece of behaviour on a scene object. Callbacks, in the order the engine calls them:
// OnCreate (the first time its object is active), OnEnable, OnFirstFrame (before its first Update),
// Update, AfterUpdate, OnDisable, OnDestroy. A component on an inactive object gets none of them
// until the object becomes active in the hierarchy; a destroyed component gets none ever again.
class Component : public Object {
public:
    ~Component() override;

    SceneObject& Owner() const { return *_owner; }
    Transform& GetTransform() const;
    const std::string& Name() const;

    bool IsEnabled() const { return _enabled; }
    void SetEnabled(bool enabled);
    // Enabled, on an object active in the hierarchy, and not destroyed.
    bool IsActiveAndEnabled() const { return _live; }

    template <class T>
    T* Get() const;

    // Timed routines run on this component and stop when its object becomes inactive or is destroyed.
    RoutineHandle StartRoutine(Routine routine);
    void StopRoutine(RoutineHandle handle);
    void StopAllRoutines();

    virtual void OnCreate() {}
    virtual void OnEnable() {}
    virtual void OnFirstFrame() {}
    virtual void Update() {}
    virtual void AfterUpdate() {}
    virtual void OnDisable() {}
    virtual void OnDestroy() {}
    virtual void OnAreaEnter(Collider& /*other*/) {}
    virtual void OnAreaStay(Collider& /*other*/) {}
    virtual void OnAreaExit(Collider& /*other*/) {}
    virtual void OnAppPause(bool /*paused*/) {}
    virtual void OnAppQuit() {}

    // The runtime type name as the log prints it, e.g. "GameManager".
    std::string TypeName() const;

protected:
    Component() = default;

private:
    friend class SceneObject;
    friend class Engine;
    friend class RoutineScheduler;

    SceneObject* _owner = nullptr;
    bool _enabled = true;
    bool _created = false;  // OnCreate ran
    bool _live = false;     // OnEnable ran and OnDisable has not
    bool _firstFrameDone = false;
    bool _firstFramePending = false;  // in the engine's list of first frames to run
    bool _destroyed = false;
    std::size_t _updateIndex = static_cast<std::size_t>(-1);
    std::vector<RoutineEntry*> _routines;  // running here; each knows its index
};

}  // namespace engine
