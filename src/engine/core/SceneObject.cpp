/*
 * Maintains the object tree: ownership, sibling order, active state and component start-up. An
 * object is owned by its parent's _children or, without a parent, by its scene's _roots, and a
 * move passes the unique_ptr from one list to the other. SetActive and SetParent work out whether
 * the object should be active and call the engine's ActivateTree or DeactivateTree when that
 * differs from _activeInHierarchy. Both use Engine::Current(), so an engine must be running.
 */
#include "engine/core/SceneObject.h"

#include <algorithm>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/RoutineScheduler.h"
#include "engine/core/Scene.h"

namespace engine {

SceneObject::SceneObject(std::string name, Scene& scene) : _name(std::move(name)), _scene(&scene) {}

SceneObject::~SceneObject() = default;

std::string SceneObject::Path() const {
    return _parent ? _parent->Path() + "/" + _name : _name;
}

std::vector<SceneObject*> SceneObject::Children() const {
    std::vector<SceneObject*> out;
    out.reserve(_children.size());
    for (const auto& c : _children) out.push_back(c.get());
    return out;
}

int SceneObject::SiblingIndex() const {
    if (_parent) {
        for (std::size_t i = 0; i < _parent->_children.size(); ++i)
            if (_parent->_children[i].get() == this) return static_cast<int>(i);
    } else if (_scene) {
        for (std::size_t i = 0; i < _scene->_roots.size(); ++i)
            if (_scene->_roots[i].get() == this) return static_cast<int>(i);
    }
    return -1;
}

void SceneObject::SetSiblingIndex(int index) {
    auto& list = _parent ? _parent->_children : _scene->_roots;
    const int current = SiblingIndex();
    if (current < 0) return;
    // The index is the position after the move, since the object is taken out first. In [A, B, C,
    // D], moving A to 2 leaves [B, C, D] and then gives [B, C, A, D]. A large index is clamped to
    // the shortened list's size, which puts the object last.
    auto self = std::move(list[static_cast<std::size_t>(current)]);
    list.erase(list.begin() + current);
    index = std::clamp(index, 0, static_cast<int>(list.size()));
    list.insert(list.begin() + index, std::move(self));
}

SceneObject* SceneObject::FindChild(std::string_view nameOrPath) const {
    const auto slash = nameOrPath.find('/');
    const std::string_view head = nameOrPath.substr(0, slash);
    for (const auto& c : _children) {
        if (c->IsDestroyed() || c->_name != head) continue;
        if (slash == std::string_view::npos) return c.get();
        // A failed path does not end the search: for "a/b" with two children named "a", the second
        // is tried when the first has no "b".
        if (auto* found = c->FindChild(nameOrPath.substr(slash + 1))) return found;
    }
    return nullptr;
}

bool SceneObject::IsDescendantOf(const SceneObject& ancestor) const {
    for (const SceneObject* o = _parent; o; o = o->_parent)
        if (o == &ancestor) return true;
    return false;
}

bool SceneObject::ParentChainActive() const {
    // A held object counts as inactive whatever its parent says, so SetActive and SetParent leave
    // its callbacks alone while it is being built.
    if (_held) return false;
    if (_parent) return _parent->_activeInHierarchy;
    return true;
}

void SceneObject::SetActive(bool active) {
    if (IsDestroyed()) return;
    if (_activeSelf == active) return;
    _activeSelf = active;
    // Under an inactive parent only _activeSelf changes. The wish is kept and takes effect when
    // the hierarchy above becomes active.
    const bool shouldBeActive = _activeSelf && ParentChainActive();
    if (shouldBeActive == _activeInHierarchy) return;
    if (shouldBeActive)
        Engine::Current().ActivateTree(*this);
    else
        Engine::Current().DeactivateTree(*this);
}

void SceneObject::RecomputeActive(bool parentActive) {
    // Children receive this object's result, not its parent's, so one inactive or held node turns
    // off the whole subtree below it.
    _activeInHierarchy = parentActive && _activeSelf && !_held;
    for (auto& c : _children) c->RecomputeActive(_activeInHierarchy);
}

void SceneObject::MarkTransformDirty() {
    _transform.MarkDirty();
}

void SceneObject::Attach(std::unique_ptr<Component> component) {
    Component& c = *component;
    c._owner = this;
    _components.push_back(std::move(component));
    Engine& engine = Engine::Current();
    engine.RegisterComponent(c);
    if (_activeInHierarchy) {
        c._created = true;
        Engine::SafeCall(c, "OnCreate", [&] { c.OnCreate(); });
        // OnCreate runs foreign code that may destroy or disable the component, deactivate the
        // object or bring the component live by another way. The flags are therefore read again,
        // and _live is set before OnEnable.
        if (!c._destroyed && c._enabled && _activeInHierarchy && !c._live) {
            c._live = true;
            engine.AwaitFirstFrame(c);
            Engine::SafeCall(c, "OnEnable", [&] { c.OnEnable(); });
        }
    }
}

std::unique_ptr<SceneObject> SceneObject::DetachChild(SceneObject& child) {
    for (auto it = _children.begin(); it != _children.end(); ++it) {
        if (it->get() == &child) {
            auto owned = std::move(*it);
            _children.erase(it);
            owned->_parent = nullptr;
            return owned;
        }
    }
    return nullptr;
}

void SceneObject::SetParent(SceneObject* parent, bool keepWorld) {
    if (parent == _parent || IsDestroyed()) return;
    // Either case would close the parent chain into a loop, and walks up to the root, such as
    // Path, would not end.
    if (parent == this || (parent && parent->IsDescendantOf(*this))) {
        Log::Error("Cannot parent an object to itself or to one of its children", _name);
        return;
    }
    // World values come from the parent chain, so they must be read before the object leaves its
    // old parent.
    const Vec3 worldPos = _transform.Position();
    const Quat worldRot = _transform.Rotation();
    const Vec3 worldScale = _transform.LossyScale();

    std::unique_ptr<SceneObject> self =
        _parent ? _parent->DetachChild(*this) : (_scene ? _scene->DetachRoot(*this) : nullptr);
    if (!self) return;
    if (parent) {
        self->_scene = parent->_scene;
        self->_parent = parent;
        parent->_children.push_back(std::move(self));
    } else {
        Scene* scene = _scene ? _scene : &Engine::Current().ActiveScene();
        scene->AdoptRoot(std::move(self));
    }
    // The new parent may belong to another scene, so the whole subtree has to follow.
    ForEachInHierarchy([scene = _scene](SceneObject& o) { o._scene = scene; });

    if (keepWorld) {
        _transform.SetPosition(worldPos);
        _transform.SetRotation(worldRot);
        const Vec3 parentScale = parent ? parent->GetTransform().LossyScale() : Vec3(1);
        _transform.SetLocalScale(worldScale / glm::max(parentScale, Vec3(1e-6f)));
    } else {
        // The local values stay but the world placement changes, so a new stamp is needed. With
        // own stamp 9, old parent 5 and new parent 7, the version would be 9 before and after, and
        // the cached matrix of the old parent would be reused.
        _transform.MarkDirty();
    }

    // Done last, so that the object is already linked and placed when the engine switches it on or
    // off.
    const bool shouldBeActive = _activeSelf && ParentChainActive();
    if (shouldBeActive && !_activeInHierarchy)
        Engine::Current().ActivateTree(*this);
    else if (!shouldBeActive && _activeInHierarchy)
        Engine::Current().DeactivateTree(*this);
}

}  // namespace engine
