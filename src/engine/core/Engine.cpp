/*
 * Runs the game one frame at a time and owns its scenes, objects, components and services. Frame
 * calls everything in a fixed order, and walks over components go by slot in _components, which is
 * also their creation order. Destruction has two stages: DestroyNow runs the callbacks and takes
 * the object out of its scene, and FlushDestroyed later frees the memory, so a callback may
 * destroy its own object. New trees are built inactive and woken by ActivateTree once they are
 * complete.
 */
#include "engine/core/Engine.h"

#include <algorithm>
#include <atomic>
#include <cassert>
#include <exception>
#include <iterator>

#include "engine/core/Log.h"
#include "engine/core/RoutineScheduler.h"
#include "engine/core/WallClock.h"

namespace engine {
namespace {

// The engine that the free functions and Application work on. The constructor, the destructor and
// Frame set it, so with several engines it is the one that did any of these last.
Engine* gCurrent = nullptr;
constexpr float kMaxFrameTime = 0.25f;  // a stalled frame does not turn into a huge jump
constexpr int kMaxFixedStepsPerFrame = 8;

template <class F>
void Guarded(Component& c, const char* what, F&& f) {
    // Keeps one failing component from stopping the walk over the others. Flags set before the
    // call stay set, so an OnCreate that throws is not tried again.
    try {
        f();
    } catch (const std::exception& e) {
        Log::Error(std::string(what) + " of " + c.TypeName() + " failed: " + e.what(), c.Name());
    } catch (...) {
        Log::Error(std::string(what) + " of " + c.TypeName() + " failed", c.Name());
    }
}

void CollectSubtree(SceneObject& root, std::vector<Ref<SceneObject>>& out) {
    // References and not plain pointers, because callbacks run during the walks may destroy
    // objects; the walks skip those whose Get() is null.
    root.ForEachInHierarchy([&](SceneObject& o) { out.emplace_back(&o); });
}

}  // namespace

// The seed is read from _config because config has already been moved from; _config has to be
// declared before _random for this.
Engine::Engine(EngineConfig config) : _config(std::move(config)), _random(_config.seed) {
    gCurrent = this;
    _app.headless = _config.headless;
    _app.installerName = _config.installerName;
    _routines = std::make_unique<RoutineScheduler>();
    _activeScene = std::make_unique<Scene>("Untitled", -1);
    _persistentScene = std::make_unique<Scene>("Kept Across Scenes", -1);
    _inspectionScene = std::make_unique<Scene>("Inspection", -1);
    Log::ClearRecent();  // the state dump shows this run's lines only
    Log::SetFrameSource([this] { return static_cast<int>(_time.frameCount); });
}

Engine::~Engine() {
    gCurrent = this;
    for (Scene* scene : {_activeScene.get(), _persistentScene.get(), _inspectionScene.get()}) {
        // A copy, as DestroyNow takes each root out of the scene's own list. Objects go before the
        // services, so OnDisable and OnDestroy can still use those.
        auto roots = scene->Roots();
        for (auto it = roots.rbegin(); it != roots.rend(); ++it) DestroyNow(*it);
    }
    _routines->StopAll();
    _graveyard.clear();
    _componentGraveyard.clear();
    // In the order they were added; each is out of the look-ups before it goes, so a service
    // that asks for another while it shuts down finds a live one or none.
    for (std::size_t i = 0; i < _services.size(); ++i) {
        _serviceBySlot[_services[i].slot] = nullptr;
        std::unique_ptr<EngineService> ending = std::move(_services[i].service);
        ending.reset();
    }
    _services.clear();
    // The frame source captured this engine and must not be called once it is gone.
    Log::SetFrameSource({});
    if (gCurrent == this) gCurrent = nullptr;
}

Engine& Engine::Current() {
    return *gCurrent;
}
Engine* Engine::TryCurrent() {
    return gCurrent;
}

std::size_t NextServiceSlot() {
    // Numbers are unique in the process and shared by all engines, so the table of one engine may
    // have gaps.
    static std::atomic<std::size_t> next{0};
    return next.fetch_add(1);
}

EngineService& Engine::AddServiceIn(std::size_t slot, std::unique_ptr<EngineService> service) {
    assert(service && "AddService needs a service");
    // New entries are null, meaning no service: slot 5 in an empty table makes six entries.
    if (slot >= _serviceBySlot.size()) _serviceBySlot.resize(slot + 1, nullptr);
    if (EngineService* existing = _serviceBySlot[slot]) {
        // Two of one type would split the state between them: the first stays the one.
        assert(!"a service of this type was already added");
        // With asserts compiled out the caller gets the first service, and the new one is freed on
        // return.
        Log::Error(std::string("A second ") + service->ServiceName() + " service was not added");
        return *existing;
    }
    _serviceBySlot[slot] = service.get();
    _services.push_back({slot, std::move(service)});
    return *_services.back().service;
}

void Engine::CheckNoServiceIsA(bool (*isA)(const EngineService&)) const {
#ifndef NDEBUG
    // An entry is null when the destructor has already moved its service out.
    for (const auto& entry : _services)
        assert((!entry.service || !isA(*entry.service)) &&
               "a service was looked for under a type it was not added as");
#else
    (void)isA;
#endif
}

// By index over the count at the start: a step may add services (a click handler in the event poll
// creating one lazily), and those join the next walk.
template <class F>
void Engine::ForEachService(F&& step) {
    const std::size_t count = _services.size();
    // Each service lives on the heap, so the one being called stays in place even if a new service
    // makes the vector grow.
    for (std::size_t i = 0; i < count; ++i) step(*_services[i].service);
}

void Engine::Frame(float unscaledDeltaTime) {
    gCurrent = this;
    _inFrame = true;
    // A negative time counts as 0 and a two-second stall as 0.25. At time scale 0.5 that stall
    // gives a deltaTime of 0.125, while services still get 0.25 as the unscaled time.
    const float unscaled = std::clamp(unscaledDeltaTime, 0.0f, kMaxFrameTime);
    _time.frameCount += 1;
    _time.unscaledDeltaTime = unscaled;
    _time.deltaTime = unscaled * _time.timeScale;
    _time.unscaledGameTime += unscaled;
    _time.gameTime += _time.deltaTime;
    _time.realtime += unscaled;
    WallClock::OnFrame(unscaled);

    // 1. Platform events: input, focus (pause/resume), quit.
    ForEachService([](EngineService& s) { s.PollEvents(); });

    // 2. Fixed 50 Hz steps: physics, then trigger callbacks.
    _time.fixedAccumulator += _time.deltaTime;
    int steps = 0;
    // The 1e-9 lets a step run when rounding left the sum just below it. What is left carries
    // over: with a step of 0.02, a frame of 0.03 runs one step and keeps 0.01. At time scale 0
    // nothing is added.
    while (_time.fixedAccumulator + 1e-9 >= _time.fixedDeltaTime && steps < kMaxFixedStepsPerFrame) {
        ForEachService([this](EngineService& s) { s.FixedStep(_time.fixedDeltaTime); });
        _time.fixedAccumulator -= _time.fixedDeltaTime;
        ++steps;
    }
    // Drops the backlog once the cap is reached, so slow frames don't pile up more and more steps.
    // With a step of 0.02, a frame of 0.25 runs eight steps for 0.16 seconds and the other 0.09 is
    // lost.
    if (steps == kMaxFixedStepsPerFrame) _time.fixedAccumulator = 0;

    // 3. OnFirstFrame of components that have not had it, then Update in creation order.
    RunFirstFrames();
    RunUpdates();

    // 4. Routines waiting for a time, a frame or a condition.
    _routines->ResumeTimed();

    // 5. Navigation crowd and animation, tweens, then the camera rig that follows them.
    const float dt = _time.deltaTime;
    // Three separate passes, so all services finish one stage before the next begins. CameraRig
    // works in the last of them and follows targets where they stand after the first two.
    ForEachService([dt, unscaled](EngineService& s) { s.Advance(dt, unscaled); });
    ForEachService([dt, unscaled](EngineService& s) { s.AdvanceMotion(dt, unscaled); });
    ForEachService([dt, unscaled](EngineService& s) { s.LateAdvance(dt, unscaled); });

    // 6. AfterUpdate.
    RunAfterUpdates();

    // 7. Render (only windowed services draw).
    ForEachService([](EngineService& s) { s.Render(); });

    // 8. Routines waiting for the end of the frame.
    _routines->ResumeEndOfFrame();

    // 9. Destroyed objects are removed; a scene switch asked for during the frame happens now.
    FlushDestroyed();
    // Comes before EndFrame, so that what services do there, such as Automation running its next
    // commands, already meets the new scene.
    ProcessSceneSwitch();
    ForEachService([](EngineService& s) { s.EndFrame(); });
    _inFrame = false;
}

void Engine::AwaitFirstFrame(Component& component) {
    // A component that is disabled and enabled again before its first frame is still queued just
    // once.
    if (component._firstFrameDone || component._firstFramePending) return;
    component._firstFramePending = true;
    _firstFramePending.push_back(&component);
}

void Engine::RunFirstFrames() {
    if (_firstFramePending.empty()) return;
    // Creation order, as the update does; one made during this pass waits for the next frame, and one
    // made live during it runs now when it comes later in that order.
    const auto byCreation = [](const Component* a, const Component* b) {
        return a->_updateIndex < b->_updateIndex;
    };
    // Slots from count on belong to components made during this pass.
    const std::size_t count = _components.size();
    std::vector<Component*>& batch = _firstFrameBatch;
    batch.clear();
    // The swap leaves the pending list empty to collect newcomers. The batch is a member so that
    // FlushDestroyed can null entries in it when a callback switches the scene.
    batch.swap(_firstFramePending);
    // Components were queued in the order they went live, which may differ from creation order.
    std::sort(batch.begin(), batch.end(), byCreation);
    for (std::size_t i = 0; i < batch.size(); ++i) {
        Component* c = batch[i];
        if (!c) continue;  // destroyed by a scene switch during this pass
        c->_firstFramePending = false;
        // One that was disabled while it waited is dropped here. Its pending flag is already
        // cleared, so enabling it queues it again.
        if (c->_destroyed || !c->_live || c->_firstFrameDone) continue;
        c->_firstFrameDone = true;
        Guarded(*c, "OnFirstFrame", [c] { c->OnFirstFrame(); });
        if (_firstFramePending.empty()) continue;
        const std::size_t here = c->_updateIndex;
        // Moves those that may still run in this pass to the back. With count 10 and slot 4
        // running, a newly enabled slot 7 runs now, while slot 2 (already passed) and slot 12
        // (made during the pass) wait for the next frame.
        auto later = std::partition(_firstFramePending.begin(), _firstFramePending.end(), [&](Component* n) {
            return n->_updateIndex <= here || n->_updateIndex >= count;
        });
        if (later == _firstFramePending.end()) continue;
        std::vector<Component*> now(later, _firstFramePending.end());
        _firstFramePending.erase(later, _firstFramePending.end());
        for (Component* n : now) n->_firstFramePending = true;
        std::sort(now.begin(), now.end(), byCreation);
        const auto at = batch.begin() + static_cast<std::ptrdiff_t>(i + 1);
        std::vector<Component*> rest;
        // Nulls are left out because byCreation reads through the pointers. The copy is needed as
        // well, since merge can't write over the range it reads.
        std::copy_if(at, batch.end(), std::back_inserter(rest), [](Component* r) { return r != nullptr; });
        batch.erase(at, batch.end());
        std::merge(now.begin(), now.end(), rest.begin(), rest.end(), std::back_inserter(batch), byCreation);
    }
    batch.clear();
}

void Engine::RunUpdates() {
    // Components made during the walk lie beyond count and wait for the next frame.
    const std::size_t count = _components.size();
    for (std::size_t i = 0; i < count; ++i) {
        Component* c = _components[i];
        // A null slot held a destroyed component. One enabled by another's Update has not had
        // OnFirstFrame yet, so its updates start a frame later.
        if (!c || !c->_live || !c->_firstFrameDone) continue;
        Guarded(*c, "Update", [c] { c->Update(); });
    }
}

void Engine::RunAfterUpdates() {
    const std::size_t count = _components.size();
    for (std::size_t i = 0; i < count; ++i) {
        Component* c = _components[i];
        if (!c || !c->_live || !c->_firstFrameDone) continue;
        Guarded(*c, "AfterUpdate", [c] { c->AfterUpdate(); });
    }
}

void Engine::SafeCall(Component& component, const char* what, const std::function<void()>& call) {
    Guarded(component, what, call);
}

void Engine::RegisterComponent(Component& component) {
    // The slot also records creation order: new components go to the end, and FlushDestroyed keeps
    // the order when it closes gaps.
    component._updateIndex = _components.size();
    _components.push_back(&component);
    ++_liveComponents;
}

std::size_t Engine::LiveComponentCount() const {
    return _liveComponents;
}

// Activation: parent first, each component's OnCreate then OnEnable.
void Engine::ActivateTree(SceneObject& root) {
    // Brings the active state up to date before any callback runs, so OnCreate doesn't see a tree
    // that is half awake.
    root.RecomputeActive(root.ParentChainActive());
    if (!root.IsActive()) return;
    std::vector<Ref<SceneObject>> nodes;
    CollectSubtree(root, nodes);
    for (auto& ref : nodes) {
        SceneObject* o = ref.Get();
        if (!o || !o->IsActive()) continue;
        // Components added by a callback are not visited by this loop, and the second bound stops
        // it if a callback removes some.
        const std::size_t count = o->_components.size();
        for (std::size_t i = 0; i < count && i < o->_components.size(); ++i) {
            Component* c = o->_components[i].get();
            if (c->_destroyed) continue;
            // A disabled component gets OnCreate too as soon as its object is active; only
            // OnEnable waits for it to be enabled.
            if (!c->_created) {
                c->_created = true;
                Guarded(*c, "OnCreate", [c] { c->OnCreate(); });
            }
            // Tested after OnCreate, which may have destroyed or disabled the component or
            // switched its object off.
            if (!c->_destroyed && c->_enabled && !c->_live && o->IsActive()) {
                c->_live = true;
                AwaitFirstFrame(*c);
                Guarded(*c, "OnEnable", [c] { c->OnEnable(); });
            }
        }
    }
}

// Deactivation: children first, last component first; routines of the subtree stop.
void Engine::DeactivateTree(SceneObject& root) {
    // Notes which objects are active before the next recompute, after which the flags no longer
    // tell.
    std::vector<Ref<SceneObject>> nodes;
    root.ForEachInHierarchy([&](SceneObject& o) {
        if (o.IsActive()) nodes.emplace_back(&o);
    });
    root.RecomputeActive(root.ParentChainActive());
    for (auto it = nodes.rbegin(); it != nodes.rend(); ++it) {
        SceneObject* o = it->Get();
        // An object that a callback has switched on again is left alone.
        if (!o || o->IsActive()) continue;
        for (std::size_t i = o->_components.size(); i-- > 0;) {
            // OnDisable may remove components, so the index is checked against the current size.
            if (i >= o->_components.size()) continue;
            Component* c = o->_components[i].get();
            if (c->_live) {
                c->_live = false;
                Guarded(*c, "OnDisable", [c] { c->OnDisable(); });
            }
            // Outside the _live test, because disabling a component doesn't stop its routines;
            // only the object going inactive does.
            c->StopAllRoutines();
        }
    }
}

SceneObject& Engine::CreateObject(std::string name, SceneObject* parent) {
    return CreateObjectIn(parent ? *parent->GetScene() : ActiveScene(), std::move(name), parent);
}

std::unique_ptr<SceneObject> Engine::NewObject(std::string name, Scene& scene) {
    return std::unique_ptr<SceneObject>(new SceneObject(std::move(name), scene));
}

SceneObject& Engine::CreateObjectIn(Scene& scene, std::string name, SceneObject* parent) {
    auto owned = NewObject(std::move(name), scene);
    SceneObject& obj = *owned;
    // A parent decides the scene, whatever scene was passed in. Under a destroyed parent the
    // object becomes a root of the given scene instead.
    if (parent && !parent->IsDestroyed()) {
        obj._scene = parent->_scene;
        obj._parent = parent;
        parent->_children.push_back(std::move(owned));
    } else {
        scene.AdoptRoot(std::move(owned));
    }
    // Held roots wait for SwitchScene to release them. It looks only at the scenes in
    // LoadedScenes, so roots in the inspection scene stay held.
    if (!parent && (&scene == _inspectionScene.get() || &scene == _assembling)) obj._held = true;
    obj.RecomputeActive(obj.ParentChainActive());
    return obj;
}

SceneObject* Engine::BuildTemplate(std::string_view templateName, Scene& scene, SceneObject* parent) {
    const Templates::Builder* builder = _templates.Find(templateName);
    if (!builder) {
        Log::Error("Unknown template: " + std::string(templateName));
        return nullptr;
    }
    SceneObject& root = CreateObjectIn(scene, std::string(templateName), parent);
    // Held and inactive, so the builder can add children and components without setting off
    // callbacks; they all come later from ActivateTree, on the finished tree.
    root._held = true;
    root._templateName = std::string(templateName);
    root.RecomputeActive(false);
    try {
        (*builder)(root);
    } catch (const std::exception& e) {
        Log::Error("Template " + std::string(templateName) + " failed to build: " + e.what());
        // Takes away whatever the builder had made before it threw.
        DestroyNow(&root);
        return nullptr;
    }
    return &root;
}

SceneObject* Engine::Instantiate(std::string_view templateName, SceneObject* parent,
                                 std::optional<Vec3> position, std::optional<Quat> rotation) {
    SceneObject* root = BuildTemplate(templateName, parent ? *parent->GetScene() : ActiveScene(), parent);
    if (!root) return nullptr;
    // Placed before activation, so OnCreate and OnEnable already find the object where it belongs.
    if (position) root->GetTransform().SetPosition(*position);
    if (rotation) root->GetTransform().SetRotation(*rotation);
    // A root made while its scene assembles wakes up with the rest of that scene.
    if (!parent && root->GetScene() == _assembling) return root;
    root->_held = false;
    // Under an inactive parent nothing wakes now; the callbacks come when the parent is activated.
    if (root->_activeSelf && root->ParentChainActive()) ActivateTree(*root);
    // A callback during activation may have destroyed the new object.
    return root->IsDestroyed() ? nullptr : root;
}

SceneObject* Engine::InspectTemplate(std::string_view templateName) {
    auto it = _inspected.find(templateName);
    if (it != _inspected.end()) return it->second;
    SceneObject* root = BuildTemplate(templateName, *_inspectionScene, nullptr);
    // One copy for each template is kept and handed out again. A failed build is not remembered,
    // so the next call tries once more.
    if (root) _inspected.emplace(std::string(templateName), root);
    return root;
}

void Engine::Destroy(SceneObject* object) {
    if (!object || object->IsDestroyed() || object->_destroyQueued) return;
    // The flag keeps an object from being queued twice. It goes on working until FlushDestroyed
    // reaches it.
    object->_destroyQueued = true;
    _destroyQueue.emplace_back(object);
}

void Engine::Destroy(Component* component) {
    if (!component || component->_destroyed) return;
    // May be queued twice; the second DestroyNow finds it gone or already marked and returns.
    _componentDestroyQueue.emplace_back(component);
}

void Engine::DestroyNow(SceneObject* object) {
    if (!object || object->IsDestroyed()) return;
    std::vector<Ref<SceneObject>> nodes;
    // Three passes over the tree: disable everything, call OnDestroy everywhere, then expire the
    // references. An OnDestroy can therefore still reach the other objects of the tree.
    CollectSubtree(*object, nodes);
    // Disable what is live, children first.
    for (auto it = nodes.rbegin(); it != nodes.rend(); ++it) {
        SceneObject* o = it->Get();
        if (!o) continue;
        // Makes a Destroy call from one of the callbacks below do nothing for this object.
        o->_destroyQueued = true;
        for (std::size_t i = o->_components.size(); i-- > 0;) {
            Component* c = o->_components[i].get();
            c->StopAllRoutines();
            if (c->_live) {
                c->_live = false;
                Guarded(*c, "OnDisable", [c] { c->OnDisable(); });
            }
        }
    }
    for (auto it = nodes.rbegin(); it != nodes.rend(); ++it) {
        SceneObject* o = it->Get();
        if (!o) continue;
        for (std::size_t i = o->_components.size(); i-- > 0;) {
            Component* c = o->_components[i].get();
            if (c->_destroyed) continue;
            // Set before the callback, so destroying the component again from inside OnDestroy
            // returns at once.
            c->_destroyed = true;
            // OnDisable could still start a routine, as the object counts as active until the last
            // pass. From here on StartRoutine refuses.
            c->StopAllRoutines();
            if (c->_created) Guarded(*c, "OnDestroy", [c] { c->OnDestroy(); });
        }
    }
    for (auto& ref : nodes) {
        SceneObject* o = ref.Get();
        if (!o) continue;
        o->_activeInHierarchy = false;
        for (auto& c : o->_components) {
            // The slot is emptied, not erased, so walks in progress keep their indices.
            if (c->_updateIndex < _components.size() && _components[c->_updateIndex] == c.get()) {
                _components[c->_updateIndex] = nullptr;
                --_liveComponents;
            }
            c->ExpireLife();
        }
        o->ExpireLife();
    }
    // Forgets an inspected template's root, so InspectTemplate builds a new one instead of
    // returning a dead pointer.
    std::erase_if(_inspected, [object](const auto& e) { return e.second == object; });
    std::unique_ptr<SceneObject> owned;
    if (object->_parent)
        owned = object->_parent->DetachChild(*object);
    else if (object->_scene)
        owned = object->_scene->DetachRoot(*object);
    // Kept in memory until the next FlushDestroyed, because one of this object's own methods may
    // be what called us.
    if (owned) _graveyard.push_back(std::move(owned));
}

void Engine::DestroyNow(Component* component) {
    if (!component || component->_destroyed) return;
    Component* c = component;
    c->StopAllRoutines();
    if (c->_live) {
        c->_live = false;
        Guarded(*c, "OnDisable", [c] { c->OnDisable(); });
    }
    // OnDisable may have destroyed this very component, and OnDestroy must not run twice.
    if (c->_destroyed) return;
    c->_destroyed = true;
    if (c->_created) Guarded(*c, "OnDestroy", [c] { c->OnDestroy(); });
    if (c->_updateIndex < _components.size() && _components[c->_updateIndex] == c) {
        _components[c->_updateIndex] = nullptr;
        --_liveComponents;
    }
    c->ExpireLife();
    SceneObject* owner = c->_owner;
    // If the owner is destroyed too, the component stays in its list and is freed with it.
    if (owner && !owner->IsDestroyed()) {
        auto& list = owner->_components;
        for (auto it = list.begin(); it != list.end(); ++it) {
            if (it->get() == c) {
                _componentGraveyard.push_back(std::move(*it));
                list.erase(it);
                break;
            }
        }
    }
}

void Engine::FlushDestroyed() {
    // Destruction may queue more destruction; drain until quiet.
    for (int pass = 0; pass < 16 && (!_destroyQueue.empty() || !_componentDestroyQueue.empty()); ++pass) {
        // The queue is emptied before the calls, so what their callbacks destroy lands in a fresh
        // queue for the next pass. Anything left after 16 passes waits for the next flush.
        auto components = std::move(_componentDestroyQueue);
        _componentDestroyQueue.clear();
        for (auto& ref : components) DestroyNow(ref.Get());
        auto objects = std::move(_destroyQueue);
        _destroyQueue.clear();
        for (auto& ref : objects) DestroyNow(ref.Get());
    }
    if (!_graveyard.empty() || !_componentGraveyard.empty()) {
        // Clears plain pointers to components that are about to be freed. Entries of the batch are
        // set to null and not erased, as RunFirstFrames may be walking it by index.
        std::erase_if(_firstFramePending, [](Component* c) { return c->_destroyed; });
        for (Component*& c : _firstFrameBatch)
            if (c && c->_destroyed) c = nullptr;
    }
    _graveyard.clear();
    _componentGraveyard.clear();
    // Closes the gaps once more than half the slots are empty: with 100 slots, 49 live components
    // set it off and 50 don't. Each component then learns its new slot.
    if (_components.size() > 64 && _liveComponents * 2 < _components.size()) {
        std::erase(_components, nullptr);
        for (std::size_t i = 0; i < _components.size(); ++i) _components[i]->_updateIndex = i;
    }
}

Scene& Engine::ActiveScene() {
    return *_activeScene;
}

std::vector<Scene*> Engine::LoadedScenes() {
    // Leaves out the inspection scene, so FindObject doesn't return objects made only to be looked
    // at.
    return {_activeScene.get(), _persistentScene.get()};
}

void Engine::KeepAcrossScenes(SceneObject& object) {
    // Scenes own roots only, so keeping a child keeps the whole tree above and below it.
    SceneObject* root = &object;
    while (root->_parent) root = root->_parent;
    if (root->_scene == _persistentScene.get() || root->IsDestroyed()) return;
    auto owned = root->_scene->DetachRoot(*root);
    if (!owned) return;
    _persistentScene->AdoptRoot(std::move(owned));
    // Each object has its own scene pointer, so the children need the new one as well.
    root->ForEachInHierarchy([this](SceneObject& o) { o._scene = _persistentScene.get(); });
}

void Engine::LoadSceneNow(const std::string& name) {
    // Switches at once, even in the middle of a frame; LoadScene waits for the end of it.
    SwitchScene(name);
}

void Engine::LoadScene(const std::string& name) {
    if (!_sceneManager.Has(name)) {
        Log::Error("Scene not found: " + name);
        return;
    }
    // Of several requests in one frame the last one wins.
    _pendingSwitch = name;
}

void Engine::LoadScene(int buildIndex) {
    const std::string* name = _sceneManager.NameOf(buildIndex);
    if (!name) {
        Log::Error("No scene with build index " + std::to_string(buildIndex));
        return;
    }
    LoadScene(*name);
}

std::shared_ptr<AsyncSceneLoad> Engine::LoadSceneAsync(const std::string& name) {
    // Takes the place of an earlier load, which is no longer acted on if it had not finished. The
    // caller gets an object even for an unknown name.
    _pendingLoad = std::make_shared<AsyncSceneLoad>();
    _pendingLoad->_sceneName = name;
    const int index = _sceneManager.BuildIndexOf(name);
    if (index < 0) {
        Log::Error("Scene not found: " + name);
        return _pendingLoad;
    }
    auto& def = _sceneManager._scenes[static_cast<std::size_t>(index)].definition;
    // Preparation is called for right away; the switch itself waits in ProcessSceneSwitch until
    // activation is allowed.
    if (def.prepare) def.prepare(_pendingLoad->_preparation);
    return _pendingLoad;
}

void Engine::ProcessSceneSwitch() {
    if (_pendingLoad && !_pendingLoad->_done && _pendingLoad->_allowActivation &&
        _sceneManager.Has(_pendingLoad->_sceneName)) {
        // The load object outlives the scene that asked for it until the next load replaces it.
        SwitchScene(_pendingLoad->_sceneName);
        _pendingLoad->_done = true;
    }
    if (_pendingSwitch) {
        // Cleared before the switch, so a LoadScene call made while the new scene wakes is kept
        // for the next frame.
        const std::string name = *std::exchange(_pendingSwitch, std::nullopt);
        SwitchScene(name);
    }
}

void Engine::SwitchScene(const std::string& name) {
    const int index = _sceneManager.BuildIndexOf(name);
    if (index < 0) {
        Log::Error("Scene not found: " + name);
        return;
    }
    // Services hear of it while the old scene is still whole.
    ForEachService([this](EngineService& s) { s.OnSceneUnloading(*_activeScene); });
    {
        auto roots = _activeScene->Roots();
        for (auto it = roots.rbegin(); it != roots.rend(); ++it) DestroyNow(*it);
    }
    // Frees the old objects while their Scene still exists; the next line replaces it.
    FlushDestroyed();
    _activeScene = std::make_unique<Scene>(name, index);
    // Assemble with every root held back, then activate the roots in order, so that OnCreate runs
    // on a complete scene.
    auto definition = _sceneManager._scenes[static_cast<std::size_t>(index)].definition;
    // While this is set, CreateObjectIn holds every new root of the scene and Instantiate leaves
    // its roots asleep.
    _assembling = _activeScene.get();
    try {
        if (definition.assemble) definition.assemble(*_activeScene);
    } catch (const std::exception& e) {
        // The switch goes on with whatever was built before the error.
        Log::Error("Scene " + name + " failed to assemble: " + e.what());
    }
    _assembling = nullptr;
    // Collected before any is woken, since callbacks may add or remove roots. Both scenes are
    // searched because assembly may have moved a root with KeepAcrossScenes.
    std::vector<Ref<SceneObject>> held;
    for (Scene* scene : LoadedScenes())
        for (SceneObject* root : scene->Roots())
            if (root->_held) held.emplace_back(root);
    for (auto& ref : held) {
        SceneObject* root = ref.Get();
        if (!root) continue;
        root->_held = false;
        if (root->_activeSelf) ActivateTree(*root);
    }
    ForEachService([this](EngineService& s) { s.OnSceneLoaded(*_activeScene); });
}

SceneObject* Engine::FindObject(std::string_view nameOrPath) {
    for (Scene* scene : LoadedScenes())
        if (SceneObject* o = scene->FindByPath(nameOrPath)) return o;
    // Used when no path matches: an active object with the name wins over an inactive one, even
    // one found earlier.
    SceneObject* inactiveMatch = nullptr;
    for (Scene* scene : LoadedScenes()) {
        for (SceneObject* root : scene->Roots()) {
            SceneObject* found = nullptr;
            root->ForEachInHierarchy([&](SceneObject& o) {
                // The walk can't be broken off, so after a match the remaining objects are passed
                // over here.
                if (found || o.IsDestroyed() || o.Name() != nameOrPath) return;
                if (o.IsActive())
                    found = &o;
                else if (!inactiveMatch)
                    inactiveMatch = &o;
            });
            if (found) return found;
        }
    }
    return inactiveMatch;
}

void Engine::NotifyAppPause(bool paused) {
    // Set first, so callbacks that ask IsPaused get the new answer.
    _app.paused = paused;
    const std::size_t count = _components.size();
    for (std::size_t i = 0; i < count; ++i) {
        Component* c = _components[i];
        if (c && c->_live) Guarded(*c, "OnAppPause", [c, paused] { c->OnAppPause(paused); });
    }
}

void Engine::NotifyAppQuit() {
    const std::size_t count = _components.size();
    for (std::size_t i = 0; i < count; ++i) {
        Component* c = _components[i];
        if (c && c->_live) Guarded(*c, "OnAppQuit", [c] { c->OnAppQuit(); });
    }
}

// Application facade.
void Application::SetTargetFrameRate(int fps) {
    // The facade keeps no state of its own: each call reads or writes the current engine's App(),
    // so an engine has to exist.
    Engine::Current().App().targetFrameRate = fps;
}
int Application::TargetFrameRate() {
    return Engine::Current().App().targetFrameRate;
}
void Application::SetNeverSleep(bool neverSleep) {
    Engine::Current().App().neverSleep = neverSleep;
}
bool Application::NeverSleep() {
    return Engine::Current().App().neverSleep;
}
bool Application::IsHeadless() {
    return Engine::Current().App().headless;
}
DevicePlatform Application::Platform() {
    return Engine::Current().App().platform;
}
const std::string& Application::InstallerName() {
    return Engine::Current().App().installerName;
}
void Application::SetInstallerName(std::string name) {
    Engine::Current().App().installerName = std::move(name);
}
NetworkReachability Application::InternetReachability() {
    return Engine::Current().App().reachability;
}
void Application::SetInternetReachability(NetworkReachability r) {
    Engine::Current().App().reachability = r;
}
bool Application::IsPaused() {
    return Engine::Current().App().paused;
}
void Application::Quit() {
    // Only raises a flag. Frame doesn't look at it, so the frame under way runs to its end.
    Engine::Current().App().quitRequested = true;
}
bool Application::IsQuitRequested() {
    return Engine::Current().App().quitRequested;
}

// Short forms.
SceneObject& CreateObject(std::string name, SceneObject* parent) {
    return Engine::Current().CreateObject(std::move(name), parent);
}
SceneObject* Instantiate(std::string_view templateName, SceneObject* parent, std::optional<Vec3> position,
                         std::optional<Quat> rotation) {
    return Engine::Current().Instantiate(templateName, parent, position, rotation);
}
SceneObject* Instantiate(const SceneObject& original, SceneObject* parent, std::optional<Vec3> position,
                         std::optional<Quat> rotation) {
    // A copy is built afresh from the template, so changes made to the original since then are not
    // carried over.
    if (original.TemplateName().empty()) {
        Log::Error("Only objects made by a template can be copied: " + original.Name());
        return nullptr;
    }
    return Engine::Current().Instantiate(original.TemplateName(), parent, position, rotation);
}
void Destroy(SceneObject* object) {
    Engine::Current().Destroy(object);
}
void Destroy(Component* component) {
    Engine::Current().Destroy(component);
}
void DestroyNow(SceneObject* object) {
    Engine::Current().DestroyNow(object);
}
void DestroyNow(Component* component) {
    Engine::Current().DestroyNow(component);
}
void KeepAcrossScenes(SceneObject& object) {
    Engine::Current().KeepAcrossScenes(object);
}

}  // namespace engine
