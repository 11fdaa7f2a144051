#pragma once
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/core/SceneObject.h"

namespace game {

class Character;

// A queue of characters at evenly spaced standing points in front of a counter; index 0 is the
// front. The line only keeps the order and hands out points: the characters walk there themselves.
// Points are made on the line's first frame and never change afterwards.
class CharacterLine : public engine::Component {
public:
    int maxCharacterCountInLine = 6;
    float offsetBetweenCharacters = 1.5f;

    bool IsHaveEmptySpace() const;
    bool IsCharacterInLine(const Character& character) const;
    bool IsFirstCharacterInLine(const Character& character) const;
    // The point of the character's place; null for a character without one.
    engine::SceneObject* GetLinePointForCharacter(const Character& character) const;
    // The character's place, or -1.
    int IndexOf(const Character& character) const;

    // Gives the character the next place at the back.
    virtual void ACharacterAssignedToLine(Character& character);
    // Takes the character out; everyone behind moves up one place.
    virtual void ACharacterLeavedFromLine(Character& character);

    const std::vector<engine::Ref<Character>>& CharactersAssignedToLine() const {
        return _charactersAssignedToLine;
    }
    const std::vector<engine::Ref<engine::SceneObject>>& LinePoints() const { return _linePoints; }

    void OnFirstFrame() override;

protected:
    // The characters still in the line, front to back.
    std::vector<Character*> Members() const;

    std::vector<engine::Ref<Character>> _charactersAssignedToLine;
    std::vector<engine::Ref<engine::SceneObject>> _linePoints;
};

}  // namespace game
