/*
 * Implements the handles through which callers configure and steer tweens. A handle holds no tween
 * state: each call looks the tween up again through Data(), changes or reads the TweenData it
 * finds, and otherwise does nothing or returns a neutral value. Work that goes beyond setting a
 * field, such as killing, capturing a From value or building a sequence, is passed to the
 * TweenManager. SetDelay and SetLoops are refused for a nested tween, so they belong before it is
 * added to a sequence.
 */
#include "engine/tween/Tween.h"

#include <cmath>
#include <limits>
#include <string>

#include "engine/core/Log.h"
#include "engine/tween/TweenData.h"
#include "engine/tween/TweenManager.h"

namespace engine {

// The manager is tested for being live before it is dereferenced, because a handle keeps only a
// raw pointer and does not extend the manager's life. The pointer returned is meant for immediate
// use; no method here stores it.
template <class Self>
TweenData* TweenControls<Self>::Data() const {
    return TweenManager::IsLive(_manager) ? _manager->Find(_slot, _serial) : nullptr;
}

template <class Self>
bool TweenControls<Self>::IsActive() const {
    return Data() != nullptr;
}

// Only the pause flag is tested, so a tween still waiting out its delay counts as playing.
template <class Self>
bool TweenControls<Self>::IsPlaying() const {
    const TweenData* t = Data();
    return t && !t->paused;
}

template <class Self>
void TweenControls<Self>::Kill(bool complete) {
    if (TweenData* t = Data()) _manager->KillTween(*t, complete);
}

template <class Self>
void TweenControls<Self>::Pause() {
    if (TweenData* t = Data()) t->paused = true;
}

template <class Self>
void TweenControls<Self>::Play() {
    if (TweenData* t = Data()) t->paused = false;
}

template <class Self>
float TweenControls<Self>::Elapsed() const {
    const TweenData* t = Data();
    // A dead tween and one that has not yet played both give 0; IsActive() tells them apart.
    return t ? static_cast<float>(t->elapsed) : 0.0f;
}

template <class Self>
float TweenControls<Self>::Duration(bool includeLoops) const {
    const TweenData* t = Data();
    if (!t) return 0.0f;
    if (!includeLoops) return t->duration;
    // Endless loops are stored as a negative count, which would turn the product below into a
    // negative length. A zero-length tween stays at 0 however often it loops. A duration of 2 with
    // 3 loops gives 6.
    if (t->loops < 0) return t->duration > 0.0f ? std::numeric_limits<float>::infinity() : 0.0f;
    return t->duration * static_cast<float>(t->loops);
}

template <class Self>
Self& TweenControls<Self>::SetEase(Ease ease) {
    if (TweenData* t = Data()) t->ease = ease;
    return Me();
}

template <class Self>
Self& TweenControls<Self>::SetDelay(float seconds) {
    TweenData* t = Data();
    if (!t) return Me();
    // Once the delay has run out, a new value could no longer postpone the start, so the call
    // changes nothing.
    if (t->nested || t->delayDone) {
        Log::Warning("SetDelay on a tween that has started or sits in a sequence is ignored");
        return Me();
    }
    // The finite test is needed besides the sign test, since NaN compares false with everything
    // and would slip through as a delay.
    if (!std::isfinite(seconds) || seconds < 0.0f) {
        Log::Warning("SetDelay: " + std::to_string(seconds) + " seconds is not valid; using 0");
        seconds = 0.0f;
    }
    t->delay = seconds;
    return Me();
}

template <class Self>
Self& TweenControls<Self>::SetLoops(int count, LoopType type) {
    TweenData* t = Data();
    if (!t) return Me();
    if (t->nested) {
        Log::Warning("SetLoops on a tween inside a sequence is ignored");
        return Me();
    }
    // 0 quietly means one play, and -1 passes through as endless. Anything lower, such as -3, is
    // logged with its original value before it is replaced by 1.
    if (count == 0) count = 1;
    if (count < -1) {
        Log::Warning("SetLoops: " + std::to_string(count) + " is not a loop count; playing once");
        count = 1;
    }
    t->loops = count;
    t->loopType = type;
    return Me();
}

template <class Self>
Self& TweenControls<Self>::SetUpdate(bool independentOfTimeScale) {
    if (TweenData* t = Data()) t->independent = independentOfTimeScale;
    return Me();
}

template <class Self>
Self& TweenControls<Self>::SetRelative(bool relative) {
    TweenData* t = Data();
    if (!t) return Me();
    // After From the offset has already been used to work out the captured values, so switching
    // the flag then would come too late.
    if (t->started || t->fromCaptured) {
        Log::Warning("SetRelative on a tween that has started (or after From) is ignored");
        return Me();
    }
    t->relative = relative;
    return Me();
}

template <class Self>
Self& TweenControls<Self>::From() {
    if (TweenData* t = Data()) _manager->CaptureFrom(*t);
    return Me();
}

template <class Self>
Self& TweenControls<Self>::SetId(std::string id) {
    // The id is taken by value and moved, so a caller passing a temporary pays for no extra copy.
    if (TweenData* t = Data()) t->id = std::move(id);
    return Me();
}

template <class Self>
Self& TweenControls<Self>::SetTarget(const void* target) {
    if (TweenData* t = Data()) t->target = target;
    return Me();
}

template <class Self>
Self& TweenControls<Self>::SetLink(const Object& object) {
    if (TweenData* t = Data()) {
        // A later call replaces the earlier link; a tween follows one object at a time.
        t->link = object.LifeToken();
        t->linked = true;
    }
    return Me();
}

// Each event has room for one callback, here and in the three setters below: a second call
// replaces the first, and an empty function removes it.
template <class Self>
Self& TweenControls<Self>::OnStart(std::function<void()> callback) {
    if (TweenData* t = Data()) t->onStart = std::move(callback);
    return Me();
}

template <class Self>
Self& TweenControls<Self>::OnUpdate(std::function<void()> callback) {
    if (TweenData* t = Data()) t->onUpdate = std::move(callback);
    return Me();
}

template <class Self>
Self& TweenControls<Self>::OnComplete(std::function<void()> callback) {
    if (TweenData* t = Data()) t->onComplete = std::move(callback);
    return Me();
}

template <class Self>
Self& TweenControls<Self>::OnKill(std::function<void()> callback) {
    if (TweenData* t = Data()) t->onKill = std::move(callback);
    return Me();
}

// The member templates are defined only in this source file and the header declares both
// instantiations extern, so other files link against these two. They must stay below the
// definitions, as members defined later would not be instantiated. A new handle type needs its own
// line here and in the header.
template class TweenControls<Tween>;
template class TweenControls<Sequence>;

// Copies the handle, not the timeline: both handles name the same sequence afterwards, so killing
// through one ends it for the other too.
Tween::Tween(const Sequence& sequence) : TweenControls(sequence._manager, sequence._slot, sequence._serial) {}

// Like the other builders below, this checks only that the sequence is alive and leaves the
// placing to AddToSequence. A dead sequence ignores the call but is still returned, so a chain can
// go on.
Sequence& Sequence::Append(const Tween& tween) {
    if (TweenData* s = Data())
        _manager->AddToSequence(*s, TweenManager::SequencePlace::Append, 0, &tween, {});
    return *this;
}

Sequence& Sequence::Join(const Tween& tween) {
    if (TweenData* s = Data()) _manager->AddToSequence(*s, TweenManager::SequencePlace::Join, 0, &tween, {});
    return *this;
}

Sequence& Sequence::Insert(float time, const Tween& tween) {
    if (TweenData* s = Data())
        _manager->AddToSequence(*s, TweenManager::SequencePlace::Insert, time, &tween, {});
    return *this;
}

Sequence& Sequence::Prepend(const Tween& tween) {
    if (TweenData* s = Data())
        _manager->AddToSequence(*s, TweenManager::SequencePlace::Prepend, 0, &tween, {});
    return *this;
}

// An interval has no tween, hence the null; its length travels in the argument that Insert uses
// for a time.
Sequence& Sequence::AppendInterval(float seconds) {
    if (TweenData* s = Data())
        _manager->AddToSequence(*s, TweenManager::SequencePlace::AppendInterval, seconds, nullptr, {});
    return *this;
}

Sequence& Sequence::PrependInterval(float seconds) {
    if (TweenData* s = Data())
        _manager->AddToSequence(*s, TweenManager::SequencePlace::PrependInterval, seconds, nullptr, {});
    return *this;
}

Sequence& Sequence::AppendCallback(std::function<void()> callback) {
    if (TweenData* s = Data())
        _manager->AddToSequence(*s, TweenManager::SequencePlace::AppendCallback, 0, nullptr,
                                std::move(callback));
    return *this;
}

Sequence& Sequence::InsertCallback(float time, std::function<void()> callback) {
    if (TweenData* s = Data())
        _manager->AddToSequence(*s, TweenManager::SequencePlace::InsertCallback, time, nullptr,
                                std::move(callback));
    return *this;
}

}  // namespace engine
