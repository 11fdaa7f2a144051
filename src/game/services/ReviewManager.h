#pragma once
#include <string>

#include "engine/core/Routine.h"

namespace game {

// The store review prompt, asked for once per install: a count-down from the app's start (250 s on the
// first level, 50 s later on), then the store's request and launch flow.
class ReviewManager {
public:
    static inline const std::string ReviewKey = "Review";
    static constexpr double FirstLevelDelay = 250.0;
    static constexpr double LaterLevelDelay = 50.0;

    ReviewManager() = delete;

    // Starts the count-down on the app manager, which lives across scene loads.
    static void Initialize();
    // Marks the review as requested and runs the store routine on the game manager.
    static void RequestReview();

    static bool ReviewRequested();
    static void SetReviewRequested(bool requested);

    // "1,234.50": group separators and two decimals, whatever the locale.
    static std::string FormatSeconds(double seconds);

private:
    static engine::Routine CountDown();
    static engine::Routine StoreReviewRoutine();
};

}  // namespace game
