/*
 * Tweens live in pooled slots: a creation call fills a slot, puts it on the active list and
 * returns a handle made of slot and serial. Each frame Advance spends the delay, then GotoElapsed
 * reads the start values on the first step, turns elapsed time into a loop and a position, and has
 * the eased value written to the target. Ending a tween just flags it; Recycle frees flagged slots
 * later, when no callback is running, so references held further up the stack stay valid.
 * Callbacks may therefore kill or create tweens, and code that has invoked one checks the alive
 * flag before going on.
 */
#include "engine/tween/TweenManager.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <exception>
#include <limits>
#include <string>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/tween/TweenCurves.h"
#include "engine/tween/TweenData.h"

namespace engine {
namespace {

// Managers alive right now: a handle checks its manager here before touching it, so a handle
// that outlives its engine reads as dead instead of dangling.
std::vector<const TweenManager*>& LiveManagers() {
    // A function-local static is built on first use, so a manager constructed during static
    // initialization still finds the list ready.
    static std::vector<const TweenManager*> managers;
    return managers;
}

// Serials are unique across managers, so a recycled slot never answers to an old handle.
std::uint64_t gNextSerial = 1;

// Narrow values are padded with zeros before this test, and zero is finite, so unused components
// can't make a value fail.
bool Finite(const Vec4& v) {
    return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z) && std::isfinite(v.w);
}
bool Finite(const Quat& q) {
    return std::isfinite(q.w) && std::isfinite(q.x) && std::isfinite(q.y) && std::isfinite(q.z);
}

// The Widen overloads fill components from x upwards and Narrow reads them back from the same
// places, so a value survives the round trip. A new value type needs both.
Vec4 Widen(float v) {
    return {v, 0, 0, 0};
}
Vec4 Widen(const Vec2& v) {
    return {v.x, v.y, 0, 0};
}
Vec4 Widen(const Vec3& v) {
    return {v, 0};
}
Vec4 Widen(const Color& c) {
    return {c.r, c.g, c.b, c.a};
}

// The primary template has no body, and T can't be deduced from the argument, so callers name the
// type and one without a specialization doesn't build.
template <class T>
T Narrow(const Vec4& v);
template <>
float Narrow<float>(const Vec4& v) {
    return v.x;
}
template <>
Vec2 Narrow<Vec2>(const Vec4& v) {
    return {v.x, v.y};
}
template <>
Vec3 Narrow<Vec3>(const Vec4& v) {
    return {v.x, v.y, v.z};
}
template <>
Color Narrow<Color>(const Vec4& v) {
    return {v.x, v.y, v.z, v.w};
}

// The exception pointer is null when something other than a std::exception was thrown; the message
// then carries no reason. The accessors return false after logging, and that false is what makes
// the manager stop the tween.
void LogThrown(const char* what, const std::exception* e) {
    Log::Error(std::string("Tween ") + what + " failed" +
               (e ? std::string(": ") + e->what() : std::string()) + "; the tween is stopped");
}

// Lets the manager handle every value type as a Vec4. The game's exceptions are caught here and
// become a false return, so they don't unwind through a frame pass.
template <class T>
class TypedAccessor final : public TweenAccessor {
public:
    TypedAccessor(std::function<T()> get, std::function<void(T)> set)
        : _get(std::move(get)), _set(std::move(set)) {}

