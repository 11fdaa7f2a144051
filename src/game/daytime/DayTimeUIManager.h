#pragma once
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Object.h"

namespace engine::ui {
class Text;
}

namespace game {

class DayTimeManager;

// The clock on the main screen: the day of the week, the time, and the finish-the-day button that is
// offered only at night. Hidden until the clock starts.
class DayTimeUIManager : public engine::Component {
public:
    engine::Ref<engine::ui::Text> dayText;
    engine::Ref<engine::ui::Text> clockText;
    engine::Ref<engine::SceneObject> finishTheDayButton;

    // Stores the manager and shows the display.
    void Initialize(DayTimeManager& manager);
    void RefreshUI(int dayNo, int hour, int minute, bool isDayTime);
    void OnClickFinishTheDayButton();

    DayTimeManager* Manager() const { return _manager.Get(); }

    // "MONDAY" .. "SUNDAY" for 0 .. 6; out of range: empty.
    static std::string DayName(int dayNo);
    // "08:05".
    static std::string ClockText(int hour, int minute);

private:
    engine::Ref<DayTimeManager> _manager;
};

}  // namespace game
