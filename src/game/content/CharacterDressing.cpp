/*
 * Turns a plain set of named bones into a visible figure by hanging coloured primitive shapes on
 * them. LookFromSeed hashes a number into palette choices, and DressCharacter reads those choices
 * and adds the shapes bone by bone, leaving the hair to its own helper. BuildWalkingBody puts
 * movement and collision on the character's root, then creates a child body, gives it bones and
 * dresses it. The bones must exist before dressing, because a part whose bone is not found is
 * silently left out.
 */
#include "game/content/CharacterDressing.h"

#include <array>
#include <string>

#include "engine/animation/Animator.h"
#include "engine/animation/CharacterRig.h"
#include "engine/core/Engine.h"
#include "engine/core/SceneObject.h"
#include "engine/navigation/NavAgent.h"
#include "engine/physics/Collider.h"
#include "engine/render/MeshBuilder.h"
#include "engine/render/MeshRenderer.h"
#include "game/behaviours/AnimatorHandler.h"
#include "game/behaviours/CharacterHealthController.h"

namespace game {
namespace {

using engine::Color;
using engine::Primitive;
using engine::Vec3;

// Palettes a crowd is drawn from: warm and varied, never garish.
constexpr std::array<unsigned, 6> kSkins = {0xF2D0B4, 0xE8B894, 0xD09A70, 0xB07850, 0x8A5A3C, 0x6A4430};
constexpr std::array<unsigned, 7> kHair = {0x2B1B12, 0x4A2E1E, 0x7A4A26, 0xC49A5A,
                                           0xE2C27A, 0x9A9A9A, 0x8E2F1F};
constexpr std::array<unsigned, 10> kShirts = {0x3A7BD5, 0xE0533D, 0x46A86B, 0xF2B134, 0x8E5BC7,
                                              0xE57FA9, 0x3BB3B0, 0xF2F2EA, 0x5B6B7F, 0xD9772B};
constexpr std::array<unsigned, 6> kTrousers = {0x2F3441, 0x3D5A80, 0x5A4632, 0x6B6B6B, 0x283845, 0x7A6A4F};
constexpr std::array<unsigned, 4> kShoes = {0x222222, 0x5A3A22, 0xEEEEEE, 0x8A2A2A};

// Scrambles the bits so that neighbouring seeds give unrelated results. The shifts and the odd
// multipliers lose nothing in 32-bit arithmetic, where overflow simply wraps, so different inputs
// keep different outputs. Zero stays zero.
unsigned Mix(unsigned x) {
    x ^= x >> 16;
    x *= 0x7feb352du;
    x ^= x >> 15;
    x *= 0x846ca68bu;
    x ^= x >> 16;
    return x;
}

// Position and scale are in the bone's own space, so the part follows the bone as it is animated.
// The mesh is shared between parts of the same shape, while the colour is set on the renderer's
// own material.
engine::SceneObject& Part(engine::SceneObject& bone, const char* name, Primitive shape, const Vec3& position,
                          const Vec3& scale, const Color& color) {
    engine::SceneObject& part = engine::Engine::Current().CreateObject(name, &bone);
    part.GetTransform().SetLocalPosition(position);
    part.GetTransform().SetLocalScale(scale);
    auto& renderer = part.AddComponent<engine::MeshRenderer>(engine::SharedMesh(shape), engine::Material{});
    renderer.material.color = color;
    renderer.material.name = name;
    return part;
}

engine::SceneObject* Bone(engine::SceneObject& root, const char* name) {
    // Bones may sit anywhere below the root; the first of that name is the one.
    engine::SceneObject* found = nullptr;
    // The walk goes on after a match, so the test on found is what keeps a later object of the
    // same name from replacing it. With no match the result is null, and callers must check for
    // that.
    root.ForEachInHierarchy([&](engine::SceneObject& o) {
        if (!found && o.Name() == name) found = &o;
    });
    return found;
}

// The modulo folds large style numbers back into range, so 7 becomes 2, a bun. A negative
// remainder matches no case and ends in the default, the fringe.
void DressHair(engine::SceneObject& head, const CharacterLook& look) {
    // The face sphere reaches 0.2 above the head bone; hair sits over its top and back.
    switch (look.hairStyle % 5) {
        case 0:  // short: a cap of hair over the top and back
            Part(head, "Hair", Primitive::Sphere, {0, 0.12f, -0.02f}, {0.29f, 0.2f, 0.3f}, look.hair);
            break;
        case 1:  // long: the cap and a fall down the back
            Part(head, "Hair", Primitive::Sphere, {0, 0.12f, -0.02f}, {0.29f, 0.2f, 0.3f}, look.hair);
            Part(head, "Hair Back", Primitive::RoundedBox, {0, -0.02f, -0.1f}, {0.28f, 0.3f, 0.1f},
                 look.hair);
            break;
        case 2:  // bun
            Part(head, "Hair", Primitive::Sphere, {0, 0.12f, -0.02f}, {0.29f, 0.2f, 0.3f}, look.hair);
            Part(head, "Bun", Primitive::Sphere, {0, 0.22f, -0.09f}, {0.12f, 0.12f, 0.12f}, look.hair);
            break;
        case 3: {  // a cap in the shirt's colour, peak forward
            // The cap replaces the hair altogether, so look.hair goes unused in this style.
            // Forward is +Z, the side the eyes and nose are on.
            Part(head, "Cap", Primitive::Sphere, {0, 0.13f, 0}, {0.3f, 0.19f, 0.3f}, look.shirt);
            Part(head, "Cap Peak", Primitive::Box, {0, 0.14f, 0.15f}, {0.22f, 0.025f, 0.12f}, look.shirt);
            break;
        }
        default:  // bald but for a fringe round the back
            Part(head, "Hair", Primitive::Sphere, {0, 0.06f, -0.05f}, {0.28f, 0.14f, 0.24f}, look.hair);
            break;
    }
}

}  // namespace

CharacterLook LookFromSeed(unsigned seed) {
    // The product wraps around, which is well defined for unsigned numbers. The added constant
    // keeps seed 0 from handing Mix a zero, which it would return unchanged.
    const unsigned h = Mix(seed * 2654435761u + 12345u);
    CharacterLook look;
    look.skin = Color::Hex(kSkins[h % kSkins.size()]);
    // One hash serves all the choices, each reading it from a different bit upwards. Resizing a
    // palette changes its modulus, and with it the colour many existing seeds get.
    look.hair = Color::Hex(kHair[(h >> 3) % kHair.size()]);
    look.shirt = Color::Hex(kShirts[(h >> 6) % kShirts.size()]);
    look.trousers = Color::Hex(kTrousers[(h >> 10) % kTrousers.size()]);
    look.shoes = Color::Hex(kShoes[(h >> 13) % kShoes.size()]);
    // Bald heads are the rare look.
    const unsigned style = (h >> 16) % 9;
    // Of nine values, 0 to 7 fold onto styles 0 to 3, two chances each, and only 8 gives style 4.
    // A value of 6, for example, becomes 2, a bun.
    look.hairStyle = style < 8 ? static_cast<int>(style % 4) : 4;
    // Five steps from 0.9 to 1.14; a remainder of 3 gives 1.08. Apron, coat and height keep their
    // defaults, so a caller that wants them sets them afterwards.
    look.bodyWidth = 0.9f + float((h >> 19) % 5) * 0.06f;
    return look;
}

// Each call adds a fresh set of parts without removing earlier ones, so a figure should be dressed
// once. No part may share a name with a bone, since the bones are looked up by name while parts
// are already being added below them.
void DressCharacter(engine::SceneObject& characterRoot, const CharacterLook& look) {
    const float w = look.bodyWidth;
    // This overwrites the local scale, but a height of exactly 1 leaves whatever scale the root
    // already has.
    if (look.height != 1.0f) characterRoot.GetTransform().SetLocalScale(engine::Vec3(look.height));
    const Color sleeves = look.coat ? look.coatColor : look.shirt;
    if (engine::SceneObject* hips = Bone(characterRoot, "Hips")) {
        Part(*hips, "Pelvis", Primitive::RoundedBox, {0, -0.02f, 0}, {0.34f * w, 0.2f, 0.22f}, look.trousers);
        // Wider and deeper than the pelvis, 0.44 against 0.34 and 0.3 against 0.22, so the coat
        // encloses it instead of cutting through.
        if (look.coat)
            Part(*hips, "Coat Skirt", Primitive::RoundedBox, {0, -0.2f, 0}, {0.44f * w, 0.46f, 0.3f},
                 look.coatColor);
    }
    if (engine::SceneObject* spine = Bone(characterRoot, "Spine")) {
        // The body width stretches only the parts on the hips and spine sideways. Head, neck and
        // limbs keep their size, and the bones do not move.
        Part(*spine, "Torso", Primitive::RoundedBox, {0, 0.27f, 0}, {0.42f * w, 0.55f, 0.26f}, look.shirt);
        Part(*spine, "Neck", Primitive::Cylinder, {0, 0.56f, 0}, {0.09f, 0.08f, 0.09f}, look.skin);
        if (look.coat) {
            // Open at the front, so the shirt shows down the middle.
            for (float side : {-1.0f, 1.0f})
                Part(*spine, "Coat", Primitive::RoundedBox, {side * 0.12f * w, 0.26f, 0.005f},
                     {0.22f * w, 0.58f, 0.29f}, look.coatColor);
            Part(*spine, "Coat Collar", Primitive::RoundedBox, {0, 0.53f, -0.02f}, {0.3f * w, 0.08f, 0.24f},
                 look.coatColor);
        }
        if (look.apron) {
            // The torso is 0.26 deep, so its front lies near z 0.13; the apron is centred just
            // beyond that to stay visible.
            Part(*spine, "Apron", Primitive::Box, {0, 0.14f, 0.135f}, {0.36f * w, 0.46f, 0.02f},
                 look.apronColor);
            Part(*spine, "Apron Strap", Primitive::Box, {0, 0.45f, 0.132f}, {0.2f * w, 0.16f, 0.015f},
                 look.apronColor);
        }
    }
    if (engine::SceneObject* head = Bone(characterRoot, "Head")) {
        Part(*head, "Face", Primitive::Sphere, {0, 0.05f, 0}, {0.27f, 0.3f, 0.27f}, look.skin);
        const Color eye = Color::Hex(0x1E1A18);
        Part(*head, "Eye L", Primitive::Sphere, {-0.05f, 0.07f, 0.125f}, {0.035f, 0.045f, 0.02f}, eye);
        Part(*head, "Eye R", Primitive::Sphere, {0.05f, 0.07f, 0.125f}, {0.035f, 0.045f, 0.02f}, eye);
        // Green and blue are darkened more than red, which gives a slightly warmer shade that sets
        // the nose off from the face.
        Part(*head, "Nose", Primitive::Sphere, {0, 0.03f, 0.135f}, {0.04f, 0.045f, 0.04f},
             Color{look.skin.r * 0.92f, look.skin.g * 0.85f, look.skin.b * 0.82f});
        DressHair(*head, look);
    }
    for (const char* name : {"ArmL", "ArmR"}) {
        if (engine::SceneObject* arm = Bone(characterRoot, name)) {
            // The fourth letter of the bone's name tells the side, and the sign mirrors the small
            // outward offset.
            const float side = name[3] == 'L' ? -1.0f : 1.0f;
            if (look.coat)
                Part(*arm, "Sleeve", Primitive::Capsule, {side * 0.015f, -0.2f, 0}, {0.135f, 0.2f, 0.135f},
                     sleeves);
            else
                Part(*arm, "Sleeve", Primitive::Capsule, {side * 0.015f, -0.12f, 0}, {0.13f, 0.11f, 0.13f},
                     sleeves);
            // The bare arm is thinner than either sleeve, so it shows only where the sleeve ends.
            // A coat sleeve has the same length scale but sits 0.1 higher, leaving just the lower
            // end of the arm in view.
            Part(*arm, "Arm", Primitive::Capsule, {side * 0.015f, -0.3f, 0}, {0.1f, 0.2f, 0.1f}, look.skin);
        }
    }
    for (const char* name : {"HandL", "HandR"}) {
        if (engine::SceneObject* hand = Bone(characterRoot, name))
            Part(*hand, "Hand", Primitive::Sphere, {0, -0.02f, 0}, {0.1f, 0.12f, 0.1f}, look.skin);
    }
    for (const char* name : {"LegL", "LegR"}) {
        if (engine::SceneObject* leg = Bone(characterRoot, name)) {
            Part(*leg, "Leg", Primitive::Capsule, {0, -0.42f, 0}, {0.15f, 0.43f, 0.15f}, look.trousers);
            Part(*leg, "Shoe", Primitive::RoundedBox, {0, -0.86f, 0.04f}, {0.12f, 0.08f, 0.24f}, look.shoes);
        }
    }
}

// Agent and capsule share one radius and height, so path finding and collision agree on the
// character's size. They sit on the root while the look's height scales only the body below it, so
// a taller or shorter figure keeps the same 1.8 capsule.
engine::SceneObject& BuildWalkingBody(engine::SceneObject& characterRoot, const CharacterLook& look,
                                      float speed) {
    auto& agent = characterRoot.AddComponent<engine::NavAgent>();
    agent.speed = speed;
    agent.acceleration = 8.0f;
    agent.stoppingDistance = 0.15f;
    agent.radius = 0.35f;
    agent.height = 1.8f;
    auto& capsule = characterRoot.AddComponent<engine::CapsuleCollider>();
    capsule.radius = 0.35f;
    capsule.height = 1.8f;
    // Half the capsule's height, which puts its bottom at the root's origin, at the feet.
    capsule.center = {0, 0.9f, 0};
    characterRoot.AddComponent<CharacterHealthController>();

    engine::SceneObject& body = engine::CreateObject("Body", &characterRoot);
    auto& animator = body.AddComponent<engine::Animator>();
    body.AddComponent<AnimatorHandler>().animator = &animator;
    // The bones have to be in place before DressCharacter runs, or it finds nothing to attach the
    // parts to.
    engine::CharacterRig::BuildDefaultBones(body);
    body.AddComponent<engine::CharacterRig>().animator = &animator;
    DressCharacter(body, look);
    return body;
}

}  // namespace game
