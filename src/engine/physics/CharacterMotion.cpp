// The character controller's move: sweep its capsule through the world and slide along what it meets.
#include <algorithm>
#include <cmath>

#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"
#include "engine/physics/PhysicsInternal.h"

namespace engine {
using namespace physics;

namespace {

// The distance runs along the sweep and may exceed the requested length by up to the skin, so
// callers subtract the skin before moving. The normal is unit length, in world space, and faces
// against the sweep.
struct Sweep {
    bool hit = false;
    float distance = 0;
    Vec3 normal{0};
    Vec3 point{0};
};

// One move of one controller, in steps: out of what it was pushed into, up by the step, across with
// sliding, down to land.
class CharacterMove {
public:
    // The slope limit becomes a cosine so that walkability is one comparison with a unit normal's
    // y: 45 degrees gives about 0.707, and any normal at least that upright can be stood on. The
    // entry's shape must be a capsule, because the casts here and in FeetBelow are unchecked.
    CharacterMove(btDiscreteDynamicsWorld& world, PhysicsEntry& entry, CharacterController& cc,
                  std::uint32_t collidesWith)
        : _world(world),
          _entry(entry),
          _cc(cc),
          _convex(static_cast<btConvexShape*>(entry.shape.get())),
          _skin(std::max(0.001f, cc.skinWidth)),
          _collidesWith(collidesWith),
          _minWalkableY(std::cos(glm::radians(std::clamp(cc.slopeLimit, 0.0f, 90.0f)))) {}

    // Bullet's half height leaves out the caps, hence the added radius: a capsule 2 high with
    // radius 0.5 has 0.5 + 0.5, so its feet are 1 below the centre.
    float FeetBelow(const Vec3& centre) const {
        const auto* capsule = static_cast<const btCapsuleShape*>(_convex);
        return centre.y - (capsule->getHalfHeight() + capsule->getRadius());
    }

    // The identity rotation keeps the capsule upright however the owner is turned. Refreshing the
    // bounding box lets other queries find the object at its new place before the next simulation
    // step.
    void Place(const Vec3& p) {
        _entry.object->setWorldTransform(MakeTransform(p, Quat(1, 0, 0, 0)));
        _world.updateSingleAabb(_entry.object.get());
    }

    // Out of anything it was pushed into since the last move.
    Vec3 Depenetrate(Vec3 pos) {
        // Each round resolves only the deepest contact and then tests again from the new place,
        // since one push can clear other overlaps or cause new ones. Four rounds bound the cost
        // when the capsule is wedged.
        for (int i = 0; i < 4; ++i) {
            Place(pos);
            struct Cb : btCollisionWorld::ContactResultCallback {
                const CharacterMove* move;
                const btCollisionObject* self;
                float deepest = 0;
                Vec3 push{0};
                bool needsCollision(btBroadphaseProxy*) const override { return true; }
                btScalar addSingleResult(btManifoldPoint& cp, const btCollisionObjectWrapper* w0, int, int,
                                         const btCollisionObjectWrapper* w1, int, int) override {
                    // The capsule can be on either side of the contact. The normal points from B
                    // towards A, so it pushes the capsule out as it stands when the capsule is A
                    // and must be reversed when it is B.
                    const bool selfIsA = w0->getCollisionObject() == self;
                    const btCollisionObjectWrapper* other = selfIsA ? w1 : w0;
                    auto* entry = static_cast<PhysicsEntry*>(other->getCollisionObject()->getUserPointer());
                    if (!entry || !move->Blocks(entry->ColliderAt(other->m_index))) return 0;
                    // Bullet gives overlap as a negative distance: -0.03 is a depth of 0.03.
                    const float depth = -cp.getDistance();
                    if (depth <= deepest) return 0;
                    deepest = depth;
                    const Vec3 n = FromBt(cp.m_normalWorldOnB);
                    push = (selfIsA ? n : -n) * depth;
                    return 0;
                }
            } cb;
            cb.move = this;
            cb.self = _entry.object.get();
            _world.contactTest(_entry.object.get(), cb);
            if (cb.deepest <= 1e-4f) break;
            pos += cb.push;
        }
        return pos;
    }

    // Up by the step height while walking plus any upward motion; returns how far it rose.
    float Rise(Vec3& pos, float height, bool movingUp, int& flags) const {
        if (height <= 0) return 0;
        const Sweep s = Cast(pos, math::Up, height);
        // Stops a skin short of the ceiling: asked for 0.3 with a hit at 0.15 and a skin of 0.02,
        // it rises 0.13. A ceiling that only cuts the step lift short is not flagged, as the
        // caller asked for no upward motion.
        const float raised = s.hit ? std::max(0.0f, std::min(height, s.distance - _skin)) : height;
        if (s.hit && raised < height && movingUp) flags |= CollisionAbove;
        pos.y += raised;
        return raised;
    }

