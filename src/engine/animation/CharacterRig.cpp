/*
 * Poses a character by computing a target angle and offset for each bone, blending the current
 * pose towards it and writing the result onto the bone objects. OnCreate finds the bones, records
 * their rest pose and declares the Animator parameters; enabling and disabling add the rig to and
 * remove it from AnimationWorld, which calls Advance. Advance picks one base pose by priority, may
 * lay the carrying arms over it, then blends and calls Apply. Bone transforms are always derived
 * from the recorded rest pose, so frames do not accumulate error.
 */
#include "engine/animation/CharacterRig.h"

#include <algorithm>
#include <cmath>

#include "engine/animation/AnimationWorld.h"
#include "engine/animation/Animator.h"
#include "engine/core/Engine.h"
#include "engine/core/SceneObject.h"

namespace engine {
namespace {

constexpr float kTau = 6.28318530718f;

// Positions are relative to the parent bone. The left hand, for example, rests at height 0.95 +
// 0.1 + 0.5 - 0.55 = 1.0 above the root.
struct DefaultBone {
    CharacterRig::Bone bone;
    // A parent must stand earlier in the table than its children, because BuildDefaultBones looks
    // it up among the objects already made.
    int parent;  // index into the same table, -1 for the root object
    Vec3 position;
};

// A figure 1.8 units tall standing on its origin.
constexpr DefaultBone kDefaultBones[] = {
    {CharacterRig::Hips, -1, {0, 0.95f, 0}},     {CharacterRig::Spine, 0, {0, 0.1f, 0}},
    {CharacterRig::Head, 1, {0, 0.6f, 0}},       {CharacterRig::ArmL, 1, {-0.25f, 0.5f, 0}},
    {CharacterRig::ArmR, 1, {0.25f, 0.5f, 0}},   {CharacterRig::HandL, 3, {0, -0.55f, 0}},
    {CharacterRig::HandR, 4, {0, -0.55f, 0}},    {CharacterRig::LegL, 0, {-0.12f, -0.05f, 0}},
    {CharacterRig::LegR, 0, {0.12f, -0.05f, 0}},
};

}  // namespace

const std::array<std::string_view, CharacterRig::BoneCount>& CharacterRig::BoneNames() {
    static const std::array<std::string_view, BoneCount> names = {"Hips",  "Spine", "Head", "ArmL", "ArmR",
                                                                  "HandL", "HandR", "LegL", "LegR"};
    return names;
}

void CharacterRig::BuildDefaultBones(SceneObject& root) {
    std::array<SceneObject*, BoneCount> made{};
    for (const auto& b : kDefaultBones) {
        SceneObject* parent =
            b.parent < 0 ? &root : made[static_cast<std::size_t>(kDefaultBones[b.parent].bone)];
        SceneObject& bone = Engine::Current().CreateObject(std::string(BoneNames()[b.bone]), parent);
        bone.GetTransform().SetLocalPosition(b.position);
        made[b.bone] = &bone;
    }
}

float CharacterRig::Pitch(std::string_view boneName) const {
    for (int i = 0; i < BoneCount; ++i)
        if (BoneNames()[static_cast<std::size_t>(i)] == boneName)
            return _current[static_cast<std::size_t>(i)].pitch;
    return 0;
}

// The first descendant with a matching name wins, and the owner itself is excluded even if it
// bears a bone's name. The transforms read here become the rest pose, so this must run before
// Apply has moved the bones; otherwise the posed angles would be taken as rest and added again.
void CharacterRig::FindBones() {
    for (int i = 0; i < BoneCount; ++i) {
        SceneObject* found = nullptr;
        const std::string_view name = BoneNames()[static_cast<std::size_t>(i)];
        Owner().ForEachInHierarchy([&](SceneObject& o) {
            if (!found && &o != &Owner() && o.Name() == name) found = &o;
        });
        _bones[static_cast<std::size_t>(i)] = found;
        if (found) {
            _restRotation[static_cast<std::size_t>(i)] = found->GetTransform().LocalRotation();
            _restPosition[static_cast<std::size_t>(i)] = found->GetTransform().LocalPosition();
        }
    }
    _found = true;
}

void CharacterRig::OnCreate() {
    FindBones();
    if (!animator) animator = Owner().FindInChildren<Animator>(true);
    if (Animator* a = animator.Get()) {
        // Declaring again keeps existing values, so parameters set before the rig was created are
        // not lost.
        a->AddParameter("MovementInput", AnimatorParameterType::Float);
        for (const char* name : {"IsCarrying", "IsCooking", "InPayment", "IsSitting", "IsEating"})
            a->AddParameter(name, AnimatorParameterType::Bool);
        a->AddParameter("Die", AnimatorParameterType::Trigger);
    }
}

void CharacterRig::OnEnable() {
    if (AnimationWorld* world = AnimationWorld::Current()) world->Add(*this);
}

void CharacterRig::OnDisable() {
    if (AnimationWorld* world = AnimationWorld::Current()) world->Remove(*this);
}

void CharacterRig::Advance(float dt) {
    if (!_found) FindBones();
    Animator* a = animator.Get();
    // A negative speed counts as zero. At zero, time and walk phase stand still and blending
    // between poses stops as well.
    if (a) dt *= std::max(0.0f, a->speed);
    _time += dt;
    // The trigger is consumed once, but _dead stays set, and nothing in this class clears it.
    if (a && a->ConsumeTrigger("Die")) _dead = true;

    const float move = a ? std::clamp(a->GetFloat("MovementInput"), 0.0f, 1.0f) : 0.0f;
    const bool sitting = a && a->GetBool("IsSitting");
    const bool eating = a && a->GetBool("IsEating");
    const bool cooking = a && a->GetBool("IsCooking");
    const bool paying = a && a->GetBool("InPayment");
    const bool carrying = a && a->GetBool("IsCarrying");

    // Bones that the chosen pose does not mention keep a zero target, which brings them back to
    // rest.
    std::array<BonePose, BoneCount> target{};
    _carrying = false;
    // The order of the branches is the priority: dead, sitting, cooking, paying, walking, idle. A
    // sitting character with movement input therefore stays seated, and eating counts only while
    // sitting.
    if (_dead) {
        _pose = "Dead";
        target[Hips].pitch = -90;  // lying flat
        target[Hips].offset = {0, -0.8f, 0};
        target[ArmL].roll = -40;
        target[ArmR].roll = 40;
    } else if (sitting) {
        _pose = eating ? "SitEat" : "Sit";
        target[Hips].offset = {0, -0.45f, 0};
        target[LegL].pitch = target[LegR].pitch = 90;
        // The right arm's pitch swings between 45 and 95 degrees, 0.8 times per second of _time.
        if (eating) {
            // Hand to mouth and back.
            target[ArmR].pitch = 70 + 25 * std::sin(kTau * 0.8f * _time);
            target[HandR].pitch = 40;
            target[ArmL].pitch = 30;
        }
    } else if (cooking) {
        _pose = "Cook";
        target[Spine].pitch = 8;
        target[ArmL].pitch = target[ArmR].pitch = 60;
        target[ArmR].roll = 15 * std::sin(kTau * 1.5f * _time);  // stirring
    } else if (paying) {
        _pose = "Pay";
        target[ArmR].pitch = 80;
        target[HandR].pitch = 10;
    } else if (move > 0.05f) {
        _pose = "Walk";
        // The phase wraps into 0..1: from 0.95, a step of 0.1 s at rate 1.8 and full input gives
        // 1.13, which becomes 0.13. Slower movement advances it more slowly and also shortens the
        // swing below.
        _phase = std::fmod(_phase + dt * strideRate * move, 1.0f);
        const float swing = 35 * move;
        const float s = std::sin(kTau * _phase);
        target[LegL].pitch = swing * s;
        target[LegR].pitch = -swing * s;
        // Each arm swings against the leg on its own side, at four fifths of its angle: 28 degrees
        // at most against 35.
        target[ArmL].pitch = -0.8f * swing * s;
        target[ArmR].pitch = 0.8f * swing * s;
        target[Spine].pitch = 5 * move;
        // The hips rise twice per cycle, highest at phases 0 and 0.5 when the legs pass each
        // other.
        target[Hips].offset = {0, 0.03f * move * std::fabs(std::cos(kTau * _phase)), 0};
    } else {
        _pose = "Idle";
        target[Spine].pitch = 2 * std::sin(kTau * 0.25f * _time);  // breathing
    }
    // Only arms and hands are overwritten, so the legs keep walking and _pose keeps its name.
    // Cooking and paying arms are replaced too; dead and sitting characters do not carry.
    if (carrying && !_dead && !sitting) {
        _carrying = true;
        target[ArmL].pitch = target[ArmR].pitch = 75;
        target[ArmL].roll = target[ArmR].roll = 0;
        target[HandL].pitch = target[HandR].pitch = -20;
    }

    // Walking swings are followed closely; changes of pose blend in.
    const float k = _pose == "Walk" ? 1.0f : std::min(1.0f, blendSpeed * dt);
    // With blendSpeed 10 and a step of 0.02 s, k is 0.2 and a fifth of the remaining gap closes.
    // The cap at 1 keeps a long frame from overshooting the target.
    for (int i = 0; i < BoneCount; ++i) {
        BonePose& c = _current[static_cast<std::size_t>(i)];
        const BonePose& t = target[static_cast<std::size_t>(i)];
        c.pitch += (t.pitch - c.pitch) * k;
        c.roll += (t.roll - c.roll) * k;
        c.offset += (t.offset - c.offset) * k;
    }
    Apply();
}

void CharacterRig::Apply() {
    for (int i = 0; i < BoneCount; ++i) {
        SceneObject* bone = _bones[static_cast<std::size_t>(i)].Get();
        if (!bone) continue;
        const BonePose& p = _current[static_cast<std::size_t>(i)];
        Transform& t = bone->GetTransform();
        // A positive pitch swings a hanging limb forward, which is a negative turn about x.
        t.SetLocalRotation(_restRotation[static_cast<std::size_t>(i)] * math::Euler(-p.pitch, 0, p.roll));
        t.SetLocalPosition(_restPosition[static_cast<std::size_t>(i)] + p.offset);
    }
}

}  // namespace engine
