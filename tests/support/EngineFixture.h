#pragma once
#include <gtest/gtest.h>

#include <memory>

#include "engine/core/Engine.h"
#include "engine/core/WallClock.h"

namespace testing_support {

// A fresh headless engine per test: in-memory store, seed 1, manual wall clock, fixed frame time.
class EngineTest : public ::testing::Test {
protected:
    static constexpr float kFrame = 1.0f / 60.0f;

    EngineTest() {
        engine::WallClock::SetManual(engine::WallClock::FromUtc(2026, 1, 1, 12, 0, 0), false);
        _engine = std::make_unique<engine::Engine>();
    }
    ~EngineTest() override {
        _engine.reset();
        engine::WallClock::UseSystemClock();
    }

    engine::Engine& E() { return *_engine; }
    void Frames(int n = 1) {
        for (int i = 0; i < n; ++i) _engine->Frame(kFrame);
    }
    // Runs frames until `seconds` of game time have passed.
    void RunFor(double seconds) {
        const double end = _engine->GetTime().gameTime + seconds;
        while (_engine->GetTime().gameTime + 1e-9 < end) _engine->Frame(kFrame);
    }

    std::unique_ptr<engine::Engine> _engine;
};

}  // namespace testing_support