    // Across: slide along what blocks the way; slopes it may climb are followed.
    void SlideAcross(Vec3& pos, Vec3 remaining, int& flags) const {
        // Each pass advances to the next obstacle and redirects what is left of the motion, so a
        // corner takes two or more. Whatever remains after four passes is dropped.
        for (int i = 0; i < 4; ++i) {
            const float length = glm::length(remaining);
            if (length < 1e-6f) break;
            const Vec3 dir = remaining / length;
            const Sweep s = Cast(pos, dir, length);
            if (!s.hit) {
                pos += remaining;
                break;
            }
            const float advance = std::max(0.0f, std::min(length, s.distance - _skin));
            pos += dir * advance;
            Vec3 left = remaining - dir * advance;
            Vec3 n = s.normal;
            if (n.y >= _minWalkableY) {
                // Removing the part that points into the slope turns the rest uphill: (1, 0, 0)
                // against the normal (-0.6, 0.8, 0) becomes (0.64, 0.48, 0).
                left = left - n * glm::dot(left, n);
            } else {
                flags |= CollisionSides;
                // Flattening the normal makes a steep slope act as a vertical wall, so sliding
                // along it cannot lift the capsule. A face with no sideways part gives no
                // direction to slide in, which ends the move.
                n.y = 0;
                if (glm::length(n) < 1e-6f) break;
                n = glm::normalize(n);
                left = left - n * glm::dot(left, n);
                left.y = 0;
            }
            remaining = left;
        }
    }

    // Down by the step plus any downward motion, landing on what is below. Returns whether it landed
    // on ground too steep to stand on.
    bool Land(Vec3& pos, float drop, float feet, bool& grounded, int& flags) const {
        // With no drop there is no probe and grounded stays false, so a controller standing still
        // must pass some downward motion to be reported as grounded.
        if (drop <= 0) return false;
        const Sweep s = Cast(pos, -math::Up, drop);
        if (!s.hit) {
            pos.y -= drop;
            return false;
        }
        pos.y -= std::max(0.0f, std::min(drop, s.distance - _skin));
        if (s.distance - _skin > drop + 1e-3f) return false;
        // A steep contact still counts as ground if it lies within a step of where the feet
        // started and has flat ground just beyond it.
        if (s.normal.y >= _minWalkableY ||
            (s.point.y <= feet + _cc.stepOffset + 1e-3f && EdgeOfGround(s, pos))) {
            grounded = true;
            flags |= CollisionBelow;
            return false;
        }
        flags |= CollisionSides;
        return true;
    }

    // Shared by the contact test and the sweep, so both agree on what is solid. The clamp keeps
    // the shift within 32 bits; layer 3 tests the bit with value 8.
    bool Blocks(const Collider* c) const {
        if (!c || c == &_cc || IsTriggerCollider(*c)) return false;
        const int l = std::clamp(c->Owner().Layer(), 0, 31);
        return (_collidesWith & (1u << l)) != 0;
    }

private:
    // The capsule swept from a point along a direction, ignoring what it moves away from.
    Sweep Cast(const Vec3& from, const Vec3& dir, float length) const {
        struct Cb : btCollisionWorld::ConvexResultCallback {
            const CharacterMove* move;
            const btCollisionObject* self;
            Vec3 dir;
            Vec3 normal{0};
            Vec3 point{0};
            bool needsCollision(btBroadphaseProxy* proxy) const override {
                return static_cast<btCollisionObject*>(proxy->m_clientObject) != self;
            }
            btScalar addSingleResult(btCollisionWorld::LocalConvexResult& r,
                                     bool normalInWorldSpace) override {
                auto* entry = static_cast<PhysicsEntry*>(r.m_hitCollisionObject->getUserPointer());
                if (!entry) return m_closestHitFraction;
                // Bullet passes the child index of a compound shape in the triangle index.
                const int child =
                    entry->body && r.m_localShapeInfo ? r.m_localShapeInfo->m_triangleIndex : -1;
                // Returning the fraction unchanged rejects a hit without shortening the sweep, so
                // a blocking surface farther on is still found.
                if (!move->Blocks(entry->ColliderAt(child))) return m_closestHitFraction;
                Vec3 n = FromBt(r.m_hitNormalLocal);
                if (!normalInWorldSpace)
                    n = FromBt(r.m_hitCollisionObject->getWorldTransform().getBasis() * r.m_hitNormalLocal);
                if (glm::length(n) < 1e-6f) return m_closestHitFraction;
                n = glm::normalize(n);
                // Without this the floor underfoot could stop a walk: its normal (0, 1, 0) against
                // a horizontal direction gives 0, so it is skipped.
                if (glm::dot(n, dir) >= -1e-4f) return m_closestHitFraction;  // moving away from it
                if (r.m_hitFraction < m_closestHitFraction) {
                    m_closestHitFraction = r.m_hitFraction;
                    normal = n;
                    point = FromBt(r.m_hitPointLocal);
                }
                return m_closestHitFraction;
            }
        } cb;
        cb.move = this;
        cb.self = _entry.object.get();
        cb.dir = dir;
        Sweep s;
        // Sweeping a skin farther finds surfaces the capsule would otherwise end up too close to.
        // For a length of 0.1 and a skin of 0.02 the total is 0.12, and a hit at fraction 0.75 is
        // 0.09 away.
        const float total = length + _skin;
        _world.convexSweepTest(_convex, MakeTransform(from, Quat(1, 0, 0, 0)),
                               MakeTransform(from + dir * total, Quat(1, 0, 0, 0)), cb);
        if (cb.hasHit()) {
            s.hit = true;
            s.distance = cb.m_closestHitFraction * total;
            s.normal = cb.normal;
            s.point = cb.point;
        }
        return s;
    }

