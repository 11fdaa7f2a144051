#pragma once
#include <memory>
#include <string>
#include <vector>

#include "engine/core/EngineService.h"

namespace engine {

class Engine;

enum class ReviewErrorCode : int {
    NoError = 0,
    StoreNotFound = 1,
    ErrorRequestingFlow = 2,
    ErrorLaunchingFlow = 3,
    InvalidRequest = 4,
    NetworkError = 5,
};

// The enumerator's name ("ErrorLaunchingFlow").
const char* ReviewErrorCodeName(ReviewErrorCode code);

// What a granted request hands to the launch: which store will show the prompt.
struct ReviewInfo {
    std::string store;
};

// An asynchronous store operation; routines poll IsDone().
class ReviewOperation {
public:
    bool IsDone() const { return _done; }
    ReviewErrorCode Error() const { return _error; }
    const ReviewInfo& Result() const { return _result; }

private:
    friend class StoreReview;
    bool _done = false;
    ReviewErrorCode _error = ReviewErrorCode::NoError;
    ReviewInfo _result;
};

// The store's in-app review: request a review flow, then launch it. Operations complete on a later
// frame. Whether a prompt shows is the store's call; on a desktop, with no store, both steps complete
// without an error and without showing anything, and that is logged.
class StoreReview : public EngineService {
public:
    const char* ServiceName() const override { return "StoreReview"; }
    static StoreReview* Find();
    static StoreReview& Ensure(Engine& engine);

    std::shared_ptr<ReviewOperation> RequestReviewFlow();
    std::shared_ptr<ReviewOperation> LaunchReviewFlow(const ReviewInfo& info);

    // The outcome later operations complete with (a store that answers with an error).
    void SetRequestOutcome(ReviewErrorCode code) { _requestOutcome = code; }
    void SetLaunchOutcome(ReviewErrorCode code) { _launchOutcome = code; }

    int RequestCount() const { return _requests; }
    int LaunchCount() const { return _launches; }
    // Launches that completed without an error.
    int CompletedLaunches() const { return _completedLaunches; }

    void Advance(float dt, float unscaledDt) override;

private:
    struct Pending {
        std::shared_ptr<ReviewOperation> operation;
        bool launch = false;
    };
    std::vector<Pending> _pending;
    ReviewErrorCode _requestOutcome = ReviewErrorCode::NoError;
    ReviewErrorCode _launchOutcome = ReviewErrorCode::NoError;
    int _requests = 0;
    int _launches = 0;
    int _completedLaunches = 0;
};

}  // namespace engine
