/*
 * Gives automation scripts a way to put objects into the world and hold keys down, and reports
 * what the player aims at, what is held and what the shelves carry. RegisterHands ties these
 * functions to the engine's automation service by name. Spawning turns a name into a template,
 * picks a position and instantiates it; holding queues a key press now and its release for later.
 * The dump functions keep no state: each looks the player or level up again when called, and
 * reports null or empty values where there is none.
 */
#include "game/content/HandsRegistration.h"

#include <cmath>
#include <string>

#include "engine/automation/Automation.h"
#include "engine/core/Engine.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/resources/Json.h"
#include "game/core/GlobalScriptableObjectsManager.h"
#include "game/core/HoldableObject.h"
#include "game/core/InteractableObject.h"
#include "game/core/LevelController.h"
#include "game/core/LevelManager.h"
#include "game/furniture/FurniturePack.h"
#include "game/player/Player.h"
#include "game/player/PlayerInterarctionManager.h"
#include "game/player/PlayerObjectHoldManager.h"
#include "game/products/ProductObject.h"
#include "game/products/ProductsPack.h"
#include "game/products/ProductsShelf.h"

namespace game {
namespace {

using engine::CommandOutcome;
using engine::Json;

// The scene object that marks where a spawn without coordinates lands.
// BuildFurniturePlacementBounds uses the same name as its default fallback point.
constexpr const char* kDeliveryPoint = "Delivery Point";

Player* FindPlayer() {
    return engine::FindFirst<Player>();
}

// Keeps three decimals: 0.12345 becomes 123.45, rounds to 123 and comes back as 0.123. Widening to
// double first keeps float noise out of the printed number.
double Rounded(float value) {
    return std::round(static_cast<double>(value) * 1000.0) / 1000.0;
}

// The pack template of a product or furniture ID, or a template by its name (product IDs and product
// templates may share a name: the ID wins, since a pack is what arrives).
std::string PackTemplateFor(const std::string& name) {
    // A matching product ends the search even if its pack name is empty; SpawnAction then reports
    // the name as unknown.
    if (GlobalScriptableObjectsManager* catalogue = GlobalScriptableObjectsManager::Instance())
        if (ProductData* product = catalogue->FindProductData(name)) return product->PackPrefab;
    if (GlobalScriptableObjectsManager* catalogue = GlobalScriptableObjectsManager::Instance())
        if (FurnitureData* furniture = catalogue->FindFurnitureData(name)) return furniture->PackPrefab;
    // Does not depend on the catalogue, so plain template names work without one.
    if (engine::Engine::Current().GetTemplates().Has(name)) return name;
    // An empty string means nothing matched, and SpawnAction tests for exactly that.
    return {};
}

// Builds the named object at the given coordinates, or at the delivery point when there are none.
// The command must carry the name as its first argument.
CommandOutcome SpawnAction(const engine::ScriptCommand& command) {
    const std::string templateName = PackTemplateFor(command.args.at(0));
    if (templateName.empty())
        return CommandOutcome::Fail("no template or product called " + command.args.at(0));
    engine::Vec3 position{0.0f};
    // Exactly three numbers make a position; with any other count, two for instance, the delivery
    // point is used.
    if (command.numbers.size() == 3) {
        position = {static_cast<float>(command.numbers[0]), static_cast<float>(command.numbers[1]),
                    static_cast<float>(command.numbers[2])};
    } else {
        engine::SceneObject* point = engine::Engine::Current().FindObject(kDeliveryPoint);
        if (!point) return CommandOutcome::Fail("no delivery point in the scene; give X Y Z");
        position = point->GetTransform().Position();
        // Packs already waiting there: the new one goes on top of them.
        int waiting = 0;
        for (ProductsPack* pack : engine::FindAll<ProductsPack>())
            if (glm::distance(pack->GetTransform().Position(), position) < 0.6f) ++waiting;
        // With nothing waiting the pack starts 0.02 above the marker; with two waiting, 0.02 +
        // 0.25 * 2 puts it 0.52 above.
        position.y += 0.02f + 0.25f * static_cast<float>(waiting);
    }
    engine::SceneObject* spawned = engine::Instantiate(templateName, nullptr, position);
    // A name that resolved can still fail to build, so the result is tested separately.
    if (!spawned) return CommandOutcome::Fail("could not build " + templateName);
    return CommandOutcome::Done();
}

// Presses the key at once and returns an outcome that waits before letting it go. Both failure
// checks come before the press, so a failed command leaves no key down.
CommandOutcome HoldAction(const engine::ScriptCommand& command) {
    engine::InputSystem* input = engine::Input::System();
    if (!input) return CommandOutcome::Fail("no input service");
    const auto key = engine::KeyCodeFromName(command.args.at(0));
    if (!key) return CommandOutcome::Fail("unknown key: " + command.args.at(0));
    input->QueueKey(*key, true);
    // The wait counts real frame time; game time runs slower or faster by the time scale.
    const float scale = engine::Time::TimeScale();
    // A hold of 3 game seconds takes 1.5 real seconds at time scale 2 and 6 at scale 0.5. At scale
    // 0 the number is used as it stands, which avoids dividing by zero. The scale is read once, so
    // a change during the hold does not alter the wait.
    const double seconds = scale > 0.0f ? command.number / scale : command.number;
    CommandOutcome outcome = CommandOutcome::Seconds(seconds);
    // The key code is copied into the callback because the local optional is gone by the time it
    // runs. The input system is captured as a plain pointer and must still exist then.
    outcome.then = [input, k = *key] { input->QueueKey(k, false); };
    return outcome;
}

// The same five keys are written whether or not there is a target: without one, the target, object
// and mode are null. Progress and performing depend only on the interaction manager, and fall back
// to 0 and false without it.
Json InteractionDump() {
    Player* player = FindPlayer();
    PlayerInterarctionManager* interaction = player ? player->PlayerInterarctionManager.Get() : nullptr;
    Json out = Json::object();
    InteractableObject* target = interaction ? interaction->TargetedInteractableObject() : nullptr;
    out["target"] = target ? Json(target->DisplayName()) : Json(nullptr);
    out["object"] = target ? Json(target->Owner().Name()) : Json(nullptr);
    out["mode"] = target ? Json(target->IsHoldToInteract() ? "hold" : "tap") : Json(nullptr);
    out["progress"] = interaction ? Rounded(interaction->HoldProgress()) : 0.0;
    out["performing"] = interaction ? interaction->IsInteractPerforming() : false;
    return out;
}

Json HeldDump() {
    Player* player = FindPlayer();
    PlayerObjectHoldManager* hold = player ? player->PlayerObjectHoldManager.Get() : nullptr;
    HoldableObject* held = hold ? hold->CurrentHoldingObject() : nullptr;
    // Empty hands, or no player at all, make the whole section null rather than an empty object.
    if (!held) return nullptr;
    Json out = Json::object();
    const InteractableObject* interactable = held->Get<InteractableObject>();
    // Falls back to the scene object's name when there is no interactable or its display name is
    // empty.
    out["name"] = interactable && !interactable->DisplayName().empty() ? interactable->DisplayName()
                                                                       : held->Owner().Name();
    if (ProductsPack* pack = held->Get<ProductsPack>()) {
        out["kind"] = "products pack";
        out["opened"] = pack->IsOpened();
        Json products = Json::array();
        // Empty entries are skipped, so the list holds only products that are present.
        for (const auto& product : pack->Products())
            if (product) products.push_back(product->ID());
        out["products"] = std::move(products);
    } else if (const FurniturePack* furniturePack = held->Get<FurniturePack>()) {
        out["kind"] = "furniture pack";
        out["opened"] = furniturePack->IsOpened();
    } else {
        // Anything that is neither kind of pack gets no "opened" key, so readers should look at
        // "kind" first.
        out["kind"] = "object";
    }
    return out;
}

Json ShelvesDump() {
    Json out = Json::array();
    // Found in the scene, not through the game manager's accessor: the dump at the end of a run comes
    // after the accessors have let go at quit.
    LevelManager* levels = engine::FindFirst<LevelManager>();
    LevelController* level = levels ? levels->currentLevel.Get() : nullptr;
    // Without a level the section is an empty list, not null.
    if (!level) return out;
    for (const auto& ref : level->ProductsShelves()) {
        const ProductsShelf* shelf = ref.Get();
        // The level's list may hold references that no longer resolve; those shelves are left out.
        if (!shelf) continue;
        Json entry = Json::object();
        entry["id"] = shelf->Id();
        // The full path, unlike the bare names in the other sections, tells apart shelves whose
        // objects share a name.
        entry["object"] = shelf->Owner().Path();
        entry["products"] = shelf->ProductIDs();
        out.push_back(std::move(entry));
    }
    return out;
}

}  // namespace

void RegisterHands(engine::Engine& engine) {
    engine::Automation* automation = engine.Service<engine::Automation>();
    // Without the automation service there is nothing to serve, and the game runs without these
    // actions and sections.
    if (!automation) return;
    automation->SetAction("spawn", SpawnAction);
    automation->SetAction("hold", HoldAction);
    automation->AddDumpSection("interaction", InteractionDump);
    automation->AddDumpSection("held", HeldDump);
    automation->AddDumpSection("shelves", ShelvesDump);
}

}  // namespace game
