#pragma once
#include <cstddef>
#include <cstdint>

namespace game::unicode_tables {

struct Decomposition {
    std::uint32_t codePoint;
    const char* baseUtf8;  // the canonical decomposition without its non-spacing marks
};
struct MarkRange {
    std::uint32_t first;
    std::uint32_t last;
};

// Sorted by code point.
extern const Decomposition kDecompositions[];
extern const std::size_t kDecompositionCount;
extern const MarkRange kNonSpacingMarks[];
extern const std::size_t kNonSpacingMarkCount;

}  // namespace game::unicode_tables