    bool Get(Vec4& value) override {
        if (!_get) return true;  // no getter: the caller's fallback stands
        try {
            value = Widen(_get());
            return true;
        } catch (const std::exception& e) {
            LogThrown("getter", &e);
        } catch (...) {
            LogThrown("getter", nullptr);
        }
        return false;
    }
    bool Set(const Vec4& value) override {
        // A missing setter counts as success, so the tween keeps running and its callbacks still
        // come at the right times.
        if (!_set) return true;
        try {
            _set(Narrow<T>(value));
            return true;
        } catch (const std::exception& e) {
            LogThrown("setter", &e);
        } catch (...) {
            LogThrown("setter", nullptr);
        }
        return false;
    }

private:
    std::function<T()> _get;
    std::function<void(T)> _set;
};

// A float with no owner: it starts at `from` and reports every value to its callback.
class VirtualAccessor final : public TweenAccessor {
public:
    VirtualAccessor(float from, std::function<void(float)> onUpdate)
        : _from(from), _onUpdate(std::move(onUpdate)) {}
    // Set doesn't change the stored start, so this reads the same value however far the tween has
    // got.
    bool Get(Vec4& value) override {
        value = Widen(_from);
        return true;
    }
    bool Set(const Vec4& value) override {
        if (!_onUpdate) return true;
        try {
            _onUpdate(value.x);
            return true;
        } catch (const std::exception& e) {
            LogThrown("update callback", &e);
        } catch (...) {
            LogThrown("update callback", nullptr);
        }
        return false;
    }

private:
    float _from;
    std::function<void(float)> _onUpdate;
};

// Exact at both ends, so a finished tween holds its end value bit for bit.
Vec4 Mix(const Vec4& a, const Vec4& b, float s) {
    if (s == 1.0f) return b;
    if (s == 0.0f) return a;
    // The factor may lie outside 0..1, through an overshooting ease or incremental loops, and the
    // line then extends past its ends: from 2 to 5 with s = 2.5 gives 2 + 3 * 2.5 = 9.5.
    return a + (b - a) * s;
}

// delta^k for a whole number of loops, through angle and axis.
Quat PowRotation(const Quat& delta, int k) {
    const float angle = glm::angle(delta);
    // A turn this small has no dependable axis, so it counts as no turn. The negated comparison
    // also sends a NaN angle this way.
    if (k == 0 || !(std::abs(angle) > 1e-7f)) return Quat(1, 0, 0, 0);
    // Whole loops multiply the angle and keep the axis: a 90° delta with k = 3 is 270° about the
    // same axis.
    return glm::angleAxis(angle * static_cast<float>(k), glm::axis(delta));
}

// Rotation quaternions a and -a are the same turn; the shortest way goes towards whichever of b and
// -b is nearer. A half turn is a tie: rounding in the Euler conversion leaves the dot product a hair
// either side of zero, so within the tolerance the end is kept as given and the turn follows the
// written angles (a lid opened by +180° about x swings that way and closes back the same way).
constexpr float kHalfTurnTie = 1e-4f;

Quat Nearer(const Quat& a, const Quat& b) {
    // A dot product of -0.5 flips b; one of -0.00005 is within the tie tolerance and leaves b as
    // written.
    return glm::dot(a, b) < -kHalfTurnTie ? -b : b;
}

// glm::slerp would re-decide the hemisphere itself and undo the tie-break.
Quat Slerp(const Quat& a, const Quat& b, float t) {
    const float c = glm::dot(a, b);
    // For nearly equal rotations the sine below comes close to zero, so a normalized straight
    // blend replaces the division.
    if (c > 0.9995f) return glm::normalize(a + (b - a) * t);
    // Rounding can push a dot product just outside -1..1, where acos returns NaN. Callers have
    // passed the end through Nearer, so theta stays at or barely above 90° and its sine is well
    // away from zero.
    const float theta = std::acos(std::clamp(c, -1.0f, 1.0f));
    const float s = std::sin(theta);
    return glm::normalize((a * std::sin((1.0f - t) * theta) + b * std::sin(t * theta)) / s);
}

bool IsRotation(TweenKind kind) {
    return kind == TweenKind::Rotate || kind == TweenKind::LocalRotate;
}

std::string Describe(float value) {
    return std::to_string(value);
}

}  // namespace

TweenManager::TweenManager() {
    LiveManagers().push_back(this);
}

TweenManager::~TweenManager() {
    // From here on IsLive answers false for this address, which turns handles that still point to
    // it dead.
    std::erase(LiveManagers(), this);
}

// Compares addresses and doesn't dereference the pointer, so a dangling one may be passed. If a
// later manager reuses the address, the old handle still fails in Find because serials don't
// repeat.
bool TweenManager::IsLive(const TweenManager* manager) {
    if (!manager) return false;
    const auto& live = LiveManagers();
    return std::find(live.begin(), live.end(), manager) != live.end();
}

// The high bits of a slot pick the chunk and the low bits the entry, so kChunkSize has to be 1 <<
// kChunkBits. With 8 bits, slot 300 would be entry 44 of chunk 1. Chunks are separate allocations,
// so a TweenData reference survives growth of the pool. There is no bounds check: the slot must
// already be in use or known to exist.
TweenData& TweenManager::At(std::uint32_t slot) {
    return _chunks[slot >> kChunkBits][slot & (kChunkSize - 1)];
}
const TweenData& TweenManager::At(std::uint32_t slot) const {
    return _chunks[slot >> kChunkBits][slot & (kChunkSize - 1)];
}

TweenData* TweenManager::Find(std::uint32_t slot, std::uint64_t serial) {
    // Free slots carry serial 0, so a zero serial must not match. The range test also turns away
    // kNoSlot, which lets callers pass callback items of a sequence straight in.
    if (serial == 0 || slot >= _slotCount) return nullptr;
    TweenData& t = At(slot);
    // A killed tween keeps its serial until Recycle frees it; the alive test hides it from handles
    // in the meantime.
    return t.serial == serial && t.alive ? &t : nullptr;
}
const TweenData* TweenManager::Find(std::uint32_t slot, std::uint64_t serial) const {
    if (serial == 0 || slot >= _slotCount) return nullptr;
    const TweenData& t = At(slot);
    return t.serial == serial && t.alive ? &t : nullptr;
}

TweenData& TweenManager::NewTween(TweenKind kind, float duration, const char* what) {
    std::uint32_t slot;
    if (!_free.empty()) {
        slot = _free.back();
        _free.pop_back();
    } else {
        // A new chunk is added when every entry of the existing ones has been handed out once and
        // none is free.
        if (_slotCount == _chunks.size() * kChunkSize)
            _chunks.push_back(std::make_unique<TweenData[]>(kChunkSize));
        slot = _slotCount++;
    }
    // The entry holds default values here, either from a new chunk or from the reset in Free, so
    // only fields that differ are set.
    TweenData& t = At(slot);
    t.slot = slot;
    t.serial = gNextSerial++;
    t.kind = kind;
    t.alive = true;
    // A sequence plays its timeline at an even pace unless told otherwise; the default ease would
    // bend the timing of everything in it.
    if (kind == TweenKind::Sequence) t.ease = Ease::Linear;
    // A duration of 0 is valid and means the tween finishes on its first step.
    if (!std::isfinite(duration) || duration < 0.0f) {
        Log::Warning(std::string(what) + " tween: duration " + Describe(duration) + " is not valid; using 0");
        duration = 0.0f;
    }
    t.duration = duration;
    // New tweens go to the end of the list; loops that fix their count beforehand rely on this to
    // leave them out.
    _active.push_back(slot);
    return t;
}

