/*
 * Stores named options as items made of callbacks and lets callers read, change and run them by
 * name, with values passed as text. The typed Add functions wrap float, int and bool callbacks as
 * double ones, so ValueText and SetValue handle numbers through one getter and one setter, and the
 * item's kind decides how text is formatted and parsed. Standard exceptions thrown by callbacks
 * are logged there and in Invoke instead of reaching the caller.
 */
#include "engine/services/OptionsContainer.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <exception>
#include <limits>
#include <sstream>

#include "engine/core/Log.h"

namespace engine {
namespace {

// Strips spaces and tabs only. The result is a view into the caller's characters, so it must not
// outlive them; blank input gives an empty view.
std::string_view Trim(std::string_view s) {
    while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) s.remove_prefix(1);
    while (!s.empty() && (s.back() == ' ' || s.back() == '\t')) s.remove_suffix(1);
    return s;
}

// The classic locale keeps the decimal point a dot, which is what from_chars in SetValue reads
// back. The stream's default of six significant digits shows a float 0.1 as "0.1" despite its
// widening to double, but turns 1234567 into "1.23457e+06".
std::string FormatNumber(double value) {
    std::ostringstream out;
    out.imbue(std::locale::classic());
    out << value;
    return out.str();
}

}  // namespace

// A name is unique in the whole container, not just in its category. A redefinition takes over the
// earlier item's position in the list.
OptionItem& OptionsContainer::Add(OptionItem item) {
    for (auto& existing : _items)
        if (existing.name == item.name) {
            // The message has to be built before the move below, which may leave item.name empty.
            Log::Warning("Option \"" + item.name + "\" is defined twice in \"" + _name +
                         "\"; the later one is kept");
            existing = std::move(item);
            return existing;
        }
    _items.push_back(std::move(item));
    return _items.back();
}

OptionItem& OptionsContainer::AddFloat(std::string name, std::string category, std::function<float()> get,
                                       std::function<void(float)> set) {
    OptionItem item{std::move(name), std::move(category), OptionKind::Float};
    // A missing getter reads as 0, because calling an empty std::function would throw.
    item.getNumber = [get] { return get ? static_cast<double>(get()) : 0.0; };
    // Without a setter setNumber stays empty, and SetValue takes that as read-only and refuses the
    // change.
    if (set) item.setNumber = [set](double v) { set(static_cast<float>(v)); };
    return Add(std::move(item));
}

OptionItem& OptionsContainer::AddInt(std::string name, std::string category, std::function<int()> get,
                                     std::function<void(int)> set) {
    OptionItem item{std::move(name), std::move(category), OptionKind::Int};
    item.getNumber = [get] { return get ? static_cast<double>(get()) : 0.0; };
    // Relies on a value already within int's range, which SetValue checks; converting a double
    // beyond that range is undefined.
    if (set) item.setNumber = [set](double v) { set(static_cast<int>(v)); };
    return Add(std::move(item));
}

OptionItem& OptionsContainer::AddBool(std::string name, std::string category, std::function<bool()> get,
                                      std::function<void(bool)> set) {
    OptionItem item{std::move(name), std::move(category), OptionKind::Bool};
    // Flags travel as 1.0 and 0.0, and on the way back a nonzero number counts as true.
    item.getNumber = [get] { return get && get() ? 1.0 : 0.0; };
    if (set) item.setNumber = [set](double v) { set(v != 0.0); };
    return Add(std::move(item));
}

OptionItem& OptionsContainer::AddText(std::string name, std::string category,
                                      std::function<std::string()> get,
                                      std::function<void(const std::string&)> set) {
    OptionItem item{std::move(name), std::move(category), OptionKind::Text};
    // Text callbacks are stored unwrapped, so ValueText and SetValue test for empty ones
    // themselves.
    item.getText = std::move(get);
    item.setText = std::move(set);
    return Add(std::move(item));
}

OptionItem& OptionsContainer::AddAction(std::string name, std::string category,
                                        std::function<void()> action) {
    OptionItem item{std::move(name), std::move(category), OptionKind::Action};
    item.invoke = std::move(action);
    return Add(std::move(item));
}

const OptionItem* OptionsContainer::Find(std::string_view name) const {
    for (const auto& item : _items)
        if (item.name == name) return &item;
    return nullptr;
}

