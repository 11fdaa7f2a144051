/*
 * Waits out a delay, then takes the player through the store's two-step review flow. Initialize
 * starts CountDown on the app manager; when the delay is over it calls RequestReview, which saves
 * the flag and starts StoreReviewRoutine. The saved flag is what ends later countdowns early,
 * while a direct call to RequestReview does not look at it.
 */
#include "game/services/ReviewManager.h"

#include <cmath>
#include <cstdio>
#include <functional>
#include <memory>

#include "engine/core/Component.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/services/StoreReview.h"
#include "game/core/AppManager.h"
#include "game/core/DataManager.h"
#include "game/core/GameManager.h"

namespace game {

bool ReviewManager::ReviewRequested() {
    return DataManager::GetFlag(ReviewKey, false);
}

void ReviewManager::SetReviewRequested(bool requested) {
    DataManager::SetFlag(ReviewKey, requested);
}

std::string ReviewManager::FormatSeconds(double seconds) {
    if (!std::isfinite(seconds)) return "0.00";
    // Rounding works on the absolute value in whole hundredths and the sign is put back at the
    // end: -1234.5 becomes 123450, then "1234" and "50", then "-1,234.50".
    const bool negative = seconds < 0;
    const long long cents = std::llround(std::fabs(seconds) * 100.0);
    std::string whole = std::to_string(cents / 100);
    // Works from the right, so an insertion never shifts a position still to come: "1234567" gets
    // a comma at 4, then at 1. Three digits or fewer start at 0 or below and get none.
    for (int i = static_cast<int>(whole.size()) - 3; i > 0; i -= 3)
        whole.insert(static_cast<std::size_t>(i), ",");
    char fraction[4];
    std::snprintf(fraction, sizeof(fraction), "%02lld", cents % 100);
    // Without the zero test, a tiny negative such as -0.001 would print as "-0.00".
    return (negative && cents != 0 ? "-" : "") + whole + "." + fraction;
}

void ReviewManager::Initialize() {
    if (AppManager* app = AppManager::Instance()) app->StartRoutine(CountDown());
}

engine::Routine ReviewManager::CountDown() {
    if (ReviewRequested()) co_return;
    // The delay is chosen once, when the countdown starts; a level change during the wait does not
    // alter it.
    co_await engine::Wait(DataManager::CurrentLevelIndex() == 0 ? FirstLevelDelay : LaterLevelDelay);
    // The debug options may have asked in the meantime; the prompt is asked for once.
    if (ReviewRequested()) co_return;
    RequestReview();
}

void ReviewManager::RequestReview() {
    // Saved before the store is contacted, so a failed or missing store does not bring the prompt
    // back on the next start.
    SetReviewRequested(true);
    // Started on the game manager as designed; before the game scene exists, the app manager carries it.
    engine::Component* host = GameManager::ExistingInstance();
    if (!host) host = AppManager::ExistingInstance();
    if (host && host->IsActiveAndEnabled())
        host->StartRoutine(StoreReviewRoutine());
    else
        engine::Log::Warning("No manager to run the store review on; the review is marked as requested");
    engine::Log::Info("Review Requested @" + FormatSeconds(engine::Time::RealtimeSinceStartup()));
}

engine::Routine ReviewManager::StoreReviewRoutine() {
    engine::StoreReview* store = engine::StoreReview::Find();
    if (!store) {
        engine::Log::Error(std::string("Review Request Error") +
                           engine::ReviewErrorCodeName(engine::ReviewErrorCode::StoreNotFound));
        co_return;
    }
    std::shared_ptr<engine::ReviewOperation> request = store->RequestReviewFlow();
    // The predicates are named locals: g++ 12 mishandles captured copies made inside a co_await expression.
    const std::function<bool()> requestDone = [request] { return request->IsDone(); };
    co_await engine::WaitUntil(requestDone);
    if (request->Error() != engine::ReviewErrorCode::NoError) {
        engine::Log::Error(std::string("Review Request Error") +
                           engine::ReviewErrorCodeName(request->Error()));
        co_return;
    }

    // Looked up again because frames have passed during the wait and the service may be gone by
    // now.
    store = engine::StoreReview::Find();
    if (!store) co_return;
    std::shared_ptr<engine::ReviewOperation> launch = store->LaunchReviewFlow(request->Result());
    const std::function<bool()> launchDone = [launch] { return launch->IsDone(); };
    co_await engine::WaitUntil(launchDone);
    if (launch->Error() != engine::ReviewErrorCode::NoError)
        engine::Log::Error(std::string("Review Launch Error : ") +
                           engine::ReviewErrorCodeName(launch->Error()));
}

}  // namespace game
