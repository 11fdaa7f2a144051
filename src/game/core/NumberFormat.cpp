// The two amount formatters share the suffix table; kept together so they cannot drift apart.
#include <charconv>
#include <cmath>
#include <cstdint>
#include <limits>
#include <string>

#include "game/core/FloatExtensions.h"
#include "game/core/IntegerExtensions.h"

namespace game {
namespace {

struct Suffix {
    const char* letter;
    std::size_t kept;  // digits before the point
};

// For n >= 4 digits.
Suffix SuffixFor(std::size_t n) {
    if (n >= 16) return {"Q", n - 15};
    if (n >= 13) return {"T", n - 12};
    if (n >= 10) return {"B", n - 9};
    if (n >= 7) return {"M", n - 6};
    return {"K", n - 3};
}

std::string Shortened(bool negative, const std::string& digits, bool withDecimal) {
    const Suffix suffix = SuffixFor(digits.size());
    std::string out = negative ? "-" : "";
    out.append(digits, 0, suffix.kept);
    if (withDecimal) {
        out.push_back('.');
        out.push_back(digits[suffix.kept]);
    }
    out += suffix.letter;
    return out;
}

std::string MagnitudeDigits(std::int64_t value) {
    const std::uint64_t magnitude =
        value < 0 ? static_cast<std::uint64_t>(-(value + 1)) + 1 : static_cast<std::uint64_t>(value);
    return std::to_string(magnitude);
}

std::string FormatInt(int Value, bool withDecimal) {
    const std::string digits = MagnitudeDigits(Value);
    const bool negative = Value < 0;
    if (digits.size() < 4) return (negative ? "-" : "") + digits;
    return Shortened(negative, digits, withDecimal);
}

}  // namespace

std::string FloatExtensions::LargeFloatToString(float Value) {
    if (!std::isfinite(Value)) return "0.00";
    // Halves go to the even neighbour. The whole number may exceed any integer type, so its digits
    // come from the exact decimal form of the rounded value.
    const double whole = std::nearbyint(static_cast<double>(Value));
    char buffer[400];
    const auto written =
        std::to_chars(buffer, buffer + sizeof buffer, std::fabs(whole), std::chars_format::fixed, 0);
    std::string digits(buffer, written.ptr);

    if (digits.size() < 4) {
        // Two decimals, point as separator, whatever the locale.
        const auto two = std::to_chars(buffer, buffer + sizeof buffer, Value, std::chars_format::fixed, 2);
        return std::string(buffer, two.ptr);
    }
    return Shortened(whole < 0, digits, true);
}

bool FloatExtensions::EqualTo(float a, float b) {
    return std::fabs(a - b) < std::numeric_limits<float>::denorm_min();
}

bool FloatExtensions::GreaterThan(float a, float b) {
    return a - b > std::numeric_limits<float>::denorm_min();
}

bool FloatExtensions::LessThan(float a, float b) {
    return a - b < std::numeric_limits<float>::denorm_min();
}

std::string IntegerExtensions::LargeIntToString(int Value) {
    return FormatInt(Value, true);
}

std::string IntegerExtensions::LargeIntToStringRounded(int value) {
    return FormatInt(value, false);
}

}  // namespace game
