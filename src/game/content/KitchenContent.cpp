/*
 * Sets up the restaurant's kitchen: its workers, cooking spots, trash area, notices and two debug
 * dumps. RegisterKitchen records how to build a worker and the no-table bubble under template
 * names, so it must run before BuildKitchen and BuildRestaurantNotices instantiate them.
 * BuildKitchen finds marker objects in the level by name, attaches the spot components and places
 * a worker for each cooking marker found. BuildWorker assembles that worker from a body, head
 * notices and a set of behaviours, and the dumps later read the state of those behaviours. Level
 * markers that are absent lead to a warning or a fallback, not a stop.
 */
#include "game/content/KitchenContent.h"

#include <string>

#include "engine/animation/Animator.h"
#include "engine/animation/CharacterRig.h"
#include "engine/automation/Automation.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/navigation/NavAgent.h"
#include "engine/physics/Collider.h"
#include "engine/render/Camera.h"
#include "engine/render/MeshBuilder.h"
#include "engine/render/MeshRenderer.h"
#include "engine/resources/Json.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/LayoutElement.h"
#include "engine/ui/LayoutGroup.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/behaviours/AnimatorHandler.h"
#include "game/behaviours/BehaviourManager.h"
#include "game/behaviours/CharacterHealthController.h"
#include "game/behaviours/MoveToTargetPointBehaviour.h"
#include "game/behaviours/RandomlyWalkAroundBehaviour.h"
#include "game/cashier/CashierWorldUIManager.h"
#include "game/content/CharacterDressing.h"
#include "game/content/ScreensKit.h"
#include "game/core/CustomerOrderData.h"
#include "game/core/ProductData.h"
#include "game/products/ProductsPack.h"
#include "game/restaurant/CookingSpot.h"
#include "game/restaurant/InteractWithCookingSpotBehaviour.h"
#include "game/restaurant/InteractWithServiceSpotBehaviour.h"
#include "game/restaurant/KitchenWorker.h"
#include "game/restaurant/MessageBubbleInfoLabel.h"
#include "game/restaurant/ServiceTrash.h"
#include "game/restaurant/TrashSpot.h"
#include "game/ui/UIManager.h"
#include "game/ui/UiTheme.h"