Tween TweenManager::HandleOf(const TweenData& t) {
    return Tween(this, t.slot, t.serial);
}

void TweenManager::Free(std::uint32_t slot) {
    TweenData& t = At(slot);
    if (t.serial == 0) return;
    // Children go with their sequence. The serial comparison skips a child whose slot has since
    // been freed or given to another tween.
    if (t.sequence)
        for (const SequenceItem& item : t.sequence->items)
            if (item.slot != kNoSlot && At(item.slot).serial == item.serial) Free(item.slot);
    // Assigning a fresh value destroys the callbacks, accessor and sequence data with whatever
    // they captured, and sets the serial to 0, which marks the slot free.
    t = TweenData{};
    _free.push_back(slot);
}

void TweenManager::Recycle() {
    // During a callback, callers up the stack still hold tween references and indexes into the
    // active list, so the request stays pending until a later call.
    if (!_compactPending || _callbackDepth > 0) return;
    _compactPending = false;
    // Freeing a sequence here can free slots that come later in the same list, hence the test for
    // serial 0 first. A nested tween leaves the list but keeps its slot.
    std::erase_if(_active, [this](std::uint32_t slot) {
        TweenData& t = At(slot);
        if (t.serial == 0) return true;  // freed with its sequence
        if (t.nested) return true;       // its sequence owns it now
        if (t.alive) return false;
        Free(slot);
        return true;
    });
}

// ---- creation ----------------------------------------------------------------------------------

Tween TweenManager::TransformTween(TweenKind kind, Transform& transform, float duration, const char* what) {
    TweenData& t = NewTween(kind, duration, what);
    SceneObject& owner = transform.Owner();
    // The target is the owning object, not the transform; Kill and IsTweening look up the owner in
    // the same way, so the two must stay in step.
    t.target = &owner;
    t.object = Ref<SceneObject>(&owner);
    t.bound = true;
    return HandleOf(t);
}

namespace {
// A non-finite end turns the tween into one that holds still: it still runs and calls back.
void SetEnd(TweenData& t, const Vec4& end, const char* what) {
    if (Finite(end)) {
        t.end = end;
        return;
    }
    Log::Error(std::string(what) +
               " tween: the end value is not a finite number; the target stays where it is");
    // A zero offset marked relative resolves to the current value in Startup, so start and end
    // come out equal.
    t.end = Vec4(0);
    t.relative = true;
}
void SetEnd(TweenData& t, const Quat& end, const char* what) {
    const float len = glm::length(end);
    // A quaternion of almost no length has no direction to normalize, so it is refused along with
    // non-finite ones.
    if (Finite(end) && len > 1e-6f) {
        t.qEnd = end / len;
        return;
    }
    Log::Error(std::string(what) + " tween: the end rotation is not valid; the target keeps its rotation");
    // Identity as a relative turn leaves the current rotation unchanged when Startup multiplies
    // the two.
    t.qEnd = Quat(1, 0, 0, 0);
    t.relative = true;
}
Quat FromEuler(const Vec3& degrees) {
    // Bad angles become a NaN quaternion, so SetEnd rejects them and logs under the name of the
    // calling tween.
    if (!Finite(Vec4(degrees, 0))) return Quat(std::numeric_limits<float>::quiet_NaN(), 0, 0, 0);
    return math::Euler(degrees);
}
}  // namespace

Tween TweenManager::Move(Transform& transform, const Vec3& end, float duration) {
    Tween h = TransformTween(TweenKind::Move, transform, duration, "Move");
    // The slot was filled a line earlier, so At is enough and the serial check in Find isn't
    // needed.
    SetEnd(At(h._slot), Vec4(end, 0), "Move");
    return h;
}

Tween TweenManager::LocalMove(Transform& transform, const Vec3& end, float duration) {
    Tween h = TransformTween(TweenKind::LocalMove, transform, duration, "LocalMove");
    SetEnd(At(h._slot), Vec4(end, 0), "LocalMove");
    return h;
}

namespace {
void SetJump(TweenData& t, const Vec3& end, float jumpPower, int numJumps, const char* what) {
    SetEnd(t, Vec4(end, 0), what);
    if (!std::isfinite(jumpPower)) {
        Log::Warning(std::string(what) + " tween: jump power is not a finite number; using 0");
        // With zero power the hop term vanishes and the jump becomes a plain move to the end.
        jumpPower = 0;
    }
    if (numJumps < 1) {
        Log::Warning(std::string(what) + " tween: " + std::to_string(numJumps) + " jumps; using 1");
        numJumps = 1;
    }
    t.jumpPower = jumpPower;
    t.jumps = numJumps;
}
}  // namespace

Tween TweenManager::Jump(Transform& transform, const Vec3& end, float jumpPower, int numJumps,
                         float duration) {
    Tween h = TransformTween(TweenKind::Jump, transform, duration, "Jump");
    SetJump(At(h._slot), end, jumpPower, numJumps, "Jump");
    return h;
}

