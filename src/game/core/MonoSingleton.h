#pragma once
#include <string>
#include <typeinfo>

#include "engine/core/Component.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "engine/core/SceneObject.h"
#include "game/core/TypeName.h"

namespace game {

namespace detail {
// True when the object and all its parents are switched on: such an object is part of the scene even
// while the scene is still waking up (its OnCreate may not have run yet).
inline bool IsActiveSelfChain(const engine::SceneObject& object) {
    for (const engine::SceneObject* o = &object; o; o = o->Parent())
        if (!o->IsActiveSelf() || o->IsDestroyed()) return false;
    return true;
}
}  // namespace detail

// Base of the one-per-game managers (GameManager, AppManager, UIManager, PlayerController).
// Instance() hands out the live one, finding it in the loaded scenes or creating a temporary one;
// a second instance destroys itself at creation. Deriving classes set themselves up in Init(),
// never in OnCreate; if they override OnAppQuit they call this base first.
template <class T>
class MonoSingleton : public engine::Component {
public:
    static T* Instance() {
        if (T* stored = _mInstance.Get()) return stored;

        _mInstance = FindInLoadedScenes();
        if (!_mInstance) {
            const std::string typeName = TypeNameOf();
            engine::Log::Warning("No instance of " + typeName + ", a temporary one is created.");
            isTemporaryInstance = true;
            if (engine::Engine* engine = engine::Engine::TryCurrent()) {
                engine::SceneObject& object = engine->CreateObject("Temp Instance of " + typeName);
                _mInstance = &object.AddComponent<T>();
            }
            if (!_mInstance) engine::Log::Error("Problem during the creation of " + typeName);
        }
        return _mInstance.Get();
    }

    // The accessor's instance without searching or creating (null when there is none).
    static T* ExistingInstance() { return _mInstance.Get(); }

    static inline bool isTemporaryInstance = false;

    virtual void Init() {}

protected:
    void OnCreate() final {
        if (!_mInstance) {
            _mInstance = static_cast<T*>(this);
        } else if (!_mInstance.Is(static_cast<T*>(this))) {
            engine::Log::Warning(
                "Another instance of " + TypeName() + " is already exist! Destroying self...", Name());
            engine::DestroyNow(&Owner());
            return;
        }
        _mInstance->Init();
    }

    void OnAppQuit() override { _mInstance.Reset(); }

private:
    static T* FindInLoadedScenes() {
        engine::Engine* engine = engine::Engine::TryCurrent();
        if (!engine) return nullptr;
        for (T* candidate : engine->FindAll<T>(true))
            if (detail::IsActiveSelfChain(candidate->Owner())) return candidate;
        return nullptr;
    }

    static std::string TypeNameOf() { return ShortTypeName(typeid(T)); }

    static inline engine::Ref<T> _mInstance;
};

}  // namespace game
