#pragma once
#include <cmath>
#include <cstdint>
#include <limits>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>

namespace engine {

// Members keep the order in which they were written or authored.
using Json = nlohmann::ordered_json;

// Never throws; on bad text logs a warning naming `what` with the parser's message.
std::optional<Json> ParseJson(std::string_view text, std::string_view what);

// Compact text (no indentation). Invalid UTF-8 inside strings is replaced, never thrown on.
std::string ToText(const Json& json);

// Names the file being read while it lives, so that every warning of JsonGet and JsonGetInRange says
// which file it is about ("ProductDatas/01_Burger.json: ..."). Nests; the innermost name is used.
class JsonSource {
public:
    explicit JsonSource(std::string name);
    ~JsonSource();
    JsonSource(const JsonSource&) = delete;
    JsonSource& operator=(const JsonSource&) = delete;
    // "name: " of the innermost source, or empty.
    static std::string Prefix();

private:
    std::string _previous;
};

namespace detail {
void WarnJsonRange(std::string_view key, const Json& value, double min, double max);
void WarnJsonMember(std::string_view key, const Json& value, std::string_view expected);
void WarnJsonNotObject(std::string_view key, const Json& json);
void WarnJsonConversion(std::string_view key, std::string_view message);
}  // namespace detail

// The member `key` of an object as T. An absent member gives `defaultValue` quietly; a member of the wrong
// type, or a non-object `json`, gives `defaultValue` with a warning. Never throws.
template <typename T>
T JsonGet(const Json& json, std::string_view key, T defaultValue) {
    if (!json.is_object()) {
        detail::WarnJsonNotObject(key, json);
        return defaultValue;
    }
    const auto it = json.find(key);
    if (it == json.end()) return defaultValue;
    const Json& value = *it;

    if constexpr (std::is_same_v<T, Json>) {
        return value;
    } else if constexpr (std::is_same_v<T, bool>) {
        if (value.is_boolean()) return value.template get<bool>();
        detail::WarnJsonMember(key, value, "a boolean");
    } else if constexpr (std::is_integral_v<T>) {
        using Limits = std::numeric_limits<T>;
        if (value.is_number_unsigned()) {
            const auto number = value.template get<std::uint64_t>();
            if (number <= static_cast<std::uint64_t>(Limits::max())) return static_cast<T>(number);
        } else if (value.is_number_integer()) {
            const auto number = value.template get<std::int64_t>();
            if (number >= static_cast<std::int64_t>(Limits::min()) &&
                (number < 0 ||
                 static_cast<std::uint64_t>(number) <= static_cast<std::uint64_t>(Limits::max())))
                return static_cast<T>(number);
        } else if (value.is_number_float()) {
            // 3.0 is a fine integer; 3.5 or 1e30 is not.
            const double number = value.template get<double>();
            if (std::trunc(number) == number && number >= static_cast<double>(Limits::min()) &&
                number < static_cast<double>(Limits::max()) + 1.0)
                return static_cast<T>(number);
        }
        detail::WarnJsonMember(key, value, "an integer in range");
    } else if constexpr (std::is_floating_point_v<T>) {
        if (value.is_number()) {
            // 1e39 is valid JSON but no float: converting it would be undefined.
            const double number = value.template get<double>();
            if (std::isfinite(number) &&
                std::abs(number) <= static_cast<double>(std::numeric_limits<T>::max()))
                return static_cast<T>(number);
            detail::WarnJsonMember(key, value, "a number within the range of its type");
        } else {
            detail::WarnJsonMember(key, value, "a number");
        }
    } else if constexpr (std::is_same_v<T, std::string>) {
        if (value.is_string()) return value.template get_ref<const std::string&>();
        detail::WarnJsonMember(key, value, "a string");
    } else {
        // Lists and records with their own from_json.
        try {
            return value.template get<T>();
        } catch (const std::exception& e) {
            detail::WarnJsonConversion(key, e.what());
        }
    }
    return defaultValue;
}

// As JsonGet, for numbers with a range: a value outside [min, max] is refused (the default is used)
// with a warning naming the file, the member and the range.
template <typename T>
T JsonGetInRange(const Json& json, std::string_view key, T defaultValue, T min, T max) {
    static_assert(std::is_arithmetic_v<T> && !std::is_same_v<T, bool>);
    const T value = JsonGet<T>(json, key, defaultValue);
    if (value >= min && value <= max) return value;
    const auto it = json.is_object() ? json.find(key) : json.end();
    detail::WarnJsonRange(key, it != json.end() ? *it : Json(value), static_cast<double>(min),
                          static_cast<double>(max));
    return defaultValue;
}

}  // namespace engine
