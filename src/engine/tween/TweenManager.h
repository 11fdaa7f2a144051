#pragma once
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "engine/core/EngineService.h"
#include "engine/math/Math.h"
#include "engine/tween/Ease.h"
#include "engine/tween/Tween.h"

namespace engine {

class Engine;
class Transform;
struct TweenData;
class TweenAccessor;
enum class TweenKind : std::uint8_t;

// Runs every tween of one engine. The engine advances it once per frame, after the routines.
//
// Transform tweens are keyed by the transform's owner object and die silently (no callback) once
// it is destroyed. Getter/setter tweens take an explicit key, which may be null, and can be tied to
// an object's life with SetLink.
//
// Start values are read when a tween starts (its first Advance after the delay), unless From was
// used. Callbacks may kill or complete any tween, including their own, and may start new tweens;
// a tween started during Advance first moves on the next Advance. Main thread only.
class TweenManager {
public:
    TweenManager();
    ~TweenManager();
    TweenManager(const TweenManager&) = delete;
    TweenManager& operator=(const TweenManager&) = delete;

    // Once per frame; a tween with SetUpdate(true) follows the unscaled time.
    void Advance(float scaledDt, float unscaledDt);

    void KillAll(bool complete = false);
    // Every tween of a key, nested ones included (their sequence plays on without them).
    // Returns how many were ended. A null key matches nothing.
    int Kill(const void* target, bool complete = false);
    int Kill(const Transform* transform, bool complete = false);  // keyed by the owner object
    int Complete(const void* target) { return Kill(target, true); }
    int Complete(const Transform* transform) { return Kill(transform, true); }
    int KillById(std::string_view id, bool complete = false);
    bool IsTweening(const void* target) const;
    bool IsTweening(const Transform* transform) const;
    // Tweens and sequences running on their own (tweens nested in a sequence are not counted).
    std::size_t ActiveCount() const;

    // Transform tweens.
    Tween Move(Transform& transform, const Vec3& end, float duration);
    Tween LocalMove(Transform& transform, const Vec3& end, float duration);
    // Hops to end: jumpPower is the height of each hop above the straight line, numJumps the hops.
    Tween Jump(Transform& transform, const Vec3& end, float jumpPower, int numJumps, float duration);
    Tween LocalJump(Transform& transform, const Vec3& end, float jumpPower, int numJumps, float duration);
    // Rotations turn the shortest way; a half turn, which has none, turns the way it was written
    // (from angles a to a + (180, 0, 0) swings forward about x, and back again the same way).
    Tween Rotate(Transform& transform, const Quat& end, float duration);
    Tween Rotate(Transform& transform, const Vec3& eulerDegrees, float duration);
    Tween LocalRotate(Transform& transform, const Quat& end, float duration);
    Tween LocalRotate(Transform& transform, const Vec3& eulerDegrees, float duration);
    Tween Scale(Transform& transform, const Vec3& end, float duration);
    Tween Scale(Transform& transform, float end, float duration);
    // Swings the local scale by up to punch and back to where it was. vibrato: swings per second;
    // elasticity 0..1: how far a swing goes past the start the other way.
    Tween PunchScale(Transform& transform, const Vec3& punch, float duration, int vibrato = 10,
                     float elasticity = 1.0f);
    // A Catmull-Rom curve in world space from the position at start through every point, each
    // segment taking an equal share of the time.
    Tween Path(Transform& transform, std::vector<Vec3> points, float duration);

    // Getter/setter tweens.
    Tween Fade(const void* target, std::function<float()> getter, std::function<void(float)> setter,
               float endAlpha, float duration);
    Tween ColorTo(const void* target, std::function<engine::Color()> getter,
                  std::function<void(engine::Color)> setter, const engine::Color& end, float duration);
    Tween Float(const void* target, std::function<float()> getter, std::function<void(float)> setter,
                float end, float duration);
    // A float that exists only for its callback.
    Tween Float(const void* target, float from, float to, float duration,
                std::function<void(float)> onUpdate);
    // For float, Vec2, Vec3 and Color.
    template <class T>
    Tween To(const void* target, std::type_identity_t<std::function<T()>> getter,
             std::type_identity_t<std::function<void(T)>> setter, const T& end, float duration);
    template <class T>
    Tween To(std::type_identity_t<std::function<T()>> getter,
             std::type_identity_t<std::function<void(T)>> setter, const T& end, float duration) {
        return To<T>(nullptr, std::move(getter), std::move(setter), end, duration);
    }

