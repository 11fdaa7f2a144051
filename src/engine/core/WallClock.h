#pragma once
#include <chrono>
#include <optional>
#include <string>
#include <string_view>

namespace engine {

// UTC "now" for everything that lasts across runs (deliveries, the day catch-up). Injectable: tests
// and the automation driver set or advance it. In manual mode it can also follow the frames' unscaled
// time, so a headless run still sees the clock move.
class WallClock {
public:
    // Microseconds, not the system clock's nanoseconds: those wrap after the year 2262.
    using TimePoint = std::chrono::sys_time<std::chrono::microseconds>;
    static constexpr int kMinYear = 1970;
    static constexpr int kMaxYear = 9999;

    static TimePoint UtcNow();
    static void UseSystemClock();  // real time plus any offset set by Advance
    static void SetManual(TimePoint now, bool followFrames);
    static void Set(TimePoint now);  // keeps the mode; in system mode sets an offset
    static void Advance(double seconds);
    static bool IsManual();

    static std::string ToIso8601(TimePoint t);  // "2026-12-22T23:17:01Z"
    static std::optional<TimePoint> ParseIso8601(std::string_view text);
    // The strict form users type on the command line and in scripts: "YYYY-MM-DDTHH:MM:SSZ", years
    // kMinYear to kMaxYear. On failure `error` (if given) says what is wrong.
    static std::optional<TimePoint> ParseUtc(std::string_view text, std::string* error = nullptr);
    // Whether t lies within the years the clock accepts.
    static bool InRange(TimePoint t);
    static TimePoint FromUtc(int year, int month, int day, int hour = 0, int minute = 0, int second = 0);

    // Called by the engine once a frame.
    static void OnFrame(double unscaledSeconds);
};

}  // namespace engine
