/*
 * Each step here polls the game state in its OnUpdate and calls End once its goal is met, so the
 * goals are read from what the cashier, laptop, hands and pack managers report rather than from
 * events. A step whose references are empty does not end; it tries again on the next update.
 * Several steps assume the state the preceding one left, such as an order at the desk or an object
 * in the hands. Locks put on the laptop and its buttons outlive the step that set them, and
 * TSCompleteTutorial::OnEnd releases them together.
 */
#include "game/tutorial/TutorialSteps.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Engine.h"
#include "engine/core/SceneObject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Selectable.h"
#include "game/cashier/CashierGameplayManager.h"
#include "game/core/DataManager.h"
#include "game/core/HoldableObject.h"
#include "game/core/InteractableObject.h"
#include "game/core/LevelController.h"
#include "game/core/LevelManager.h"
#include "game/core/ProductData.h"
#include "game/laptop/LaptopCategoryButtons.h"
#include "game/laptop/LaptopOrderManager.h"
#include "game/laptop/LaptopShopPages.h"
#include "game/laptop/LaptopUIManager.h"
#include "game/laptop/LaptopUpgradePages.h"
#include "game/player/PlayerInterarctionManager.h"
#include "game/player/PlayerObjectHoldManager.h"
#include "game/products/PlayerProductsPackManager.h"
#include "game/products/ProductsPack.h"
#include "game/progression/CustomerOrderPriceSetUIManager.h"
#include "game/restaurant/JourneyLevel.h"
#include "game/restaurant/ServiceTrash.h"
#include "game/restaurant/Table.h"
#include "game/ui/UIManager.h"