namespace game {
namespace {

using engine::Color;
using engine::Json;
using engine::SceneObject;
using engine::Vec3;

// BuildKitchen looks for "Cooking Spot 1" up to this number and makes one worker per marker found,
// so raising it needs matching markers in the level.
constexpr int kCookingSpots = 2;

CharacterLook UniformLook() {
    CharacterLook look;
    look.skin = Color::Hex(0xC68A5E);
    look.hair = Color::Hex(0x1E1410);
    look.hairStyle = 3;  // the kitchen cap
    look.shirt = Color::Hex(0xF7F7F2);
    look.apron = true;
    look.apronColor = Color::Hex(0xC8102E);
    look.trousers = Color::Hex(0x1F1F24);
    look.shoes = Color::Hex(0x111111);
    return look;
}

// RegisterKitchen registers the bubble under this name and BuildRestaurantNotices instantiates it
// by the same name.
constexpr const char* kNoTableLabelTemplate = "Customer No Table Info Label";
constexpr int kNoticeLines = 6;          // the longest menu has four products
// At this scale the 430-unit needs notice is about 1.03 m wide and the 330-unit waiting notice
// about 0.79 m.
constexpr float kNoticeScale = 0.0024f;  // canvas units to metres

using engine::ui::Text;
using engine::ui::TextAnchor;
using Palette = UiTheme::Palette;
using Type = UiTheme::Type;

// Turns a notice over a head to the camera, upright, so it reads from anywhere in the room.
class FaceTheCamera : public engine::Component {
public:
    // Copies the camera's heading instead of pointing at the camera's position, so notices in
    // different places all end up parallel to one another. Dropping the vertical part keeps the
    // cards upright when the camera looks down.
    void AfterUpdate() override {
        const engine::Camera* camera = engine::Camera::Main();
        if (!camera) return;
        Vec3 forward = camera->GetTransform().Forward();
        forward.y = 0;
        // Looking straight up or down leaves almost no horizontal direction, and normalizing it
        // would divide by nearly zero. Below a length of 0.001 (1e-6 squared) the notice keeps its
        // last rotation.
        if (glm::dot(forward, forward) < 1e-6f) return;
        GetTransform().SetRotation(engine::math::LookRotation(glm::normalize(forward)));
    }
};

Text& NoticeLabel(SceneObject& parent, const std::string& name, const std::string& text, float size,
                  const Color& color, engine::Vec2 anchor, engine::Vec2 at, engine::Vec2 box,
                  TextAnchor align = TextAnchor::MiddleCenter) {
    Text& label = kit::Label(parent, name, text, size, color, align, true);
    kit::Place(label.Owner(), anchor, at, box);
    label.wrap = false;
    label.bestFit = true;
    return label;
}

// A world-space card over the worker's head, facing the camera; hidden until its behaviour shows it.
SceneObject& HeadNotice(SceneObject& root, const char* name, engine::Vec2 size, float height) {
    SceneObject& notice = engine::CreateObject(name, &root);
    engine::Transform& t = notice.GetTransform();
    // The height is in the worker's own space, in metres, while the size and whatever is placed
    // inside the card are in canvas units and shrink with the scale.
    t.SetLocalPosition({0, height, 0});
    t.SetLocalScale(Vec3(kNoticeScale));
    notice.AddComponent<engine::ui::RectTransform>().SetSizeDelta(size);
    notice.AddComponent<engine::ui::Canvas>().renderMode = engine::ui::RenderMode::WorldSpace;
    engine::ui::Image& face = notice.AddComponent<engine::ui::Image>();
    face.sprite = engine::ui::Sprite::RoundedBox(std::string(name) + " Face", 28);
    face.color = Palette::Pill;
    notice.AddComponent<FaceTheCamera>();
    notice.SetActive(false);
    return notice;
}

// Builds one hidden product row of the needs notice. Rows step down by 64, the row height of 58
// plus the column's spacing of 6: index 0 sits at -78, index 1 at -142. The icon covers 14 to 66
// from the left, and the name runs from 80 to 390 of the row's 400.
MenuOptionUIElement& NoticeLine(SceneObject& parent, int index) {
    SceneObject& line = kit::Node(parent, "Product Line " + std::to_string(index + 1));
    kit::Place(line, {0.5f, 1}, {0, -78.0f - 64.0f * static_cast<float>(index)}, {400, 58});
    MenuOptionUIElement& element = line.AddComponent<MenuOptionUIElement>();
    engine::ui::Image& icon = kit::Box(line, "Icon", Color::White(), 0);
    kit::Place(icon.Owner(), {0, 0.5f}, {14, 0}, {52, 52});
    icon.preserveAspect = true;
    element.iconImage = &icon;
    element.nameText = &NoticeLabel(line, "Name", "", Type::Label, Palette::OnDark, {0, 0.5f}, {80, 0},
                                    {310, 54}, TextAnchor::MiddleLeft);
    // Never ticked: the notice lists only what is still missing.
    element.markIconObject = nullptr;
    line.SetActive(false);
    return element;
}

// Whatever is neither burgers nor fries gets the drink icon, so a new product type would show as a
// drink until it has a case here.
engine::ui::Sprite ProductIcon(const ProductData& product) {
    return product.Type == ProductTypes::Burgers ? kit::BurgerSprite()
           : product.Type == ProductTypes::Fries ? kit::FriesSprite()
                                                 : kit::SolidSprite("Drink Icon", Color::Hex(0x3C9BEA), true);
}

template <class T>
T& AddBehaviour(SceneObject& managerObject, const char* id) {
    // The id becomes the name of the child object that carries the behaviour. The StopABehaviour
    // and GetABehaviour calls elsewhere in this code pass the same strings, so a renamed id has to
    // be changed there too.
    return engine::CreateObject(id, &managerObject).AddComponent<T>();
}

// Assembles a worker on an empty root. The body and the head notices are children of the root,
// while the behaviours sit on children of a separate "BehaviourManager" object. The cooking
// behaviour is the one listed to start first, and it receives pointers to both notices so that it
// can show them.
void BuildWorker(SceneObject& root) {
    auto& worker = root.AddComponent<KitchenWorker>();
    worker.id = kKitchenWorkerTemplate;

    BuildWalkingBody(root, UniformLook(), 2.2f);
    SceneObject& tray = engine::CreateObject("Service Spawn Point", &root);
    tray.GetTransform().SetLocalPosition({0, 1.0f, 0.42f});
    worker.serviceSpawnPoint = &tray;

    SceneObject& managerObject = engine::CreateObject("BehaviourManager", &root);
    auto& manager = managerObject.AddComponent<BehaviourManager>();
    manager.character = &worker;
    auto& cooking =
        AddBehaviour<InteractWithCookingSpotBehaviour>(managerObject, "InteractWithCookingSpotBehaviour");
    SceneObject& waiting = HeadNotice(root, "Waiting Order Notice", {330, 84}, 2.2f);
    NoticeLabel(waiting, "Waiting Text", "WAITING FOR ORDERS", Type::Label, Palette::OnDark, {0.5f, 0.5f},
                {0, 0}, {300, 70});
    cooking.waitingNewForCustomerOrderInfoLabelObject = &waiting;
    // Stands on the cap and grows upwards with the lines shown, so it lists only what is missing.
    SceneObject& needs = HeadNotice(root, "Needs Products Notice", {430, 86}, 2.2f);
    // With the pivot at the bottom centre, added height goes up and the card does not sink into
    // the head.
    needs.Get<engine::ui::RectTransform>()->SetPivot({0.5f, 0.0f});
    auto& column = needs.AddComponent<engine::ui::VerticalLayoutGroup>();
    // The padding of 15 on both sides of the 400-wide rows gives the card's 430. Its height
    // follows the rows shown: one row makes 14 + 52 + 6 + 58 + 14 = 144 units, about 0.35 m, and
    // four rows make 336, about 0.81 m.
    column.padding = engine::ui::Padding::Symmetric(15, 14);
    column.spacing = 6;
    // The column moves the title and rows but leaves their sizes alone, so they keep the ones set
    // when they were placed.
    column.childControlWidth = false;
    column.childControlHeight = false;
    column.childForceExpandWidth = false;
    column.childAlignment = TextAnchor::UpperCenter;
    needs.AddComponent<engine::ui::ContentSizeFitter>().verticalFit = engine::ui::FitMode::PreferredSize;
    NoticeLabel(needs, "Needs Title", "NEEDS ON THE SHELVES", Type::Label, Palette::Accent, {0.5f, 1},
                {0, -12}, {400, 52});
    // The rows are made once, up front and hidden; the behaviour gets this fixed set to fill, so a
    // list longer than kNoticeLines has no row for the rest.
    for (int i = 0; i < kNoticeLines; ++i)
        cooking.necessaryProductUIElements.emplace_back(&NoticeLine(needs, i));
    cooking.iconOf = ProductIcon;
    cooking.needsNecessaryProductsInfoLabelObject = &needs;
    AddBehaviour<InteractWithServiceSpotBehaviour>(managerObject, "InteractWithServiceSpotBehaviour");
    auto& move = AddBehaviour<MoveToTargetPointBehaviour>(managerObject, "MoveToTargetPointBehaviour");
    move.stoppingDistanceDivision = 1.0f;
    move.IsRepeatable = true;
    auto& wander = AddBehaviour<RandomlyWalkAroundBehaviour>(managerObject, "RandomlyWalkAroundBehaviour");
    // A short stroll around its stove while there is nothing to cook.
    wander.walkAreaRange = {0.5f, 1.5f};
    // Walking to a target and strolling would both steer the same body. This entry keeps the
    // stroll from starting during a walk, and the OnStarted handler below stops a stroll already
    // under way when a walk begins; both halves are needed.
    wander.dontStartIfTheseBehavioursAreActive.emplace_back(&move);
    manager.initialBehaviour.emplace_back(&cooking);
    // The handler holds a reference it can test, not a bare pointer, so it does nothing once the
    // manager is gone.
    engine::Ref<BehaviourManager> managerRef(&manager);
    move.OnStarted.Subscribe([managerRef] {
        if (BehaviourManager* m = managerRef.Get()) m->StopABehaviour("RandomlyWalkAroundBehaviour");
    });
}

// Returns the first object with this name in the order of the walk, or null. The walk does not
// stop at a match, so the check on found is what keeps a later duplicate from replacing it.
SceneObject* FindIn(SceneObject& root, const std::string& name) {
    SceneObject* found = nullptr;
    root.ForEachInHierarchy([&](SceneObject& o) {
        if (!found && o.Name() == name) found = &o;
    });
    return found;
}

// Lists one entry per worker, with a single state worked out from its behaviours. Carrying wins
// over cooking when both are active. With neither active, or no behaviour manager, the entry keeps
// NoSpot, a null order and an empty missing list.
Json WorkersDump() {
    Json list = Json::array();
    for (KitchenWorker* worker : engine::Engine::Current().FindAll<KitchenWorker>()) {
        BehaviourManager* m = worker->GetBehaviourManager();
        auto* cooking =
            m ? m->GetABehaviour<InteractWithCookingSpotBehaviour>("InteractWithCookingSpotBehaviour")
              : nullptr;
        auto* carrying =
            m ? m->GetABehaviour<InteractWithServiceSpotBehaviour>("InteractWithServiceSpotBehaviour")
              : nullptr;
        KitchenWorkerState state = KitchenWorkerState::NoSpot;
        const CustomerOrderData* order = nullptr;
        Json missing = Json::array();
        // A non-null carrying implies a non-null m, so m needs no check of its own here.
        if (carrying && m->IsBehaviourActive(*carrying)) {
            state = KitchenWorkerState::Carrying;
            order = carrying->CurrentOrder();
        } else if (cooking && m->IsBehaviourActive(*cooking)) {
            order = cooking->CurrentOrder();
            // The first match decides, so the order of these checks matters. A worker that lacks a
            // product but has not set off yet reports WaitingForOrder, not MissingProducts,
            // although the product's ID still appears in the missing list filled in below.
            if (!cooking->TargetCookingSpot())
                state = KitchenWorkerState::NoSpot;
            else if (cooking->IsCooking())
                state = KitchenWorkerState::Cooking;
            else if (!cooking->IsStartedToMovement())
                state = KitchenWorkerState::WaitingForOrder;
            else if (!cooking->MissingProducts().empty())
                state = KitchenWorkerState::MissingProducts;
            else
                state = KitchenWorkerState::WalkingToSpot;
            for (const ProductData* p : cooking->MissingProducts()) missing.push_back(p->ID);
        }
        const Vec3 p = worker->GetTransform().Position();
        Json entry;
        entry["name"] = worker->Owner().Name();
        entry["state"] = KitchenWorkerStateName(state);
        entry["order"] = order ? Json(order->ID) : Json();
        entry["missing"] = missing;
        // Read whether or not the cooking behaviour is active, so a worker that is carrying can
        // still show a cooking spot.
        const CookingSpot* spot = cooking ? cooking->TargetCookingSpot() : nullptr;
        entry["cookingSpot"] = spot ? Json(spot->Owner().Name()) : Json();
        entry["position"] = {p.x, p.y, p.z};
        list.push_back(std::move(entry));
    }
    return list;
}

// A bubble of the message strip: a picture and a line of text on a card that pops up.
MessageBubbleInfoLabel& BuildBubble(SceneObject& root, const std::string& text,
                                    const engine::ui::Sprite& picture, const Color& pictureBack) {
    // The root is the slot in the message strip and carries the label component. What is seen
    // hangs under a child with its own CanvasGroup, so fading the card leaves the slot's size and
    // position untouched.
    kit::Place(root, {0, 1}, {0, 0}, {440, 104});
    MessageBubbleInfoLabel& label = root.AddComponent<MessageBubbleInfoLabel>();
    SceneObject& bubble = kit::Node(root, "Message Bubble");
    auto& group = bubble.AddComponent<engine::ui::CanvasGroup>();
    // Two things hide a new bubble: this zero alpha and the inactive root. Activating the root
    // alone does not make it visible; the alpha has to be raised too.
    group.alpha = 0;
    group.blocksRaycasts = false;
    engine::ui::Image& card = kit::Box(bubble, "Bubble Card", Palette::Paper, UiTheme::Radius::Medium);
    card.Owner().Get<engine::ui::RectTransform>()->Stretch();
    card.shadowColor = Palette::Shadow;
    card.shadowOffset = {0, -5};
    card.shadowSoftness = 8;
    card.raycastTarget = false;
    engine::ui::Image& back = kit::Box(card.Owner(), "Picture Back", pictureBack, -1);
    kit::Place(back.Owner(), {0, 0.5f}, {12, 0}, {84, 84});
    back.raycastTarget = false;
    engine::ui::Image& image = kit::Box(back.Owner(), "Picture", Color::White(), 0);
    image.Owner().Get<engine::ui::RectTransform>()->Stretch();
    image.sprite = picture;
    image.preserveAspect = true;
    image.raycastTarget = false;
    Text& line = kit::Label(card.Owner(), "Message Text", text, Type::Body, Palette::Ink,
                            TextAnchor::MiddleLeft, true);
    // The picture covers 12 to 96 from the left; the text starts at 110 and ends at 428, which
    // leaves a margin of 12 in the 440-wide card.
    kit::Place(line.Owner(), {0, 0.5f}, {110, 0}, {318, 92});
    line.bestFit = true;
    label.image = &image;
    label.messageBubbleCanvasGroup = &group;
    root.SetActive(false);
    return label;
}

void BuildNoTableLabel(SceneObject& root) {
    BuildBubble(root, "No free table! Clear the trash off the tables.", engine::ui::Sprite(),
                Color::Hex(0xF6EBD2));
}

// Can be called with no trash spot and no UI in the scene: the spot is then null, the flags are
// false and the count is 0. With several trash spots it reports the first one found.
Json TrashDump() {
    Json out = Json::object();
    TrashSpot* spot = engine::FindFirst<TrashSpot>();
    out["spot"] = spot ? Json(spot->Owner().Name()) : Json();
    out["playerInside"] = spot && spot->IsPlayerInside();
    out["disposed"] = spot ? spot->DisposedCount() : 0;
    UIManager* ui = UIManager::ExistingInstance();
    engine::SceneObject* hint = ui ? ui->TrashInfoObject() : nullptr;
    out["hint"] = hint && hint->IsActive();
    // What could still be thrown away: loose table trash and every pack in the world.
    Json trash = Json::array();
    for (ServiceTrash* t : engine::Engine::Current().FindAll<ServiceTrash>())
        trash.push_back(t->Owner().Name());
    out["trash"] = trash;
    Json packs = Json::array();
    for (ProductsPack* p : engine::Engine::Current().FindAll<ProductsPack>())
        packs.push_back(p->Owner().Name());
    out["packs"] = packs;
    return out;
}

}  // namespace

void BuildRestaurantNotices(SceneObject& screen, UIManager& manager) {
    // Under the level pill: the bubbles stack down the left edge.
    SceneObject& strip = kit::Node(screen, "Message Bubble Info Labels");
    // The y offset goes down from the top edge: 20, then the header's height, then a gap of 24.
    // The strip is as wide as a bubble, and its 480 height holds four of them, 4 x 104 + 3 x 12 =
    // 452.
    kit::Place(strip, {0, 1}, {24, -(20 + UiTheme::HeaderHeight + 24)}, {440, 480});
    auto& column = strip.AddComponent<engine::ui::VerticalLayoutGroup>();
    column.spacing = 12;
    column.childControlWidth = false;
    column.childControlHeight = false;
    column.childForceExpandWidth = false;
    column.childForceExpandHeight = false;
    manager.MessageBubbleInfoLabelsScrollViewObject = &strip;
    SceneObject& kitchen = kit::Node(strip, "Kitchen Info Label");
    manager.kitchenInfoLabel = &BuildBubble(kitchen, "The kitchen is missing products! Stock the shelves.",
                                            kit::BurgerSprite(), Color::Hex(0xFFE1D6));
    // If the template cannot be instantiated, the manager's no-table label is simply left unset.
    if (SceneObject* noTable = engine::Instantiate(kNoTableLabelTemplate, &strip))
        manager.customerNoTableInfoLabel = noTable->Get<MessageBubbleInfoLabel>();

    // Over the key hints at the bottom, while the player stands in the trash area.
    engine::ui::Image& pill = kit::Box(screen, "Trash Info", Color::Hex(0x2F5D50, 0.92f), -1);
    kit::Place(pill.Owner(), {0.5f, 0}, {0, 96}, {760, 70});
    pill.raycastTarget = false;
    Text& hint =
        kit::Label(pill.Owner(), "Trash Info Text", "TRASH AREA \u2013 drop trash and empty packs here",
                   Type::Body, Palette::OnDark, TextAnchor::MiddleCenter, true);
    hint.wrap = false;
    hint.bestFit = true;
    pill.Owner().SetActive(false);
    manager.trashInfoObject = &pill.Owner();
}

void RegisterKitchen(engine::Engine& engine) {
    // The function stored here runs for each instance made, so every worker gets its own notices
    // and behaviours.
    engine.GetTemplates().Register(kKitchenWorkerTemplate, [](SceneObject& root) { BuildWorker(root); });
    engine.GetTemplates().Register(kNoTableLabelTemplate, [](SceneObject& root) { BuildNoTableLabel(root); });
    // Without the automation service the templates are still registered and just the dump sections
    // are left out.
    if (auto* automation = engine.Service<engine::Automation>()) {
        automation->AddDumpSection("workers", [] { return WorkersDump(); });
        automation->AddDumpSection("trash", [] { return TrashDump(); });
    }
}

void BuildKitchen(SceneObject& level) {
    if (SceneObject* area = FindIn(level, "Trash Area")) {
        TrashSpot& spot = area->AddComponent<TrashSpot>();
        // The bin is optional: without it the trash spot still works as an area but gets no
        // outline to light up.
        if (SceneObject* bin = FindIn(level, "Trash Bin")) {
            auto& outline = bin->AddComponent<engine::Outline>();
            outline.color = Color::Hex(0x7BE38F);
            outline.width = 0.03f;
            spot.outline = &outline;
        }
    } else {
        engine::Log::Warning("Level has no trash area: trash cannot be thrown away", level.Name());
    }
    for (int i = 1; i <= kCookingSpots; ++i) {
        const std::string n = std::to_string(i);
        SceneObject* marker = FindIn(level, "Cooking Spot " + n);
        if (!marker) {
            engine::Log::Warning("Level has no cooking spot " + n + ": one worker fewer", level.Name());
            // A missing marker costs one worker, and the loop goes on to the next number.
            continue;
        }
        CookingSpot& spot = marker->AddComponent<CookingSpot>();
        // The marker serves both as the cooking spot and as the point to interact from.
        spot.interactPoint = marker;
        SceneObject* start = FindIn(level, "Kitchen Worker Point " + n);
        // With no start point of its own, the worker begins at its cooking marker.
        const engine::Transform& at = (start ? start : marker)->GetTransform();
        SceneObject* worker =
            engine::Instantiate(kKitchenWorkerTemplate, &level, at.Position(), at.Rotation());
        if (!worker) continue;
        worker->SetName("Kitchen Worker " + n);
        // The stroll is centred on the cooking marker, not on the start point, so the 0.5 to 1.5
        // range from BuildWorker is measured around the stove even when the worker starts
        // elsewhere. The direct use of Get<KitchenWorker>() relies on BuildWorker having added
        // that component to the root.
        if (BehaviourManager* m = worker->Get<KitchenWorker>()->GetBehaviourManager())
            if (auto* wander = m->GetABehaviour<RandomlyWalkAroundBehaviour>("RandomlyWalkAroundBehaviour"))
                wander->SetMovementCenterPoint(marker);
    }
}

}  // namespace game
