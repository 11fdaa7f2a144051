/*
 * Sets up the UI service and screen templates, and lets automation scripts press UI objects by
 * name and read back what is showing. RegisterUi hands ClickAction and UiDump to the automation
 * service. A click resolves its name to an object, checks that it can be pressed, then queues a
 * press at the checked point; the dump only reads state.
 */
#include "game/content/UiRegistration.h"

#include "engine/automation/Automation.h"
#include "engine/core/Engine.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneObject.h"
#include "engine/resources/Json.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiSystem.h"
#include "game/content/Screens.h"
#include "game/ui/UIPanel.h"

namespace game {
namespace {

using engine::CommandOutcome;
using engine::Json;

// The object a script names: a path ("Main Canvas/Settings Panel/Close Settings Button") or a name; of
// several objects with that name, one that can be clicked now, else one that shows, else the first.
engine::SceneObject* FindNamed(engine::Engine& engine, engine::ui::UiSystem& ui, const std::string& name) {
    // A slash always means a path, so an object with a slash in its own name can't be found by
    // that name alone.
    if (name.find('/') != std::string::npos) return engine.FindObject(name);
    std::vector<engine::SceneObject*> matches;
    for (engine::Scene* scene : engine.LoadedScenes())
        for (engine::SceneObject* root : scene->Roots())
            root->ForEachInHierarchy([&](engine::SceneObject& o) {
                if (o.Name() == name) matches.push_back(&o);
            });
    if (matches.empty()) return nullptr;
    for (engine::SceneObject* o : matches)
        if (ui.CheckClickable(*o).ok) return o;
    // Still returns an object when none is clickable, so that ClickAction can report why the click
    // is refused instead of claiming the name doesn't exist.
    for (engine::SceneObject* o : matches)
        if (o->IsActive()) return o;
    return matches.front();
}

CommandOutcome ClickAction(const engine::ScriptCommand& command) {
    engine::Engine& engine = engine::Engine::Current();
    engine::ui::UiSystem* ui = engine.Service<engine::ui::UiSystem>();
    if (!ui) return CommandOutcome::Fail("no UI service");
    const std::string& name = command.args.at(0);
    engine::SceneObject* object = FindNamed(engine, *ui, name);
    if (!object) return CommandOutcome::Fail("no object named \"" + name + "\"");
    // Needed even after FindNamed, whose path lookup and last two fallbacks don't test for
    // clickability.
    const auto check = ui->CheckClickable(*object);
    if (!check.ok) return CommandOutcome::Fail(check.reason);
    // Pressed at the next frame, released at the one after, as a finger would.
    ui->QueueDriverClick(check.point);
    // Two frames: one for the press, one for the release.
    return CommandOutcome::Frames(2);
}

Json UiDump() {
    Json out;
    Json screens = Json::array();
    Json panels = Json::array();
    for (UIPanel* panel : engine::FindAll<UIPanel>()) {
        if (!panel->IsActiveAndEnabled()) continue;
        (panel->kind == UIPanel::Kind::Screen ? screens : panels).push_back(panel->Owner().Name());
    }
    out["screens"] = std::move(screens);
    out["panels"] = std::move(panels);
    Json texts = Json::array();
    // Entries form a list rather than being keyed by name, so two active texts both named "Label"
    // each keep their own entry.
    for (engine::ui::Text* text : engine::FindAll<engine::ui::Text>()) {
        if (!text->IsActiveAndEnabled()) continue;
        Json t;
        t["name"] = text->Owner().Name();
        t["text"] = text->text;
        texts.push_back(std::move(t));
    }
    out["texts"] = std::move(texts);
    // With no current UI system both keys are left out, which a reader must tell apart from false.
    if (engine::ui::UiSystem* ui = engine::ui::UiSystem::Current()) {
        out["pointerOverUI"] = ui->IsPointerOverUI();
        out["typing"] = ui->IsTypingInUI();
    }
    return out;
}

}  // namespace

void RegisterUi(engine::Engine& engine) {
    engine::ui::UiSystem::Ensure(engine);
    RegisterScreenTemplates(engine);
    // Without an automation service the UI is still set up; only the script hooks are skipped.
    if (engine::Automation* automation = engine.Service<engine::Automation>()) {
        automation->SetAction("click", ClickAction);
        automation->AddDumpSection("ui", UiDump);
    }
}

}  // namespace game
