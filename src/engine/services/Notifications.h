#pragma once
#include <functional>
#include <string>
#include <vector>

#include "engine/core/EngineService.h"
#include "engine/core/WallClock.h"

namespace engine {

class Engine;

// The platform's importance scale.
enum class NotificationImportance : int { None = 0, Min = 1, Low = 2, Default = 3, High = 4 };

struct NotificationChannel {
    std::string id;
    std::string name;
    std::string description;
    NotificationImportance importance = NotificationImportance::Default;
};

struct LocalNotification {
    std::string title;
    std::string text;
    WallClock::TimePoint fireTime{};
};

struct ScheduledNotification {
    int id = 0;
    std::string channelId;
    LocalNotification notification;
};

// Local notifications: sent on a registered channel with an explicit identifier, delivered when the
// wall clock reaches their fire time. Sending again with an identifier replaces the earlier one. Due
// notifications go to the presenter (a desktop notification where one is reachable) and are kept as
// shown until cancelled.
class Notifications : public EngineService {
public:
    using Presenter = std::function<void(const ScheduledNotification&, const NotificationChannel&)>;

    // What the platform reports as the application's product name.
    static constexpr const char* kProductName = "Fry Day";

    const char* ServiceName() const override { return "Notifications"; }
    static Notifications* Find();
    static Notifications& Ensure(Engine& engine);

    // Registers or updates a channel; an empty id is refused with a warning.
    void RegisterNotificationChannel(const NotificationChannel& channel);
    const NotificationChannel* Channel(const std::string& id) const;

    // Schedules the notification; false (with a logged error) on an unregistered channel.
    bool SendNotification(const LocalNotification& notification, const std::string& channelId, int id);
    void CancelNotification(int id);
    // Cancels every scheduled notification and removes every shown one.
    void CancelAllNotifications();

    // Not yet due, by fire time then identifier.
    std::vector<ScheduledNotification> Pending() const;
    const std::vector<ScheduledNotification>& Shown() const { return _shown; }

    void SetPresenter(Presenter presenter) { _presenter = std::move(presenter); }
    bool HasPresenter() const { return static_cast<bool>(_presenter); }

    // Delivers what is due by the wall clock.
    void Deliver();
    void Advance(float dt, float unscaledDt) override;

private:
    std::vector<NotificationChannel> _channels;
    std::vector<ScheduledNotification> _scheduled;
    std::vector<ScheduledNotification> _shown;
    Presenter _presenter;
};

}  // namespace engine
