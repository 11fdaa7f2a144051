/*
 * Switches the desk between its idle, order, payment, cash and card panels and writes their
 * figures. The idle and order calls set all five panels, while payment and the checkouts hide only
 * the panel expected before them, so the calls must follow the order idle, order, payment,
 * checkout. Amounts are worked out as ExactAmount and become floats only for the label text.
 * References with no object behind them are skipped, so a desk may lack some labels or panels.
 */
#include "game/cashier/CashierWorldUIManager.h"

#include "engine/ui/Graphic.h"
#include "engine/ui/Text.h"
#include "game/cashier/CashierGameplayManager.h"
#include "game/cashier/ExactAmount.h"
#include "game/core/CustomerOrderData.h"
#include "game/core/FloatExtensions.h"
#include "game/core/ProductData.h"

namespace game {
namespace {

void SetShown(const engine::Ref<engine::SceneObject>& object, bool shown) {
    if (engine::SceneObject* o = object.Get()) o->SetActive(shown);
}

void SetText(const engine::Ref<engine::ui::Text>& label, const std::string& text) {
    if (engine::ui::Text* t = label.Get()) t->text = text;
}

std::string Amount(const ExactAmount& amount) {
    return FloatExtensions::LargeFloatToString(amount.ToFloat());
}

}  // namespace

void MenuOptionUIElement::Initialize(const std::string& name, const engine::ui::Sprite& icon) {
    if (engine::ui::Text* t = nameText.Get()) t->text = name;
    if (engine::ui::Image* image = iconImage.Get()) image->sprite = icon;
    // Elements are reused from one order to the next, so a tick left by the last one must go.
    Unmark();
    Owner().SetActive(true);
}

void MenuOptionUIElement::Mark() {
    SetShown(markIconObject, true);
}

void MenuOptionUIElement::Unmark() {
    SetShown(markIconObject, false);
}

bool MenuOptionUIElement::IsMarked() const {
    const engine::SceneObject* tick = markIconObject.Get();
    return tick && tick->IsActiveSelf();
}

void CashierWorldUIManager::Initialize(CashierGameplayManager& manager) {
    _cashierGameplayManager = &manager;
    ShowIdlePanel();
}

void CashierWorldUIManager::ShowIdlePanel() {
    SetShown(idlePanel, true);
    SetShown(customersOrderPanel, false);
    SetShown(paymentPanel, false);
    SetShown(cashCheckoutPanel, false);
    SetShown(cardCheckoutPanel, false);
}

void CashierWorldUIManager::ShowCustomerOrderPanel(const CustomerOrderData& currentOrder,
                                                   const std::vector<engine::ui::Sprite>& icons) {
    SetShown(idlePanel, false);
    SetShown(paymentPanel, false);
    SetShown(cashCheckoutPanel, false);
    SetShown(cardCheckoutPanel, false);
    SetShown(customersOrderPanel, true);
    // Every line is hidden first, or a short order would keep the tail of a longer one: after
    // three products, an order of two must leave the third line off.
    for (const auto& line : customerOrderUIElements)
        if (MenuOptionUIElement* element = line.Get()) element->Owner().SetActive(false);
    // Line i stands for product i, the same number that the mark and unmark calls take. A null
    // product leaves its line hidden without moving the others up, and products beyond the last
    // line are not shown, though the total still counts them.
    for (std::size_t i = 0; i < currentOrder.ProductDatas.size() && i < customerOrderUIElements.size(); ++i) {
        const ProductData* product = currentOrder.ProductDatas[i];
        if (MenuOptionUIElement* element = customerOrderUIElements[i].Get(); element && product)
            element->Initialize(product->DisplayName, i < icons.size() ? icons[i] : engine::ui::Sprite());
    }
}

void CashierWorldUIManager::ShowPaymentPanel(const CustomerOrderData& currentOrder) {
    SetShown(customersOrderPanel, false);
    SetShown(paymentPanel, true);
    SetText(paymentText, "Total: $" + Amount(ExactPaymentValue(currentOrder)));
}

void CashierWorldUIManager::MarkCustomersOrderProduct(int productNo) {
    if (productNo >= 0 && productNo < static_cast<int>(customerOrderUIElements.size()))
        if (MenuOptionUIElement* e = customerOrderUIElements[static_cast<std::size_t>(productNo)].Get())
            e->Mark();
}

void CashierWorldUIManager::UnmarkCustomersOrderProduct(int productNo) {
    if (productNo >= 0 && productNo < static_cast<int>(customerOrderUIElements.size()))
        if (MenuOptionUIElement* e = customerOrderUIElements[static_cast<std::size_t>(productNo)].Get())
            e->Unmark();
}

void CashierWorldUIManager::ShowCashCheckoutPanel() {
    SetShown(paymentPanel, false);
    SetShown(cashCheckoutPanel, true);
    const CashierGameplayManager* manager = _cashierGameplayManager.Get();
    if (!manager) return;
    SetText(paidValueText, Amount(manager->ExactPaidValue()));
    SetText(correctPaymentText, "$" + Amount(manager->ExactPrice()));
    SetText(changeValueText, Amount(manager->ExactChangeDue()));
    // A new checkout starts at zero and counted as wrong, so a result left from the previous
    // customer cannot carry over. Only RefreshGivingValueOnCashCheckoutPanel can turn it right.
    SetText(givingValueText, "0");
    _givingCorrect = false;
    if (engine::ui::Text* t = givingValueText.Get()) t->color = givingValueWrongColor;
}

void CashierWorldUIManager::ShowCardCheckoutPanel() {
    SetShown(paymentPanel, false);
    SetShown(cardCheckoutPanel, true);
    if (const CashierGameplayManager* manager = _cashierGameplayManager.Get())
        SetText(correctPaymentForCardText, "$" + Amount(manager->ExactPrice()));
}

void CashierWorldUIManager::HideCheckoutPanels() {
    SetShown(cashCheckoutPanel, false);
    SetShown(cardCheckoutPanel, false);
}

void CashierWorldUIManager::RefreshGivingValueOnCashCheckoutPanel(long long totalCents) {
    const CashierGameplayManager* manager = _cashierGameplayManager.Get();
    engine::ui::Text* label = givingValueText.Get();
    // Without a current order there is no change to compare with, so the count falls back to zero
    // and wrong.
    if (!manager || !manager->CurrentOrder()) {
        _givingCorrect = false;
        if (label) {
            label->text = "0";
            label->color = givingValueWrongColor;
        }
        return;
    }
    const ExactAmount total = ExactAmount::FromCents(totalCents);
    // The comparison uses the exact amounts, not the label's rounded text. With 3.75 due, 376
    // cents on the desk are accepted and 377 are not.
    _givingCorrect = WithinOneCent(total, manager->ExactChangeDue());
    if (label) {
        label->text = Amount(total);
        label->color = _givingCorrect ? givingValueCorrectColor : givingValueWrongColor;
    }
}

}  // namespace game
