/*
 * Keeps one process-wide list of callbacks, sorted into kinds by a tag, and runs those of one kind
 * on request. Registration hands out an id that RemoveHook takes back. The runners copy the
 * matching entries under the mutex and call them after it is released, so a callback can add or
 * remove hooks without a deadlock. A std::exception from a callback is logged and the run goes on
 * with the next one.
 */
#include "engine/platform/PlatformHooks.h"

#include "engine/core/Log.h"

#include <algorithm>
#include <exception>
#include <mutex>
#include <string>
#include <vector>

namespace engine::platform {
namespace {

enum class HookKind { Event, World, Overlay, Shutdown };

// The one callback that matches the kind is filled in and the other two stay empty, so a runner
// must pick entries by kind before it calls them.
struct Hook {
    int id = 0;
    HookKind kind = HookKind::Event;
    int order = 0;
    EventHook onEvent;
    DrawHook onDraw;
    std::function<void()> onShutdown;
};

struct Registry {
    std::mutex mutex;
    std::vector<Hook> hooks;
    // Ids start at 1 because the registration functions return 0 for an empty callback; a removed
    // id is not handed out again.
    int nextId = 1;
};

// The registry is built on first use, so hooks can be registered even while other static objects
// are still being set up.
Registry& GetRegistry() {
    static Registry registry;
    return registry;
}

// All kinds share the one sorted list. Event, world and shutdown hooks keep order 0 and so run as
// registered; overlays added with orders 100 and then 10 run 10 first.
int Add(Hook hook) {
    Registry& registry = GetRegistry();
    std::lock_guard lock(registry.mutex);
    const int id = registry.nextId++;
    hook.id = id;
    registry.hooks.push_back(std::move(hook));
    // Overlay passes run by order, stable so equal orders keep their registration order.
    std::stable_sort(registry.hooks.begin(), registry.hooks.end(),
                     [](const Hook& a, const Hook& b) { return a.order < b.order; });
    return id;
}

// Hooks may add or remove hooks while they run, so each run walks a copy.
std::vector<Hook> Snapshot(HookKind kind) {
    Registry& registry = GetRegistry();
    std::lock_guard lock(registry.mutex);
    std::vector<Hook> result;
    for (const Hook& hook : registry.hooks) {
        if (hook.kind == kind) result.push_back(hook);
    }
    return result;
}

}  // namespace

int AddEventHook(EventHook hook) {
    if (!hook) return 0;
    Hook entry;
    entry.kind = HookKind::Event;
    entry.onEvent = std::move(hook);
    return Add(std::move(entry));
}

int AddWorldPass(DrawHook hook) {
    if (!hook) return 0;
    Hook entry;
    entry.kind = HookKind::World;
    entry.onDraw = std::move(hook);
    return Add(std::move(entry));
}

int AddOverlayPass(DrawHook hook, int order) {
    if (!hook) return 0;
    Hook entry;
    entry.kind = HookKind::Overlay;
    entry.order = order;
    entry.onDraw = std::move(hook);
    return Add(std::move(entry));
}

int AddShutdownHook(std::function<void()> hook) {
    if (!hook) return 0;
    Hook entry;
    entry.kind = HookKind::Shutdown;
    entry.onShutdown = std::move(hook);
    return Add(std::move(entry));
}

// An id that is not in the list, 0 included, changes nothing. A run already under way still calls
// the removed hook, because it walks its own copy.
void RemoveHook(int id) {
    Registry& registry = GetRegistry();
    std::lock_guard lock(registry.mutex);
    std::erase_if(registry.hooks, [id](const Hook& hook) { return hook.id == id; });
}

namespace hooks {

bool DispatchEvent(const SDL_Event& event) {
    for (const Hook& hook : Snapshot(HookKind::Event)) {
        try {
            // The first hook to return true ends the walk, so later ones do not see the event. A
            // hook that throws counts as not having swallowed it.
            if (hook.onEvent(event)) return true;
        } catch (const std::exception& error) {
            Log::Error(std::string("Event hook failed: ") + error.what());
        }
    }
    return false;
}

namespace {
void RunDraw(HookKind kind, const DrawContext& context) {
    for (const Hook& hook : Snapshot(kind)) {
        try {
            hook.onDraw(context);
        } catch (const std::exception& error) {
            Log::Error(std::string("Draw pass failed: ") + error.what());
        }
    }
}
}  // namespace

void RunWorldPasses(const DrawContext& context) {
    RunDraw(HookKind::World, context);
}
void RunOverlayPasses(const DrawContext& context) {
    RunDraw(HookKind::Overlay, context);
}

void RunShutdown() {
    for (const Hook& hook : Snapshot(HookKind::Shutdown)) {
        try {
            hook.onShutdown();
        } catch (const std::exception& error) {
            Log::Error(std::string("Shutdown hook failed: ") + error.what());
        }
        // The hook is removed even when it threw, so a second run does not call it again.
        RemoveHook(hook.id);
    }
}

}  // namespace hooks
}  // namespace engine::platform