Tween TweenManager::LocalJump(Transform& transform, const Vec3& end, float jumpPower, int numJumps,
                              float duration) {
    Tween h = TransformTween(TweenKind::LocalJump, transform, duration, "LocalJump");
    SetJump(At(h._slot), end, jumpPower, numJumps, "LocalJump");
    return h;
}

Tween TweenManager::Rotate(Transform& transform, const Quat& end, float duration) {
    Tween h = TransformTween(TweenKind::Rotate, transform, duration, "Rotate");
    SetEnd(At(h._slot), end, "Rotate");
    return h;
}

Tween TweenManager::Rotate(Transform& transform, const Vec3& eulerDegrees, float duration) {
    return Rotate(transform, FromEuler(eulerDegrees), duration);
}

Tween TweenManager::LocalRotate(Transform& transform, const Quat& end, float duration) {
    Tween h = TransformTween(TweenKind::LocalRotate, transform, duration, "LocalRotate");
    SetEnd(At(h._slot), end, "LocalRotate");
    return h;
}

Tween TweenManager::LocalRotate(Transform& transform, const Vec3& eulerDegrees, float duration) {
    return LocalRotate(transform, FromEuler(eulerDegrees), duration);
}

Tween TweenManager::Scale(Transform& transform, const Vec3& end, float duration) {
    Tween h = TransformTween(TweenKind::Scale, transform, duration, "Scale");
    SetEnd(At(h._slot), Vec4(end, 0), "Scale");
    return h;
}

Tween TweenManager::Scale(Transform& transform, float end, float duration) {
    return Scale(transform, Vec3(end), duration);
}

Tween TweenManager::PunchScale(Transform& transform, const Vec3& punch, float duration, int vibrato,
                               float elasticity) {
    Tween h = TransformTween(TweenKind::PunchScale, transform, duration, "PunchScale");
    TweenData& t = At(h._slot);
    if (Finite(Vec4(punch, 0))) {
        // For a punch, end holds an offset from the starting scale, not a scale to reach; Startup
        // and ApplyAt both depend on that.
        t.end = Vec4(punch, 0);
    } else {
        Log::Error("PunchScale tween: the punch is not a finite number; the scale stays as it is");
        t.end = Vec4(0);
    }
    if (vibrato < 1) {
        Log::Warning("PunchScale tween: vibrato " + std::to_string(vibrato) + " is not valid; using 1");
        vibrato = 1;
    }
    // Written as a negated range so that NaN fails it too.
    if (!(elasticity >= 0.0f && elasticity <= 1.0f)) {
        Log::Warning("PunchScale tween: elasticity " + Describe(elasticity) + " is outside 0..1; clamped");
        // Finite values go to the nearer limit, so 1.5 becomes 1 and -0.2 becomes 0; NaN and the
        // infinities become 1.
        elasticity = std::isfinite(elasticity) ? std::clamp(elasticity, 0.0f, 1.0f) : 1.0f;
    }
    t.vibrato = vibrato;
    t.elasticity = elasticity;
    return h;
}

Tween TweenManager::Path(Transform& transform, std::vector<Vec3> points, float duration) {
    Tween h = TransformTween(TweenKind::Path, transform, duration, "Path");
    TweenData& t = At(h._slot);
    // Good points move forward in their original order; what lies from here to the end is the
    // number dropped.
    const auto bad =
        std::remove_if(points.begin(), points.end(), [](const Vec3& p) { return !Finite(Vec4(p, 0)); });
    if (bad != points.end()) {
        Log::Error("Path tween: " + std::to_string(points.end() - bad) +
                   " points are not finite numbers; skipped");
        points.erase(bad, points.end());
    }
    // Startup still inserts the object's position, so the curve has one point by the time it is
    // sampled.
    if (points.empty()) Log::Warning("Path tween has no points; the object holds its place");
    t.path = std::move(points);
    return h;
}

Tween TweenManager::ValueTween(const void* target, std::unique_ptr<TweenAccessor> accessor, const Vec4& end,
                               float duration, const char* what) {
    TweenData& t = NewTween(TweenKind::Value, duration, what);
    // The target is an identity to compare against and isn't dereferenced. Such a tween outlives
    // its target unless it is linked or killed.
    t.target = target;
    t.accessor = std::move(accessor);
    SetEnd(t, end, what);
    return HandleOf(t);
}

// The type_identity_t wrappers keep the accessors out of deduction, so T comes from the end value
// alone and plain lambdas convert to the function types.
template <class T>
Tween TweenManager::To(const void* target, std::type_identity_t<std::function<T()>> getter,
                       std::type_identity_t<std::function<void(T)>> setter, const T& end, float duration) {
    if (!getter) Log::Warning("To tween without a getter: it starts at its end value");
    if (!setter) Log::Warning("To tween without a setter: it only times its callbacks");
    return ValueTween(target, std::make_unique<TypedAccessor<T>>(std::move(getter), std::move(setter)),
                      Widen(end), duration, "To");
}

// The template body is in this source file, so each type callers use has to be instantiated here.
// A new one also needs Widen and Narrow.
template Tween TweenManager::To<float>(const void*, std::function<float()>, std::function<void(float)>,
                                       const float&, float);
template Tween TweenManager::To<Vec2>(const void*, std::function<Vec2()>, std::function<void(Vec2)>,
                                      const Vec2&, float);
