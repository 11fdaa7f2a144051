#pragma once
// Storage behind the tween handles; only the tween sources include it.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Object.h"
#include "engine/core/SceneObject.h"
#include "engine/math/Math.h"
#include "engine/tween/Ease.h"
#include "engine/tween/Tween.h"

namespace engine {

enum class TweenKind : std::uint8_t {
    Move,
    LocalMove,
    Jump,
    LocalJump,
    Rotate,
    LocalRotate,
    Scale,
    PunchScale,
    Path,
    Value,  // through a getter and setter
    Sequence,
};

// Reads and writes the value of a getter/setter tween, widened to four floats. Returns false when
// the game's accessor threw (already logged).
class TweenAccessor {
public:
    virtual ~TweenAccessor() = default;
    virtual bool Get(Vec4& value) = 0;
    virtual bool Set(const Vec4& value) = 0;
};

inline constexpr std::uint32_t kNoSlot = 0xFFFFFFFFu;

struct SequenceItem {
    double time = 0;
    std::uint32_t slot = kNoSlot;  // kNoSlot: a callback
    std::uint64_t serial = 0;
    std::function<void()> callback;
};

struct SequenceData {
    std::vector<SequenceItem> items;  // in the order they were added
    double lastAddedTime = 0;         // where Join puts the next tween
    double cursor = -1;               // timeline time last applied; -1 before a loop's first step
    double fired = -1;                // callbacks up to here have fired in this loop
};

struct TweenData {
    std::uint64_t serial = 0;  // 0: a free slot
    std::uint32_t slot = 0;
    TweenKind kind = TweenKind::Value;
    bool alive = false;
    bool started = false;
    bool delayDone = false;
    bool paused = false;
    bool independent = false;
    bool relative = false;
    bool fromCaptured = false;
    bool completeFired = false;
    bool nested = false;
    bool linked = false;
    bool bound = false;  // a transform tween: the object must still exist
    Ease ease = kDefaultEase;
    LoopType loopType = LoopType::Restart;
    int loops = 1;  // -1: endless
    int loop = 0;   // the loop last applied
    float duration = 0;
    float delay = 0;
    float delayElapsed = 0;
    double elapsed = 0;
    const void* target = nullptr;
    Ref<SceneObject> object;
    std::weak_ptr<char> link;
    // Before start, end (or qEnd) holds the value as given; Startup resolves relative and From.
    Vec4 start{0};
    Vec4 end{0};
    Quat qStart{1, 0, 0, 0};
    Quat qEnd{1, 0, 0, 0};
    float jumpPower = 0;
    int jumps = 1;
    int vibrato = 10;
    float elasticity = 1;
    std::vector<Vec3> path;  // after start: the start position first, then the given points
    std::unique_ptr<TweenAccessor> accessor;
    std::unique_ptr<SequenceData> sequence;
    std::function<void()> onStart, onUpdate, onComplete, onKill;
    std::string id;
};

}  // namespace engine
