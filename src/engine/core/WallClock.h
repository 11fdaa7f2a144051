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
    using TimePoint = std::chrono::system_clock::time_point;

    static TimePoint UtcNow();
    static void UseSystemClock();  // real time plus any offset set by Advance
    static void SetManual(TimePoint now, bool followFrames);
    static void Set(TimePoint now);  // keeps the mode; in system mode sets an offset
    static void Advance(double seconds);
    static bool IsManual();

    static std::string ToIso8601(TimePoint t);  // "2026-12-22T23:17:01Z"
    static std::optional<TimePoint> ParseIso8601(std::string_view text);
    static TimePoint FromUtc(int year, int month, int day, int hour = 0, int minute = 0, int second = 0);

    // Called by the engine once a frame.
    static void OnFrame(double unscaledSeconds);
};

}  // namespace engine