template Tween TweenManager::To<Vec3>(const void*, std::function<Vec3()>, std::function<void(Vec3)>,
                                      const Vec3&, float);
template Tween TweenManager::To<Color>(const void*, std::function<Color()>, std::function<void(Color)>,
                                       const Color&, float);

Tween TweenManager::Fade(const void* target, std::function<float()> getter, std::function<void(float)> setter,
                         float endAlpha, float duration) {
    return To<float>(target, std::move(getter), std::move(setter), endAlpha, duration);
}

Tween TweenManager::ColorTo(const void* target, std::function<engine::Color()> getter,
                            std::function<void(engine::Color)> setter, const engine::Color& end,
                            float duration) {
    return To<engine::Color>(target, std::move(getter), std::move(setter), end, duration);
}

Tween TweenManager::Float(const void* target, std::function<float()> getter,
                          std::function<void(float)> setter, float end, float duration) {
    return To<float>(target, std::move(getter), std::move(setter), end, duration);
}

Tween TweenManager::Float(const void* target, float from, float to, float duration,
                          std::function<void(float)> onUpdate) {
    if (!std::isfinite(from)) {
        Log::Error("Float tween: the start value is not a finite number; starting at the end value");
        // With a NaN start and an end of 5 the callback receives 5 throughout. If both are bad,
        // the start is 0 and SetEnd makes the end a zero offset, so it receives 0.
        from = std::isfinite(to) ? to : 0.0f;
    }
    return ValueTween(target, std::make_unique<VirtualAccessor>(from, std::move(onUpdate)), Widen(to),
                      duration, "Float");
}

engine::Sequence TweenManager::Sequence() {
    // The duration starts at zero, and a sequence still at zero finishes on its first step.
    TweenData& t = NewTween(TweenKind::Sequence, 0.0f, "Sequence");
    t.sequence = std::make_unique<SequenceData>();
    return engine::Sequence(this, t.slot, t.serial);
}

// ---- values ------------------------------------------------------------------------------------

bool TweenManager::TargetAlive(const TweenData& t) const {
    // Only a transform tween needs its object and only a linked tween needs its link; a plain
    // value tween passes both tests.
    if (t.bound && !t.object) return false;
    if (t.linked && t.link.expired()) return false;
    return true;
}

// Fills either the value or the rotation according to the kind, so callers initialize both. False
// means the object is gone or the getter threw.
bool TweenManager::ReadCurrent(TweenData& t, Vec4& value, Quat& rotation) {
    if (t.kind == TweenKind::Sequence) return true;
    if (t.kind == TweenKind::Value) {
        value = t.end;  // what a tween without a getter starts from
        return t.accessor && t.accessor->Get(value);
    }
    SceneObject* o = t.object.Get();
    if (!o) return false;
    const Transform& tr = o->GetTransform();
    switch (t.kind) {
        case TweenKind::Move:
        case TweenKind::Jump:
        case TweenKind::Path:
            value = Vec4(tr.Position(), 0);
            break;
        case TweenKind::LocalMove:
        case TweenKind::LocalJump:
            value = Vec4(tr.LocalPosition(), 0);
            break;
        case TweenKind::Rotate:
            rotation = tr.Rotation();
            break;
        case TweenKind::LocalRotate:
            rotation = tr.LocalRotation();
            break;
        case TweenKind::Scale:
        case TweenKind::PunchScale:
            value = Vec4(tr.LocalScale(), 0);
            break;
        default:
            break;
    }
    return true;
}

// Maps kinds to properties exactly as ReadCurrent does. A new kind has to be added to both, or its
// start would be read from one property and written to another.
bool TweenManager::Write(TweenData& t, const Vec4& value, const Quat& rotation) {
    if (t.kind == TweenKind::Sequence) return true;
    if (t.kind == TweenKind::Value) return t.accessor && t.accessor->Set(value);
    SceneObject* o = t.object.Get();
    if (!o) return false;
    Transform& tr = o->GetTransform();
    const Vec3 v(value);
    switch (t.kind) {
        case TweenKind::Move:
        case TweenKind::Jump:
        case TweenKind::Path:
            tr.SetPosition(v);
            break;
        case TweenKind::LocalMove:
        case TweenKind::LocalJump:
            tr.SetLocalPosition(v);
            break;
        case TweenKind::Rotate:
            tr.SetRotation(rotation);
            break;
        case TweenKind::LocalRotate:
            tr.SetLocalRotation(rotation);
            break;
        case TweenKind::Scale:
        case TweenKind::PunchScale:
            tr.SetLocalScale(v);
            break;
        default:
            break;
    }
    return true;
}

void TweenManager::Startup(TweenData& t) {
    // Set before any game code runs, so From called inside OnStart is refused.
    t.started = true;
    // From has already fixed both ends; reading again would replace the captured start.
    if (!t.fromCaptured && t.kind != TweenKind::Sequence) {
        Vec4 current(0);
        Quat rotation(1, 0, 0, 0);
        if (!ReadCurrent(t, current, rotation)) {
            // OnKill isn't called when a tween ends because its target can't be read or written.
            MarkDead(t, false);
            return;
        }
        if (IsRotation(t.kind)) {
            t.qStart = rotation;
            // Multiplying the offset on the right turns about the object's own axes, not those of
            // the space it is measured in.
            if (t.relative) t.qEnd = glm::normalize(rotation * t.qEnd);
        } else if (t.kind == TweenKind::Path) {
            t.start = current;
            if (t.relative)
                for (Vec3& p : t.path) p += Vec3(current);
            // Inserted after the offsets are added, or the start itself would be shifted. At x = 1
            // with a relative point x = 2, the path becomes 1, 3.
            t.path.insert(t.path.begin(), Vec3(current));
        } else {
            t.start = current;
            // A punch is left out because ApplyAt adds its start; adding it here as well would
            // count the scale twice.
            if (t.relative && t.kind != TweenKind::PunchScale) t.end = current + t.end;
        }
    }
    Invoke(t, &TweenData::onStart, "OnStart");
}

