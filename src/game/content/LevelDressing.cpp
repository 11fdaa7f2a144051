/*
 * Turns a level of plain blocks and named objects into a furnished restaurant in its street. The
 * blocks first get visible boxes or railings, chosen by material name; then the kitchen, counters,
 * front, town, dining room and ceiling are filled with props; last come render settings and a sun
 * where there are none. Props are placed either relative to level objects looked up by name, with
 * a skip or a default place when one is missing, or at fixed coordinates that suit one floor plan.
 * Textures are kept in the engine's library by name, so looks that use the same name share one
 * picture.
 */
#include "game/content/LevelDressing.h"

#include <algorithm>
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

// The name alone decides what comes back: make runs on the first request and is ignored once the
// name is known, so two different pictures must not share a name. The lock is held from the lookup
// to the adding, so two threads can't both miss and add the same texture twice. A std::mutex can't
// be locked again by its holder, so make must not call Texture itself.
engine::TextureHandle Texture(const std::string& name, const std::function<engine::TextureData()>& make) {
    static std::mutex mutex;
    std::lock_guard lock(mutex);
    if (engine::TextureHandle existing = engine::TextureLibrary::Find(name)) return existing;
    return engine::TextureLibrary::Add(make(), name);
}

// Blocks and slabs are one shared box stretched by its scale. Coordinates taken from the mesh
// would stretch the pattern along with it, so the texture is laid out in world space, with perUnit
// setting its density.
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
    // Names must match exactly. The textured looks keep a white tint and leave the colour to the
    // picture, while the plain ones have a colour and no texture.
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
        // An alpha of 0.28 lets most of the view through, but it is the transparent flag that asks
        // for blending. Both sides are drawn because a pane is seen from the street and from the
        // room.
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

    // The set outlives the call, and insert reports true only for a name it did not hold yet, so
    // twenty blocks with the same unknown material log one warning. The grey look is returned each
    // time.
    static std::set<std::string> warned;
    if (warned.insert(name).second)
        engine::Log::Warning("No look for the level material \"" + name + "\"; it is drawn plain grey");
    return Material::Colored(Color::Hex(0x9A9A9A), name);
}

// A sign's picture at about 380 pixels a metre, so its text stays crisp from a few steps away.
Material Sign(const std::string& name, const std::string& text, const Color& ink, const Color& background,
              const Vec3& size, float glow) {
    // Only whether glow is above zero matters here: 4, 6 and 8 give the same unlit look, and 0
    // gives a lit one.
    Material m;
    m.name = name;
    // The height follows from the clamped width, so the picture keeps the sign's proportions
    // unless the height hits its own limits. The menu board is 2.7 by 1.3: 2.7 * 380 = 1026 is cut
    // to 1024, and 1024 * 1.3 / 2.7 gives 493 pixels. The 0.01 floor guards the division against a
    // zero width.
    const int width = std::clamp(int(size.x * 380.0f), 64, 1024);
    const int height = std::clamp(int(float(width) * size.y / std::max(size.x, 0.01f)), 32, 1024);
    // The sign's name is also its texture's key, so a second sign with the same name but other
    // words would show the first one's text. Capturing by reference is fine because Texture runs
    // the lambda, if at all, before it returns.
    m.texture = Texture(name, [&] { return SignTexture(text, ink, background, width, height, ink); });
    // Lit signs show their own colours whatever the light; the others take the room's light.
    m.unlit = glow > 0;
    return m;
}

// Returns the first object with exactly this name in walking order, or null. The walk isn't cut
// short after a match; the test on found keeps later namesakes from replacing it.
SceneObject* Find(SceneObject& root, const std::string& name) {
    SceneObject* found = nullptr;
    root.ForEachInHierarchy([&](SceneObject& o) {
        if (!found && o.Name() == name) found = &o;
    });
    return found;
}

// For props that must appear even when the level lacks the object they hang on: the caller
// supplies the place to use instead.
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

