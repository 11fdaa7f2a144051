/*
 * Converts saved game state to JSON text and back. ToJson builds an object for each kind of save
 * and ToSaveText prints it; product and furniture records are written as bare IDs, not copied into
 * the save. The Parse functions start from ParseObject and read their fields by key, and orders
 * also have their IDs resolved to live records. Text that is unusable as a whole gives nothing,
 * while a bad entry in a list is skipped so that the rest survives.
 */
#include "game/core/SaveRecords.h"

#include <cmath>

#include "engine/core/Log.h"
#include "game/core/FurnitureData.h"
#include "game/core/GlobalScriptableObjectsManager.h"
#include "game/core/ProductData.h"
#include "game/core/RecordDatabase.h"
#include "game/core/SaveDateTime.h"

namespace game {
namespace {

using engine::Json;

// More entries than any restaurant holds: a longer list is damaged or hostile, and loading it all
// would stall the start (each entry can build a scene object).
constexpr std::size_t kMaxSavedListEntries = 10'000;
// Saved positions lie within the level; the level's own bounds are far smaller.
constexpr float kMaxSavedCoordinate = 1000.0f;

// Whether another entry of `key` may be read; warns once when the list is cut.
bool RoomFor(std::size_t count, std::string_view key, std::string_view what) {
    // The count is of entries already kept, so the 10,000th is still accepted and the next one is
    // refused. Callers must leave their loop on false, or the warning would repeat for each
    // remaining entry.
    if (count < kMaxSavedListEntries) return true;
    engine::Log::Warning(std::string(what) + ": " + std::string(key) + " holds more than " +
                         std::to_string(kMaxSavedListEntries) + " entries; the rest are skipped");
    return false;
}

// Starts from an explicit array, so an empty list is written as [] and not as null.
engine::Json StringList(const std::vector<std::string>& list) {
    Json array = Json::array();
    for (const auto& s : list) array.push_back(s);
    return array;
}

// The object of a save text, or nothing (with a warning when the text is not empty).
std::optional<Json> ParseObject(std::string_view text, std::string_view what) {
    // An empty text means that nothing was saved, which is normal and gives no warning.
    if (text.empty()) return std::nullopt;
    std::optional<Json> json = engine::ParseJson(text, what);
    if (!json) return std::nullopt;  // ParseJson has warned
    if (!json->is_object()) {
        engine::Log::Warning(std::string(what) + " is not a JSON object; it is read as empty");
        return std::nullopt;
    }
    return json;
}

// Keeps the IDs as plain text and does not check that such records exist. A missing or null key
// gives an empty list in silence.
std::vector<std::string> ReadStrings(const Json& object, std::string_view key, std::string_view what) {
    std::vector<std::string> out;
    const auto it = object.find(key);
    if (it == object.end() || it->is_null()) return out;
    if (!it->is_array()) {
        engine::Log::Warning(std::string(what) + ": " + std::string(key) +
                             " is not a list; it is read as empty");
        return out;
    }
    for (const Json& entry : *it) {
        if (!RoomFor(out.size(), key, what)) break;
        if (entry.is_string())
            out.push_back(entry.get<std::string>());
        else
            engine::Log::Warning(std::string(what) + ": an entry of " + std::string(key) +
                                 " is not a text and is skipped");
    }
    return out;
}

// The ID a record reference was written with: the text itself, or an object carrying "ID".
std::optional<std::string> ReferenceId(const Json& entry) {
    // Other fields of an object entry are ignored. Any other kind of value, such as a number,
    // gives nothing.
    if (entry.is_string()) return entry.get<std::string>();
    if (entry.is_object()) {
        const auto it = entry.find("ID");
        if (it != entry.end() && it->is_string()) return it->get<std::string>();
    }
    return std::nullopt;
}

// When the catalogue exists its answer is final: an ID it does not find is not searched for in the
// database. The database serves only when there is no catalogue. The record is not owned by the
// caller.
ProductData* ResolveProduct(const std::string& id) {
    if (auto* catalogue = GlobalScriptableObjectsManager::Instance()) return catalogue->FindProductData(id);
    for (ProductData* p : RecordDatabase::Current().ProductDatas())
        if (p->ID == id) return p;
    return nullptr;
}

// Follows the same rule as ResolveProduct, for furniture.
FurnitureData* ResolveFurniture(const std::string& id) {
    if (auto* catalogue = GlobalScriptableObjectsManager::Instance()) return catalogue->FindFurnitureData(id);
    for (FurnitureData* f : RecordDatabase::Current().FurnitureDatas())
        if (f->ID == id) return f;
    return nullptr;
}

// Shared by products and furniture, with the look-up passed in as `resolve`. The result holds no
// null pointers, keeps the saved order and can be shorter than the saved list.
template <class Record, class Resolve>
std::vector<Record*> ReadReferences(const Json& object, std::string_view key, std::string_view what,
                                    Resolve resolve) {
    std::vector<Record*> out;
    const auto it = object.find(key);
    if (it == object.end() || it->is_null()) return out;
    if (!it->is_array()) {
        engine::Log::Warning(std::string(what) + ": " + std::string(key) +
                             " is not a list; it is read as empty");
        return out;
    }
    for (const Json& entry : *it) {
        if (!RoomFor(out.size(), key, what)) break;
        const auto id = ReferenceId(entry);
        if (!id) {
            engine::Log::Warning(std::string(what) + ": an entry of " + std::string(key) +
                                 " is not a record ID");
            continue;
        }
        if (Record* record = resolve(*id)) out.push_back(record);  // unknown IDs are skipped
    }
    return out;
}

// Returns nothing instead of a default, so the caller can tell a missing value from a real 0, such
// as midnight's hour.
std::optional<int> ReadInt(const Json& object, std::string_view key, std::string_view what) {
    const auto it = object.find(key);
    if (it == object.end()) return std::nullopt;
    if (!it->is_number()) {
        engine::Log::Warning(std::string(what) + ": " + std::string(key) + " is not a number");
        return std::nullopt;
    }
    // The key is known to hold a number here, so the 0 does not stand in for a missing one.
    return engine::JsonGet<int>(object, key, 0);
}

}  // namespace

// Copies the lists of pointers but not the records, which must outlive the order.
void LaptopOrder::Initialize(std::string id, engine::WallClock::TimePoint completeTime,
                             const std::vector<ProductData*>& productDatas,
                             const std::vector<FurnitureData*>& furnitureDatas) {
    ID = std::move(id);
    CompleteTime = completeTime;
    // Derived from the same time so that the two agree; the text is the form that gets saved.
    CompleteTimeString = SaveDateTime::ToText(completeTime);
    ProductDatas = productDatas;
    FurnitureDatas = furnitureDatas;
}

Json ToJson(const FurnitureSave& save) {
    Json json = Json::object();
    json["FurnitureIDs"] = StringList(save.FurnitureIDs);
    return json;
}

Json ToJson(const ShelfSave& save) {
    Json json = Json::object();
    json["ProductIDs"] = StringList(save.ProductIDs);
    return json;
}

Json ToJson(const ServiceSpotSave& save) {
    Json json = Json::object();
    json["CustomerOrderIDs"] = StringList(save.CustomerOrderIDs);
    return json;
}

// Saves CompleteTimeString and not CompleteTime. Code that changes the time directly has to
// refresh the text before saving, or the old time is written.
Json ToJson(const LaptopOrder& order) {
    Json json = Json::object();
    json["ID"] = order.ID;
    json["CompleteTimeString"] = order.CompleteTimeString;
    Json products = Json::array();
    // Null pointers have no ID to write and are left out, so the saved list can be shorter.
    for (const ProductData* p : order.ProductDatas)
        if (p) products.push_back(p->ID);
    json["ProductDatas"] = std::move(products);
    Json furniture = Json::array();
    for (const FurnitureData* f : order.FurnitureDatas)
        if (f) furniture.push_back(f->ID);
    json["FurnitureDatas"] = std::move(furniture);
    return json;
}

// The list is wrapped in an object because ParseObject refuses a bare array at the top level.
Json ToJson(const OrdersSave& save) {
    Json orders = Json::array();
    for (const LaptopOrder& order : save.Orders) orders.push_back(ToJson(order));
    Json json = Json::object();
    json["Orders"] = std::move(orders);
    return json;
}

Json ToJson(const ClockClass& clock) {
    Json json = Json::object();
    json["Hour"] = clock.Hour;
    json["Minute"] = clock.Minute;
    return json;
}

// ParseVector needs all three keys, so the axes are written even when they are zero.
Json ToJson(const engine::Vec3& vector) {
    Json json = Json::object();
    json["x"] = vector.x;
    json["y"] = vector.y;
    json["z"] = vector.z;
    return json;
}

std::string ToSaveText(const FurnitureSave& save) {
    return engine::ToText(ToJson(save));
}
std::string ToSaveText(const ShelfSave& save) {
    return engine::ToText(ToJson(save));
}
std::string ToSaveText(const ServiceSpotSave& save) {
    return engine::ToText(ToJson(save));
}
std::string ToSaveText(const OrdersSave& save) {
    return engine::ToText(ToJson(save));
}
std::string ToSaveText(const ClockClass& clock) {
    return engine::ToText(ToJson(clock));
}
std::string ToSaveText(const engine::Vec3& vector) {
    return engine::ToText(ToJson(vector));
}

// Nothing and an empty save are different answers: broken text gives nothing, while "{}" gives a
// save without IDs. The shelf and service spot readers below work the same way.
std::optional<FurnitureSave> ParseFurnitureSave(std::string_view text, std::string_view what) {
    auto json = ParseObject(text, what);
    if (!json) return std::nullopt;
    return FurnitureSave{ReadStrings(*json, "FurnitureIDs", what)};
}

std::optional<ShelfSave> ParseShelfSave(std::string_view text, std::string_view what) {
    auto json = ParseObject(text, what);
    if (!json) return std::nullopt;
    return ShelfSave{ReadStrings(*json, "ProductIDs", what)};
}

std::optional<ServiceSpotSave> ParseServiceSpotSave(std::string_view text, std::string_view what) {
    auto json = ParseObject(text, what);
    if (!json) return std::nullopt;
    return ServiceSpotSave{ReadStrings(*json, "CustomerOrderIDs", what)};
}

std::optional<OrdersSave> ParseOrdersSave(std::string_view text, std::string_view what) {
    auto json = ParseObject(text, what);
    if (!json) return std::nullopt;
    OrdersSave save;
    const auto it = json->find("Orders");
    // A missing list is a valid save without orders, so the empty save is returned and not
    // nothing.
    if (it == json->end() || it->is_null()) return save;
    if (!it->is_array()) {
        engine::Log::Warning(std::string(what) + ": Orders is not a list; it is read as empty");
        return save;
    }
    for (const Json& entry : *it) {
        if (!RoomFor(save.Orders.size(), "Orders", what)) break;
        if (!entry.is_object()) {
            engine::Log::Warning(std::string(what) + ": an order is not an object and is skipped");
            continue;
        }
        LaptopOrder order;
        order.ID = engine::JsonGet<std::string>(entry, "ID", "");
        order.CompleteTimeString = engine::JsonGet<std::string>(entry, "CompleteTimeString", "");
        // The text is the saved form, and the time is rebuilt from it.
        if (auto time = SaveDateTime::Parse(order.CompleteTimeString)) {
            order.CompleteTime = *time;
        } else {
            engine::Log::Warning(std::string(what) + ": the delivery time \"" + order.CompleteTimeString +
                                 "\" of " + order.ID + " cannot be read; the order is due now");
            // An unreadable time does not cost the player the order. The text is rewritten along
            // with the time, so the next save holds a readable value.
            order.CompleteTime = engine::WallClock::UtcNow();
            order.CompleteTimeString = SaveDateTime::ToText(order.CompleteTime);
        }
        // Unknown IDs drop out here, so an order can end up with empty lists; it is kept all the
        // same.
        order.ProductDatas = ReadReferences<ProductData>(entry, "ProductDatas", what, ResolveProduct);
        order.FurnitureDatas = ReadReferences<FurnitureData>(entry, "FurnitureDatas", what, ResolveFurniture);
        save.Orders.push_back(std::move(order));
    }
    return save;
}

std::optional<ClockClass> ParseClockClass(std::string_view text, std::string_view what) {
    auto json = ParseObject(text, what);
    if (!json) return std::nullopt;
    // Both fields are read before either is judged, so each gets its own warning if it is not a
    // number. 23:59 passes and 24:00 is refused.
    const auto hour = ReadInt(*json, "Hour", what);
    const auto minute = ReadInt(*json, "Minute", what);
    if (!hour || !minute || *hour < 0 || *hour > 23 || *minute < 0 || *minute > 59) {
        engine::Log::Warning(std::string(what) + " is not a clock time; it is read as empty");
        return std::nullopt;
    }
    return ClockClass{*hour, *minute};
}

std::optional<engine::Vec3> ParseVector(std::string_view text, std::string_view what) {
    auto json = ParseObject(text, what);
    if (!json) return std::nullopt;
    // Every axis is checked before the vector is built, so one bad axis rejects the whole position
    // instead of leaving it partly read.
    for (const char* axis : {"x", "y", "z"}) {
        const auto it = json->find(axis);
        if (it == json->end() || !it->is_number()) {
            engine::Log::Warning(std::string(what) + " is not a position; it is read as empty");
            return std::nullopt;
        }
        // Read as a double so that a number beyond a float's range, such as 1e39, is compared with
        // the limit before any narrowing.
        const double value = it->get<double>();
        // The finite test is needed because a NaN compares false with the limit and would pass.
        // Exactly 1000 and -1000 are accepted.
        if (!std::isfinite(value) || std::abs(value) > kMaxSavedCoordinate) {
            engine::Log::Warning(std::string(what) + " is not a position within " +
                                 std::to_string(static_cast<int>(kMaxSavedCoordinate)) +
                                 " units of the level's origin; it is read as empty");
            return std::nullopt;
        }
    }
    return engine::Vec3{engine::JsonGet<float>(*json, "x", 0), engine::JsonGet<float>(*json, "y", 0),
                        engine::JsonGet<float>(*json, "z", 0)};
}

// CompleteTime is the source and the text is overwritten in place. Call it before saving orders
// whose times have changed, since ToJson writes only the text.
void RefreshCompleteTimeStrings(OrdersSave& save) {
    for (LaptopOrder& order : save.Orders)
        order.CompleteTimeString = SaveDateTime::ToText(order.CompleteTime);
}

}  // namespace game
