#pragma once
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/core/SceneObject.h"

namespace game {

// A table and its seats. Each seat holds the customer sitting there, what it left behind, or nothing
// (free). For each seat the table knows where a customer stands to take it, where its body sits and
// where its tray goes. Seats are made on the first frame, one per sit point.
class Table : public engine::Component {
public:
    std::vector<engine::Ref<engine::SceneObject>> interactPoints;
    std::vector<engine::Ref<engine::SceneObject>> sitPoints;
    std::vector<engine::Ref<engine::SceneObject>> servicePoints;

    const std::vector<engine::Ref<engine::SceneObject>>& AssignedCharacters() const {
        return _assignedCharacters;
    }
    int SeatCount() const { return static_cast<int>(_assignedCharacters.size()); }
    // In the world and standing where the player put it, with at least one seat free.
    bool IsAvailable() const;

    // Puts the object into the first free seat; without one nothing happens.
    void ACharacterAssigned(engine::SceneObject& character);
    bool IsCharacterAssigned(const engine::SceneObject& character) const;
    // The seat the object holds, or -1.
    int SeatOf(const engine::SceneObject& character) const;
    // The point of the object's seat, or of the first seat when it holds none (null without points).
    engine::SceneObject* GetTargetInteractPoint(const engine::SceneObject& character) const;
    engine::SceneObject* GetTargetSitPoint(const engine::SceneObject& character) const;
    engine::SceneObject* GetTargetServicePoint(const engine::SceneObject& character) const;
    // A customer leaving puts what it carried into its seat (a customer without a tray frees it);
    // what was left behind leaving frees it. An object holding no seat is a warning.
    void ACharacterLeaved(engine::SceneObject& character);
    void CleanAssignedTrash(engine::SceneObject& trash) { ACharacterLeaved(trash); }
    // Frees the object's seat outright, leaving nothing behind (a customer sent away before its meal).
    bool ReleaseSeat(const engine::SceneObject& character);

    void OnFirstFrame() override;

private:
    engine::SceneObject* PointFor(const std::vector<engine::Ref<engine::SceneObject>>& points,
                                  const engine::SceneObject& character) const;

    std::vector<engine::Ref<engine::SceneObject>> _assignedCharacters;
};

}  // namespace game
