#pragma once
#include <string>

namespace game {

struct FloatExtensions {
    // Every dollar amount on screen (callers put "$" in front): two decimals below 1000, then one cut
    // decimal and K, M, B, T or Q ("1234.56" -> "1.2K"). The point is a point in every locale.
    static std::string LargeFloatToString(float Value);

    // Comparisons against the smallest positive float.
    static bool EqualTo(float a, float b);
    static bool GreaterThan(float a, float b);
    static bool LessThan(float a, float b);  // also true for equal values
};

}  // namespace game
