#pragma once

namespace game {

class CashierLine;
class LevelController;
class ServiceLine;
class ServiceSpot;

// The places of the level in play that the customers' journey uses.
namespace journey {

LevelController* Level();
// The first line of its kind in the level's registry, or null.
CashierLine* FirstCashierLine();
ServiceLine* FirstServiceLine();
// The counter the cashier, the service line and the kitchen share.
ServiceSpot* FirstServiceSpot();

}  // namespace journey
}  // namespace game
