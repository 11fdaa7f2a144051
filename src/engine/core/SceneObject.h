/*
 * Defines the node that scenes are built from, with the component and tree searches as templates.
 * Links downwards own (_children, _components) and links upwards are raw pointers (_parent,
 * _scene), so the tree is freed from the root down. AddComponent builds a component and passes it
 * to Attach, which registers and starts it. The component searches skip destroyed components, and
 * those that go down the tree leave out inactive subtrees unless told otherwise.
 */
#pragma once
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/core/Transform.h"

namespace engine {

class Scene;
class Engine;

// A node of a scene: a name, an active flag, a tag and layer, a transform, ordered children and
// components. The scene owns it; everyone else holds a Ref.
class SceneObject : public Object {
public:
    ~SceneObject() override;

    const std::string& Name() const { return _name; }
    void SetName(std::string name) { _name = std::move(name); }
    // "Level/Kitchen/Shelf 1": names from the scene root down.
    std::string Path() const;

    void SetActive(bool active);
    bool IsActiveSelf() const { return _activeSelf; }
    // True when this object and those above it are switched on and none is held. It is stored, not
    // computed here, so it must be renewed when a flag or the parent changes.
    bool IsActive() const { return _activeInHierarchy; }

    const std::string& Tag() const { return _tag; }
    void SetTag(std::string tag) { _tag = std::move(tag); }
    bool CompareTag(std::string_view tag) const { return _tag == tag; }
    int Layer() const { return _layer; }
    void SetLayer(int layer) { _layer = layer; }

    Transform& GetTransform() { return _transform; }
    const Transform& GetTransform() const { return _transform; }

    SceneObject* Parent() const { return _parent; }
    // Counts the whole list, including children already marked destroyed, which FindChild passes
    // over.
    std::size_t ChildCount() const { return _children.size(); }
    // An index out of range throws std::out_of_range.
    SceneObject& Child(std::size_t index) const { return *_children.at(index); }
    std::vector<SceneObject*> Children() const;
    int SiblingIndex() const;
    void SetSiblingIndex(int index);
    // A direct child by name, or a descendant by a "a/b/c" path.
    SceneObject* FindChild(std::string_view nameOrPath) const;
    // The walk starts at the parent, so an object is not its own descendant.
    bool IsDescendantOf(const SceneObject& ancestor) const;
    Scene* GetScene() const { return _scene; }
    const std::string& TemplateName() const { return _templateName; }
    // Sets the parent; keepWorld keeps the world placement.
    void SetParent(SceneObject* parent, bool keepWorld = true);

    template <class T, class... Args>
    T& AddComponent(Args&&... args) {
        // _components holds base pointers, so a type that is not a Component is refused at compile
        // time.
        static_assert(std::is_base_of_v<Component, T>);
        auto component = std::make_unique<T>(std::forward<Args>(args)...);
        T& ref = *component;
        Attach(std::move(component));
        return ref;
    }

    template <class T>
    T* Get() const {
        // The first match in the order of attachment wins. The dynamic_cast also matches derived
        // classes, so T may be a base class or an interface.
        for (const auto& c : _components)
            if (!c->_destroyed)
                if (auto* t = dynamic_cast<T*>(c.get())) return t;
        return nullptr;
    }
    template <class T>
    std::vector<T*> GetAll() const {
        std::vector<T*> out;
        for (const auto& c : _components)
            if (!c->_destroyed)
                if (auto* t = dynamic_cast<T*>(c.get())) out.push_back(t);
        return out;
    }
    // Includes destroyed components still in the list, so it can exceed the number that
    // GetAll<Component> returns.
    std::size_t ComponentCount() const { return _components.size(); }

    // Depth-first over ordered children, this object first.
    template <class T>
    T* FindInChildren(bool includeInactive = false) const {
        // Stops the whole branch: nothing below an inactive object can be active in the hierarchy.
        if (!includeInactive && !_activeInHierarchy) return nullptr;
        if (auto* t = Get<T>()) return t;
        for (const auto& child : _children)
            if (auto* t = child->FindInChildren<T>(includeInactive)) return t;
        return nullptr;
    }
    template <class T>
    std::vector<T*> FindAllInChildren(bool includeInactive = false) const {
        std::vector<T*> out;
        CollectInChildren(out, includeInactive);
        return out;
    }
    template <class T>
    T* FindInParents() const {
        // Starts with this object itself and does not look at active flags.
        for (const SceneObject* o = this; o; o = o->_parent)
            if (auto* t = o->Get<T>()) return t;
        return nullptr;
    }

    template <class T>
    void CollectInChildren(std::vector<T*>& out, bool includeInactive) const {
        // Results are appended and out is not cleared, which lets Scene::CollectAll gather several
        // roots into one vector.
        if (!includeInactive && !_activeInHierarchy) return;
        for (const auto& c : _components)
            if (!c->_destroyed)
                if (auto* t = dynamic_cast<T*>(c.get())) out.push_back(t);
        for (const auto& child : _children) child->CollectInChildren(out, includeInactive);
    }

    // Visits this object and every descendant, depth-first.
    template <class F>
    void ForEachInHierarchy(F&& f) {
        f(*this);
        // Indexing with a fresh size each time allows f to append children during the visit;
        // iterators could be invalidated by the growth.
        for (std::size_t i = 0; i < _children.size(); ++i) _children[i]->ForEachInHierarchy(f);
    }

private:
    friend class Scene;
    friend class Engine;
    friend class Transform;
    friend class Component;

    SceneObject(std::string name, Scene& scene);
    void Attach(std::unique_ptr<Component> component);
    void RecomputeActive(bool parentActive);
    bool ParentChainActive() const;
    void MarkTransformDirty();
    std::unique_ptr<SceneObject> DetachChild(SceneObject& child);

    std::string _name;
    std::string _tag;  // empty: no tag
    std::string _templateName;
    int _layer = 0;
    bool _activeSelf = true;
    // Starts false even though _activeSelf starts true, so a new object has to be activated before
    // its components get callbacks.
    bool _activeInHierarchy = false;
    bool _held = false;  // under construction by a template or scene builder: no callbacks yet
    bool _destroyQueued = false;
    // Keeps a reference to this object, which must therefore stay at one address; the lists hold
    // unique_ptrs, so their growth does not move it.
    Transform _transform{*this};
    SceneObject* _parent = nullptr;
    Scene* _scene = nullptr;
    std::vector<std::unique_ptr<SceneObject>> _children;
    // Declared last and so destroyed first: components go before the children, and both while
    // _transform still exists.
    std::vector<std::unique_ptr<Component>> _components;
};

// Defined here because the body needs the complete SceneObject type.
template <class T>
T* Component::Get() const {
    return _owner->Get<T>();
}

}  // namespace engine
