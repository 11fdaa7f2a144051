#pragma once
#include <cstdint>
#include <functional>
#include <string>

#include "engine/tween/Ease.h"

namespace engine {

class Object;
class TweenManager;
struct TweenData;
class Sequence;

enum class LoopType : std::uint8_t {
    Restart,      // every loop plays from the start value
    Yoyo,         // odd loops play backwards
    Incremental,  // every loop continues from where the last one ended
};

// The settings and controls shared by tweens and sequences. A handle is a small value that names
// its tween by id; once the tween is gone (completed or killed) every call on it is a no-op and the
// queries answer as for a dead tween. Settings chain: Tweens().Move(t, p, 1).SetEase(...).OnComplete(...).
template <class Self>
class TweenControls {
public:
    bool IsActive() const;
    bool IsPlaying() const;  // active and not paused
    // Ends the tween; with complete, it first jumps to its end value and calls OnComplete.
    void Kill(bool complete = false);
    void Complete() { Kill(true); }
    void Pause();
    void Play();
    // Seconds played, loops included, the delay not.
    float Elapsed() const;
    // One loop, or every loop (infinite for endless loops); the delay not included. 0 when dead.
    float Duration(bool includeLoops = true) const;

    Self& SetEase(Ease ease);
    Self& SetDelay(float seconds);
    // count: 1 plays once, -1 loops for ever.
    Self& SetLoops(int count, LoopType type = LoopType::Restart);
    // true: runs on unscaled time, so it keeps going while the game is paused by a time scale of 0.
    Self& SetUpdate(bool independentOfTimeScale);
    // The given end becomes an offset from the value at start.
    Self& SetRelative(bool relative = true);
    // Plays from the given value to the current one; the target jumps to the given value at once.
    // Call SetRelative first to make the given value an offset.
    Self& From();
    Self& SetId(std::string id);
    // The key that TweenManager::Kill(target) matches.
    Self& SetTarget(const void* target);
    // Ties the tween to an object's life: once the object is destroyed the tween is killed silently.
    Self& SetLink(const Object& object);

    Self& OnStart(std::function<void()> callback);     // once, when it starts after its delay
    Self& OnUpdate(std::function<void()> callback);    // every time it applies a value
    Self& OnComplete(std::function<void()> callback);  // when it reaches its end
    Self& OnKill(std::function<void()> callback);      // when it ends, completed or killed

protected:
    TweenControls() = default;
    TweenControls(TweenManager* manager, std::uint32_t slot, std::uint64_t serial)
        : _manager(manager), _slot(slot), _serial(serial) {}

    Self& Me() { return static_cast<Self&>(*this); }
    TweenData* Data() const;  // null once the tween is gone

    TweenManager* _manager = nullptr;
    std::uint32_t _slot = 0;
    std::uint64_t _serial = 0;

    friend class TweenManager;
    template <class>
    friend class TweenControls;
};

class Tween : public TweenControls<Tween> {
public:
    Tween() = default;
    Tween(const Sequence& sequence);  // a sequence nests like any tween

private:
    friend class TweenManager;
    using TweenControls::TweenControls;
};

// A timeline of tweens and callbacks that plays as one tween. Tweens added to it are owned by it:
// they no longer run on their own. Everything is added before the sequence starts (its first
// Advance after the delay); later additions are refused with a warning. The sequence's ease bends
// its whole timeline.
class Sequence : public TweenControls<Sequence> {
public:
    Sequence() = default;

    Sequence& Append(const Tween& tween);              // at the end of the timeline
    Sequence& Join(const Tween& tween);                // at the start of the last thing added
    Sequence& Insert(float time, const Tween& tween);  // at a time; may lengthen the timeline
    Sequence& Prepend(const Tween& tween);             // at 0, pushing everything later
    Sequence& AppendInterval(float seconds);
    Sequence& PrependInterval(float seconds);
    Sequence& AppendCallback(std::function<void()> callback);
    Sequence& InsertCallback(float time, std::function<void()> callback);

private:
    friend class TweenManager;
    friend class Tween;
    using TweenControls::TweenControls;
};

extern template class TweenControls<Tween>;
extern template class TweenControls<Sequence>;

}  // namespace engine
