#pragma once
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

enum class OptionKind { Float, Int, Bool, Text, Action };

// One entry of an options container: a value the console shows as an editable field, or an action it
// shows as a button.
struct OptionItem {
    std::string name;
    std::string category;
    OptionKind kind = OptionKind::Action;
    std::function<double()> getNumber;  // Float, Int, Bool (0 or 1)
    std::function<void(double)> setNumber;
    std::function<std::string()> getText;
    std::function<void(const std::string&)> setText;
    std::function<void()> invoke;  // Action

    bool IsValue() const { return kind != OptionKind::Action; }
};

// A named set of options grouped by category, the debug console lists. Values are read through their
// getters each time they are shown, so they always show the live state.
class OptionsContainer {
public:
    explicit OptionsContainer(std::string name) : _name(std::move(name)) {}

    const std::string& Name() const { return _name; }

    OptionItem& AddFloat(std::string name, std::string category, std::function<float()> get,
                         std::function<void(float)> set);
    OptionItem& AddInt(std::string name, std::string category, std::function<int()> get,
                       std::function<void(int)> set);
    OptionItem& AddBool(std::string name, std::string category, std::function<bool()> get,
                        std::function<void(bool)> set);
    OptionItem& AddText(std::string name, std::string category, std::function<std::string()> get,
                        std::function<void(const std::string&)> set);
    OptionItem& AddAction(std::string name, std::string category, std::function<void()> action);

    const std::vector<OptionItem>& Items() const { return _items; }
    const OptionItem* Find(std::string_view name) const;
    // Category names in the order their first item was added.
    std::vector<std::string> Categories() const;

    // The value as text ("12.5", "3", "true"); empty for actions and unknown names.
    std::string ValueText(std::string_view name) const;
    // Parses and sets a value; false, with a logged warning, for text that does not fit the item (the value
    // stays as it was), an action or an unknown name.
    bool SetValue(std::string_view name, std::string_view text);
    // Runs an action; false for a value item or an unknown name. A failing action is logged.
    bool Invoke(std::string_view name);

private:
    OptionItem& Add(OptionItem item);
    std::string _name;
    std::vector<OptionItem> _items;
};

}  // namespace engine
