/*
 * Moves notifications through two lists: SendNotification puts them in _scheduled, and Deliver,
 * run by each Advance, shifts the due ones to _shown and hands them to the presenter. The
 * presenter is optional; without one a notification still counts as shown. A channel must be
 * registered before anything is sent on it.
 */
#include "engine/services/Notifications.h"

#include <algorithm>
#include <exception>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"

namespace engine {

Notifications* Notifications::Find() {
    Engine* engine = Engine::TryCurrent();
    return engine ? engine->Service<Notifications>() : nullptr;
}

Notifications& Notifications::Ensure(Engine& engine) {
    if (auto* existing = engine.Service<Notifications>()) return *existing;
    return engine.AddService(std::make_unique<Notifications>());
}

void Notifications::RegisterNotificationChannel(const NotificationChannel& channel) {
    if (channel.id.empty()) {
        Log::Warning("A notification channel needs an id; not registered");
        return;
    }
    // A known id is overwritten in place, which keeps one entry per id.
    for (auto& c : _channels)
        if (c.id == channel.id) {
            c = channel;
            return;
        }
    _channels.push_back(channel);
}

// The pointer leads into _channels, so registering another channel may invalidate it; use it at
// once and do not keep it.
const NotificationChannel* Notifications::Channel(const std::string& id) const {
    for (const auto& c : _channels)
        if (c.id == id) return &c;
    return nullptr;
}

bool Notifications::SendNotification(const LocalNotification& notification, const std::string& channelId,
                                     int id) {
    if (!Channel(channelId)) {
        Log::Error("Notification " + std::to_string(id) + " not sent: channel \"" + channelId +
                   "\" is not registered");
        return false;
    }
    // Runs after the channel check, so a refused send leaves the earlier notification alone. It
    // clears both lists, so the earlier one goes whether it was still waiting or already shown.
    CancelNotification(id);
    _scheduled.push_back({id, channelId, notification});
    return true;
}

void Notifications::CancelNotification(int id) {
    std::erase_if(_scheduled, [id](const ScheduledNotification& n) { return n.id == id; });
    std::erase_if(_shown, [id](const ScheduledNotification& n) { return n.id == id; });
}

void Notifications::CancelAllNotifications() {
    _scheduled.clear();
    _shown.clear();
}

std::vector<ScheduledNotification> Notifications::Pending() const {
    auto pending = _scheduled;
    // Sorts a copy, leaving _scheduled in sending order. With equal fire times, ids 7 and 3 come
    // out as 3, 7.
    std::stable_sort(pending.begin(), pending.end(), [](const auto& a, const auto& b) {
        if (a.notification.fireTime != b.notification.fireTime)
            return a.notification.fireTime < b.notification.fireTime;
        return a.id < b.id;
    });
    return pending;
}

void Notifications::Deliver() {
    if (_scheduled.empty()) return;
    const auto now = WallClock::UtcNow();
    std::vector<ScheduledNotification> due;
    // Due entries leave _scheduled before the presenter runs, so a presenter that sends or cancels
    // does not change a list being walked. A fire time equal to now is due.
    std::erase_if(_scheduled, [&](const ScheduledNotification& n) {
        if (n.notification.fireTime > now) return false;
        due.push_back(n);
        return true;
    });
    // After a long gap several may be due at once; they go out by fire time, and ties keep sending
    // order, not the id order Pending uses.
    std::stable_sort(due.begin(), due.end(), [](const auto& a, const auto& b) {
        return a.notification.fireTime < b.notification.fireTime;
    });
    for (const auto& n : due) {
        // Listed as shown before the presenter is called, so a failed presentation is not repeated
        // on the next frame.
        _shown.push_back(n);
        if (!_presenter) continue;
        const NotificationChannel* channel = Channel(n.channelId);
        if (!channel) continue;
        // Catching inside the loop lets the remaining due notifications go out after one fails.
        try {
            _presenter(n, *channel);
        } catch (const std::exception& error) {
            Log::Error(std::string("Showing notification ") + std::to_string(n.id) +
                       " failed: " + error.what());
        }
    }
}

void Notifications::Advance(float /*dt*/, float /*unscaledDt*/) {
    Deliver();
}

}  // namespace engine
