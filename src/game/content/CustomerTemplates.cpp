/*
 * Defines the kinds of customer and turns each record into a spawnable template and a portrait
 * request. One static list drives both, so a new entry gets its template, its name in the list of
 * names and its portrait together. When a template is built, the root gets the customer component,
 * then a walking body, the payment props and points, and last a manager object with one child per
 * behaviour. Template and portrait meet through a shared key: the customer's sprite is named with
 * the key its icon is requested under.
 */
#include "game/content/CustomerTemplates.h"

#include "engine/animation/Animator.h"
#include "engine/animation/CharacterRig.h"
#include "engine/core/Engine.h"
#include "engine/core/SceneObject.h"
#include "engine/navigation/NavAgent.h"
#include "engine/physics/Collider.h"
#include "engine/render/IconService.h"
#include "engine/render/MeshBuilder.h"
#include "engine/render/MeshRenderer.h"
#include "game/behaviours/AnimatorHandler.h"
#include "game/behaviours/BehaviourManager.h"
#include "game/behaviours/CharacterHealthController.h"
#include "game/behaviours/MoveToTargetPointBehaviour.h"
#include "game/behaviours/RandomlyWalkAroundBehaviour.h"
#include "game/content/LevelBuilder.h"
#include "game/restaurant/Customer.h"
#include "game/restaurant/InteractWithCashierLineBehaviour.h"
#include "game/restaurant/InteractWithServiceLineBehaviour.h"
#include "game/restaurant/InteractWithTableToEatBehaviour.h"
#include "game/restaurant/LeaveFromBuildingBehaviour.h"

