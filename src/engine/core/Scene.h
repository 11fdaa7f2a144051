#pragma once
#include <memory>
#include <string>
#include <vector>

#include "engine/core/SceneObject.h"

namespace engine {

// A set of root objects. The engine holds the active scene and a scene for objects marked to
// survive scene loads.
class Scene {
public:
    Scene(std::string name, int buildIndex);
    ~Scene();
    Scene(const Scene&) = delete;
    Scene& operator=(const Scene&) = delete;

    const std::string& Name() const { return _name; }
    int BuildIndex() const { return _buildIndex; }
    std::size_t RootCount() const { return _roots.size(); }
    SceneObject& Root(std::size_t i) const { return *_roots.at(i); }
    std::vector<SceneObject*> Roots() const;

    // A new object, active, as the last child of parent (or as a root of this scene).
    SceneObject& CreateObject(std::string name, SceneObject* parent = nullptr);

    template <class T>
    void CollectAll(std::vector<T*>& out, bool includeInactive) const {
        for (const auto& root : _roots) root->CollectInChildren(out, includeInactive);
    }
    SceneObject* FindByPath(std::string_view nameOrPath) const;

private:
    friend class SceneObject;
    friend class Engine;
    std::unique_ptr<SceneObject> DetachRoot(SceneObject& root);
    void AdoptRoot(std::unique_ptr<SceneObject> root, int index = -1);

    std::string _name;
    int _buildIndex = -1;
    std::vector<std::unique_ptr<SceneObject>> _roots;
};

}  // namespace engine
