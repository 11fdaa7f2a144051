#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/core/SceneObject.h"

namespace game {

class CashierGameplayManager;

// A note or coin of the change drawer.
struct CashDenomination {
    const char* name;  // of its button: "Give 20 Dollars", "Give 5 Cents"
    std::int64_t cents;
    bool coin;
};
const std::vector<CashDenomination>& CashDenominations();

// The change for a cash customer: notes and coins fly from the drawer onto the desk, the total is
// kept in whole cents so it is exactly what lies there, and confirming hands it over.
class CashCheckoutManager : public engine::Component {
public:
    // Templates by denomination in CashDenominations() order: 50, 20, 10, 5, 1 dollars, then 50, 25,
    // 10, 5, 1 cents.
    std::vector<std::string> moneyTemplates;
    engine::Ref<engine::SceneObject> cashSpawnPoint;
    engine::Ref<engine::SceneObject> deskPoint;

    void Initialize(CashierGameplayManager& cashierGameplayManager);
    void GiveCash50() { Give(0); }
    void GiveCash20() { Give(1); }
    void GiveCash10() { Give(2); }
    void GiveCash5() { Give(3); }
    void GiveCash1() { Give(4); }
    void GiveCent50() { Give(5); }
    void GiveCent25() { Give(6); }
    void GiveCent10() { Give(7); }
    void GiveCent5() { Give(8); }
    void GiveCent1() { Give(9); }
    // One note or coin by its place in CashDenominations().
    void Give(std::size_t denomination);
    void GiveMoney(const std::string& templateName, bool coin);
    void ResetAllMoneys();
    void CompletePayment();

    float TotalPaymentOnDesk() const { return _totalPaymentOnDesk; }
    std::int64_t TotalCentsOnDesk() const { return _totalCentsOnDesk; }
    const std::vector<engine::Ref<engine::SceneObject>>& CashesAndCentsOnDesk() const {
        return _cashesAndCentsOnDesk;
    }

private:
    engine::Ref<CashierGameplayManager> _cashierGameplayManager;
    std::vector<engine::Ref<engine::SceneObject>> _cashesAndCentsOnDesk;
    float _totalPaymentOnDesk = 0.0f;  // as shown; the checks use the cents
    std::int64_t _totalCentsOnDesk = 0;
};

// The card keypad: the exact price must be typed. The display's text is the input itself.
class CardCheckoutManager : public engine::Component {
public:
    engine::Ref<engine::SceneObject> inputText;  // holds the display's Text
    // How many characters of a long input the display shows: the end of it, so the layout holds.
    std::size_t displayedCharacters = 12;

    void Initialize(CashierGameplayManager& cashierGameplayManager);
    void Add0() { AddInput("0"); }
    void Add1() { AddInput("1"); }
    void Add2() { AddInput("2"); }
    void Add3() { AddInput("3"); }
    void Add4() { AddInput("4"); }
    void Add5() { AddInput("5"); }
    void Add6() { AddInput("6"); }
    void Add7() { AddInput("7"); }
    void Add8() { AddInput("8"); }
    void Add9() { AddInput("9"); }
    void AddDot() { AddInput("."); }
    void AddInput(const std::string& value);
    void RemoveInput();
    void ResetInput();
    void CompletePayment();

    const std::string& Input() const { return _input; }

private:
    void Show();

    engine::Ref<CashierGameplayManager> _cashierGameplayManager;
    std::string _input;
};

}  // namespace game