namespace game {
namespace {

using engine::Color;
using engine::SceneObject;
using engine::Vec3;

CharacterLook CasualLook() {
    CharacterLook look;
    look.skin = Color::Hex(0xD09A70);
    look.hair = Color::Hex(0x2B1B12);
    look.hairStyle = 0;  // short
    look.shirt = Color::Hex(0xE0533D);
    look.trousers = Color::Hex(0x3D5A80);  // jeans
    look.shoes = Color::Hex(0xEEEEEE);
    look.bodyWidth = 0.9f;
    look.height = 0.96f;
    return look;
}

CharacterLook OfficeLook() {
    CharacterLook look;
    look.skin = Color::Hex(0xF2D0B4);
    look.hair = Color::Hex(0xE2C27A);
    look.hairStyle = 1;  // long
    look.shirt = Color::Hex(0xF2F2EA);
    look.coat = true;
    look.coatColor = Color::Hex(0x2E3A4F);
    look.trousers = Color::Hex(0x283845);
    look.shoes = Color::Hex(0x5A3A22);
    look.bodyWidth = 1.15f;
    look.height = 1.05f;
    return look;
}

// Searches the whole hierarchy under root and returns the first object visited with that name, or
// null. Later objects of the same name are ignored.
SceneObject* Bone(SceneObject& root, const char* name) {
    SceneObject* found = nullptr;
    root.ForEachInHierarchy([&](SceneObject& o) {
        if (!found && o.Name() == name) found = &o;
    });
    return found;
}

// Makes a prop that starts hidden in the hand. The size is set as the scale of a child model, so
// the prop object itself keeps its own scale and can be switched on or moved without regard to the
// box's proportions.
SceneObject& HeldProp(SceneObject& hand, const char* name, const Vec3& size, const Color& color) {
    SceneObject& prop = engine::CreateObject(name, &hand);
    prop.GetTransform().SetLocalPosition({0, -0.08f, 0.06f});
    SceneObject& model = engine::CreateObject(std::string(name) + " Model", &prop);
    model.GetTransform().SetLocalScale(size);
    auto& renderer = model.AddComponent<engine::MeshRenderer>(engine::SharedMesh(engine::Primitive::Box),
                                                              engine::Material{});
    renderer.material.color = color;
    renderer.material.name = name;
    prop.SetActive(false);
    return prop;
}

// Puts the behaviour on its own child object named id. Type and id are passed separately, so
// renaming one means updating the other and any call that uses the id as a string.
template <class T>
T& AddBehaviour(SceneObject& managerObject, const char* id) {
    return engine::CreateObject(id, &managerObject).AddComponent<T>();
}

void BuildCustomer(SceneObject& root, const CustomerTemplateInfo& info) {
    auto& customer = root.AddComponent<Customer>();
    // The id starts out equal to the template name, so two customers built from one template begin
    // with the same id.
    customer.id = info.templateName;
    customer.templateName = info.templateName;
    customer.profileSprite.name = CustomerPortraitKey(info.templateName);

    // The body has to be built before the next line, which uses the root's NavAgent without a null
    // check. The agent's area mask is then set to the one for customers.
    SceneObject& body = BuildWalkingBody(root, info.look, 2.0f);
    root.Get<engine::NavAgent>()->areaMask = LevelBuilder::CustomerAreaMask();
    // Without a bone of this name the customer is still built, but its cash and card groups stay
    // unset.
    if (SceneObject* hand = Bone(body, "HandR")) {
        customer.cashGroup = &HeldProp(*hand, "Cash", {0.14f, 0.015f, 0.07f}, Color::Hex(0x6FAE5A));
        customer.cardGroup = &HeldProp(*hand, "Card", {0.085f, 0.006f, 0.055f}, Color::Hex(0x2D6CDF));
    }
    SceneObject& payment = engine::CreateObject("Payment Extend Point", &root);
    payment.GetTransform().SetLocalPosition({0.15f, 1.15f, 0.5f});
    customer.paymentExtendPoint = &payment;
    SceneObject& tray = engine::CreateObject("Service Spawn Point", &root);
    tray.GetTransform().SetLocalPosition({0, 1.0f, 0.42f});
    customer.serviceSpawnPoint = &tray;

    SceneObject& managerObject = engine::CreateObject("BehaviourManager", &root);
    auto& manager = managerObject.AddComponent<BehaviourManager>();
    manager.character = &customer;
    AddBehaviour<InteractWithCashierLineBehaviour>(managerObject, "InteractWithCashierLineBehaviour");
    AddBehaviour<InteractWithServiceLineBehaviour>(managerObject, "InteractWithServiceLineBehaviour");
    AddBehaviour<InteractWithTableToEatBehaviour>(managerObject, "InteractWithTableToEatBehaviour");
    AddBehaviour<LeaveFromBuildingBehaviour>(managerObject, "LeaveFromBuildingBehaviour");
    AddBehaviour<LeaveFromCashierLineBehaviour>(managerObject, "LeaveFromCashierLineBehaviour");
    // Created before the wandering behaviour, which needs its address for the list of behaviours
    // that block it.
    auto& move = AddBehaviour<MoveToTargetPointBehaviour>(managerObject, "MoveToTargetPointBehaviour");
    // On its place in a line, or beside its seat, it takes the point's facing: towards the counter or
    // the table.
    move.rotateAfterReachThePosition = true;
    move.IsRepeatable = true;
    auto& wander = AddBehaviour<RandomlyWalkAroundBehaviour>(managerObject, "RandomlyWalkAroundBehaviour");
    // Walking to a line point, a seat or the exit ends the wandering, and keeps it from starting.
    wander.dontStartIfTheseBehavioursAreActive.emplace_back(&move);
    // The block list above covers wandering that has yet to start; this subscription stops
    // wandering already under way when a move begins. The string must match the id given to
    // AddBehaviour. The handler holds a Ref, so it does nothing if the manager is gone.
    engine::Ref<BehaviourManager> managerRef(&manager);
    move.OnStarted.Subscribe([managerRef] {
        if (BehaviourManager* m = managerRef.Get()) m->StopABehaviour("RandomlyWalkAroundBehaviour");
    });
}

}  // namespace

const std::vector<CustomerTemplateInfo>& CustomerTemplates() {
    // The template and portrait callbacks keep references to these records and may run long after
    // registration. They stay valid because the list is static and isn't changed after it is
    // built; a local or growing list would leave them dangling.
    static const std::vector<CustomerTemplateInfo> templates = {
        {"Casual Customer", CasualLook()},
        {"Office Customer", OfficeLook()},
    };
    return templates;
}

std::vector<std::string> CustomerTemplateNames() {
    std::vector<std::string> names;
    for (const CustomerTemplateInfo& info : CustomerTemplates()) names.emplace_back(info.templateName);
    return names;
}

// The one place the key is formed: "Casual Customer" gives "Portrait Casual Customer". The
// customer's sprite and the icon request both call it, so they can't drift apart.
std::string CustomerPortraitKey(const std::string& templateName) {
    return "Portrait " + templateName;
}

void RegisterCustomerTemplates(engine::Engine& engine) {
    for (const CustomerTemplateInfo& info : CustomerTemplates())
        engine.GetTemplates().Register(info.templateName,
                                       [&info](SceneObject& root) { BuildCustomer(root, info); });
}

void RequestCustomerPortraits(engine::Engine& engine) {
    engine::IconService* icons = engine.Service<engine::IconService>();
    // With no icon service nothing is requested, though customers still carry the portrait key as
    // their sprite name.
    if (!icons) return;
    engine::IconFraming portrait;
    portrait.size = 128;
    portrait.viewDirection = {0.3f, -0.12f, -1.0f};  // from the front: characters face +Z
    portrait.cropBottom = 0.76f;
    portrait.padding = 1.0f;
    portrait.background = Color::Hex(0xF6EBD2);
    for (const CustomerTemplateInfo& info : CustomerTemplates())
        icons->RequestIcon(
            CustomerPortraitKey(info.templateName),
            [&info](SceneObject& root) {
                // The portrait model is just bones and look, without the agent, props or
                // behaviours of a real customer. It is dressed from the same record, so both show
                // the same figure.
                engine::CharacterRig::BuildDefaultBones(root);
                DressCharacter(root, info.look);
            },
            portrait);
}

}  // namespace game