// The blocks are collected into a list before anything is created, so the Look objects added below
// don't disturb the search.
void DressBlocks(SceneObject& root) {
    std::vector<LevelBlock*> blocks = root.FindAllInChildren<LevelBlock>(true);
    for (LevelBlock* block : blocks) {
        if (block->material == "fence") {
            // A see-through railing on the blocking box, turned along its long side.
            const bool alongX = block->size.x >= block->size.z;
            // The railing mesh is built to its real length, so it isn't scaled like the other
            // looks. A block's position is its middle, hence the drop by half its height. A block
            // of size 0.2 by 1 by 8 gets a railing 8 long and 1 high, lowered by 0.5 and turned 90
            // degrees to run along Z.
            AddProp(block->Owner(), "Look",
                    props::Railing(alongX ? block->size.x : block->size.z, block->size.y),
                    {0, -block->size.y * 0.5f, 0}, alongX ? 0.0f : 90.0f);
            continue;
        }
        // The size goes on a child, not on the block itself, so the block's own transform stays
        // unscaled for whatever else is attached to it.
        SceneObject& look = engine::Engine::Current().CreateObject("Look", &block->Owner());
        look.GetTransform().SetLocalScale(block->size);
        look.AddComponent<engine::MeshRenderer>(engine::SharedMesh(engine::Primitive::Box),
                                                MaterialFor(block->material));
    }
}

void DressKitchen(SceneObject& root, SceneObject& props) {
    const Material plain;
    // Counts the stoves found, not the names tried. With all three present the order is fryer,
    // grill, fryer; if Stove 1 were missing, Stove 2 would get the fryer and Stove 3 the grill.
    int stove = 0;
    for (const char* name : {"Stove 1", "Stove 2", "Stove 3"}) {
        SceneObject* block = Find(root, name);
        if (!block) continue;
        // The lift from the stove's middle to its top is a fixed number, unlike DressCounters,
        // which reads the block's size. It fits stoves 0.9 high and has to change with them.
        const Vec3 top = block->GetTransform().Position() + Vec3{0, 0.45f, 0};
        // Fryers either side of the grill: fries and patties on the go.
        AddProp(props, std::string(name) + (stove == 1 ? " Grill" : " Fryer"),
                stove == 1 ? props::Grill() : props::Fryer(), top, 0, plain);
        ++stove;
    }
    // One hood spans the row, reaching 1.2 past the middle of each end stove, and is left out when
    // no stove was found. With the default places it is 4 - (-3) + 2.4 = 9.4 wide and centred on x
    // = 0.5. If only an end stove is missing, its default place stands in.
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
    // The fridges stand at fixed places and are added whatever the level holds, so moving the east
    // wall means moving them too.
    AddProp(props, "Fridge", props::Fridge(), {11.4f, 0, 6.0f}, -90);
    AddProp(props, "Fridge 2", props::Fridge(), {11.4f, 0, 7.0f}, -90);
    if (SceneObject* desk = Find(root, "Office Desk"))
        AddProp(props, "Office Chair", props::OfficeChair(),
                desk->GetTransform().Position() + Vec3{0, -0.38f, -0.95f}, 0);
    if (SceneObject* bin = Find(root, "Trash Bin"))
        AddProp(props, "Trash Lid", props::TrashLid(), bin->GetTransform().Position() + Vec3{0, 0.5f, 0}, 0);
    // Over the prep table, clear of the hood that runs above the stoves.
    AddSign(props, "Kitchen Sign", {-7.5f, 2.45f, 11.88f}, 0, {2.4f, 0.5f, 0.02f},
            Sign("Kitchen Sign", "CLEAN HANDS\nHAPPY FOOD", Color::Hex(0x2F5D50), Color::Hex(0xF6EBD2),
                 {2.4f, 0.5f, 0.02f}, 0));
}