void TweenManager::CaptureFrom(TweenData& t) {
    if (t.started || t.fromCaptured) {
        Log::Warning("From() on a tween that has already started is ignored");
        return;
    }
    if (t.kind == TweenKind::Sequence || t.kind == TweenKind::Path || t.kind == TweenKind::PunchScale) {
        Log::Warning("From() does not apply to sequences, paths or punches; ignored");
        return;
    }
    // A tween whose target is gone is left as it is; the next pass that reaches it ends it.
    if (!TargetAlive(t)) return;
    Vec4 current(0);
    Quat rotation(1, 0, 0, 0);
    if (!ReadCurrent(t, current, rotation)) {
        MarkDead(t, false);
        return;
    }
    if (IsRotation(t.kind)) {
        const Quat given = t.qEnd;
        t.qEnd = rotation;
        t.qStart = t.relative ? glm::normalize(rotation * given) : given;
    } else {
        // The given value becomes the start and the current one the end. At 5 with From 2 the
        // tween runs 2 to 5; if relative, it runs 7 to 5.
        const Vec4 given = t.end;
        t.end = current;
        t.start = t.relative ? current + given : given;
    }
    t.fromCaptured = true;
    // The start is written at once, so the target doesn't show its old value while a delay runs.
    if (!Write(t, t.start, t.qStart)) MarkDead(t, false);
}

TweenManager::LoopPoint TweenManager::Locate(const TweenData& t, double elapsed) const {
    // Without this an empty duration would divide by zero below. It finishes in loop 0 even when
    // the tween is endless.
    if (!(t.duration > 0.0f)) return {0, 0.0, true};
    const double d = t.duration;
    // The end is reported as the full length of the last loop, not the start of the next. With
    // duration 2 and 3 loops, elapsed 7 gives loop 2 at position 2.
    if (t.loops > 0 && elapsed >= d * t.loops) return {t.loops - 1, d, true};
    double loop = std::floor(elapsed / d);
    double pos = elapsed - loop * d;
    // Rounding in the division can leave the position a whole loop off or slightly negative; these
    // steps bring it back into range. Normally, duration 2 and elapsed 5 give loop 2 at position
    // 1.
    if (pos >= d) {
        pos -= d;
        loop += 1;
    }
    if (pos < 0) pos = 0;
    // An endless tween can outgrow an int. The cap keeps the cast defined and leaves room for the
    // loop + 1 in GotoElapsed.
    loop = std::min(loop, static_cast<double>(INT_MAX - 1));
    return {static_cast<int>(loop), pos, false};
}

bool TweenManager::ApplyAt(TweenData& t, int loop, double pos) {
    const float linear = t.duration > 0.0f ? static_cast<float>(pos / t.duration) : 1.0f;
    // Odd loops feed the ease mirrored time, so the way back retraces the same curve: a quarter
    // into loop 1 equals three quarters into loop 0. An even number of loops ends at the start
    // value.
    const bool backward = t.loopType == LoopType::Yoyo && (loop % 2) == 1;
    const float e = EaseValue(t.ease, backward ? 1.0f - linear : linear);
    const int increments = t.loopType == LoopType::Incremental ? loop : 0;
    // Each finished incremental loop adds one full span: from 0 to 10, halfway through loop 2 with
    // linear ease, s is 2.5 and the value 25.
    const float s = e + static_cast<float>(increments);
    Vec4 value = t.start;
    Quat rotation = t.qStart;
    switch (t.kind) {
        case TweenKind::Rotate:
        case TweenKind::LocalRotate: {
            const Quat to = Nearer(t.qStart, t.qEnd);
            if (increments == 0) {
                // The ends are returned as stored, without the sign flip or rounding of Slerp.
                rotation = e == 1.0f ? t.qEnd : (e == 0.0f ? t.qStart : Slerp(t.qStart, to, e));
            } else {
                // The delta satisfies start * delta = end. Whole loops are raised on the start
                // first and the current loop's share follows; both turn about the same axis, so
                // loops join without a jump.
                const Quat delta = glm::normalize(glm::inverse(t.qStart) * to);
                const Quat base = t.qStart * PowRotation(delta, increments);
                rotation = glm::normalize(base * Slerp(Quat(1, 0, 0, 0), delta, e));
            }
            break;
        }
        case TweenKind::Jump:
        case TweenKind::LocalJump:
            value = Mix(t.start, t.end, s);
            // The hop is added on top of the straight move. An ease that overshoots carries the
            // position past the end but leaves the hop at its limit.
            value.y += t.jumpPower * tweencurves::JumpHop(std::clamp(e, 0.0f, 1.0f), t.jumps);
            break;
        case TweenKind::PunchScale:
            // Uses the eased value without the loop count, so repeated punches don't add up.
            value = t.start + t.end * tweencurves::PunchWave(e, t.duration, t.vibrato, t.elasticity);
            break;
        case TweenKind::Path: {
            Vec3 p = tweencurves::CatmullRom(t.path, std::clamp(e, 0.0f, 1.0f));
            // Later loops continue from where the path ended: if it runs from x = 0 to x = 4, loop
            // 2 is shifted by 8.
            if (increments != 0 && !t.path.empty())
                p += (t.path.back() - t.path.front()) * static_cast<float>(increments);
            value = Vec4(p, 0);
            break;
        }
        default:
            value = Mix(t.start, t.end, s);
            break;
    }
    if (Write(t, value, rotation)) return true;
    MarkDead(t, false);
    return false;
}

