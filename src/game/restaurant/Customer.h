#pragma once
#include <string>
#include <vector>

#include "engine/core/Event.h"
#include "engine/core/Object.h"
#include "engine/core/SceneObject.h"
#include "engine/ui/UiTypes.h"
#include "game/behaviours/Character.h"

namespace engine {
struct NavProgressStall;
}

namespace game {

class CashierLine;
class ServiceLine;
class CustomerOrderData;
class CustomersManager;
class Service;
class Table;

// Where a customer is on its way through the restaurant, as the state dump and the stuck check read
// it; worked out from its lines and running behaviours.
enum class CustomerState {
    Arriving,               // made, its first behaviour not yet under way
    WaitingForCashierLine,  // wandering while the cashier line is full
    WalkingToCashierLine,   // to its place in the cashier line
    InCashierLine,          // standing at its place
    AtCashier,              // at the front: ordering and paying
    WaitingForServiceLine,  // wandering while the service line is full
    WalkingToServiceLine,
    InServiceLine,
    WaitingForTray,   // at the front of the service line
    LookingForTable,  // tray in hand, no seat yet
    AtTable,          // walking to a seat, or eating
    Leaving,
    Idle,  // nothing running and in no line
};
const char* CustomerStateName(CustomerState state);

// A customer: a character driven by the journey behaviours, carrying what the journey needs (its
// lines, its menu, its tray) and the operations the cashier and the journey call on it.
class Customer : public Character {
public:
    engine::Ref<CashierLine> cashierLine;
    engine::Ref<ServiceLine> serviceLine;
    CustomerOrderData* OrderData = nullptr;  // set by the cashier, or restored from a saved order
    engine::Ref<game::Service> service;      // the tray it carries or has put on its table

    // Template configuration.
    engine::Ref<engine::SceneObject> cashGroup;
    engine::Ref<engine::SceneObject> cardGroup;
    engine::Ref<engine::SceneObject> paymentExtendPoint;
    engine::Ref<engine::SceneObject> serviceSpawnPoint;
    engine::ui::Sprite profileSprite;  // its name is the portrait's icon key
    std::string templateName;          // the template it was made from

    CashierLine* GetCashierLine() const { return cashierLine.Get(); }
    void SetCashierLine(CashierLine* line);
    ServiceLine* GetServiceLine() const { return serviceLine.Get(); }
    void SetServiceLine(ServiceLine* line);
    game::Service* GetService() const { return service.Get(); }
    void SetService(game::Service* tray);
    engine::SceneObject* PaymentExtendPoint() const { return paymentExtendPoint.Get(); }
    engine::SceneObject* ServiceSpawnPoint() const { return serviceSpawnPoint.Get(); }
    const engine::ui::Sprite& ProfileSprite() const { return profileSprite; }
    CustomersManager* Manager() const { return _customersManager.Get(); }

    using Character::Initialize;
    // Gives its wandering the centre and finds its manager; an empty id keeps the template's.
    void Initialize(engine::SceneObject* randomMovementCenterPoint, const std::string& newId);
    void DoPayment(bool isPaymentMethodCash);
    void FinishPayment();
    // After a completed checkout: out of the cashier line, on to the service line.
    void MoveToServicePoint();
    // After the cashier declined its order: out of the cashier line and out of the restaurant.
    void LeaveFromCashierLineAfterOrderDecline();
    // At the exit: reported to the manager, then removed.
    void Leaved();

    // Takes it out of any line it holds (the others move up), releases it from the cashier and
    // frees its seat, without leaving anything behind.
    void GiveUpPlaces();
    // Stops whatever it does and sends it out ("LeaveFromBuildingBehaviour").
    void SendAway();

    CustomerState State() const { return _state; }
    // Game seconds since State() last changed.
    double SecondsInState() const;
    // The table it holds a seat at, if any.
    Table* SeatTable() const;
    // Whether it may stand still in this state for as long as it takes: in a line, at the front of
    // the service line, wandering while its line is full or no seat is free, carrying its tray to a
    // seat. Leaving has its own limit.
    static bool MayWaitIn(CustomerState state);
    // Its walk got nowhere: unless it may wait, it is logged once, gives up its places and leaves.
    void OnWalkStalled(const engine::NavProgressStall& stall);
    bool WasSentAwayStuck() const { return _sentAwayStuck; }

    // The active customers of the loaded scenes, in no particular order.
    static const std::vector<Customer*>& All();

    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;
    void AfterUpdate() override;

private:
    CustomerState WorkOutState() const;
    void Unlist();

    engine::Ref<CustomersManager> _customersManager;
    engine::Ref<engine::Component> _wander;  // its "RandomlyWalkAroundBehaviour", once found
    bool _wanderLooked = false;
    bool _listed = false;
    bool _leaved = false;
    bool _sentAwayStuck = false;
    engine::ListenerId _stallListener = 0;
    CustomerState _state = CustomerState::Arriving;
    double _stateSince = 0;
};

}  // namespace game
