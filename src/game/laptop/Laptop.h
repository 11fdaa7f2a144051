#pragma once
#include <vector>

#include "engine/core/Object.h"
#include "game/core/InteractableObject.h"

namespace game {

class Character;
class LaptopOrderManager;
class LaptopUIManager;
class ProductData;
class FurnitureData;

// The office laptop: using it freezes the player and slides the shop screen in.
class Laptop : public InteractableObject {
public:
    engine::Ref<LaptopOrderManager> orderManager;  // found in the scene when not set
    engine::Ref<LaptopUIManager> screen;           // found in the scene when not set

    void Interacted(Character& character) override;
    void CancelInteraction();
    void NewPacksOrdered(const std::vector<ProductData*>& productDatas,
                         const std::vector<FurnitureData*>& furnitureDatas);
    LaptopOrderManager* OrderManager();

private:
    engine::Ref<Character> _character;
};

}  // namespace game
