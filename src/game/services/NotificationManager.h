#pragma once
#include <optional>
#include <string>

#include "engine/core/Event.h"
#include "engine/core/Object.h"
#include "game/core/NotificationsData.h"

namespace game {

class AppManager;

// Local reminders: every notification of the authored list is scheduled when the app goes to the
// background, each its own number of minutes ahead, and all are cancelled when the app returns.
class NotificationManager {
public:
    static inline const char* const ChannelId = "channel_id";
    static inline const char* const ChannelDescription = "Generic notifications";
    static constexpr int TestNotificationId = 999;

    NotificationManager() = delete;

    // Loads the list (once) and listens to the app manager's pause listener.
    static void Initialize();
    static void OnApplicationPause(bool pause);
    static void ScheduleNotifications();
    static void SendNotification(const NotificationDetail& detail, int index);
    static void CancelAllNotifications();

    static const NotificationsData& Data();

private:
    static inline std::optional<NotificationsData> _notificationData;
    static inline engine::Ref<AppManager> _listeningTo;
    static inline engine::ListenerId _pauseListener = 0;
};

}  // namespace game
