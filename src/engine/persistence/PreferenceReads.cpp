/*
 * Turns whatever kind of value a store holds under a key into the float, int, flag or text that a
 * caller asked for. Each reader fetches the value with its kind, returns the default in silence
 * when there is none, then branches on the kind; the two numeric readers end by forcing the result
 * into the caller's range. Problems pass through one process-wide set behind a mutex, so a
 * repeated read does not repeat its warning. The store is only read, so a bad value stays in it.
 */
#include "engine/persistence/PreferenceReads.h"

#include <algorithm>
#include <cmath>
#include <mutex>
#include <set>
#include <sstream>

#include "engine/core/Log.h"
#include "engine/persistence/PreferenceStore.h"

namespace engine {
namespace {

// Counts distinct key and problem pairs. When the set is full it is emptied whole, so problems
// reported earlier can be logged once more.
constexpr std::size_t kMaxRemembered = 4096;

struct Warned {
    std::mutex mutex;
    std::set<std::string> seen;
};

Warned& WarnedState() {
    static Warned state;
    return state;
}

}  // namespace

// Values are read every frame by displays: one line per key, problem and value, not one per read.
void WarnPreferenceOnce(const std::string& key, const std::string& problem) {
    Warned& state = WarnedState();
    {
        std::lock_guard lock(state.mutex);
        // A store rewritten with ever new bad values must not grow this without end.
        if (state.seen.size() >= kMaxRemembered) state.seen.clear();
        // insert() yields false for a pair already present, which ends the call without a log
        // line. The newline keeps key and problem apart in the joined string.
        if (!state.seen.insert(key + '\n' + problem).second) return;
    }
    // Logged after the lock is released, so other threads that warn do not wait for the log.
    Log::Warning("Saved value \"" + key + "\" " + problem);
}

namespace {

void WarnOnce(const std::string& key, const std::string& problem) {
    WarnPreferenceOnce(key, problem);
}

// Nine significant digits are enough to tell any two floats apart; 0.1f, for example, prints as
// 0.100000001.
std::string Text(double value) {
    std::ostringstream out;
    out.precision(9);
    out << value;
    return out.str();
}

const char* KindName(const PreferenceValues::Value& value) {
    if (std::holds_alternative<int>(value)) return "a whole number";
    if (std::holds_alternative<float>(value)) return "a decimal number";
    return "text";
}

template <class T>
T Clamped(const std::string& key, T value, T min, T max) {
    // A NaN fails both comparisons and would come back unclamped, so callers must filter it out
    // first. min must not exceed max, as std::clamp requires.
    if (value >= min && value <= max) return value;
    const T clamped = std::clamp(value, min, max);
    WarnOnce(key, "is " + Text(static_cast<double>(value)) + ", beyond its range " +
                      Text(static_cast<double>(min)) + " to " + Text(static_cast<double>(max)) +
                      "; read as " + Text(static_cast<double>(clamped)));
    return clamped;
}

}  // namespace

float ReadFloatPreference(const PreferenceStore& store, const std::string& key, float defaultValue, float min,
                          float max) {
    const auto stored = store.Stored(key);
    if (!stored) return defaultValue;
    float value = 0;
    if (const float* f = std::get_if<float>(&*stored)) {
        value = *f;
        if (!std::isfinite(value)) {
            // Zero still has to respect the range: with min 1 and max 10 this reads as 1.
            const float zero = std::clamp(0.0f, min, max);
            WarnOnce(key, "is not a finite number; read as " + Text(zero));
            return zero;
        }
    } else if (const int* i = std::get_if<int>(&*stored)) {
        value = static_cast<float>(*i);
        WarnOnce(key, "holds a whole number where a decimal number is kept; read as " + Text(value));
    } else {
        WarnOnce(key, "holds text where a number is kept; read as the default " + Text(defaultValue));
        return defaultValue;
    }
    return Clamped(key, value, min, max);
}

int ReadIntPreference(const PreferenceStore& store, const std::string& key, int defaultValue, int min,
                      int max) {
    const auto stored = store.Stored(key);
    if (!stored) return defaultValue;
    int value = 0;
    if (const int* i = std::get_if<int>(&*stored)) {
        value = *i;
    } else if (const float* f = std::get_if<float>(&*stored);
               f && std::isfinite(*f) && std::trunc(*f) == *f && *f >= -2147483648.0f && *f < 2147483648.0f) {
        // The checks above make this cast well defined. The upper bound is exclusive because
        // 2147483647 has no exact float and rounds to 2147483648, which an int cannot hold. So 3.0
        // reads as 3, while 3.5 takes the default below.
        value = static_cast<int>(*f);
        WarnOnce(key,
                 "holds a decimal number where a whole number is kept; read as " + std::to_string(value));
    } else {
        // A float that gets here has a fraction, is not finite or lies outside 32 bits, so its
        // value is shown; otherwise the value is text.
        const std::string what = std::holds_alternative<float>(*stored)
                                     ? "a decimal number (" + Text(std::get<float>(*stored)) + ")"
                                     : std::string(KindName(*stored));
        WarnOnce(key, "holds " + what + " that is not a whole 32-bit number; read as the default " +
                          std::to_string(defaultValue));
        return defaultValue;
    }
    return Clamped(key, value, min, max);
}

bool ReadFlagPreference(const PreferenceStore& store, const std::string& key, bool defaultValue) {
    const auto stored = store.Stored(key);
    if (!stored) return defaultValue;
    if (const int* i = std::get_if<int>(&*stored)) return *i == 1;
    // No 32-bit check is needed, since the float is only compared with 1 and never cast: 1.0 is
    // on, 3.0 is off, and 0.5 falls through to the default.
    if (const float* f = std::get_if<float>(&*stored); f && std::isfinite(*f) && std::trunc(*f) == *f) {
        WarnOnce(key, "holds a decimal number where a flag is kept; read as " +
                          std::string(*f == 1 ? "on" : "off"));
        return *f == 1;
    }
    WarnOnce(key, std::string("holds ") + KindName(*stored) + " where a flag is kept; read as the default " +
                      (defaultValue ? "on" : "off"));
    return defaultValue;
}

std::string ReadTextPreference(const PreferenceStore& store, const std::string& key,
                               const std::string& defaultValue, std::size_t maxBytes) {
    const auto stored = store.Stored(key);
    if (!stored) return defaultValue;
    const std::string* text = std::get_if<std::string>(&*stored);
    if (!text) {
        WarnOnce(key, std::string("holds ") + KindName(*stored) + " where text is kept; read as the default");
        return defaultValue;
    }
    // Text of exactly maxBytes is accepted. Longer text is dropped whole, not cut, so a caller
    // never receives part of a record.
    if (text->size() > maxBytes) {
        WarnOnce(key, "is " + std::to_string(text->size()) + " bytes long, more than the " +
                          std::to_string(maxBytes) + " it may hold; read as the default");
        return defaultValue;
    }
    return *text;
}

void ResetPreferenceWarnings() {
    Warned& state = WarnedState();
    std::lock_guard lock(state.mutex);
    state.seen.clear();
}

}  // namespace engine
