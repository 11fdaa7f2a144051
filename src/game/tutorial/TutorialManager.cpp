/*
 * Leads a new player through an ordered list of steps, with a text label, a world arrow and a
 * screen hand as pointers. OnCreate collects the steps and resets the progress of an unfinished
 * run; OnFirstFrame places the player and starts the first step. Update then drives the current
 * step until its End calls EndTutorialStep, which cleans up and starts the next one or marks the
 * tutorial completed. The saved completed flag can also be set from elsewhere, and Update answers
 * that by stopping the sequence through Abandon.
 */
#include "game/tutorial/TutorialManager.h"

#include <cmath>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/input/Input.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/core/DataManager.h"
#include "game/core/GameManager.h"
#include "game/player/Player.h"
#include "game/player/PlayerSpawnPlacer.h"
#include "game/ui/AudioManager.h"

namespace game {

void TutorialUILabel::Initialize(const TutorialStep& step) {
    if (engine::ui::Text* text = descriptionText.Get()) text->text = step.DisplayDescription();
    Owner().SetActive(true);
}

void TutorialUILabel::Hide() {
    Owner().SetActive(false);
}

bool TutorialUILabel::IsShown() const {
    return Owner().IsActive();
}

std::string TutorialUILabel::Text() const {
    const engine::ui::Text* text = descriptionText.Get();
    return text ? text->text : std::string();
}

void TutorialStep::OnStart() {
    TutorialManager* manager = Manager();
    // Without a manager the step does nothing at all, not even switch on its objects.
    if (!manager) return;
    if (TutorialUILabel* label = manager->UILabel()) label->Initialize(*this);
    if (engine::SceneObject* point = tutorialArrowPoint.Get()) manager->ShowArrowAt(*point);
    for (const auto& ref : objectsToActivate)
        if (engine::SceneObject* object = ref.Get()) object->SetActive(true);
}

void TutorialStep::End() {
    if (TutorialManager* manager = Manager()) manager->EndTutorialStep(*this);
}

void TutorialManager::OnCreate() {
    _tutorialSteps.clear();
    Owner().ForEachInHierarchy([this](engine::SceneObject& object) {
        // Steps on switched-off objects are skipped; the walk order of the rest is the order they
        // are played in.
        if (!object.IsActive()) return;
        for (TutorialStep* step : object.GetAll<TutorialStep>()) _tutorialSteps.emplace_back(step);
    });
    for (const auto& ref : _tutorialSteps) ref->Initialize(*this);
    if (TutorialUILabel* label = UILabel()) label->Hide();
    HideArrow();
    HideHand();

    if (DataManager::IsTutorialCompleted()) return;
    // A fresh restaurant: progress from an earlier, unfinished run is thrown away. The player's own
    // machine settings (mouse, view, volume, window) stay.
    DataManager::DeleteProgress();
    // The starting values must be written after DeleteProgress, which would otherwise wipe them.
    DataManager::SetCurrency(static_cast<float>(initialMoneyAmount));
    DataManager::SetEnergyCurrency(initialEnergyAmount);
    DataManager::SetCurrentLevelExp(0.0f);
    DataManager::SetCurrentLevelIndex(0);
    engine::Log::Info("Tutorial: a fresh start with $" + std::to_string(initialMoneyAmount) + " and energy " +
                          std::to_string(initialEnergyAmount),
                      Name());
}

void TutorialManager::OnFirstFrame() {
    if (DataManager::IsTutorialCompleted()) return;
    // A player assigned beforehand is kept; the search is only the fallback.
    if (!player) player = engine::FindFirst<Player>();
    if (Player* body = player.Get(); body && playerStartPoint) {
        const engine::Transform& start = playerStartPoint->GetTransform();
        PlayerSpawnPlacer::PlaceAt(body->Owner(), start.Position());
        // Only the turn about the vertical axis is taken over, so a tilted start point does not
        // tilt the player.
        body->Owner().GetTransform().SetRotation(engine::math::Euler(0, start.EulerAngles().y, 0));
    }
    if (_tutorialSteps.empty()) {
        engine::Log::Warning("The tutorial has no steps", Name());
        return;
    }
    _tutorialStepNo = 0;
    _currentTutorialStep = _tutorialSteps.front();
    _currentTutorialStep->OnStart();
}

bool TutorialManager::IsRunning() const {
    // Both tests are needed, because the last step stays current after the tutorial has been
    // completed.
    return _currentTutorialStep && !DataManager::IsTutorialCompleted();
}

void TutorialManager::Update() {
    TutorialStep* step = CurrentStep();
    if (!step) return;
    // _completedBySequence tells the tutorial's own ending from a flag set elsewhere. After its
    // own ending the last step goes on being updated; after the other kind the sequence is
    // abandoned.
    if (!_completedBySequence && DataManager::IsTutorialCompleted()) {
        Abandon();
        return;
    }
    step->OnUpdate();
}

void TutorialManager::EndTutorialStep(TutorialStep& step) {
    if (GameManager* game = GameManager::ExistingInstance())
        if (AudioManager* audio = game->audioManager.Get()) audio->PlayCompleteAudio();
    // Cleanup comes before the next OnStart, which may show the arrow again for its own target;
    // hiding afterwards would remove that one.
    step.OnEnd();
    HideArrow();
    HideHand();
    // A step that is not the current one gets its sound and cleanup, but does not move the
    // sequence on.
    if (!_currentTutorialStep.Is(&step)) return;
    ++_tutorialStepNo;
    if (_tutorialStepNo < static_cast<int>(_tutorialSteps.size())) {
        _currentTutorialStep = _tutorialSteps[static_cast<std::size_t>(_tutorialStepNo)];
        engine::Log::Info(
            "Tutorial step " + std::to_string(_tutorialStepNo) + ": " + _currentTutorialStep->KindName(),
            Name());
        _currentTutorialStep->OnStart();
        return;
    }
    // The last step stays current: it ends only by its own button, so running it on changes nothing.
    _tutorialStepNo = static_cast<int>(_tutorialSteps.size()) - 1;
    // Set before the saved flag, so that Update cannot mistake this completion for one from
    // outside. With 5 steps, the number goes from 4 to 5 and back to 4, and ending the last step
    // again takes the same route.
    _completedBySequence = true;
    DataManager::SetIsTutorialCompleted(true);
    if (TutorialUILabel* label = UILabel()) label->Hide();
    engine::Log::Info("Tutorial completed", Name());
}

void TutorialManager::Abandon() {
    engine::Log::Info("Tutorial: marked completed from outside at step " + std::to_string(_tutorialStepNo) +
                          "; the sequence stops",
                      Name());
    // The closing step gives back what the earlier ones held (laptop, shop buttons, main screen).
    if (!_tutorialSteps.empty())
        if (TutorialStep* last = _tutorialSteps.back().Get()) last->OnEnd();
    HideArrow();
    HideHand();
    if (TutorialUILabel* label = UILabel()) label->Hide();
    // With no current step Update returns at once, so this runs a single time.
    _currentTutorialStep = nullptr;
}

void TutorialManager::ShowArrowAt(engine::SceneObject& point) {
    engine::SceneObject* arrow = tutorialArrow.Get();
    if (!arrow) return;
    const engine::Transform& from = point.GetTransform();
    engine::Transform& to = arrow->GetTransform();
    // The arrow takes position, rotation and scale from the point, so its look is tuned on the
    // point object in the scene.
    to.SetPositionAndRotation(from.Position(), from.Rotation());
    to.SetLocalScale(from.LocalScale());
    arrow->SetActive(true);
    _arrowTarget = point.Name();
}

void TutorialManager::HideArrow() {
    if (engine::SceneObject* arrow = tutorialArrow.Get()) arrow->SetActive(false);
    _arrowTarget.clear();
}

bool TutorialManager::IsArrowShown() const {
    const engine::SceneObject* arrow = tutorialArrow.Get();
    return arrow && arrow->IsActive();
}

void TutorialManager::ShowHandAt(const engine::ui::RectTransform& target, float raise) {
    engine::ui::RectTransform* hand = tutorialUIHand.Get();
    if (!hand) return;
    engine::Vec3 corners[4];
    target.WorldCorners(corners);
    // raise is a fraction of the screen height, so the offset scales with the resolution: 0.1 on a
    // 1000-pixel screen lifts by 100.
    const float lift = raise * static_cast<float>(engine::Input::ScreenHeight());
    const float middle = (corners[0].x + corners[3].x) * 0.5f;
    // The fingertip touches the target's lower edge from below; near the bottom of the screen, where
    // the hand would not fit, its upper edge from above. Either way the target stays in view.
    engine::Vec3 handCorners[4];
    hand->WorldCorners(handCorners);
    // The absolute value matters because an earlier call may have left the hand turned by 180
    // degrees, which puts corner 1 below corner 0.
    const float handHeight = std::abs(handCorners[1].y - handCorners[0].y);
    // With no lift and a hand 200 high, a target whose lower edge is at 300 leaves 100 and is
    // pointed at from below. One spanning 150 to 250 gives -50, so the hand goes to 250, upside
    // down.
    const bool fromAbove = corners[0].y + lift - handHeight < 0.0f;
    const engine::Vec2 point{middle, (fromAbove ? corners[1].y : corners[0].y) + lift};
    // Set on every call rather than added, so a hand flipped for one target is upright again for
    // the next.
    hand->Owner().GetTransform().SetLocalRotation(engine::math::Euler(0, 0, fromAbove ? 180.0f : 0.0f));
    ShowHandAtScreenPoint(point, target.Owner().Name());
}

void TutorialManager::ShowHandAtScreenPoint(engine::Vec2 point, const std::string& what) {
    engine::ui::RectTransform* hand = tutorialUIHand.Get();
    if (!hand) return;
    engine::Transform& transform = hand->Owner().GetTransform();
    const engine::Vec3 at = transform.Position();
    // Only x and y change; the hand keeps its own depth.
    transform.SetPosition({point.x, point.y, at.z});
    hand->Owner().SetActive(true);
    _handTarget = what;
}

void TutorialManager::HideHand() {
    if (engine::ui::RectTransform* hand = tutorialUIHand.Get()) hand->Owner().SetActive(false);
    // The name is cleared along with the hand, so it never outlasts the target it was shown for.
    _handTarget.clear();
}

bool TutorialManager::IsHandShown() const {
    const engine::ui::RectTransform* hand = tutorialUIHand.Get();
    return hand && hand->Owner().IsActive();
}

}  // namespace game
