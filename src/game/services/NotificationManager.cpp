/*
 * Turns app pauses into scheduled local notifications and resumes into their cancellation.
 * Initialize loads the authored list and subscribes to the app manager; from then on its pause
 * event drives OnApplicationPause, which schedules the whole list or cancels it. The state is
 * static, so the subscription and the loaded list last for the whole run.
 */
#include "game/services/NotificationManager.h"

#include <chrono>
#include <ctime>

#include "engine/core/Log.h"
#include "engine/core/WallClock.h"
#include "engine/services/Notifications.h"
#include "game/core/AppManager.h"

namespace game {
namespace {

// The fire time as the device's local time, the way the player would read it.
std::string LocalTimeText(engine::WallClock::TimePoint time) {
    const std::time_t t = std::chrono::system_clock::to_time_t(time);
    // localtime_r fills this local struct rather than a buffer shared with other callers. The text
    // takes 19 characters for a four-digit year, well within the 32.
    std::tm local{};
    localtime_r(&t, &local);
    char text[32];
    std::strftime(text, sizeof(text), "%m/%d/%Y %H:%M:%S", &local);
    return text;
}

}  // namespace

const NotificationsData& NotificationManager::Data() {
    if (!_notificationData) _notificationData = NotificationsData::Instance();
    return *_notificationData;
}

void NotificationManager::Initialize() {
    Data();
    AppManager* app = AppManager::Instance();
    if (!app) return;
    // Makes repeated calls harmless: a second subscription to the same app manager would schedule
    // every notification twice per pause. Id 0 means not subscribed yet, and a different app
    // manager gets a new subscription.
    if (_listeningTo.Get() == app && _pauseListener) return;
    _listeningTo = app;
    _pauseListener = app->OnApplicationPauseListener.Subscribe([](bool pause) { OnApplicationPause(pause); });
}

void NotificationManager::OnApplicationPause(bool pause) {
    if (pause)
        ScheduleNotifications();
    else
        CancelAllNotifications();
}

void NotificationManager::ScheduleNotifications() {
    const auto& details = Data().notifications;
    // The position in the list becomes the notification's id, so the first entry is sent as 0.
    for (std::size_t i = 0; i < details.size(); ++i) SendNotification(details[i], static_cast<int>(i));
}

void NotificationManager::SendNotification(const NotificationDetail& detail, int index) {
    engine::Notifications* notifications = engine::Notifications::Find();
    if (!notifications) {
        engine::Log::Warning("No notification service; notification " + std::to_string(index) +
                             " not scheduled");
        return;
    }
    engine::NotificationChannel channel;
    channel.id = ChannelId;
    channel.name = engine::Notifications::kProductName;
    channel.description = ChannelDescription;
    channel.importance = engine::NotificationImportance::Default;
    // The channel is registered before every send, since the notification below refers to it by
    // ChannelId.
    notifications->RegisterNotificationChannel(channel);

    engine::LocalNotification notification;
    notification.title = detail.title;
    notification.text = detail.description;
    // Counted from the moment of sending: 90 minutes scheduled at 10:00 UTC fires at 11:30 UTC.
    // Local time is used for the log alone.
    notification.fireTime = engine::WallClock::UtcNow() + std::chrono::minutes(detail.deliveryTimeInMinutes);
    if (!notifications->SendNotification(notification, ChannelId, index)) return;
    engine::Log::Info("Notification " + std::to_string(index) + " scheduled for " +
                      LocalTimeText(notification.fireTime));
}

void NotificationManager::CancelAllNotifications() {
    if (engine::Notifications* notifications = engine::Notifications::Find())
        notifications->CancelAllNotifications();
}

}  // namespace game
