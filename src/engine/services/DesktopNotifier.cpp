/*
 * Looks up notify-send once at construction, then starts one child process for each notification
 * shown. Show builds the arguments, spawns the tool and remembers the child's pid without waiting
 * for it. Reap collects finished children at the start of the next Show and on destruction.
 * MakePresenter wraps a notifier in the callback that Notifications calls.
 */
#include "engine/services/DesktopNotifier.h"

#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <memory>

#include "engine/core/Log.h"

extern char** environ;

namespace engine {

DesktopNotifier::DesktopNotifier() : _tool(FindOnPath("notify-send")) {}

DesktopNotifier::~DesktopNotifier() {
    Reap();
}

// Cuts one folder at a time off the front of PATH, so earlier folders win:
// "/usr/local/bin:/usr/bin" tries the first, then the second, and the missing colon then empties
// the view and ends the loop.
std::optional<std::filesystem::path> DesktopNotifier::FindOnPath(std::string_view program) {
    const char* path = std::getenv("PATH");
    if (!path || program.empty() || program.find('/') != std::string_view::npos) return std::nullopt;
    std::string_view folders(path);
    while (!folders.empty()) {
        const auto colon = folders.find(':');
        const std::string_view folder = folders.substr(0, colon);
        folders = colon == std::string_view::npos ? std::string_view{} : folders.substr(colon + 1);
        if (folder.empty()) continue;  // an empty entry would mean the working folder: not trusted
        std::filesystem::path candidate = std::filesystem::path(folder) / program;
        // The error_code overload makes a folder that cannot be read count as no match instead of
        // throwing.
        std::error_code ec;
        if (std::filesystem::is_regular_file(candidate, ec) && ::access(candidate.c_str(), X_OK) == 0)
            return candidate;
    }
    return std::nullopt;
}

std::vector<std::string> DesktopNotifier::Arguments(const ScheduledNotification& notification,
                                                    const NotificationChannel& channel) {
    const char* urgency = channel.importance >= NotificationImportance::High  ? "critical"
                          : channel.importance <= NotificationImportance::Low ? "low"
                                                                              : "normal";
    std::string appName = channel.name.empty() ? Notifications::kProductName : channel.name;
    // "--" ends the options, so a title that starts with a dash is still a title.
    return {"notify-send", "--app-name=" + appName,         std::string("--urgency=") + urgency,
            "--",          notification.notification.title, notification.notification.text};
}

bool DesktopNotifier::Show(const ScheduledNotification& notification, const NotificationChannel& channel) {
    Reap();
    if (!_tool) return false;
    std::vector<std::string> args = Arguments(notification, channel);
    std::vector<char*> argv;
    // The pointers lead into the strings of args, so args must stay alive and unchanged until the
    // spawn call returns.
    for (auto& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);

    pid_t pid = 0;
    // posix_spawn returns its error number instead of setting errno, so the returned value is what
    // strerror gets.
    const int error = ::posix_spawn(&pid, _tool->c_str(), nullptr, nullptr, argv.data(), environ);
    if (error != 0) {
        Log::Warning("Desktop notification not shown: cannot start " + _tool->string() + ": " +
                     std::strerror(error));
        return false;
    }
    _children.push_back(pid);
    return true;
}

void DesktopNotifier::Reap() {
    std::erase_if(_children, [](int pid) {
        int status = 0;
        // WNOHANG gives 0 for a child still running, which stays listed. ECHILD means there is no
        // such child left to wait for, so it is dropped too, or it would stay in the list for
        // good.
        const pid_t done = ::waitpid(pid, &status, WNOHANG);
        return done == pid || (done < 0 && errno == ECHILD);
    });
}

Notifications::Presenter DesktopNotifier::MakePresenter() {
    auto notifier = std::make_shared<DesktopNotifier>();
    if (!notifier->IsAvailable()) {
        Log::Info(
            "No desktop notification tool (notify-send) on PATH; notifications are kept in the game only");
        return {};
    }
    // std::function needs a copyable target and the notifier cannot be copied, so the callback
    // shares it; it lives as long as some copy of the presenter does.
    return [notifier](const ScheduledNotification& n, const NotificationChannel& c) { notifier->Show(n, c); };
}

}  // namespace engine
