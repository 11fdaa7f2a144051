#pragma once
#include <cstdint>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

namespace engine {

using ListenerId = std::uint64_t;

// A multicast callback list. Raising walks a snapshot, so listeners may subscribe or unsubscribe
// (themselves or others) while it is raised; a listener removed during a raise is still called for it.
template <class... Args>
class Event {
public:
    using Handler = std::function<void(Args...)>;

    ListenerId Subscribe(Handler handler) {
        const ListenerId id = ++_nextId;
        _listeners.push_back({id, std::make_shared<Handler>(std::move(handler))});
        return id;
    }
    ListenerId operator+=(Handler handler) { return Subscribe(std::move(handler)); }

    void Unsubscribe(ListenerId id) {
        std::erase_if(_listeners, [id](const Entry& e) { return e.id == id; });
    }

    void Raise(Args... args) const {
        if (_listeners.empty()) return;
        auto snapshot = _listeners;
        for (const auto& entry : snapshot) (*entry.handler)(args...);
    }

    bool HasListeners() const { return !_listeners.empty(); }
    std::size_t ListenerCount() const { return _listeners.size(); }
    void Clear() { _listeners.clear(); }

private:
    struct Entry {
        ListenerId id;
        std::shared_ptr<Handler> handler;
    };
    std::vector<Entry> _listeners;
    ListenerId _nextId = 0;
};

// Unsubscribes when it goes out of scope; for components that listen while they live.
class EventSubscription {
public:
    EventSubscription() = default;
    template <class... Args>
    EventSubscription(Event<Args...>& event, typename Event<Args...>::Handler handler)
        : _unsubscribe([&event, id = event.Subscribe(std::move(handler))] { event.Unsubscribe(id); }) {}
    EventSubscription(EventSubscription&& other) noexcept
        : _unsubscribe(std::exchange(other._unsubscribe, {})) {}
    EventSubscription& operator=(EventSubscription&& other) noexcept {
        if (this != &other) {
            Reset();
            _unsubscribe = std::exchange(other._unsubscribe, {});
        }
        return *this;
    }
    ~EventSubscription() { Reset(); }
    void Reset() {
        if (_unsubscribe) std::exchange(_unsubscribe, {})();
    }
    bool IsActive() const { return static_cast<bool>(_unsubscribe); }

private:
    std::function<void()> _unsubscribe;
};

}  // namespace engine
