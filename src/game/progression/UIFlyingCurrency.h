#pragma once
#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/core/Routine.h"
#include "engine/math/Math.h"

namespace game {

// A money gain shown as coins flying from a point of the screen to the money counter; each coin adds its
// share of the money as it lands, so the counter rises coin by coin.
class UIFlyingCurrency : public engine::Component {
public:
    static constexpr double CoinInterval = 0.1;
    static constexpr float SpreadOfScreenWidth = 0.15f;

    // The coin template: every copy is activated, and the template's position is where coins fly to.
    engine::Ref<engine::SceneObject> flyingCurrency;

    // From the screen centre.
    void CurrencyCollected(int currencyIncrease, int maxCount);
    // From a screen position: currencyIncrease in all, in maxCount full coins for large amounts.
    void CurrencyCollected(engine::Vec3 startPosition, int currencyIncrease, int maxCount);
    // One coin that adds currencyIncrease when it lands.
    void FlyCurrency(engine::Vec3 startPosition, int currencyIncrease);

private:
    engine::Routine Collect(engine::Vec3 startPosition, int currencyIncrease, int maxCount);
};

}  // namespace game