// Returns true just when the tween has finished and is still alive, which tells Advance to end it.
// False covers both still running and already dead.
bool TweenManager::GotoElapsed(TweenData& t, double elapsed, bool forceFinish) {
    if (!t.alive) return false;
    // Startup waits for the first step, so the start value is read after the delay and includes
    // changes made during it.
    if (!t.started) {
        Startup(t);
        if (!t.alive) return false;
    }
    elapsed = std::max(0.0, elapsed);
    LoopPoint to = Locate(t, elapsed);
    if (forceFinish && !to.finished) {
        // Endless loops finish at the end of the loop they are in.
        to.pos = t.duration;
        to.finished = true;
    }
    // Time past the end is dropped: duration 2, 3 loops and elapsed 7 store 6.
    if (to.finished) elapsed = static_cast<double>(t.duration) * (to.loop + 1);
    if (t.kind == TweenKind::Sequence) {
        MoveSequence(t, to);
        if (!t.alive) return false;
    } else if (!ApplyAt(t, to.loop, to.pos)) {
        return false;
    }
    // Stored before the callbacks run, so they see the position just applied.
    t.elapsed = elapsed;
    t.loop = to.loop;
    Invoke(t, &TweenData::onUpdate, "OnUpdate");
    if (!t.alive) return false;
    if (!to.finished) {
        // A step back out of the finished state lets OnComplete fire again at the next finish.
        t.completeFired = false;
        return false;
    }
    if (!t.completeFired) {
        // Set before the call, so a step made from inside OnComplete doesn't fire it a second
        // time.
        t.completeFired = true;
        Invoke(t, &TweenData::onComplete, "OnComplete");
    }
    return t.alive;
}

// ---- callbacks and ending ----------------------------------------------------------------------

void TweenManager::Invoke(TweenData& t, std::function<void()> TweenData::*callback, const char* what) {
    std::function<void()>& stored = t.*callback;
    if (!stored) return;
    // Called from a local so a callback can replace itself (or kill its own tween) safely.
    std::function<void()> fn = std::move(stored);
    // A moved-from std::function has no guaranteed state, and the test after the call needs a
    // reliable empty. Being empty also keeps a step made inside the callback from calling it
    // again.
    stored = nullptr;
    const std::uint64_t serial = t.serial;
    // A raised depth holds back Recycle and Advance, so this tween's storage isn't reset under the
    // running callback.
    ++_callbackDepth;
    try {
        fn();
    } catch (const std::exception& e) {
        Log::Error(std::string("Tween ") + what + " callback failed: " + e.what(),
                   t.object ? t.object->Name() : t.id);
    } catch (...) {
        Log::Error(std::string("Tween ") + what + " callback failed", t.object ? t.object->Name() : t.id);
    }
    --_callbackDepth;
    // The callback goes back unless it installed a replacement or the slot no longer holds this
    // tween.
    if (t.serial == serial && !(t.*callback)) t.*callback = std::move(fn);
}

void TweenManager::MarkDead(TweenData& t, bool notify) {
    if (!t.alive) return;
    // Cleared before any callback, so a kill made from OnKill returns at once and doesn't repeat
    // the work.
    t.alive = false;
    _compactPending = true;
    if (t.sequence)
        for (std::size_t i = 0; i < t.sequence->items.size(); ++i) {
            const SequenceItem& item = t.sequence->items[i];
            if (TweenData* child = Find(item.slot, item.serial))
                MarkDead(*child, notify && TargetAlive(*child));
        }
    if (notify) Invoke(t, &TweenData::onKill, "OnKill");
}

void TweenManager::KillTween(TweenData& t, bool complete) {
    if (!t.alive) return;
    if (!TargetAlive(t)) {
        MarkDead(t, false);
        return;
    }
    if (complete) {
        // Completing skips what is left of the delay.
        t.delayDone = true;
        // Duration 2 with 3 loops goes to 6. An endless tween stays at its current time, and the
        // forced finish takes it to the end of that loop.
        const double total = t.loops > 0 ? static_cast<double>(t.duration) * t.loops : t.elapsed;
        GotoElapsed(t, total, true);
        if (!t.alive) return;  // ended by its own callbacks, which already said so
    }
    MarkDead(t, true);
}

