#include "engine/ui/DisplayMode.h"

namespace engine::ui {
namespace {

struct Switch {
    std::function<bool()> get;
    std::function<void(bool)> set;
    bool kept = false;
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

void DisplayMode::Uninstall() {
    Switch& s = State();
    s.get = nullptr;
    s.set = nullptr;
}

}  // namespace engine::ui
