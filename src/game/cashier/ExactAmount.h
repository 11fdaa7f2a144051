#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace game {

class CustomerOrderData;

// A dollar amount held exactly as a decimal: digits x 10^exponent. A float is read as the shortest
// decimal that prints back to it (2.25f is 2.25, 1.13f is 1.13), so the desk's one-cent checks are
// decided by the amounts the player sees and types, never by binary float error.
class ExactAmount {
public:
    // Wide enough for the product of two float-sized decimals; a compiler extension.
    __extension__ typedef __int128 Digits;

    ExactAmount() = default;
    static ExactAmount FromFloat(float dollars);
    static ExactAmount FromCents(std::int64_t cents);
    // Standard float text: white space around it, a sign, a decimal point and an exponent allowed, no
    // thousands separators. Nothing for an empty text, a lone point, two points and the like.
    static std::optional<ExactAmount> Parse(std::string_view text);

    ExactAmount operator+(const ExactAmount& other) const;
    ExactAmount operator-(const ExactAmount& other) const;
    ExactAmount operator*(const ExactAmount& other) const;
    // -1, 0 or 1.
    int Compare(const ExactAmount& other) const;
    bool operator<(const ExactAmount& other) const { return Compare(other) < 0; }
    bool operator<=(const ExactAmount& other) const { return Compare(other) <= 0; }
    bool operator==(const ExactAmount& other) const { return Compare(other) == 0; }
    bool IsNegative() const { return _digits < 0; }
    ExactAmount Abs() const;
    // The nearest float.
    float ToFloat() const;
    std::string ToString() const;

    static const ExactAmount& OneCent();

private:
    ExactAmount(Digits digits, int exponent);
    void Normalize();
    long double Approximate() const;

    Digits _digits = 0;
    int _exponent = 0;
};

// |a - b| <= 0.01: the change counts as right.
bool WithinOneCent(const ExactAmount& a, const ExactAmount& b);

// The price of a menu: the sell prices of its products (base price times the price factor, neither
// rounded) added exactly.
ExactAmount ExactPaymentValue(const CustomerOrderData& order);

}  // namespace game
