#pragma once
#include <cstdint>
#include <deque>
#include <functional>
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

enum class LogLevel { Info, Warning, Error };

const char* LogLevelName(LogLevel level);

struct LogLine {
    LogLevel level = LogLevel::Info;
    std::string message;  // verbatim, colour markup included
    std::string context;  // name of the scene object the line is about, may be empty
    int frame = 0;
};

// The game's one log. Lines keep their colour markup; the console sink turns it into
// terminal colours, other sinks get the text as written.
class Log {
public:
    using Sink = std::function<void(const LogLine&)>;
    using SinkId = std::uint64_t;

    static void Info(std::string_view message, std::string_view context = {});
    static void Warning(std::string_view message, std::string_view context = {});
    static void Error(std::string_view message, std::string_view context = {});
    static void Write(LogLevel level, std::string_view message, std::string_view context = {});

    static SinkId AddSink(Sink sink);
    static void RemoveSink(SinkId id);

    // The last lines written, oldest first (the state dump shows them).
    static std::vector<LogLine> Recent(std::size_t count = 200);
    static void ClearRecent();

    static void SetConsoleEnabled(bool enabled);
    static void SetFrameSource(std::function<int()> frameSource);

    // Strips "<color=#RRGGBB>" / "</color>" markup, for plain outputs.
    static std::string StripMarkup(std::string_view text);
};

// Records every line written while alive; tests read what was logged.
class LogCapture {
public:
    LogCapture();
    ~LogCapture();
    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;

    const std::vector<LogLine>& Lines() const { return _lines; }
    bool Contains(std::string_view text) const;
    int Count(std::string_view text) const;
    int CountLevel(LogLevel level) const;
    void Clear() { _lines.clear(); }

private:
    std::vector<LogLine> _lines;
    Log::SinkId _sink = 0;
};

}  // namespace engine
