#pragma once
// What every fuzz target shares: a quiet log and a way to fail loudly on a broken promise.
#include <cstdio>
#include <cstdlib>

#include "engine/core/Log.h"

namespace fuzz {

// The loaders log every problem they meet; printing them would drown the fuzzer's own output.
inline void QuietLog() {
    static const bool once = [] {
        engine::Log::SetConsoleEnabled(false);
        return true;
    }();
    (void)once;
}

// A finding that no sanitizer would see: the code returned, but broke its contract.
#define FUZZ_CHECK(condition)                                                                         \
    do {                                                                                              \
        if (!(condition)) {                                                                           \
            std::fprintf(stderr, "fuzz check failed at %s:%d: %s\n", __FILE__, __LINE__, #condition); \
            std::abort();                                                                             \
        }                                                                                             \
    } while (0)

}  // namespace fuzz
