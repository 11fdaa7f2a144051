/*
 * Offers a fixed set of debug actions and values and forwards each to the manager that owns the
 * data. The constructor wires every option to a method of the one shared instance, so a change
 * made in the console takes the same path as a direct call. The only state kept is the option
 * container; values are read afresh from the engine or the managers on each request.
 */
#include "game/services/GameDebugOptions.h"

#include <cmath>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "game/core/DataManager.h"
#include "game/core/GameManager.h"
#include "game/core/LevelManager.h"
#include "game/services/NotificationManager.h"
#include "game/services/ReviewManager.h"

namespace game {

GameDebugOptions& GameDebugOptions::Instance() {
    static GameDebugOptions instance;
    return instance;
}

GameDebugOptions::GameDebugOptions()
    : _container(std::make_shared<engine::OptionsContainer>("Game Debug Options")) {
    // The callbacks capture this, so they need the object to stay where it is; the static inside
    // Instance() provides that until the program exits.
    auto& c = *_container;
    c.AddFloat(
        "TimeScale", "Game", [this] { return TimeScale(); }, [this](float v) { SetTimeScale(v); });
    c.AddAction("ClearSavedData", "Save", [this] { ClearSavedData(); });
    c.AddAction("AddCurrency", "Economy", [this] { AddCurrency(); });
    c.AddFloat(
        "Currency", "Economy", [this] { return Currency(); }, [this](float v) { SetCurrency(v); });
    c.AddInt(
        "Level", "Levels", [this] { return Level(); }, [this](int v) { SetLevel(v); });
    c.AddAction("ReloadScene", "Levels", [this] { ReloadScene(); });
    c.AddAction("FailLevel", "Levels", [this] { FailLevel(); });
    c.AddAction("CompleteLevel", "Levels", [this] { CompleteLevel(); });
    c.AddAction("TestNotifications", "Notifications", [this] { TestNotifications(); });
    c.AddAction("RequestReview", "Review", [this] { RequestReview(); });
}

float GameDebugOptions::TimeScale() const {
    return engine::Time::TimeScale();
}

void GameDebugOptions::SetTimeScale(float scale) {
    // NaN compares false with everything, so the sign test alone would let it through. Zero is
    // accepted, -1 is refused and the current scale stays.
    if (!std::isfinite(scale) || scale < 0.0f) {
        engine::Log::Warning("Time scale must be zero or more; it stays " +
                             std::to_string(engine::Time::TimeScale()));
        return;
    }
    engine::Time::SetTimeScale(scale);
}

void GameDebugOptions::ClearSavedData() {
    DataManager::DeleteAll();
    // Save has to follow DeleteAll, so that what it writes is the cleared state.
    DataManager::Save();
    engine::Log::Info("Saved data cleared");
}

void GameDebugOptions::AddCurrency() {
    DataManager::SetCurrency(DataManager::Currency() + 1000.0f);
}

float GameDebugOptions::Currency() const {
    return DataManager::Currency();
}

void GameDebugOptions::SetCurrency(float value) {
    // Only NaN and the infinities are refused; a negative amount is passed on.
    if (!std::isfinite(value)) {
        engine::Log::Warning("Currency must be a number; it is unchanged");
        return;
    }
    DataManager::SetCurrency(value);
}

int GameDebugOptions::Level() const {
    return DataManager::CurrentLevelIndex();
}

void GameDebugOptions::SetLevel(int level) {
    // Only the lower end is checked. The stored index changes, but the scene is not reloaded; that
    // is the separate ReloadScene option.
    if (level < 0) {
        engine::Log::Warning("The level index counts from 0; " + std::to_string(level) + " is refused");
        return;
    }
    DataManager::SetCurrentLevelIndex(level);
}

void GameDebugOptions::ReloadScene() {
    LevelManager::ReloadScene();
}

void GameDebugOptions::FailLevel() {
    // ExistingInstance may give null, for example outside a level, and then the option only logs.
    if (GameManager* manager = GameManager::ExistingInstance())
        manager->LevelFinish(false);
    else
        engine::Log::Warning("No game manager: the level cannot fail here");
}

void GameDebugOptions::CompleteLevel() {
    if (GameManager* manager = GameManager::ExistingInstance())
        manager->LevelFinish(true);
    else
        engine::Log::Warning("No game manager: the level cannot complete here");
}

void GameDebugOptions::TestNotifications() {
    // The fixed id 999 keeps the test apart from the authored list, whose ids are list positions
    // counted from 0.
    NotificationManager::SendNotification(NotificationDetail("Test", "Test Notification", 1),
                                          NotificationManager::TestNotificationId);
}

void GameDebugOptions::RequestReview() {
    // Goes past the countdown and its flag check, so each use asks again, and a countdown still
    // running ends without a second prompt.
    ReviewManager::RequestReview();
}

}  // namespace game
