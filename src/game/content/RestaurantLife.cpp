/*
 * Puts the day clock and the customers into the game scene and opens them to the automation
 * driver. A script command passes through two stages: a check function validates its words and
 * rewrites the arguments, then an action function runs on those arguments and trusts their count.
 * The dump functions look up the live objects at each call and turn their state into JSON, with
 * empty or null values where something is absent. Building needs the game manager object first,
 * and the gameplay header for the clock's display.
 */
#include "game/content/RestaurantLife.h"

#include <string>

#include "engine/automation/Automation.h"
#include "engine/automation/Script.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneObject.h"
#include "engine/render/Light.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"
#include "game/behaviours/Behaviour.h"
#include "game/behaviours/BehaviourManager.h"
#include "game/content/CustomerTemplates.h"
#include "game/content/GameScene.h"
#include "game/content/ScreensKit.h"
#include "game/core/GameManager.h"
#include "game/core/LevelController.h"
#include "game/core/SavedKeyAid.h"
#include "game/daytime/DayTimeManager.h"
#include "game/daytime/DayTimeUIManager.h"
#include "game/restaurant/CashierLine.h"
#include "game/restaurant/Customer.h"
#include "game/restaurant/CustomersManager.h"
#include "game/restaurant/JourneyLevel.h"
#include "game/restaurant/ServiceLine.h"
#include "game/restaurant/Table.h"
#include "game/ui/UiTheme.h"

