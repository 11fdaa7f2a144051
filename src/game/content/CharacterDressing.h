#pragma once
#include <string>

#include "engine/math/Math.h"

namespace engine {
class SceneObject;
}

namespace game {

// How a character looks: the colours of its body parts and the shape of its hair.
struct CharacterLook {
    engine::Color skin = engine::Color::Hex(0xE8B894);
    engine::Color hair = engine::Color::Hex(0x4A2E1E);
    engine::Color shirt = engine::Color::Hex(0x3A7BD5);
    engine::Color trousers = engine::Color::Hex(0x2F3441);
    engine::Color shoes = engine::Color::Hex(0x222222);
    int hairStyle = 0;       // 0 short, 1 long, 2 bun, 3 cap, 4 bald
    float bodyWidth = 1.0f;  // shoulder and hip width scale
    bool apron = false;      // kitchen staff wear one
    engine::Color apronColor = engine::Color::Hex(0xF4F1EA);
    bool coat = false;  // a long coat over the shirt, down to the knees, with its own sleeves
    engine::Color coatColor = engine::Color::Hex(0x2F3441);
    float height = 1.0f;  // scale of the whole figure
};

// A look picked from a seed: the same seed gives the same look.
CharacterLook LookFromSeed(unsigned seed);

// Adds meshes to the rig's bones ("Hips", "Spine", "Head", "ArmL", "ArmR", "HandL", "HandR", "LegL",
// "LegR"; bones missing from the rig are skipped) and scales the root by the look's height.
void DressCharacter(engine::SceneObject& characterRoot, const CharacterLook& look);

// The parts every walking character of the restaurant shares: a navigation agent walking at `speed`,
// its capsule, the health controller, and a dressed, animated body. Returns the body.
engine::SceneObject& BuildWalkingBody(engine::SceneObject& characterRoot, const CharacterLook& look,
                                      float speed);

}  // namespace game
