/*
 * Carries a customer through the restaurant by starting and stopping named behaviours and by
 * joining or leaving lines, while a state is derived from the outside. AfterUpdate works that
 * state out each frame from the running behaviours, line places and seat; nothing sets it
 * directly. The stall handler reads it to decide whether a customer that makes no headway may
 * stay. Both ways out, being sent away and reaching the exit, pass through GiveUpPlaces, so that
 * no line, cashier or seat keeps waiting for it. Enabled customers are also listed in a shared
 * registry that All() reads.
 */
#include "game/restaurant/Customer.h"

#include <algorithm>
#include <cstdio>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"
#include "engine/navigation/NavAgent.h"
#include "engine/navigation/NavMeshTypes.h"
#include "game/behaviours/AnimatorHandler.h"
#include "game/behaviours/BehaviourManager.h"
#include "game/behaviours/RandomlyWalkAroundBehaviour.h"
#include "game/core/LevelController.h"
#include "game/restaurant/CashierLine.h"
#include "game/restaurant/CustomersManager.h"
#include "game/restaurant/JourneyLevel.h"
#include "game/restaurant/ServiceLine.h"
#include "game/restaurant/Table.h"
#include "game/restaurant/Tray.h"

namespace game {
namespace {

// A static inside the function is built at first use, so it does not depend on the initialization
// order of other files.
std::vector<engine::Ref<Customer>>& Registry() {
    static std::vector<engine::Ref<Customer>> customers;
    return customers;
}

}  // namespace

const char* CustomerStateName(CustomerState state) {
    switch (state) {
        case CustomerState::Arriving:
            return "Arriving";
        case CustomerState::WaitingForCashierLine:
            return "WaitingForCashierLine";
        case CustomerState::WalkingToCashierLine:
            return "WalkingToCashierLine";
        case CustomerState::InCashierLine:
            return "InCashierLine";
        case CustomerState::AtCashier:
            return "AtCashier";
        case CustomerState::WaitingForServiceLine:
            return "WaitingForServiceLine";
        case CustomerState::WalkingToServiceLine:
            return "WalkingToServiceLine";
        case CustomerState::InServiceLine:
            return "InServiceLine";
        case CustomerState::WaitingForTray:
            return "WaitingForTray";
        case CustomerState::LookingForTable:
            return "LookingForTable";
        case CustomerState::AtTable:
            return "AtTable";
        case CustomerState::Leaving:
            return "Leaving";
        case CustomerState::Idle:
            return "Idle";
    }
    return "Unknown";
}

// The returned vector is shared and refilled by each call, so a caller that keeps the list or
// calls All() again while looping needs its own copy. Dead references are erased first, which is
// why the loop can use Get() without a null test.
const std::vector<Customer*>& Customer::All() {
    static std::vector<Customer*> live;
    live.clear();
    auto& registry = Registry();
    std::erase_if(registry, [](const engine::Ref<Customer>& ref) { return !ref; });
    for (const auto& ref : registry)
        if (Customer* c = ref.Get(); c->IsActiveAndEnabled()) live.push_back(c);
    return live;
}

// The stall listener is added once and stays through disabling; OnDestroy removes it. If there is
// no agent yet, the id stays 0 and the next enable tries again.
void Customer::OnEnable() {
    if (!_stallListener)
        if (engine::NavAgent* agent = Agent())
            _stallListener = agent->OnNoProgress.Subscribe(
                [this](const engine::NavProgressStall& stall) { OnWalkStalled(stall); });
    if (_listed) return;
    Registry().emplace_back(this);
    _listed = true;
}

// The flag makes the call from OnDestroy do nothing when OnDisable has already removed the entry.
void Customer::Unlist() {
    if (!_listed) return;
    std::erase_if(Registry(), [this](const engine::Ref<Customer>& ref) { return ref.Is(this) || !ref; });
    _listed = false;
}

void Customer::OnDisable() {
    Unlist();
}

void Customer::OnDestroy() {
    Unlist();
    // The listener captures this, so the agent must not keep it after the customer is gone.
    if (_stallListener)
        if (engine::NavAgent* agent = Agent()) agent->OnNoProgress.Unsubscribe(_stallListener);
    _stallListener = 0;
}

// Leaving answers true, so a stall on the way to the exit does not send the customer away a second
// time.
bool Customer::MayWaitIn(CustomerState state) {
    switch (state) {
        case CustomerState::WaitingForCashierLine:
        case CustomerState::InCashierLine:
        case CustomerState::AtCashier:
        case CustomerState::WaitingForServiceLine:
        case CustomerState::InServiceLine:
        case CustomerState::WaitingForTray:
        case CustomerState::LookingForTable:
        case CustomerState::AtTable:
        case CustomerState::Leaving:
            return true;
        case CustomerState::Arriving:
        case CustomerState::WalkingToCashierLine:
        case CustomerState::WalkingToServiceLine:
        case CustomerState::Idle:
            return false;
    }
    return false;
}

// The state tested is the one from the last AfterUpdate. Places are given up before the customer
// is sent out, so those behind it can move up without waiting for it to reach the exit.
void Customer::OnWalkStalled(const engine::NavProgressStall& stall) {
    if (_sentAwayStuck || _leaved || MayWaitIn(_state)) return;
    _sentAwayStuck = true;
    const engine::Vec3& p = stall.position;
    const engine::Vec3& t = stall.target;
    // snprintf cuts the text at the buffer's size, so extreme coordinates shorten the message
    // rather than overrun it.
    char where[160];
    std::snprintf(where, sizeof where, "(%.2f, %.2f, %.2f), on its way to (%.2f, %.2f, %.2f)", p.x, p.y, p.z,
                  t.x, t.y, t.z);
    engine::Log::Warning(Owner().Name() + " got no closer while " + CustomerStateName(_state) + " at " +
                             where + "; it is sent out",
                         Name());
    if (CustomersManager* manager = _customersManager.Get()) manager->CountStuckRemoval();
    GiveUpPlaces();
    SendAway();
}

void Customer::SetCashierLine(CashierLine* line) {
    cashierLine = line;
}

void Customer::SetServiceLine(ServiceLine* line) {
    serviceLine = line;
}

void Customer::SetService(game::Service* tray) {
    service = tray;
}

void Customer::Initialize(engine::SceneObject* randomMovementCenterPoint, const std::string& newId) {
    Character::Initialize(newId);
    if (!_wanderLooked) {
        // Looked up once: the manager gathers and initialises every customer on every frame.
        _wanderLooked = true;
        if (BehaviourManager* m = GetBehaviourManager())
            _wander = m->GetABehaviour("RandomlyWalkAroundBehaviour");
    }
    // The centre is passed on at each call, since it may differ. The cast gives null both for a
    // missing behaviour and for one of another type.
    if (auto* wander = dynamic_cast<RandomlyWalkAroundBehaviour*>(_wander.Get()))
        wander->SetMovementCenterPoint(randomMovementCenterPoint);
    // Unlike the wander lookup, this is repeated until a manager is found.
    if (!_customersManager) _customersManager = Owner().FindInParents<CustomersManager>();
}

// Shows exactly one of the two groups, cash or card, beside the payment animation; FinishPayment
// hides both whichever was used.
void Customer::DoPayment(bool isPaymentMethodCash) {
    if (AnimatorHandler* handler = GetAnimatorHandler()) handler->SetBooleanVariable("InPayment", true);
    if (engine::SceneObject* cash = cashGroup.Get()) cash->SetActive(isPaymentMethodCash);
    if (engine::SceneObject* card = cardGroup.Get()) card->SetActive(!isPaymentMethodCash);
}

void Customer::FinishPayment() {
    if (AnimatorHandler* handler = GetAnimatorHandler()) handler->SetBooleanVariable("InPayment", false);
    if (engine::SceneObject* cash = cashGroup.Get()) cash->SetActive(false);
    if (engine::SceneObject* card = cardGroup.Get()) card->SetActive(false);
}

// Leaving the line restarts the cashier-line behaviour on its remaining members. This customer is
// already out by then, so it gets just the service-line behaviour.
void Customer::MoveToServicePoint() {
    if (CashierLine* line = cashierLine.Get()) line->ACharacterLeavedFromLine(*this);
    if (BehaviourManager* m = GetBehaviourManager()) m->StartABehaviour("InteractWithServiceLineBehaviour");
}

// The line behaviour is stopped before the place is given up, so it does not run on for a customer
// without one.
void Customer::LeaveFromCashierLineAfterOrderDecline() {
    BehaviourManager* m = GetBehaviourManager();
    if (m) m->StopABehaviour("InteractWithCashierLineBehaviour");
    if (CashierLine* line = cashierLine.Get()) line->ACharacterLeavedFromLine(*this);
    if (m) m->StartABehaviour("LeaveFromBuildingBehaviour");
}

void Customer::Leaved() {
    if (_leaved) return;
    // Set before anything else, so a second call made during the steps below returns at once. The
    // manager is told before the object is destroyed, as it receives the customer itself.
    _leaved = true;
    // A customer gone from the scene must not keep a place the others wait behind.
    GiveUpPlaces();
    if (CustomersManager* manager = _customersManager.Get()) manager->ACustomerLeaved(*this);
    engine::Destroy(&Owner());
}

// No seat is stored in the customer: the tables are asked one by one, so their own records decide.
// They know the occupant by its scene object, hence Owner().
Table* Customer::SeatTable() const {
    LevelController* level = journey::Level();
    if (!level) return nullptr;
    for (const auto& ref : level->Tables())
        if (Table* table = ref.Get(); table && table->IsCharacterAssigned(Owner())) return table;
    return nullptr;
}

// Membership is tested first because a CashierLine restarts the walk of its members even when the
// one leaving was not among them. The release from the cashier stands outside that test, since a
// customer can still be the current one after losing its place. A repeated call finds no place or
// seat left to free.
void Customer::GiveUpPlaces() {
    if (CashierLine* line = cashierLine.Get()) {
        if (line->IsCharacterInLine(*this)) line->ACharacterLeavedFromLine(*this);
        if (line->releaseFromCashier) line->releaseFromCashier(*this);
    }
    if (ServiceLine* line = serviceLine.Get())
        if (line->IsCharacterInLine(*this)) line->ACharacterLeavedFromLine(*this);
    if (Table* table = SeatTable()) table->ReleaseSeat(Owner());
}

void Customer::SendAway() {
    BehaviourManager* m = GetBehaviourManager();
    if (!m) return;
    // Stopping comes first; the other way round it would end the leaving behaviour as well.
    m->StopAllBehaviours();
    m->StartABehaviour("LeaveFromBuildingBehaviour");
}

double Customer::SecondsInState() const {
    return engine::Time::GameTime() - _stateSince;
}

// The first match wins, so the order of the tests matters: leaving beats eating, eating beats the
// lines, and the service line beats the cashier line. In a line, a running line behaviour means
// walking and a finished one means standing. A customer standing second is InCashierLine; when the
// front one leaves, its behaviour starts again and it is WalkingToCashierLine, and once that ends
// at index 0 it is AtCashier.
CustomerState Customer::WorkOutState() const {
    if (_leaved) return CustomerState::Leaving;
    const BehaviourManager* m = GetBehaviourManager();
    auto active = [m](const char* id) { return m && m->IsBehaviourActive(id); };
    if (active("LeaveFromBuildingBehaviour")) return CustomerState::Leaving;
    if (active("InteractWithTableToEatBehaviour")) {
        if (SeatTable()) return CustomerState::AtTable;
        // The eating behaviour runs before there is a seat, so the tray tells whether the customer
        // still waits for food or already looks for a table.
        return service ? CustomerState::LookingForTable : CustomerState::WaitingForTray;
    }
    if (const ServiceLine* line = serviceLine.Get(); line && line->IsCharacterInLine(*this)) {
        if (active("InteractWithServiceLineBehaviour")) return CustomerState::WalkingToServiceLine;
        return line->IsFirstCharacterInLine(*this) ? CustomerState::WaitingForTray
                                                   : CustomerState::InServiceLine;
    }
    // The behaviour runs but no place is held, which means the customer is still waiting to get
    // into the line.
    if (active("InteractWithServiceLineBehaviour")) return CustomerState::WaitingForServiceLine;
    if (const CashierLine* line = cashierLine.Get(); line && line->IsCharacterInLine(*this)) {
        if (active("InteractWithCashierLineBehaviour")) return CustomerState::WalkingToCashierLine;
        return line->IsFirstCharacterInLine(*this) ? CustomerState::AtCashier : CustomerState::InCashierLine;
    }
    if (active("InteractWithCashierLineBehaviour")) return CustomerState::WaitingForCashierLine;
    if (SeatTable()) return CustomerState::AtTable;
    // Arriving lasts until another state is found and never returns; a customer with nothing to do
    // later is Idle.
    return _state == CustomerState::Arriving ? CustomerState::Arriving : CustomerState::Idle;
}

// The time is stamped just on a change, so SecondsInState keeps growing while the state holds:
// entered at 40 and read at 52, it gives 12.
void Customer::AfterUpdate() {
    const CustomerState now = WorkOutState();
    if (now != _state) {
        _state = now;
        _stateSince = engine::Time::GameTime();
    }
}

}  // namespace game
