/*
 * Gives registered content templates their visible models by hooking an extra step onto each,
 * which works on the root object after the template's own build. Meshes come from a library under
 * text keys and hang on child objects, while seats and shelf boards still at the origin are moved
 * to fit the model. Menu icons instantiate the same product templates, so the dressing has to be
 * in place by the time those icons are built. Portrait icons skip the templates and build a
 * character from a seed, which is also part of their key.
 */
#include "game/content/LevelDressingTemplates.h"

#include <functional>
#include <string>

#include "engine/animation/CharacterRig.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/render/IconService.h"
#include "engine/render/MeshBuilder.h"
#include "engine/render/MeshRenderer.h"
#include "game/content/CharacterDressing.h"
#include "game/content/ContentTemplates.h"
#include "game/content/CustomerTemplates.h"
#include "game/content/LevelDressingFood.h"
#include "game/content/LevelDressingProps.h"
#include "game/core/CustomerOrderData.h"
#include "game/core/ProductData.h"
#include "game/core/RecordDatabase.h"

namespace game {
namespace {

using engine::Color;
using engine::MeshBuilder;
using engine::MeshHandle;
using engine::SceneObject;
using engine::Vec3;

// The key alone identifies the mesh in the library, so it must spell out everything that changes
// the geometry or colours. Two different builds under one key would end up sharing a mesh.
MeshHandle CachedMesh(const std::string& key, const std::function<void(MeshBuilder&)>& build) {
    return engine::MeshLibrary::FindOrAdd("Model " + key, [&build] {
        MeshBuilder builder;
        build(builder);
        return builder.Build();
    });
}

// The four food colours double as pack prints in PackPrintOf, while kCardboard is used for the
// floor and walls of each pack whatever its print.
const Color kBun = Color::Hex(0xD9994A);
const Color kPatty = Color::Hex(0x6B3A1E);
const Color kCheese = Color::Hex(0xF7C948);
const Color kLettuce = Color::Hex(0x7BC950);
const Color kCardboard = Color::Hex(0xC89B62);

// The mesh goes on a new child rather than on the parent itself, so the parent's own components
// and transform stay untouched. A default material is enough because colours are given to the mesh
// builder piece by piece.
void AddModel(SceneObject& parent, const char* name, MeshHandle mesh, Vec3 position = Vec3(0)) {
    SceneObject& model = engine::Engine::Current().CreateObject(name, &parent);
    model.GetTransform().SetLocalPosition(position);
    model.AddComponent<engine::MeshRenderer>(mesh, engine::Material{});
}

// The leftovers hang under the template's "Trash" child, so they follow that object and not the
// whole product. A template without such a child simply gets no leftovers.
void DressProduct(SceneObject& root, const ProductTemplateInfo& info) {
    AddModel(root, "Model", food::ProductModel(info.productId));
    if (SceneObject* trash = root.FindChild("Trash"))
        AddModel(*trash, "Leftovers", food::TrashModel(info.productId));
}

// The colours a product's pack is printed in: its own main colour and a darker band.
struct PackPrint {
    Color main;
    Color band;
};

// IDs are matched exactly, so a new product gets the fallback print at the end until it has a line
// here. DressPack receives the same ID as its print key, which keeps these colours and the cached
// mesh in step.
PackPrint PackPrintOf(const std::string& id) {
    if (id == "ClassicBurger") return {kBun, kPatty};
    if (id == "DoubleCheese") return {kCheese, kPatty};
    if (id == "ChickenCrunch") return {Color::Hex(0xD48A2C), Color::Hex(0x8A4B16)};
    if (id == "VeggieStack") return {kLettuce, Color::Hex(0x3F6B27)};
    if (id == "BaconSmash") return {Color::Hex(0xA33B2A), Color::Hex(0x5E1E15)};
    if (id == "OnionRings") return {Color::Hex(0x2F6FB5), Color::Hex(0xD9A441)};
    if (id == "SweetPotatoFries") return {Color::Hex(0xE07A2A), Color::Hex(0xD23C2F)};
    if (id == "CrispyFries" || id == "CurlyFries") return {Color::Hex(0xD23C2F), Color::Hex(0xF4C542)};
    if (id == "Lemonade") return {Color::Hex(0xF2D33A), Color::Hex(0x7BC950)};
    if (id == "OrangeSoda") return {Color::Hex(0xF08A24), Color::Hex(0xB85A10)};
    if (id == "VanillaShake") return {Color::Hex(0xF6EBD2), Color::Hex(0xC8372D)};
    if (id == "Cola") return {Color::Hex(0xC8372D), Color::Hex(0x3A1E14)};
    return {Color::Hex(0xC8372D), Color::Hex(0x8A2A20)};
}

// Cardboard: a box open at the top, printed on its four sides in the product's colours, and the two lids
// on their hinges along the front and back top edges, each reaching to the middle.
void DressPack(SceneObject& root, float width, float depth, float height, const PackPrint& print,
               const std::string& printKey) {
    // Sizes go into the key in thousandths, so the furniture pack of 0.8 by 0.8 by 0.6 gives "Pack
    // 800x800x600 Furniture". The colours are represented only by printKey, so one printKey must
    // always come with the same colours, or a pack could show another's print.
    const std::string key = "Pack " + std::to_string(int(width * 1000)) + "x" +
                            std::to_string(int(depth * 1000)) + "x" + std::to_string(int(height * 1000)) +
                            " " + printKey;
    AddModel(root, "Box", CachedMesh(key, [=](MeshBuilder& b) {
                 const float t = 0.01f;
                 // The floor fills y from 0 to 0.01 and the walls run from 0 to the full height,
                 // which puts the pack's origin at the middle of its underside. Walls are centred
                 // on the nominal edges, so a pack 0.8 wide measures 0.81 across the outside.
                 b.AddBox({0, t * 0.5f, 0}, {width, t, depth}, kCardboard);
                 b.AddBox({-width * 0.5f, height * 0.5f, 0}, {t, height, depth}, kCardboard);
                 b.AddBox({width * 0.5f, height * 0.5f, 0}, {t, height, depth}, kCardboard);
                 b.AddBox({0, height * 0.5f, -depth * 0.5f}, {width, height, t}, kCardboard);
                 b.AddBox({0, height * 0.5f, depth * 0.5f}, {width, height, t}, kCardboard);
                 // A band of the product's colour round the box, and a label on the front and back.
                 const float bandY = height * 0.26f, bandH = height * 0.24f, e = 0.003f;
                 b.AddBox({0, bandY, -depth * 0.5f - e}, {width + 0.004f, bandH, 0.002f}, print.band);
                 b.AddBox({0, bandY, depth * 0.5f + e}, {width + 0.004f, bandH, 0.002f}, print.band);
                 b.AddBox({-width * 0.5f - e, bandY, 0}, {0.002f, bandH, depth + 0.004f}, print.band);
                 b.AddBox({width * 0.5f + e, bandY, 0}, {0.002f, bandH, depth + 0.004f}, print.band);
                 for (float side : {-1.0f, 1.0f}) {
                     b.AddRoundedBox({0, height * 0.66f, side * (depth * 0.5f + e)},
                                     {width * 0.62f, height * 0.38f, 0.003f}, 0.01f, print.main);
                     b.AddRoundedBox({side * (width * 0.5f + e), height * 0.66f, 0},
                                     {0.003f, height * 0.38f, depth * 0.62f}, 0.01f, print.main);
                 }
             }));
    // The lid starts at z = 0 and runs to minus half the depth, which puts its origin on the hinge
    // line, so turning the cover object swings the lid about its edge. With a depth of 0.8 each
    // lid is 0.4 long.
    const MeshHandle lid = CachedMesh(key + " Lid", [=](MeshBuilder& b) {
        b.AddBox({0, 0.004f, -depth * 0.25f}, {width, 0.008f, depth * 0.5f}, Color::Hex(0xB88A55));
        // The coloured patch starts at y = 0.008, exactly on the lid's top face, and is 0.001
        // thick, so it stands just proud of the cardboard.
        b.AddBox({0, 0.0085f, -depth * 0.25f}, {width * 0.3f, 0.001f, depth * 0.2f}, print.main);
    });
    // One mesh serves both covers, so their facing has to come from the cover objects' own
    // transforms. A cover the template lacks is skipped.
    if (SceneObject* left = root.FindChild("Left Cover")) AddModel(*left, "Lid", lid);
    if (SceneObject* right = root.FindChild("Right Cover")) AddModel(*right, "Lid", lid);
}

// The floor space one product takes in its pack, which is multiplied by the pack's columns and
// rows. Four columns and three rows of fries need 0.48 by 0.36. The "Fries" test matches part of
// the ID, so it covers the crispy, curly and sweet potato kinds together.
Vec3 ProductCell(const std::string& id) {
    if (id.find("Fries") != std::string::npos || id == "OnionRings") return {0.12f, 0, 0.12f};
    if (id == "Cola" || id == "Lemonade" || id == "OrangeSoda" || id == "VanillaShake")
        return {0.10f, 0, 0.10f};
    return {0.16f, 0, 0.16f};
}

// Places unset seats (or shelf boards) where the piece's model has them.
void PlaceChild(SceneObject& root, const std::string& name, const Vec3& position, float yaw) {
    SceneObject* child = root.FindChild(name);
    if (!child) return;
    // A local position at the origin counts as unset. A child the build has already placed keeps
    // both its position and its rotation, so the yaw given here is dropped along with the
    // position.
    if (glm::length(child->GetTransform().LocalPosition()) < 1e-6f) {
        child->GetTransform().SetLocalPosition(position);
        child->GetTransform().SetLocalRotation(engine::math::Euler(0, yaw, 0));
    }
}

void DressFurniture(SceneObject& root, const FurnitureTemplateInfo& info) {
    SceneObject* body = root.FindChild("Body");
    // The model goes on "Body" when the piece has one, but seats and shelf boards are looked up
    // from the root, so they need not be under the body.
    SceneObject& holder = body ? *body : root;
    const std::string id = info.furnitureId;
    struct Seat {
        Vec3 at;
        float yaw;  // the way a sitter faces
    };
    // Stays empty for shelf units and for unknown IDs, in which case the seat loop below does
    // nothing.
    std::vector<Seat> seats;
    if (id == "TableForTwo") {
        AddModel(holder, "Table", props::Table(0.8f, 0.8f));
        // Yaw 0 looks along +Z, so the sitter at z = -0.62 faces the table, and the one at z =
        // 0.62 needs 180 to look back at it. The other pieces follow the same pattern.
        seats = {{{0, 0, -0.62f}, 0}, {{0, 0, 0.62f}, 180}};
    } else if (id == "FamilyTable") {
        AddModel(holder, "Table", props::Table(1.4f, 0.9f));
        seats = {{{-0.35f, 0, -0.72f}, 0},
                 {{0.35f, 0, -0.72f}, 0},
                 {{-0.35f, 0, 0.72f}, 180},
                 {{0.35f, 0, 0.72f}, 180}};
    } else if (id == "CornerBooth") {
        AddModel(holder, "Booth", props::Booth(1.4f));
        AddModel(holder, "Table", props::Table(1.2f, 0.6f));
        seats = {{{-0.35f, 0, -0.62f}, 0},
                 {{0.35f, 0, -0.62f}, 0},
                 {{-0.35f, 0, 0.62f}, 180},
                 {{0.35f, 0, 0.62f}, 180}};
    } else if (id == "RooftopBar") {
        AddModel(holder, "Bar", props::Bar(2.0f));
        seats = {{{-0.7f, 0, -0.5f}, 0}, {{0, 0, -0.5f}, 0}, {{0.7f, 0, -0.5f}, 0}};
    } else if (id == "ShelfUnit") {
        AddModel(holder, "Shelf", props::ShelfUnit(info.shelves));
        // Board names count from 1 while the heights count from 0: "Shelf Board 1" sits at 0.555,
        // the second at 1.005 and the third at 1.455. This spacing has to agree with the boards in
        // the props::ShelfUnit model.
        for (int i = 0; i < info.shelves; ++i)
            PlaceChild(root, "Shelf Board " + std::to_string(i + 1), {0, 0.555f + 0.45f * float(i), 0}, 0);
    }
    // Both limits matter: the list says where the model has room, and info.seats says how many the
    // piece offers. A family table with info.seats of 2 would fill only its first two places, both
    // on the -Z side.
    for (std::size_t i = 0; i < seats.size() && int(i) < info.seats; ++i) {
        const std::string name = "Seat " + std::to_string(i + 1);
        PlaceChild(root, name, seats[i].at, seats[i].yaw);
        if (SceneObject* seat = root.FindChild(name)) {
            if (id == "CornerBooth") continue;  // the booth's benches are the seats
            // The chair is a child of the seat with no offset of its own, so it takes the seat's
            // position and yaw, including those of a seat the build had placed itself.
            SceneObject& chair = engine::Engine::Current().CreateObject("Chair", seat);
            // The chair's back is behind the sitter.
            chair.AddComponent<engine::MeshRenderer>(
                id == "RooftopBar" ? props::OfficeChair() : props::Chair(), engine::Material{});
        }
    }
}

// Adds looks to a registered template, after its own build.
void Wrap(engine::Templates& templates, const std::string& name, std::function<void(SceneObject&)> dress) {
    // A missing template is logged and passed over, so one wrong name doesn't stop the rest from
    // being dressed.
    if (!templates.Extend(name, std::move(dress)))
        engine::Log::Warning("No template \"" + name + "\" to dress");
}

}  // namespace

// Templates have to be registered before this runs, since it can only extend those that exist.
void DressContentTemplates(engine::Engine& engine) {
    engine::Templates& templates = engine.GetTemplates();
    for (const ProductTemplateInfo& info : ProductTemplates()) {
        // The step keeps a reference to the table entry and runs whenever the template is built,
        // so the table behind ProductTemplates() must outlive the templates. The furniture steps
        // below rely on the same thing.
        Wrap(templates, info.productTemplate, [&info](SceneObject& root) { DressProduct(root, info); });
        const Vec3 cell = ProductCell(info.productId);
        const float width = cell.x * float(info.packColumns), depth = cell.z * float(info.packRows);
        const PackPrint print = PackPrintOf(info.productId);
        // The sizes, colours and ID are copied into the step because the local values are gone by
        // the time a pack is built.
        Wrap(templates, info.packTemplate,
             [width, depth, print, id = std::string(info.productId)](SceneObject& root) {
                 DressPack(root, width, depth, 0.2f, print, id);
             });
    }
    Wrap(templates, kTrayTemplate, [](SceneObject& root) { AddModel(root, "Model", props::Tray()); });
    for (const FurnitureTemplateInfo& info : FurnitureTemplates()) {
        Wrap(templates, info.furnitureTemplate, [&info](SceneObject& root) { DressFurniture(root, info); });
        // Furniture packs are all the same size and colour, so they can share one print key and
        // one box mesh.
        Wrap(templates, info.packTemplate, [](SceneObject& root) {
            DressPack(root, 0.8f, 0.8f, 0.6f, {Color::Hex(0x2F6FB5), Color::Hex(0x1D4A7A)}, "Furniture");
        });
    }
}

// Whoever shows a portrait must ask with this same key, so the text has to stay the same for
// requesting and looking up.
std::string PortraitKey(unsigned seed) {
    return "Portrait " + std::to_string(seed);
}

void RequestContentIcons(engine::Engine& engine, int portraits) {
    engine::IconService* icons = engine.Service<engine::IconService>();
    // No icon service means nobody to draw for, and the whole request is dropped without a
    // warning.
    if (!icons) return;
    engine::IconFraming framing;
    framing.size = 128;
    for (const ProductTemplateInfo& info : ProductTemplates())
        icons->RequestTemplateIcon(info.productId, info.productTemplate, framing);
    // A menu's icon: its products side by side on a tray.
    for (const CustomerOrderData* menu : RecordDatabase::Current().CustomerOrderDatas()) {
        if (!menu) continue;
        // Template names are gathered in the menu's own order, and a product listed twice is added
        // twice. Null entries and products with no matching template are left out, so a menu with
        // no matches shows just the tray.
        std::vector<std::string> products;
        for (const ProductData* product : menu->ProductDatas)
            for (const ProductTemplateInfo& info : ProductTemplates())
                if (product && product->ID == info.productId) products.push_back(info.productTemplate);
        // The name list is captured by value, so the build step does not depend on this loop's
        // locals still existing.
        icons->RequestIcon(
            menu->ID,
            [products](SceneObject& root) {
                AddModel(root, "Tray", props::Tray());
                const float step = 0.14f;
                // The row is centred on the tray: three products stand at x = -0.14, 0 and 0.14,
                // and two at -0.07 and 0.07. With no products the loop body never runs, so the
                // size minus one is never evaluated at zero.
                for (std::size_t i = 0; i < products.size(); ++i)
                    engine::Engine::Current().Instantiate(
                        products[i], &root,
                        Vec3{(float(i) - float(products.size() - 1) * 0.5f) * step, 0.02f, 0});
            },
            framing);
    }
    // Copied from the shared framing, so portraits keep the size of 128 while the other changes
    // stay off the product and menu icons.
    engine::IconFraming portrait = framing;
    portrait.viewDirection = {0.3f, -0.12f, -1.0f};  // from the front: characters face +Z
    portrait.cropBottom = 0.76f;
    portrait.padding = 1.0f;
    portrait.background = Color::Hex(0xF6EBD2);
    // Seeds run from 1 up to and including portraits, so 12 gives "Portrait 1" to "Portrait 12"
    // and there is no portrait for seed 0.
    for (int i = 1; i <= portraits; ++i)
        icons->RequestIcon(
            PortraitKey(static_cast<unsigned>(i)),
            [i](SceneObject& root) {
                // The bones are made first so that DressCharacter receives a root that already has
                // them.
                engine::CharacterRig::BuildDefaultBones(root);
                DressCharacter(root, LookFromSeed(static_cast<unsigned>(i)));
            },
            portrait);
    RequestCustomerPortraits(engine);
}

}  // namespace game
