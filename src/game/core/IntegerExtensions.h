#pragma once
#include <string>

namespace game {

struct IntegerExtensions {
    // Energy amounts and the level number: the digits below 1000, then one cut decimal and a suffix.
    static std::string LargeIntToString(int Value);
    // As LargeIntToString without the decimal ("12345" -> "12K").
    static std::string LargeIntToStringRounded(int value);
};

}  // namespace game
