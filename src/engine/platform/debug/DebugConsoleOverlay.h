#pragma once
#include <map>
#include <string>
#include <vector>

#include "engine/core/EngineService.h"
#include "engine/platform/PlatformHooks.h"

struct ImGuiContext;

namespace engine {
class DebugConsole;
class OptionsContainer;
struct OptionItem;
}  // namespace engine

namespace engine::platform {

// Draws the engine's debug console with Dear ImGui, on top of everything (the last overlay pass), and
// feeds it the window's events; while it is open it takes the mouse and keyboard it needs, except the
// toggle keys, which reach the game's input so the console can close. ImGui is set up on the first draw,
// in the window's GL context, and keeps no settings file.
class DebugConsoleOverlay : public EngineService {
public:
    // The overlay runs after every other overlay pass.
    static constexpr int kOverlayOrder = 1 << 20;

    DebugConsoleOverlay();
    ~DebugConsoleOverlay() override;
    const char* ServiceName() const override { return "DebugConsoleOverlay"; }

    // "TimeScale" -> "Time Scale": item names as the console labels them.
    static std::string Label(const std::string& name);

private:
    bool OnEvent(const SDL_Event& event);
    void Draw(const DrawContext& context);
    bool EnsureImGui();
    void DrawContainer(OptionsContainer& container);
    void DrawItem(OptionsContainer& container, const OptionItem& item);

    std::vector<int> _hooks;
    ImGuiContext* _context = nullptr;
    bool _backendsReady = false;
    std::map<std::string, std::string> _textEdits;
};

}  // namespace engine::platform
