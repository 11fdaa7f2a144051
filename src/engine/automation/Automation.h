#pragma once
#include <filesystem>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/automation/Script.h"
#include "engine/core/EngineService.h"

namespace engine {

// What a script command asks of the runner once it has started.
struct CommandOutcome {
    enum class Kind { Done, WaitFrames, WaitSeconds, Failed, Quit };
    Kind kind = Kind::Done;
    double amount = 0;           // frames or unscaled seconds to wait
    std::function<void()> then;  // runs when the wait is over (a key press releases its key)
    std::string message;         // why it failed

    static CommandOutcome Done() { return {}; }
    static CommandOutcome Frames(long n, std::function<void()> then = {}) {
        return {Kind::WaitFrames, static_cast<double>(n), std::move(then), {}};
    }
    static CommandOutcome Seconds(double s) { return {Kind::WaitSeconds, s, {}, {}}; }
    static CommandOutcome Fail(std::string message) { return {Kind::Failed, 0, {}, std::move(message)}; }
};

// The automation driver and the state dump. Scripts speak as a player does; the subsystems that can
// serve a verb (input, UI, player, renderer) register its action, and add their sections to the dump.
class Automation : public EngineService {
public:
    using Action = std::function<CommandOutcome(const ScriptCommand&)>;
    using DumpSection = std::function<nlohmann::ordered_json()>;

    Automation();
    const char* ServiceName() const override { return "Automation"; }

    void SetAction(const std::string& verb, Action action);
    void AddDumpSection(const std::string& name, DumpSection section);

    nlohmann::ordered_json Dump() const;
    bool WriteDump(const std::filesystem::path& file) const;

    // Scripts.
    void Load(std::vector<ScriptCommand> commands);
    bool HasScript() const { return _loaded; }
    std::size_t CommandCount() const { return _commands.size(); }
    bool IsFinished() const { return _loaded && _next >= _commands.size() && !_waiting; }
    const std::vector<std::string>& Failures() const { return _failures; }
    // Runs one command at once, outside a script (tests, the debug console).
    CommandOutcome RunNow(const ScriptCommand& command);
    // Logs and lists a failure of `command`; for actions whose work finishes after a wait.
    void ReportFailure(const ScriptCommand& command, const std::string& message);

    // Commands run between frames: after boot (RunPending) and at the end of every frame, so a dump
    // after "frames N" shows N finished frames and injected input reaches the next frame's events.
    void RunPending();
    void EndFrame() override;

private:
    void Execute(const ScriptCommand& command);

    std::map<std::string, Action> _actions;
    std::vector<std::pair<std::string, DumpSection>> _sections;
    std::vector<ScriptCommand> _commands;
    std::size_t _next = 0;
    bool _loaded = false;
    bool _waiting = false;
    bool _waitingFrames = false;
    double _waitLeft = 0;
    std::function<void()> _then;
    std::vector<std::string> _failures;
};

}  // namespace engine
