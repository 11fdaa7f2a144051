/*
 * Keeps the registered scenes in a list whose positions serve as build indices, and measures how
 * far a load has come. ScenePreparation counts its jobs as they start and end, and AsyncSceneLoad
 * maps that share onto the first 0.9 of its own progress.
 */
#include "engine/core/SceneManager.h"

#include <exception>
#include <string>

#include "engine/core/Log.h"

namespace engine {

void ScenePreparation::Run(const std::function<void()>& job) {
    ++_total;
    try {
        job();
    } catch (const std::exception& e) {
        Log::Error(std::string("Scene preparation failed: ") + e.what());
    } catch (...) {
        Log::Error("Scene preparation failed");
    }
    ++_done;
}

float ScenePreparation::Progress() const {
    // Without jobs the preparation counts as complete, which also avoids 0/0; a load then shows
    // 0.9 until _done is set.
    return _total == 0 ? 1.0f : static_cast<float>(_done) / static_cast<float>(_total);
}

float AsyncSceneLoad::Progress() const {
    if (_done) return 1.0f;
    return 0.9f * _preparation.Progress();
}

void SceneManager::Register(std::string name, SceneDefinition definition) {
    for (auto& e : _scenes) {
        if (e.name == name) {
            // Replacing the definition in place keeps the build index the scene already had.
            e.definition = std::move(definition);
            return;
        }
    }
    _scenes.push_back({std::move(name), std::move(definition)});
}

void SceneManager::Register(std::string name, std::function<void(Scene&)> assemble) {
    Register(std::move(name), SceneDefinition{{}, std::move(assemble)});
}

bool SceneManager::Has(const std::string& name) const {
    return BuildIndexOf(name) >= 0;
}

int SceneManager::BuildIndexOf(const std::string& name) const {
    for (std::size_t i = 0; i < _scenes.size(); ++i)
        if (_scenes[i].name == name) return static_cast<int>(i);
    return -1;
}

const std::string* SceneManager::NameOf(int buildIndex) const {
    if (buildIndex < 0 || buildIndex >= static_cast<int>(_scenes.size())) return nullptr;
    // Points into _scenes, so registering a further name can invalidate it.
    return &_scenes[static_cast<std::size_t>(buildIndex)].name;
}

}  // namespace engine
