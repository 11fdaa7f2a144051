/*
 * Decides which of a character's behaviours run. Behaviours are gathered from the child objects
 * and handed this manager; starts by ID or without a value funnel into the one overload that takes
 * a reference and a payload, and stops by ID funnel into the one that takes a reference. Enabling
 * registers with the GlobalBehaviourManager, whose loop reads the active list, and launches a
 * routine that waits for that manager and then starts the initial behaviours.
 */
#include "game/behaviours/BehaviourManager.h"

#include <algorithm>

#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/SceneObject.h"
#include "game/behaviours/Behaviour.h"
#include "game/behaviours/Character.h"
#include "game/behaviours/GlobalBehaviourManager.h"

namespace game {

engine::NavAgent* BehaviourManager::CharacterAgent() const {
    Character* c = character.Get();
    return c ? c->Agent() : nullptr;
}

AnimatorHandler* BehaviourManager::CharacterAnimatorHandler() const {
    Character* c = character.Get();
    return c ? c->GetAnimatorHandler() : nullptr;
}

void BehaviourManager::CollectBehaviours(bool includeInactive) {
    // Rebuilt from nothing, so a second call leaves no duplicates; Initialize gives each behaviour
    // the way back that StartSelf and KillSelf need.
    allBehaviours.clear();
    for (Behaviour* b : Owner().FindAllInChildren<Behaviour>(includeInactive)) {
        allBehaviours.emplace_back(b);
        b->Initialize(*this);
    }
}

void BehaviourManager::StartABehaviour(const std::string& behaviourID) {
    StartABehaviour(behaviourID, std::any());
}

void BehaviourManager::StartABehaviour(const std::string& behaviourID, const std::any& value) {
    // The first live match in collection order wins, so a second behaviour with the same ID cannot
    // be reached by ID; an unknown ID is ignored silently.
    for (const auto& ref : allBehaviours) {
        if (Behaviour* b = ref.Get(); b && b->ID == behaviourID) {
            StartABehaviour(*b, value);
            return;
        }
    }
}

void BehaviourManager::StartABehaviour(Behaviour& behaviour) {
    StartABehaviour(behaviour, std::any());
}

void BehaviourManager::StartABehaviour(Behaviour& behaviour, const std::any& value) {
    if (!Owner().IsActive() || !behaviour.IsAvailable) return;
    const bool active = IsBehaviourActive(behaviour);
    if (active && !behaviour.IsRepeatable) return;
    if (isWaitsGameStateToStart) {
        GlobalBehaviourManager* global = GlobalBehaviourManager::Instance();
        if (!global) {
            engine::Log::Error("No GlobalBehaviourManager in the scene; " + behaviour.ID + " not started",
                               Name());
            return;
        }
        if (!global->IsGameStarted()) return;
    }
    // Written before the blocking test, so a start it refuses is still logged.
    if (log) engine::Log::Info("Started - " + behaviour.ID, Name());
    for (const auto& blocker : behaviour.DontStartIfTheseBehavioursAreActive())
        if (Behaviour* b = blocker.Get(); b && IsBehaviourActive(*b)) return;
    if (active) {
        behaviour.OnRepeat(value);
        return;
    }
    // Not yet in the active list while its own OnStart runs.
    behaviour.OnStart(value);
    // OnStart may have destroyed the behaviour, or started it again through a nested call that
    // already added it; the test keeps out a dead entry and a second one.
    if (!behaviour.IsDestroyed() && !IsBehaviourActive(behaviour)) activeBehaviours.emplace_back(&behaviour);
}

void BehaviourManager::StopABehaviour(const std::string& behaviourID) {
    if (Behaviour* b = GetABehaviour(behaviourID)) StopABehaviour(*b);
}

void BehaviourManager::StopABehaviour(Behaviour& behaviour) {
    if (!IsBehaviourActive(behaviour)) return;
    if (log) engine::Log::Info("Stoped - " + behaviour.ID, Name());
    // Out of the active list before its OnStop runs.
    std::erase_if(activeBehaviours, [&](const engine::Ref<Behaviour>& r) { return r.Is(&behaviour); });
    behaviour.OnStop();
}

void BehaviourManager::StopAllBehaviours() {
    const auto snapshot = allBehaviours;
    for (const auto& ref : snapshot)
        if (Behaviour* b = ref.Get()) b->KillSelf();
}

void BehaviourManager::KillAllBehaviours(const std::vector<std::string>* doNotKillTheseBehaviours) {
    const auto snapshot = allBehaviours;
    // With everything unavailable, StartABehaviour refuses any start that an OnStop or its
    // listeners ask for. With A, B and C running and only A kept, B and C stop, and a listener of
    // C cannot bring B back.
    for (const auto& ref : snapshot)
        if (Behaviour* b = ref.Get()) b->IsAvailable = false;
    if (doNotKillTheseBehaviours) {
        for (const auto& ref : snapshot) {
            Behaviour* b = ref.Get();
            if (!b) continue;
            const auto& keep = *doNotKillTheseBehaviours;
            if (std::find(keep.begin(), keep.end(), b->ID) == keep.end()) b->KillSelf();
        }
    }
    for (const auto& ref : snapshot)
        if (Behaviour* b = ref.Get()) b->IsAvailable = true;
}

Behaviour* BehaviourManager::GetABehaviour(const std::string& id) {
    // Covers a call before OnCreate has collected anything; this collection takes in inactive
    // objects, the one in OnCreate does not.
    if (allBehaviours.empty()) CollectBehaviours(true);
    for (const auto& ref : allBehaviours)
        if (Behaviour* b = ref.Get(); b && b->ID == id) return b;
    return nullptr;
}

bool BehaviourManager::IsBehaviourActive(const std::string& behaviourID) const {
    for (const auto& ref : activeBehaviours)
        if (Behaviour* b = ref.Get(); b && b->ID == behaviourID) return true;
    return false;
}

bool BehaviourManager::IsBehaviourActive(const Behaviour& behaviour) const {
    for (const auto& ref : activeBehaviours)
        if (ref.Is(&behaviour) && ref.Get()) return true;
    return false;
}

void BehaviourManager::RefreshInitialBehaviours() {
    initialBehavioursStarted = false;
    const auto initial = initialBehaviour;
    for (const auto& ref : initial)
        if (Behaviour* b = ref.Get()) StartABehaviour(*b, std::any(true));
    // Set even if the start rule refused some of them, so switching the object off and on does not
    // try again.
    initialBehavioursStarted = true;
}

engine::Routine BehaviourManager::WaitForTheGame() {
    if (initialBehavioursStarted) co_return;
    while (!GlobalBehaviourManager::Instance()) co_await engine::EndOfFrame();
    // OnEnable may have found no instance, so registration is repeated here; a manager already
    // listed is not added twice. The random wait of 0.5 to 1.5 seconds spreads out the first
    // starts of characters enabled together.
    GlobalBehaviourManager::Instance()->AddABehaviourManager(*this);
    co_await engine::Wait(engine::Random::Range(0.5f, 1.5f));
    RefreshInitialBehaviours();
}

void BehaviourManager::OnCreate() {
    if (activeBehaviours.empty()) CollectBehaviours(false);
}

void BehaviourManager::OnEnable() {
    if (GlobalBehaviourManager* global = GlobalBehaviourManager::Instance())
        global->AddABehaviourManager(*this);
    if (initialBehavioursStarted) return;
    // Drops a wait left over from an earlier enable, so two routines cannot both start the initial
    // behaviours.
    StopAllRoutines();
    StartRoutine(WaitForTheGame());
}

void BehaviourManager::OnDisable() {
    if (GlobalBehaviourManager* global = GlobalBehaviourManager::Instance())
        global->RemoveABehaviourManager(*this);
}

void BehaviourManager::OnDestroy() {
    if (GlobalBehaviourManager* global = GlobalBehaviourManager::Instance())
        global->RemoveABehaviourManager(*this);
}

}  // namespace game
