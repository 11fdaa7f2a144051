/*
 * Runs coroutines as routines, each tracked by a RoutineEntry that the coroutine's promise points
 * to. Start runs one up to its first wait; an awaiter records in the entry what it waits for, and
 * the two Resume passes pick the entries that are due and hand them to Drive. Finish destroys the
 * coroutine and detaches it from its owner, while Collect later recycles the slot. Between those
 * two steps a finished entry still sits in _order, so code walking that list has to check its
 * flags.
 */
#include "engine/core/Routine.h"

#include <exception>

#include "engine/core/Component.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/RoutineScheduler.h"
#include "engine/core/SceneObject.h"

namespace engine {

// Called while the exception is still being handled, so a bare throw can recover its text.
// Stopping the shared entry ends the whole chain: an error in a nested routine does not reach the
// routine awaiting it.
void Routine::promise_type::unhandled_exception() {
    std::string what = "unknown exception";
    try {
        throw;
    } catch (const std::exception& e) {
        what = e.what();
    } catch (...) {
    }
    const std::string owner = entry && entry->owner ? entry->owner->Name() : "";
    Log::Error("Routine stopped by an error: " + what, owner);
    if (entry) entry->stopped = true;
}

// Only queues the child; it does not resume it. Suspending returns control to Drive, which sees
// the Nested wait and runs the child as the new top. Both share one entry, so stopping it stops
// both.
void Routine::await_suspend(Handle parent) {
    RoutineEntry* entry = parent.promise().entry;
    _handle.promise().entry = entry;
    entry->nested.push_back(_handle);
    entry->wait = WaitKind::Nested;
}

// The deadline is fixed here on the clock that matches the kind: Wait(0.5) at game time 2.0 sets
// until to 2.5.
void WaitAwaiter::await_suspend(Routine::Handle h) {
    RoutineEntry* entry = h.promise().entry;
    const TimeState& time = Engine::Current().GetTime();
    entry->wait = kind;
    entry->registeredFrame = time.frameCount;
    if (kind == WaitKind::Time) entry->until = time.gameTime + seconds;
    if (kind == WaitKind::Realtime) entry->until = time.realtime + seconds;
    entry->predicate = std::move(predicate);
}

// A coroutine handle frees nothing when it goes away, so the remaining coroutines must be
// destroyed explicitly.
RoutineScheduler::~RoutineScheduler() {
    StopAll();
}

// The low 32 bits of an id hold slot + 1 and the high bits the generation, so 0x100000003 is slot
// 2, generation 1. The +1 keeps 0 free to mean no routine.
RoutineEntry* RoutineScheduler::Find(RoutineId id) const {
    const std::uint64_t slot = (id & 0xFFFFFFFFu) - 1;
    if (id == 0 || slot >= _slots.size()) return nullptr;
    RoutineEntry* entry = _slots[slot].get();
    return entry->id == id ? entry : nullptr;
}

RoutineEntry& RoutineScheduler::Allocate() {
    std::uint32_t slot;
    if (!_free.empty()) {
        slot = _free.back();
        _free.pop_back();
        ++_generations[slot];
    } else {
        slot = static_cast<std::uint32_t>(_slots.size());
        // Allocated separately so that an entry keeps its address when _slots grows; _order, the
        // owner's list and the promises hold raw pointers to it.
        _slots.push_back(std::make_unique<RoutineEntry>());
        _generations.push_back(1);
    }
    RoutineEntry& entry = *_slots[slot];
    entry.id = (std::uint64_t(_generations[slot]) << 32) | (std::uint64_t(slot) + 1);
    return entry;
}

RoutineHandle RoutineScheduler::Start(Component& owner, Routine routine) {
    if (!routine.IsValid()) return {};
    RoutineEntry& entry = Allocate();
    entry.owner = &owner;
    entry.ownerSlot = owner._routines.size();
    owner._routines.push_back(&entry);
    // From here the entry owns the coroutine, and Finish destroys it.
    entry.root = routine.Release();
    entry.root.promise().entry = &entry;
    _order.push_back(&entry);
    const RoutineId id = entry.id;
    // Runs at once up to its first wait, as a caller expects of a start.
    Drive(entry);
    return RoutineHandle{id};
}

// Resumes the innermost routine and loops for as long as control merely passes between parent and
// child, so a child that never waits costs its parent no frame. The running flag blocks re-entry,
// since resuming a coroutine that is not suspended is undefined.
void RoutineScheduler::Drive(RoutineEntry& entry) {
    if (entry.stopped || entry.finished || entry.running) return;
    entry.running = true;
    bool done = false;
    while (!entry.stopped) {
        Routine::Handle top = entry.Top();
        entry.wait = WaitKind::None;
        top.resume();
        if (entry.stopped) break;
        if (top.done()) {
            if (entry.nested.empty()) {
                done = true;
                break;
            }
            // Only the handle is dropped; the child's frame belongs to the Routine object that the
            // parent awaits.
            entry.nested.pop_back();
            continue;  // the awaiting routine goes on in the same frame
        }
        if (entry.wait == WaitKind::Nested) continue;
        break;
    }
    entry.running = false;
    if (entry.stopped || done) Finish(entry);
}

// Marks the entry finished first, so destructors run by destroying the coroutine can call Stop on
// it without effect. Destroying the root also destroys nested routines, through the Routine
// objects held in its frame.
void RoutineScheduler::Finish(RoutineEntry& entry) {
    if (entry.finished) return;
    entry.finished = true;
    entry.nested.clear();
    entry.predicate = nullptr;
    if (entry.root) std::exchange(entry.root, {}).destroy();
    if (Component* owner = entry.owner) {
        auto& list = owner->_routines;
        if (entry.ownerSlot < list.size() && list[entry.ownerSlot] == &entry) {
            // Fills the gap with the last element: removing A from [A, B, C] leaves [C, B], with
            // C's ownerSlot now 0. Resume order is unaffected, as it comes from _order.
            list[entry.ownerSlot] = list.back();
            list[entry.ownerSlot]->ownerSlot = entry.ownerSlot;
            list.pop_back();
        }
        entry.owner = nullptr;
        entry.ownerSlot = RoutineEntry::kNoSlot;
    }
    ++_finishedInOrder;
}

// Only cuts the links; it does not stop the routines.
void RoutineScheduler::ForgetOwner(std::vector<RoutineEntry*>& routines) {
    for (RoutineEntry* entry : routines) {
        entry->owner = nullptr;
        entry->ownerSlot = RoutineEntry::kNoSlot;
    }
    routines.clear();
}

void RoutineScheduler::Stop(RoutineId id) {
    RoutineEntry* entry = Find(id);
    if (!entry || entry->finished) return;
    entry->stopped = true;
    // A routine that stops itself is torn down when it next suspends.
    if (!entry->running) Finish(*entry);
}

bool RoutineScheduler::IsRunning(RoutineId id) const {
    const RoutineEntry* entry = Find(id);
    return entry && !entry->finished && !entry->stopped;
}

void RoutineScheduler::ResumeTimed() {
    const TimeState& time = Engine::Current().GetTime();
    // Routines started during the pass lie beyond this count and have already run their first
    // step. Indexing is needed because their push_back may reallocate _order.
    const std::size_t count = _order.size();
    for (std::size_t i = 0; i < count; ++i) {
        RoutineEntry& entry = *_order[i];
        if (entry.finished || entry.stopped || entry.running) continue;
        if (entry.registeredFrame >= time.frameCount) continue;  // waits begin counting next frame
        bool due = false;
        switch (entry.wait) {
            case WaitKind::Time:
                // The tolerance absorbs rounding in summed time: ten steps of 0.1 add up to just
                // under 1.0 and still satisfy a one-second wait.
                due = time.gameTime + 1e-9 >= entry.until;
                break;
            case WaitKind::Realtime:
                due = time.realtime + 1e-9 >= entry.until;
                break;
            case WaitKind::NextFrame:
                due = true;
                break;
            case WaitKind::Until: {
                // The predicate runs outside the coroutine, so its exceptions would not reach
                // unhandled_exception.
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
        // Unlike ResumeTimed, this accepts waits set in the current frame: one set in frame 10
        // resumes at the end of frame 10. Awaiting EndOfFrame again during the pass lasts until
        // the next one, as each entry is visited once.
        if (entry.registeredFrame > time.frameCount) continue;
        Drive(entry);
    }
    Collect();
}

void RoutineScheduler::Collect() {
    if (_finishedInOrder == 0) return;
    _finishedInOrder = 0;
    // One pass over the live list; finished slots go back for reuse, their ids answer no more.
    std::erase_if(_order, [this](RoutineEntry* e) {
        if (!e->finished) return false;
        // Read before the entry is reset, which clears its id.
        const std::uint32_t slot = static_cast<std::uint32_t>((e->id & 0xFFFFFFFFu) - 1);
        *e = RoutineEntry{};
        _free.push_back(slot);
        return true;
    });
}

// A routine that is running now is only flagged; Drive finishes it once it suspends, and a later
// Collect recycles it.
void RoutineScheduler::StopAll() {
    for (RoutineEntry* e : _order) {
        e->stopped = true;
        if (!e->running) Finish(*e);
    }
    Collect();
}

}  // namespace engine