// Categories come in order of first appearance: items in A, B, A give A, B.
std::vector<std::string> OptionsContainer::Categories() const {
    std::vector<std::string> names;
    for (const auto& item : _items)
        if (std::find(names.begin(), names.end(), item.category) == names.end())
            names.push_back(item.category);
    return names;
}

// Empty text can mean an unknown name, an action, a missing getter, a getter that threw or a text
// that is really empty, so callers cannot tell these apart. A flag without a getter reads "false".
std::string OptionsContainer::ValueText(std::string_view name) const {
    const OptionItem* item = Find(name);
    if (!item) return {};
    try {
        switch (item->kind) {
            case OptionKind::Float:
                return item->getNumber ? FormatNumber(item->getNumber()) : "";
            case OptionKind::Int:
                return item->getNumber ? std::to_string(static_cast<long long>(item->getNumber())) : "";
            case OptionKind::Bool:
                return item->getNumber && item->getNumber() != 0.0 ? "true" : "false";
            case OptionKind::Text:
                return item->getText ? item->getText() : "";
            case OptionKind::Action:
                return {};
        }
    } catch (const std::exception& error) {
        Log::Error("Reading option \"" + item->name + "\" failed: " + error.what());
    }
    return {};
}

bool OptionsContainer::SetValue(std::string_view name, std::string_view rawText) {
    const OptionItem* item = Find(name);
    if (!item || !item->IsValue()) {
        Log::Warning("No value option \"" + std::string(name) + "\" in \"" + _name + "\"");
        return false;
    }
    // Trimming applies to text options too, so a text value loses its outer spaces and tabs.
    const std::string_view text = Trim(rawText);
    // Returns false so that each case can log the reason and leave in one statement.
    auto refuse = [&](const char* expected) {
        Log::Warning("Option \"" + item->name + "\" needs " + expected + ", not \"" + std::string(text) +
                     "\"");
        return false;
    };
    try {
        switch (item->kind) {
            case OptionKind::Text:
                if (!item->setText) return refuse("a writable text");
                item->setText(std::string(text));
                return true;
            case OptionKind::Bool: {
                if (!item->setNumber) return refuse("a writable flag");
                // The words are matched exactly, so "True" or "ON" is refused.
                if (text == "true" || text == "1" || text == "on")
                    item->setNumber(1.0);
                else if (text == "false" || text == "0" || text == "off")
                    item->setNumber(0.0);
                else
                    return refuse("true or false");
                return true;
            }
            case OptionKind::Int: {
                // Parsed as long long first, so 3000000000 is read in full and then refused for
                // exceeding int's maximum of 2147483647. The end check refuses "12abc", where
                // parsing stops after 12. from_chars takes no leading plus, so "+5" is refused as
                // well.
                long long value = 0;
                const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
                if (ec != std::errc() || end != text.data() + text.size() || text.empty() ||
                    value < std::numeric_limits<int>::min() || value > std::numeric_limits<int>::max())
                    return refuse("a whole number");
                if (!item->setNumber) return refuse("a writable number");
                item->setNumber(static_cast<double>(value));
                return true;
            }
            case OptionKind::Float: {
                // from_chars also accepts "inf" and "nan", which the finite check keeps away from
                // the setter.
                double value = 0;
                const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
                if (ec != std::errc() || end != text.data() + text.size() || text.empty() ||
                    !std::isfinite(value))
                    return refuse("a number");
                if (!item->setNumber) return refuse("a writable number");
                item->setNumber(value);
                return true;
            }
            case OptionKind::Action:
                break;
        }
    } catch (const std::exception& error) {
        // Reached when the setter threw; whatever it changed before that stays changed, although
        // the result is false.
        Log::Error("Setting option \"" + item->name + "\" failed: " + error.what());
    }
    return false;
}

// True means the action ran and returned without throwing. An action with no callback gives false
// without a log entry.
bool OptionsContainer::Invoke(std::string_view name) {
    const OptionItem* item = Find(name);
    if (!item || item->kind != OptionKind::Action) {
        Log::Warning("No action \"" + std::string(name) + "\" in \"" + _name + "\"");
        return false;
    }
    if (!item->invoke) return false;
    try {
        item->invoke();
    } catch (const std::exception& error) {
        Log::Error("Action \"" + item->name + "\" failed: " + error.what());
        return false;
    }
    return true;
}

}  // namespace engine
