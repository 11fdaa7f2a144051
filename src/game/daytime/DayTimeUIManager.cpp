/*
 * Shows the game clock and passes the player's wish to end the day back to the clock. The manager
 * introduces itself through Initialize and then pushes new values through RefreshUI; this class
 * keeps no copy of the time.
 */
#include "game/daytime/DayTimeUIManager.h"

#include <array>
#include <cstdio>

#include "engine/core/SceneObject.h"
#include "engine/ui/Text.h"
#include "game/core/GameManager.h"
#include "game/daytime/DayTimeManager.h"
#include "game/ui/AudioManager.h"

namespace game {

std::string DayTimeUIManager::DayName(int dayNo) {
    static const std::array<const char*, 7> names = {"MONDAY", "TUESDAY",  "WEDNESDAY", "THURSDAY",
                                                     "FRIDAY", "SATURDAY", "SUNDAY"};
    // Checked before the cast, as a negative number would turn into a huge index.
    if (dayNo < 0 || dayNo >= static_cast<int>(names.size())) return {};
    return names[static_cast<std::size_t>(dayNo)];
}

std::string DayTimeUIManager::ClockText(int hour, int minute) {
    char text[32];
    std::snprintf(text, sizeof text, "%02d:%02d", hour, minute);
    return text;
}

void DayTimeUIManager::Initialize(DayTimeManager& manager) {
    _manager = &manager;
    Owner().SetActive(true);
}

void DayTimeUIManager::RefreshUI(int dayNo, int hour, int minute, bool isDayTime) {
    if (engine::ui::Text* day = dayText.Get()) day->SetText(DayName(dayNo));
    if (engine::ui::Text* clock = clockText.Get()) clock->SetText(ClockText(hour, minute));
    if (engine::SceneObject* button = finishTheDayButton.Get()) button->SetActive(!isDayTime);
}

void DayTimeUIManager::OnClickFinishTheDayButton() {
    if (GameManager* game = GameManager::ExistingInstance())
        if (AudioManager* audio = game->audioManager.Get()) audio->PlayCompleteAudio();
    // The manager answers by calling RefreshUI with day time set, which hides the button again.
    // Without a manager only the sound can play.
    if (DayTimeManager* manager = _manager.Get()) manager->SkipTheNightTime();
}

}  // namespace game
