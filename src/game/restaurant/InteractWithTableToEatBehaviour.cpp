/*
 * Runs a customer's meal as a small state machine polled in OnUpdate, where the fields themselves
 * are the state: no tray yet, a tray but no table, walking to the table, or eating. OnStart looks
 * up the customer and its movement behaviour, and OnUpdate waits until both are there. A seat must
 * be assigned before StartEating, since the table picks its points by seat. FinishEating hands the
 * tray over to the table and starts the leaving behaviour.
 */
#include "game/restaurant/InteractWithTableToEatBehaviour.h"

#include "engine/core/Engine.h"
#include "engine/core/Time.h"
#include "engine/navigation/NavAgent.h"
#include "engine/tween/TweenManager.h"
#include "game/behaviours/AnimatorHandler.h"
#include "game/behaviours/BehaviourManager.h"
#include "game/behaviours/MoveToTargetPointBehaviour.h"
#include "game/core/CustomerOrderData.h"
#include "game/core/LevelController.h"
#include "game/restaurant/Customer.h"
#include "game/restaurant/JourneyLevel.h"
#include "game/restaurant/MessageBubbleInfoLabel.h"
#include "game/restaurant/ServiceLine.h"
#include "game/restaurant/ServiceSpot.h"
#include "game/restaurant/Table.h"
#include "game/restaurant/Tray.h"
#include "game/ui/UIManager.h"