// A counter is dressed only if the named object exists and has a LevelBlock, because the block's
// size sets both the length of the fittings and the height they sit at.
void DressCounters(SceneObject& root, SceneObject& props) {
    for (const char* name : {"Cashier Desk", "Service Counter"}) {
        LevelBlock* block = nullptr;
        if (SceneObject* o = Find(root, name)) block = o->Get<LevelBlock>();
        if (!block) continue;
        const Vec3 top = block->GetTransform().Position() + Vec3{0, block->size.y * 0.5f, 0};
        // Counters face the dining room, towards -Z.
        AddProp(props, std::string(name) + " Top", props::CounterDressing(block->size.x), top, 0);
        // The name is a plain character pointer; without the std::string, == would compare
        // addresses instead of letters.
        if (std::string(name) == "Cashier Desk")
            AddProp(props, "Cash Register", props::CashRegister(), top + Vec3{0.6f, 0.06f, 0.05f}, 0);
        else
            AddProp(props, "Service Clutter", props::ServiceClutter(), top + Vec3{0, 0.06f, 0}, 0);
    }
    const Color ink = Color::Hex(0xFFE7A0);
    const Color board = Color::Hex(0x2A2623);
    if (SceneObject* wall = Find(root, "Partition Middle")) {
        // Only x and z come from the wall; the height is fixed at 2.35. The two banner signs below
        // take their wall's height as well. Moving 0.12 towards -Z brings a sign out on the dining
        // room side.
        const Vec3 at = wall->GetTransform().Position();
        // No prices here: they live on the menu banners, where the player sets them.
        AddSign(props, "Menu Board", {at.x, 2.35f, at.z - 0.12f}, 0, {2.7f, 1.3f, 0.04f},
                Sign("Menu Board", "FRY DAY\n\nFRESH BURGERS\nCRISPY FRIES\nCOLD DRINKS\nTHICK SHAKES", ink,
                     board, {2.7f, 1.3f, 0.04f}, 6));
    }
    if (SceneObject* wall = Find(root, "Cashier Banner Wall"))
        AddSign(
            props, "Order Here Sign", wall->GetTransform().Position() + Vec3{0, -0.05f, -0.12f}, 0,
            {1.6f, 0.34f, 0.03f},
            Sign("Order Here", "ORDER HERE", Color::White(), Color::Hex(0xC8372D), {1.6f, 0.34f, 0.03f}, 4));
    if (SceneObject* wall = Find(root, "Service Banner Wall"))
        AddSign(props, "Pick Up Sign", wall->GetTransform().Position() + Vec3{0, -0.05f, -0.12f}, 0,
                {1.6f, 0.34f, 0.03f},
                Sign("Pick Up", "PICK UP", Color::White(), Color::Hex(0x2F5D50), {1.6f, 0.34f, 0.03f}, 4));
}

