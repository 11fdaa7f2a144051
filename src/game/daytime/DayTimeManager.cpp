#include "game/daytime/DayTimeManager.h"

#include <chrono>
#include <optional>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/persistence/PreferenceStore.h"
#include "engine/render/Light.h"
#include "game/core/DataManager.h"
#include "game/core/SaveDateTime.h"
#include "game/core/SavedKeys.h"
#include "game/daytime/DayTimeUIManager.h"

namespace game {
namespace {

int Wrap(std::int64_t value, int modulus) {
    const std::int64_t r = value % modulus;
    return static_cast<int>(r < 0 ? r + modulus : r);
}

}  // namespace

bool DayTimeManager::InDayRange(int hour) const {
    return hour >= dayTimeClockRange.first && hour < dayTimeClockRange.second;
}

bool DayTimeManager::IsInDayTime() const {
    return InDayRange(Clock.Hour);
}

int DayTimeManager::LastSavedDayNo() {
    return engine::Prefs().GetInt(SavedKeys::LastSavedDayNo, 0);
}

std::string DayTimeManager::LastSavedClockString() {
    return engine::Prefs().GetString(SavedKeys::LastSavedClockString, "");
}

engine::WallClock::TimePoint DayTimeManager::LastSavedDateTime() {
    // Absent: now, so that nothing seems to have passed.
    return SaveDateTime::Read(SavedKeys::LastSavedDateTime, engine::WallClock::UtcNow());
}

DayTimeManager::Moment DayTimeManager::CatchUp(int savedDayNo, const ClockClass& saved,
                                               std::int64_t elapsedSeconds) {
    // Whole days, then the hours and minutes parts, each truncated toward zero with the sign of the
    // elapsed time; 64-bit throughout, so a save years away costs the same as one a minute ago.
    const std::int64_t days = elapsedSeconds / 86400;
    const std::int64_t hours = (elapsedSeconds / 3600) % 24;
    const std::int64_t minutes = (elapsedSeconds / 60) % 60;
    Moment m;
    m.dayNo = Wrap(static_cast<std::int64_t>(savedDayNo) + days, kDaysInWeek);
    m.hour = Wrap(static_cast<std::int64_t>(saved.Hour) + hours, 24);
    m.minute = Wrap(static_cast<std::int64_t>(saved.Minute) + minutes, 60);
    return m;
}

void DayTimeManager::Initialize() {
    _isInitialized = true;
    const int hoursOfDay = dayTimeClockRange.second - dayTimeClockRange.first;
    if (hoursOfDay <= 0 || dayTimeDuration <= 0) {
        engine::Log::Warning("Day time range " + std::to_string(dayTimeClockRange.first) + " to " +
                                 std::to_string(dayTimeClockRange.second) +
                                 " or its duration is empty; "
                                 "a day minute lasts one second",
                             Name());
        _timeDurationPerDayTimeMinute = 1.0f;
    } else {
        _timeDurationPerDayTimeMinute = dayTimeDuration / static_cast<float>(hoursOfDay) / 60.0f;
    }

    const std::string savedClock = LastSavedClockString();
    std::optional<ClockClass> clock;
    if (!savedClock.empty()) clock = ParseClockClass(savedClock, SavedKeys::LastSavedClockString);
    if (!clock) {
        // Never saved (or unreadable, which the reader has logged): a new game day.
        DayNo = 0;
        engine::Prefs().SetInt(SavedKeys::LastSavedDayNo, 0);
        Clock = ClockClass(8, 0);
        engine::Prefs().SetString(SavedKeys::LastSavedClockString, ToSaveText(Clock));
    } else {
        const auto elapsed = engine::WallClock::UtcNow() - LastSavedDateTime();
        const auto seconds = std::chrono::duration_cast<std::chrono::seconds>(elapsed).count();
        const Moment now = CatchUp(LastSavedDayNo(), *clock, seconds);
        DayNo = now.dayNo;
        Clock = ClockClass(now.hour, now.minute);
        if (!IsInDayTime()) SkipTheNightTime();
    }

    if (DayTimeUIManager* ui = uiManager.Get()) ui->Initialize(*this);
    RefreshDisplay();
}

void DayTimeManager::AdvanceDay() {
    DayNo = DayNo >= kDaysInWeek - 1 ? 0 : DayNo + 1;
}

void DayTimeManager::SkipTheNightTime() {
    if (Clock.Hour >= dayTimeClockRange.second) AdvanceDay();
    Clock = ClockClass(dayTimeClockRange.first, 0);
    _timeLeftForAMinute = _timeDurationPerDayTimeMinute;
    if (DayTimeUIManager* ui = uiManager.Get()) ui->RefreshUI(DayNo, Clock.Hour, Clock.Minute, true);
}

void DayTimeManager::Save() {
    if (!_isInitialized) return;
    engine::Prefs().SetInt(SavedKeys::LastSavedDayNo, DayNo);
    engine::Prefs().SetString(SavedKeys::LastSavedClockString, ToSaveText(Clock));
    SaveDateTime::Write(SavedKeys::LastSavedDateTime, engine::WallClock::UtcNow());
}

void DayTimeManager::SetLight(float intensity) {
    // Found when first needed: the level, and its sun, may come into play after the clock starts.
    if (!directionalLight) directionalLight = engine::Light::Main();
    if (engine::Light* light = directionalLight.Get()) light->intensity = intensity;
}

void DayTimeManager::TickAMinute() {
    if (++Clock.Minute >= 60) {
        Clock.Minute = 0;
        if (++Clock.Hour > 23) {
            Clock.Hour = 0;
            AdvanceDay();
        }
    }
    const bool isDay = InDayRange(Clock.Hour);
    if (!_lightSet) {
        // The first tick sets the light either way: a clock started at 22:59 sees its first change
        // of status at night, and the authored sun must not stay bright through it.
        _lightSet = true;
        SetLight(isDay ? kDayLightIntensity : kNightLightIntensity);
    } else if (Clock.Hour >= dayTimeClockRange.first) {
        if (isDay != _lastStatusOfDayTime) SetLight(isDay ? kDayLightIntensity : kNightLightIntensity);
    } else if (_lastStatusOfDayTime) {
        SetLight(kNightLightIntensity);
    }
    _lastStatusOfDayTime = isDay;
    // Time that overshot the minute is not carried over.
    _timeLeftForAMinute =
        isDay ? _timeDurationPerDayTimeMinute : _timeDurationPerDayTimeMinute * timeSlowdownForNightTime;
    RefreshDisplay();
}

void DayTimeManager::RefreshDisplay() {
    if (DayTimeUIManager* ui = uiManager.Get()) ui->RefreshUI(DayNo, Clock.Hour, Clock.Minute, IsInDayTime());
}

void DayTimeManager::Update() {
    if (!_isInitialized) {
        if (DataManager::IsTutorialCompleted()) Initialize();
        return;
    }
    if (_timeLeftForAMinute > 0) {
        _timeLeftForAMinute -= engine::Time::DeltaTime();
        return;
    }
    TickAMinute();
}

void DayTimeManager::OnAppPause(bool paused) {
    if (paused) Save();
}

void DayTimeManager::OnAppQuit() {
    Save();
}

}  // namespace game
