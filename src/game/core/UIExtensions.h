#pragma once
#include <functional>

namespace game {

struct UIExtensions {
    // True when the pointer is over an on-screen control. The screen layer supplies the hit test;
    // with none supplied (headless, before the screens exist) nothing is under the pointer.
    static bool IsPointerOverAnUIObject() { return Query() ? Query()() : false; }
    static void SetPointerOverUIQuery(std::function<bool()> query) { Query() = std::move(query); }

private:
    static std::function<bool()>& Query() {
        static std::function<bool()> query;
        return query;
    }
};

}  // namespace game
