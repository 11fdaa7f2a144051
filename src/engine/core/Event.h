#pragma once
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

namespace engine {

using ListenerId = std::uint64_t;

// A multicast callback list. A raise calls the listeners subscribed when it began, in order, and
// skips any removed before its turn comes, also by an earlier listener of the same raise. Listeners
// may subscribe, unsubscribe (themselves or others), clear or raise the event again from inside a
// raise: removed entries stay in place, marked, until the outermost raise ends, so nothing is
// copied per raise and the running handler is never freed under itself.
template <class... Args>
class Event {
public:
    using Handler = std::function<void(Args...)>;

    ListenerId Subscribe(Handler handler) {
        const ListenerId id = ++_nextId;
        _listeners.push_back({id, std::make_shared<Handler>(std::move(handler))});
        ++_live;
        return id;
    }
    ListenerId operator+=(Handler handler) { return Subscribe(std::move(handler)); }

    void Unsubscribe(ListenerId id) {
        for (auto& entry : _listeners) {
            if (entry.id != id || id == kRemoved) continue;
            entry.id = kRemoved;
            --_live;
            if (_raising == 0) Compact();
            return;
        }
    }

    void Raise(Args... args) const {
        if (_live == 0) return;
        const RaiseScope scope(*this);
        const std::size_t count = _listeners.size();
        for (std::size_t i = 0; i < count; ++i) {
            if (_listeners[i].id == kRemoved) continue;
            // The handler lives on the heap and its entry is not erased before the raise ends, so
            // it survives the vector growing under it.
            Handler& handler = *_listeners[i].handler;
            handler(args...);
        }
    }

    bool HasListeners() const { return _live != 0; }
    std::size_t ListenerCount() const { return _live; }
    void Clear() {
        for (auto& entry : _listeners) entry.id = kRemoved;
        _live = 0;
        if (_raising == 0) Compact();
    }

private:
    static constexpr ListenerId kRemoved = 0;

    struct Entry {
        ListenerId id;  // kRemoved once unsubscribed
        std::shared_ptr<Handler> handler;
    };

    // Counts nested raises and compacts when the outermost one ends, also when a handler throws.
    class RaiseScope {
    public:
        explicit RaiseScope(const Event& event) : _event(event) { ++_event._raising; }
        ~RaiseScope() {
            if (--_event._raising == 0 && _event._listeners.size() != _event._live) _event.Compact();
        }
        RaiseScope(const RaiseScope&) = delete;
        RaiseScope& operator=(const RaiseScope&) = delete;

    private:
        const Event& _event;
    };

    void Compact() const {
        std::erase_if(_listeners, [](const Entry& e) { return e.id == kRemoved; });
    }

    // Mutable for the compaction at the end of a raise, which is const to its callers.
    mutable std::vector<Entry> _listeners;
    std::size_t _live = 0;
    mutable int _raising = 0;
    ListenerId _nextId = 0;
};

}  // namespace engine
