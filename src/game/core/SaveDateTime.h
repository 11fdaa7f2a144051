#pragma once
#include <optional>
#include <string>
#include <string_view>

#include "engine/core/WallClock.h"

namespace game {

// The saved date-and-time text: "MM/dd/yyyy HH:mm:ss", 24-hour, whole seconds. Written and read the
// same way whatever the device's regional settings.
namespace SaveDateTime {

std::string ToText(engine::WallClock::TimePoint time);
// Nothing for text that is not such a date and time (no warning; the callers say what was broken).
std::optional<engine::WallClock::TimePoint> Parse(std::string_view text);

// A stored date and time. Absent: `fallback`. Unreadable: a warning, then `fallback`.
engine::WallClock::TimePoint Read(const std::string& key, engine::WallClock::TimePoint fallback);
void Write(const std::string& key, engine::WallClock::TimePoint time);

}  // namespace SaveDateTime

}  // namespace game
