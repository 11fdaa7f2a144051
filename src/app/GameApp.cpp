#include "app/GameApp.h"

#include <algorithm>
#include <chrono>
#include <fstream>
#include <sstream>
#include <thread>

#include <unistd.h>

#include "app/Platform.h"
#include "engine/automation/Automation.h"
#include "engine/core/Log.h"
#include "engine/core/WallClock.h"
#include "engine/persistence/PreferenceStore.h"
#include "engine/render/Renderer.h"
#include "engine/resources/FileReader.h"
#include "engine/resources/Resources.h"
#include "game/content/GameBoot.h"

namespace app {
namespace {
constexpr float kHeadlessFrameTime = 1.0f / 60.0f;
}

GameApp::GameApp(Options options) : _options(std::move(options)) {}

GameApp::~GameApp() {
    Shutdown();
}

float GameApp::FrameTime() const {
    return _options.headless ? kHeadlessFrameTime : _lastFrameTime;
}

bool GameApp::Boot() {
    engine::Log::ClearRecent();
    // Everything a user can get wrong on the command line is refused before a window opens.
    if (_options.assetsDir) {
        std::error_code ec;
        const auto status = std::filesystem::status(*_options.assetsDir, ec);
        std::string problem;
        if (!std::filesystem::exists(status))
            problem = "no such folder";
        else if (!std::filesystem::is_directory(status))
            problem = "not a folder";
        else if (access(_options.assetsDir->c_str(), R_OK | X_OK) != 0)
            problem = "the folder cannot be read";
        if (!problem.empty()) {
            engine::Log::Error("--assets-dir \"" + _options.assetsDir->string() + "\": " + problem);
            _exitCode = 2;
            return false;
        }
        engine::Resources::SetAssetsRoot(*_options.assetsDir);
    }
    std::vector<engine::ScriptCommand> script;
    if (_options.script) {
        std::string error;
        const auto text = engine::ReadRegularFile(*_options.script, engine::kScriptMaxBytes, error);
        if (!text) {
            engine::Log::Error("Cannot read the script \"" + _options.script->string() + "\": " + error);
            _exitCode = 2;
            return false;
        }
        // The game's own driver verbs are known before any line is read.
        game::RegisterScriptVerbs();
        auto parsed = engine::ParseScript(*text);
        if (parsed.error) {
            engine::Log::Error(_options.script->string() + ":" + std::to_string(parsed.error->line) + ": " +
                               parsed.error->message);
            _exitCode = 2;
            return false;
        }
        script = std::move(parsed.commands);
    }

    engine::EngineConfig config;
    config.headless = _options.headless;
    config.seed = _options.seed;
    config.installerName = _options.installer;
    _engine = std::make_unique<engine::Engine>(std::move(config));
    _engine->AddService(std::make_unique<engine::PreferenceService>(
        engine::OpenSqlitePreferenceStore(engine::DefaultPreferencePath(_options.dataDir))));

    // Headless runs keep their own wall clock, moved by the frames, so a script replays the same.
    if (_options.headless || _options.clock) {
        const auto start =
            _options.clock ? *engine::WallClock::ParseUtc(*_options.clock) : engine::WallClock::UtcNow();
        engine::WallClock::SetManual(start, true);
    } else {
        engine::WallClock::UseSystemClock();
    }

    _automation = &_engine->AddService(std::make_unique<engine::Automation>());
    if (!_options.headless && !CreatePlatformServices(*_engine, _options)) {
        _exitCode = 1;
        return false;
    }
    if (_options.script) _automation->Load(std::move(script));

    game::GameOptions gameOptions;
    gameOptions.headless = _options.headless;
    gameOptions.touch = _options.touch;
    game::RegisterGame(*_engine, gameOptions);
    game::StartGame(*_engine);
    _automation->RunPending();
    return true;
}

bool GameApp::ShouldStop() const {
    if (engine::Application::IsQuitRequested()) return true;
    // A script ends the run after its last command, unless --frames or --seconds ask for more.
    const bool limited = _options.frames || _options.seconds;
    if (_automation && _automation->HasScript() && _automation->IsFinished() &&
        (!limited || _automation->CommandCount() > 0))
        return true;
    if (_options.frames && _framesRun >= *_options.frames) return true;
    if (_options.seconds && _engine->GetTime().gameTime + 1e-9 >= *_options.seconds) return true;
    return false;
}

bool GameApp::Step() {
    if (!_engine || ShouldStop()) return false;
    if (_options.headless) {
        _engine->Frame(kHeadlessFrameTime);
    } else {
        // A window runs on real time: the first frame gets a nominal step, later ones what passed.
        const auto now = std::chrono::steady_clock::now();
        _lastFrameTime = _framesRun == 0 ? kHeadlessFrameTime
                                         : std::chrono::duration<float>(now - _lastFrameStart).count();
        _lastFrameStart = now;
        _engine->Frame(_lastFrameTime);
    }
    ++_framesRun;
    return !ShouldStop();
}

int GameApp::Run() {
    if (!Boot()) return _exitCode ? _exitCode : 1;
    const bool paced = !_options.headless;
    auto next = std::chrono::steady_clock::now();
    while (!ShouldStop()) {
        Step();
        if (paced) {
            // The frame rate cap the game asks for (60), on top of whatever vsync gives.
            const int fps = engine::Application::TargetFrameRate();
            const double period = 1.0 / (fps > 0 ? fps : 60);
            next += std::chrono::microseconds(static_cast<long>(period * 1e6));
            const auto now = std::chrono::steady_clock::now();
            if (next < now - std::chrono::milliseconds(100))
                next = now;  // after a stall, do not race to catch up
            std::this_thread::sleep_until(next);
        }
    }
    Shutdown();
    return _exitCode;
}

void GameApp::Shutdown() {
    if (_shutDown || !_engine) return;
    _shutDown = true;
    if (_options.screenshot) {
        engine::Renderer* renderer = engine::Renderer::Current();
        if (!renderer) {
            engine::Log::Error("--screenshot needs a window; headless runs draw nothing");
            _exitCode = 1;
        } else if (!renderer->SaveScreenshot(*_options.screenshot)) {
            _exitCode = 1;
        }
    }
    // The dump shows the game as it ran, so it is taken before the quit notifications tear it down.
    if (_options.dumpState && _automation && !_automation->WriteDump(*_options.dumpState)) _exitCode = 1;
    _engine->NotifyAppQuit();
    if (_automation && !_automation->Failures().empty())
        engine::Log::Warning(std::to_string(_automation->Failures().size()) + " script command(s) failed");
    engine::Prefs(*_engine).Flush();
    _engine.reset();
}

}  // namespace app
