#pragma once
#include <cstdint>
#include <string>
#include <utility>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/core/WallClock.h"
#include "game/core/SaveRecords.h"

namespace engine {
class Light;
}

namespace game {

class DayTimeUIManager;

// The restaurant's clock. Between the range's first hour and its second it is day: the sun is bright
// and minutes pass quickly; outside it is night: the light is dim and minutes last ten times longer.
// The clock starts once the tutorial is completed and catches up with the time the game was closed.
class DayTimeManager : public engine::Component {
public:
    static constexpr int kDaysInWeek = 7;
    static constexpr float kDayLightIntensity = 1.0f;
    static constexpr float kNightLightIntensity = 0.1f;

    engine::Ref<DayTimeUIManager> uiManager;
    float dayTimeDuration = 300;  // real seconds the day range lasts
    std::pair<int, int> dayTimeClockRange{8, 23};
    float timeSlowdownForNightTime = 10;
    // The sun; when unset, the first enabled light of the loaded scenes when the light first changes.
    engine::Ref<engine::Light> directionalLight;

    ClockClass Clock{8, 0};
    int DayNo = 0;  // 0 Monday .. 6 Sunday

    bool IsInDayTime() const;
    bool IsInitialized() const { return _isInitialized; }
    float TimeLeftForAMinute() const { return _timeLeftForAMinute; }
    float TimeDurationPerDayTimeMinute() const { return _timeDurationPerDayTimeMinute; }
    engine::Light* DirectionalLight() const { return directionalLight.Get(); }

    void Initialize();
    // Jumps to the first day hour, advancing the day when it is still the evening before midnight.
    void SkipTheNightTime();
    void Save();

    // The saved values (none of them cached).
    static int LastSavedDayNo();
    static std::string LastSavedClockString();
    static engine::WallClock::TimePoint LastSavedDateTime();

    // Where the clock stands after `elapsedSeconds` since a save of `savedDayNo` at `saved`. Days,
    // hours and minutes of the elapsed time are added each on its own, without carrying; negative
    // parts (a device clock set back) are added as they are and the results wrapped into the week,
    // 0 to 23 and 0 to 59.
    struct Moment {
        int dayNo = 0;
        int hour = 0;
        int minute = 0;
    };
    static Moment CatchUp(int savedDayNo, const ClockClass& saved, std::int64_t elapsedSeconds);

    void Update() override;
    void OnAppPause(bool paused) override;
    void OnAppQuit() override;

private:
    bool InDayRange(int hour) const;
    void TickAMinute();
    void AdvanceDay();
    void SetLight(float intensity);
    void RefreshDisplay();

    bool _lastStatusOfDayTime = false;
    float _timeDurationPerDayTimeMinute = 0;
    float _timeLeftForAMinute = 0;
    bool _isInitialized = false;
    bool _lightSet = false;
};

}  // namespace game
