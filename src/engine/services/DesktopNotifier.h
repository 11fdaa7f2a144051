#pragma once
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/services/Notifications.h"

namespace engine {

// Shows notifications on the desktop through the freedesktop `notify-send` tool, when it is on PATH.
// The tool is started directly with an argument list (no shell), so titles and texts are passed as they
// are; finished children are reaped on the next call.
class DesktopNotifier {
public:
    DesktopNotifier();
    ~DesktopNotifier();
    DesktopNotifier(const DesktopNotifier&) = delete;
    DesktopNotifier& operator=(const DesktopNotifier&) = delete;

    bool IsAvailable() const { return _tool.has_value(); }
    // False when the tool is missing or could not be started (logged).
    bool Show(const ScheduledNotification& notification, const NotificationChannel& channel);

    // The argument list Show passes, program name first.
    static std::vector<std::string> Arguments(const ScheduledNotification& notification,
                                              const NotificationChannel& channel);
    // The first executable named `program` in the folders of $PATH.
    static std::optional<std::filesystem::path> FindOnPath(std::string_view program);

    // A presenter for Notifications that owns a notifier; null when no tool is reachable.
    static Notifications::Presenter MakePresenter();

private:
    void Reap();
    std::optional<std::filesystem::path> _tool;
    std::vector<int> _children;
};

}  // namespace engine
