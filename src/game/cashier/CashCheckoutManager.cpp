/*
 * Collects what the player enters to finish a sale, either money laid on the desk or a price typed
 * on the keypad, and checks it against the current order. Both managers need Initialize first,
 * since they read the order, price and change due from the CashierGameplayManager given there.
 * When the entry is accepted they call its CompleteCheckout, which settles the money, and then
 * clear their own state for the next customer. A refused amount leaves the entry in place so that
 * it can be corrected.
 */
#include "game/cashier/CashCheckoutManager.h"

#include <cmath>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/tween/TweenManager.h"
#include "engine/ui/Text.h"
#include "game/cashier/CashierGameplayManager.h"
#include "game/cashier/CashierUIManager.h"
#include "game/cashier/CashierWorldUIManager.h"
#include "game/cashier/ExactAmount.h"
#include "game/core/GameManager.h"
#include "game/ui/AudioManager.h"

namespace game {
namespace {

// Prefers the audio manager held by an existing GameManager and falls back to a search. The result
// may be null, so callers check it.
AudioManager* Audio() {
    if (GameManager* manager = GameManager::ExistingInstance())
        if (AudioManager* audio = manager->audioManager.Get()) return audio;
    return engine::FindFirst<AudioManager>();
}

// One random point inside the unit sphere.
engine::Vec3 InsideUnitSphere() {
    // Draws points in the cube from -1 to 1 until one lies within the sphere. About half the
    // cube's volume qualifies, so a few tries normally do.
    while (true) {
        const engine::Vec3 p{engine::Random::Range(-1.0f, 1.0f), engine::Random::Range(-1.0f, 1.0f),
                             engine::Random::Range(-1.0f, 1.0f)};
        if (glm::dot(p, p) <= 1.0f) return p;
    }
}

}  // namespace

// The order is a contract: the GiveCash and GiveCent shortcuts and moneyTemplates address entries
// by index, so a new or moved entry must be matched in both.
const std::vector<CashDenomination>& CashDenominations() {
    static const std::vector<CashDenomination> list = {
        {"Give 50 Dollars", 5000, false}, {"Give 20 Dollars", 2000, false}, {"Give 10 Dollars", 1000, false},
        {"Give 5 Dollars", 500, false},   {"Give 1 Dollar", 100, false},    {"Give 50 Cents", 50, true},
        {"Give 25 Cents", 25, true},      {"Give 10 Cents", 10, true},      {"Give 5 Cents", 5, true},
        {"Give 1 Cent", 1, true},
    };
    return list;
}

void CashCheckoutManager::Initialize(CashierGameplayManager& cashierGameplayManager) {
    _cashierGameplayManager = &cashierGameplayManager;
}

// An index past the list is ignored. A denomination without a template still counts towards the
// total but puts no object on the desk.
void CashCheckoutManager::Give(std::size_t denomination) {
    const auto& list = CashDenominations();
    if (denomination >= list.size()) return;
    const CashDenomination& money = list[denomination];
    _totalPaymentOnDesk += static_cast<float>(money.cents) / 100.0f;
    _totalCentsOnDesk += money.cents;
    GiveMoney(denomination < moneyTemplates.size() ? moneyTemplates[denomination] : std::string(),
              money.coin);
}

// Expects Give to have raised the totals already, because it shows the current cents and adds
// nothing itself. The sound and the label come before the template and scene points are checked,
// so they work without them.
void CashCheckoutManager::GiveMoney(const std::string& templateName, bool coin) {
    if (AudioManager* audio = Audio()) {
        audio->PlayCashAudio();
        if (coin) audio->PlayCoinAudio();
    }
    if (CashierGameplayManager* manager = _cashierGameplayManager.Get())
        if (CashierWorldUIManager* world = manager->WorldUIManager())
            world->RefreshGivingValueOnCashCheckoutPanel(_totalCentsOnDesk);
    engine::SceneObject* spawn = cashSpawnPoint.Get();
    engine::SceneObject* desk = deskPoint.Get();
    if (templateName.empty() || !spawn || !desk) return;
    engine::SceneObject* made = engine::Instantiate(templateName, spawn, spawn->GetTransform().Position(),
                                                    spawn->GetTransform().Rotation());
    if (!made) {
        engine::Log::Warning("No money template \"" + templateName + "\"", Name());
        return;
    }
    const float x = InsideUnitSphere().x, z = InsideUnitSphere().z;
    // Pieces scatter up to 0.15 from the desk point along x and z, and each lands 0.0075 higher
    // than the one before so they do not share one plane. The fourth piece, with three on the
    // desk, lies 0.0225 up.
    const engine::Vec3 landing =
        desk->GetTransform().Position() + engine::Vec3(0.15f * x, 0.0f, 0.15f * z) +
        engine::Vec3(0.0f, 0.0075f * static_cast<float>(_cashesAndCentsOnDesk.size()), 0.0f);
    engine::Vec3 euler = desk->GetTransform().EulerAngles();
    euler.y += engine::Random::Range(-360.0f, 360.0f);
    engine::Transform& t = made->GetTransform();
    engine::Tweens().Kill(&t);
    engine::Tweens().Move(t, landing, 0.5f);
    engine::Tweens().Rotate(t, euler, 0.5f);
    _cashesAndCentsOnDesk.emplace_back(made);
}

void CashCheckoutManager::ResetAllMoneys() {
    for (const auto& ref : _cashesAndCentsOnDesk)
        if (engine::SceneObject* o = ref.Get()) engine::Destroy(o);
    _cashesAndCentsOnDesk.clear();
    _totalPaymentOnDesk = 0.0f;
    _totalCentsOnDesk = 0;
    if (CashierGameplayManager* manager = _cashierGameplayManager.Get())
        if (CashierWorldUIManager* world = manager->WorldUIManager())
            world->RefreshGivingValueOnCashCheckoutPanel(0);
}

void CashCheckoutManager::CompletePayment() {
    CashierGameplayManager* manager = _cashierGameplayManager.Get();
    if (!manager || !manager->CurrentOrder()) return;
    const ExactAmount onDesk = ExactAmount::FromCents(_totalCentsOnDesk);
    // A shortfall of up to one cent is let through: with 7.25 due, 7.24 passes and 7.23 is
    // refused. Too much change passes as well, and CompleteCheckout takes the whole of it from the
    // player's money.
    if (onDesk < manager->ExactChangeDue() - ExactAmount::OneCent()) {
        if (CashierUIManager* ui = manager->UIManager()) ui->ShowWarningInfo("Change value is not correct!");
        return;
    }
    manager->CompleteCheckout(onDesk);
    ResetAllMoneys();
}

void CardCheckoutManager::Initialize(CashierGameplayManager& cashierGameplayManager) {
    _cashierGameplayManager = &cashierGameplayManager;
    ResetInput();
}

// Shortens the display, not the input: with the default of 12, fourteen typed characters show as
// three dots and the last twelve.
void CardCheckoutManager::Show() {
    engine::SceneObject* display = inputText.Get();
    engine::ui::Text* text = display ? display->Get<engine::ui::Text>() : nullptr;
    if (!text) return;
    text->text = _input.size() > displayedCharacters
                     ? "..." + _input.substr(_input.size() - displayedCharacters)
                     : _input;
}

// Takes the characters as they come, even a second dot; whether they form a number is decided in
// CompletePayment.
void CardCheckoutManager::AddInput(const std::string& value) {
    if (AudioManager* audio = Audio()) audio->PlayKeypadAudio();
    _input += value;
    Show();
}

void CardCheckoutManager::RemoveInput() {
    if (AudioManager* audio = Audio()) audio->PlayKeypadAudio();
    if (!_input.empty()) _input.pop_back();
    Show();
}

void CardCheckoutManager::ResetInput() {
    _input.clear();
    Show();
}

// Input that does not parse is cleared without a warning, while a wrong number brings a warning
// and stays to be edited.
void CardCheckoutManager::CompletePayment() {
    CashierGameplayManager* manager = _cashierGameplayManager.Get();
    if (!manager || !manager->CurrentOrder()) return;
    const std::optional<ExactAmount> typed = ExactAmount::Parse(_input);
    if (!typed) {
        ResetInput();
        return;
    }
    // The difference must be under a full cent: for a price of exactly 12.50, typing 12.49 is
    // refused.
    if (!((*typed - manager->ExactPrice()).Abs() < ExactAmount::OneCent())) {
        if (CashierUIManager* ui = manager->UIManager()) ui->ShowWarningInfo("Input value is not correct!");
        return;
    }
    // A card payment has no change, hence the zero amount.
    manager->CompleteCheckout(ExactAmount());
    ResetInput();
}

}  // namespace game
