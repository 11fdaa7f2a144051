#include "game/content/LevelDressing.h"

#include <functional>
#include <map>
#include <mutex>
#include <set>
#include <string>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/render/Light.h"
#include "engine/render/MeshBuilder.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Texture.h"
#include "game/content/LevelBlock.h"
#include "game/content/LevelDressingProps.h"
#include "game/content/LevelDressingSigns.h"

namespace game {
namespace {

using engine::Color;
using engine::Material;
using engine::SceneObject;
using engine::Vec3;

engine::TextureHandle Texture(const std::string& name, const std::function<engine::TextureData()>& make) {
    static std::mutex mutex;
    std::lock_guard lock(mutex);
    if (engine::TextureHandle existing = engine::TextureLibrary::Find(name)) return existing;
    return engine::TextureLibrary::Add(make(), name);
}

Material Tiled(const std::string& name, const Color& tint, engine::TextureHandle texture, float perUnit) {
    Material m;
    m.name = name;
    m.color = tint;
    m.texture = texture;
    m.worldUv = true;
    m.uvScale = perUnit;
    return m;
}

// The building's surfaces by the names the level data gives its blocks.
Material MaterialFor(const std::string& name) {
    if (name == "floor_tiles")
        return Tiled(name, Color::White(),
                     Texture("Floor Tiles",
                             [] {
                                 return engine::textures::Checker(Color::Hex(0xF3E6CC), Color::Hex(0xB84A3A),
                                                                  2, 64, Color::Hex(0xD8C8AC));
                             }),
                     1.0f);
    if (name == "kitchen_tiles")
        return Tiled(name, Color::White(),
                     Texture("Kitchen Tiles",
                             [] {
                                 return engine::textures::Checker(Color::Hex(0xE4E8EA), Color::Hex(0xCDD3D7),
                                                                  4, 64, Color::Hex(0xAEB6BB));
                             }),
                     1.0f);
    if (name == "pavement")
        return Tiled(
            name, Color::White(),
            Texture(
                "Pavement",
                [] { return engine::textures::Bricks(Color::Hex(0xA9A59E), Color::Hex(0x85817A), 4, 64); }),
            0.5f);
    if (name == "wall_cream")
        return Tiled(name, Color::White(),
                     Texture("Cream Plaster",
                             [] { return engine::textures::Grain(Color::Hex(0xF2DDB4), 0.06f, 11, 64); }),
                     0.5f);
    if (name == "wall_white")
        return Tiled(
            name, Color::White(),
            Texture(
                "Subway Tiles",
                [] { return engine::textures::Bricks(Color::Hex(0xF5F3EE), Color::Hex(0xC9CCCF), 8, 64); }),
            1.0f);
    if (name == "glass") {
        Material m = Material::Colored(Color::Hex(0xBFE3F2, 0.28f), name);
        m.transparent = true;
        m.doubleSided = true;
        return m;
    }
    if (name == "counter_red") return Material::Colored(Color::Hex(0xC8372D), name);
    if (name == "kitchen_steel") return Material::Colored(Color::Hex(0xB9C2CA), name);
    if (name == "wood")
        return Tiled(
            name, Color::White(),
            Texture("Wood", [] { return engine::textures::Grain(Color::Hex(0xA86B3C), 0.18f, 5, 64); }),
            1.0f);
    if (name == "wood_floor")
        return Tiled(
            name, Color::White(),
            Texture(
                "Wood Floor",
                [] { return engine::textures::Stripes(Color::Hex(0xB27A48), Color::Hex(0x9C673A), 4, 64); }),
            0.8f);
    if (name == "trash_green") return Material::Colored(Color::Hex(0x3F8F4F), name);
    if (name == "fence") return Material::Colored(Color::Hex(0x2F4A3A), name);

    static std::set<std::string> warned;
    if (warned.insert(name).second)
        engine::Log::Warning("No look for the level material \"" + name + "\"; it is drawn plain grey");
    return Material::Colored(Color::Hex(0x9A9A9A), name);
}

Material Sign(const std::string& name, const std::string& text, const Color& ink, const Color& background,
              int width, int height, int scale, float glow) {
    Material m;
    m.name = name;
    m.texture = Texture(name, [&] { return SignTexture(text, ink, background, width, height, scale, ink); });
    // Lit signs show their own colours whatever the light; the others take the room's light.
    m.unlit = glow > 0;
    return m;
}

SceneObject* Find(SceneObject& root, const std::string& name) {
    SceneObject* found = nullptr;
    root.ForEachInHierarchy([&](SceneObject& o) {
        if (!found && o.Name() == name) found = &o;
    });
    return found;
}

Vec3 PositionOf(SceneObject& root, const std::string& name, const Vec3& fallback) {
    SceneObject* o = Find(root, name);
    return o ? o->GetTransform().Position() : fallback;
}

// A flat box with a picture on its front face.
void AddSign(SceneObject& parent, const std::string& name, const Vec3& position, float yaw, const Vec3& size,
             Material material) {
    SceneObject& sign =
        AddProp(parent, name, engine::SharedMesh(engine::Primitive::Box), position, yaw, std::move(material));
    sign.GetTransform().SetLocalScale(size);
}

void DressBlocks(SceneObject& root) {
    std::vector<LevelBlock*> blocks = root.FindAllInChildren<LevelBlock>(true);
    for (LevelBlock* block : blocks) {
        SceneObject& look = engine::Engine::Current().CreateObject("Look", &block->Owner());
        look.GetTransform().SetLocalScale(block->size);
        look.AddComponent<engine::MeshRenderer>(engine::SharedMesh(engine::Primitive::Box),
                                                MaterialFor(block->material));
    }
}

void DressKitchen(SceneObject& root, SceneObject& props) {
    const Material plain;
    int stove = 0;
    for (const char* name : {"Stove 1", "Stove 2", "Stove 3"}) {
        SceneObject* block = Find(root, name);
        if (!block) continue;
        const Vec3 top = block->GetTransform().Position() + Vec3{0, 0.45f, 0};
        // Fryers either side of the grill: fries and patties on the go.
        AddProp(props, std::string(name) + (stove == 1 ? " Grill" : " Fryer"),
                stove == 1 ? props::Grill() : props::Fryer(), top, 0, plain);
        ++stove;
    }
    if (stove > 0) {
        const Vec3 a = PositionOf(root, "Stove 1", {-3, 0.45f, 11.45f});
        const Vec3 b = PositionOf(root, "Stove 3", {4, 0.45f, 11.45f});
        Material hood;
        AddProp(props, "Hood", props::Hood(b.x - a.x + 2.4f), {(a.x + b.x) * 0.5f, 2.45f, a.z - 0.05f}, 0,
                hood);
    }
    if (SceneObject* prep = Find(root, "Prep Table"))
        AddProp(props, "Prep Table Top", props::PrepTop(),
                prep->GetTransform().Position() + Vec3{0, 0.45f, 0}, 0);
    AddProp(props, "Fridge", props::Fridge(), {11.4f, 0, 6.0f}, -90);
    AddProp(props, "Fridge 2", props::Fridge(), {11.4f, 0, 7.0f}, -90);
    if (SceneObject* desk = Find(root, "Office Desk"))
        AddProp(props, "Office Chair", props::OfficeChair(),
                desk->GetTransform().Position() + Vec3{0, -0.38f, -0.95f}, 0);
    if (SceneObject* bin = Find(root, "Trash Bin"))
        AddProp(props, "Trash Lid", props::TrashLid(), bin->GetTransform().Position() + Vec3{0, 0.5f, 0}, 0);
    AddSign(props, "Kitchen Sign", {-5.0f, 2.5f, 11.88f}, 0, {2.4f, 0.5f, 0.02f},
            Sign("Kitchen Sign", "CLEAN HANDS\nHAPPY FOOD", Color::Hex(0x2F5D50), Color::Hex(0xF6EBD2), 160,
                 48, 2, 0));
}

void DressCounters(SceneObject& root, SceneObject& props) {
    for (const char* name : {"Cashier Desk", "Service Counter"}) {
        LevelBlock* block = nullptr;
        if (SceneObject* o = Find(root, name)) block = o->Get<LevelBlock>();
        if (!block) continue;
        const Vec3 top = block->GetTransform().Position() + Vec3{0, block->size.y * 0.5f, 0};
        // Counters face the dining room, towards -Z.
        AddProp(props, std::string(name) + " Top", props::CounterDressing(block->size.x), top, 0);
        if (std::string(name) == "Cashier Desk")
            AddProp(props, "Cash Register", props::CashRegister(), top + Vec3{0.6f, 0.06f, 0.05f}, 0);
        else
            AddProp(props, "Service Clutter", props::ServiceClutter(), top + Vec3{0, 0.06f, 0}, 0);
    }
    const Color ink = Color::Hex(0xFFE7A0);
    const Color board = Color::Hex(0x2A2623);
    if (SceneObject* wall = Find(root, "Partition Middle")) {
        const Vec3 at = wall->GetTransform().Position();
        AddSign(props, "Menu Board", {at.x, 2.35f, at.z - 0.12f}, 0, {2.7f, 1.3f, 0.04f},
                Sign("Menu Board",
                     "MENU\n\nBURGERS  FROM $5\nFRIES    FROM $3\nDRINKS   FROM $2\nSHAKES       $4", ink,
                     board, 256, 128, 2, 6));
    }
    if (SceneObject* wall = Find(root, "Cashier Banner Wall"))
        AddSign(props, "Order Here Sign", wall->GetTransform().Position() + Vec3{0, -0.05f, -0.12f}, 0,
                {1.6f, 0.34f, 0.03f},
                Sign("Order Here", "ORDER HERE", Color::White(), Color::Hex(0xC8372D), 192, 40, 3, 4));
    if (SceneObject* wall = Find(root, "Service Banner Wall"))
        AddSign(props, "Pick Up Sign", wall->GetTransform().Position() + Vec3{0, -0.05f, -0.12f}, 0,
                {1.6f, 0.34f, 0.03f},
                Sign("Pick Up", "PICK UP", Color::White(), Color::Hex(0x2F5D50), 192, 40, 3, 4));
}

void DressFront(SceneObject& root, SceneObject& props) {
    for (const char* name : {"Window Left", "Window Right"}) {
        LevelBlock* block = nullptr;
        if (SceneObject* o = Find(root, name)) block = o->Get<LevelBlock>();
        if (!block) continue;
        const Vec3 at = block->GetTransform().Position();
        AddProp(props, std::string(name) + " Frame", props::WindowFrame(block->size.x, block->size.y), at, 0);
        AddProp(props, std::string(name) + " Awning", props::Awning(block->size.x + 0.3f),
                at + Vec3{0, block->size.y * 0.5f + 0.35f, -0.12f}, 0);
    }
    const Vec3 door = PositionOf(root, "Door", {0, 0, -8});
    AddProp(props, "Door Frame", props::DoorFrame(2.3f, 2.4f), door, 0);
    AddSign(props, "Shop Sign", door + Vec3{0, 2.8f, -0.13f}, 0, {2.3f, 0.7f, 0.04f},
            Sign("Shop Sign", "FRY DAY", Color::Hex(0xFFD23F), Color::Hex(0xB0302A), 192, 56, 4, 8));
    AddSign(props, "Open Sign", door + Vec3{-1.75f, 1.9f, -0.13f}, 0, {0.6f, 0.25f, 0.02f},
            Sign("Open Sign", "OPEN", Color::Hex(0xFF6B6B), Color::Hex(0x1C1C1C), 64, 28, 2, 8));
    AddSign(props, "Poster", door + Vec3{-2.6f, 1.7f, 0.13f}, 180, {1.0f, 1.3f, 0.02f},
            Sign("Poster", "TRY\nOUR\nDOUBLE\nCHEESE", Color::Hex(0xB0302A), Color::Hex(0xFFE7A0), 96, 128, 3,
                 0));
    AddSign(props, "Poster 2", door + Vec3{2.6f, 1.7f, 0.13f}, 180, {1.0f, 1.3f, 0.02f},
            Sign("Poster 2", "FRESH\nFRIES\nALL\nDAY", Color::Hex(0x2F5D50), Color::Hex(0xF6EBD2), 96, 128, 3,
                 0));

    // The street: a road, lamps and trees along the pavement.
    SceneObject& road = AddProp(props, "Road", engine::SharedMesh(engine::Primitive::Box),
                                {0, 0.005f, -14.8f}, 0, Material::Colored(Color::Hex(0x3B3D40), "Road"));
    road.GetTransform().SetLocalScale({32, 0.01f, 2.4f});
    for (int i = 0; i < 6; ++i) {
        SceneObject& line = AddProp(props, "Road Line", engine::SharedMesh(engine::Primitive::Box),
                                    {-12.5f + 5.0f * float(i), 0.012f, -14.8f}, 0,
                                    Material::Colored(Color::Hex(0xF2F0E6), "Road Line"));
        line.GetTransform().SetLocalScale({1.6f, 0.004f, 0.12f});
    }
    for (float x : {-9.5f, 9.5f}) AddProp(props, "Street Lamp", props::StreetLamp(), {x, 0, -13.3f}, 0);
    for (float x : {-13.5f, -4.5f, 4.5f, 13.5f}) AddProp(props, "Tree", props::Tree(), {x, 0, -10.4f}, 0);
}

void DressDining(SceneObject& root, SceneObject& props) {
    Material lamp;
    lamp.emissive = Color::Hex(0x2A2010);
    root.ForEachInHierarchy([&](SceneObject& o) {
        if (o.Name().rfind("Table Place ", 0) != 0) return;
        const Vec3 at = o.GetTransform().Position();
        if (std::abs(at.x) > 12.0f) return;  // expansion rooms get theirs when they open
        AddProp(props, "Pendant Lamp", props::PendantLamp(), {at.x, 2.35f, at.z}, 0, lamp);
    });
    for (const Vec3& at : {Vec3{-11.3f, 0, -7.3f}, Vec3{11.3f, 0, -7.3f}, Vec3{-1.9f, 0, -7.4f},
                           Vec3{1.9f, 0, -7.4f}, Vec3{-11.3f, 0, 2.3f}, Vec3{8.2f, 0, 2.3f}})
        AddProp(props, "Plant", props::Plant(), at, 0);
}

void DressCeiling(SceneObject& root, SceneObject& props) {
    Material ceiling = Material::Colored(Color::Hex(0xF4EEE2), "Ceiling");
    ceiling.emissive = Color::Hex(0x6A655C);  // light bounced up from the room
    SceneObject& main =
        AddProp(props, "Ceiling", engine::SharedMesh(engine::Primitive::Box), {0, 3.3f, 2.0f}, 0, ceiling);
    main.GetTransform().SetLocalScale({24.4f, 0.2f, 20.4f});
    // Each expansion room gets a ceiling too, part of its group so it goes with the room.
    for (const char* group : {"Expansion Area 1", "Expansion Area 2"}) {
        SceneObject* area = Find(root, group);
        SceneObject* floor = Find(root, std::string("Expansion Floor ") + group[15]);
        if (!area || !floor) continue;
        const LevelBlock* block = floor->Get<LevelBlock>();
        const Vec3 at = floor->GetTransform().Position();
        SceneObject& roof = AddProp(*area, "Ceiling", engine::SharedMesh(engine::Primitive::Box),
                                    {at.x, 3.3f, at.z}, 0, ceiling);
        roof.GetTransform().SetLocalScale(
            {(block ? block->size.x : 10) + 0.4f, 0.2f, (block ? block->size.z : 11) + 0.4f});
    }
}

void AddLighting(SceneObject& root) {
    engine::Engine& engine = engine::Engine::Current();
    if (!root.FindInChildren<engine::RenderSettings>(true)) {
        engine::RenderSettings& settings = root.AddComponent<engine::RenderSettings>();
        settings.ambientColor = Color::Hex(0xB8AFA0);
        settings.ambientIntensity = 0.62f;
        settings.fogStart = 30.0f;
        settings.fogEnd = 110.0f;
    }
    if (!engine.FindFirst<engine::Light>(true) && !root.FindInChildren<engine::Light>(true)) {
        SceneObject* sun = Find(root, "Sun Light");
        if (!sun) {
            sun = &engine.CreateObject("Sun Light", &root);
            sun->GetTransform().SetRotation(engine::math::Euler(50, -35, 0));
        }
        engine::Light& light = sun->AddComponent<engine::Light>();
        light.color = Color::Hex(0xFFF1DC);
        light.intensity = 1.0f;
    }
}

}  // namespace

void DressLevel(engine::SceneObject& levelRoot) {
    DressBlocks(levelRoot);
    SceneObject& props = engine::Engine::Current().CreateObject("Props", &levelRoot);
    DressKitchen(levelRoot, props);
    DressCounters(levelRoot, props);
    DressFront(levelRoot, props);
    DressDining(levelRoot, props);
    DressCeiling(levelRoot, props);
    AddLighting(levelRoot);
}

}  // namespace game
