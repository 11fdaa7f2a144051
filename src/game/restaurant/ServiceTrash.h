#pragma once
#include "engine/core/Object.h"
#include "game/core/InteractableObject.h"

namespace game {

class Table;

// What a customer leaves on its table: it keeps the seat taken until the player picks it up.
class ServiceTrash : public InteractableObject {
public:
    ServiceTrash() { interactDelayDuration = -1.0f; }

    Table* GetTable() const { return _table.Get(); }
    int CharacterIndex() const { return _characterIndex; }
    void Initialize(Table* table, int characterIndex);
    void Interacted(Character& character) override;
    // Frees the seat it held; once only.
    void RemovedFromTable();

private:
    engine::Ref<Table> _table;
    int _characterIndex = -1;
};

}  // namespace game