    engine::Sequence Sequence();

private:
    template <class>
    friend class TweenControls;
    friend class engine::Sequence;

    struct LoopPoint {
        int loop = 0;
        double pos = 0;
        bool finished = false;
    };

    static bool IsLive(const TweenManager* manager);

    TweenData* Find(std::uint32_t slot, std::uint64_t serial);
    const TweenData* Find(std::uint32_t slot, std::uint64_t serial) const;
    TweenData& At(std::uint32_t slot);
    const TweenData& At(std::uint32_t slot) const;
    TweenData& NewTween(TweenKind kind, float duration, const char* what);
    Tween HandleOf(const TweenData& t);
    Tween TransformTween(TweenKind kind, Transform& transform, float duration, const char* what);
    Tween ValueTween(const void* target, std::unique_ptr<TweenAccessor> accessor, const Vec4& end,
                     float duration, const char* what);
    void Recycle();
    void Free(std::uint32_t slot);

    // Life and time.
    bool TargetAlive(const TweenData& t) const;
    void Startup(TweenData& t);
    void CaptureFrom(TweenData& t);
    LoopPoint Locate(const TweenData& t, double elapsed) const;
    bool GotoElapsed(TweenData& t, double elapsed, bool forceFinish);
    bool ApplyAt(TweenData& t, int loop, double pos);
    bool ReadCurrent(TweenData& t, Vec4& value, Quat& rotation);
    bool Write(TweenData& t, const Vec4& value, const Quat& rotation);
    void KillTween(TweenData& t, bool complete);
    void MarkDead(TweenData& t, bool notify);
    int KillMatching(const std::function<bool(const TweenData&)>& match, bool complete);
    int KillNested(TweenData& sequence, const std::function<bool(const TweenData&)>& match, bool complete);
    void Invoke(TweenData& t, std::function<void()> TweenData::*callback, const char* what);

    // Sequences.
    enum class SequencePlace {
        Append,
        Join,
        Insert,
        Prepend,
        AppendInterval,
        PrependInterval,
        AppendCallback,
        InsertCallback
    };
    void AddToSequence(TweenData& sequence, SequencePlace place, float time, const Tween* tween,
                       std::function<void()> callback);
    double ChildLength(const TweenData& child) const;
    double TimelineAt(const TweenData& sequence, int loop, double pos) const;
    void MoveSequence(TweenData& sequence, const LoopPoint& to);
    void SequenceMoveTo(TweenData& sequence, double time, bool fire);
    void SequenceRewind(TweenData& sequence);
    void GotoChild(TweenData& child, double local);

    static constexpr std::uint32_t kChunkBits = 8;
    static constexpr std::uint32_t kChunkSize = 1u << kChunkBits;
    std::vector<std::unique_ptr<TweenData[]>> _chunks;
    std::uint32_t _slotCount = 0;
    std::vector<std::uint32_t> _free;
    std::vector<std::uint32_t> _active;  // top-level tweens in creation order
    bool _compactPending = false;        // a tween died or was nested since the last compaction
    bool _advancing = false;
    int _callbackDepth = 0;
};

extern template Tween TweenManager::To<float>(const void*, std::function<float()>, std::function<void(float)>,
                                              const float&, float);
extern template Tween TweenManager::To<Vec2>(const void*, std::function<Vec2()>, std::function<void(Vec2)>,
                                             const Vec2&, float);
extern template Tween TweenManager::To<Vec3>(const void*, std::function<Vec3()>, std::function<void(Vec3)>,
                                             const Vec3&, float);
extern template Tween TweenManager::To<Color>(const void*, std::function<Color()>, std::function<void(Color)>,
                                              const Color&, float);

// Drives one engine's tweens in the frame, after navigation and animation, before the camera rig.
class TweenService : public EngineService {
public:
    const char* ServiceName() const override { return "Tweens"; }
    void AdvanceMotion(float dt, float unscaledDt) override { _tweens.Advance(dt, unscaledDt); }
    TweenManager& Manager() { return _tweens; }

private:
    TweenManager _tweens;
};

// The engine's tween manager; the first call adds its service.
TweenManager& Tweens(Engine& engine);
TweenManager& Tweens();  // of the current engine

}  // namespace engine