int TweenManager::KillNested(TweenData& sequence, const std::function<bool(const TweenData&)>& match,
                             bool complete) {
    int count = 0;
    for (std::size_t i = 0; i < sequence.sequence->items.size() && sequence.alive; ++i) {
        // Copied, because the kill below runs callbacks that may reallocate the list.
        const SequenceItem item = sequence.sequence->items[i];
        TweenData* child = Find(item.slot, item.serial);
        if (!child) continue;
        // A matching sequence takes its children with it and counts once; the search goes inside
        // just those that don't match.
        if (match(*child)) {
            KillTween(*child, complete);
            ++count;
        } else if (child->kind == TweenKind::Sequence) {
            count += KillNested(*child, match, complete);
        }
    }
    return count;
}

int TweenManager::KillMatching(const std::function<bool(const TweenData&)>& match, bool complete) {
    int count = 0;
    // The count is fixed first, so tweens created by callbacks during the sweep aren't killed by
    // it.
    const std::size_t n = _active.size();
    for (std::size_t i = 0; i < n; ++i) {
        TweenData& t = At(_active[i]);
        // Nested tweens are reached through their sequence, which keeps them from being counted
        // twice.
        if (!t.alive || t.nested) continue;
        if (match(t)) {
            KillTween(t, complete);
            ++count;
        } else if (t.kind == TweenKind::Sequence) {
            count += KillNested(t, match, complete);
        }
    }
    return count;
}

void TweenManager::KillAll(bool complete) {
    KillMatching([](const TweenData&) { return true; }, complete);
}

int TweenManager::Kill(const void* target, bool complete) {
    // Null is the default target, so without this test every tween without one would match.
    if (!target) return 0;
    return KillMatching([target](const TweenData& t) { return t.target == target; }, complete);
}

int TweenManager::Kill(const Transform* transform, bool complete) {
    return transform ? Kill(static_cast<const void*>(&transform->Owner()), complete) : 0;
}

int TweenManager::KillById(std::string_view id, bool complete) {
    // Tweens without an id hold an empty string, so an empty id would match all of them.
    if (id.empty()) return 0;
    return KillMatching([id](const TweenData& t) { return t.id == id; }, complete);
}

bool TweenManager::IsTweening(const void* target) const {
    if (!target) return false;
    // Depth-first over sequences, without allocating.
    struct Walk {
        const TweenManager& m;
        const void* target;
        bool Any(const TweenData& t) const {
            // Paused and still delayed tweens count as tweening; being alive is the only state
            // asked for.
            if (!t.alive) return false;
            if (t.target == target) return true;
            if (!t.sequence) return false;
            for (const SequenceItem& item : t.sequence->items)
                if (const TweenData* child = m.Find(item.slot, item.serial); child && Any(*child))
                    return true;
            return false;
        }
    } walk{*this, target};
    for (std::uint32_t slot : _active) {
        const TweenData& t = At(slot);
        if (!t.nested && walk.Any(t)) return true;
    }
    return false;
}

bool TweenManager::IsTweening(const Transform* transform) const {
    return transform && IsTweening(static_cast<const void*>(&transform->Owner()));
}

// A sequence counts as one, whatever it contains. Killed tweens awaiting Recycle are left out.
std::size_t TweenManager::ActiveCount() const {
    std::size_t count = 0;
    for (std::uint32_t slot : _active) {
        const TweenData& t = At(slot);
        if (t.alive && !t.nested) ++count;
    }
    return count;
}

// ---- the frame ---------------------------------------------------------------------------------

void TweenManager::Advance(float scaledDt, float unscaledDt) {
    // A pass inside a pass would move tweens twice in one frame.
    if (_advancing || _callbackDepth > 0) {
        Log::Error("Tweens advanced from inside a tween callback; skipped");
        return;
    }
    // Negative, NaN and infinite steps become 0, so a bad frame time leaves tweens where they are.
    if (!(scaledDt >= 0.0f) || !std::isfinite(scaledDt)) scaledDt = 0.0f;
    if (!(unscaledDt >= 0.0f) || !std::isfinite(unscaledDt)) unscaledDt = 0.0f;
    _advancing = true;
    // Done before the count is taken, because removal shifts the indexes the loop uses.
    Recycle();
    // Tweens started by callbacks during this pass land after `count` and first move next time.
    const std::size_t count = _active.size();
    for (std::size_t i = 0; i < count; ++i) {
        TweenData& t = At(_active[i]);
        if (!t.alive || t.nested || t.paused) continue;
        if (!TargetAlive(t)) {
            MarkDead(t, false);
            continue;
        }
        float dt = t.independent ? unscaledDt : scaledDt;
        if (!t.delayDone) {
            t.delayElapsed += dt;
            if (t.delayElapsed < t.delay) continue;
            // The part of the frame beyond the delay goes to the tween: delay 0.5, 0.4 already
            // waited and a step of 0.2 leave about 0.1.
            dt = t.delayElapsed - t.delay;
            t.delayDone = true;
        }
        // A finished tween ends here, so OnKill follows OnComplete.
        if (GotoElapsed(t, t.elapsed + dt, false)) MarkDead(t, true);
    }
    _advancing = false;
    Recycle();
}

TweenManager& Tweens(Engine& engine) {
    // The service is created on the first request for an engine, and later calls get the same
    // manager.
    if (auto* service = engine.Service<TweenService>()) return service->Manager();
    return engine.AddService(std::make_unique<TweenService>()).Manager();
}

TweenManager& Tweens() {
    return Tweens(Engine::Current());
}

}  // namespace engine