// The window fittings need their blocks and are skipped without them, but the door frame, signs
// and posters appear in any case, since the door has a default place. Lamps and trees don't follow
// the level at all.
void DressFront(SceneObject& root, SceneObject& props) {
    for (const char* name : {"Window Left", "Window Right"}) {
        LevelBlock* block = nullptr;
        if (SceneObject* o = Find(root, name)) block = o->Get<LevelBlock>();
        if (!block) continue;
        const Vec3 at = block->GetTransform().Position();
        AddProp(props, std::string(name) + " Frame", props::WindowFrame(block->size.x, block->size.y), at, 0);
        // The awning hangs 0.35 above the window's top edge: half the height goes from the middle
        // to the edge, and the rest clears the frame.
        AddProp(props, std::string(name) + " Awning", props::Awning(block->size.x + 0.3f),
                at + Vec3{0, block->size.y * 0.5f + 0.35f, -0.12f}, 0);
    }
    const Vec3 door = PositionOf(root, "Door", {0, 0, -8});
    AddProp(props, "Door Frame", props::DoorFrame(2.3f, 2.4f), door, 0);
    AddSign(props, "Shop Sign", door + Vec3{0, 2.8f, -0.13f}, 0, {2.3f, 0.7f, 0.04f},
            Sign("Shop Sign", "FRY DAY", Color::Hex(0xFFD23F), Color::Hex(0xB0302A), {2.3f, 0.7f, 0.04f}, 8));
    AddSign(props, "Open Sign", door + Vec3{-1.75f, 1.9f, -0.13f}, 0, {0.6f, 0.25f, 0.02f},
            Sign("Open Sign", "OPEN", Color::Hex(0xFF6B6B), Color::Hex(0x1C1C1C), {0.6f, 0.25f, 0.02f}, 8));
    // Signs face -Z, the street, at yaw 0. The posters sit on the other side of the wall, at
    // +0.13, so they are turned 180 degrees to be read from inside.
    AddSign(props, "Poster", door + Vec3{-2.6f, 1.7f, 0.13f}, 180, {1.0f, 1.3f, 0.02f},
            Sign("Poster", "TRY\nOUR\nDOUBLE\nCHEESE", Color::Hex(0xB0302A), Color::Hex(0xFFE7A0),
                 {1.0f, 1.3f, 0.02f}, 0));
    AddSign(props, "Poster 2", door + Vec3{2.6f, 1.7f, 0.13f}, 180, {1.0f, 1.3f, 0.02f},
            Sign("Poster 2", "FRESH\nFRIES\nALL\nDAY", Color::Hex(0x2F5D50), Color::Hex(0xF6EBD2),
                 {1.0f, 1.3f, 0.02f}, 0));

    for (float x : {-9.5f, 9.5f}) AddProp(props, "Street Lamp", props::StreetLamp(), {x, 0, -13.3f}, 0);
    for (float x : {-13.5f, -4.5f, 4.5f, 13.5f}) AddProp(props, "Tree", props::Tree(), {x, 0, -10.4f}, 0);
}

// The position is the slab's middle, so its top lies half its height above that. The ground tops
// out at -0.05, the side pavements at 0, the road at 0.009 and its lines at 0.013. These small
// steps keep overlapping surfaces from flickering against each other, so change a height or
// thickness with its neighbours in mind.
SceneObject& AddSlab(SceneObject& parent, const std::string& name, const Vec3& center, const Vec3& size,
                     Material material) {
    SceneObject& slab =
        AddProp(parent, name, engine::SharedMesh(engine::Primitive::Box), center, 0, std::move(material));
    slab.GetTransform().SetLocalScale(size);
    return slab;
}

