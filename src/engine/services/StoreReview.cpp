/*
 * Stands in for an app store's review prompt: each request or launch queues a shared operation,
 * and the next Advance finishes the whole queue with the configured outcomes. The queue and the
 * caller hold the same operation, so a routine polling IsDone() sees the result written here.
 */
#include "engine/services/StoreReview.h"

#include "engine/core/Engine.h"
#include "engine/core/Log.h"

namespace engine {

const char* ReviewErrorCodeName(ReviewErrorCode code) {
    switch (code) {
        case ReviewErrorCode::NoError:
            return "NoError";
        case ReviewErrorCode::StoreNotFound:
            return "StoreNotFound";
        case ReviewErrorCode::ErrorRequestingFlow:
            return "ErrorRequestingFlow";
        case ReviewErrorCode::ErrorLaunchingFlow:
            return "ErrorLaunchingFlow";
        case ReviewErrorCode::InvalidRequest:
            return "InvalidRequest";
        case ReviewErrorCode::NetworkError:
            return "NetworkError";
    }
    return "Unknown";
}

StoreReview* StoreReview::Find() {
    Engine* engine = Engine::TryCurrent();
    return engine ? engine->Service<StoreReview>() : nullptr;
}

StoreReview& StoreReview::Ensure(Engine& engine) {
    // A service already registered is reused, which keeps its counters and queued operations.
    if (auto* existing = engine.Service<StoreReview>()) return *existing;
    return engine.AddService(std::make_unique<StoreReview>());
}

std::shared_ptr<ReviewOperation> StoreReview::RequestReviewFlow() {
    ++_requests;
    auto operation = std::make_shared<ReviewOperation>();
    _pending.push_back({operation, false});
    return operation;
}

std::shared_ptr<ReviewOperation> StoreReview::LaunchReviewFlow(const ReviewInfo& info) {
    ++_launches;
    auto operation = std::make_shared<ReviewOperation>();
    operation->_result = info;
    _pending.push_back({operation, true});
    return operation;
}

void StoreReview::Advance(float /*dt*/, float /*unscaledDt*/) {
    if (_pending.empty()) return;
    // Outcomes are read here, not when an operation is queued, so a SetRequestOutcome call made
    // between the two still applies to it.
    auto pending = std::move(_pending);
    _pending.clear();
    for (auto& p : pending) {
        ReviewOperation& op = *p.operation;
        op._error = p.launch ? _launchOutcome : _requestOutcome;
        op._done = true;
        // Requests and failed launches are finished by now; only launches without an error are
        // counted and logged.
        if (!p.launch || op._error != ReviewErrorCode::NoError) continue;
        ++_completedLaunches;
        Log::Info("No app store is present: the review flow completed without showing a prompt");
    }
}

}  // namespace engine
