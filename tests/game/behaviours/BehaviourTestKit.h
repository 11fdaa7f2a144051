/*
 * Builds a small character tree for a test and lets the test see and steer its behaviours.
 * MakeCharacter creates the root, a manager object below it and one recording behaviour for each
 * ID, and hands back pointers to them. A behaviour notes a call in the caller's journal and then
 * runs the caller's hook, so a test can act from inside that call. MakeCharacter makes no global
 * manager; a test whose manager waits for the game has to call MakeGlobal too.
 */
#pragma once
// Characters with recording behaviours, for the behaviour framework's tests.
#include <any>
#include <functional>
#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/SceneObject.h"
#include "engine/navigation/NavAgent.h"
#include "game/behaviours/Behaviour.h"
#include "game/behaviours/BehaviourManager.h"
#include "game/behaviours/Character.h"
#include "game/behaviours/GlobalBehaviourManager.h"

namespace behaviour_test {

// Writes "<ID>.<call>" into a shared journal and runs optional hooks inside each call.
class RecordingBehaviour : public game::Behaviour {
public:
    std::vector<std::string>* journal = nullptr;
    std::function<void()> onStart, onRepeat, onUpdate, onStop;
    std::any lastValue;
    int starts = 0, repeats = 0, updates = 0, stops = 0;

    void OnStart(const std::any& value) override {
        ++starts;
        lastValue = value;
        // Noted before the hook runs, so a start made inside the hook is journalled after this
        // one: A.OnStart, then B.OnStart.
        Note("OnStart");
        if (onStart) onStart();
        Behaviour::OnStart(value);
    }
    void OnRepeat(const std::any& value) override {
        ++repeats;
        lastValue = value;
        Note("OnRepeat");
        if (onRepeat) onRepeat();
    }
    void OnUpdate() override {
        ++updates;
        Note("OnUpdate");
        if (onUpdate) onUpdate();
    }
    void OnStop() override {
        ++stops;
        Note("OnStop");
        if (onStop) onStop();
        Behaviour::OnStop();
    }

private:
    void Note(const char* call) {
        // Without a journal the calls are still counted.
        if (journal) journal->push_back(ID + "." + call);
    }
};

// Borrowed pointers, usable only while the engine keeps the objects. `behaviours` follows the
// order of the IDs given, so c[0] is the first.
struct TestCharacter {
    engine::SceneObject* root = nullptr;
    game::Character* character = nullptr;
    game::BehaviourManager* manager = nullptr;
    std::vector<RecordingBehaviour*> behaviours;

    RecordingBehaviour& operator[](std::size_t i) const { return *behaviours.at(i); }
};

// A character with a manager object holding behaviours named after `ids`, activated at once.
inline TestCharacter MakeCharacter(engine::Engine& engine, const std::vector<std::string>& ids,
                                   std::vector<std::string>* journal, const std::string& name = "character",
                                   bool withAgent = false) {
    TestCharacter t;
    t.root = &engine.CreateObject(name);
    // Kept inactive until the tree is whole, so the manager is not activated before its character
    // is set and its behaviours exist.
    t.root->SetActive(false);
    t.character = &t.root->AddComponent<game::Character>();
    if (withAgent) t.root->AddComponent<engine::NavAgent>();
    engine::SceneObject& managerObject = engine.CreateObject("BehaviourManager", t.root);
    t.manager = &managerObject.AddComponent<game::BehaviourManager>();
    t.manager->character = t.character;
    for (const auto& id : ids) {
        auto& b = engine.CreateObject(id, &managerObject).AddComponent<RecordingBehaviour>();
        b.journal = journal;
        t.behaviours.push_back(&b);
    }
    t.root->SetActive(true);
    return t;
}

// A second one made while the first exists removes itself within a frame, so do not keep the
// reference it returns.
inline game::GlobalBehaviourManager& MakeGlobal(engine::Engine& engine) {
    return engine.CreateObject("Global Behaviour Manager").AddComponent<game::GlobalBehaviourManager>();
}

}  // namespace behaviour_test
