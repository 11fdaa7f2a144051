#pragma once
#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/core/Routine.h"

namespace game {

class FurniturePack;
class Player;

// Works on the furniture pack in the player's hands: opens it, and half a second later takes the
// piece out, registers it with the level and starts placing it.
class PlayerFurniturePackManager : public engine::Component {
public:
    static constexpr float kTakeOutDelay = 0.5f;
    static constexpr float kGrowDuration = 0.5f;

    // The pack just taken, or null once it is dropped.
    void Initialize(FurniturePack* pack);
    FurniturePack* GetFurniturePack() const { return _furniturePack.Get(); }
    // Opens the pack in hand once; the piece comes out after kTakeOutDelay.
    void OpenThePack();

    void OnCreate() override;

private:
    engine::Routine TakeOutThePiece(engine::Ref<FurniturePack> pack);

    engine::Ref<Player> _player;
    engine::Ref<FurniturePack> _furniturePack;
};

}  // namespace game
