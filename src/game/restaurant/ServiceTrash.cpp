/*
 * Ties what a customer left behind to its table seat and frees that seat on pickup or disposal.
 */
#include "game/restaurant/ServiceTrash.h"

#include "engine/core/SceneObject.h"
#include "game/restaurant/Table.h"

namespace game {

void ServiceTrash::Initialize(Table* table, int characterIndex) {
    _table = table;
    _characterIndex = characterIndex;
}

void ServiceTrash::Interacted(Character& character) {
    InteractableObject::Interacted(character);
    RemovedFromTable();
}

void ServiceTrash::RemovedFromTable() {
    Table* table = _table.Get();
    _table.Reset();
    // The seat check avoids the table's warning about an object that holds none.
    if (table && table->IsCharacterAssigned(Owner())) table->CleanAssignedTrash(Owner());
}

}  // namespace game
