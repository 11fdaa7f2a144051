#pragma once
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/WallClock.h"
#include "engine/math/Math.h"
#include "engine/resources/Json.h"

namespace game {

class ProductData;
class FurnitureData;

// The structured values kept in the preference store as JSON text. Members are written in declared
// order; lists start empty.

// The furniture the player added to a level, in the order added (the level's own pieces are not listed).
struct FurnitureSave {
    std::vector<std::string> FurnitureIDs;
};

// The products on one shelf, in shelf order; an ID repeats once per product.
struct ShelfSave {
    std::vector<std::string> ProductIDs;
};

// The menus waiting on one service spot, in arrival order.
struct ServiceSpotSave {
    std::vector<std::string> CustomerOrderIDs;
};

// One pending laptop delivery. The records are written by their ID and read back as the same
// catalogue records; CompleteTime is kept in memory only and travels as CompleteTimeString.
struct LaptopOrder {
    std::string ID;
    engine::WallClock::TimePoint CompleteTime{};
    std::string CompleteTimeString;
    std::vector<ProductData*> ProductDatas;
    std::vector<FurnitureData*> FurnitureDatas;

    // Stores copies of the lists, so the caller may clear its own.
    void Initialize(std::string id, engine::WallClock::TimePoint completeTime,
                    const std::vector<ProductData*>& productDatas,
                    const std::vector<FurnitureData*>& furnitureDatas);
};

struct OrdersSave {
    std::vector<LaptopOrder> Orders;
};

// The in-game clock of the day cycle.
struct ClockClass {
    int Hour = 0;
    int Minute = 0;
    ClockClass() = default;
    ClockClass(int hour, int minute) : Hour(hour), Minute(minute) {}
};

engine::Json ToJson(const FurnitureSave& save);
engine::Json ToJson(const ShelfSave& save);
engine::Json ToJson(const ServiceSpotSave& save);
// Refreshes nothing: callers set CompleteTimeString (RefreshCompleteTimeStrings) before saving.
engine::Json ToJson(const LaptopOrder& order);
engine::Json ToJson(const OrdersSave& save);
engine::Json ToJson(const ClockClass& clock);
engine::Json ToJson(const engine::Vec3& vector);

std::string ToSaveText(const FurnitureSave& save);
std::string ToSaveText(const ShelfSave& save);
std::string ToSaveText(const ServiceSpotSave& save);
std::string ToSaveText(const OrdersSave& save);
std::string ToSaveText(const ClockClass& clock);
std::string ToSaveText(const engine::Vec3& vector);

// Readers of stored text. Empty text means nothing was saved: nothing, quietly. Text that cannot be
// read as the record gives a warning naming `what` and reads as empty; entries of the wrong kind are
// skipped with a warning, the rest is kept.
std::optional<FurnitureSave> ParseFurnitureSave(std::string_view text, std::string_view what);
std::optional<ShelfSave> ParseShelfSave(std::string_view text, std::string_view what);
std::optional<ServiceSpotSave> ParseServiceSpotSave(std::string_view text, std::string_view what);
// Records are resolved through the catalogues; an ID with no record is skipped. An order whose time
// cannot be read is due at once, so nothing bought is lost.
std::optional<OrdersSave> ParseOrdersSave(std::string_view text, std::string_view what);
std::optional<ClockClass> ParseClockClass(std::string_view text, std::string_view what);
std::optional<engine::Vec3> ParseVector(std::string_view text, std::string_view what);

// Before a save: every CompleteTimeString from its CompleteTime.
void RefreshCompleteTimeStrings(OrdersSave& save);

}  // namespace game
