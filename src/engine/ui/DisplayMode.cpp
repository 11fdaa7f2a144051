/*
 * Stores the fullscreen and vsync settings and forwards them to optional hooks, all held in the
 * one Switch that State() returns. A getter hook, when present, decides what is reported;
 * otherwise the last value set is. The setters record the flag before calling their hook, so it is
 * kept either way.
 */
#include "engine/ui/DisplayMode.h"

namespace engine::ui {
namespace {

struct Switch {
    std::function<bool()> get;
    std::function<void(bool)> set;
    bool kept = false;
    std::function<bool()> getVsync;
    std::function<void(bool)> setVsync;
    bool keptVsync = true;
};

Switch& State() {
    static Switch s;
    return s;
}

}  // namespace

bool DisplayMode::IsFullscreen() {
    const Switch& s = State();
    return s.get ? s.get() : s.kept;
}

void DisplayMode::SetFullscreen(bool fullscreen) {
    Switch& s = State();
    s.kept = fullscreen;
    if (s.set) s.set(fullscreen);
}

void DisplayMode::Install(std::function<bool()> isFullscreen, std::function<void(bool)> setFullscreen) {
    Switch& s = State();
    s.get = std::move(isFullscreen);
    s.set = std::move(setFullscreen);
}

bool DisplayMode::Vsync() {
    const Switch& s = State();
    return s.getVsync ? s.getVsync() : s.keptVsync;
}

void DisplayMode::SetVsync(bool vsync) {
    Switch& s = State();
    s.keptVsync = vsync;
    if (s.setVsync) s.setVsync(vsync);
}

void DisplayMode::InstallVsync(std::function<bool()> isVsync, std::function<void(bool)> setVsync) {
    Switch& s = State();
    s.getVsync = std::move(isVsync);
    s.setVsync = std::move(setVsync);
}

// The kept flags survive, so later reads report the last value given to a setter, not a change
// seen only by the hooks.
void DisplayMode::Uninstall() {
    Switch& s = State();
    s.get = nullptr;
    s.set = nullptr;
    s.getVsync = nullptr;
    s.setVsync = nullptr;
}

}  // namespace engine::ui
