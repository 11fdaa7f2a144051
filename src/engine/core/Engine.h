#pragma once
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "engine/core/EngineService.h"
#include "engine/core/Random.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Templates.h"
#include "engine/core/Time.h"

namespace engine {

class RoutineScheduler;

enum class NetworkReachability { NotReachable, ViaCarrier, ViaLocalArea };

struct EngineConfig {
    bool headless = true;
    std::uint64_t seed = 1;
    std::string installerName;  // empty: a side install
};

// What the game runs on; some defaults differ per platform.
enum class DevicePlatform { LinuxDesktop, IPhone };

// Application-wide settings the game asks for; the platform layer honours them where it can.
struct ApplicationState {
    int targetFrameRate = -1;
    bool neverSleep = false;
    bool headless = true;
    bool quitRequested = false;
    bool paused = false;
    std::string installerName;
    DevicePlatform platform = DevicePlatform::LinuxDesktop;
    NetworkReachability reachability = NetworkReachability::ViaLocalArea;
};

class Application {
public:
    static void SetTargetFrameRate(int fps);
    static int TargetFrameRate();
    static void SetNeverSleep(bool neverSleep);
    static bool NeverSleep();
    static bool IsHeadless();
    static DevicePlatform Platform();
    static const std::string& InstallerName();
    static void SetInstallerName(std::string name);
    static NetworkReachability InternetReachability();
    static void SetInternetReachability(NetworkReachability r);
    static bool IsPaused();
    static void Quit();
    static bool IsQuitRequested();
};

std::size_t NextServiceSlot();
// A small number per service type, so that finding a service is one array read.
template <class T>
std::size_t ServiceSlotOf() {
    static const std::size_t slot = NextServiceSlot();
    return slot;
}

// The runtime: scenes, the frame, routines, services. One is current at a time; the static facades
// (Time, Random, Application, FindAll...) read the current one.
class Engine {
public:
    explicit Engine(EngineConfig config = {});
    ~Engine();
    Engine(const Engine&) = delete;
    Engine& operator=(const Engine&) = delete;

    static Engine& Current();
    static Engine* TryCurrent();

    // One whole frame with the given unscaled frame time in seconds.
    void Frame(float unscaledDeltaTime);

    TimeState& GetTime() { return _time; }
    RandomSource& GetRandom() { return _random; }
    Templates& GetTemplates() { return _templates; }
    SceneManager& Scenes() { return _sceneManager; }
    RoutineScheduler& Routines() { return *_routines; }
    ApplicationState& App() { return _app; }

    // Services, driven by the frame in the order they were added; at most one of each type. A
    // service is found by the type it was added as: add a derived one as its base
    // (AddService<Renderer>(...)) to find it as that. One added during a frame, as lazy look-ups
    // in a click handler do, joins from the frame's next walk over the services.
    template <class T>
    T& AddService(std::unique_ptr<T> service) {
        static_assert(std::is_base_of_v<EngineService, T>);
        return static_cast<T&>(AddServiceIn(ServiceSlotOf<T>(), std::move(service)));
    }
    template <class T>
    T* Service() const;

    // Scenes.
    Scene& ActiveScene();
    Scene& PersistentScene() { return *_persistentScene; }
    std::vector<Scene*> LoadedScenes();
    // Replaces the active scene at once (start-up, tests).
    void LoadSceneNow(const std::string& name);
    // Replaces the active scene at the end of this frame.
    void LoadScene(const std::string& name);
    void LoadScene(int buildIndex);
    // Shared, so that a routine waiting on a load holds it safely across its frames, also when a
    // newer load replaces it.
    std::shared_ptr<AsyncSceneLoad> LoadSceneAsync(const std::string& name);
    void KeepAcrossScenes(SceneObject& object);

    // Objects.
    SceneObject& CreateObject(std::string name, SceneObject* parent = nullptr);
    SceneObject& CreateObjectIn(Scene& scene, std::string name, SceneObject* parent = nullptr);
    SceneObject* Instantiate(std::string_view templateName, SceneObject* parent = nullptr,
                             std::optional<Vec3> position = {}, std::optional<Quat> rotation = {});
    // The template built once, inactive, for inspection; never activated.
    SceneObject* InspectTemplate(std::string_view templateName);
    void Destroy(SceneObject* object);
    void Destroy(Component* component);
    void DestroyNow(SceneObject* object);
    void DestroyNow(Component* component);

