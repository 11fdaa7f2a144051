/*
 * Does decimal arithmetic on a 128-bit whole number and a power of ten, and sums up menu prices
 * with it. Floats and typed text both enter through Parse, and the constructor strips trailing
 * zeros from each result. Sums and comparisons first bring both sides to the lower exponent. When
 * that or a product overflows, the code falls back to long double, so results are exact only while
 * the digits fit.
 */
#include "game/cashier/ExactAmount.h"

#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdlib>

#include "game/core/CustomerOrderData.h"
#include "game/core/ProductData.h"

namespace game {
namespace {

using Digits = ExactAmount::Digits;

// Significant digits kept from typed text; what lies beyond only ever matters as "a little more".
constexpr int kKeptDigits = 36;

// The builtin returns true on overflow, hence the negation. On false, out holds a wrapped number
// that must not be used.
bool MultiplyChecked(Digits a, Digits b, Digits& out) {
    return !__builtin_mul_overflow(a, b, &out);
}

// digits x 10^shift, or false when it does not fit.
bool Shift(Digits digits, int shift, Digits& out) {
    out = digits;
    // The callers subtract the lower of two exponents, so the shift is zero or more; zero just
    // copies the digits.
    for (int i = 0; i < shift; ++i)
        if (!MultiplyChecked(out, 10, out)) return false;
    return true;
}

bool IsSpace(char c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\v' || c == '\f';
}

}  // namespace

ExactAmount::ExactAmount(Digits digits, int exponent) : _digits(digits), _exponent(exponent) {
    Normalize();
}

void ExactAmount::Normalize() {
    // Zero needs its own exit, because 0 % 10 is 0 and the loop below would not end.
    if (_digits == 0) {
        _exponent = 0;
        return;
    }
    // 250 with exponent -2 becomes 25 with exponent -1. Short digits leave more room before a
    // later shift or product overflows.
    while (_digits % 10 == 0) {
        _digits /= 10;
        ++_exponent;
    }
}

const ExactAmount& ExactAmount::OneCent() {
    static const ExactAmount cent(1, -2);
    return cent;
}

ExactAmount ExactAmount::FromCents(std::int64_t cents) {
    return ExactAmount(cents, -2);
}

ExactAmount ExactAmount::FromFloat(float dollars) {
    // NaN and infinity have no decimal form and count as zero.
    if (!std::isfinite(dollars)) return ExactAmount();
    char text[64];
    // Without a precision argument to_chars writes the shortest text that reads back as the same
    // float. It adds no terminating null, so the length comes from result.ptr.
    const auto result = std::to_chars(text, text + sizeof text, dollars);
    if (result.ec != std::errc()) return ExactAmount();
    return Parse(std::string_view(text, static_cast<std::size_t>(result.ptr - text))).value_or(ExactAmount());
}

std::optional<ExactAmount> ExactAmount::Parse(std::string_view text) {
    std::size_t begin = 0, end = text.size();
    while (begin < end && IsSpace(text[begin])) ++begin;
    while (end > begin && IsSpace(text[end - 1])) --end;
    std::size_t i = begin;
    bool negative = false;
    if (i < end && (text[i] == '+' || text[i] == '-')) negative = text[i++] == '-';
    Digits digits = 0;
    int exponent = 0, kept = 0, seen = 0;
    bool more = false, point = false;
    for (; i < end; ++i) {
        const char c = text[i];
        if (c == '.') {
            if (point) return std::nullopt;
            point = true;
            continue;
        }
        if (c < '0' || c > '9') break;
        ++seen;
        // Leading zeros do not use up the limit, yet after the point they still lower the
        // exponent: "0.05" gives digits 5 and exponent -2. The 36 kept digits and the extra 5
        // added below make 37, which fits in 128 bits.
        if (kept < kKeptDigits) {
            if (digits != 0 || c != '0') ++kept;
            digits = digits * 10 + (c - '0');
            if (point) --exponent;
        } else {
            if (c != '0') more = true;
            // A dropped digit before the point still counts as a factor of ten.
            if (!point) ++exponent;
        }
    }
    if (seen == 0) return std::nullopt;
    if (i < end) {
        if (text[i] != 'e' && text[i] != 'E') return std::nullopt;
        ++i;
        bool negativeExponent = false;
        if (i < end && (text[i] == '+' || text[i] == '-')) negativeExponent = text[i++] == '-';
        // An exponent mark needs at least one digit, so "1e" and "1e+" are refused.
        if (i >= end) return std::nullopt;
        long long value = 0;
        for (; i < end; ++i) {
            if (text[i] < '0' || text[i] > '9') return std::nullopt;
            // Far beyond any amount; kept bounded so the sum below cannot overflow.
            if (value < 1'000'000) value = value * 10 + (text[i] - '0');
        }
        // For "2.5e1" the point gave -1 and the text gives 1, so the digits 25 end with exponent
        // 0.
        exponent += static_cast<int>(negativeExponent ? -value : value);
    }
    if (more) {
        // Digits cut off make the value a little larger than what was kept: half a last place stands
        // for them, which compares the same against any coarser bound.
        digits = digits * 10 + 5;
        --exponent;
    }
    return ExactAmount(negative ? -digits : digits, exponent);
}

long double ExactAmount::Approximate() const {
    return static_cast<long double>(_digits) * std::pow(10.0L, static_cast<long double>(_exponent));
}

namespace {

ExactAmount FromApproximation(long double value) {
    char text[96];
    // Thirty digits stay within what Parse keeps. An infinite result prints as letters, which
    // Parse refuses, and so becomes zero.
    std::snprintf(text, sizeof text, "%.30Lg", value);
    return ExactAmount::Parse(text).value_or(ExactAmount());
}

}  // namespace

ExactAmount ExactAmount::operator+(const ExactAmount& other) const {
    // 2.25 + 0.5 is 225e-2 + 5e-1; at exponent -2 that is 225 + 50, or 275e-2.
    const int low = std::min(_exponent, other._exponent);
    Digits a, b, sum;
    if (!Shift(_digits, _exponent - low, a) || !Shift(other._digits, other._exponent - low, b) ||
        __builtin_add_overflow(a, b, &sum))
        return FromApproximation(Approximate() + other.Approximate());
    return ExactAmount(sum, low);
}

ExactAmount ExactAmount::operator-(const ExactAmount& other) const {
    return *this + ExactAmount(-other._digits, other._exponent);
}

ExactAmount ExactAmount::operator*(const ExactAmount& other) const {
    Digits product;
    if (!MultiplyChecked(_digits, other._digits, product))
        return FromApproximation(Approximate() * other.Approximate());
    return ExactAmount(product, _exponent + other._exponent);
}

int ExactAmount::Compare(const ExactAmount& other) const {
    const int low = std::min(_exponent, other._exponent);
    Digits a, b;
    if (!Shift(_digits, _exponent - low, a) || !Shift(other._digits, other._exponent - low, b)) {
        // One side is vastly larger than the other; long double tells which.
        const long double x = Approximate(), y = other.Approximate();
        return x < y ? -1 : (x > y ? 1 : 0);
    }
    return a < b ? -1 : (a > b ? 1 : 0);
}

ExactAmount ExactAmount::Abs() const {
    return ExactAmount(_digits < 0 ? -_digits : _digits, _exponent);
}

std::string ExactAmount::ToString() const {
    Digits d = _digits < 0 ? -_digits : _digits;
    std::string digits;
    // The loop runs at least once, so zero is written as "0e0" and not as an empty number.
    do {
        digits.insert(digits.begin(), static_cast<char>('0' + static_cast<int>(d % 10)));
        d /= 10;
    } while (d != 0);
    return std::string(_digits < 0 ? "-" : "") + digits + "e" + std::to_string(_exponent);
}

float ExactAmount::ToFloat() const {
    // The text has no decimal point, as in "225e-2", so the locale's point character cannot affect
    // strtof.
    return std::strtof(ToString().c_str(), nullptr);
}

bool WithinOneCent(const ExactAmount& a, const ExactAmount& b) {
    return (a - b).Abs() <= ExactAmount::OneCent();
}

ExactAmount ExactPaymentValue(const CustomerOrderData& order) {
    ExactAmount total;
    // Null products add nothing and an empty order costs zero. A base of 4.5 at factor 1.25 adds
    // 5.625, with no rounding to cents.
    for (const ProductData* product : order.ProductDatas)
        if (product)
            total = total + ExactAmount::FromFloat(product->BaseSellPrice()) *
                                ExactAmount::FromFloat(product->SellPriceMultiplier);
    return total;
}

}  // namespace game