namespace game {
namespace {

using engine::Json;
using engine::SceneObject;
using Palette = UiTheme::Palette;
using Type = UiTheme::Type;

// Searched for at each call instead of being kept, so a dump taken after a scene change does not
// use a pointer into the old scene.
DayTimeManager* Day() {
    return engine::FindFirst<DayTimeManager>();
}

// Null has two causes here: no game manager exists, or its customers manager has not been set.
CustomersManager* Customers() {
    GameManager* game = GameManager::ExistingInstance();
    return game ? game->customersManager.Get() : nullptr;
}

// Without a day manager the section is an empty object, so a reader must test that a key is there
// before using it.
Json DayDump() {
    Json day = Json::object();
    const DayTimeManager* manager = Day();
    if (!manager) return day;
    day["started"] = manager->IsInitialized();
    day["dayNo"] = manager->DayNo;
    day["dayName"] = DayTimeUIManager::DayName(manager->DayNo);
    day["hour"] = manager->Clock.Hour;
    day["minute"] = manager->Clock.Minute;
    day["clock"] = DayTimeUIManager::ClockText(manager->Clock.Hour, manager->Clock.Minute);
    day["night"] = !manager->IsInDayTime();
    const engine::Light* light =
        manager->DirectionalLight() ? manager->DirectionalLight() : engine::Light::Main();
    // Null says that no light was found, which keeps that case apart from a light whose intensity
    // is 0.
    day["lightIntensity"] = light ? Json(light->intensity) : Json();
    const DayTimeUIManager* ui = manager->uiManager.Get();
    const SceneObject* button = ui ? ui->finishTheDayButton.Get() : nullptr;
    // False also when the display or its button is missing, not just when the button is hidden.
    day["finishButtonShown"] = button && button->IsActive();
    return day;
}

// The line the customer holds a place in, and the place.
std::pair<const CharacterLine*, int> PlaceOf(const Customer& customer) {
    // Holding a pointer to a line is not enough; the line itself must list the customer. The
    // service line is asked first, so it wins if both should list the same customer.
    if (const ServiceLine* line = customer.GetServiceLine(); line && line->IsCharacterInLine(customer))
        return {line, line->IndexOf(customer)};
    if (const CashierLine* line = customer.GetCashierLine(); line && line->IsCharacterInLine(customer))
        return {line, line->IndexOf(customer)};
    // Index 0 is a real place, so -1 marks a customer who stands in no line.
    return {nullptr, -1};
}

Json CustomersDump() {
    Json list = Json::array();
    for (Customer* customer : Customer::All()) {
        const engine::Vec3 p = customer->GetTransform().Position();
        Json behaviours = Json::array();
        // A customer may have no behaviour manager, and a reference may have lost its target. Both
        // are passed over, so the list holds just the live behaviours, in the manager's order.
        if (BehaviourManager* m = customer->GetBehaviourManager())
            for (const auto& ref : m->ActiveBehaviours())
                if (const Behaviour* b = ref.Get()) behaviours.push_back(b->ID);
        const auto [line, place] = PlaceOf(*customer);
        Json entry;
        entry["name"] = customer->Owner().Name();
        entry["template"] = customer->templateName;
        entry["state"] = CustomerStateName(customer->State());
        // The journey's own step: the last one started that is still running.
        entry["behaviour"] = behaviours.empty() ? Json() : behaviours.back();
        entry["behaviours"] = behaviours;
        entry["position"] = {p.x, p.y, p.z};
        // Null here goes together with a place of -1, as both come from the same PlaceOf result.
        entry["line"] = line ? Json(line->Owner().Name()) : Json();
        entry["place"] = place;
        entry["secondsInState"] = customer->SecondsInState();
        list.push_back(std::move(entry));
    }
    return list;
}

// No level in play gives an empty list, the same answer as a level without tables.
Json TablesDump() {
    Json list = Json::array();
    LevelController* level = journey::Level();
    if (!level) return list;
    for (const auto& ref : level->Tables()) {
        const Table* table = ref.Get();
        if (!table) continue;
        // Each seat: "free", "taken" by a customer, or "trash" left behind; `by` names what holds it.
        Json seats = Json::array(), holders = Json::array();
        // Entries follow the order of the table's own seats. A table with one customer and one
        // empty seat gives the states "taken" and "free", and the holders are that customer's name
        // and null.
        for (const auto& seat : table->AssignedCharacters()) {
            Json entry;
            entry["state"] = !seat ? "free" : seat->Get<Customer>() ? "taken" : "trash";
            entry["by"] = seat ? Json(seat->Name()) : Json();
            seats.push_back(entry);
            // The same names again as a flat array, so holders[i] belongs to seats[i].
            holders.push_back(entry["by"]);
        }
        Json entry;
        entry["name"] = table->Owner().Name();
        entry["available"] = table->IsAvailable();
        entry["seats"] = seats;
        entry["holders"] = holders;
        list.push_back(std::move(entry));
    }
    return list;
}

// Everything after the first `words` words of the line, as written (quotes and all).
std::string RestOfLine(const std::string& text, int words) {
    // Each round skips blanks and then one word, which leaves the position on the blank after it;
    // the verb counts as a word. For "line leave Front Desk" and 2 words it stops at 4, then at
    // 10, and the rest from 11 is "Front Desk".
    std::size_t at = 0;
    for (int i = 0; i < words; ++i) {
        at = text.find_first_not_of(" \t", at);
        if (at == std::string::npos) return {};
        at = text.find_first_of(" \t", at);
        // The word just passed runs to the end of the text, so nothing can follow it.
        if (at == std::string::npos) return {};
    }
    const std::size_t begin = text.find_first_not_of(" \t", at);
    if (begin == std::string::npos) return {};
    // Cannot fail, because a character that is not blank was found just above. Cutting here drops
    // trailing blanks but keeps those inside the value.
    const std::size_t end = text.find_last_not_of(" \t");
    return text.substr(begin, end - begin + 1);
}

// An empty result means the command is accepted; other text is the message to show. After "set"
// there are exactly three arguments, which lets PrefAction read the third one directly.
std::string CheckPref(engine::ScriptCommand& c) {
    const char* usage = "usage: pref set KEY VALUE | pref delete KEY";
    if (c.args.empty()) return usage;
    if (c.args[0] == "set") {
        // More than three words are fine, as a value may contain blanks; fewer means that the key
        // or the value is missing.
        if (c.args.size() < 3) return usage;
        // The value is the rest of the line as written, so JSON text keeps its quotes.
        c.args = {"set", c.args[1], RestOfLine(c.text, 3)};
        return {};
    }
    if (c.args[0] == "delete") return c.args.size() == 2 ? std::string() : usage;
    return usage;
}

// Relies on CheckPref having run: it indexes the arguments without testing their count and treats
// whatever is not "set" as a delete.
engine::CommandOutcome PrefAction(const engine::ScriptCommand& c) {
    const std::string error =
        c.args[0] == "set" ? WriteSavedKey(c.args[1], c.args[2]) : DeleteSavedKey(c.args[1]);
    if (!error.empty()) return engine::CommandOutcome::Fail(error);
    engine::Log::Info(c.args[0] == "set" ? "Saved " + c.args[1] + " = " + c.args[2] : "Deleted " + c.args[1]);
    return engine::CommandOutcome::Done();
}

// NAME may contain blanks, so it is taken from the raw line and stored as one argument for
// LineAction to compare.
std::string CheckLine(engine::ScriptCommand& c) {
    if (c.args.size() < 2 || c.args[0] != "leave") return "usage: line leave NAME";
    c.args = {"leave", RestOfLine(c.text, 2)};
    return {};
}

// Sends off the character at the front of the named line. Cashier lines are searched before
// service lines, so a name used by both kinds finds the cashier line. The name must match exactly,
// including upper and lower case.
engine::CommandOutcome LineAction(const engine::ScriptCommand& c) {
    LevelController* level = journey::Level();
    if (!level) return engine::CommandOutcome::Fail("no level in play");
    const std::string& name = c.args[1];
    for (const auto& ref : level->CashierLines()) {
        CashierLine* line = ref.Get();
        if (!line || line->Owner().Name() != name) continue;
        if (line->CharactersAssignedToLine().empty()) return engine::CommandOutcome::Fail(name + " is empty");
        // The cast gives null both for an entry whose object is gone and for a character that is
        // not a customer, so one test covers the two cases.
        auto* customer = dynamic_cast<Customer*>(line->CharactersAssignedToLine().front().Get());
        if (!customer) return engine::CommandOutcome::Fail("the front of " + name + " is not a customer");
        customer->LeaveFromCashierLineAfterOrderDecline();
        return engine::CommandOutcome::Done();
    }
    for (const auto& ref : level->ServiceLines()) {
        ServiceLine* line = ref.Get();
        if (!line || line->Owner().Name() != name) continue;
        if (line->CharactersAssignedToLine().empty()) return engine::CommandOutcome::Fail(name + " is empty");
        auto* customer = dynamic_cast<Customer*>(line->CharactersAssignedToLine().front().Get());
        if (!customer) return engine::CommandOutcome::Fail("the front of " + name + " is not a customer");
        // Here the line is told of the departure before the customer is sent away, in two steps;
        // the cashier branch makes a single call on the customer instead.
        line->ACharacterLeavedFromLine(*customer);
        customer->SendAway();
        return engine::CommandOutcome::Done();
    }
    return engine::CommandOutcome::Fail("no line called " + name);
}

DayTimeUIManager& BuildDayClock(SceneObject& header) {
    engine::ui::Image& card = kit::Box(header, "Day Clock", Palette::Pill, UiTheme::Radius::Medium);
    kit::Place(card.Owner(), {0.5f, 1}, {0, -UiTheme::HeaderTop},
               {UiTheme::DayClockWidth, UiTheme::HeaderHeight});
    // Decoration should not take pointer hits, so presses on the pill go on to whatever lies
    // behind it.
    card.raycastTarget = false;
    DayTimeUIManager& ui = card.Owner().AddComponent<DayTimeUIManager>();
    engine::ui::Text& day =
        kit::Label(card.Owner(), "Day Text", "MONDAY", Type::Caption - 4, engine::Color(1, 1, 1, 0.75f),
                   engine::ui::TextAnchor::MiddleCenter, true);
    kit::Place(day.Owner(), {0.5f, 1}, {0, -6}, {240, 28});
    day.wrap = false;
    engine::ui::Text& clock = kit::Label(card.Owner(), "Clock Text", "08:00", Type::Heading - 6,
                                         Palette::OnDark, engine::ui::TextAnchor::MiddleCenter, true);
    kit::Place(clock.Owner(), {0.5f, 0}, {0, 4}, {240, 50});
    clock.wrap = false;
    // The click callback may outlive the display. A tracked reference turns null in that case,
    // where a captured C++ reference would dangle.
    engine::Ref<DayTimeUIManager> ref(&ui);
    engine::ui::Button& finish = kit::MakeButton(card.Owner(), "Finish The Day Button", "FINISH THE DAY",
                                                 kit::ButtonStyle::Accent, [ref] {
                                                     if (DayTimeUIManager* display = ref.Get())
                                                         display->OnClickFinishTheDayButton();
                                                 });
    // Anchored to the card's lower edge and hung under it: the button covers 16 to 80 below the
    // card, given its height of 64.
    kit::Place(finish.Owner(), {0.5f, 0}, {0, -80}, {300, 64});
    // Starts hidden apart from the card, so showing the card does not bring the button with it.
    // DayDump reports this state.
    finish.Owner().SetActive(false);
    ui.dayText = &day;
    ui.clockText = &clock;
    ui.finishTheDayButton = &finish.Owner();
    // Shown when the clock starts.
    card.Owner().SetActive(false);
    return ui;
}

}  // namespace

void RegisterRestaurantScriptVerbs() {
    engine::AddScriptVerb("pref", CheckPref);
    engine::AddScriptVerb("line", CheckLine);
}

// The verbs are registered before the service is looked up, so scripts can still be parsed when
// there is no automation; the actions and dump sections are skipped then.
void RegisterRestaurantLife(engine::Engine& engine) {
    RegisterRestaurantScriptVerbs();
    auto* automation = engine.Service<engine::Automation>();
    if (!automation) return;
    automation->SetAction("pref", PrefAction);
    automation->SetAction("line", LineAction);
    // The callbacks capture nothing and find their objects when a dump is taken, so they can be
    // registered before a scene exists.
    automation->AddDumpSection("day", [] { return DayDump(); });
    automation->AddDumpSection("customers", [] { return CustomersDump(); });
    automation->AddDumpSection("tables", [] { return TablesDump(); });
    // Gives 0 without a customers manager, so a 0 alone does not prove that one is running.
    automation->AddDumpSection("stuckRemoved", [] {
        const CustomersManager* manager = Customers();
        return Json(manager ? manager->StuckRemovedCount() : 0);
    });
}

// The header is found by a path of object names that Screens.cpp gives out, so renaming one of
// them there loses the clock display. That costs a warning, while the day and the customers are
// still built.
void BuildRestaurantLife(engine::Scene& scene) {
    SceneObject* managerObject = GameManagerObject(scene);
    if (!managerObject) {
        engine::Log::Error("No game manager to put the day and the customers under");
        return;
    }
    DayTimeManager& day =
        scene.CreateObject("Day Time Manager", managerObject).AddComponent<DayTimeManager>();
    CustomersManager& customers =
        scene.CreateObject("Customers Manager", managerObject).AddComponent<CustomersManager>();
    customers.dayTimeManager = &day;
    customers.customerPrefabs = CustomerTemplateNames();
    // Customers() reads this pointer; left unset, the "stuckRemoved" section would report 0
    // throughout.
    if (GameManager* game = managerObject->Get<GameManager>()) game->customersManager = &customers;
    // In the header's row, so it shrinks with the pills beside it.
    if (SceneObject* header = scene.FindByPath("Main Canvas/Gameplay Screen/Header"))
        day.uiManager = &BuildDayClock(*header);
    else
        engine::Log::Warning("No gameplay header for the day clock");
}

}  // namespace game
