#pragma once
#include <cstddef>
#include <vector>

namespace engine {

enum class ListOrder {
    Any,      // leaving is O(1): the last member takes the slot
    Enabled,  // members stay in the order they joined; leaving shifts the ones after
};

// The enabled components of one kind, for services that walk them every frame without searching
// the scene. A component joins in OnEnable and leaves in OnDisable and OnDestroy.
template <class T, ListOrder Order = ListOrder::Any>
class EnabledList {
public:
    struct Membership {
        std::size_t index = kNone;
    };

    static void Join(T* item, Membership& membership) {
        if (membership.index != kNone) return;
        membership.index = Items().size();
        Items().push_back(item);
        Memberships().push_back(&membership);
    }

    static void Leave(T* item, Membership& membership) {
        auto& items = Items();
        auto& memberships = Memberships();
        const std::size_t i = membership.index;
        if (i >= items.size() || items[i] != item) {
            membership.index = kNone;
            return;
        }
        if constexpr (Order == ListOrder::Any) {
            items[i] = items.back();
            memberships[i] = memberships.back();
            memberships[i]->index = i;
            items.pop_back();
            memberships.pop_back();
        } else {
            items.erase(items.begin() + static_cast<std::ptrdiff_t>(i));
            memberships.erase(memberships.begin() + static_cast<std::ptrdiff_t>(i));
            for (std::size_t j = i; j < memberships.size(); ++j) memberships[j]->index = j;
        }
        membership.index = kNone;
    }

    static const std::vector<T*>& All() { return Items(); }

private:
    static constexpr std::size_t kNone = static_cast<std::size_t>(-1);
    static std::vector<T*>& Items() {
        static std::vector<T*> items;
        return items;
    }
    static std::vector<Membership*>& Memberships() {
        static std::vector<Membership*> memberships;
        return memberships;
    }
};

}  // namespace engine
