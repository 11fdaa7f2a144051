#include "game/content/LevelDressingFood.h"

#include <algorithm>
#include <cmath>

#include "engine/render/MeshBuilder.h"

namespace game::food {
namespace {

using engine::Color;
using engine::Mat4;
using engine::MeshBuilder;
using engine::MeshHandle;
using engine::Quat;
using engine::Vec3;

const Color kBunTop = Color::Hex(0xE3A24F);
const Color kBunBottom = Color::Hex(0xCF8A3C);
const Color kSesame = Color::Hex(0xFBF0D6);
const Color kPatty = Color::Hex(0x5A2E17);
const Color kCheese = Color::Hex(0xFFC21A);
const Color kLettuce = Color::Hex(0x5CC13A);
const Color kTomato = Color::Hex(0xE5392B);
const Color kCartonRed = Color::Hex(0xD8362A);
const Color kEmblem = Color::Hex(0xFFC72C);
const Color kLid = Color::Hex(0xF4F4F4);
const Color kPaper = Color::Hex(0xFFFDF5);
const Color kWrapper = Color::Hex(0xFFD23F);

// The carton's half width and half depth at its foot and its mouth, and its height.
constexpr float kCartonFootX = 0.036f, kCartonFootZ = 0.024f;
constexpr float kCartonMouthX = 0.052f, kCartonMouthZ = 0.0347f;
constexpr float kCartonHeight = 0.1f;
// A cup's foot and mouth radius and height.
constexpr float kCupFoot = 0.035f, kCupMouth = 0.046f, kCupHeight = 0.13f;
// Where the table is, in a leftover's frame: its product stood on a tray point 0.03 above the tray, and
// the eaten tray's trash is raised 0.1 off the tray when it is left behind.
constexpr float kTable = -0.03f - 0.1f;

MeshHandle Cached(const std::string& key, void (*build)(MeshBuilder&, const std::string&),
                  const std::string& id) {
    return engine::MeshLibrary::FindOrAdd("Food " + key, [&] {
        MeshBuilder builder;
        build(builder, id);
        return builder.Build();
    });
}

Mat4 Place(const Vec3& at, const Quat& rotation, const Vec3& scale) {
    return glm::translate(Mat4(1), at) * glm::mat4_cast(rotation) * glm::scale(Mat4(1), scale);
}

Color Shade(const Color& c, float k = 0.82f) {
    return {c.r * k, c.g * k, c.b * k, c.a};
}

Quat Euler(float x, float y, float z) {
    return engine::math::Euler(x, y, z);
}

bool IsSide(const std::string& id) {
    return id.find("Fries") != std::string::npos || id == "OnionRings";
}

bool IsDrink(const std::string& id) {
    return id == "Cola" || id == "Lemonade" || id == "OrangeSoda" || id == "VanillaShake";
}

// A ball of screwed-up paper: a coarse sphere squashed unevenly reads as crumpled.
void Crumple(MeshBuilder& b, const Vec3& at, float radius, const Color& c, float turn) {
    b.Add(engine::meshes::Sphere(1.0f, 6, 4),
          Place(at, Euler(23.0f + turn, turn * 2.0f, 17.0f), {radius, radius * 0.8f, radius * 0.92f}), c);
}

// --- Burgers: bun, patty, cheese, lettuce and a domed top, as wide as the shelf cell allows.

void Burger(MeshBuilder& b, const std::string& id) {
    float y = 0.0f;
    auto layer = [&](float radius, float height, const Color& c, int segments = 16, float yaw = 0.0f) {
        b.AddCylinder({0, y + height * 0.5f, 0}, radius, height, c, segments, Euler(0, yaw, 0));
        y += height;
    };
    layer(0.068f, 0.024f, kBunBottom);
    const Color patty = id == "ChickenCrunch" ? Color::Hex(0xD48A2C)
                        : id == "VeggieStack" ? Color::Hex(0x6E9A3A)
                                              : kPatty;
    const bool cheese = id != "VeggieStack" && id != "ChickenCrunch";
    const int patties = id == "DoubleCheese" ? 2 : 1;
    for (int i = 0; i < patties; ++i) {
        layer(0.074f, 0.022f, patty, 12);
        // A square slice on a round patty: its corners hang out past the edge, where they catch the eye.
        if (cheese) {
            b.AddBox({0, y + 0.003f, 0}, {0.11f, 0.006f, 0.11f}, kCheese,
                     Euler(0, 15.0f + 40.0f * float(i), 0));
            y += 0.006f;
        }
    }
    if (id == "BaconSmash") {
        for (float x : {-0.024f, 0.024f})
            b.AddBox({x, y + 0.004f, 0}, {0.028f, 0.008f, 0.148f}, Color::Hex(0xA33B2A),
                     Euler(0, x * 300.0f, 0));
        y += 0.008f;
    }
    if (id != "BaconSmash") layer(0.062f, 0.01f, kTomato, 12);
    // Two offset seven-sided discs give the lettuce a ragged edge.
    b.AddCylinder({0, y + 0.005f, 0}, 0.079f, 0.01f, kLettuce, 7);
    b.AddCylinder({0, y + 0.005f, 0}, 0.077f, 0.01f, Shade(kLettuce), 7, Euler(0, 26.0f, 0));
    y += 0.01f;
    const float dome = 0.046f, radius = 0.073f;
    b.Add(engine::meshes::Sphere(radius, 16, 10), Place({0, y, 0}, Quat(1, 0, 0, 0), {1, dome / radius, 1}),
          kBunTop);
    // Sesame seeds on the dome.
    for (int i = 0; i < 7; ++i) {
        const float angle = 0.9f * float(i), d = i == 0 ? 0.0f : (i % 2 ? 0.035f : 0.05f);
        const float x = std::cos(angle) * d, z = std::sin(angle) * d;
        const float top = y + dome * std::sqrt(std::max(0.0f, 1.0f - (d * d) / (radius * radius)));
        b.Add(engine::meshes::Sphere(1.0f, 6, 4),
              Place({x, top, z}, Euler(0, angle * 57.3f, 0), {0.007f, 0.003f, 0.004f}), kSesame);
    }
}

// --- Sides: a carton wider at the mouth than at the foot, the food standing up out of it.

Color CartonColor(const std::string& id) {
    return id == "OnionRings" ? Color::Hex(0x2F6FB5) : kCartonRed;
}

void Carton(MeshBuilder& b, const Color& carton, const Mat4& placement) {
    // A four-sided frustum turned square to the axes, then pressed flat front to back.
    constexpr float root2 = 1.41421356f;
    const Mat4 shape = glm::translate(Mat4(1), {0, kCartonHeight * 0.5f, 0}) *
                       glm::scale(Mat4(1), {1, 1, kCartonFootZ / kCartonFootX}) *
                       glm::mat4_cast(Euler(0, 45, 0));
    b.Add(engine::meshes::Frustum(kCartonFootX * root2, kCartonMouthX * root2, kCartonHeight, 4),
          placement * shape, carton);
    // An emblem on the front and back faces, leaning out with them.
    const float lean = std::atan((kCartonMouthZ - kCartonFootZ) / kCartonHeight) * 57.2958f;
    for (float side : {-1.0f, 1.0f}) {
        const float y = 0.055f,
                    z = kCartonFootZ + (kCartonMouthZ - kCartonFootZ) * y / kCartonHeight + 0.0015f;
        b.Add(engine::meshes::RoundedBox({0.05f, 0.036f, 0.003f}, 0.008f),
              placement * Place({0, y, side * z}, Euler(side * lean, 0, 0), {1, 1, 1}), kEmblem);
    }
}

void Side(MeshBuilder& b, const std::string& id) {
    Carton(b, CartonColor(id), Mat4(1));
    if (id == "OnionRings") {
        for (int i = 0; i < 4; ++i)
            b.Add(engine::meshes::Cylinder(0.032f, 0.014f, 12),
                  Place({-0.03f + 0.02f * float(i), 0.115f + 0.006f * float(i % 2), 0},
                        Euler(90, 0, 15.0f * float(i)), {1, 1, 1}),
                  Color::Hex(0xD9A441));
        return;
    }
    const Color fry = id == "SweetPotatoFries" ? Color::Hex(0xE07A2A)
                      : id == "CurlyFries"     ? Color::Hex(0xD9A441)
                                               : Color::Hex(0xFFD23A);
    // Three rows of sticks standing up, fanned out a little from the middle, of uneven heights.
    for (int row = 0; row < 3; ++row)
        for (int column = 0; column < 5; ++column) {
            const float x = -0.034f + 0.017f * float(column), z = -0.02f + 0.02f * float(row);
            const float height = 0.085f + 0.008f * float((column * 7 + row * 3) % 4);
            b.AddBox({x, 0.05f + height * 0.5f, z}, {0.011f, height, 0.011f},
                     (row + column) % 2 ? fry : Shade(fry), Euler(z * 300.0f, 0, -x * 200.0f));
        }
}

// --- Drinks: a tapered cup with a band, a lid and a straw; a shake has cream and a cherry.

Color CupColor(const std::string& id) {
    return id == "Lemonade"       ? Color::Hex(0xF2D33A)
           : id == "OrangeSoda"   ? Color::Hex(0xF08A24)
           : id == "VanillaShake" ? Color::Hex(0xF6EBD2)
                                  : Color::Hex(0xC8372D);
}

// A straw that shows against the cup it stands in.
Color StrawColor(const std::string& id) {
    return id == "Cola" ? kEmblem : kCartonRed;
}

void Cup(MeshBuilder& b, const std::string& id, const Mat4& placement) {
    const Color cup = CupColor(id);
    b.Add(engine::meshes::Frustum(kCupFoot, kCupMouth, kCupHeight, 16),
          placement * glm::translate(Mat4(1), {0, kCupHeight * 0.5f, 0}), cup);
    // A white band round the middle, just proud of the wall.
    auto wall = [](float y) { return kCupFoot + (kCupMouth - kCupFoot) * y / kCupHeight + 0.0015f; };
    b.Add(engine::meshes::Frustum(wall(0.05f), wall(0.09f), 0.04f, 16),
          placement * glm::translate(Mat4(1), {0, 0.07f, 0}),
          id == "VanillaShake" ? Color::Hex(0xF28DA6) : Color::White());
}

void Drink(MeshBuilder& b, const std::string& id) {
    Cup(b, id, Mat4(1));
    const float top = kCupHeight;
    if (id == "VanillaShake") {
        b.Add(engine::meshes::Sphere(0.044f, 14, 8),
              Place({0, top + 0.004f, 0}, Quat(1, 0, 0, 0), {1, 0.7f, 1}), Color::White());
        b.AddSphere({0, top + 0.034f, 0}, 0.022f, Color::White(), 10);
        b.AddSphere({0, top + 0.06f, 0}, 0.012f, Color::Hex(0xD01E2E), 8);
        b.AddCylinder({0.02f, top + 0.04f, 0}, 0.005f, 0.1f, StrawColor(id), 6, Euler(0, 0, -12));
        return;
    }
    b.AddCylinder({0, top + 0.005f, 0}, 0.049f, 0.01f, kLid, 16);
    b.AddFrustum({0, top + 0.016f, 0}, 0.042f, 0.03f, 0.012f, kLid, 16);
    b.AddCylinder({0.012f, top + 0.05f, 0}, 0.005f, 0.1f, StrawColor(id), 6, Euler(0, 0, -8));
}

void Product(MeshBuilder& b, const std::string& id) {
    if (IsSide(id))
        Side(b, id);
    else if (IsDrink(id))
        Drink(b, id);
    else
        Burger(b, id);
}

// --- Leftovers, in paper white, wrapper yellow and the packs' own loud colours, all of which stand out
// from the wood of the tables.

void BurgerTrash(MeshBuilder& b) {
    // Used napkins spread flat, the wrapper screwed up on them, and more napkins balled beside: balls,
    // because from across the room a table is seen nearly edge on, and only what stands up shows.
    b.AddBox({-0.01f, kTable + 0.002f, 0.01f}, {0.16f, 0.004f, 0.13f}, kPaper, Euler(0, 20, 0));
    b.AddBox({0.03f, kTable + 0.005f, -0.03f}, {0.12f, 0.003f, 0.11f}, kPaper, Euler(0, -35, 4));
    Crumple(b, {-0.005f, kTable + 0.045f, 0.005f}, 0.055f, kWrapper, 0.0f);
    Crumple(b, {0.055f, kTable + 0.032f, -0.05f}, 0.04f, kPaper, 40.0f);
    Crumple(b, {-0.06f, kTable + 0.028f, -0.055f}, 0.034f, kPaper, 80.0f);
}

void SideTrash(MeshBuilder& b, const std::string& id) {
    // The empty carton tipped onto its side, mouth to +X, a dark inside showing, and a stray fry or two.
    const Color carton = CartonColor(id);
    const Mat4 tipped = glm::translate(Mat4(1), {-0.045f, kTable + kCartonFootX + 0.008f, 0.0f}) *
                        glm::mat4_cast(Euler(0, 0, -84.0f));
    Carton(b, carton, tipped);
    b.Add(engine::meshes::Box({kCartonMouthX * 1.8f, 0.002f, kCartonMouthZ * 1.8f}),
          tipped * glm::translate(Mat4(1), {0, kCartonHeight + 0.001f, 0}), Shade(Shade(carton)));
    if (id != "OnionRings")
        for (int i = 0; i < 2; ++i)
            b.AddBox({0.075f + 0.012f * float(i), kTable + 0.006f, -0.02f + 0.035f * float(i)},
                     {0.07f, 0.011f, 0.011f}, Color::Hex(0xFFD23A), Euler(0, 30.0f - 70.0f * float(i), 0));
    Crumple(b, {0.03f, kTable + 0.032f, 0.075f}, 0.04f, kPaper, 70.0f);
}

void DrinkTrash(MeshBuilder& b, const std::string& id) {
    // The cup lying on its side with its lid off, the straw and the lid dropped beside it.
    const float lean = std::atan((kCupMouth - kCupFoot) / kCupHeight) * 57.2958f;
    const Mat4 tipped = glm::translate(Mat4(1), {-0.06f, kTable + kCupFoot + 0.004f, 0.0f}) *
                        glm::mat4_cast(Euler(0, 0, -90.0f + lean));
    Cup(b, id, tipped);
    b.Add(engine::meshes::Cylinder(kCupMouth - 0.004f, 0.002f, 16),
          tipped * glm::translate(Mat4(1), {0, kCupHeight + 0.001f, 0}), Color::Hex(0x3A1E14));
    b.AddCylinder({0.03f, kTable + 0.005f, 0.075f}, 0.049f, 0.01f, kLid, 16);
    b.AddCylinder({0.0f, kTable + 0.005f, -0.06f}, 0.005f, 0.14f, StrawColor(id), 6, Euler(0, 25, 90));
}

void Trash(MeshBuilder& b, const std::string& id) {
    if (IsSide(id))
        SideTrash(b, id);
    else if (IsDrink(id))
        DrinkTrash(b, id);
    else
        BurgerTrash(b);
}

}  // namespace

MeshHandle ProductModel(const std::string& productId) {
    return Cached(productId, &Product, productId);
}

MeshHandle TrashModel(const std::string& productId) {
    // Every burger leaves the same wrapper.
    const bool burger = !IsSide(productId) && !IsDrink(productId);
    return Cached("Trash " + (burger ? std::string("Burger") : productId), &Trash, productId);
}

}  // namespace game::food
