#pragma once
#include <string>
#include <vector>

namespace game {

struct NotificationDetail {
    std::string title;
    std::string description;
    int deliveryTimeInMinutes = 0;

    NotificationDetail() = default;
    NotificationDetail(std::string title_, std::string description_, int deliveryTimeInMinutes_)
        : title(std::move(title_)),
          description(std::move(description_)),
          deliveryTimeInMinutes(deliveryTimeInMinutes_) {}
};

// The local reminder texts, "Game Resources/Notifications".
struct NotificationsData {
    static inline const char* const ResourcePath = "Game Resources/Notifications";

    std::vector<NotificationDetail> notifications;

    // Cached for the running engine; empty (with a warning) when the asset is missing or broken.
    static const NotificationsData& Instance();
};

}  // namespace game
