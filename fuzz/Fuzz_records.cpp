// The record readers: the first byte picks a record kind, the rest is its JSON file. Whatever the file
// says, every number of the record comes back finite and within its range.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string_view>

#include "FuzzSupport.h"
#include "engine/core/Engine.h"
#include "engine/resources/Json.h"
#include "game/core/CustomerOrderData.h"
#include "game/core/ExpandData.h"
#include "game/core/FurnitureData.h"
#include "game/core/GameSettingsData.h"
#include "game/core/NotificationsData.h"
#include "game/core/ProductData.h"
#include "game/core/RecordDatabase.h"

namespace {

engine::Engine& TheEngine() {
    // Built once and reused by later inputs, with the log silenced before the engine exists.
    static std::unique_ptr<engine::Engine> engine = [] {
        fuzz::QuietLog();
        return std::make_unique<engine::Engine>();
    }();
    return *engine;
}

// The rule shared by the prices below: finite and from 0 to ten million, both ends included. NaN
// and infinity fail it.
bool Price(float v) {
    return std::isfinite(v) && v >= 0 && v <= 1e7f;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    // Called for its effect alone: the log must be quiet and the engine in place before the
    // readers run.
    TheEngine();
    // Without a first byte there is no kind to pick, and size - 1 below would wrap around.
    if (size == 0) return 0;
    const std::string_view text(reinterpret_cast<const char*>(data) + 1, size - 1);
    const engine::JsonSource source("fuzz.json");
    const auto json = engine::ParseJson(text, "fuzz");
    if (!json) return 0;
    using game::RecordDatabase;
    // Bytes 0 to 4 pick their own case and 5 falls to the default; byte 11 gives 11 % 6 = 5, the
    // notifications. A new kind needs a larger modulus, which also changes the record that
    // existing inputs reach.
    switch (data[0] % 6) {
        case 0: {
            // A new record for each input, so no field keeps a value from an earlier file.
            game::ProductData p;
            RecordDatabase::ReadProduct(*json, p);
            FUZZ_CHECK(Price(p.BuyPrice) && Price(p.BaseSellPrice()));
            FUZZ_CHECK(p.SellPriceMultiplier >= game::ProductData::kMinSellPriceMultiplier &&
                       p.SellPriceMultiplier <= game::ProductData::kMaxSellPriceMultiplier);
            break;
        }
        case 1: {
            game::CustomerOrderData o;
            RecordDatabase::ReadOrder(*json, o);
            // Durations and experience have a lower bound only; a huge finite value passes.
            FUZZ_CHECK(std::isfinite(o.CookingDuration) && o.CookingDuration >= 0);
            FUZZ_CHECK(std::isfinite(o.EatingDuration) && o.EatingDuration >= 0);
            FUZZ_CHECK(std::isfinite(o.LevelExpGain) && o.LevelExpGain >= 0);
            FUZZ_CHECK(Price(o.UnlockPrice) && o.RequirementLevel >= 0);
            break;
        }
        case 2: {
            game::FurnitureData f;
            RecordDatabase::ReadFurniture(*json, f);
            FUZZ_CHECK(Price(f.BuyPrice) && f.RequirementLevel >= 0);
            break;
        }
        case 3: {
            game::ExpandData e;
            RecordDatabase::ReadExpand(*json, e);
            FUZZ_CHECK(Price(e.UnlockPrice) && e.RequirementLevel >= 0);
            break;
        }
        case 4: {
            game::GameSettingsData settings;
            RecordDatabase::ReadSettings(*json, settings);
            // Zero is refused here, unlike in the other records.
            FUZZ_CHECK(std::isfinite(settings.turnSensitivity) && settings.turnSensitivity > 0);
            break;
        }
        default: {
            game::NotificationsData notifications;
            RecordDatabase::ReadNotifications(*json, notifications);
            // An empty list passes, as there is nothing to check.
            for (const auto& n : notifications.notifications) FUZZ_CHECK(n.deliveryTimeInMinutes >= 0);
            break;
        }
    }
    return 0;
}
