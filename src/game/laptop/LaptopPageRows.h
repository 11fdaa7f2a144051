#pragma once
#include <string>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "engine/core/SceneObject.h"
#include "engine/ui/Text.h"
#include "game/core/FloatExtensions.h"

// What the laptop's four pages share in building and filling their rows.
namespace game::laptoprows {

inline std::string Dollars(float value) {
    return "$" + FloatExtensions::LargeFloatToString(value);
}

inline void SetText(const engine::Ref<engine::ui::Text>& label, const std::string& text) {
    if (engine::ui::Text* t = label.Get()) t->text = text;
}

inline void Show(engine::SceneObject* object, bool shown) {
    if (object) object->SetActive(shown);
}

inline void Show(const engine::Ref<engine::SceneObject>& object, bool shown) {
    Show(object.Get(), shown);
}

// The object of a label, so that the label can be shown and hidden with it.
inline engine::SceneObject* ObjectOf(const engine::Ref<engine::ui::Text>& label) {
    engine::ui::Text* t = label.Get();
    return t ? &t->Owner() : nullptr;
}

// Rows sit in the order they are shown; moving one to the end of its parent re-sorts the page.
inline void MoveToEnd(engine::SceneObject& row) {
    if (engine::SceneObject* parent = row.Parent())
        row.SetSiblingIndex(static_cast<int>(parent->ChildCount()) - 1);
}

// A row and its buttons take the record's ID ("Cola Row", "Cola Add To Cart Button"), so the automation
// driver and the tutorial can name each one.
inline void NameAfter(engine::SceneObject& row, const std::string& id) {
    const std::string kind = row.Name().substr(0, row.Name().find(' '));
    row.SetName(id + " Row");
    row.ForEachInHierarchy([&](engine::SceneObject& o) {
        const std::string& name = o.Name();
        if (name.rfind(kind + " ", 0) == 0 && name.find("Button") != std::string::npos)
            o.SetName(id + name.substr(kind.size()));
    });
}

template <class Element>
Element* BuildRow(const std::string& prefab, engine::SceneObject& parent, const std::string& owner) {
    engine::SceneObject* object = engine::Instantiate(prefab, &parent);
    Element* element = object ? object->Get<Element>() : nullptr;
    if (!element) {
        engine::Log::Error("The row template \"" + prefab + "\" makes no shop row", owner);
        if (object) engine::DestroyNow(object);
        return nullptr;
    }
    object->SetActive(true);
    return element;
}

}  // namespace game::laptoprows