// The town around the restaurant, out to the horizon: a two-way road with kerbs, the pavement across it,
// terraces of neighbours on three sides, hedges behind, parked cars. Drawing only: the street's own
// blocks and fences keep the player in.
void DressOutside(SceneObject& root, SceneObject& props) {
    SceneObject& town = engine::Engine::Current().CreateObject("Town", &props);
    // These stand in for the street's edges when there is no Street block. The rest of the town is
    // mostly measured from them, so it follows the street when its size or place changes.
    float streetFront = -8.0f, streetBack = -16.0f, streetHalfWidth = 16.0f;
    if (SceneObject* o = Find(root, "Street"))
        if (const LevelBlock* street = o->Get<LevelBlock>()) {
            const Vec3 c = street->GetTransform().Position();
            streetFront = c.z + street->size.z * 0.5f;
            streetBack = c.z - street->size.z * 0.5f;
            streetHalfWidth = street->size.x * 0.5f;
        }
    Material ground = Material::Colored(Color::Hex(0x8C9A6E), "Ground");
    ground.castsShadow = false;
    AddSlab(town, "Ground", {0, -0.06f, 0}, {900, 0.02f, 900}, ground);

    // With the street's back edge at -16, our kerb is at -13.6 and the far one at -21, which makes
    // a road 7.4 wide centred on z = -17.3. The road begins inside the Street block, so it has to
    // lie a little above it.
    const float kerb = streetBack + 2.4f;  // our kerb: the road starts here
    const float far = streetBack - 5.0f;   // the far kerb
    Material asphalt = Tiled(
        "Road", Color::White(),
        Texture("Asphalt", [] { return engine::textures::Grain(Color::Hex(0x46484B), 0.1f, 23, 64); }), 0.5f);
    asphalt.castsShadow = false;
    AddSlab(town, "Road", {0, 0.004f, (kerb + far) * 0.5f}, {900, 0.01f, kerb - far}, asphalt);
    const Material paint = Material::Colored(Color::Hex(0xF2F0E6), "Road Line");
    // Two rows of 29 dashes, one every 5 units from x = -70 to 70. With the default street they
    // run at z = -14.7 and -18.6.
    for (float lane : {(kerb + streetBack) * 0.5f + 0.1f, (streetBack + far) * 0.5f - 0.1f})
        for (int i = -14; i <= 14; ++i)
            AddSlab(town, "Road Line", {5.0f * float(i), 0.011f, lane}, {1.8f, 0.004f, 0.12f}, paint);
    const Material stone = Material::Colored(Color::Hex(0xC4C1B8), "Kerb");
    AddSlab(town, "Kerb", {0, 0.06f, kerb + 0.1f}, {2 * streetHalfWidth, 0.12f, 0.2f}, stone);
    AddSlab(town, "Far Kerb", {0, 0.07f, far - 0.1f}, {900, 0.14f, 0.2f}, stone);
    // Our pavement carries on past the lot to either side, and the far pavement runs the length of the road.
    Material pavement = MaterialFor("pavement");
    pavement.castsShadow = false;
    // Each piece is 450 long and centred 225 beyond the lot's edge, so it starts just where the
    // lot ends: from 16 to 466 on the right with the default street.
    for (float side : {-1.0f, 1.0f})
        AddSlab(town, "Pavement", {side * (streetHalfWidth + 225.0f), -0.03f, (streetFront + kerb) * 0.5f},
                {450, 0.06f, streetFront - kerb}, pavement);
    AddSlab(town, "Far Pavement", {0, 0.03f, far - 2.2f}, {900, 0.06f, 4.0f}, pavement);

    // Terraces: across the road, and next door on both sides of the restaurant.
    const float across = far - 4.2f;
    // The far pavement is 4 deep around far - 2.2, so its back edge is at far - 4.2, where these
    // houses are placed. The three rows are centred at -140, 0 and 140 so that lengths of 160, 120
    // and 160 meet at x = -60 and 60. The half turn faces them to the restaurant.
    AddProp(town, "Houses Across", props::Neighbours(120, 10, 1), {0, 0, across}, 180);
    AddProp(town, "Houses Across Far Left", props::Neighbours(160, 10, 2), {-140, 0, across}, 180);
    AddProp(town, "Houses Across Far Right", props::Neighbours(160, 10, 3), {140, 0, across}, 180);
    for (float side : {-1.0f, 1.0f}) {
        // A wider street pushes the houses outwards, but a narrower one never brings them closer
        // than 22.2. Half their length of 60 is added to get the middle.
        const float start = std::max(streetHalfWidth, 22.2f);
        AddProp(town, side < 0 ? "Houses Left" : "Houses Right", props::Neighbours(60, 22, side < 0 ? 4 : 5),
                {side * (start + 30.0f), 0, streetFront}, 0);
    }
    // Behind the back wall: a yard hedged in, then the next street's houses.
    const float back = 12.6f;
    // Eight pieces 6 long, set 6 apart, form an unbroken hedge from x = -24 to 24.
    for (float x = -21.0f; x <= 21.0f; x += 6.0f)
        AddProp(town, "Hedge", props::Hedge(6.0f), {x, 0, back + 1.2f}, 0);
    AddProp(town, "Houses Behind", props::Neighbours(140, 10, 6), {0, 0, back + 14.0f}, 0);

    // Parked cars along the far kerb, a bench and bins on the far pavement.
    static const Color kCars[] = {Color::Hex(0xC8372D), Color::Hex(0x2D6DB5), Color::Hex(0xE8E4DA),
                                  Color::Hex(0x3A3D42), Color::Hex(0xE0A526), Color::Hex(0x5F8F6A)};
    // Picks both colour and direction. The colours wrap after six, so the seventh car is red like
    // the first, and neighbours point opposite ways.
    int car = 0;
    for (float x : {-27.0f, -19.5f, -9.0f, 2.5f, 8.5f, 21.0f, 30.0f}) {
        Material paintJob = Material::Colored(kCars[car % 6], "Car");
        AddProp(town, "Parked Car", props::ParkedCar(), {x, 0, far + 1.1f}, car % 2 ? 0.0f : 180.0f,
                paintJob);
        ++car;
    }
    // The height of 0.06 is the top of the far pavement: its middle at 0.03 plus half its
    // thickness.
    for (float x : {-14.0f, 14.0f}) AddProp(town, "Bench", props::StreetBench(), {x, 0.06f, far - 1.0f}, 180);
    for (float x : {-24.0f, -6.0f, 12.0f, 26.0f})
        AddProp(town, "Tree", props::Tree(), {x, 0.06f, far - 1.3f}, 0);
}

