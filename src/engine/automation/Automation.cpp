/*
 * Runs a loaded script of commands over many frames and writes snapshots of the program's state as
 * JSON. Each verb maps to an action, and its outcome tells the runner to go on, wait, record a
 * failure or quit. Commands run back to back until one waits; EndFrame counts that wait down and
 * then resumes the script. A snapshot is put together from named callbacks, and Load adds one that
 * reports the script's own progress.
 */
#include "engine/automation/Automation.h"

#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstring>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/WallClock.h"

namespace engine {

Automation::Automation() {
    // Verbs the engine serves itself; the others answer "not available" until a subsystem sets them.
    SetAction("wait", [](const ScriptCommand& c) { return CommandOutcome::Seconds(c.number); });
    // The cast drops the fraction, so 2.9 waits two frames.
    SetAction("frames",
              [](const ScriptCommand& c) { return CommandOutcome::Frames(static_cast<long>(c.number)); });
    SetAction("clock", [](const ScriptCommand& c) {
        if (c.args[0] == "advance") {
            const auto target = WallClock::UtcNow() + std::chrono::duration_cast<std::chrono::microseconds>(
                                                          std::chrono::duration<double>(c.number));
            // The target is worked out and checked before the clock is touched, so a refused jump
            // leaves the time unchanged.
            if (!WallClock::InRange(target))
                return CommandOutcome::Fail("the clock would leave the years 1970 to 9999; it stays at " +
                                            WallClock::ToIso8601(WallClock::UtcNow()));
            WallClock::Advance(c.number);
        } else {
            const auto target = WallClock::ParseUtc(c.args[1]);
            if (!target) return CommandOutcome::Fail("not a UTC time: " + c.args[1]);
            WallClock::Set(*target);
        }
        Log::Info("Wall clock is now " + WallClock::ToIso8601(WallClock::UtcNow()));
        return CommandOutcome::Done();
    });
    SetAction("dump", [this](const ScriptCommand& c) {
        if (!WriteDump(c.args[0])) return CommandOutcome::Fail("cannot write " + c.args[0]);
        return CommandOutcome::Done();
    });
    SetAction("quit", [](const ScriptCommand&) { return CommandOutcome{CommandOutcome::Kind::Quit}; });

    // Sections are callbacks, so their values are read when a dump is made and not when they are
    // registered.
    AddDumpSection("frame", [] { return nlohmann::ordered_json(Time::FrameCount()); });
    AddDumpSection("time", [] { return nlohmann::ordered_json(Time::GameTime()); });
    AddDumpSection("realtime", [] { return nlohmann::ordered_json(Time::RealtimeSinceStartup()); });
    AddDumpSection("scene", [] { return nlohmann::ordered_json(Engine::Current().ActiveScene().Name()); });
    AddDumpSection("log", [] {
        auto lines = nlohmann::ordered_json::array();
        for (const auto& line : Log::Recent(200)) {
            nlohmann::ordered_json j;
            j["level"] = LogLevelName(line.level);
            j["frame"] = line.frame;
            j["message"] = line.message;
            if (!line.context.empty()) j["context"] = line.context;
            lines.push_back(std::move(j));
        }
        return lines;
    });
}

void Automation::SetAction(const std::string& verb, Action action) {
    // Setting a verb again replaces its action, including the ones set in the constructor.
    _actions[verb] = std::move(action);
}

void Automation::AddDumpSection(const std::string& name, DumpSection section) {
    // A section added under a known name replaces the old one in its place, so the order of keys
    // in the dump stays the same.
    for (auto& [n, s] : _sections) {
        if (n == name) {
            s = std::move(section);
            return;
        }
    }
    _sections.emplace_back(name, std::move(section));
}

nlohmann::ordered_json Automation::Dump() const {
    nlohmann::ordered_json dump = nlohmann::ordered_json::object();
    for (const auto& [name, section] : _sections) {
        try {
            dump[name] = section();
        } catch (const std::exception& e) {
            Log::Error("State dump section " + name + " failed: " + e.what());
            // A section that throws becomes null, and the remaining sections are still written.
            dump[name] = nullptr;
        }
    }
    return dump;
}

bool Automation::WriteDump(const std::filesystem::path& file) const {
    std::error_code ec;
    // An error here is not reported by itself; if the folder is missing, the open below fails and
    // logs the reason.
    if (file.has_parent_path()) std::filesystem::create_directories(file.parent_path(), ec);
    // With the replace handler, invalid UTF-8 in a string becomes a replacement character, where
    // the default handler would throw.
    const std::string text =
        Dump().dump(2, ' ', false, nlohmann::ordered_json::error_handler_t::replace) + "\n";
    auto fail = [&](int error) {
        Log::Error("Cannot write the state dump to \"" + file.string() + "\": " + std::strerror(error));
        return false;
    };
    std::FILE* out = std::fopen(file.c_str(), "wb");
    if (!out) return fail(errno);
    const bool written = std::fwrite(text.data(), 1, text.size(), out) == text.size();
    // Saved now because fclose can overwrite errno. The close runs before the write result is
    // judged, so the file handle is released on a short write too.
    const int writeError = errno;
    // A full disk often shows only when the buffered text goes out, at the close.
    if (std::fclose(out) != 0) return fail(errno);
    if (!written) return fail(writeError);
    return true;
}

void Automation::Load(std::vector<ScriptCommand> commands) {
    _commands = std::move(commands);
    _next = 0;
    _loaded = true;
    _waiting = false;
    _failures.clear();
    // Loading a second script replaces this section. The count of done commands includes the one
    // in progress, because _next moves on before a command runs: a dump as the third command
    // reports 3.
    AddDumpSection("script", [this] {
        nlohmann::ordered_json j;
        j["commands"] = _commands.size();
        j["done"] = _next;
        j["failures"] = _failures;
        return j;
    });
}

CommandOutcome Automation::RunNow(const ScriptCommand& command) {
    auto it = _actions.find(command.verb);
    if (it == _actions.end()) return CommandOutcome::Fail(command.verb + " is not available in this build");
    // An exception from an action becomes an ordinary failure, so the script carries on with the
    // next command.
    try {
        return it->second(command);
    } catch (const std::exception& e) {
        return CommandOutcome::Fail(e.what());
    }
}

void Automation::ReportFailure(const ScriptCommand& command, const std::string& message) {
    const std::string line =
        "script line " + std::to_string(command.line) + ": " + command.verb + ": " + message;
    Log::Error(line);
    _failures.push_back(line);
}

void Automation::Execute(const ScriptCommand& command) {
    CommandOutcome outcome = RunNow(command);
    switch (outcome.kind) {
        case CommandOutcome::Kind::Done:
            break;
        case CommandOutcome::Kind::WaitFrames:
        case CommandOutcome::Kind::WaitSeconds:
            // A wait of zero with no follow-up does not pause, and the next command runs in the
            // same frame. With a follow-up, even a zero wait holds until the next EndFrame, which
            // runs it.
            _waiting = outcome.amount > 0 || outcome.then;
            _waitingFrames = outcome.kind == CommandOutcome::Kind::WaitFrames;
            _waitLeft = outcome.amount;
            _then = std::move(outcome.then);
            break;
        case CommandOutcome::Kind::Failed:
            ReportFailure(command, outcome.message);
            break;
        case CommandOutcome::Kind::Quit:
            // Skipping to the end keeps the remaining commands from running, as the loop in
            // RunPending tests _next after each command.
            _next = _commands.size();
            Application::Quit();
            break;
    }
}

void Automation::EndFrame() {
    if (!_loaded) return;
    if (_waiting) {
        // Frame waits count the frame just finished; second waits count its unscaled time.
        _waitLeft -= _waitingFrames ? 1.0 : Time::UnscaledDeltaTime();
        // The small tolerance absorbs rounding left by repeated subtraction of frame times, which
        // could otherwise cost an extra frame. A wait of 2 frames goes to 1 at the next EndFrame
        // and to 0 at the one after, where the script resumes.
        if (_waitLeft > 1e-9) return;
        _waiting = false;
        // The follow-up is moved out before it is called, so it runs once, and it runs before the
        // next command.
        if (auto then = std::exchange(_then, {})) then();
    }
    RunPending();
}

void Automation::RunPending() {
    if (!_loaded) return;
    while (!_waiting && _next < _commands.size()) Execute(_commands[_next++]);
}

}  // namespace engine
