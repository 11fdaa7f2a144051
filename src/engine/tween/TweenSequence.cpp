// The sequence timeline of TweenManager: adding to a sequence and playing it.
#include <algorithm>
#include <cmath>
#include <string>

#include "engine/core/Log.h"
#include "engine/tween/TweenData.h"
#include "engine/tween/TweenManager.h"

namespace engine {

// Places an interval, a callback or a tween on the timeline of a sequence that has not started.
// s.duration is the length of one loop and grows to cover what is added; d.lastAddedTime is where
// the latest addition begins, which is what Join uses. A tween turned down here keeps its own
// state, because nested is set only after the checks.
void TweenManager::AddToSequence(TweenData& s, SequencePlace place, float time, const Tween* tween,
                                 std::function<void()> callback) {
    if (s.started || s.nested) {
        Log::Warning("A sequence cannot change once it has started or been nested; the addition is ignored");
        return;
    }
    SequenceData& d = *s.sequence;
    if (!std::isfinite(time) || time < 0.0f) {
        Log::Warning("Sequence: time " + std::to_string(time) + " is not valid; using 0");
        time = 0.0f;
    }
    switch (place) {
        case SequencePlace::AppendInterval:
            // The interval itself counts as the latest addition, so a Join after it starts with
            // the interval: at duration 2, an interval of 1 sets lastAddedTime to 2 and duration
            // to 3.
            d.lastAddedTime = s.duration;
            s.duration += time;
            return;
        case SequencePlace::PrependInterval:
            for (SequenceItem& item : d.items) item.time += time;
            d.lastAddedTime += time;
            s.duration += time;
            return;
        case SequencePlace::AppendCallback:
        case SequencePlace::InsertCallback: {
            const double at = place == SequencePlace::AppendCallback ? s.duration : time;
            d.items.push_back({at, kNoSlot, 0, std::move(callback)});
            d.lastAddedTime = at;
            s.duration = std::max(s.duration, static_cast<float>(at));
            return;
        }
        default:
            break;
    }
    TweenData* c = tween && tween->_manager == this ? Find(tween->_slot, tween->_serial) : nullptr;
    if (!c) {
        Log::Warning("Sequence: the tween to add is not running; ignored");
        return;
    }
    if (c == &s) {
        Log::Warning("Sequence: a sequence cannot contain itself; ignored");
        return;
    }
    if (c->nested) {
        Log::Warning("Sequence: the tween already belongs to a sequence; ignored");
        return;
    }
    // A partly used delay also rules a tween out, because ChildLength lays out the whole delay
    // again.
    if (c->started || c->delayElapsed > 0.0f) {
        Log::Warning("Sequence: the tween has already started; it keeps playing on its own");
        return;
    }
    if (c->loops < 0) {
        Log::Warning("Sequence: a tween with endless loops plays once inside a sequence");
        c->loops = 1;
    }
    c->nested = true;
    _compactPending = true;
    const double length = ChildLength(*c);
    double at = 0;
    switch (place) {
        case SequencePlace::Append:
            at = s.duration;
            break;
        case SequencePlace::Join:
            at = d.lastAddedTime;
            break;
        case SequencePlace::Insert:
            at = time;
            break;
        case SequencePlace::Prepend:
            // What is already placed moves later to make room: prepending a length of 2 to a
            // duration of 3 gives 5, which the std::max below leaves as it is. lastAddedTime
            // becomes 0, so a following Join runs beside the prepended tween.
            for (SequenceItem& item : d.items) item.time += length;
            s.duration += static_cast<float>(length);
            at = 0;
            break;
        default:
            break;
    }
    d.items.push_back({at, c->slot, c->serial, {}});
    d.lastAddedTime = at;
    s.duration = std::max(s.duration, static_cast<float>(at + length));
}

double TweenManager::ChildLength(const TweenData& child) const {
    return static_cast<double>(child.delay) + static_cast<double>(child.duration) * std::max(1, child.loops);
}

// Where on its timeline a sequence is at a point of one of its loops, its own ease applied.
double TweenManager::TimelineAt(const TweenData& s, int loop, double pos) const {
    if (!(s.duration > 0.0f)) return 0.0;
    float linear = static_cast<float>(pos / s.duration);
    // The mirroring comes before the ease, so a backward yoyo loop retraces the same eased curve:
    // with duration 4, loop 1 and pos 1, linear goes from 0.25 to 0.75, which is time 3 under a
    // linear ease.
    if (s.loopType == LoopType::Yoyo && (loop % 2) == 1) linear = 1.0f - linear;
    const double eased = static_cast<double>(EaseValue(s.ease, linear)) * s.duration;
    return std::clamp(eased, 0.0, static_cast<double>(s.duration));
}

// Takes the timeline from s.loop to the target loop, playing out the loops crossed on the way so
// that a frame spanning several of them still reaches their ends and callbacks. alive is tested
// again after each move because a callback may kill the sequence.
void TweenManager::MoveSequence(TweenData& s, const LoopPoint& to) {
    SequenceData& d = *s.sequence;
    if (to.loop > s.loop) {
        for (int l = s.loop; l < to.loop && s.alive; ++l) {
            SequenceMoveTo(s, TimelineAt(s, l, s.duration), true);
            if (!s.alive) return;
            if (s.loopType != LoopType::Yoyo) {
                // A restarting loop needs its children back at their start values, while a yoyo
                // loop carries on from where the last one ended.
                SequenceRewind(s);
            } else if ((l + 1) % 2 == 0) {
                d.fired = -1;  // a forward pass begins: its callbacks fire again
            }
        }
    } else if (to.loop < s.loop) {
        // Only a nested sequence goes back a loop, when its parent plays backwards.
        for (int l = s.loop; l > to.loop && s.alive; --l) {
            SequenceMoveTo(s, TimelineAt(s, l, 0.0), false);
            if (s.alive && s.loopType != LoopType::Yoyo) SequenceMoveTo(s, s.duration, false);
        }
    }
    if (s.alive) SequenceMoveTo(s, TimelineAt(s, to.loop, to.pos), true);
}

// Moves the timeline to `time`, stopping at every start and end of a nested tween and at every
// callback in between, so that callbacks and completions come in timeline order even when one
// frame crosses several of them.
void TweenManager::SequenceMoveTo(TweenData& s, double time, bool fire) {
    SequenceData& d = *s.sequence;
    double prev = d.cursor;
    if (time == prev) return;
    const bool forward = time > prev;
    const std::size_t n = d.items.size();
    while (s.alive) {
        // Picks the nearest mark strictly between prev and time, so each pass gets closer and the
        // last one lands exactly on time. Going from 0 to 3 past a child at 1 with length 1 stops
        // at 1, 2 and 3.
        double next = time;
        for (std::size_t i = 0; i < n; ++i) {
            const SequenceItem& item = d.items[i];
            double marks[2] = {item.time, item.time};
            if (item.slot != kNoSlot)
                if (const TweenData* c = Find(item.slot, item.serial)) marks[1] = item.time + ChildLength(*c);
            for (double m : marks)
                if (forward ? (m > prev && m < next) : (m < prev && m > next)) next = m;
        }
        for (std::size_t k = 0; k < n && s.alive; ++k) {
            const std::size_t i = forward ? k : n - 1 - k;
            SequenceItem& item = d.items[i];
            if (item.slot == kNoSlot) {
                // d.fired is the furthest time whose callbacks have run in this forward pass. An
                // eased timeline may dip back and advance again; with fired at 2, a callback at 1
                // is not run a second time.
                if (forward && fire && item.callback && item.time > d.fired && item.time <= next) {
                    ++_callbackDepth;
                    try {
                        item.callback();
                    } catch (const std::exception& e) {
                        Log::Error(std::string("Sequence callback failed: ") + e.what(), s.id);
                    } catch (...) {
                        Log::Error("Sequence callback failed", s.id);
                    }
                    --_callbackDepth;
                }
                continue;
            }
            TweenData* c = Find(item.slot, item.serial);
            if (!c) continue;
            if (!TargetAlive(*c)) {
                MarkDead(*c, false);
                continue;
            }
            const double local = next - item.time;
            if (forward) {
                if (local < 0.0) continue;
                // Leaving a finished child alone keeps it from overwriting a later tween of the
                // same property. SequenceRewind clears the flag so that the next loop plays the
                // child again.
                if (c->completeFired && local >= ChildLength(*c)) continue;  // already at its end
            } else {
                if (!c->started) continue;
                if (local - c->delay <= 0.0 && c->elapsed <= 0.0) continue;  // already at its start
            }
            GotoChild(*c, local);
        }
        if (forward && fire) d.fired = std::max(d.fired, next);
        d.cursor = next;
        prev = next;
        if (next == time) break;
    }
}

// Puts every nested tween back to its start, latest first, so that the earliest start value wins
// where several tweens share a property.
void TweenManager::SequenceRewind(TweenData& s) {
    SequenceData& d = *s.sequence;
    for (std::size_t i = d.items.size(); i-- > 0 && s.alive;) {
        const SequenceItem& item = d.items[i];
        TweenData* c = Find(item.slot, item.serial);
        if (!c || !c->started) continue;
        if (!TargetAlive(*c)) {
            MarkDead(*c, false);
            continue;
        }
        if (c->kind == TweenKind::Sequence) {
            SequenceRewind(*c);
            c->elapsed = 0;
            c->loop = 0;
        } else {
            GotoElapsed(*c, 0.0, false);
        }
        c->completeFired = false;
    }
    // -1 lies below the item times, so a child or callback at time 0 is crossed again. With 0
    // here, a move to 0 would return at once and a callback at 0 would not fire.
    d.cursor = -1;
    d.fired = -1;
}

// Turns a time measured from the child's place on the timeline into its elapsed time. Inside the
// delay an unstarted child is left untouched, so its start value is not read early, and a started
// one is held at 0. With delay 0.5, duration 2 and one loop, local 2.7 gives 2.2, cut to 2.
void TweenManager::GotoChild(TweenData& c, double local) {
    double e = local - c.delay;
    if (e < 0.0) {
        if (!c.started) return;
        e = 0.0;
    }
    const double length = static_cast<double>(c.duration) * std::max(1, c.loops);
    GotoElapsed(c, std::min(e, length), false);
}

}  // namespace engine