    template <class T>
    std::vector<T*> FindAll(bool includeInactive = false) {
        std::vector<T*> out;
        for (Scene* scene : LoadedScenes()) scene->CollectAll(out, includeInactive);
        return out;
    }
    template <class T>
    T* FindFirst(bool includeInactive = false) {
        for (Scene* scene : LoadedScenes()) {
            std::vector<T*> out;
            scene->CollectAll(out, includeInactive);
            if (!out.empty()) return out.front();
        }
        return nullptr;
    }
    SceneObject* FindObject(std::string_view nameOrPath);

    // Application pause/resume and quit reach every live component.
    void NotifyAppPause(bool paused);
    void NotifyAppQuit();

    std::size_t LiveComponentCount() const;

    // Guard for a callback into game code: logs and swallows what it throws.
    static void SafeCall(Component& component, const char* what, const std::function<void()>& call);

private:
    friend class SceneObject;
    friend class Component;

    EngineService& AddServiceIn(std::size_t slot, std::unique_ptr<EngineService> service);
    template <class F>
    void ForEachService(F&& step);
    // A service looked for under a type it was not added as; debug builds stop on it.
    void CheckNoServiceIsA(bool (*isA)(const EngineService&)) const;
    void RegisterComponent(Component& component);
    void AwaitFirstFrame(Component& component);
    void ActivateTree(SceneObject& root);
    void DeactivateTree(SceneObject& root);
    void RunFirstFrames();
    void RunUpdates();
    void RunAfterUpdates();
    void FlushDestroyed();
    void ProcessSceneSwitch();
    void SwitchScene(const std::string& name);
    std::unique_ptr<SceneObject> NewObject(std::string name, Scene& scene);
    SceneObject* BuildTemplate(std::string_view templateName, Scene& scene, SceneObject* parent);

    EngineConfig _config;
    TimeState _time;
    RandomSource _random;
    ApplicationState _app;
    Templates _templates;
    SceneManager _sceneManager;
    std::unique_ptr<RoutineScheduler> _routines;

    struct ServiceEntry {
        std::size_t slot;
        std::unique_ptr<EngineService> service;
    };
    std::vector<ServiceEntry> _services;         // in the order they were added
    std::vector<EngineService*> _serviceBySlot;  // null where no service of that type

    std::unique_ptr<Scene> _activeScene;
    std::unique_ptr<Scene> _persistentScene;
    std::unique_ptr<Scene> _inspectionScene;
    std::map<std::string, SceneObject*, std::less<>> _inspected;
    std::shared_ptr<AsyncSceneLoad> _pendingLoad;
    std::optional<std::string> _pendingSwitch;

    std::vector<Component*> _components;  // creation order; null where destroyed
    std::size_t _liveComponents = 0;
    // Live components whose first frame is still to come: the frame runs these, not a scan of all.
    std::vector<Component*> _firstFramePending;
    std::vector<Component*> _firstFrameBatch;
    std::vector<Ref<SceneObject>> _destroyQueue;
    std::vector<Ref<Component>> _componentDestroyQueue;
    std::vector<std::unique_ptr<SceneObject>> _graveyard;
    std::vector<std::unique_ptr<Component>> _componentGraveyard;
    Scene* _assembling = nullptr;  // roots created while a scene assembles wait for it to finish
    bool _inFrame = false;
};

template <class T>
T* Engine::Service() const {
    static_assert(std::is_base_of_v<EngineService, T>);
    const std::size_t slot = ServiceSlotOf<T>();
    T* found = slot < _serviceBySlot.size() ? static_cast<T*>(_serviceBySlot[slot]) : nullptr;
#ifndef NDEBUG
    if (!found)
        CheckNoServiceIsA([](const EngineService& s) { return dynamic_cast<const T*>(&s) != nullptr; });
#endif
    return found;
}

// Short forms on the current engine.
SceneObject& CreateObject(std::string name, SceneObject* parent = nullptr);
SceneObject* Instantiate(std::string_view templateName, SceneObject* parent = nullptr,
                         std::optional<Vec3> position = {}, std::optional<Quat> rotation = {});
// A copy of an object made by a template, through that template.
SceneObject* Instantiate(const SceneObject& original, SceneObject* parent = nullptr,
                         std::optional<Vec3> position = {}, std::optional<Quat> rotation = {});
void Destroy(SceneObject* object);
void Destroy(Component* component);
void DestroyNow(SceneObject* object);
void DestroyNow(Component* component);
void KeepAcrossScenes(SceneObject& object);
template <class T>
std::vector<T*> FindAll(bool includeInactive = false) {
    return Engine::Current().FindAll<T>(includeInactive);
}
template <class T>
T* FindFirst(bool includeInactive = false) {
    return Engine::Current().FindFirst<T>(includeInactive);
}

}  // namespace engine
