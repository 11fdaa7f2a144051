/*
 * Defines how products, product packs, trays, furniture and furniture packs are assembled from
 * objects and components, and registers each recipe under a template name. Two constant tables
 * drive most of it: each row supplies the names and counts that a builder needs. Builders look up
 * their game record when they run, and a missing record is logged while the object is still built
 * with fallback values. Packs instantiate the product or furniture template they contain, so that
 * template must be registered by the time a pack is built.
 */
#include "game/content/ContentTemplates.h"

#include <string>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/physics/Collider.h"
#include "engine/physics/RigidBody.h"
#include "engine/render/MeshRenderer.h"
#include "game/content/CustomerTemplates.h"
#include "game/content/FurnitureContent.h"
#include "game/content/ShelfTemplates.h"
#include "game/core/HoldableObject.h"
#include "game/core/InteractableObject.h"
#include "game/core/RecordDatabase.h"
#include "game/furniture/Furniture.h"
#include "game/furniture/FurniturePack.h"
#include "game/products/ProductObject.h"
#include "game/products/ProductsPack.h"
#include "game/restaurant/ServiceTrash.h"
#include "game/restaurant/Table.h"
#include "game/restaurant/Tray.h"

namespace game {
namespace {

using engine::SceneObject;
using engine::Vec3;

// Sets both the hinge height of the lids and the height of the collider, so the two stay together.
constexpr float kPackHeight = 0.2f;
// Heavy enough that the drop's push tosses a pack a step or two, not across the room.
constexpr float kPackMass = 5.0f;

// Room a product takes on a shelf row and in a pack (x across, z deep), in metres.
Vec3 ProductFootprint(ProductTypes type) {
    // Height is left at zero because only the floor area matters here. There is no default case; a
    // value outside the enumerators drops through to the return below.
    switch (type) {
        case ProductTypes::Burgers:
            return {0.16f, 0.0f, 0.16f};
        case ProductTypes::Fries:
            return {0.12f, 0.0f, 0.12f};
        case ProductTypes::Drinks:
            return {0.10f, 0.0f, 0.10f};
    }
    return {0.12f, 0.0f, 0.12f};
}

// Returns the first record with the ID, so a duplicate further down is never reached, and null if
// there is none. The list must not hold null pointers.
template <class T>
T* FindRecord(const std::vector<T*>& list, const char* id) {
    for (T* record : list)
        if (record->ID == id) return record;
    return nullptr;
}

// The error names the record but does not stop the build; callers receive null and must cope with
// it.
ProductData* ProductRecord(const char* id) {
    ProductData* record = FindRecord(RecordDatabase::Current().ProductDatas(), id);
    if (!record) engine::Log::Error(std::string("No product record ") + id + " for its template");
    return record;
}

FurnitureData* FurnitureRecord(const char* id) {
    FurnitureData* record = FindRecord(RecordDatabase::Current().FurnitureDatas(), id);
    if (!record) engine::Log::Error(std::string("No furniture record ") + id + " for its template");
    return record;
}

// Two lids hinged along the pack's front and back top edges, each reaching towards the middle along its
// own -Z, so that half a turn about its own x swings it up and over outwards.
void AddPackCovers(SceneObject& root, float halfDepth, float height, engine::Ref<SceneObject>& left,
                   engine::Ref<SceneObject>& right) {
    engine::Engine& engine = engine::Engine::Current();
    SceneObject& leftCover = engine.CreateObject("Left Cover", &root);
    leftCover.GetTransform().SetLocalPosition({0.0f, height, halfDepth});
    SceneObject& rightCover = engine.CreateObject("Right Cover", &root);
    rightCover.GetTransform().SetLocalPosition({0.0f, height, -halfDepth});
    // The right lid hinges at the back edge, -halfDepth, so its own -Z has to point to the pack's
    // +Z to reach the middle. Half a turn about y does that; the left lid at the front already
    // points the right way.
    rightCover.GetTransform().SetLocalRotation(engine::math::Euler(0, 180, 0));
    left = &leftCover;
    right = &rightCover;
}

void BuildProduct(SceneObject& root, const ProductTemplateInfo& info) {
    ProductObject& product = root.AddComponent<ProductObject>();
    product.data = ProductRecord(info.productId);
    // Without a record the product takes the burger footprint, the largest of the three, so it
    // gets too much room rather than too little.
    product.offsetOnShelf = ProductFootprint(product.data ? product.data->Type : ProductTypes::Burgers);
    // The leftover shown once the product has been eaten; hidden until then.
    SceneObject& trash = engine::Engine::Current().CreateObject("Trash", &root);
    trash.SetActive(false);
    product.trashObject = &trash;
}

void BuildProductPack(SceneObject& root, const ProductTemplateInfo& info) {
    engine::Engine& engine = engine::Engine::Current();
    ProductsPack& pack = root.AddComponent<ProductsPack>();
    // Looks the record up without logging, since ProductRecord reports the same missing ID when
    // the products inside are built. The fallback cell matches the one BuildProduct uses, so the
    // spacing still fits.
    const ProductData* data = FindRecord(RecordDatabase::Current().ProductDatas(), info.productId);
    const Vec3 cell = ProductFootprint(data ? data->Type : ProductTypes::Burgers);
    // The pack's size follows from its contents: three columns and two rows of burgers at 0.16
    // make it 0.48 wide and 0.32 deep. The covers, the collider and the product grid all use these
    // two numbers.
    const float width = cell.x * static_cast<float>(info.packColumns);
    const float depth = cell.z * static_cast<float>(info.packRows);
    AddPackCovers(root, depth * 0.5f, kPackHeight, pack.leftPackCover, pack.rightPackCover);

    // Picked up by looking at it and pressing interact; carried on the default hold point, thrown by
    // physics when dropped.
    auto& collider = root.AddComponent<engine::BoxCollider>();
    collider.size = {width + 0.02f, kPackHeight + 0.02f, depth + 0.02f};
    // Half the box's height, so the box rests on the root's origin rather than sinking half below
    // it.
    collider.center = {0.0f, (kPackHeight + 0.02f) * 0.5f, 0.0f};
    collider.navigation = engine::NavigationRole::Ignored;
    auto& body = root.AddComponent<engine::RigidBody>();
    body.mass = kPackMass;
    body.angularDrag = 0.5f;
    InteractableObject& interactable = root.AddComponent<InteractableObject>();
    interactable.displayName = info.packTemplate;
    auto& outline = root.AddComponent<engine::Outline>();
    outline.color = engine::Color::Hex(0xFFC23D);
    outline.width = 0.02f;
    // The interactable is handed the outline on this same object, so both live and die with the
    // pack.
    interactable.outline = &outline;
    root.AddComponent<HoldableObject>();

    SceneObject& contents = engine.CreateObject("Products", &root);
    for (int row = 0; row < info.packRows; ++row)
        for (int column = 0; column < info.packColumns; ++column) {
            // Centres each product in its cell, with the grid centred on the pack. For three
            // burger columns the x values are -0.16, 0 and 0.16, and for two rows z is -0.08 and
            // 0.08.
            const Vec3 position{-width * 0.5f + cell.x * (static_cast<float>(column) + 0.5f), 0.02f,
                                -depth * 0.5f + cell.z * (static_cast<float>(row) + 0.5f)};
            engine.Instantiate(info.productTemplate, &contents, position);
        }
}

void BuildTray(SceneObject& root) {
    engine::Engine& engine = engine::Engine::Current();
    Service& service = root.AddComponent<Service>();
    // One point per ProductTypes value, in enumerator order.
    const char* names[] = {"Burger Point", "Fries Point", "Drink Point"};
    const float offsets[] = {-0.12f, 0.02f, 0.14f};
    // The position in productPoints stands for the product type, so names, offsets and the
    // enumerators must stay in the same order. A new product type needs an entry in both arrays
    // and a higher loop limit.
    for (int i = 0; i < 3; ++i) {
        SceneObject& point = engine.CreateObject(names[i], &root);
        point.GetTransform().SetLocalPosition({offsets[i], 0.03f, 0.0f});
        service.productPoints.emplace_back(&point);
    }
    // The leftovers: picked up by looking at them and pressing interact, carried to the trash. Left behind,
    // the trash is raised 0.1 off the tray (Service::ConvertToTrash): the box reaches back down over the
    // leftovers lying where the tray stood.
    SceneObject& trash = engine.CreateObject("Service Trash", &root);
    auto& collider = trash.AddComponent<engine::BoxCollider>();
    collider.size = {0.42f, 0.12f, 0.3f};
    // With a height of 0.12 the box spans from -0.10 to 0.02 around the trash. Raised by 0.1, its
    // underside is back at the level where the tray stood.
    collider.center = {0.0f, -0.04f, 0.0f};
    collider.navigation = engine::NavigationRole::Ignored;
    ServiceTrash& serviceTrash = trash.AddComponent<ServiceTrash>();
    serviceTrash.displayName = "Trash";
    auto& outline = trash.AddComponent<engine::Outline>();
    outline.color = engine::Color::Hex(0xFFC23D);
    outline.width = 0.02f;
    serviceTrash.outline = &outline;
    trash.AddComponent<HoldableObject>();
    service.serviceTrash = &serviceTrash;
    // Hidden while the tray is in use. The service keeps a reference, set just above, through
    // which it can reach the trash later.
    trash.SetActive(false);
}

void BuildFurniture(SceneObject& root, const FurnitureTemplateInfo& info) {
    engine::Engine& engine = engine::Engine::Current();
    Furniture& furniture = root.AddComponent<Furniture>();
    furniture.data = FurnitureRecord(info.furnitureId);
    engine.CreateObject("Body", &root);
    // Only furniture with seats becomes a table. For the rest the pointer is null, and the seat
    // loop, the only place that uses it, does not run.
    Table* table = info.seats > 0 ? &root.AddComponent<Table>() : nullptr;
    for (int seat = 0; seat < info.seats; ++seat) {
        // The three points are children of the seat, so moving or turning the seat carries them
        // along and their offsets stay relative to the sitter.
        SceneObject& place = engine.CreateObject("Seat " + std::to_string(seat + 1), &root);
        // The sitter faces the seat's +Z, towards the table: it steps in from behind the chair and
        // its tray goes on the table top in front of it.
        SceneObject& sit = engine.CreateObject("Sit Point", &place);
        SceneObject& stand = engine.CreateObject("Interact Point", &place);
        // Negative z is behind the sitter, and the distance depends on the kind of furniture.
        stand.GetTransform().SetLocalPosition({0.0f, 0.0f, -SeatApproachDistance(info.furnitureId)});
        SceneObject& tray = engine.CreateObject("Service Point", &place);
        tray.GetTransform().SetLocalPosition({0.0f, 0.77f, 0.36f});
        // The three lists grow together, one entry per seat, so the same index means the same seat
        // in each. Adding to one without the others would pair a customer with the wrong place.
        table->sitPoints.emplace_back(&sit);
        table->interactPoints.emplace_back(&stand);
        table->servicePoints.emplace_back(&tray);
    }
    for (int shelf = 0; shelf < info.shelves; ++shelf) {
        // On the unit's upper boards; its model draws the boards themselves.
        SceneObject& board = engine.CreateObject("Shelf Board " + std::to_string(shelf + 1), &root);
        // Boards are 0.45 apart from 0.565 upwards, so three shelves lie at 0.565, 1.015 and
        // 1.465. These heights must match the boards drawn by the model, or products would float
        // or sink.
        board.GetTransform().SetLocalPosition({0.0f, 0.565f + 0.45f * static_cast<float>(shelf), 0.0f});
        MakeProductsShelf(board, {1.0f, 0.4f}, 0.41f, info.furnitureTemplate, false);
    }
    engine.CreateObject("Placement Area", &root);
    // Comes last, when the body, seats, boards and placement area are all under the root. Without
    // a record the template's name stands in for the display name.
    FinishFurnitureTemplate(root, info.furnitureId,
                            furniture.data ? furniture.data->DisplayName : info.furnitureTemplate);
}

void BuildFurniturePack(SceneObject& root, const FurnitureTemplateInfo& info) {
    engine::Engine& engine = engine::Engine::Current();
    FurniturePack& pack = root.AddComponent<FurniturePack>();
    // The lids hinge 0.4 from the middle at a height of 0.6. The collider below adds 0.02 to the
    // full size, giving 0.82 by 0.62, so a change here has to be repeated there.
    AddPackCovers(root, 0.4f, 0.6f, pack.leftPackCover, pack.rightPackCover);
    // A delivered pack falls and settles where it lands.
    auto& collider = root.AddComponent<engine::BoxCollider>();
    collider.size = {0.82f, 0.62f, 0.82f};
    collider.center = {0.0f, 0.31f, 0.0f};
    collider.navigation = engine::NavigationRole::Ignored;
    auto& body = root.AddComponent<engine::RigidBody>();
    // Four times a product pack, which comes to 20.
    body.mass = kPackMass * 4.0f;
    body.angularDrag = 0.5f;
    // The piece rides folded inside the pack until it is opened.
    engine.Instantiate(info.furnitureTemplate, &root, Vec3{0.0f, 0.1f, 0.0f});
    FinishFurniturePackTemplate(root, info.packTemplate);
}

}  // namespace

// Built on the first call and kept until the program ends, which the registered builders rely on
// because they hold references to the rows. The two numbers are the pack's grid, so 3 and 2 make a
// pack of six.
const std::vector<ProductTemplateInfo>& ProductTemplates() {
    static const std::vector<ProductTemplateInfo> templates = {
        {"ClassicBurger", "Classic Burger", "Classic Burger Pack", 3, 2},
        {"DoubleCheese", "Double Cheese", "Double Cheese Pack", 3, 2},
        {"ChickenCrunch", "Chicken Crunch", "Chicken Crunch Pack", 2, 2},
        {"VeggieStack", "Veggie Stack", "Veggie Stack Pack", 2, 2},
        {"BaconSmash", "Bacon Smash", "Bacon Smash Pack", 2, 2},
        {"CrispyFries", "Crispy Fries", "Crispy Fries Pack", 4, 2},
        {"OnionRings", "Onion Rings", "Onion Rings Pack", 3, 2},
        {"CurlyFries", "Curly Fries", "Curly Fries Pack", 4, 2},
        {"SweetPotatoFries", "Sweet Potato Fries", "Sweet Potato Fries Pack", 3, 2},
        {"Cola", "Cola", "Cola Pack", 4, 3},
        {"Lemonade", "Lemonade", "Lemonade Pack", 4, 3},
        {"OrangeSoda", "Orange Soda", "Orange Soda Pack", 4, 2},
        {"VanillaShake", "Vanilla Shake", "Vanilla Shake Pack", 3, 2},
    };
    return templates;
}

// The numbers are seats and shelves, and no row has both. A row's ID must match a furniture
// record, while its template names are what other code instantiates.
const std::vector<FurnitureTemplateInfo>& FurnitureTemplates() {
    static const std::vector<FurnitureTemplateInfo> templates = {
        {"TableForTwo", "Table For Two", "Table For Two Pack", 2, 0},
        {"FamilyTable", "Family Table", "Family Table Pack", 4, 0},
        {"ShelfUnit", "Shelf Unit", "Shelf Unit Pack", 0, 3},
        {"CornerBooth", "Corner Booth", "Corner Booth Pack", 4, 0},
        {"RooftopBar", "Rooftop Bar", "Rooftop Bar Pack", 3, 0},
    };
    return templates;
}

// Registering stores the builders under their names. Each name should be unique across products,
// packs, furniture and the helpers called here, as they all go into the same engine's templates.
void RegisterContentTemplates(engine::Engine& engine) {
    engine::Templates& templates = engine.GetTemplates();
    for (const ProductTemplateInfo& info : ProductTemplates()) {
        // The lambda outlives this loop, yet capturing by reference works because info refers to a
        // row of the static table, not to a copy local to the loop.
        templates.Register(info.productTemplate, [&info](SceneObject& root) { BuildProduct(root, info); });
        templates.Register(info.packTemplate, [&info](SceneObject& root) { BuildProductPack(root, info); });
    }
    templates.Register(kTrayTemplate, [](SceneObject& root) { BuildTray(root); });
    RegisterShelfTemplates(engine);
    RegisterCustomerTemplates(engine);
    for (const FurnitureTemplateInfo& info : FurnitureTemplates()) {
        templates.Register(info.furnitureTemplate,
                           [&info](SceneObject& root) { BuildFurniture(root, info); });
        templates.Register(info.packTemplate, [&info](SceneObject& root) { BuildFurniturePack(root, info); });
    }
}

}  // namespace game