namespace game {

void TSMoveToTargetPoint::OnUpdate() {
    const engine::SceneObject* player = playerTransform.Get();
    const engine::SceneObject* target = targetPoint.Get();
    if (!player || !target) return;
    // The limit is inclusive and height counts: with the default 2.5, an offset of (1.5, 0, 2) has
    // length 2.5 and ends the step, while (0, 3, 0) does not.
    const engine::Vec3 d = player->GetTransform().Position() - target->GetTransform().Position();
    if (std::sqrt(d.x * d.x + d.y * d.y + d.z * d.z) <= distance) End();
}

void TSInteractWithAnObject::OnStart() {
    TutorialStep::OnStart();
    // The object may have been disabled by an earlier step, as TSWaitForCustomer does with the
    // laptop, and the goal needs it usable.
    if (InteractableObject* object = interactableObject.Get()) object->SetEnabled(true);
}

void TSInteractWithAnObject::OnUpdate() {
    const PlayerInterarctionManager* hands = playerInterarctionManager.Get();
    InteractableObject* object = interactableObject.Get();
    // This compares against the remembered last object, not a key press, so the use need not fall
    // in the same frame as this check.
    if (hands && object && hands->LastInteractedInteractableObject() == object) End();
}

void TSInteractWithCashierDesk::OnUpdate() {
    const CashierGameplayManager* cashier = cashierGameplayManager.Get();
    if (cashier && cashier->IsPlayerInCashierMode()) End();
}

void TSWaitForCustomer::OnUpdate() {
    // Repeated on every update, and before the order check, so the laptop goes off again even if
    // something else enabled it. It stays disabled after this step ends, until a later step
    // enables it.
    if (InteractableObject* laptop = laptopInteractable.Get()) laptop->SetEnabled(false);
    const CashierGameplayManager* cashier = cashierGameplayManager.Get();
    if (cashier && cashier->CurrentOrder()) End();
}

void TSCompleteCheckout::OnUpdate() {
    const CashierGameplayManager* cashier = cashierGameplayManager.Get();
    // No order also describes a desk nobody has come to yet, so this step has to start while an
    // order is open; TSWaitForCustomer ends in exactly that state. Leaving the desk holds the step
    // back until the player returns.
    if (cashier && cashier->IsPlayerInCashierMode() && !cashier->CurrentOrder()) End();
}

void TSWaitCustomerEat::OnUpdate() {
    // The search repeats each frame until a table is found, then the choice is kept, so a table
    // activated later does not replace the watched one.
    if (!table) {
        LevelController* level = journey::Level();
        // The first table in play: tables of a closed expansion are there but switched off.
        if (level)
            for (const auto& ref : level->Tables())
                if (Table* candidate = ref.Get(); candidate && candidate->Owner().IsActive()) {
                    table = candidate;
                    break;
                }
    }
    const Table* watched = table.Get();
    // The list may be empty, and front() on an empty vector is undefined, so this check must come
    // first. Only the first entry counts: a list of {empty, customer} keeps the step waiting.
    if (!watched || watched->AssignedCharacters().empty()) return;
    if (watched->AssignedCharacters().front()) End();
}

void TSCollectTheTrash::OnUpdate() {
    const PlayerObjectHoldManager* hands = playerObjectHoldManager.Get();
    const HoldableObject* held = hands ? hands->CurrentHoldingObject() : nullptr;
    // Trash is recognised by the ServiceTrash component on the held object's scene object, so
    // holding anything else does not end the step.
    if (held && held->Owner().Get<ServiceTrash>()) End();
}

void TSGetRidOfFromTrash::OnUpdate() {
    const PlayerObjectHoldManager* hands = playerObjectHoldManager.Get();
    // Empty hands are the whole test; where the object went is not looked at. The step must
    // therefore start with something held, which is how TSCollectTheTrash ends.
    if (hands && !hands->CurrentHoldingObject()) End();
}

// The row is the index on the page, counting rows without a product too. With no IDs named, row 0
// is necessary and row 1 is not; with IDs named, the row number is ignored.
bool TSOrderNecessaryProducts::IsNecessary(int row, const std::string& productID) const {
    if (necessaryProducts.empty()) return row == 0;
    return std::find(necessaryProducts.begin(), necessaryProducts.end(), productID) !=
           necessaryProducts.end();
}

void TSOrderNecessaryProducts::OnStart() {
    TutorialStep::OnStart();
    // Closes the ways to other laptop pages so the player stays with the products while ordering.
    // This step does not undo it.
    if (LaptopUIManager* laptop = laptopUIManager.Get()) laptop->DisableAllTopAndSideCategoryButtons();
}

void TSOrderNecessaryProducts::OnUpdate() {
    TutorialManager* manager = Manager();
    LaptopUIManager* laptop = laptopUIManager.Get();
    const LaptopProductShopUIManager* page = productShopUIManager.Get();
    if (!manager || !laptop || !page) return;
    const auto& rows = page->UIElements();

    // The rows may not exist until the laptop has been opened, so the lock waits for both and then
    // runs once. A row without a product is locked as well, since it cannot be matched to a needed
    // one.
    if (laptop->IsOpen() && !_buttonsInteractables && !rows.empty()) {
        for (std::size_t i = 0; i < rows.size(); ++i) {
            LaptopProductShopUIElement* row = rows[i].Get();
            const ProductData* product = row ? row->GetProductData() : nullptr;
            if (!row || !row->AddToCartButton()) continue;
            if (!product || !IsNecessary(static_cast<int>(i), product->ID))
                row->AddToCartButton()->interactable = false;
        }
        _buttonsInteractables = true;
    }

    // The next product still to add, in page order; none left: the buy button.
    const std::vector<ProductData*>& cart = laptop->ProductDatasOnCart();
    // Products are matched by pointer against the cart. If rows 0 and 2 are needed and the cart
    // holds row 0's product, next becomes row 2's button; once both are in, it stays null. It is
    // worked out anew each frame, so removing a product from the cart moves the hand back to its
    // row.
    const engine::ui::Button* next = nullptr;
    for (std::size_t i = 0; i < rows.size() && !next; ++i) {
        const LaptopProductShopUIElement* row = rows[i].Get();
        const ProductData* product = row ? row->GetProductData() : nullptr;
        if (!product || !IsNecessary(static_cast<int>(i), product->ID)) continue;
        if (std::find(cart.begin(), cart.end(), product) == cart.end()) next = row->AddToCartButton();
    }
    // Latched: once the needed products have been in the cart together, a cart emptied later does
    // not clear it. The cart must be non-empty because next is also null when the page has no rows
    // yet.
    if (!cart.empty() && !next) _isAddedToCart = true;

    if (!laptop->IsShown()) {
        // Nothing on the screen to point at until the shop is open.
        manager->HideHand();
    } else if (next) {
        if (const auto* rect = next->Owner().Get<engine::ui::RectTransform>()) manager->ShowHandAt(*rect);
    } else if (const engine::ui::Button* buy = laptop->BuyAllCartButton()) {
        if (const auto* rect = buy->Owner().Get<engine::ui::RectTransform>()) manager->ShowHandAt(*rect);
    }

    const LaptopOrderManager* orders = laptopOrderManager.Get();
    // Both parts are needed: a pending order by itself does not end the step before the cart has
    // been filled as asked.
    if (_isAddedToCart && orders && !orders->Orders().empty()) End();
}

void TSWaitForDelivery::OnUpdate() {
    const LaptopOrderManager* orders = laptopOrderManager.Get();
    // An empty order list also describes the time before anything was bought, so this step belongs
    // after TSOrderNecessaryProducts, which ends with an order pending.
    if (orders && orders->Orders().empty()) End();
}

void TSClaimThePackages::OnUpdate() {
    const PlayerProductsPackManager* packs = productsPackManager.Get();
    if (packs && packs->GetProductsPack()) End();
}

void TSArrangeTheProducts::OnUpdate() {
    const PlayerProductsPackManager* packs = productsPackManager.Get();
    const ProductsPack* pack = packs ? packs->GetProductsPack() : nullptr;
    // The emptied pack must still be carried when this runs. With no pack in hand the step keeps
    // waiting, because a missing pack says nothing about whether its products were placed.
    if (pack && !pack->IsHaveProduct()) End();
}

void TSUnlockNewMenu::OnStart() {
    TutorialStep::OnStart();
    if (LaptopUIManager* laptop = laptopUIManager.Get()) {
        // The order matters: everything is disabled first, then the menu button alone is opened
        // again. Swapped, the menu button would be locked too.
        laptop->DisableAllTopAndSideCategoryButtons();
        laptop->EnableTargetIndexSideCategoryButton(kMenuSideButtonIndex);
    }
    // Locks every add button, including those TSOrderNecessaryProducts had left usable for its own
    // products.
    if (const LaptopProductShopUIManager* page = productShopUIManager.Get())
        for (const auto& ref : page->UIElements())
            if (LaptopProductShopUIElement* row = ref.Get(); row && row->AddToCartButton())
                row->AddToCartButton()->interactable = false;
}

void TSUnlockNewMenu::OnUpdate() {
    TutorialManager* manager = Manager();
    LaptopUIManager* laptop = laptopUIManager.Get();
    const LaptopProductsUnlockUIManager* page = productsUnlockUIManager.Get();
    if (!manager || !laptop || !page) return;
    const engine::SceneObject* pageParent = page->Owner().Parent();
    // The active state of the page's parent tells whether the menu page is open. Until it is, the
    // hand leads to the side button and the return below keeps the row handling from starting.
    if (!pageParent || !pageParent->IsActive()) {
        // Repeated here because the side buttons may not have existed yet when OnStart ran.
        laptop->EnableTargetIndexSideCategoryButton(kMenuSideButtonIndex);
        // The laptop gathers its buttons when its screen is first made.
        if (!sideCategoryButton &&
            static_cast<int>(laptop->SideCategoryButtons().size()) > kMenuSideButtonIndex)
            sideCategoryButton = laptop->SideCategoryButtons()[kMenuSideButtonIndex];
        const LaptopSideCategoryButton* side = sideCategoryButton.Get();
        const auto* rect = side ? side->Owner().Get<engine::ui::RectTransform>() : nullptr;
        if (rect && laptop->IsShown())
            manager->ShowHandAt(*rect);
        else
            manager->HideHand();
        return;
    }
    const auto& rows = page->UIElements();
    if (!_buttonsInteractables) {
        // Enough for the default unlock price, whatever the earlier steps spent.
        const int money = static_cast<int>(DataManager::Currency());
        // The cast drops the fraction, so the top-up never lands below kLeastMoney: 40.5 is read
        // as 40, 61 is added and the player has 101.5. A balance of 101 or more is left alone.
        if (money < kLeastMoney)
            DataManager::SetCurrency(DataManager::Currency() + static_cast<float>(kLeastMoney - money));
        laptop->DisableAllTopAndSideCategoryButtons();
        // Starts at 1 so that the first row, the one this step watches, keeps a usable unlock
        // button.
        for (std::size_t i = 1; i < rows.size(); ++i)
            if (LaptopProductsUnlockUIElement* row = rows[i].Get(); row && row->UnlockButton())
                row->UnlockButton()->interactable = false;
        _buttonsInteractables = true;
    }
    // The first row is remembered on one update and examined from the next, so the step cannot end
    // on the update that finds it.
    if (LaptopProductsUnlockUIElement* target = _productsUnlockUIElement.Get(); target && !rows.empty()) {
        const engine::ui::Button* unlock = target->UnlockButton();
        if (!unlock || !unlock->Owner().IsActive()) {
            End();
            // Returning here matters: unlock may be null, and the line below would dereference it.
            return;
        }
        if (const auto* rect = unlock->Owner().Get<engine::ui::RectTransform>()) manager->ShowHandAt(*rect);
    } else if (!rows.empty()) {
        _productsUnlockUIElement = rows.front();
    }
}

void TSEditMenuPrice::OnUpdate() {
    // The panel is made with the screens; found when it was not set.
    if (!priceSetUIManager) priceSetUIManager = engine::FindFirst<CustomerOrderPriceSetUIManager>(true);
    const engine::Component* panel = priceSetUIManager.Get();
    if (!panel) return;
    // The panel has to be seen open before its closing counts; without this flag a panel not
    // opened yet would end the step at once. Closed, open, open, closed over four updates ends on
    // the fourth.
    if (!_isSetUIOpen) {
        _isSetUIOpen = panel->Owner().IsActive();
        return;
    }
    if (TutorialManager* manager = Manager()) manager->HideArrow();
    if (!panel->Owner().IsActive()) End();
}

namespace {

// Fades and blocks the group instead of deactivating its object, so the main screen's objects stay
// active. Does nothing when there is no UI manager or group.
void SetMainScreen(bool shown) {
    UIManager* ui = UIManager::ExistingInstance();
    engine::ui::CanvasGroup* group = ui ? ui->MainCanvasGroup.Get() : nullptr;
    if (!group) return;
    group->alpha = shown ? 1.0f : 0.0f;
    group->interactable = shown;
}

}  // namespace

void TSCompleteTutorial::OnStart() {
    TutorialStep::OnStart();
    SetMainScreen(false);
    engine::ui::Button* button = completeTutorialButton.Get();
    if (!button) return;
    // The button must be active before OnUpdate is called below, since that returns early for an
    // inactive one.
    button->Owner().SetActive(true);
    // A zero id means not subscribed, so starting twice does not add a second listener. The
    // callback holds a Ref and checks it, instead of relying on a bare this pointer when the click
    // comes.
    if (!_clickListener)
        _clickListener = button->OnClick.Subscribe([ref = engine::Ref<TSCompleteTutorial>(this)] {
            if (TSCompleteTutorial* step = ref.Get()) step->End();
        });
    // Places the hand right away instead of waiting for the first regular update.
    OnUpdate();
}

void TSCompleteTutorial::OnUpdate() {
    TutorialManager* manager = Manager();
    const engine::ui::Button* button = completeTutorialButton.Get();
    if (!manager || !button || !button->Owner().IsActive()) return;
    if (const auto* rect = button->Owner().Get<engine::ui::RectTransform>()) manager->ShowHandAt(*rect);
}

void TSCompleteTutorial::OnEnd() {
    SetMainScreen(true);
    if (engine::ui::Button* button = completeTutorialButton.Get()) {
        button->Owner().SetActive(false);
        if (_clickListener) button->OnClick.Unsubscribe(_clickListener);
    }
    // Cleared so that OnDestroy does not unsubscribe a second time and a new start can subscribe
    // again.
    _clickListener = 0;
    // From here on the locks of the earlier steps are released for all rows alike, without
    // tracking which step set which. A step that locks something new needs its release added here.
    if (InteractableObject* laptop = laptopInteractable.Get()) laptop->SetEnabled(true);
    if (LaptopUIManager* laptop = laptopUIManager.Get()) laptop->EnableAllTopAndSideCategoryButtons();
    if (const LaptopProductShopUIManager* page = productShopUIManager.Get())
        for (const auto& ref : page->UIElements())
            if (LaptopProductShopUIElement* row = ref.Get(); row && row->AddToCartButton())
                row->AddToCartButton()->interactable = true;
    if (const LaptopProductsUnlockUIManager* menus = productsUnlockUIManager.Get())
        for (const auto& ref : menus->UIElements())
            if (LaptopProductsUnlockUIElement* row = ref.Get(); row && row->UnlockButton())
                row->UnlockButton()->interactable = true;
}

void TSCompleteTutorial::OnDestroy() {
    // Covers a step destroyed before OnEnd ran; after OnEnd the id is zero and nothing happens.
    if (engine::ui::Button* button = completeTutorialButton.Get(); button && _clickListener)
        button->OnClick.Unsubscribe(_clickListener);
    _clickListener = 0;
}

}  // namespace game
