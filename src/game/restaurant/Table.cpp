#include "game/restaurant/Table.h"

#include "engine/core/Log.h"
#include "game/furniture/Furniture.h"
#include "game/restaurant/Customer.h"
#include "game/restaurant/Tray.h"

namespace game {

void Table::OnFirstFrame() {
    _assignedCharacters.assign(sitPoints.size(), engine::Ref<engine::SceneObject>());
    if (sitPoints.empty()) engine::Log::Warning("The table has no sit points: it gives no seats", Name());
}

bool Table::IsAvailable() const {
    // A table out of the world (in an area not opened yet) seats nobody.
    if (!Owner().IsActive()) return false;
    // A table moving with the player, or waiting by the delivery point to be placed, is not where
    // guests can be sent: they would walk to a spot that moves or one they cannot reach.
    if (const Furniture* piece = Owner().FindInParents<Furniture>();
        piece && (piece->IsInPlacement() || piece->WaitsAtFallback()))
        return false;
    for (const auto& seat : _assignedCharacters)
        if (!seat) return true;
    return false;
}

int Table::SeatOf(const engine::SceneObject& character) const {
    for (std::size_t i = 0; i < _assignedCharacters.size(); ++i)
        if (_assignedCharacters[i].Is(&character)) return static_cast<int>(i);
    return -1;
}

void Table::ACharacterAssigned(engine::SceneObject& character) {
    for (auto& seat : _assignedCharacters)
        if (!seat) {
            seat = &character;
            return;
        }
}

bool Table::IsCharacterAssigned(const engine::SceneObject& character) const {
    return SeatOf(character) >= 0;
}

engine::SceneObject* Table::PointFor(const std::vector<engine::Ref<engine::SceneObject>>& points,
                                     const engine::SceneObject& character) const {
    if (points.empty()) return nullptr;
    const int seat = SeatOf(character);
    const std::size_t index = seat >= 0 && seat < static_cast<int>(points.size()) ? std::size_t(seat) : 0;
    return points[index].Get();
}

engine::SceneObject* Table::GetTargetInteractPoint(const engine::SceneObject& character) const {
    return PointFor(interactPoints, character);
}

engine::SceneObject* Table::GetTargetSitPoint(const engine::SceneObject& character) const {
    return PointFor(sitPoints, character);
}

engine::SceneObject* Table::GetTargetServicePoint(const engine::SceneObject& character) const {
    return PointFor(servicePoints, character);
}

void Table::ACharacterLeaved(engine::SceneObject& character) {
    const int seat = SeatOf(character);
    if (seat < 0) {
        engine::Log::Warning("Missing character index!", Name());
        return;
    }
    auto& entry = _assignedCharacters[static_cast<std::size_t>(seat)];
    if (const Customer* customer = character.Get<Customer>()) {
        // The eaten tray stays behind as trash and keeps the seat until it is cleared away.
        Service* tray = customer->GetService();
        entry = tray ? tray->ConvertToTrash(*this, seat) : nullptr;
        // Named after who left it, so every piece of trash can be told apart.
        if (engine::SceneObject* trash = entry.Get()) trash->SetName("Service Trash of " + character.Name());
    } else {
        entry = nullptr;
    }
}

bool Table::ReleaseSeat(const engine::SceneObject& character) {
    const int seat = SeatOf(character);
    if (seat < 0) return false;
    _assignedCharacters[static_cast<std::size_t>(seat)] = nullptr;
    return true;
}

}  // namespace game
