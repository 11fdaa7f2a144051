#pragma once
#include <memory>
#include <unordered_map>
#include <vector>

#include "engine/core/Object.h"
#include "engine/core/Routine.h"

namespace engine {

class Component;

struct RoutineEntry {
    RoutineId id = 0;
    Component* owner = nullptr;
    Ref<Component> ownerRef;
    Routine::Handle root;
    std::vector<Routine::Handle> stack;  // innermost last; only the root frame is owned here
    WaitKind wait = WaitKind::None;
    double until = 0;
    std::function<bool()> predicate;
    std::int64_t registeredFrame = 0;
    bool running = false;
    bool stopped = false;
    bool finished = false;
};

// Drives every routine: resumes them at the frame step their wait names.
class RoutineScheduler {
public:
    RoutineScheduler() = default;
    ~RoutineScheduler();

    RoutineHandle Start(Component& owner, Routine routine);
    void Stop(RoutineId id);
    bool IsRunning(RoutineId id) const;

    void ResumeTimed();       // frame step 4: time, realtime, next frame, until
    void ResumeEndOfFrame();  // frame step 8
    std::size_t Count() const { return _entries.size(); }
    void StopAll();

private:
    void Drive(RoutineEntry& entry);
    void Finish(RoutineEntry& entry);
    void Collect();

    std::unordered_map<RoutineId, std::unique_ptr<RoutineEntry>> _entries;
    std::vector<RoutineEntry*> _order;  // start order; resumed in it
    RoutineId _nextId = 0;
    bool _needsCollect = false;
};

}  // namespace engine
