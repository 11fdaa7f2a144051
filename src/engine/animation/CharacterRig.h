#pragma once
#include <array>
#include <string>
#include <string_view>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/math/Math.h"

namespace engine {

class Animator;
class SceneObject;

// Poses a character's bone objects procedurally from its Animator's parameters: idle, a walk cycle
// scaled by "MovementInput", and the poses of "IsCarrying" (arms forward, on top of walking),
// "IsCooking", "InPayment", "IsSitting", "IsEating" and the "Die" trigger. Poses blend into each
// other; the current pose and each bone's angles are plain data.
//
// Bones are descendants named "Hips", "Spine", "Head", "ArmL", "ArmR", "HandL", "HandR", "LegL",
// "LegR"; missing ones are skipped. Angles are turns of a bone from its rest pose, in degrees:
// pitch about its x axis (positive swings it forward for limbs), roll about its z axis.
class CharacterRig : public Component {
public:
    enum Bone { Hips, Spine, Head, ArmL, ArmR, HandL, HandR, LegL, LegR, BoneCount };
    static const std::array<std::string_view, BoneCount>& BoneNames();

    struct BonePose {
        float pitch = 0;
        float roll = 0;
        Vec3 offset{0};  // from the rest position, in the parent's space
    };

    Ref<Animator> animator;   // found on the object or its children when empty
    float strideRate = 1.8f;  // walk cycles per second at full "MovementInput"
    float blendSpeed = 10.0f;

    // Creates the standard bones under the object, at the proportions of a 1.8 unit tall figure.
    static void BuildDefaultBones(SceneObject& root);

    // "Idle", "Walk", "Sit", "SitEat", "Cook", "Pay" or "Dead"; "Carry" is reported by IsCarrying.
    const std::string& PoseName() const { return _pose; }
    bool IsCarrying() const { return _carrying; }
    const BonePose& Pose(Bone bone) const { return _current[bone]; }
    float Pitch(std::string_view boneName) const;
    float WalkPhase() const { return _phase; }  // 0..1 through one stride
    bool HasBone(Bone bone) const { return _bones[bone].IsValid(); }

    void Advance(float dt);

    void OnCreate() override;
    void OnEnable() override;
    void OnDisable() override;

private:
    void FindBones();
    void Apply();

    std::array<Ref<SceneObject>, BoneCount> _bones;
    std::array<Quat, BoneCount> _restRotation;
    std::array<Vec3, BoneCount> _restPosition;
    std::array<BonePose, BoneCount> _current{};
    std::string _pose = "Idle";
    bool _carrying = false;
    bool _dead = false;
    float _phase = 0;
    float _time = 0;
    bool _found = false;
};

}  // namespace engine
