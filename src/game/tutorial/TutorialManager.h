#pragma once
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/core/SceneObject.h"
#include "engine/math/Math.h"

namespace engine::ui {
class RectTransform;
class Text;
}  // namespace engine::ui

namespace game {

class Player;
class TutorialManager;
class TutorialStep;

// The instruction line of the running step.
class TutorialUILabel : public engine::Component {
public:
    engine::Ref<engine::ui::Text> descriptionText;

    // Shows the step's text.
    void Initialize(const TutorialStep& step);
    void Hide();
    bool IsShown() const;
    std::string Text() const;
};

// One step of the first-run sequence. The manager calls the three operations; a step calls
// EndTutorialStep on the manager once its goal is met.
class TutorialStep : public engine::Component {
public:
    std::string displayDescription;
    engine::Ref<engine::SceneObject> tutorialArrowPoint;  // may be empty: no world arrow
    // Switched on when the step starts: what the step needs in the world that is not there before it
    // (the first customers of the day, which come in before the tutorial lets the crowd in).
    std::vector<engine::Ref<engine::SceneObject>> objectsToActivate;

    const std::string& DisplayDescription() const { return displayDescription; }
    void Initialize(TutorialManager& manager) { _tutorialManager = &manager; }
    TutorialManager* Manager() const { return _tutorialManager.Get(); }
    // The kind's class name, as the state dump shows it.
    virtual const char* KindName() const = 0;

    virtual void OnStart();
    virtual void OnUpdate() {}
    virtual void OnEnd() {}

protected:
    void End();

    engine::Ref<TutorialManager> _tutorialManager;
};

// Runs the first-run sequence: a fresh restaurant at every start until the last step is done, one step
// at a time, with the instruction label, a world arrow and a pointing hand on the screen.
class TutorialManager : public engine::Component {
public:
    engine::Ref<TutorialUILabel> uiLabel;
    engine::Ref<engine::SceneObject> tutorialArrow;
    engine::Ref<engine::ui::RectTransform> tutorialUIHand;
    int initialMoneyAmount = 120;
    int initialEnergyAmount = 50;
    engine::Ref<Player> player;                         // found in the scene when not set
    engine::Ref<engine::SceneObject> playerStartPoint;  // may be empty: the player stays where it is

    TutorialUILabel* UILabel() const { return uiLabel.Get(); }
    engine::SceneObject* TutorialArrow() const { return tutorialArrow.Get(); }
    engine::ui::RectTransform* TutorialUIHand() const { return tutorialUIHand.Get(); }

    const std::vector<engine::Ref<TutorialStep>>& Steps() const { return _tutorialSteps; }
    TutorialStep* CurrentStep() const { return _currentTutorialStep.Get(); }
    int StepNo() const { return _tutorialStepNo; }
    // A step runs and the tutorial is not completed.
    bool IsRunning() const;

    void EndTutorialStep(TutorialStep& step);

    // The hand points up at a screen rectangle from just below it, so it never covers what it
    // points at; `raise` lifts the point by that share of the screen's height.
    void ShowHandAt(const engine::ui::RectTransform& target, float raise = 0.0f);
    void ShowHandAtScreenPoint(engine::Vec2 point, const std::string& what);
    void HideHand();
    void HideArrow();
    bool IsHandShown() const;
    bool IsArrowShown() const;
    // What the hand points at (the target's name), empty while hidden.
    const std::string& HandTarget() const { return _handTarget; }
    // The marker the arrow stands on, empty while hidden.
    const std::string& ArrowTarget() const { return _arrowTarget; }
    void ShowArrowAt(engine::SceneObject& point);

    void OnCreate() override;
    void OnFirstFrame() override;
    void Update() override;

private:
    // The completed flag was set by something else (the debug options, a script): the sequence stops
    // where it is and gives back everything it held.
    void Abandon();

    std::vector<engine::Ref<TutorialStep>> _tutorialSteps;
    engine::Ref<TutorialStep> _currentTutorialStep;
    int _tutorialStepNo = 0;
    bool _completedBySequence = false;
    std::string _handTarget;
    std::string _arrowTarget;
};

}  // namespace game