void DressDining(SceneObject& root, SceneObject& props) {
    Material lamp;
    lamp.emissive = Color::Hex(0x2A2010);
    root.ForEachInHierarchy([&](SceneObject& o) {
        // Searching backwards from position 0 can match only at the very start, so this is a
        // prefix test: "Table Place 3" passes, "Old Table Place 3" doesn't.
        if (o.Name().rfind("Table Place ", 0) != 0) return;
        const Vec3 at = o.GetTransform().Position();
        if (std::abs(at.x) > 12.0f) return;  // expansion rooms get theirs when they open
        AddProp(props, "Pendant Lamp", props::PendantLamp(), {at.x, 2.35f, at.z}, 0, lamp);
    });
    for (const Vec3& at : {Vec3{-11.3f, 0, -7.3f}, Vec3{11.3f, 0, -7.3f}, Vec3{-1.9f, 0, -7.4f},
                           Vec3{1.9f, 0, -7.4f}, Vec3{-11.3f, 0, 2.3f}, Vec3{8.2f, 0, 2.3f}})
        AddProp(props, "Plant", props::Plant(), at, 0);
}

// Recessed light panels in rows, glowing whatever the daylight.
void AddCeilingLights(SceneObject& parent, float minX, float maxX, float minZ, float maxZ) {
    Material frame;
    frame.emissive = Color::Hex(0x6A655C);  // lit from below by the room, like the ceiling round it
    frame.castsShadow = false;
    Material glow = Material::Colored(Color::Hex(0xFFF8E8), "Ceiling Light");
    glow.unlit = true;
    glow.castsShadow = false;
    // The slack of 0.01 keeps rounding from dropping the last row or column. For x from -10 to 10
    // and z from -6.5 to 0.5 this gives 6 columns by 3 rows, the last row at -0.5, because the
    // next would be at 2.5.
    for (float x = minX; x <= maxX + 0.01f; x += 4.0f)
        for (float z = minZ; z <= maxZ + 0.01f; z += 3.0f) {
            AddProp(parent, "Ceiling Light", props::CeilingLight(), {x, 3.2f, z}, 0, frame);
            // The ceiling's underside is at 3.2, and this panel fills 3.18 to 3.2, so it shows
            // just below instead of being buried in the slab.
            SceneObject& panel = AddProp(parent, "Ceiling Light Panel",
                                         engine::SharedMesh(engine::Primitive::Box), {x, 3.19f, z}, 0, glow);
            panel.GetTransform().SetLocalScale({1.14f, 0.02f, 0.54f});
        }
}

