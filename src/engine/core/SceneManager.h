#pragma once
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace engine {

class Scene;

// Work done before a scene is assembled, on the main thread: reading the records the scene needs,
// so that the assembly finds them ready. Progress is the share of the jobs done.
class ScenePreparation {
public:
    // Runs the job at once; what it throws is logged and counts as done, so a load never waits on it.
    void Run(const std::function<void()>& job);
    float Progress() const;  // 0..1 over the jobs

private:
    int _done = 0;
    int _total = 0;
};

struct SceneDefinition {
    std::function<void(ScenePreparation&)> prepare;  // optional
    std::function<void(Scene&)> assemble;            // main thread; builds the objects
};

// An asynchronous scene load. Progress stops at 0.9 until activation is allowed, as the loading bar
// expects; then the scene replaces the active one at the end of a frame.
class AsyncSceneLoad {
public:
    float Progress() const;
    bool IsDone() const { return _done; }
    bool AllowActivation() const { return _allowActivation; }
    void SetAllowActivation(bool allow) { _allowActivation = allow; }
    const std::string& SceneName() const { return _sceneName; }

private:
    friend class SceneManager;
    friend class Engine;
    std::string _sceneName;
    ScenePreparation _preparation;
    bool _allowActivation = true;
    bool _done = false;
};

class SceneManager {
public:
    void Register(std::string name, SceneDefinition definition);
    void Register(std::string name, std::function<void(Scene&)> assemble);
    bool Has(const std::string& name) const;
    int BuildIndexOf(const std::string& name) const;  // registration order, -1 if unknown
    const std::string* NameOf(int buildIndex) const;

private:
    friend class Engine;
    struct Entry {
        std::string name;
        SceneDefinition definition;
    };
    std::vector<Entry> _scenes;
};

}  // namespace engine
