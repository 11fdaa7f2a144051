#pragma once

namespace game {

class CashierLine;
class LevelController;
class ServiceLine;

// The places of the level in play that the customers' journey uses.
namespace journey {

LevelController* Level();
// The first line of its kind in the level's registry, or null.
CashierLine* FirstCashierLine();
ServiceLine* FirstServiceLine();

}  // namespace journey
}  // namespace game
