/*
 * Keeps characters in order of arrival and maps each one's index to a standing point. The points
 * are created once, on the first frame, while the order changes with each arrival and departure. A
 * place is never stored with the character: it is looked up by index, so erasing one entry moves
 * those behind it up. They learn of it when they ask for their point again.
 */
#include "game/restaurant/CharacterLine.h"

#include <string>

#include "engine/core/Engine.h"
#include "engine/navigation/NavAgent.h"
#include "game/behaviours/Character.h"

namespace game {

void CharacterLine::OnFirstFrame() {
    engine::Transform& line = GetTransform();
    const engine::Vec3 forward = line.Forward();
    // The world-space forward is used as the local offset, as the points were always laid out, so
    // they run along the line's rotation applied twice. Everyone faces back along that run, towards
    // the front of the line: the line's own forward would face a turned line's people sideways.
    engine::Vec3 run = line.TransformDirection(forward);
    run.y = 0;
    // A run with no horizontal part cannot be normalized without dividing by zero, so the line's
    // reversed forward stands in.
    const engine::Vec3 facing = glm::length(run) > 1e-6f ? -glm::normalize(run) : -forward;
    // With the defaults the six points lie at 0, 1.5, 3 and so on up to 7.5 from the line. The
    // count is read here once; places added later would have no point.
    for (int n = 0; n < maxCharacterCountInLine; ++n) {
        engine::SceneObject& point = engine::CreateObject("LinePoint - " + std::to_string(n), &Owner());
        point.GetTransform().SetLocalPosition(static_cast<float>(n) * offsetBetweenCharacters * forward);
        point.GetTransform().SetForward(facing);
        _linePoints.emplace_back(&point);
    }
}

// An entry counts as taken until ACharacterLeavedFromLine erases it, so a character must leave the
// line before it disappears.
bool CharacterLine::IsHaveEmptySpace() const {
    return static_cast<int>(_charactersAssignedToLine.size()) < maxCharacterCountInLine;
}

int CharacterLine::IndexOf(const Character& character) const {
    for (std::size_t i = 0; i < _charactersAssignedToLine.size(); ++i)
        if (_charactersAssignedToLine[i].Is(&character)) return static_cast<int>(i);
    return -1;
}

bool CharacterLine::IsCharacterInLine(const Character& character) const {
    return IndexOf(character) >= 0;
}

bool CharacterLine::IsFirstCharacterInLine(const Character& character) const {
    return !_charactersAssignedToLine.empty() && _charactersAssignedToLine.front().Is(&character);
}

// Null also when the place lies beyond the points made, as before the first frame.
engine::SceneObject* CharacterLine::GetLinePointForCharacter(const Character& character) const {
    const int index = IndexOf(character);
    if (index < 0 || index >= static_cast<int>(_linePoints.size())) return nullptr;
    return _linePoints[static_cast<std::size_t>(index)].Get();
}

// The priority is taken from the size before the character is added: the first gets 50, the second
// 51. Neither free space nor a double entry is checked here, so callers ask IsHaveEmptySpace
// first.
void CharacterLine::ACharacterAssignedToLine(Character& character) {
    if (engine::NavAgent* agent = character.Agent())
        agent->avoidancePriority = static_cast<int>(_charactersAssignedToLine.size()) + 50;
    _charactersAssignedToLine.emplace_back(&character);
}

// For a character not in the line this just resets the priority. Those behind keep the priority
// they joined with.
void CharacterLine::ACharacterLeavedFromLine(Character& character) {
    if (engine::NavAgent* agent = character.Agent()) agent->avoidancePriority = 50;
    const int index = IndexOf(character);
    if (index >= 0) _charactersAssignedToLine.erase(_charactersAssignedToLine.begin() + index);
}

// References whose character is gone are left out, so the result can be shorter than the line and
// its indices need not match the places.
std::vector<Character*> CharacterLine::Members() const {
    std::vector<Character*> out;
    for (const auto& ref : _charactersAssignedToLine)
        if (Character* c = ref.Get()) out.push_back(c);
    return out;
}

}  // namespace game
