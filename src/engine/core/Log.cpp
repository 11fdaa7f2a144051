/*
 * Collects log lines from the whole process and hands each to a bounded history, stderr and the
 * registered sinks. The level helpers all go through Write, which works on one shared LogState
 * under its mutex and calls the sinks once the mutex is released. LogCapture is such a sink,
 * registered for as long as it lives.
 */
#include "engine/core/Log.h"

#include <unistd.h>
#include <cstdio>

namespace engine {
namespace {

struct LogState {
    std::mutex mutex;
    std::vector<std::pair<Log::SinkId, Log::Sink>> sinks;
    Log::SinkId nextId = 1;
    std::deque<LogLine> recent;
    bool console = true;
    std::function<int()> frameSource;
};

// Built on first use, so logging also works from the constructors of other statics.
LogState& State() {
    static LogState state;
    return state;
}

constexpr std::size_t kRecentCapacity = 1000;

// Turns a colour tag into a 24-bit terminal colour: "<color=#FF8000>" becomes 255;128;0. A tag
// must be exactly 15 characters long, with '>' at offset 14; other lengths are copied as plain
// text, whereas StripMarkup removes them.
std::string MarkupToAnsi(std::string_view text) {
    std::string out;
    out.reserve(text.size() + 16);
    std::size_t i = 0;
    while (i < text.size()) {
        if (text.compare(i, 8, "<color=#") == 0 && i + 15 <= text.size() && text[i + 14] == '>') {
            auto hex = [&](std::size_t at) {
                return static_cast<int>(std::strtol(std::string(text.substr(at, 2)).c_str(), nullptr, 16));
            };
            char buf[32];
            std::snprintf(buf, sizeof buf, "\x1b[38;2;%d;%d;%dm", hex(i + 8), hex(i + 10), hex(i + 12));
            out += buf;
            i += 15;
        } else if (text.compare(i, 8, "</color>") == 0) {
            // This resets the terminal completely and does not go back to an enclosing colour, so
            // text after a nested tag's end is uncoloured.
            out += "\x1b[0m";
            i += 8;
        } else {
            out += text[i++];
        }
    }
    return out;
}

}  // namespace

const char* LogLevelName(LogLevel level) {
    switch (level) {
        case LogLevel::Info:
            return "info";
        case LogLevel::Warning:
            return "warning";
        case LogLevel::Error:
            return "error";
    }
    // Reached only by a value outside the enum, such as one cast from an integer.
    return "info";
}

void Log::Info(std::string_view message, std::string_view context) {
    Write(LogLevel::Info, message, context);
}
void Log::Warning(std::string_view message, std::string_view context) {
    Write(LogLevel::Warning, message, context);
}
void Log::Error(std::string_view message, std::string_view context) {
    Write(LogLevel::Error, message, context);
}

void Log::Write(LogLevel level, std::string_view message, std::string_view context) {
    auto& state = State();
    LogLine line{level, std::string(message), std::string(context), 0};
    std::vector<Sink> sinks;
    {
        std::lock_guard lock(state.mutex);
        // Runs with the mutex held, so the frame source must not log or call other locking methods
        // of Log: the mutex is not recursive.
        if (state.frameSource) line.frame = state.frameSource();
        state.recent.push_back(line);
        // One line goes in per call, so dropping one is enough to stay at the capacity.
        if (state.recent.size() > kRecentCapacity) state.recent.pop_front();
        for (auto& [id, sink] : state.sinks) sinks.push_back(sink);
        if (state.console) {
            // Decided once, at the first console line; redirecting stderr later does not change
            // it.
            static const bool tty = isatty(fileno(stderr)) != 0;
            std::string text = tty ? MarkupToAnsi(line.message) : StripMarkup(line.message);
            const char* tag = level == LogLevel::Error     ? "[error] "
                              : level == LogLevel::Warning ? "[warning] "
                                                           : "";
            if (line.context.empty())
                std::fprintf(stderr, "%s%s\n", tag, text.c_str());
            else
                std::fprintf(stderr, "%s%s (%s)\n", tag, text.c_str(), line.context.c_str());
        }
    }
    // Works on copies, outside the lock, so a sink may itself log or add and remove sinks without
    // deadlock. A sink removed after the copy was made still receives this line.
    for (auto& sink : sinks) sink(line);
}

Log::SinkId Log::AddSink(Sink sink) {
    auto& state = State();
    std::lock_guard lock(state.mutex);
    const SinkId id = state.nextId++;
    state.sinks.emplace_back(id, std::move(sink));
    return id;
}

void Log::RemoveSink(SinkId id) {
    auto& state = State();
    std::lock_guard lock(state.mutex);
    std::erase_if(state.sinks, [id](const auto& entry) { return entry.first == id; });
}

std::vector<LogLine> Log::Recent(std::size_t count) {
    auto& state = State();
    std::lock_guard lock(state.mutex);
    // Clamped so that asking for 200 lines when 50 are held returns those 50. The result is copied
    // before the lock is released.
    const std::size_t n = std::min(count, state.recent.size());
    return {state.recent.end() - static_cast<std::ptrdiff_t>(n), state.recent.end()};
}

void Log::ClearRecent() {
    auto& state = State();
    std::lock_guard lock(state.mutex);
    state.recent.clear();
}

void Log::SetConsoleEnabled(bool enabled) {
    auto& state = State();
    std::lock_guard lock(state.mutex);
    state.console = enabled;
}

void Log::SetFrameSource(std::function<int()> frameSource) {
    auto& state = State();
    std::lock_guard lock(state.mutex);
    state.frameSource = std::move(frameSource);
}

// Removes an opening tag up to its next '>', whatever lies between, so "<color=#FF0000>Hi</color>"
// gives "Hi". An opening tag with no '>' after it stays in the text.
std::string Log::StripMarkup(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    std::size_t i = 0;
    while (i < text.size()) {
        if (text.compare(i, 8, "<color=#") == 0) {
            const auto close = text.find('>', i);
            if (close != std::string_view::npos) {
                i = close + 1;
                continue;
            }
        }
        if (text.compare(i, 8, "</color>") == 0) {
            i += 8;
            continue;
        }
        out += text[i++];
    }
    return out;
}

LogCapture::LogCapture() {
    // The sink holds this object's address, which is why a capture cannot be copied and must
    // unregister in its destructor.
    _sink = Log::AddSink([this](const LogLine& line) { _lines.push_back(line); });
}

LogCapture::~LogCapture() {
    Log::RemoveSink(_sink);
}

bool LogCapture::Contains(std::string_view text) const {
    return Count(text) > 0;
}

// Counts matching lines, not occurrences within a line. An empty text matches every captured line.
int LogCapture::Count(std::string_view text) const {
    int n = 0;
    for (const auto& line : _lines)
        if (line.message.find(text) != std::string::npos) ++n;
    return n;
}

int LogCapture::CountLevel(LogLevel level) const {
    int n = 0;
    for (const auto& line : _lines)
        if (line.level == level) ++n;
    return n;
}

}  // namespace engine
