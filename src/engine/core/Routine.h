#pragma once
#include <coroutine>
#include <cstdint>
#include <functional>
#include <utility>

namespace engine {

using RoutineId = std::uint64_t;

struct RoutineHandle {
    RoutineId id = 0;
    explicit operator bool() const { return id != 0; }
    friend bool operator==(RoutineHandle, RoutineHandle) = default;
};

class RoutineScheduler;
struct RoutineEntry;

// A timed routine: a C++20 coroutine started on a component. Inside it, co_await one of
// Wait(seconds), WaitRealtime(seconds), NextFrame(), EndOfFrame(), WaitUntil(predicate), or another
// Routine (which runs to its end before this one goes on).
class Routine {
public:
    struct promise_type {
        RoutineEntry* entry = nullptr;
        Routine get_return_object() {
            return Routine(std::coroutine_handle<promise_type>::from_promise(*this));
        }
        std::suspend_always initial_suspend() noexcept { return {}; }
        std::suspend_always final_suspend() noexcept { return {}; }
        void return_void() {}
        void unhandled_exception();
    };
    using Handle = std::coroutine_handle<promise_type>;

    Routine() = default;
    explicit Routine(Handle h) : _handle(h) {}
    Routine(Routine&& other) noexcept : _handle(std::exchange(other._handle, {})) {}
    Routine& operator=(Routine&& other) noexcept {
        if (this != &other) {
            Destroy();
            _handle = std::exchange(other._handle, {});
        }
        return *this;
    }
    ~Routine() { Destroy(); }

    bool IsValid() const { return static_cast<bool>(_handle); }
    Handle Release() { return std::exchange(_handle, {}); }

    // Awaiting a routine runs it as a nested step of the awaiting one.
    bool await_ready() const noexcept { return !_handle || _handle.done(); }
    void await_suspend(Handle parent);
    void await_resume() const noexcept {}

private:
    void Destroy() {
        if (_handle) std::exchange(_handle, {}).destroy();
    }
    Handle _handle;
};

enum class WaitKind { None, Time, Realtime, NextFrame, EndOfFrame, Until, Nested };

struct WaitAwaiter {
    WaitKind kind;
    double seconds = 0;
    std::function<bool()> predicate;
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle h);
    void await_resume() const noexcept {}
};

// Scaled game time.
inline WaitAwaiter Wait(double seconds) {
    return {WaitKind::Time, seconds, {}};
}
inline WaitAwaiter WaitRealtime(double seconds) {
    return {WaitKind::Realtime, seconds, {}};
}
inline WaitAwaiter NextFrame() {
    return {WaitKind::NextFrame, 0, {}};
}
inline WaitAwaiter EndOfFrame() {
    return {WaitKind::EndOfFrame, 0, {}};
}
inline WaitAwaiter WaitUntil(std::function<bool()> predicate) {
    return {WaitKind::Until, 0, std::move(predicate)};
}

}  // namespace engine
