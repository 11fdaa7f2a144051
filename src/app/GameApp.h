#pragma once
#include <chrono>
#include <memory>

#include "app/Options.h"
#include "engine/core/Engine.h"

namespace engine {
class Automation;
class PreferenceBackups;
}  // namespace engine

namespace app {

// The game as the binary runs it: engine, services, game content, the frame loop and the driver.
// Tests construct one in-process with headless options.
class GameApp {
public:
    explicit GameApp(Options options);
    ~GameApp();

    // Creates the engine and its services and loads the first scene; false when set-up failed.
    bool Boot();
    // One frame; false once the run should end.
    bool Step();
    // Boot, frames until the end condition, shutdown; returns the process exit code.
    int Run();
    void Shutdown();

    engine::Engine& Engine() { return *_engine; }
    engine::Automation& Automation() { return *_automation; }
    const Options& GetOptions() const { return _options; }
    float FrameTime() const;

private:
    bool ShouldStop() const;

    Options _options;
    std::unique_ptr<engine::Engine> _engine;
    engine::Automation* _automation = nullptr;
    std::unique_ptr<engine::PreferenceBackups> _backups;
    long _framesRun = 0;
    float _lastFrameTime = 1.0f / 60.0f;
    std::chrono::steady_clock::time_point _lastFrameStart;
    int _exitCode = 0;
    bool _shutDown = false;
};

}  // namespace app