namespace game {
namespace {

// Running tweens are killed first: one still moving the object, such as a tray's jump onto the
// counter, would overwrite the pose set here. With a null point the parent stays, and the pose is
// zeroed against it.
void PutOn(engine::SceneObject& object, engine::SceneObject* point) {
    engine::Transform& t = object.GetTransform();
    engine::Tweens().Kill(&t);
    if (point) t.SetParent(&point->GetTransform(), false);
    t.SetLocalPosition({0, 0, 0});
    t.SetLocalRotation(engine::Quat(1, 0, 0, 0));
}

void SetFlag(Customer& customer, const char* key, bool value) {
    if (AnimatorHandler* handler = customer.GetAnimatorHandler()) handler->SetBooleanVariable(key, value);
}

}  // namespace

void InteractWithTableToEatBehaviour::OnStart(const std::any& value) {
    Behaviour::OnStart(value);
    BehaviourManager* m = Manager();
    if (!m || _customer) return;
    _moveToTargetPointBehaviour = m->GetABehaviour<MoveToTargetPointBehaviour>("MoveToTargetPointBehaviour");
    _customer = dynamic_cast<Customer*>(m->GetCharacter());
}

void InteractWithTableToEatBehaviour::ShowNoTable(bool shown) {
    // Only a change gets through, so a customer that finds no table frame after frame pops the
    // bubble up once.
    if (_noTableShown == shown) return;
    _noTableShown = shown;
    Customer* customer = _customer.Get();
    if (!shown) {
        if (MessageBubbleInfoLabel* label = _noTableInfoLabel.Get()) label->Hide();
        return;
    }
    if (!_noTableInfoLabel) {
        // The customer's own copy, next to the template in the main screen's bubble strip.
        UIManager* ui = UIManager::ExistingInstance();
        MessageBubbleInfoLabel* original = ui ? ui->customerNoTableInfoLabel.Get() : nullptr;
        if (!original) return;
        engine::SceneObject* copy = engine::Instantiate(
            original->Owner(),
            original->GetTransform().Parent() ? &original->GetTransform().Parent()->Owner() : nullptr);
        _noTableInfoLabel = copy ? copy->Get<MessageBubbleInfoLabel>() : nullptr;
        if (!_noTableInfoLabel) return;
        if (customer) copy->SetName("No Table Info Label " + customer->Owner().Name());
    }
    _noTableInfoLabel->Show(customer ? &customer->ProfileSprite() : nullptr);
}

void InteractWithTableToEatBehaviour::OnDestroy() {
    // The bubble lives on the main screen and goes with its customer.
    if (MessageBubbleInfoLabel* label = _noTableInfoLabel.Get()) engine::Destroy(&label->Owner());
    Behaviour::OnDestroy();
}

void InteractWithTableToEatBehaviour::TakeTray() {
    Customer* customer = _customer.Get();
    ServiceLine* line = customer->GetServiceLine();
    ServiceSpot* spot = journey::FirstServiceSpot();
    if (!line || !spot || !customer->OrderData) return;
    // Taking the tray off the counter in the same call keeps a second customer with the same menu
    // from getting it too.
    Service* tray = spot->GetTargetService(*customer->OrderData, true);
    if (!tray) return;  // waits at the front of the line
    customer->SetService(tray);
    PutOn(tray->Owner(), customer->ServiceSpawnPoint() ? customer->ServiceSpawnPoint() : &customer->Owner());
    SetFlag(*customer, "IsCarrying", true);
    // Leaving makes the rest of the line walk on, so it happens only once the tray is in hand.
    line->ACharacterLeavedFromLine(*customer);
    if (engine::NavAgent* agent = customer->Agent()) agent->avoidancePriority = 100;
}

void InteractWithTableToEatBehaviour::OnUpdate() {
    Customer* customer = _customer.Get();
    BehaviourManager* m = Manager();
    MoveToTargetPointBehaviour* move = _moveToTargetPointBehaviour.Get();
    if (!customer || !m || !move) return;
    if (!customer->GetService()) {
        TakeTray();
        return;
    }
    if (_targetTable) {
        if (_isStartedToEat) {
            // The check comes before the subtraction: with 0.05 s left and frames of 0.02 s, three
            // updates bring it to 0.03, 0.01 and -0.01, and the fourth finishes the meal.
            if (_eatingLeft > 0) {
                _eatingLeft -= engine::Time::DeltaTime();
                return;
            }
            FinishEating();
            return;
        }
        if (move->IsStillAwayFromTarget()) return;
        SetFlag(*customer, "IsCarrying", false);
        StartEating();
        return;
    }
    LevelController* level = journey::Level();
    if (!level) return;
    Table* free = nullptr;
    for (const auto& ref : level->Tables())
        if (Table* table = ref.Get(); table && table->IsAvailable()) {
            free = table;
            break;
        }
    if (!free) {
        ShowNoTable(true);
        m->StartABehaviour("RandomlyWalkAroundBehaviour");
        return;
    }
    ShowNoTable(false);
    free->ACharacterAssigned(customer->Owner());
    // Assigning reports no result and does nothing when the seats are full, so the seat is
    // confirmed before the table is kept.
    if (!free->IsCharacterAssigned(customer->Owner())) return;
    _targetTable = free;
    // The interact point depends on the seat held, so this must follow the assignment.
    m->StartABehaviour(*move, free->GetTargetInteractPoint(customer->Owner()));
}

void InteractWithTableToEatBehaviour::StartEating() {
    Customer* customer = _customer.Get();
    Table* table = _targetTable.Get();
    _isStartedToEat = true;
    if (Service* tray = customer->GetService())
        PutOn(tray->Owner(), table->GetTargetServicePoint(customer->Owner()));
    // Only the object with the animator moves to the seat; the customer object stays where it
    // walked to.
    if (AnimatorHandler* handler = customer->GetAnimatorHandler())
        PutOn(handler->Owner(), table->GetTargetSitPoint(customer->Owner()));
    SetFlag(*customer, "IsSitting", true);
    SetFlag(*customer, "IsEating", true);
    // Without order data the time is 0, and the next update ends the meal.
    _eatingLeft = customer->OrderData ? customer->OrderData->EatingDuration : 0.0f;
}

void InteractWithTableToEatBehaviour::FinishEating() {
    Customer* customer = _customer.Get();
    Table* table = _targetTable.Get();
    if (AnimatorHandler* handler = customer->GetAnimatorHandler())
        PutOn(handler->Owner(), &customer->Owner());
    SetFlag(*customer, "IsSitting", false);
    SetFlag(*customer, "IsEating", false);
    // The table reads the customer's tray to turn it into trash, so the customer must still hold
    // it here; clearing it first would free the seat with nothing left on it.
    table->ACharacterLeaved(customer->Owner());
    customer->SetService(nullptr);
    BehaviourManager* m = Manager();
    KillSelf();
    m->StartABehaviour("LeaveFromBuildingBehaviour");
}

void InteractWithTableToEatBehaviour::OnStop() {
    Behaviour::OnStop();
    // Sent away mid-meal: the body stands up again.
    if (_isStartedToEat)
        if (Customer* customer = _customer.Get())
            if (AnimatorHandler* handler = customer->GetAnimatorHandler();
                handler && handler->Owner().GetTransform().Parent() != &customer->GetTransform())
                PutOn(handler->Owner(), &customer->Owner());
    ShowNoTable(false);
    _targetTable.Reset();
    _isStartedToEat = false;
}

}  // namespace game
