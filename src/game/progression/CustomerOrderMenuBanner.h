#pragma once
#include "engine/core/Object.h"
#include "engine/core/SceneObject.h"
#include "game/core/InteractableObject.h"

namespace engine {
class MeshRenderer;
}  // namespace engine
namespace engine::ui {
class Text;
}  // namespace engine::ui

namespace game {

class Character;
class CustomerOrderData;

// A menu's sign on the wall: its picture and its current total. Using it freezes the player, cuts to a
// close-up of the sign and opens the price panel for the menu's products.
class CustomerOrderMenuBanner : public InteractableObject {
public:
    CustomerOrderData* orderData = nullptr;      // may be empty: then the banner shows nothing
    engine::Ref<engine::MeshRenderer> renderer;  // the picture face
    engine::Ref<engine::ui::Text> priceText;
    engine::Ref<engine::SceneObject> cameraPoint;  // where the close-up camera stands and looks
    bool isWhiteText = true;

    // Dresses the banner for a menu: its own copy of the picture material, the label colours, the price.
    void Initialize(CustomerOrderData* od);
    void Interacted(Character& character) override;
    // Ends price editing: the view and the player's movement come back.
    void CancelInteraction();
    // "$" and the menu's total at its current prices.
    void RefreshPrice();

    Character* CurrentCharacter() const { return _character.Get(); }

    void OnFirstFrame() override;

private:
    engine::Ref<Character> _character;
};

}  // namespace game
