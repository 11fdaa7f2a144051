#pragma once
#include <memory>
#include <string>
#include <vector>

#include "engine/core/EngineService.h"
#include "engine/services/OptionsContainer.h"

namespace engine {

class Engine;

// The in-game debug console: a window toggled by F1 or the backquote key that lists the added options
// containers, their items grouped by category. It stays closed and unreachable until initialised; the
// platform layer draws it. While it is open the cursor is free; closing it gives back the lock it had.
class DebugConsole : public EngineService {
public:
    const char* ServiceName() const override { return "DebugConsole"; }
    static DebugConsole* Find();
    static DebugConsole& Ensure(Engine& engine);

    void Initialize();
    bool IsInitialized() const { return _initialized; }

    void AddOptionContainer(std::shared_ptr<OptionsContainer> container);
    void RemoveOptionContainer(const OptionsContainer& container);
    const std::vector<std::shared_ptr<OptionsContainer>>& Containers() const { return _containers; }
    // The first container's item of that name, across containers in the order they were added.
    OptionsContainer* ContainerOf(const std::string& itemName) const;

    bool IsVisible() const { return _visible; }
    // Only an initialised console opens.
    void SetVisible(bool visible);
    void Toggle() { SetVisible(!_visible); }

    // Reads the toggle keys from the engine's input (the window's keyboard and the automation driver).
    void Advance(float dt, float unscaledDt) override;

private:
    std::vector<std::shared_ptr<OptionsContainer>> _containers;
    bool _initialized = false;
    bool _visible = false;
    bool _restoreCursorLock = false;
};

}  // namespace engine
