/*
 * Splits a money gain into coins and sends them off one by one, so the total grows in steps as
 * they land. The public calls start the Collect routine, which decides how many coins there are
 * and what each is worth, and waits between launches. FlyCurrency then animates one copy of the
 * template and adds its amount to DataManager in a tween callback. Until that callback runs, a
 * flying coin's money exists nowhere but in the callback itself.
 */
#include "game/progression/UIFlyingCurrency.h"

#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/SceneObject.h"
#include "engine/input/Input.h"
#include "engine/tween/TweenManager.h"
#include "engine/ui/UiSystem.h"
#include "game/core/DataManager.h"

namespace game {
namespace {

engine::Vec2 ScreenSize() {
    if (engine::ui::UiSystem* ui = engine::ui::UiSystem::Current()) return ui->ScreenSize();
    return {float(engine::Input::ScreenWidth()), float(engine::Input::ScreenHeight())};
}

}  // namespace

void UIFlyingCurrency::CurrencyCollected(int currencyIncrease, int maxCount) {
    const engine::Vec2 screen = ScreenSize();
    CurrencyCollected(engine::Vec3(screen.x / 2, screen.y / 2, 0), currencyIncrease, maxCount);
}

void UIFlyingCurrency::CurrencyCollected(engine::Vec3 startPosition, int currencyIncrease, int maxCount) {
    StartRoutine(Collect(startPosition, currencyIncrease, maxCount));
}

// Gains up to 4 ignore maxCount and fly as coins of 1; zero or a negative gain launches nothing.
engine::Routine UIFlyingCurrency::Collect(engine::Vec3 start, int increase, int maxCount) {
    if (increase > 4) {
        if (maxCount <= 0) {
            // Nothing of the gain is lost: it lands as one coin.
            engine::Log::Error("CurrencyCollected needs a positive coin count for " +
                                   std::to_string(increase) + ", got " + std::to_string(maxCount),
                               Name());
            FlyCurrency(start, increase);
            co_return;
        }
        // Integer division leaves a remainder, which flies as one extra coin so the sum stays
        // exact: 23 in 5 coins gives five of 4 and a last one of 3.
        const int per = increase / maxCount;
        const int rest = increase % maxCount;
        for (int i = 0; i < maxCount; ++i) {
            FlyCurrency(start, per);
            co_await engine::Wait(CoinInterval);
        }
        FlyCurrency(start, rest);
        co_return;
    }
    for (int i = 0; i < increase; ++i) {
        FlyCurrency(start, 1);
        co_await engine::Wait(CoinInterval);
    }
}

void UIFlyingCurrency::FlyCurrency(engine::Vec3 startPosition, int currencyIncrease) {
    engine::SceneObject* original = flyingCurrency.Get();
    if (!original) {
        engine::Log::Error("UIFlyingCurrency has no coin template; the money is added at once", Name());
        DataManager::SetCurrency(DataManager::Currency() + static_cast<float>(currencyIncrease));
        return;
    }
    engine::SceneObject* coin = engine::Instantiate(*original, &Owner());
    // Without a copy there is no landing to wait for, so the amount is paid here.
    if (!coin) {
        DataManager::SetCurrency(DataManager::Currency() + static_cast<float>(currencyIncrease));
        return;
    }
    coin->SetActive(true);
    const float spread = ScreenSize().x * SpreadOfScreenWidth;
    const engine::Vec3 from = startPosition + engine::Random::OnUnitSphere() * spread;
    engine::Transform& t = coin->GetTransform();
    t.SetPosition(from);
    t.SetLocalScale(engine::Vec3(0));

    // The middle point lies 30 to 70 percent of the way along and is then pushed aside, which
    // bends each coin's path differently.
    const engine::Vec3 destination = original->GetTransform().Position();
    const float f = engine::Random::Range(0.3f, 0.7f);
    const engine::Vec3 middle =
        startPosition + (destination - startPosition) * f + engine::Random::OnUnitSphere() * spread;

    // The callback runs about a second later, so it holds a reference it can test instead of a raw
    // pointer.
    engine::Ref<engine::SceneObject> coinRef(coin);
    const float amount = static_cast<float>(currencyIncrease);
    engine::TweenManager& tweens = engine::Tweens();
    engine::Sequence scale = tweens.Sequence();
    // Growing and shrinking take 0.2 + 0.82 = 1.02 seconds, while the path ends at 0.3 + 0.7 =
    // 1.0. The payout hangs on the longer one, so the coin has arrived when it pays; keep that
    // order when changing a duration.
    scale.Append(tweens.Scale(t, 1.25f, 0.2f))
        .Append(tweens.Scale(t, 0.25f, 0.82f))
        .AppendCallback([coinRef, amount] {
            engine::SceneObject* c = coinRef.Get();
            if (!c) return;
            // The balance is read at landing, not at launch, because other coins may have paid in
            // between.
            DataManager::SetCurrency(DataManager::Currency() + amount);
            engine::Tweens().Kill(&c->GetTransform());
            engine::Destroy(c);
        });
    // A coin destroyed on the way (its parent removed) pays nothing.
    scale.SetLink(*coin);
    tweens.Path(t, {middle, destination}, 0.7f).SetDelay(0.3f).SetEase(engine::Ease::OutQuad);
}

}  // namespace game