void DressCeiling(SceneObject& root, SceneObject& props) {
    // Suspended panels in a grid; the light from the room below brightens them.
    Material ceiling =
        Tiled("Ceiling", Color::White(),
              Texture("Ceiling Panels",
                      [] {
                          return engine::textures::Checker(Color::Hex(0xF4EFE6), Color::Hex(0xEEE8DC), 2, 128,
                                                           Color::Hex(0xB9B2A6));
                      }),
              1.0f / 1.2f);
    ceiling.emissive = Color::Hex(0x7A756B);
    // The sun lights the room from above as the fittings would, so the ceiling lets it through.
    ceiling.castsShadow = false;
    SceneObject& main =
        AddProp(props, "Ceiling", engine::SharedMesh(engine::Primitive::Box), {0, 3.3f, 2.0f}, 0, ceiling);
    // Covers x from -12.2 to 12.2 and z from -8.2 to 12.2. The underside is at 3.3 - 0.1 = 3.2,
    // the height AddCeilingLights uses, so the two must change together.
    main.GetTransform().SetLocalScale({24.4f, 0.2f, 20.4f});
    AddCeilingLights(props, -10.0f, 10.0f, -6.5f, 0.5f);
    AddCeilingLights(props, -10.0f, 10.0f, 5.0f, 8.0f);
    // Each expansion room gets a ceiling too, part of its group so it goes with the room.
    SceneObject* expansions = Find(root, "Expansions");
    // Without an Expansions object the loop runs over an empty list and only the main room gets a
    // ceiling.
    for (SceneObject* area : expansions ? expansions->Children() : std::vector<SceneObject*>{}) {
        const std::string prefix = "Expansion Area ";
        if (area->Name().rfind(prefix, 0) != 0) continue;
        // The area and its floor are paired by the end of their names: "Expansion Area 2" looks
        // for "Expansion Floor 2" inside itself, and gets no ceiling if it isn't there.
        SceneObject* floor = Find(*area, "Expansion Floor " + area->Name().substr(prefix.size()));
        if (!floor) continue;
        const LevelBlock* block = floor->Get<LevelBlock>();
        const Vec3 at = floor->GetTransform().Position();
        SceneObject& roof = AddProp(*area, "Ceiling", engine::SharedMesh(engine::Primitive::Box),
                                    {at.x, 3.3f, at.z}, 0, ceiling);
        // A floor without a LevelBlock counts as 10 by 11. The extra 0.4 makes the ceiling
        // overhang by 0.2 on each side, so a default room gets 10.4 by 11.4.
        roof.GetTransform().SetLocalScale(
            {(block ? block->size.x : 10) + 0.4f, 0.2f, (block ? block->size.z : 11) + 0.4f});
        AddCeilingLights(*area, at.x - 2.0f, at.x + 2.0f, at.z - 3.0f, at.z + 3.0f);
    }
}

// Fills in only what is missing, so settings or lights that a level brings itself are left alone.
void AddLighting(SceneObject& root) {
    engine::Engine& engine = engine::Engine::Current();
    if (!root.FindInChildren<engine::RenderSettings>(true)) {
        engine::RenderSettings& settings = root.AddComponent<engine::RenderSettings>();
        settings.ambientColor = Color::Hex(0xB8AFA0);
        settings.ambientIntensity = 0.62f;
        settings.fogStart = 30.0f;
        settings.fogEnd = 110.0f;
    }
    // A light anywhere in the engine's scene or under this level is enough to leave the sun out,
    // so a second sun is not stacked on the first.
    if (!engine.FindFirst<engine::Light>(true) && !root.FindInChildren<engine::Light>(true)) {
        // A level can place its own "Sun Light" object to choose the direction; the default
        // rotation is set only on one created here. Colour and strength are the same either way.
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

// Run this once, after the level's blocks and markers exist: nothing looks for an earlier Look or
// Props, so a second call would add them all again. Lighting goes last so that its checks see
// everything added before it.
void DressLevel(engine::SceneObject& levelRoot) {
    DressBlocks(levelRoot);
    SceneObject& props = engine::Engine::Current().CreateObject("Props", &levelRoot);
    DressKitchen(levelRoot, props);
    DressCounters(levelRoot, props);
    DressFront(levelRoot, props);
    DressOutside(levelRoot, props);
    DressDining(levelRoot, props);
    DressCeiling(levelRoot, props);
    AddLighting(levelRoot);
}

}  // namespace game
