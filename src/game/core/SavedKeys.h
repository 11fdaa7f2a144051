#pragma once
#include <string>

namespace game {

// Every preference key that is not a DataManager property. Per-object keys are the object's or
// record's ID followed by one of the suffixes, with nothing between them.
namespace SavedKeys {
inline const std::string OrderNo = "OrderNo";
inline const std::string OrdersSave = "OrdersSave";
inline const std::string QuestNo = "QuestNo";
inline const std::string Review = "Review";
inline const std::string LastSavedDayNo = "LastSavedDayNo";
inline const std::string LastSavedClockString = "LastSavedClockString";
inline const std::string LastSavedDateTime = "LastSavedDateTime";

inline const std::string IsUnlockedSuffix = "_IsUnlocked";
inline const std::string SavedSellPriceMultiplierSuffix = "_SavedSellPriceMultiplier";
inline const std::string FurnitureSaveSuffix = "_FurnitureSave";
inline const std::string SavedPositionSuffix = "_SavedPosition";
inline const std::string SavedRotationValueSuffix = "_SavedRotationValue";
inline const std::string SaveSuffix = "_Save";  // shelves and service spots
}  // namespace SavedKeys

}  // namespace game
