// The tutorial manager's sequence and the goal rules of its steps, on a small scene of their own; the
// highlight overlay's tweens.
#include <gtest/gtest.h>

#include <string>

#include "engine/core/Engine.h"
#include "engine/core/SceneObject.h"
#include "engine/persistence/PreferenceStore.h"
#include "engine/tween/TweenManager.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"
#include "game/core/DataManager.h"
#include "game/laptop/LaptopOrderManager.h"
#include "game/tutorial/TutorialManager.h"
#include "game/tutorial/TutorialSteps.h"
#include "game/tutorial/UITutorialHighlight.h"
#include "support/EngineFixture.h"

namespace {

// Builds a tutorial by hand: MakeManager creates an inactive root, Add hangs steps under it, and
// Start activates the root and runs the frame on which the first step begins. That order matters,
// because the manager collects its steps when it starts. The pointers refer to engine objects and
// own nothing.
class TutorialStepsTest : public testing_support::EngineTest {
protected:
    // A manager with its label and arrow; the steps are added by each test before the first frame.
    void MakeManager() {
        // A test may call this several times. Each call makes new objects and repoints the
        // members, so the old root must be destroyed first or two managers would run.
        engine::SceneObject& labelObject = E().CreateObject("Label");
        _text = &E().CreateObject("Label Text", &labelObject).AddComponent<engine::ui::Text>();
        _label = &labelObject.AddComponent<game::TutorialUILabel>();
        _label->descriptionText = _text;
        _root = &E().CreateObject("Tutorial");
        _root->SetActive(false);  // the steps join before the manager collects them
        _manager = &_root->AddComponent<game::TutorialManager>();
        _manager->uiLabel = _label;
        _arrow = &E().CreateObject("Arrow");
        _manager->tutorialArrow = _arrow;
    }
    // Call between MakeManager and Start. The steps run in the order they are added, and the text
    // serves as both object name and label text.
    template <class Step>
    Step& Add(const std::string& text) {
        Step& step = E().CreateObject(text, _root).AddComponent<Step>();
        step.displayDescription = text;
        return step;
    }
    void Start() {
        _root->SetActive(true);
        Frames(1);
    }
    // Gives an empty string when there is no current step, so a failed comparison reads clearly
    // instead of crashing on null.
    std::string Kind() const {
        const game::TutorialStep* step = _manager->CurrentStep();
        return step ? step->KindName() : "";
    }