    // Resting on an edge gives a steep contact; it is ground when the surface just beyond the edge
    // is flat enough to stand on (a step's top), not when it is a steep slope.
    bool EdgeOfGround(const Sweep& s, const Vec3& pos) const {
        // The probe starts 0.05 beyond the contact, away from the capsule's axis, and runs from
        // 0.05 above it to 0.15 below. Finding nothing there means the edge is not ground.
        Vec3 outward(s.point.x - pos.x, 0, s.point.z - pos.z);
        if (glm::length(outward) > 1e-5f) outward = glm::normalize(outward) * 0.05f;
        RayCollector ray;
        ray.from = s.point + outward + Vec3(0, 0.05f, 0);
        ray.to = ray.from - Vec3(0, 0.2f, 0);
        ray.mask = _collidesWith;
        ray.triggers = false;
        ray.closestOnly = true;
        ray.exclude = &_cc;
        _world.rayTest(ToBt(ray.from), ToBt(ray.to), ray);
        if (ray.hits.empty()) return false;
        const auto nearest = std::min_element(
            ray.hits.begin(), ray.hits.end(),
            [](const RaycastHit& a, const RaycastHit& b) { return a.distance < b.distance; });
        return nearest->normal.y >= _minWalkableY;
    }

    btDiscreteDynamicsWorld& _world;
    PhysicsEntry& _entry;
    CharacterController& _cc;
    // Borrowed from the entry, so this object must not outlive the entry's shape.
    btConvexShape* _convex;
    float _skin;
    std::uint32_t _collidesWith;
    float _minWalkableY;
};

}  // namespace

CollisionFlags PhysicsWorld::MoveCharacter(CharacterController& cc, const Vec3& motion) {
    SyncForQuery();
    PhysicsEntry* e = cc._entry;
    Transform& t = cc.GetTransform();
    if (!e || !e->inWorld) {
        t.Translate(motion);
        return CollisionNone;
    }
    const int layer = std::clamp(cc.Owner().Layer(), 0, 31);
    CharacterMove move(_impl->world, *e, cc, _layerMasks[static_cast<std::size_t>(layer)]);
    // From the transform's position to the capsule's centre; the sweeps work on the centre, and
    // the offset is taken off again when the position is written back.
    const Vec3 offset = t.Rotation() * (cc.center * t.LossyScale());
    const Vec3 start = move.Depenetrate(t.Position() + offset);
    const float feet = move.FeetBelow(start);
    const Vec3 horizontal(motion.x, 0, motion.z);
    const bool walking = glm::length(horizontal) > 1e-6f;

    Vec3 pos = start;
    int flags = CollisionNone;
    bool grounded = false;
    // With the step height first; if that ends on ground too steep to stand on (the edge of a step
    // that is too high), once more without it.
    for (int attempt = 0; attempt < 2; ++attempt) {
        // The second attempt must start clean, or the position and flags of the failed step would
        // leak into it.
        pos = start;
        flags = CollisionNone;
        grounded = false;
        const float stepUp = attempt == 0 && walking ? std::max(0.0f, cc.stepOffset) : 0.0f;
        const float rise = std::max(0.0f, motion.y);
        // Only the step's share is handed to Land, so upward motion survives: a step of 0.3 plus a
        // rise of 0.1 lifts 0.4, then drops 0.3. Under a low ceiling the step's share is counted
        // first.
        const float stepRaised = std::min(move.Rise(pos, stepUp + rise, rise > 0, flags), stepUp);
        move.SlideAcross(pos, horizontal, flags);
        const bool steepLanding =
            move.Land(pos, stepRaised + std::max(0.0f, -motion.y), feet, grounded, flags);
        if (!(steepLanding && stepRaised > 0 && pos.y > start.y + 1e-3f)) break;
    }

    // Start is taken after the push out of overlaps, so a move too small to count still keeps that
    // push.
    if (glm::length(pos - start) < cc.minMoveDistance) pos = start;
    move.Place(pos);
    t.SetPosition(pos - offset);
    // Read after SetPosition, so that the entry records the version this write produced.
    e->version = t.Version();
    cc._grounded = grounded;
    cc._flags = static_cast<CollisionFlags>(flags);
    const float dt = Time::DeltaTime();
    // The distance really covered, so a blocked move reads as slow: 0.1 in 0.02 seconds is 5. The
    // push out of overlaps is not included.
    cc._velocity = dt > 0 ? (pos - start) / dt : Vec3(0);
    return cc._flags;
}

}  // namespace engine
