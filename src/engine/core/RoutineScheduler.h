#pragma once
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "engine/core/Routine.h"

namespace engine {

class Component;

struct RoutineEntry {
    static constexpr std::size_t kNoSlot = static_cast<std::size_t>(-1);

    RoutineId id = 0;
    Component* owner = nullptr;           // cleared when the owner goes first
    std::size_t ownerSlot = kNoSlot;      // index in the owner's list, so leaving it is O(1)
    Routine::Handle root;                 // owned here
    std::vector<Routine::Handle> nested;  // awaited routines, innermost last; owned by their awaiters
    WaitKind wait = WaitKind::None;
    double until = 0;
    std::function<bool()> predicate;
    std::int64_t registeredFrame = 0;
    bool running = false;
    bool stopped = false;
    bool finished = false;

    Routine::Handle Top() const { return nested.empty() ? root : nested.back(); }
};

// Drives every routine: resumes them at the frame step their wait names. An id names its slot
// and the slot's generation, so looking one up is O(1) and a reused slot never answers for an old id.
class RoutineScheduler {
public:
    RoutineScheduler() = default;
    ~RoutineScheduler();
    RoutineScheduler(const RoutineScheduler&) = delete;
    RoutineScheduler& operator=(const RoutineScheduler&) = delete;

    RoutineHandle Start(Component& owner, Routine routine);
    void Stop(RoutineId id);
    bool IsRunning(RoutineId id) const;

    void ResumeTimed();       // frame step 4: time, realtime, next frame, until
    void ResumeEndOfFrame();  // frame step 8
    std::size_t Count() const { return _order.size(); }
    void StopAll();

    // The owner is going away: its routines no longer point back at it.
    static void ForgetOwner(std::vector<RoutineEntry*>& routines);

private:
    RoutineEntry* Find(RoutineId id) const;
    RoutineEntry& Allocate();
    void Drive(RoutineEntry& entry);
    void Finish(RoutineEntry& entry);
    void Collect();

    std::vector<std::unique_ptr<RoutineEntry>> _slots;
    std::vector<std::uint32_t> _generations;  // per slot, bumped on reuse
    std::vector<std::uint32_t> _free;         // slots ready for reuse
    std::vector<RoutineEntry*> _order;        // start order; resumed in it
    std::size_t _finishedInOrder = 0;         // finished entries still in _order
};

}  // namespace engine
