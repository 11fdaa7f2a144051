#include <gtest/gtest.h>

#include <cstdlib>

#include "engine/core/Log.h"

int main(int argc, char** argv) {
    ::testing::InitGoogleTest(&argc, argv);
    // Tests read the log through LogCapture; the console stays quiet unless asked for.
    engine::Log::SetConsoleEnabled(std::getenv("FRYDAY_TEST_LOG") != nullptr);
    return RUN_ALL_TESTS();
}
