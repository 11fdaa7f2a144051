/*
 * Mirrors the scene's colliders and rigid bodies into a Bullet world, steps that world and answers
 * ray, sweep and overlap queries. A lone collider, or a rigid body with its colliders, is one
 * PhysicsEntry, reached from the scene through _entry and from Bullet through the object's user
 * pointer. Adding something merely records an entry; SyncEntry later builds or moves the Bullet
 * object, so steps and queries sync before they touch the world. FixedStep then applies pending
 * forces, simulates, writes poses back and reports trigger overlaps, which _impl->pairs remembers
 * from step to step.
 */
#include "engine/physics/PhysicsWorld.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <map>
#include <optional>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"
#include "engine/physics/CharacterController.h"
#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsInternal.h"
#include "engine/physics/RigidBody.h"

namespace engine {
using namespace physics;

namespace {
float MaxAbs(float a, float b) {
    return std::max(std::fabs(a), std::fabs(b));
}

bool SameShape(const ColliderShape& a, const ColliderShape& b) {
    return a.kind == b.kind && a.size == b.size && a.radius == b.radius && a.height == b.height &&
           a.direction == b.direction && a.vertices == b.vertices && a.indices == b.indices &&
           (a.vertices == nullptr || a.vertices->size() == b.vertices->size()) &&
           (a.indices == nullptr || a.indices->size() == b.indices->size());
}

// World pose of a collider's shape: its object's pose moved by the scaled centre offset.
void ShapePose(const Collider& c, Vec3& position, Quat& rotation) {
    const Transform& t = c.GetTransform();
    rotation = t.Rotation();
    // The offset is scaled before it is rotated. An unrotated object at (5, 0, 0) with scale 2 and
    // center (0, 1, 0) puts its shape at (5, 2, 0).
    position = t.Position() + rotation * (c.center * t.LossyScale());
}

}  // namespace

namespace {

// Returns null when a mesh has no usable triangle. The scale is baked into the shape's dimensions,
// so a change of scale needs a new shape. Bullet's mesh shape only points at its vertex and index
// data; that data goes into meshes, which has to live as long as the shape.
std::unique_ptr<btCollisionShape> BuildShape(const ColliderShape& s, const Vec3& scale,
                                             std::vector<std::unique_ptr<PhysicsMeshData>>& meshes) {
    const Vec3 a = glm::abs(scale);
    switch (s.kind) {
        case ColliderShape::Kind::Box: {
            // The lower limit keeps a flat or zero-scaled box from collapsing to no thickness.
            const Vec3 half = glm::max(glm::abs(s.size) * a * 0.5f, Vec3(0.001f));
            auto box = std::make_unique<btBoxShape>(ToBt(half));
            // The margin is at most a fifth of the thinnest half extent, so it cannot swallow a
            // thin box: a half extent of 0.05 gets 0.01, and from 0.2 upward it stays at 0.04.
            box->setMargin(std::min(0.04f, std::min({half.x, half.y, half.z}) * 0.2f));
            return box;
        }
        case ColliderShape::Kind::Sphere:
            return std::make_unique<btSphereShape>(std::max(0.001f, s.radius * std::max({a.x, a.y, a.z})));
        case ColliderShape::Kind::Capsule: {
            const int axis = std::clamp(s.direction, 0, 2);
            const float along = a[axis];
            const float across = axis == 0   ? MaxAbs(a.y, a.z)
                                 : axis == 1 ? MaxAbs(a.x, a.z)
                                             : MaxAbs(a.x, a.y);
            const float radius = std::max(0.001f, s.radius * across);
            // Bullet measures a capsule between the centres of its caps, while ColliderShape
            // counts the caps in: height 2 and radius 0.5 leave a cylinder of 1. Too small a
            // height gives 0, which is a sphere.
            const float cylinder = std::max(0.0f, s.height * along - 2 * radius);
            if (axis == 0) return std::make_unique<btCapsuleShapeX>(radius, cylinder);
            if (axis == 2) return std::make_unique<btCapsuleShapeZ>(radius, cylinder);
            return std::make_unique<btCapsuleShape>(radius, cylinder);
        }
        case ColliderShape::Kind::Mesh: {
            if (!s.vertices || !s.indices || s.indices->size() < 3 || s.vertices->empty()) return nullptr;
            auto mesh = std::make_unique<PhysicsMeshData>();
            mesh->vertices.reserve(s.vertices->size());
            // Uses the signed scale, unlike the other shapes, so a mesh on a mirrored object is
            // mirrored too.
            for (const Vec3& v : *s.vertices) mesh->vertices.push_back(ToBt(v * scale));
            const int vertexCount = static_cast<int>(s.vertices->size());
            // One or two leftover indices at the end are ignored: seven indices make two
            // triangles.
            for (std::size_t i = 0; i + 2 < s.indices->size(); i += 3) {
                const int i0 = (*s.indices)[i], i1 = (*s.indices)[i + 1], i2 = (*s.indices)[i + 2];
                // A triangle with an index outside the vertex list is dropped on its own and the
                // rest of the mesh is kept; Bullet would read past the array otherwise.
                if (i0 < 0 || i1 < 0 || i2 < 0 || i0 >= vertexCount || i1 >= vertexCount || i2 >= vertexCount)
                    continue;
                mesh->indices.insert(mesh->indices.end(), {i0, i1, i2});
            }
            if (mesh->indices.empty()) return nullptr;
            // The array keeps raw pointers into the two vectors, so neither may grow after this.
            // Moving the unique_ptr into meshes leaves the data where it is.
            mesh->array = std::make_unique<btTriangleIndexVertexArray>(
                static_cast<int>(mesh->indices.size() / 3), mesh->indices.data(), 3 * sizeof(int),
                static_cast<int>(mesh->vertices.size()), &mesh->vertices[0].m_floats[0], sizeof(btVector3));
            auto shape = std::make_unique<btBvhTriangleMeshShape>(mesh->array.get(), true);
            meshes.push_back(std::move(mesh));
            return shape;
        }
    }
    return nullptr;
}

}  // namespace

PhysicsWorld::PhysicsWorld() : _impl(std::make_unique<Impl>()) {
    // All bits set: at the start every layer collides with every other and with itself.
    _layerMasks.fill(0xFFFFFFFFu);
    _impl->world.setGravity(ToBt(gravity));
}

// Colliders and bodies can outlive the world, so their _entry pointers are cleared before the
// entries are freed. The Bullet objects are taken out first, while the Bullet world still exists.
PhysicsWorld::~PhysicsWorld() {
    for (auto& e : _impl->entries) {
        if (e->inWorld) {
            if (auto* rb = btRigidBody::upcast(e->object.get()))
                _impl->world.removeRigidBody(rb);
            else
                _impl->world.removeCollisionObject(e->object.get());
        }
        if (e->collider) e->collider->_entry = nullptr;
        if (e->body) e->body->_entry = nullptr;
        for (Collider* c : e->children) c->_entry = nullptr;
    }
    _impl->entries.clear();
}

PhysicsWorld* PhysicsWorld::Current() {
    Engine* engine = Engine::TryCurrent();
    return engine ? engine->Service<PhysicsWorld>() : nullptr;
}

void PhysicsWorld::IgnoreLayerCollision(int layerA, int layerB, bool ignore) {
    if (layerA < 0 || layerA >= 32 || layerB < 0 || layerB >= 32) {
        Log::Error("Layer index out of range in IgnoreLayerCollision");
        return;
    }
    // The rule is written in both layers' rows because the pair filter wants each side's mask to
    // admit the other's group, and the trigger search reads just the row of the trigger's layer.
    auto set = [&](int a, int b) {
        if (ignore)
            _layerMasks[static_cast<std::size_t>(a)] &= ~(1u << b);
        else
            _layerMasks[static_cast<std::size_t>(a)] |= 1u << b;
    };
    set(layerA, layerB);
    set(layerB, layerA);
    for (auto& e : _impl->entries) e->rebuild = true;  // filters are fixed when an object enters the world
}

bool PhysicsWorld::GetIgnoreLayerCollision(int layerA, int layerB) const {
    // An index out of range reads as not ignored, without the error the setter logs.
    if (layerA < 0 || layerA >= 32 || layerB < 0 || layerB >= 32) return false;
    return (_layerMasks[static_cast<std::size_t>(layerA)] & (1u << layerB)) == 0;
}

// A collider is either the collider of its own entry or one of a body's children, so it is listed
// once.
std::vector<Collider*> PhysicsWorld::Colliders() const {
    std::vector<Collider*> out;
    for (const auto& e : _impl->entries) {
        if (e->collider) out.push_back(e->collider);
        for (Collider* c : e->children) out.push_back(c);
    }
    return out;
}

std::vector<RigidBody*> PhysicsWorld::Bodies() const {
    std::vector<RigidBody*> out;
    for (const auto& e : _impl->entries)
        if (e->body) out.push_back(e->body);
    return out;
}

// Counts entries: a lone collider counts as one, and a rigid body counts as one together with all
// its colliders.
std::size_t PhysicsWorld::BodyCount() const {
    return _impl->entries.size();
}

// Registration.

void PhysicsWorld::AddCollider(Collider& collider) {
    if (collider._entry) return;
    // Makes the next query sync even when no transform has changed.
    _impl->membershipChanged = true;
    // Controllers, triggers and meshes keep an entry of their own even below a rigid body; other
    // colliders join the compound of their nearest body. If that body is not registered yet, the
    // collider starts on its own and AddBody takes it over later, so the two may be enabled in
    // either order.
    RigidBody* rb = dynamic_cast<CharacterController*>(&collider) || IsTriggerCollider(collider) ||
                            collider.Shape().kind == ColliderShape::Kind::Mesh
                        ? nullptr
                        : collider.AttachedRigidbody();
    if (rb && rb->_entry && rb->_entry->body == rb) {
        rb->_entry->children.push_back(&collider);
        rb->_entry->rebuild = true;
        collider._entry = rb->_entry;
        return;
    }
    auto entry = std::make_unique<PhysicsEntry>();
    entry->collider = &collider;
    entry->kinematic = dynamic_cast<CharacterController*>(&collider) != nullptr;
    // _hasMoved lives on the collider and outlasts its entry, so a collider that once moved comes
    // back as kinematic after being disabled and enabled again.
    entry->moved = entry->kinematic || collider._hasMoved;
    // Taken before the move empties the unique_ptr. The entry itself is on the heap, so this
    // address stays valid when the vector grows.
    collider._entry = entry.get();
    _impl->entries.push_back(std::move(entry));
}

namespace {
// Detaches the Bullet object but does not free it; a second call does nothing. Callers run it
// before they replace or free the object or its shapes, because the Bullet world holds raw
// pointers to them.
void RemoveFromWorld(btDiscreteDynamicsWorld& world, PhysicsEntry& e) {
    if (!e.inWorld) return;
    if (auto* rb = btRigidBody::upcast(e.object.get()))
        world.removeRigidBody(rb);
    else
        world.removeCollisionObject(e.object.get());
    e.inWorld = false;
}

// Kind is 0 for enter, 1 for stay and 2 for exit. The enabled test comes right before each call,
// so a component that an earlier handler disabled is passed over.
void DeliverArea(SceneObject& target, Collider& other, int kind) {
    if (target.IsDestroyed() || !target.IsActive()) return;
    for (Component* c : target.GetAll<Component>()) {
        if (!c->IsActiveAndEnabled()) continue;
        Engine::SafeCall(*c,
                         kind == 0   ? "OnAreaEnter"
                         : kind == 1 ? "OnAreaStay"
                                     : "OnAreaExit",
                         [&] {
                             if (kind == 0)
                                 c->OnAreaEnter(other);
                             else if (kind == 1)
                                 c->OnAreaStay(other);
                             else
                                 c->OnAreaExit(other);
                         });
    }
}
}  // namespace

void PhysicsWorld::RemoveCollider(Collider& collider) {
    _impl->membershipChanged = true;
    PhysicsEntry* entry = collider._entry;
    // Cleared before any handler runs: FixedStep takes a null _entry as the sign that a side was
    // removed and drops its queued enter and stay events.
    collider._entry = nullptr;
    if (entry) {
        if (entry->collider == &collider) {
            RemoveFromWorld(_impl->world, *entry);
            std::erase_if(_impl->entries, [entry](const auto& e) { return e.get() == entry; });
        } else {
            // The body lives on without this collider; its compound is rebuilt at the next sync.
            std::erase(entry->children, &collider);
            entry->rebuild = true;
        }
    }
    // The side still enabled hears that the overlap ended.
    std::vector<Ref<Collider>> others;
    // Collects and erases the pairs first and calls handlers afterwards, since a handler may
    // disable further colliders and so change this map in the middle of the loop.
    for (auto it = _impl->pairs.begin(); it != _impl->pairs.end();) {
        if (it->first.a == &collider || it->first.b == &collider) {
            others.push_back(it->second.a.Is(&collider) ? it->second.b : it->second.a);
            it = _impl->pairs.erase(it);
        } else {
            ++it;
        }
    }
    for (auto& ref : others)
        if (Collider* other = ref.Get(); other && other->IsActiveAndEnabled())
            DeliverArea(other->Owner(), collider, 2);
}

void PhysicsWorld::AddBody(RigidBody& body) {
    if (body._entry) return;
    _impl->membershipChanged = true;
    auto entry = std::make_unique<PhysicsEntry>();
    entry->body = &body;
    body._entry = entry.get();
    // Colliders already in the world that belong to this body join it.
    for (Collider* c : body.Owner().FindAllInChildren<Collider>()) {
        // Only colliders with an entry of their own can be taken over; one that already sits in a
        // body's compound fails the last test.
        if (!c->IsActiveAndEnabled() || !c->_entry || c->_entry->collider != c) continue;
        // Has to name the same exceptions as AddCollider, or a collider's place would depend on
        // whether it or the body was enabled first. The AttachedRigidbody test leaves colliders of
        // a nested body to that body.
        if (dynamic_cast<CharacterController*>(c) || IsTriggerCollider(*c) ||
            c->Shape().kind == ColliderShape::Kind::Mesh || c->AttachedRigidbody() != &body)
            continue;
        PhysicsEntry* old = c->_entry;
        RemoveFromWorld(_impl->world, *old);
        // Trigger pairs are keyed by collider and not by entry, so an overlap that is still found
        // at the next step goes on without an exit and a new enter.
        std::erase_if(_impl->entries, [old](const auto& e) { return e.get() == old; });
        entry->children.push_back(c);
        c->_entry = entry.get();
    }
    _impl->entries.push_back(std::move(entry));
}

void PhysicsWorld::RemoveBody(RigidBody& body) {
    _impl->membershipChanged = true;
    PhysicsEntry* entry = body._entry;
    // Has to be null before the children are added again, so that AddCollider finds no registered
    // body and gives them entries of their own.
    body._entry = nullptr;
    if (!entry) return;
    RemoveFromWorld(_impl->world, *entry);
    // A copy, because erasing the entry frees its list.
    auto children = entry->children;
    std::erase_if(_impl->entries, [entry](const auto& e) { return e.get() == entry; });
    for (Collider* c : children) {
        // AddCollider returns at once for a collider that still has an entry.
        c->_entry = nullptr;
        if (c->IsActiveAndEnabled()) AddCollider(*c);
    }
}

// Synchronisation of the world with the scene.

void PhysicsWorld::SyncTransforms() {
    // The full pass compares shape fields, layer and trigger state as well as transforms, which is
    // how edits to plain public fields are noticed.
    for (auto& e : _impl->entries) SyncEntry(*e);
    _impl->polledFrame = Time::FrameCount();
    _impl->syncedChanges = Transform::Changes();
    _impl->membershipChanged = false;
}

void PhysicsWorld::SyncForQuery() {
    // The first query of a frame pays for the full pass. Later ones return at once if nothing
    // moved, joined or left, and otherwise take the short pass below.
    if (_impl->polledFrame != Time::FrameCount()) {
        SyncTransforms();
        return;
    }
    if (!_impl->membershipChanged && _impl->syncedChanges == Transform::Changes()) return;
    // Only what moved or joined since the last sync; bodies are few and check their colliders.
    for (auto& ep : _impl->entries) {
        PhysicsEntry& e = *ep;
        // An entry's version covers the body's own transform and would miss a child moved on its
        // own, so bodies are synced regardless. Testing e.body first also guards e.collider, which
        // is null for them.
        if (e.body || e.rebuild || e.collider->GetTransform().Version() != e.version) SyncEntry(e);
    }
    _impl->syncedChanges = Transform::Changes();
    _impl->membershipChanged = false;
}

// Brings one entry in line with the scene. If its shape, scale or layer changed, the Bullet side
// is taken out, rebuilt and put back; if only the transform changed, the existing object is moved.
// The first half handles lone colliders, the second rigid bodies with their compound.
void PhysicsWorld::SyncEntry(PhysicsEntry& e) {
    auto& world = _impl->world;
    if (e.collider) {
        Collider& c = *e.collider;
        const Transform& t = c.GetTransform();
        const ColliderShape shape = c.Shape();
        const bool versionChanged = t.Version() != e.version;
        // The scale only changes with the transform's version.
        const Vec3 scale = versionChanged || e.shapes.empty() ? t.LossyScale() : e.scale;
        const int layer = c.Owner().Layer();
        const bool trigger = IsTriggerCollider(c);
        // The first change after the initial push turns a static collider into a kinematic one for
        // good. The rebuild is needed because the object goes back into the world with different
        // collision flags.
        if (versionChanged && e.version != kNeverSynced && !e.moved) {
            e.moved = c._hasMoved = true;
            e.rebuild = true;
        }
        // The empty test comes first: before the first build there is no shapes[0] or centers[0]
        // to compare with.
        if (e.shapes.empty() || !SameShape(e.shapes[0], shape) || scale != e.scale || layer != e.layer ||
            trigger != e.trigger || c.center != e.centers[0])
            e.rebuild = true;
        if (e.rebuild) {
            RemoveFromWorld(world, e);
            e.meshes.clear();
            e.shape = BuildShape(shape, scale, e.meshes);
            e.shapes = {shape};
            e.centers = {c.center};
            e.scale = scale;
            e.layer = layer;
            e.trigger = trigger;
            e.rebuild = false;
            // A mesh without usable triangles keeps its entry but stays out of the world. The
            // values recorded above save building it again while nothing changes.
            if (!e.shape) {
                e.version = t.Version();
                return;
            }
            if (!e.object) e.object = std::make_unique<btCollisionObject>();
            e.object->setCollisionShape(e.shape.get());
            // The collectors find their way from a Bullet hit back to the collider through this
            // pointer.
            e.object->setUserPointer(&e);
            int flags = 0;
            if (trigger) flags |= btCollisionObject::CF_NO_CONTACT_RESPONSE;
            flags |= e.moved ? btCollisionObject::CF_KINEMATIC_OBJECT : btCollisionObject::CF_STATIC_OBJECT;
            e.object->setCollisionFlags(flags);
            // Kinematic objects must not fall asleep, or bodies resting on them would miss their
            // movement.
            if (e.moved) e.object->setActivationState(DISABLE_DEACTIVATION);
            e.object->setFriction(c.friction);
            e.object->setRestitution(c.bounciness);
            Vec3 p;
            Quat q;
            ShapePose(c, p, q);
            e.object->setWorldTransform(MakeTransform(p, q));
            // A layer becomes one group bit, so layer 3 gives 8. Clamping keeps the shift within
            // 32 bits.
            const int group = static_cast<int>(1u << std::clamp(layer, 0, 31));
            // A character-only blocker pairs with no body; the character sweep sees it by itself.
            const int mask =
                c.blocksOnlyCharacters ? 0 : static_cast<int>(_layerMasks[std::clamp(layer, 0, 31)]);
            world.addCollisionObject(e.object.get(), group, mask);
            e.inWorld = true;
            e.version = t.Version();
        } else if (versionChanged && e.inWorld) {
            Vec3 p;
            Quat q;
            ShapePose(c, p, q);
            e.object->setWorldTransform(MakeTransform(p, q));
            // Queries look objects up by their bounding box first, so without this a ray cast
            // before the next step would still search the old place.
            world.updateSingleAabb(e.object.get());
            e.version = t.Version();
        }
        return;
    }

    // A rigid body.
    RigidBody& body = *e.body;
    const Transform& t = body.GetTransform();
    const Quat bodyRot = t.Rotation();
    const Vec3 bodyPos = t.Position();
    const Quat invRot = glm::inverse(bodyRot);
    const int layer = body.Owner().Layer();
    // A differing child count settles it here, so the loop below indexes the saved lists only when
    // their sizes match.
    bool shapeChanged = e.rebuild || e.shapes.size() != e.children.size() || layer != e.layer ||
                        e.kinematic != body.isKinematic;
    std::vector<ColliderShape> shapes;
    std::vector<Vec3> offsets, scales;
    std::vector<Quat> rotations;
    for (std::size_t i = 0; i < e.children.size(); ++i) {
        Collider& c = *e.children[i];
        Vec3 p;
        Quat q;
        ShapePose(c, p, q);
        shapes.push_back(c.Shape());
        // Child poses are kept relative to the body, so moving the body alone changes none of
        // them. With the body at (10, 0, 0) turned 90 degrees about y, a collider at (10, 0, -1)
        // has the offset (1, 0, 0).
        offsets.push_back(invRot * (p - bodyPos));
        rotations.push_back(invRot * q);
        scales.push_back(c.GetTransform().LossyScale());
        // The tolerances absorb rounding from the inverse rotation, which could otherwise force a
        // rebuild whenever the body moves. The absolute dot product treats q and -q as the same
        // rotation; 0.99999 allows about half a degree.
        if (!shapeChanged && (!SameShape(shapes[i], e.shapes[i]) || scales[i] != e.childScales[i] ||
                              glm::length(offsets[i] - e.childOffsets[i]) > 1e-4f ||
                              std::fabs(glm::dot(rotations[i], e.childRotations[i])) < 0.99999f))
            shapeChanged = true;
    }
    if (shapeChanged) {
        const bool wasInWorld = e.inWorld;
        // A rebuild makes a new btRigidBody, so the motion is carried over: from the live Bullet
        // body if there is one, otherwise from the component.
        Vec3 keepVelocity = body._velocity, keepAngular = body._angularVelocity;
        if (wasInWorld) {
            auto* rb = static_cast<btRigidBody*>(e.object.get());
            keepVelocity = FromBt(rb->getLinearVelocity());
            keepAngular = FromBt(rb->getAngularVelocity());
        }
        RemoveFromWorld(world, e);
        e.meshes.clear();
        e.childShapes.clear();
        auto compound = std::make_unique<btCompoundShape>();
        for (std::size_t i = 0; i < e.children.size(); ++i) {
            auto child = BuildShape(shapes[i], scales[i], e.meshes);
            if (!child) child = std::make_unique<btSphereShape>(0.001f);
            compound->addChildShape(MakeTransform(offsets[i], rotations[i]), child.get());
            e.childShapes.push_back(std::move(child));
        }
        if (e.children.empty()) {
            // A body without colliders still falls; it touches nothing.
            auto point = std::make_unique<btSphereShape>(0.001f);
            compound->addChildShape(btTransform::getIdentity(), point.get());
            e.childShapes.push_back(std::move(point));
        }
        e.shape = std::move(compound);
        e.shapes = shapes;
        e.childOffsets = offsets;
        e.childRotations = rotations;
        e.childScales = scales;
        e.layer = layer;
        e.kinematic = body.isKinematic;
        e.rebuild = false;
        // To Bullet a mass of 0 means immovable, so a dynamic body gets at least a tiny one.
        const float mass = body.isKinematic ? 0.0f : std::max(0.0001f, body.mass);
        btVector3 inertia(0, 0, 0);
        if (mass > 0) e.shape->calculateLocalInertia(mass, inertia);
        btRigidBody::btRigidBodyConstructionInfo info(mass, nullptr, e.shape.get(), inertia);
        info.m_startWorldTransform = MakeTransform(bodyPos, bodyRot);
        // Bullet's damping runs from 0 to 1: a drag of 5 gives 0.1, and from 50 upward it stays at
        // 1.
        info.m_linearDamping = std::clamp(body.drag * 0.02f, 0.0f, 1.0f);
        info.m_angularDamping = std::clamp(body.angularDrag * 0.02f, 0.0f, 1.0f);
        // Bullet keeps one friction and one restitution per body, so the first collider's values
        // hold for the whole compound.
        if (!e.children.empty()) {
            info.m_friction = e.children.front()->friction;
            info.m_restitution = e.children.front()->bounciness;
        }
        auto rb = std::make_unique<btRigidBody>(info);
        rb->setUserPointer(&e);
        if (body.isKinematic) {
            rb->setCollisionFlags(rb->getCollisionFlags() | btCollisionObject::CF_KINEMATIC_OBJECT);
            rb->setActivationState(DISABLE_DEACTIVATION);
        } else {
            rb->setLinearVelocity(ToBt(keepVelocity));
            rb->setAngularVelocity(ToBt(keepAngular));
        }
        if (e.children.empty())
            rb->setCollisionFlags(rb->getCollisionFlags() | btCollisionObject::CF_NO_CONTACT_RESPONSE);
        if (body.freezeRotation) rb->setAngularFactor(0);
        const int group = static_cast<int>(1u << std::clamp(layer, 0, 31));
        world.addRigidBody(rb.get(), group, static_cast<int>(_layerMasks[std::clamp(layer, 0, 31)]));
        // Comes after addRigidBody, which gives a dynamic body the world's gravity.
        if (!body.useGravity) rb->setGravity(btVector3(0, 0, 0));
        e.object = std::move(rb);
        e.inWorld = true;
        e.version = t.Version();
        return;
    }
    auto* rb = static_cast<btRigidBody*>(e.object.get());
    // The scene moved the body since the last sync, so Bullet's copy jumps there and a dynamic
    // body is woken. FixedStep stores the new version after its own write-back, so simulated
    // motion does not count as such a move.
    if (t.Version() != e.version) {
        rb->setWorldTransform(MakeTransform(bodyPos, bodyRot));
        if (!body.isKinematic) rb->activate(true);
        world.updateSingleAabb(rb);
        e.version = t.Version();
    }
    // Set on each sync that needs no rebuild, so changes to gravity, useGravity and freezeRotation
    // take effect without one.
    rb->setGravity(body.useGravity ? ToBt(gravity) : btVector3(0, 0, 0));
    rb->setAngularFactor(body.freezeRotation ? 0.0f : 1.0f);
}

void PhysicsWorld::FixedStep(float fixedDelta) {
    auto& world = _impl->world;
    // Bullet passes a new world gravity on to its active bodies, so this runs before the sync,
    // which sets it back to zero for bodies with useGravity off.
    world.setGravity(ToBt(gravity));
    SyncTransforms();

    // Forces and velocities set since the last step.
    for (auto& ep : _impl->entries) {
        PhysicsEntry& e = *ep;
        if (!e.body || !e.inWorld) continue;
        RigidBody& body = *e.body;
        auto* rb = static_cast<btRigidBody*>(e.object.get());
        // Forces have no effect on a kinematic body. They are thrown away here so they cannot pile
        // up and hit all at once when it turns dynamic.
        if (body.isKinematic) {
            body._pendingForce = body._pendingImpulse = Vec3(0);
            body._velocityDirty = false;
            continue;
        }
        // An assigned velocity replaces the current one before the pending forces are added, so a
        // force given in the same step still counts.
        if (body._velocityDirty) {
            rb->setLinearVelocity(ToBt(body._velocity));
            rb->setAngularVelocity(ToBt(body._angularVelocity));
            body._velocityDirty = false;
        }
        // Both sums are in velocity units and mass plays no part here. With fixedDelta 0.02, a
        // pending force of 10 and an impulse of 1 along an axis add 10 * 0.02 + 1 = 1.2.
        const Vec3 dv = body._pendingImpulse + body._pendingForce * fixedDelta;
        if (dv != Vec3(0)) {
            rb->setLinearVelocity(rb->getLinearVelocity() + ToBt(dv));
            rb->activate(true);
        }
        body._pendingForce = body._pendingImpulse = Vec3(0);
    }

    // With zero substeps Bullet advances exactly once by fixedDelta and keeps no leftover time to
    // interpolate.
    world.stepSimulation(fixedDelta, 0, fixedDelta);
    ++_impl->stepCount;

    // Dynamic bodies write their pose back.
    for (auto& ep : _impl->entries) {
        PhysicsEntry& e = *ep;
        if (!e.body || !e.inWorld || e.body->isKinematic) continue;
        auto* rb = static_cast<btRigidBody*>(e.object.get());
        Transform& t = e.body->GetTransform();
        const btTransform& w = rb->getWorldTransform();
        // A sleeping body's transform is left alone, so it does not count as changed and cause
        // needless syncs.
        if (rb->isActive()) {
            t.SetPositionAndRotation(FromBt(w.getOrigin()), FromBt(w.getRotation()));
            e.version = t.Version();
        }
        e.body->_velocity = FromBt(rb->getLinearVelocity());
        e.body->_angularVelocity = FromBt(rb->getAngularVelocity());
    }

    // Trigger areas: find this step's overlaps, then tell both sides what changed.
    struct Collector : btCollisionWorld::ContactResultCallback {
        const btCollisionObject* self = nullptr;
        const Collider* trigger = nullptr;
        bool selfStatic = false;
        const std::array<std::uint32_t, 32>* masks = nullptr;
        std::vector<Collider*> found;
        bool needsCollision(btBroadphaseProxy*) const override { return true; }
        btScalar addSingleResult(btManifoldPoint& cp, const btCollisionObjectWrapper* w0, int, int,
                                 const btCollisionObjectWrapper* w1, int, int) override {
            // Bullet also reports points that are close but apart; a positive distance is a gap.
            // Touching within 0.0001 counts as overlap.
            if (cp.getDistance() > 1e-4f) return 0;
            // Bullet may pass the two objects in either order.
            const btCollisionObjectWrapper* other = w0->getCollisionObject() == self ? w1 : w0;
            auto* entry = static_cast<PhysicsEntry*>(other->getCollisionObject()->getUserPointer());
            if (!entry) return 0;
            if (selfStatic && entry->collider && !entry->moved) return 0;  // two things that never move
            Collider* c = entry->ColliderAt(other->m_index);
            if (!c || c == trigger || &c->Owner() == &trigger->Owner()) return 0;
            // needsCollision above lets everything through, so the layer rules have to be applied
            // here.
            const int la = std::clamp(trigger->Owner().Layer(), 0, 31),
                      lb = std::clamp(c->Owner().Layer(), 0, 31);
            if (((*masks)[static_cast<std::size_t>(la)] & (1u << lb)) == 0) return 0;
            if (std::find(found.begin(), found.end(), c) == found.end()) found.push_back(c);
            return 0;
        }
    };
    const std::uint64_t step = _impl->stepCount;
    struct Event {
        Ref<Collider> a, b;
        int kind;
    };
    std::vector<Event> events;
    for (auto& ep : _impl->entries) {
        PhysicsEntry& e = *ep;
        if (!e.collider || !e.trigger || !e.inWorld) continue;
        Collector collector;
        collector.self = e.object.get();
        collector.trigger = e.collider;
        collector.selfStatic = !e.moved;
        collector.masks = &_layerMasks;
        world.contactTest(e.object.get(), collector);
        for (Collider* other : collector.found) {
            // Ordering the key by address gives two overlapping triggers one shared pair. The
            // first to be tested adds the enter event; when the second finds the same pair, it
            // already carries this step's number and nothing is added.
            Impl::PairKey key{std::min<const Collider*>(e.collider, other),
                              std::max<const Collider*>(e.collider, other)};
            auto it = _impl->pairs.find(key);
            if (it == _impl->pairs.end()) {
                Impl::PairState state{Ref<Collider>(e.collider), Ref<Collider>(other), step};
                _impl->pairs.emplace(key, state);
                events.push_back({state.a, state.b, 0});
            } else if (it->second.step != step) {
                it->second.step = step;
                events.push_back({it->second.a, it->second.b, 1});
            }
        }
    }
    // A pair not stamped in this step was not found again, so its overlap has ended.
    for (auto it = _impl->pairs.begin(); it != _impl->pairs.end();) {
        if (it->second.step != step) {
            events.push_back({it->second.a, it->second.b, 2});
            it = _impl->pairs.erase(it);
        } else {
            ++it;
        }
    }
    // Handlers run after the loops over entries and pairs because they may add or remove colliders
    // and change both. For the same reason the references are resolved again here, and once more
    // between the two deliveries.
    for (auto& ev : events) {
        Collider* a = ev.a.Get();
        Collider* b = ev.b.Get();
        if (!a || !b) continue;
        // A side removed by an earlier callback of this step already had its exit delivered.
        if (ev.kind != 2 && (!a->_entry || !b->_entry)) continue;
        DeliverArea(a->Owner(), *b, ev.kind);
        if (ev.b.Get() && ev.a.Get()) DeliverArea(b->Owner(), *a, ev.kind);
    }
}

// Queries.

namespace {

struct OverlapCollector : btCollisionWorld::ContactResultCallback {
    const btCollisionObject* self = nullptr;
    LayerMask mask;
    bool triggers;
    bool stopAtFirst = false;
    std::vector<Collider*> found;
    // Once something is found and one hit is enough, the remaining objects are skipped.
    bool needsCollision(btBroadphaseProxy*) const override { return !(stopAtFirst && !found.empty()); }
    btScalar addSingleResult(btManifoldPoint& cp, const btCollisionObjectWrapper* w0, int, int,
                             const btCollisionObjectWrapper* w1, int, int) override {
        if (cp.getDistance() > 1e-4f) return 0;
        const btCollisionObjectWrapper* other = w0->getCollisionObject() == self ? w1 : w0;
        auto* entry = static_cast<PhysicsEntry*>(other->getCollisionObject()->getUserPointer());
        if (!entry) return 0;
        Collider* c = entry->ColliderAt(other->m_index);
        if (!Accept(c, mask, triggers)) return 0;
        if (std::find(found.begin(), found.end(), c) == found.end()) found.push_back(c);
        return 0;
    }
};

}  // namespace

namespace {
// The segment a query ray covers: an endless ray stops at a distance beyond any level.
void AimRay(RayCollector& cb, const Vec3& origin, const Vec3& direction, float maxDistance) {
    const float length = std::isfinite(maxDistance) ? maxDistance : 1e5f;
    cb.from = origin;
    // Callers turn away a zero direction beforehand, since normalizing it gives no valid number.
    cb.to = origin + glm::normalize(direction) * length;
}
}  // namespace

void PhysicsWorld::CastRay(RayCollector& cb, const Vec3& origin, const Vec3& direction, float maxDistance,
                           LayerMask mask, QueryTriggerInteraction triggers, bool closestOnly) {
    SyncForQuery();
    AimRay(cb, origin, direction, maxDistance);
    cb.mask = mask;
    cb.triggers = WantTriggers(triggers, queriesHitTriggers);
    // With closestOnly each hit shortens the ray, so Bullet can skip what lies farther; without it
    // the ray keeps its full length and hits behind others are reported too.
    cb.closestOnly = closestOnly;
    _impl->world.rayTest(ToBt(cb.from), ToBt(cb.to), cb);
}

bool PhysicsWorld::Raycast(const Vec3& origin, const Vec3& direction, RaycastHit& hit, float maxDistance,
                           LayerMask mask, QueryTriggerInteraction triggers) {
    // Written as a negated comparison so that a NaN distance is refused as well.
    if (glm::length(direction) < 1e-8f || !(maxDistance > 0)) return false;
    RayCollector cb;
    CastRay(cb, origin, direction, maxDistance, mask, triggers, true);
    if (cb.hits.empty()) return false;
    // Bullet does not visit objects by distance, so farther hits may have been collected before
    // the nearest one.
    hit = *std::min_element(cb.hits.begin(), cb.hits.end(),
                            [](const RaycastHit& a, const RaycastHit& b) { return a.distance < b.distance; });
    return true;
}

std::vector<RaycastHit> PhysicsWorld::RaycastAll(const Vec3& origin, const Vec3& direction, float maxDistance,
                                                 LayerMask mask, QueryTriggerInteraction triggers) {
    if (glm::length(direction) < 1e-8f || !(maxDistance > 0)) return {};
    RayCollector cb;
    CastRay(cb, origin, direction, maxDistance, mask, triggers, false);
    // Hits are not merged by collider, so a mesh crossed at several triangles can appear more than
    // once.
    std::sort(cb.hits.begin(), cb.hits.end(),
              [](const RaycastHit& a, const RaycastHit& b) { return a.distance < b.distance; });
    return cb.hits;
}

namespace {
// Tests a temporary object that never joins the world. The collector compares against self to tell
// the probe from what it touches, and a collider touched at several points is returned once.
std::vector<Collider*> Overlap(btCollisionWorld& world, btCollisionShape& shape, const Vec3& center,
                               const Quat& rotation, LayerMask mask, bool triggers, bool first) {
    btCollisionObject probe;
    probe.setCollisionShape(&shape);
    probe.setWorldTransform(MakeTransform(center, rotation));
    OverlapCollector cb;
    cb.self = &probe;
    cb.mask = mask;
    cb.triggers = triggers;
    cb.stopAtFirst = first;
    world.contactTest(&probe, cb);
    return cb.found;
}
}  // namespace

bool PhysicsWorld::SphereCast(const Vec3& origin, float radius, const Vec3& direction, RaycastHit& hit,
                              float maxDistance, LayerMask mask, QueryTriggerInteraction triggers) {
    if (glm::length(direction) < 1e-8f || radius <= 0 || !(maxDistance > 0)) return false;
    SyncForQuery();
    const bool withTriggers = WantTriggers(triggers, queriesHitTriggers);
    btSphereShape sphere(radius);
    // Colliders that the sphere already touches at its start are gathered first and ignored by the
    // sweep, so the cast reports what it runs into and not what it starts in.
    const auto startInside =
        Overlap(_impl->world, sphere, origin, Quat(1, 0, 0, 0), mask, withTriggers, false);
    const float length = std::isfinite(maxDistance) ? maxDistance : 1e5f;
    const Vec3 dir = glm::normalize(direction);
    struct Cb : btCollisionWorld::ConvexResultCallback {
        const std::vector<Collider*>* skip;
        LayerMask mask;
        bool triggers;
        float length;
        Vec3 origin, dir;
        std::optional<RaycastHit> best;
        bool needsCollision(btBroadphaseProxy*) const override { return true; }
        btScalar addSingleResult(btCollisionWorld::LocalConvexResult& r, bool normalInWorldSpace) override {
            auto* entry = static_cast<PhysicsEntry*>(r.m_hitCollisionObject->getUserPointer());
            if (!entry) return m_closestHitFraction;
            // For a body's compound Bullet puts the child's index in m_triangleIndex. For a lone
            // mesh that field is a triangle number and says nothing about colliders.
            const int child = entry->body && r.m_localShapeInfo ? r.m_localShapeInfo->m_triangleIndex : -1;
            Collider* c = entry->ColliderAt(child);
            // Returning the unchanged fraction leaves the sweep's range as it was, so a rejected
            // collider does not hide those behind it.
            if (!Accept(c, mask, triggers)) return m_closestHitFraction;
            if (std::find(skip->begin(), skip->end(), c) != skip->end()) return m_closestHitFraction;
            Vec3 normal = FromBt(r.m_hitNormalLocal);
            if (!normalInWorldSpace)
                normal = FromBt(r.m_hitCollisionObject->getWorldTransform().getBasis() * r.m_hitNormalLocal);
            if (best && best->distance <= r.m_hitFraction * length) return m_closestHitFraction;
            // The distance is how far the sphere's centre travels, not how far away the touched
            // point is: a fraction of 0.25 over a length of 10 gives 2.5.
            best = MakeHit(c, FromBt(r.m_hitPointLocal), normal, r.m_hitFraction * length);
            m_closestHitFraction = r.m_hitFraction;
            return r.m_hitFraction;
        }
    } cb;
    cb.skip = &startInside;
    cb.mask = mask;
    cb.triggers = withTriggers;
    cb.length = length;
    cb.origin = origin;
    cb.dir = dir;
    _impl->world.convexSweepTest(&sphere, MakeTransform(origin, Quat(1, 0, 0, 0)),
                                 MakeTransform(origin + dir * length, Quat(1, 0, 0, 0)), cb);
    if (!cb.best) return false;
    hit = *cb.best;
    return true;
}

std::vector<Collider*> PhysicsWorld::OverlapSphere(const Vec3& center, float radius, LayerMask mask,
                                                   QueryTriggerInteraction triggers) {
    // A negative radius finds nothing, while zero is allowed and tests a tiny sphere, in effect a
    // point.
    if (radius < 0) return {};
    SyncForQuery();
    btSphereShape sphere(std::max(radius, 1e-4f));
    return Overlap(_impl->world, sphere, center, Quat(1, 0, 0, 0), mask,
                   WantTriggers(triggers, queriesHitTriggers), false);
}

std::vector<Collider*> PhysicsWorld::OverlapBox(const Vec3& center, const Vec3& halfExtents,
                                                const Quat& rotation, LayerMask mask,
                                                QueryTriggerInteraction triggers) {
    SyncForQuery();
    btBoxShape box(ToBt(glm::max(glm::abs(halfExtents), Vec3(1e-4f))));
    // Without a margin the probe keeps sharp corners at the given half extents.
    box.setMargin(0);
    return Overlap(_impl->world, box, center, rotation, mask, WantTriggers(triggers, queriesHitTriggers),
                   false);
}

bool PhysicsWorld::CheckSphere(const Vec3& center, float radius, LayerMask mask,
                               QueryTriggerInteraction triggers) {
    if (radius < 0) return false;
    SyncForQuery();
    btSphereShape sphere(std::max(radius, 1e-4f));
    // Asks for the first hit only, since just the presence of one matters.
    return !Overlap(_impl->world, sphere, center, Quat(1, 0, 0, 0), mask,
                    WantTriggers(triggers, queriesHitTriggers), true)
                .empty();
}

bool PhysicsWorld::CheckBox(const Vec3& center, const Vec3& halfExtents, const Quat& rotation, LayerMask mask,
                            QueryTriggerInteraction triggers) {
    SyncForQuery();
    btBoxShape box(ToBt(glm::max(glm::abs(halfExtents), Vec3(1e-4f))));
    box.setMargin(0);
    return !Overlap(_impl->world, box, center, rotation, mask, WantTriggers(triggers, queriesHitTriggers),
                    true)
                .empty();
}

bool PhysicsWorld::RaycastOne(const Collider& collider, const Ray& ray, RaycastHit& hit, float maxDistance) {
    // Syncs before reading the entry's state, as a collider enabled a moment ago enters the Bullet
    // world only now.
    SyncForQuery();
    PhysicsEntry* e = collider._entry;
    if (!e || !e->inWorld || glm::length(ray.direction) < 1e-8f) return false;
    RayCollector cb;
    AimRay(cb, ray.origin, ray.direction, maxDistance);
    // The caller named the collider, so layer and trigger settings do not rule it out. Accept
    // still refuses one with blocksOnlyCharacters.
    cb.mask = AllLayers;
    cb.triggers = true;
    // The object may be a body's whole compound. Keeping just the closest hit would let another
    // collider of that body hide this one, so all hits are gathered and filtered below.
    cb.closestOnly = false;
    btTransform from = MakeTransform(cb.from, Quat(1, 0, 0, 0)), to = MakeTransform(cb.to, Quat(1, 0, 0, 0));
    btCollisionWorld::rayTestSingle(from, to, e->object.get(), e->object->getCollisionShape(),
                                    e->object->getWorldTransform(), cb);
    std::optional<RaycastHit> best;
    for (const auto& h : cb.hits)
        if (h.collider == &collider && (!best || h.distance < best->distance)) best = h;
    if (!best) return false;
    hit = *best;
    return true;
}

}  // namespace engine
