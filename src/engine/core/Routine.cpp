#include "engine/core/Routine.h"

#include <exception>

#include "engine/core/Component.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/RoutineScheduler.h"
#include "engine/core/SceneObject.h"

namespace engine {

void Routine::promise_type::unhandled_exception() {
    std::string what = "unknown exception";
    try {
        throw;
    } catch (const std::exception& e) {
        what = e.what();
    } catch (...) {
    }
    const std::string owner = entry && entry->ownerRef ? entry->ownerRef->Name() : "";
    Log::Error("Routine stopped by an error: " + what, owner);
    if (entry) entry->stopped = true;
}

void Routine::await_suspend(Handle parent) {
    RoutineEntry* entry = parent.promise().entry;
    _handle.promise().entry = entry;
    entry->stack.push_back(_handle);
    entry->wait = WaitKind::Nested;
}

void WaitAwaiter::await_suspend(Routine::Handle h) {
    RoutineEntry* entry = h.promise().entry;
    const TimeState& time = Engine::Current().GetTime();
    entry->wait = kind;
    entry->registeredFrame = time.frameCount;
    if (kind == WaitKind::Time) entry->until = time.gameTime + seconds;
    if (kind == WaitKind::Realtime) entry->until = time.realtime + seconds;
    entry->predicate = std::move(predicate);
}

RoutineScheduler::~RoutineScheduler() {
    StopAll();
}

RoutineHandle RoutineScheduler::Start(Component& owner, Routine routine) {
    if (!routine.IsValid()) return {};
    auto entry = std::make_unique<RoutineEntry>();
    entry->id = ++_nextId;
    entry->owner = &owner;
    entry->ownerRef = Ref<Component>(&owner);
    entry->root = routine.Release();
    entry->root.promise().entry = entry.get();
    entry->stack.push_back(entry->root);
    RoutineEntry& ref = *entry;
    _entries.emplace(ref.id, std::move(entry));
    _order.push_back(&ref);
    owner._routines.push_back(ref.id);
    // Runs at once up to its first wait, as a caller expects of a start.
    Drive(ref);
    return RoutineHandle{ref.id};
}

void RoutineScheduler::Drive(RoutineEntry& entry) {
    if (entry.stopped || entry.finished || entry.running) return;
    entry.running = true;
    while (!entry.stopped && !entry.stack.empty()) {
        Routine::Handle top = entry.stack.back();
        entry.wait = WaitKind::None;
        top.resume();
        if (entry.stopped) break;
        if (top.done()) {
            entry.stack.pop_back();
            continue;  // the awaiting routine goes on in the same frame
        }
        if (entry.wait == WaitKind::Nested) continue;
        break;
    }
    entry.running = false;
    if (entry.stopped || entry.stack.empty()) Finish(entry);
}

void RoutineScheduler::Finish(RoutineEntry& entry) {
    if (entry.finished) return;
    entry.finished = true;
    entry.stack.clear();
    if (entry.root) {
        auto root = std::exchange(entry.root, {});
        root.destroy();
    }
    if (Component* owner = entry.ownerRef.Get()) std::erase(owner->_routines, entry.id);
    _needsCollect = true;
}

void RoutineScheduler::Stop(RoutineId id) {
    auto it = _entries.find(id);
    if (it == _entries.end()) return;
    RoutineEntry& entry = *it->second;
    if (entry.finished) return;
    entry.stopped = true;
    // A routine that stops itself is torn down when it next suspends.
    if (!entry.running) Finish(entry);
}

bool RoutineScheduler::IsRunning(RoutineId id) const {
    auto it = _entries.find(id);
    return it != _entries.end() && !it->second->finished && !it->second->stopped;
}

void RoutineScheduler::ResumeTimed() {
    const TimeState& time = Engine::Current().GetTime();
    const std::size_t count = _order.size();
    for (std::size_t i = 0; i < count; ++i) {
        RoutineEntry& entry = *_order[i];
        if (entry.finished || entry.stopped || entry.running) continue;
        if (entry.registeredFrame >= time.frameCount) continue;  // waits begin counting next frame
        bool due = false;
        switch (entry.wait) {
            case WaitKind::Time:
                due = time.gameTime + 1e-9 >= entry.until;
                break;
            case WaitKind::Realtime:
                due = time.realtime + 1e-9 >= entry.until;
                break;
            case WaitKind::NextFrame:
                due = true;
                break;
            case WaitKind::Until: {
                try {
                    due = !entry.predicate || entry.predicate();
                } catch (const std::exception& e) {
                    Log::Error(std::string("Routine wait condition failed: ") + e.what());
                    entry.stopped = true;
                    Finish(entry);
                }
                break;
            }
            default:
                break;
        }
        if (due && !entry.finished) Drive(entry);
    }
    Collect();
}

void RoutineScheduler::ResumeEndOfFrame() {
    const TimeState& time = Engine::Current().GetTime();
    const std::size_t count = _order.size();
    for (std::size_t i = 0; i < count; ++i) {
        RoutineEntry& entry = *_order[i];
        if (entry.finished || entry.stopped || entry.running) continue;
        if (entry.wait != WaitKind::EndOfFrame) continue;
        if (entry.registeredFrame > time.frameCount) continue;
        Drive(entry);
    }
    Collect();
}

void RoutineScheduler::Collect() {
    if (!_needsCollect) return;
    _needsCollect = false;
    std::erase_if(_order, [](RoutineEntry* e) { return e->finished; });
    for (auto it = _entries.begin(); it != _entries.end();) {
        if (it->second->finished)
            it = _entries.erase(it);
        else
            ++it;
    }
}

void RoutineScheduler::StopAll() {
    for (RoutineEntry* e : _order) {
        e->stopped = true;
        if (!e->running) Finish(*e);
    }
    Collect();
}

}  // namespace engine
