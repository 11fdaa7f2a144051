/*
 * Holds the root objects of one scene and passes their ownership in and out. Creating an object is
 * left to the running engine. A move takes a root out with DetachRoot and puts it in with
 * AdoptRoot, and in between the returned unique_ptr is what keeps the object alive. Roots and
 * FindByPath give out raw pointers that own nothing.
 */
#include "engine/core/Scene.h"

#include "engine/core/Engine.h"

namespace engine {

Scene::Scene(std::string name, int buildIndex) : _name(std::move(name)), _buildIndex(buildIndex) {}

Scene::~Scene() = default;

std::vector<SceneObject*> Scene::Roots() const {
    std::vector<SceneObject*> out;
    out.reserve(_roots.size());
    for (const auto& r : _roots) out.push_back(r.get());
    return out;
}

SceneObject& Scene::CreateObject(std::string name, SceneObject* parent) {
    return Engine::Current().CreateObjectIn(*this, std::move(name), parent);
}

SceneObject* Scene::FindByPath(std::string_view nameOrPath) const {
    const auto slash = nameOrPath.find('/');
    const std::string_view head = nameOrPath.substr(0, slash);
    for (const auto& r : _roots) {
        if (r->IsDestroyed() || r->Name() != head) continue;
        if (slash == std::string_view::npos) return r.get();
        // When two roots share a name, a path that fails under the first is still tried under the
        // second.
        if (auto* found = r->FindChild(nameOrPath.substr(slash + 1))) return found;
    }
    return nullptr;
}

std::unique_ptr<SceneObject> Scene::DetachRoot(SceneObject& root) {
    for (auto it = _roots.begin(); it != _roots.end(); ++it) {
        if (it->get() == &root) {
            auto owned = std::move(*it);
            _roots.erase(it);
            return owned;
        }
    }
    return nullptr;
}

void Scene::AdoptRoot(std::unique_ptr<SceneObject> root, int index) {
    root->_parent = nullptr;
    root->_scene = this;
    // The default of -1 appends, and so does an index at or past the end.
    if (index < 0 || index >= static_cast<int>(_roots.size()))
        _roots.push_back(std::move(root));
    else
        _roots.insert(_roots.begin() + index, std::move(root));
}

}  // namespace engine
