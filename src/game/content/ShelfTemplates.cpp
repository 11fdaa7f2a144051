#include "game/content/ShelfTemplates.h"

#include <functional>
#include <string>

#include "engine/core/Engine.h"
#include "engine/core/SceneObject.h"
#include "engine/physics/Collider.h"
#include "engine/render/MeshBuilder.h"
#include "engine/render/MeshRenderer.h"
#include "game/products/ProductsShelf.h"

namespace game {
namespace {

using engine::Color;
using engine::MeshBuilder;
using engine::MeshHandle;
using engine::SceneObject;
using engine::Vec2;
using engine::Vec3;

const Color kFrame = Color::Hex(0x4F5860);
const Color kBoard = Color::Hex(0xC9D1D8);
const Color kMat = Color::Hex(0xA9B4BE);
const Color kRowLine = Color::Hex(0x8C98A4);
const Color kEdge = Color::Hex(0x3D6F9E);  // the price rail; not the outline's yellow

// The kitchen shelf unit, in metres: front at -Z, origin at the floor under its middle.
constexpr float kUnitWidth = 1.6f;
constexpr float kUnitDepth = 0.5f;
constexpr float kUnitHeight = 1.75f;
constexpr float kBoardTops[] = {0.35f, 0.8f, 1.25f};
constexpr Vec2 kBoardArea{1.44f, 0.4f};
// The frame blocks walking but not the aim: it sits on the layer ray casts skip by default.
constexpr int kIgnoreRaycastLayer = 2;

MeshHandle Cached(const std::string& key, const std::function<void(MeshBuilder&)>& build) {
    return engine::MeshLibrary::FindOrAdd("Shelf " + key, [&build] {
        MeshBuilder builder;
        build(builder);
        return builder.Build();
    });
}

// A painted mat over the stocking area with a faint line between rows of the common product depth, so
// a player sees where products will stand before there are any.
MeshHandle RowMat(Vec2 area) {
    const std::string key =
        "Mat " + std::to_string(int(area.x * 1000)) + "x" + std::to_string(int(area.y * 1000));
    return Cached(key, [area](MeshBuilder& b) {
        b.AddBox({0, 0.001f, 0}, {area.x, 0.002f, area.y}, kMat);
        const int rows = 3;
        for (int i = 1; i < rows; ++i) {
            const float z = -area.y * 0.5f + area.y * float(i) / float(rows);
            b.AddBox({0, 0.0025f, z}, {area.x, 0.001f, 0.006f}, kRowLine);
        }
    });
}

void AddLook(SceneObject& parent, const char* name, MeshHandle mesh, Vec3 at = Vec3(0)) {
    SceneObject& look = engine::Engine::Current().CreateObject(name, &parent);
    look.GetTransform().SetLocalPosition(at);
    look.AddComponent<engine::MeshRenderer>(mesh, engine::Material{});
}

void BuildKitchenShelf(SceneObject& root) {
    engine::Engine& engine = engine::Engine::Current();
    SceneObject& frame = engine.CreateObject("Frame", &root);
    frame.SetLayer(kIgnoreRaycastLayer);
    auto& body = frame.AddComponent<engine::BoxCollider>();
    body.size = {kUnitWidth, kUnitHeight, kUnitDepth};
    body.center = {0, kUnitHeight * 0.5f, 0};
    body.navigation = engine::NavigationRole::Blocking;
    AddLook(frame, "Frame Look", Cached("Kitchen Frame", [](MeshBuilder& b) {
                for (float x : {-kUnitWidth * 0.5f + 0.025f, kUnitWidth * 0.5f - 0.025f})
                    for (float z : {-kUnitDepth * 0.5f + 0.025f, kUnitDepth * 0.5f - 0.025f})
                        b.AddBox({x, kUnitHeight * 0.5f, z}, {0.05f, kUnitHeight, 0.05f}, kFrame);
                b.AddBox({0, kUnitHeight * 0.5f, kUnitDepth * 0.5f - 0.01f},
                         {kUnitWidth - 0.1f, kUnitHeight, 0.02f}, Color::Hex(0x6B747C));
                b.AddBox({0, kUnitHeight - 0.015f, 0}, {kUnitWidth, 0.03f, kUnitDepth}, kFrame);
                b.AddBox({0, 0.06f, 0}, {kUnitWidth - 0.1f, 0.03f, kUnitDepth - 0.06f}, kFrame);
            }));

    int number = 0;
    for (float top : kBoardTops) {
        SceneObject& board = engine.CreateObject("Board " + std::to_string(++number), &root);
        board.GetTransform().SetLocalPosition({0, top, 0});
        MakeProductsShelf(board, kBoardArea, kBoardTops[1] - kBoardTops[0] - 0.04f, "Kitchen Shelf");
    }
}

}  // namespace

ProductsShelf& MakeProductsShelf(SceneObject& board, Vec2 area, float clearance,
                                 const std::string& displayName, bool withBoard) {
    engine::Engine& engine = engine::Engine::Current();
    if (withBoard)
        AddLook(board, "Board Look",
                Cached("Board " + std::to_string(int(area.x * 1000)), [area](MeshBuilder& b) {
                    b.AddBox({0, -0.015f, 0}, {area.x + 0.1f, 0.03f, area.y + 0.06f}, kBoard);
                    b.AddBox({0, -0.015f, -area.y * 0.5f - 0.032f}, {area.x + 0.1f, 0.034f, 0.006f}, kEdge);
                }));
    AddLook(board, "Row Mat", RowMat(area));

    auto& collider = board.AddComponent<engine::BoxCollider>();
    collider.size = {area.x + 0.1f, clearance, area.y + 0.08f};
    collider.center = {0, clearance * 0.5f - 0.03f, -0.01f};
    collider.navigation = engine::NavigationRole::Ignored;

    ProductsShelf& shelf = board.AddComponent<ProductsShelf>();
    shelf.displayName = displayName;
    auto& outline = board.AddComponent<engine::Outline>();
    outline.color = Color::Hex(0xFFC23D);
    outline.width = 0.03f;
    shelf.outline = &outline;
    // Product centres, so the widest product still stands inside the area; rows run right to left as
    // seen from the front, the first row at the front.
    constexpr float kInset = 0.08f;
    SceneObject& first = engine.CreateObject("First Product Point", &board);
    first.GetTransform().SetLocalPosition({area.x * 0.5f - kInset, 0.0f, -area.y * 0.5f + kInset - 0.02f});
    SceneObject& last = engine.CreateObject("Last Product Point", &board);
    last.GetTransform().SetLocalPosition({-area.x * 0.5f + kInset, 0.0f, area.y * 0.5f - kInset + 0.02f});
    shelf.firstProductPoint = &first;
    shelf.lastProductPoint = &last;
    // Products hop a little over the board above on their way in.
    shelf.productJumpPower = 0.3f;
    return shelf;
}

void RegisterShelfTemplates(engine::Engine& engine) {
    engine.GetTemplates().Register(kKitchenShelfTemplate, [](SceneObject& root) { BuildKitchenShelf(root); });
}

}  // namespace game