    engine::ui::Text* _text = nullptr;
    game::TutorialUILabel* _label = nullptr;
    engine::SceneObject* _root = nullptr;
    engine::SceneObject* _arrow = nullptr;
    game::TutorialManager* _manager = nullptr;
};

TEST_F(TutorialStepsTest, AFreshStartWipesTheProgressAndSetsTheStartingMoney) {
    // The stored values differ from the starting ones, so 120 can only come from the reset. Of the
    // two other keys, the shelf's save must go while the field of view, a setting, must survive.
    engine::Prefs().SetFloat("Currency", 9.0f);
    engine::Prefs().SetString("Shelf0_Save", "{}");
    engine::Prefs().SetFloat("FieldOfView", 80.0f);
    MakeManager();
    Add<game::TSWaitForDelivery>("wait");
    Start();
    EXPECT_FLOAT_EQ(game::DataManager::Currency(), 120.0f);
    EXPECT_EQ(game::DataManager::EnergyCurrency(), 50);
    EXPECT_FALSE(engine::Prefs().HasKey("Shelf0_Save"));
    EXPECT_FLOAT_EQ(engine::Prefs().GetFloat("FieldOfView", 0.0f), 80.0f);
}

// The limit is 2.5, itself included. (1.5, 2, 0) is exactly 2.5 away and ends the step; (1.5, 2,
// 0.5) is about 2.55 away and does not, although it is only about 1.58 away on the ground, so
// height has to count.
TEST_F(TutorialStepsTest, TheWalkStepEndsWithinItsDistanceInAllThreeAxes) {
    struct Case {
        engine::Vec3 player;
        bool ends;
    };
    for (const Case c : {Case{{1.5f, 2.0f, 0.0f}, true}, Case{{1.5f, 2.0f, 0.5f}, false},
                         Case{{0.0f, 0.0f, 2.6f}, false}, Case{{0.0f, 0.0f, 2.4f}, true}}) {
        SCOPED_TRACE(c.player.x + c.player.y + c.player.z);
        // Each round starts from empty preferences, so nothing saved by the round before can
        // affect it.
        engine::Prefs().DeleteAll();
        MakeManager();
        engine::SceneObject& player = E().CreateObject("Player");
        engine::SceneObject& target = E().CreateObject("Target");
        auto& walk = Add<game::TSMoveToTargetPoint>("walk");
        walk.playerTransform = &player;
        walk.targetPoint = &target;
        walk.tutorialArrowPoint = &target;
        // Gives the sequence somewhere to go, so that ending the walk shows as step number 1.
        Add<game::TSWaitForDelivery>("next");
        // Well out of range, so the step cannot end on the starting frame before its label and
        // arrow are checked.
        player.GetTransform().SetPosition({0, 0, 9});
        Start();
        EXPECT_EQ(Kind(), "TSMoveToTargetPoint");
        EXPECT_EQ(_text->text, "walk");
        EXPECT_TRUE(_arrow->IsActive()) << "the step's arrow shows";
        player.GetTransform().SetPosition(c.player);
        Frames(1);
        EXPECT_EQ(_manager->StepNo() == 1, c.ends);
        EXPECT_EQ(_arrow->IsActive(), !c.ends) << "the arrow goes with its step";
        // Destroyed at once, not at the end of a frame, so the next round's manager is alone.
        E().DestroyNow(_root);
    }
}

TEST_F(TutorialStepsTest, TheSequenceEndsOnTheCompleteButtonAndIsSavedOnce) {
    MakeManager();
    engine::SceneObject& orders = E().CreateObject("Orders");
    auto& delivery = Add<game::TSWaitForDelivery>("delivery");
    delivery.laptopOrderManager = &orders.AddComponent<game::LaptopOrderManager>();
    engine::SceneObject& panel = E().CreateObject("Price Panel");
    panel.SetActive(false);
    auto& price = Add<game::TSEditMenuPrice>("price");
    price.priceSetUIManager = &panel.AddComponent<engine::ui::RectTransform>();
    engine::SceneObject& buttonObject = E().CreateObject("Complete");
    // Hidden at first, so finding it active later proves that the complete step showed it.
    buttonObject.SetActive(false);
    auto& complete = Add<game::TSCompleteTutorial>("complete");
    complete.completeTutorialButton = &buttonObject.AddComponent<engine::ui::Button>();
    Start();

    // No order is pending: the delivery step is over on its first frame.
    Frames(1);
    EXPECT_EQ(Kind(), "TSEditMenuPrice");
    // The panel starts closed: that is not the end of the price step.
    Frames(5);
    EXPECT_EQ(Kind(), "TSEditMenuPrice");
    // The price step ends on a close that follows an opening. While the panel is open it keeps
    // waiting, and one frame after the close the next step is current.
    panel.SetActive(true);
    Frames(3);
    EXPECT_EQ(Kind(), "TSEditMenuPrice");
    panel.SetActive(false);
    Frames(1);
    // An assert, because the click below means nothing unless the complete step is the current
    // one.
    ASSERT_EQ(Kind(), "TSCompleteTutorial");
    EXPECT_TRUE(buttonObject.IsActive());
    EXPECT_FALSE(game::DataManager::IsTutorialCompleted());

    // Raising the event runs its listeners directly, so completion, label and button are checked
    // without another frame.
    complete.completeTutorialButton->OnClick.Raise();
    EXPECT_TRUE(game::DataManager::IsTutorialCompleted());
    EXPECT_FALSE(_label->IsShown()) << "the label goes for good";
    EXPECT_FALSE(buttonObject.IsActive());
    EXPECT_FALSE(_manager->IsRunning());
    // The last step stays current and running it again ends nothing.
    engine::Prefs().DeleteKey("IsTutorialCompleted");
    Frames(10);
    EXPECT_FALSE(engine::Prefs().HasKey("IsTutorialCompleted")) << "completion is written once";
    // Steps are counted from 0, so 2 is the last of three and the number does not run past the
    // end.
    EXPECT_EQ(_manager->StepNo(), 2);
}

TEST_F(TutorialStepsTest, TheHighlightGrowsOntoItsTargetAndClearsTheScreenWhenHidden) {
    engine::SceneObject& overlay = E().CreateObject("Highlight");
    // Kept inactive until the cut-out, hand and hint are assigned, so the component does not start
    // without them.
    overlay.SetActive(false);
    engine::SceneObject& hole = E().CreateObject("Hole", &overlay);
    hole.AddComponent<engine::ui::Image>();
    engine::SceneObject& hand = E().CreateObject("Hand", &overlay);
    engine::ui::Text& hint = E().CreateObject("Hint", &overlay).AddComponent<engine::ui::Text>();
    auto& highlight = overlay.AddComponent<game::UITutorialHighlight>();
    highlight.cutOut = &hole;
    highlight.hand = &hand;
    highlight.hintText = &hint;
    overlay.SetActive(true);
    Frames(1);

    highlight.ShowUI({300, 200, 0}, 2.0f, true);
    // Longer than the growing tween, so scale and position have reached their final values. The
    // tolerance covers float rounding.
    RunFor(0.6);
    EXPECT_NEAR(hole.GetTransform().LocalScale().x, 2.0f, 1e-3f);
    EXPECT_NEAR(hole.GetTransform().Position().x, 300.0f, 1e-3f);
    EXPECT_TRUE(hand.IsActive());
    EXPECT_FALSE(hint.Owner().IsActive());

    // This form takes a sprite and a hint text. It swaps hand and hint at once, while the scale
    // and the fade still take time.
    highlight.ShowUI({300, 400, 0}, engine::ui::Sprite::Circle("Star"), "Here", 1.5f);
    EXPECT_FALSE(hand.IsActive()) << "the hint show hides the hand";
    EXPECT_TRUE(hint.Owner().IsActive());
    // The hint sits 256 below the target: 400 - 256 = 144.
    EXPECT_NEAR(hint.Owner().GetTransform().Position().y, 400.0f - 256.0f, 1e-3f);
    RunFor(0.8);
    EXPECT_NEAR(hint.color.a, 1.0f, 1e-3f) << "faded in after its delay";

    highlight.Hide(false);
    RunFor(0.6);
    EXPECT_TRUE(overlay.IsActive());
    // Hiding without closing leaves the overlay active and grows the cut-out to the clear scale,
    // which is what frees the screen.
    EXPECT_NEAR(hole.GetTransform().LocalScale().x, game::UITutorialHighlight::kClearScale, 1e-3f);
    // The hide follows in the same frame as the show, so it must take over from tweens that have
    // only just begun.
    highlight.ShowUI({10, 10, 0}, 1.0f, false);
    highlight.Hide(true);
    // The overlay switches off at the end of the growth: still active at 0.4 s, inactive by 0.6 s.
    RunFor(0.4);
    EXPECT_TRUE(overlay.IsActive()) << "not before the cut-out has grown";
    RunFor(0.2);
    EXPECT_FALSE(overlay.IsActive());
}

}  // namespace
