/*
 * Builds the tutorial's screens, its sequence of steps and the quests that follow, and reports
 * their state to the automation dump. BuildTutorialScreens creates the label, hand, closing panel
 * and quest card, all switched off; BuildTutorial then finds them by type or by name and wires
 * them to the managers, so the screens have to exist first. Steps and quests each get an object of
 * their own, created in the order in which their texts follow one another. Level markers supply
 * the arrow positions, and things that cannot be found are logged while building goes on.
 */
#include "game/content/TutorialContent.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "engine/automation/Automation.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"
#include "engine/input/ActionMap.h"
#include "engine/render/MeshBuilder.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Texture.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"
#include "game/behaviours/BehaviourManager.h"
#include "game/cashier/CashierGameplayManager.h"
#include "game/content/CustomerTemplates.h"
#include "game/content/GameBoot.h"
#include "game/content/ScreensArt.h"
#include "game/content/ScreensKit.h"
#include "game/core/CustomerOrderData.h"
#include "game/core/GameManager.h"
#include "game/core/GlobalScriptableObjectsManager.h"
#include "game/core/InputBindings.h"
#include "game/core/ProductData.h"
#include "game/laptop/Laptop.h"
#include "game/laptop/LaptopOrderManager.h"
#include "game/laptop/LaptopShopPages.h"
#include "game/laptop/LaptopUIManager.h"
#include "game/laptop/LaptopUpgradePages.h"
#include "game/player/Player.h"
#include "game/player/PlayerInterarctionManager.h"
#include "game/player/PlayerObjectHoldManager.h"
#include "game/products/PlayerProductsPackManager.h"
#include "game/progression/CustomerOrderPriceSetUIManager.h"
#include "game/restaurant/Customer.h"
#include "game/restaurant/CustomersManager.h"
#include "game/tutorial/QuestsManager.h"
#include "game/tutorial/TutorialManager.h"
#include "game/tutorial/TutorialSteps.h"
#include "game/tutorial/UITutorialHighlight.h"
#include "game/ui/UiTheme.h"

namespace game {
namespace {

using engine::Color;
using engine::Json;
using engine::SceneObject;
using engine::Vec2;
using engine::Vec3;
using namespace engine::ui;
using Palette = UiTheme::Palette;
using Type = UiTheme::Type;

constexpr const char* kTutorialCanvas = "Tutorial Canvas";
constexpr const char* kLabelName = "Tutorial Label";
// The hand and the closing button are looked up by name in BuildTutorial, so creation and lookup
// share one constant.
constexpr const char* kHandName = "Tutorial Hand";
constexpr const char* kCompleteButtonName = "Complete Tutorial Button";
constexpr const char* kQuestLabelName = "Quest Label";
constexpr const char* kTutorialCustomers = "Tutorial Customers";
constexpr Vec2 kHandSize{130, 154};

// Keeps a thing moving so the eye finds it: a slow bob up and down, and for the world arrow a turn.
class TutorialPointerMotion : public engine::Component {
public:
    // The sign sets the direction: 0.18 moves between 0 and 0.18 above the rest point, -18 between
    // 0 and 18 below it.
    float amplitude = 0.15f;  // world units, or screen units for the hand
    float speed = 4.0f;       // radians per second
    float turnSpeed = 0.0f;   // degrees per second
    // The moved object is a child of the one carrying this component. The parent keeps the
    // position it was given as the pointing place, and the motion stays out of it.
    engine::Ref<SceneObject> body;

    // Restarts the cycle at each showing, so the pointer begins half way along its travel, where
    // the sine is zero.
    void OnEnable() override { _phase = 0.0f; }
    // Writes the body's whole local position on each update, so an offset given to the body
    // elsewhere does not last; put such offsets on its children or on the parent.
    void Update() override {
        SceneObject* moved = body.Get();
        if (!moved) return;
        // Unscaled time keeps the pointer moving while game time is slowed or stopped.
        _phase += engine::Time::UnscaledDeltaTime();
        engine::Transform& transform = moved->GetTransform();
        // Always away from the target: up for the arrow over it, down for the hand under it.
        const float offset = amplitude * (0.5f + 0.5f * std::sin(_phase * speed));
        transform.SetLocalPosition({0, amplitude >= 0 ? offset : offset, 0});
        // Skipped at zero so that the hand's rotation is left alone. At 90 degrees per second a
        // phase of 2 gives a half turn.
        if (turnSpeed != 0.0f) transform.SetLocalRotation(engine::math::Euler(0, _phase * turnSpeed, 0));
    }

private:
    // Seconds since the pointer was last enabled.
    float _phase = 0.0f;
};

// Starts a placed customer's way to the cashier once the tutorial switches it on.
class TutorialCustomerStart : public engine::Component {
public:
    // The customers are created inside a switched-off group, so their way begins when the desk
    // step activates that group and not when the level is built. Without a Customer or its
    // behaviour manager, nothing is started.
    void OnFirstFrame() override {
        Customer* customer = Owner().Get<Customer>();
        BehaviourManager* behaviours = customer ? customer->GetBehaviourManager() : nullptr;
        if (behaviours) behaviours->StartABehaviour("InteractWithCashierLineBehaviour");
    }
};

// Gives null while the records manager does not exist, so callers check the result before reading
// the menu.
CustomerOrderData* FindMenu(const std::string& id) {
    const GlobalScriptableObjectsManager* records = GlobalScriptableObjectsManager::Instance();
    return records ? records->FindCustomerOrderData(id) : nullptr;
}

// The pointing hand: a white glove with a dark outline, the fingertip at the top centre.
Sprite HandSprite() {
    // Used for both the tutorial hand and the highlight's hand; the cache makes them share one
    // texture.
    return kit::CachedPicture("Tutorial Hand", 256, [](art::Painter& p) {
        const Color fill = Color::Hex(0xFFFFFF);
        const Color outline = Color::Hex(0x2B2733);
        // The fingertip ends at 0.74 + 0.22 = 0.96, and the 0.035 outline takes it to 0.995, just
        // inside the picture. This is what lets the top centre of the image serve as the touching
        // point; a longer finger or thicker outline would be cut off.
        auto finger = [](Vec2 q) { return art::RoundedBox(q, {0.5f, 0.74f}, {0.075f, 0.22f}, 0.075f); };
        auto palm = [](Vec2 q) { return art::RoundedBox(q, {0.52f, 0.34f}, {0.2f, 0.2f}, 0.08f); };
        auto thumb = [](Vec2 q) {
            // Turned around its own centre, so the same centre appears in the rotation and in the
            // box.
            return art::Rotated(q, {0.3f, 0.42f}, 35.0f, [](Vec2 r) {
                return art::RoundedBox(r, {0.3f, 0.42f}, {0.06f, 0.13f}, 0.06f);
            });
        };
        // The three parts are joined into one distance before painting, so the outline follows the
        // whole hand and does not cross it where the parts meet.
        auto whole = [&](Vec2 q) { return std::min(finger(q), std::min(palm(q), thumb(q))); };
        // Subtracting the offset from the sample point moves the shape by it, here right and down;
        // the extra 0.03 makes the shadow wider than the bare hand.
        p.Layer([&](Vec2 q) { return whole(q - Vec2(0.015f, -0.02f)) - 0.03f; }, Color(0, 0, 0, 0.3f));
        p.Outlined(whole, fill, outline, 0.035f);
        // The knuckle lines, so it reads as a hand rather than a blob.
        for (float x : {0.44f, 0.56f})
            p.Layer(
                [x](Vec2 q) {
                    return art::RoundedBox(q, {x, 0.44f}, {0.008f, 0.07f}, 0.008f);
                },
                Color::Hex(0xCBC3B8));
    });
}

// The highlight's hole: dark all round a clear circle; at scale 1 the hole is 200 units across.
Sprite HoleSprite() {
    return kit::CachedPicture("Tutorial Highlight Hole", 256, [](art::Painter& p) {
        // The minus sign turns the circle inside out: points outside it count as inside the shape
        // and are painted, while the circle itself stays clear.
        p.Layer([](Vec2 q) { return -art::Circle(q, {0.5f, 0.5f}, 0.1f); }, Color::Hex(0x15121C, 0.7f));
    });
}

// The position is set in world space after parenting, so it holds wherever `root` stands.
SceneObject& Named(SceneObject& root, const std::string& name, Vec3 position) {
    SceneObject& point = engine::CreateObject(name, &root);
    point.GetTransform().SetPosition(position);
    return point;
}

// With several objects of the same name the first one visited wins. The walk cannot stop early, so
// the check on `found` keeps later matches from replacing it. Gives null when there is no match.
SceneObject* FindIn(SceneObject& root, const std::string& name) {
    SceneObject* found = nullptr;
    root.ForEachInHierarchy([&](SceneObject& o) {
        if (!found && o.Name() == name) found = &o;
    });
    return found;
}

// A missing marker costs a warning and not the step: the caller gets `fallback` and continues. The
// result is a copy of the marker's world position at build time, so the arrow points do not follow
// a marker moved later.
Vec3 PositionOf(SceneObject& levelRoot, const std::string& marker, Vec3 fallback) {
    SceneObject* found = FindIn(levelRoot, marker);
    if (!found) {
        engine::Log::Warning(
            "Tutorial: no marker \"" + marker + "\" in the level; its arrow stands at the origin",
            levelRoot.Name());
        return fallback;
    }
    return found->GetTransform().Position();
}

// A big mustard arrow, its tip at the object's origin pointing down: it hovers over what it shows.
void BuildWorldArrow(SceneObject& arrow) {
    // The shapes hang on a separate body so that bobbing and turning leave the arrow object itself
    // where it was put.
    SceneObject& body = engine::CreateObject("Tutorial Arrow Body", &arrow);
    engine::Material material = engine::Material::Colored(Palette::Accent, "Tutorial Arrow");
    material.emissive = Color(0.55f, 0.38f, 0.05f, 1);
    SceneObject& head = engine::CreateObject("Tutorial Arrow Head", &body);
    // The turn of 180 degrees points the cone down, and 0.2 is half of its 0.4 height scale, which
    // brings the tip to the origin. Changing the height means changing this offset with it.
    head.GetTransform().SetLocalPosition({0, 0.2f, 0});
    head.GetTransform().SetLocalRotation(engine::math::Euler(180, 0, 0));
    head.GetTransform().SetLocalScale({0.42f, 0.4f, 0.42f});
    head.AddComponent<engine::MeshRenderer>(engine::SharedMesh(engine::Primitive::Cone), material);
    SceneObject& shaft = engine::CreateObject("Tutorial Arrow Shaft", &body);
    shaft.GetTransform().SetLocalPosition({0, 0.62f, 0});
    shaft.GetTransform().SetLocalScale({0.16f, 0.46f, 0.16f});
    shaft.AddComponent<engine::MeshRenderer>(engine::SharedMesh(engine::Primitive::Cylinder), material);
    TutorialPointerMotion& motion = arrow.AddComponent<TutorialPointerMotion>();
    motion.body = &body;
    motion.amplitude = 0.18f;
    // One full turn in four seconds.
    motion.turnSpeed = 90.0f;
    arrow.SetActive(false);
}

template <class T>
T* Find(bool includeInactive = true) {
    // Inactive objects are included by default because the labels and panels looked up here are
    // built switched off.
    return engine::FindFirst<T>(includeInactive);
}

// Works with no tutorial at all: flags become false, the count 0 and the other fields empty, so a
// reader finds the same keys at any time. The two position entries are the exception and are
// present only while the arrow or the hand is shown.
Json TutorialDump() {
    Json out = Json::object();
    const TutorialManager* manager = Find<TutorialManager>();
    out["active"] = manager && manager->IsRunning();
    const TutorialStep* step = manager ? manager->CurrentStep() : nullptr;
    out["stepIndex"] = manager && step ? Json(manager->StepNo()) : Json();
    out["stepCount"] = manager ? static_cast<int>(manager->Steps().size()) : 0;
    out["kind"] = step ? Json(step->KindName()) : Json();
    const TutorialUILabel* label = manager ? manager->UILabel() : nullptr;
    // Reports what is on screen and not what the step holds: a hidden label gives an empty value
    // even when a step is running.
    out["text"] = label && label->IsShown() ? Json(label->Text()) : Json();
    out["arrow"] = manager && manager->IsArrowShown() ? Json(manager->ArrowTarget()) : Json();
    out["hand"] = manager && manager->IsHandShown() ? Json(manager->HandTarget()) : Json();
    if (manager && manager->IsArrowShown()) {
        const Vec3 p = manager->TutorialArrow()->GetTransform().Position();
        // Three coordinates for the arrow in the world; the hand below lies on the canvas and
        // gives two.
        out["arrowPosition"] = {p.x, p.y, p.z};
    }
    if (manager && manager->IsHandShown()) {
        const Vec3 p = manager->TutorialUIHand()->Owner().GetTransform().Position();
        out["handPosition"] = {p.x, p.y};
    }
    return out;
}

// Follows the same pattern as the tutorial's section, with empty values where there is no quest.
// The quest number is static and can be read without a manager, so it is reported even when
// `started` is false.
Json QuestDump() {
    Json out = Json::object();
    const QuestsManager* manager = Find<QuestsManager>();
    const Quest* quest = manager ? manager->CurrentQuest() : nullptr;
    out["started"] = manager && manager->IsInitialized();
    out["number"] = QuestsManager::QuestNo();
    out["count"] = manager ? static_cast<int>(manager->Quests().size()) : 0;
    out["kind"] = quest ? Json(quest->KindName()) : Json();
    out["text"] = quest ? Json(quest->DisplayDescription()) : Json();
    out["progress"] = quest ? Json(quest->Progress()) : Json();
    const QuestUILabel* label = manager ? manager->uiLabel.Get() : nullptr;
    out["labelShown"] = label && label->IsShown();
    out["labelSteppedAside"] = label && label->IsSteppedAside();
    return out;
}

// The steps' texts name the desktop key and the touch button of every action.
struct Keys {
    // Picks between the two wordings for all the phrases below. They are fragments for the middle
    // of a sentence: with a key displayed as E, Use() gives "press E", and with touch "tap USE".
    bool touch = false;
    // The main key alone: the texts stay short, the arrow keys need no naming.
    static std::string Key(const std::string& action) {
        // The live action map comes first, so the text shows the key bound at the time of the
        // call. Without a map, or for an action it does not hold, the InputBindings label is used
        // instead.
        const engine::ActionMap* map = InputBindings::Map();
        const engine::InputAction* bound = map ? map->Find(action) : nullptr;
        return bound ? InputBindings::KeyDisplayName(bound->key) : InputBindings::KeyLabel(action);
    }
    std::string Use() const { return touch ? "tap USE" : "press " + Key(InputBindings::Interact); }
    std::string Drop() const { return touch ? "tap DROP" : "press " + Key(InputBindings::Drop); }
    std::string Open() const { return touch ? "tap OPEN" : "press " + Key(InputBindings::OpenPack); }
    std::string Put() const { return touch ? "tap PUT ON SHELF" : "press " + Key(InputBindings::PutOnShelf); }
    std::string Move() const {
        if (touch) return "Move with the joystick and drag the screen to look around";
        return "Walk with " + Key(InputBindings::MoveForward) + " " + Key(InputBindings::MoveLeft) + " " +
               Key(InputBindings::MoveBack) + " " + Key(InputBindings::MoveRight) +
               " and look around with the mouse";
    }
};

// Creates one object per step, so the same step type can occur several times in the sequence. The
// typed reference it returns lets the caller fill in the fields of that step type. Pass null as
// `arrowPoint` for a step that has no place in the world to show.
template <class Step>
Step& AddStep(SceneObject& root, const std::string& name, const std::string& text, SceneObject* arrowPoint) {
    SceneObject& object = engine::CreateObject(name, &root);
    Step& step = object.AddComponent<Step>();
    step.displayDescription = text;
    step.tutorialArrowPoint = arrowPoint;
    return step;
}

}  // namespace

// Does nothing when the engine runs without the automation service. The sections capture no
// objects and look the managers up on each dump, so they can be registered before any tutorial
// exists.
void RegisterTutorial(engine::Engine& engine) {
    auto* automation = engine.Service<engine::Automation>();
    if (!automation) return;
    automation->AddDumpSection("tutorial", [] { return TutorialDump(); });
    automation->AddDumpSection("quest", [] { return QuestDump(); });
}

// Has to run before BuildTutorial, which searches for the objects made here, and after the main
// canvas exists, since the quest card is attached to its gameplay screen. If that screen is
// missing, the tutorial's own canvas is still complete and only the quest card is left out.
void BuildTutorialScreens(engine::Scene& scene) {
    SceneObject& canvas = kit::MakeCanvas(scene, kTutorialCanvas, 40);

    // The instruction, under the header, where the eye goes after the money.
    Image& card = kit::Box(canvas, kLabelName, Color::Hex(0x231E2B, 0.86f), UiTheme::Radius::Medium);
    // Anchor and pivot are at the top centre, so the offset is measured downwards from the top of
    // the canvas; the last 16 is the gap below the header.
    kit::Place(card.Owner(), {0.5f, 1}, {0, -(20 + UiTheme::HeaderHeight + 16)}, {1180, 132});
    card.raycastTarget = false;
    card.shadowColor = Palette::Shadow;
    card.shadowOffset = {0, -6};
    card.shadowSoftness = 16;
    Image& stripe = kit::Box(card.Owner(), "Tutorial Label Stripe", Palette::Accent, -1);
    kit::Place(stripe.Owner(), {0, 0.5f}, {18, 0}, {12, 96});
    stripe.raycastTarget = false;
    Text& text = kit::Label(card.Owner(), "Tutorial Label Text", "", Type::Body, Palette::OnDark,
                            TextAnchor::MiddleLeft, true);
    // The card reaches from -590 to 590 around its centre and the stripe ends at -560. The text,
    // 1100 wide and shifted by 16, starts at -534, which leaves 26 units between them.
    kit::Place(text.Owner(), {0.5f, 0.5f}, {16, 0}, {1100, 120});
    text.raycastTarget = false;
    // Instructions differ a lot in length, so the font may shrink to fit the box, down to 20.
    text.bestFit = true;
    text.minFontSize = 20;
    TutorialUILabel& label = card.Owner().AddComponent<TutorialUILabel>();
    label.descriptionText = &text;
    // Switched off last, once the label component and its text are in place.
    card.Owner().SetActive(false);

    // The closing step's panel: over a dim, with the one button that ends the tutorial.
    SceneObject& panel = kit::Panel(canvas, "Tutorial Complete Panel", UIPanel::Kind::Panel, false, true);
    kit::Dim(panel);
    SceneObject& finish = kit::Card(panel, "Tutorial Complete Card", {900, 420}, Palette::Paper);
    Text& title = kit::Label(finish, "Tutorial Complete Title", "You're ready!", Type::Title, Palette::Brand,
                             TextAnchor::MiddleCenter, true);
    kit::Place(title.Owner(), {0.5f, 1}, {0, -40}, {820, 90});
    Text& body =
        kit::Label(finish, "Tutorial Complete Text",
                   "Customers will now come all day long. Keep the shelves full, serve them quickly and "
                   "grow your restaurant.",
                   Type::Body, Palette::Ink, TextAnchor::MiddleCenter);
    kit::Place(body.Owner(), {0.5f, 0.5f}, {0, 10}, {800, 120});
    // The handler passed here is empty on purpose: hiding the panel is subscribed separately
    // below, and the closing step receives the button itself in BuildTutorial.
    Button& button =
        kit::MakeButton(finish, kCompleteButtonName, "OPEN THE RESTAURANT", kit::ButtonStyle::Accent, [] {});
    kit::Place(button.Owner(), {0.5f, 0}, {0, 40}, {560, UiTheme::ButtonHeight});
    // The step shows and hides the button; the panel follows it.
    button.OnClick.Subscribe([ref = engine::Ref<SceneObject>(&panel)] {
        // The handler holds a Ref, not a bare reference, and checks it, so a click after the panel
        // is gone does nothing.
        if (ref) ref->SetActive(false);
    });
    panel.SetActive(false);

    // The hand: its pivot is the fingertip, so a point given to it is where the finger touches.
    SceneObject& hand = kit::Node(canvas, kHandName);
    RectTransform* handRect = hand.Get<RectTransform>();
    // A node stretches over its parent by default. Anchoring it to the lower-left corner makes its
    // position count from that corner and turns the size delta into its real size.
    handRect->SetAnchors({0, 0}, {0, 0});
    handRect->SetPivot({0.5f, 1.0f});
    handRect->SetSizeDelta(kHandSize);
    SceneObject& glove = kit::Node(hand, "Tutorial Hand Picture");
    // The picture is a child so that the motion can move it while the hand object stays on the
    // point it was given.
    kit::Place(glove, {0.5f, 1.0f}, {0, 0}, kHandSize);  // its top at the fingertip
    Image& picture = glove.AddComponent<Image>();
    picture.sprite = HandSprite();
    picture.raycastTarget = false;
    TutorialPointerMotion& motion = hand.AddComponent<TutorialPointerMotion>();
    motion.body = &glove;
    // Negative, so the hand moves between its target and 18 units below it and does not cover what
    // it points at.
    motion.amplitude = -18.0f;
    hand.SetActive(false);

    // The highlight overlay: a hole in a dark layer, cleared (grown past the screen) until shown.
    SceneObject& overlay = kit::Node(canvas, "Tutorial Highlight");
    SceneObject& hole = kit::Node(overlay, "Tutorial Highlight Cut Out");
    RectTransform* holeRect = hole.Get<RectTransform>();
    holeRect->SetAnchors({0, 0}, {0, 0});
    // Larger than the 1920 by 1080 reference, because the dark part of the picture has to cover
    // the screen around the hole.
    holeRect->SetSizeDelta({2000, 2000});
    Image& holeImage = hole.AddComponent<Image>();
    holeImage.sprite = HoleSprite();
    holeImage.raycastTarget = false;
    // Starts at the cleared scale, so that switching the overlay on does not darken the screen
    // before a highlight is shown.
    hole.GetTransform().SetLocalScale(Vec3(UITutorialHighlight::kClearScale));
    SceneObject& highlightHand = kit::Node(overlay, "Tutorial Highlight Hand");
    kit::Place(highlightHand, {0, 0}, {0, 0}, kHandSize);
    Image& highlightGlove = highlightHand.AddComponent<Image>();
    highlightGlove.sprite = HandSprite();
    highlightGlove.raycastTarget = false;
    // Hand and hint are off separately from the overlay, so activating the overlay alone shows
    // neither.
    highlightHand.SetActive(false);
    Text& hint = kit::Label(overlay, "Tutorial Highlight Hint", "", Type::Label, Palette::OnDark,
                            TextAnchor::MiddleCenter, true);
    kit::Place(hint.Owner(), {0, 0}, {0, 0}, {900, 80});
    hint.raycastTarget = false;
    hint.Owner().SetActive(false);
    UITutorialHighlight& highlight = overlay.AddComponent<UITutorialHighlight>();
    highlight.cutOut = &hole;
    highlight.hand = &highlightHand;
    highlight.hintText = &hint;
    // Nothing in this game shows the highlight yet: it stays cleared, and off until a show.
    overlay.SetActive(false);

    // The quest, on the game screen at the left under the header.
    SceneObject* screen = scene.FindByPath("Main Canvas/Gameplay Screen");
    if (!screen) {
        engine::Log::Warning("No gameplay screen for the quest label");
        return;
    }
    Image& questCard =
        kit::Box(*screen, kQuestLabelName, Color::Hex(0x231E2B, 0.78f), UiTheme::Radius::Medium);
    // Anchored to the top-left corner: 24 units in from the left and 24 below the header.
    kit::Place(questCard.Owner(), {0, 1}, {24, -(20 + UiTheme::HeaderHeight + 24)}, {520, 120});
    questCard.raycastTarget = false;
    Text& questTitle = kit::Label(questCard.Owner(), "Quest Title", "QUEST", Type::Caption, Palette::Accent,
                                  TextAnchor::MiddleLeft, true);
    kit::Place(questTitle.Owner(), {0, 1}, {20, -8}, {480, 32});
    questTitle.raycastTarget = false;
    Text& questText = kit::Label(questCard.Owner(), "Quest Text", "", Type::Caption, Palette::OnDark,
                                 TextAnchor::UpperLeft, true);
    // The title takes 8 to 40 below the card's top and this text 42 to 114, which fits the card's
    // 120. A taller card is needed before either can grow.
    kit::Place(questText.Owner(), {0, 1}, {20, -42}, {480, 72});
    questText.raycastTarget = false;
    questText.bestFit = true;
    questText.minFontSize = 16;
    QuestUILabel& questLabel = questCard.Owner().AddComponent<QuestUILabel>();
    questLabel.descriptionText = &questText;
    // The group sits on the card itself, so what the label sets on it applies to the title and the
    // text together.
    questLabel.group = &questCard.Owner().AddComponent<engine::ui::CanvasGroup>();
    questCard.Owner().SetActive(false);
}

// Makes only the empty root; BuildTutorial fills it and takes the level root separately, to search
// it for markers and stations.
SceneObject& MakeTutorialRoot(SceneObject& levelRoot) {
    return engine::CreateObject("Tutorial", &levelRoot);
}

// Expects the level, the player and the screens to be there already. Objects that are not found
// stay null in the steps that use them, and those steps are still created, so the order of the
// sequence does not depend on what was found.
void BuildTutorial(SceneObject& root, SceneObject& levelRoot) {
    engine::Engine& engine = engine::Engine::Current();
    // Read once here, so all step texts use the same touch or keyboard wording.
    const Keys keys{CurrentGameOptions().touch};

    TutorialManager& manager = root.AddComponent<TutorialManager>();
    manager.uiLabel = Find<TutorialUILabel>();
    // The hand has no component type of its own to search for, hence the lookup by name.
    if (SceneObject* hand = engine.FindObject(kHandName)) manager.tutorialUIHand = hand->Get<RectTransform>();
    Player* player = Find<Player>();
    manager.player = player;
    manager.playerStartPoint = FindIn(levelRoot, "Player Spawn Point");

    SceneObject& arrow = engine::CreateObject("Tutorial Arrow", &root);
    BuildWorldArrow(arrow);
    manager.tutorialArrow = &arrow;

    // What the steps watch and restrict.
    Laptop* laptop = levelRoot.FindInChildren<Laptop>(true);
    // Things standing in the restaurant are searched below the level root, while screens, which
    // live on canvases elsewhere, are searched with Find.
    LaptopOrderManager* orders = levelRoot.FindInChildren<LaptopOrderManager>(true);
    LaptopUIManager* shop = Find<LaptopUIManager>();
    LaptopProductShopUIManager* products = Find<LaptopProductShopUIManager>();
    CashierGameplayManager* cashier = levelRoot.FindInChildren<CashierGameplayManager>(true);
    // The player's managers are read through the player, so each needs the null check.
    PlayerInterarctionManager* aim = player ? player->PlayerInterarctionManager.Get() : nullptr;
    PlayerObjectHoldManager* hands = player ? player->PlayerObjectHoldManager.Get() : nullptr;
    PlayerProductsPackManager* packs = player ? player->PlayerProductsPackManager.Get() : nullptr;
    engine::ui::Button* completeButton = nullptr;
    if (SceneObject* button = engine.FindObject(kCompleteButtonName)) completeButton = button->Get<Button>();
    if (!laptop || !orders || !shop || !products || !cashier || !player || !completeButton)
        engine::Log::Warning("Tutorial: part of the restaurant is missing; some steps will wait for ever",
                             root.Name());

    // Where the arrow stands: over each thing, high enough to leave it in view.
    SceneObject& points = engine::CreateObject("Tutorial Arrow Points", &root);
    // The offset moves the target away from the marker: with the fallback, (-1, 0, -3.5) + (1, 0,
    // 2.5) gives (0, 0, -1).
    const Vec3 walk = PositionOf(levelRoot, "Customer Wander Center", {-1, 0, -3.5}) + Vec3(1.0f, 0.0f, 2.5f);
    // Arrow and target are separate points: the arrow floats one unit up, while the step measures
    // the player's distance to the point on the floor.
    SceneObject& walkPoint = Named(points, "Tutorial Arrow Over The Walk Target", walk + Vec3(0, 1.0f, 0));
    SceneObject& walkTarget = Named(points, "Tutorial Walk Target", walk);
    SceneObject& laptopPoint = Named(points, "Tutorial Arrow Over The Laptop",
                                     PositionOf(levelRoot, "Laptop Spot", {}) + Vec3(0, 0.75f, 0));
    SceneObject& deliveryPoint = Named(points, "Tutorial Arrow Over The Delivery",
                                       PositionOf(levelRoot, "Delivery Point", {}) + Vec3(0, 1.4f, 0));
    SceneObject& shelvesPoint = Named(points, "Tutorial Arrow Over The Shelves",
                                      PositionOf(levelRoot, "Shelf Place 2", {}) + Vec3(0.9f, 2.6f, 0.9f));
    SceneObject& deskPoint = Named(points, "Tutorial Arrow Over The Desk",
                                   PositionOf(levelRoot, "Cashier Point", {}) + Vec3(0, 1.8f, 0.6f));
    SceneObject& tablePoint = Named(points, "Tutorial Arrow Over The First Table",
                                    PositionOf(levelRoot, "Table Place 1", {}) + Vec3(0, 1.7f, 0));
    SceneObject& trashPoint = Named(points, "Tutorial Arrow Over The Trash Area",
                                    PositionOf(levelRoot, "Trash Area Point", {}) + Vec3(0, 1.6f, 0));

    // The first customers: placed now, kept off until the cashier step lets them in. They stand with
    // the crowd's manager so that it gathers them like any other.
    SceneObject* customersGroup = nullptr;
    GameManager* game = GameManager::ExistingInstance();
    if (CustomersManager* crowd = game ? game->customersManager.Get() : nullptr) {
        customersGroup = &engine::CreateObject(kTutorialCustomers, &crowd->Owner());
        // Switched off before the customers are created inside it. In the other order they would
        // be active while still being set up and could start for the desk early.
        customersGroup->SetActive(false);
        const std::vector<std::string> templates = CustomerTemplateNames();
        const Vec3 spawn = PositionOf(levelRoot, "Customer Spawn Point", {-8, 0, -12.5});
        // Two customers, the number that the wait-and-serve steps below expect. The index wraps
        // round the templates, so a single template serves both; with no templates the loop does
        // not run.
        for (int i = 0; i < 2 && !templates.empty(); ++i) {
            const std::string& name = templates[static_cast<std::size_t>(i) % templates.size()];
            // The second customer is placed 1.2 further along z so that the two do not stand
            // inside each other: with the fallback spawn, z is -12.5 and -11.3.
            SceneObject* object =
                engine::Instantiate(name, customersGroup, spawn + Vec3(0, 0, 1.2f * static_cast<float>(i)),
                                    engine::math::Euler(0, 90, 0));
            Customer* customer = object ? object->Get<Customer>() : nullptr;
            if (!customer) {
                engine::Log::Warning("Tutorial: customer template \"" + name + "\" made no customer",
                                     root.Name());
                // An object without a Customer is removed at once, so it does not appear with the
                // group later.
                if (object) engine::DestroyNow(object);
                continue;
            }
            object->SetName("Tutorial Customer " + std::to_string(i + 1));
            // The object has just been renamed, so the template it came from is recorded here.
            customer->templateName = name;
            object->AddComponent<TutorialCustomerStart>();
        }
    } else {
        engine::Log::Warning("Tutorial: no customers manager for the first customers", root.Name());
    }

    // The sequence.
    SceneObject& steps = engine::CreateObject("Tutorial Steps", &root);
    {
        // From here on the order of the AddStep calls is the order the texts tell the story in; a
        // step inserted or moved has to fit the wording of its neighbours.
        auto& s = AddStep<TSMoveToTargetPoint>(
            steps, "Walk", "Welcome to Fry Day! " + keys.Move() + ". Walk to the yellow arrow.", &walkPoint);
        s.playerTransform = player ? &player->Owner() : nullptr;
        s.targetPoint = &walkTarget;
        s.distance = 1.5f;
    }
    {
        auto& s = AddStep<TSInteractWithAnObject>(
            steps, "Open The Laptop",
            "The kitchen shelves are empty. Go to the laptop in the office and " + keys.Use() + " on it.",
            &laptopPoint);
        s.playerInterarctionManager = aim;
        s.interactableObject = laptop;
    }
    {
        auto& s = AddStep<TSOrderNecessaryProducts>(steps, "Order The Products",
                                                    "The Starter Meal is a burger and fries. Add a Classic "
                                                    "Burger pack and a Crispy Fries pack to the "
                                                    "cart, then press BUY.",
                                                    nullptr);
        s.laptopOrderManager = orders;
        s.laptopUIManager = shop;
        s.productShopUIManager = products;
        // The products come from the menu record, so the step asks for what the Starter Meal
        // holds. The text above names the burger and the fries in words and has to be changed
        // along with the record. Without the record the list stays empty.
        if (const CustomerOrderData* starter = FindMenu("StarterMeal"))
            for (const ProductData* product : starter->ProductDatas)
                if (product) s.necessaryProducts.push_back(product->ID);
    }
    {
        auto& s =
            AddStep<TSWaitForDelivery>(steps, "Wait For The Delivery",
                                       "Ordered! Close the laptop with the X. The countdown under your money "
                                       "shows when the boxes arrive.",
                                       nullptr);
        s.laptopOrderManager = orders;
    }
    // Each round adds three steps: pick up, stock, drop. Two rounds match the two packs ordered
    // above, and only the first explains the actions in full.
    for (int pack = 0; pack < 2; ++pack) {
        const bool first = pack == 0;
        auto& claim = AddStep<TSClaimThePackages>(
            steps, first ? "Pick Up A Box" : "Pick Up The Other Box",
            first ? "Your boxes are here, by the office. Look at one and " + keys.Use() + " to pick it up."
                  : "Now the other box: look at it and " + keys.Use() + ".",
            &deliveryPoint);
        claim.productsPackManager = packs;
        auto& arrange = AddStep<TSArrangeTheProducts>(
            steps, first ? "Stock A Shelf" : "Stock Another Shelf",
            first ? "Carry it to the kitchen shelves and " + keys.Open() +
                        " to open it, then look at an empty "
                        "shelf and " +
                        keys.Put() + " until the box is empty."
                  : "Fill another empty shelf: " + keys.Open() + " to open the box, then " + keys.Put() +
                        " for each item.",
            &shelvesPoint);
        arrange.productsPackManager = packs;
        // The same step type serves here for an empty box and further down for the tray; only the
        // text and the arrow differ.
        auto& drop = AddStep<TSGetRidOfFromTrash>(
            steps, first ? "Drop The Box" : "Drop The Other Box",
            "All on the shelf! Now " + keys.Drop() + " to put the empty box down.", nullptr);
        drop.playerObjectHoldManager = hands;
    }
    {
        auto& s = AddStep<TSInteractWithCashierDesk>(
            steps, "Go To The Desk",
            "Your first customers are coming! Go to the cashier desk and " + keys.Use() + " on it.",
            &deskPoint);
        s.cashierGameplayManager = cashier;
        // This is what lets the waiting customers in. The group is null when there was no
        // customers manager, and then the step has nothing to activate.
        if (customersGroup) s.objectsToActivate.emplace_back(customersGroup);
    }
    // One wait and one checkout for each customer placed above. Changing the number means changing
    // both loops and the texts, which speak of a first and a next customer.
    for (int customer = 0; customer < 2; ++customer) {
        const bool first = customer == 0;
        auto& wait = AddStep<TSWaitForCustomer>(
            steps, first ? "Wait For A Customer" : "Wait For The Next Customer",
            first ? "Here comes your first customer. Wait at the desk for their order."
                  : "Well done! One more customer is on the way.",
            nullptr);
        wait.cashierGameplayManager = cashier;
        // The wait step is given the laptop as well as the desk, unlike the checkout step that
        // follows it.
        wait.laptopInteractable = laptop;
        auto& checkout = AddStep<TSCompleteCheckout>(
            steps, first ? "Serve The Customer" : "Serve The Next Customer",
            first ? "Press the products of the order in the order shown, then PAYMENT. Give the change with "
                    "the "
                    "notes and coins, or type the price on the card keypad and press ENTER."
                  : "Serve this one too: the products, PAYMENT, then the change or the keypad.",
            nullptr);
        checkout.cashierGameplayManager = cashier;
    }
    {
        // This step needs no references beyond the arrow's place, so the returned step is not
        // used.
        AddStep<TSWaitCustomerEat>(
            steps, "Watch Them Eat",
            "The cooks make each order and put the tray on the counter. Press LEAVE to step "
            "away from the desk and watch your guests take a seat.",
            &tablePoint);
        auto& collect =
            AddStep<TSCollectTheTrash>(steps, "Collect The Tray",
                                       "Guests leave their tray on the table when they go. Look at it and " +
                                           keys.Use() + " to pick it up.",
                                       &tablePoint);
        collect.playerObjectHoldManager = hands;
        auto& trash = AddStep<TSGetRidOfFromTrash>(
            steps, "Throw It Away",
            "Take it to the trash area by the office and " + keys.Drop() + " to throw it away.", &trashPoint);
        trash.playerObjectHoldManager = hands;
    }
    {
        // The arrow points up at the banner from below: the ceiling leaves no room above it.
        SceneObject* banner = FindIn(levelRoot, "Starter Meal Banner");
        SceneObject& bannerPoint = Named(
            points, "Tutorial Arrow Under The Starter Meal Banner",
            (banner ? banner->GetTransform().Position() : Vec3(-6, 2.7f, 2.85f)) + Vec3(0, -0.5f, -0.35f));
        // The arrow's tip points down by default, so the upward direction is stored as a half turn
        // on this point.
        bannerPoint.GetTransform().SetRotation(engine::math::Euler(180, 0, 0));
        auto& s = AddStep<TSEditMenuPrice>(
            steps, "Set A Price",
            "You choose your prices. Look at the Starter Meal banner on the wall and " + keys.Use() +
                ", then drag a price and press Save.",
            &bannerPoint);
        s.priceSetUIManager = Find<CustomerOrderPriceSetUIManager>();
    }
    {
        auto& s = AddStep<TSInteractWithAnObject>(
            steps, "Back To The Laptop",
            "That's the whole day's work! Back to the laptop: " + keys.Use() + " on it.", &laptopPoint);
        // Wired just like the first laptop step, with the same arrow point; only the text differs.
        s.playerInterarctionManager = aim;
        s.interactableObject = laptop;
    }
    // Looked up once, because both the unlock step and the closing step need it.
    LaptopProductsUnlockUIManager* menus = Find<LaptopProductsUnlockUIManager>();
    {
        auto& s = AddStep<TSUnlockNewMenu>(
            steps, "Unlock A Menu",
            "Grow your menu! Open the Menus page and unlock the Cola Combo. This one is on the house.",
            nullptr);
        s.laptopUIManager = shop;
        s.productShopUIManager = products;
        s.productsUnlockUIManager = menus;
    }
    {
        auto& s = AddStep<TSCompleteTutorial>(steps, "Complete", "You're ready to run Fry Day!", nullptr);
        // The closing step gets the same button whose click hides the panel, along with the laptop
        // and its pages.
        s.completeTutorialButton = completeButton;
        s.laptopInteractable = laptop;
        s.laptopUIManager = shop;
        s.productShopUIManager = products;
        s.productsUnlockUIManager = menus;
        if (completeButton) {
            // The button sits on its panel: showing the button shows the panel.
            SceneObject* panel = engine.FindObject("Tutorial Complete Panel");
            // The panel is built switched off, and a child of an inactive object does not show, so
            // activating the button alone would leave the player with nothing to press.
            if (panel) s.objectsToActivate.emplace_back(panel);
        }
    }

    // The quests that follow.
    SceneObject& questsRoot = engine::CreateObject("Quests", &root);
    // The quests have their own manager and object below the tutorial's root. They are added as
    // children in the calls at the end, after the manager and its label are set.
    QuestsManager& quests = questsRoot.AddComponent<QuestsManager>();
    quests.uiLabel = Find<QuestUILabel>();
    // Takes the base Quest because the description is common to the different quest types.
    auto addQuest = [](Quest& quest, const std::string& text) { quest.displayDescription = text; };
    // `id` finds the menu record, and `fallbackName` names the object and stands in when the
    // record is missing. In that case a warning is logged and the quest is still created, with no
    // target.
    auto menuQuest = [&](const std::string& id, const std::string& fallbackName) {
        SceneObject& object = engine::CreateObject("Unlock " + fallbackName, &questsRoot);
        QuestUnlockNewMenu& quest = object.AddComponent<QuestUnlockNewMenu>();
        quest.targetData = FindMenu(id);
        if (!quest.targetData) engine::Log::Warning("Quests: no menu \"" + id + "\"", root.Name());
        // The record's own display name is preferred, so the quest uses the name stored with the
        // menu data.
        const std::string name = quest.targetData ? quest.targetData->UnlockDisplayName : fallbackName;
        addQuest(quest, "Unlock the " + name + " menu on the laptop's Menus page.");
    };
    auto tableQuest = [&](const std::string& text) {
        SceneObject& object = engine::CreateObject("Buy A Table", &questsRoot);
        addQuest(object.AddComponent<QuestBuyTable>(), text);
    };
    // `area` must be the exact name of an object in the level, while the name the player reads is
    // written in `text`. If the area is not found, the quest is still added, without its target.
    auto areaQuest = [&](const std::string& area, const std::string& text) {
        SceneObject& object = engine::CreateObject("Open " + area, &questsRoot);
        QuestUnlockExpandArea& quest = object.AddComponent<QuestUnlockExpandArea>();
        quest.expandAreaObject = FindIn(levelRoot, area);
        if (!quest.expandAreaObject) engine::Log::Warning("Quests: no area \"" + area + "\"", root.Name());
        addQuest(quest, text);
    };
    // Two rounds of table, area and menu, six quests in all. The second table text says "one
    // more", so it has to stay after the first.
    tableQuest("More seats, more guests: buy a table on the laptop and place it.");
    areaQuest("Expansion Area 1", "Make room: unlock the Sunny Patio on the laptop's Expansions page.");
    menuQuest("CheeseLovers", "Cheese Lovers");
    tableQuest("Put one more table out for your guests.");
    areaQuest("Expansion Area 2", "Unlock the Dining Hall on the laptop's Expansions page.");
    menuQuest("CrunchBox", "Crunch Box");
}

}  // namespace game
