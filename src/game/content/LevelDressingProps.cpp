/*
 * Models the restaurant's furniture, kitchen and street scenery from coloured boxes, cylinders,
 * cones and spheres, and places finished meshes in the scene. Each function in props hands Cached
 * a key and a lambda; the lambda fills a MeshBuilder when the mesh library has nothing under that
 * key, and later calls get the shared handle. Colours are given shape by shape, so one mesh can
 * carry a whole many-coloured prop. AddProp is the part that touches the scene: it gives a handle
 * a child object, a place and a material.
 */
#include "game/content/LevelDressingProps.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/core/Engine.h"
#include "engine/core/SceneObject.h"
#include "engine/render/MeshBuilder.h"
#include "engine/render/MeshRenderer.h"

namespace game {
namespace {

using engine::Color;
using engine::MeshBuilder;
using engine::MeshHandle;
using engine::Vec3;

const Color kSteel = Color::Hex(0xB9C2CA);
const Color kDarkSteel = Color::Hex(0x5E666E);
const Color kBlack = Color::Hex(0x25272A);
const Color kOil = Color::Hex(0xE0A526);
const Color kWood = Color::Hex(0xA86B3C);
const Color kDarkWood = Color::Hex(0x6E4426);
const Color kRed = Color::Hex(0xD23C2F);
const Color kCream = Color::Hex(0xF6EBD2);
const Color kYellow = Color::Hex(0xF4B630);
const Color kGreen = Color::Hex(0x4E9A4A);
// Blue, so that a tray stands out from the red counter, the wood of the tables and the red cartons on it.
const Color kTrayBlue = Color::Hex(0x1F86B0);

// Each prop mesh is built the first time it is asked for, then shared.
template <class Build>
MeshHandle Cached(const std::string& key, Build&& build) {
    // The key alone decides which mesh comes back: two calls with the same key share the first
    // one's shape, whatever the second lambda would have built. build is captured by reference, so
    // it has to run before Cached returns.
    return engine::MeshLibrary::FindOrAdd("Prop " + key, [&build] {
        MeshBuilder builder;
        build(builder);
        return builder.Build();
    });
}

// Scales the three colour channels and leaves alpha alone, so 0.8 darkens by a fifth. Nothing
// clamps the result: a k above 1 can push a channel past full brightness.
Color Shade(const Color& c, float k) {
    return {c.r * k, c.g * k, c.b * k, c.a};
}

engine::Quat Yaw(float degrees) {
    return engine::math::Euler(0, degrees, 0);
}
// A quarter turn about X lays a cylinder's upright axis along Z, as the knobs of Backsplash and
// the wheels of ParkedCar need.
engine::Quat Pitch(float degrees) {
    return engine::math::Euler(degrees, 0, 0);
}

// Rear panel and controls shared by Fryer and Grill. The controls sit below y = 0, on the front of
// whatever the appliance stands on, so that front has to lie near z = -0.45.
void Backsplash(MeshBuilder& b, float width) {
    b.AddBox({0, 0.2f, 0.41f}, {width, 0.4f, 0.06f}, kSteel);
    for (int i = 0; i < 4; ++i) {  // knobs on the front face
        // Spreads the knobs over the middle 70% of the width: at 1.96 they land at about -0.69,
        // -0.23, 0.23 and 0.69, which leaves the orange square at 0.82 clear of the last one.
        const float x = -width * 0.35f + float(i) * width * 0.7f / 3.0f;
        b.AddCylinder({x, -0.2f, -0.47f}, 0.035f, 0.04f, kBlack, 10, Pitch(90));
    }
    b.AddBox({width * 0.42f, -0.2f, -0.455f}, {0.05f, 0.05f, 0.02f}, Color::Hex(0xFF7A1A));
}

}  // namespace

namespace props {

MeshHandle Fryer() {
    return Cached("Fryer", [](MeshBuilder& b) {
        b.AddBox({0, 0.03f, 0}, {1.96f, 0.06f, 0.86f}, kSteel);
        // Two vats, each with baskets 0.19 either side of its centre, which puts the baskets at x
        // = -0.67, -0.29, 0.29 and 0.67. The oil's top at 0.075 has to stay above the steel's at
        // 0.06 or it would vanish inside it.
        for (float x : {-0.48f, 0.48f}) {
            b.AddBox({x, 0.065f, -0.02f}, {0.78f, 0.02f, 0.6f}, kOil);
            b.AddBox({x - 0.19f, 0.16f, -0.02f}, {0.34f, 0.16f, 0.42f}, kDarkSteel);  // baskets
            b.AddBox({x + 0.19f, 0.16f, -0.02f}, {0.34f, 0.16f, 0.42f}, kDarkSteel);
            b.AddBox({x - 0.19f, 0.2f, -0.33f}, {0.04f, 0.04f, 0.26f}, kBlack);  // handles
            b.AddBox({x + 0.19f, 0.2f, -0.33f}, {0.04f, 0.04f, 0.26f}, kBlack);
            // One offset drives place, depth and turn, so the fries look scattered without random
            // numbers: -0.28 gives z = -0.132 and a turn of -56 degrees. The offsets keep out of
            // the gap between the baskets (-0.02 to 0.02), and the fries' tops at about 0.3 show
            // over the rims at 0.24.
            for (float fx :
                 {-0.28f, -0.22f, -0.15f, -0.1f, 0.1f, 0.16f, 0.23f, 0.28f})  // fries in the baskets
                b.AddBox({x + fx, 0.26f, -0.02f + fx * 0.4f}, {0.03f, 0.08f, 0.03f}, kYellow,
                         engine::math::Euler(12, fx * 200, 8));
        }
        Backsplash(b, 1.96f);
    });
}

MeshHandle Grill() {
    return Cached("Grill", [](MeshBuilder& b) {
        b.AddBox({0, 0.03f, 0}, {1.96f, 0.06f, 0.86f}, kSteel);
        b.AddBox({0, 0.07f, -0.02f}, {1.8f, 0.03f, 0.66f}, kBlack);
        for (int i = 0; i < 9; ++i)
            b.AddBox({-0.8f + 0.2f * float(i), 0.088f, -0.02f}, {0.03f, 0.01f, 0.64f}, Color::Hex(0x3C3F44));
        // Only x and z are set here; the heights are added below, so that a patty and its cheese
        // share one entry.
        const Vec3 patties[] = {{-0.55f, 0, -0.15f}, {-0.2f, 0, 0.1f}, {0.2f, 0, -0.1f}, {0.55f, 0, 0.12f}};
        for (const Vec3& p : patties) {
            b.AddCylinder(p + Vec3{0, 0.11f, 0}, 0.11f, 0.04f, Color::Hex(0x6B3A1E), 14);
            // Turned by 45 degrees, the slice's corners reach 0.106 from the centre, just inside
            // the patty's radius of 0.11.
            b.AddBox(p + Vec3{0, 0.135f, 0}, {0.15f, 0.01f, 0.15f}, Color::Hex(0xF7C948),
                     engine::math::Euler(0, 45, 0));
        }
        Backsplash(b, 1.96f);
    });
}

// The width enters the key in whole hundredths, so 2.5 and 2.504 share whichever mesh was built
// first.
MeshHandle Hood(float width) {
    return Cached("Hood " + std::to_string(int(width * 100)), [width](MeshBuilder& b) {
        b.AddBox({0, 0.25f, 0}, {width, 0.5f, 1.1f}, kSteel);
        b.AddBox({0, -0.02f, -0.02f}, {width - 0.1f, 0.04f, 1.0f}, kDarkSteel);
        b.AddBox({0, 0.7f, 0.25f}, {0.6f, 0.4f, 0.5f}, kSteel);  // duct
        // The first light is centred 0.6 in from the -X end and the rest follow every 1.2: a width
        // of 3 gives x = -0.9 and 0.3. Stopping 0.3 short of the far end keeps a panel, 0.25 to
        // each side of its centre, under the hood. A width of 0.9 or less gets no light.
        for (float x = -width * 0.5f + 0.6f; x < width * 0.5f - 0.3f; x += 1.2f)
            b.AddBox({x, -0.045f, -0.02f}, {0.5f, 0.01f, 0.3f}, Color::Hex(0xFFF4D6));  // lights under it
    });
}

MeshHandle PrepTop() {
    return Cached("PrepTop", [](MeshBuilder& b) {
        b.AddBox({-0.6f, 0.02f, 0}, {0.6f, 0.04f, 0.4f}, Color::Hex(0xE2C08D));  // cutting board
        b.AddSphere({-0.75f, 0.1f, 0.05f}, 0.08f, Color::Hex(0x7BC950), 10);     // lettuce
        b.AddSphere({-0.5f, 0.08f, -0.05f}, 0.05f, Color::Hex(0xE23B2E), 10);    // tomatoes
        b.AddSphere({-0.42f, 0.08f, 0.07f}, 0.045f, Color::Hex(0xE23B2E), 10);
        b.AddCylinder({0.3f, 0.07f, 0.05f}, 0.16f, 0.14f, kSteel, 16);  // bowl
        b.AddCylinder({0.3f, 0.13f, 0.05f}, 0.14f, 0.02f, Color::Hex(0xF2D9A0), 16);
        // The centres are 0.06 apart while the radius is 0.09, so the spheres sink into one
        // another and read as a stack.
        for (int i = 0; i < 4; ++i)  // buns stacked
            b.AddSphere({0.85f, 0.05f + 0.06f * float(i), -0.05f}, 0.09f, Color::Hex(0xD9994A), 10);
    });
}

MeshHandle CashRegister() {
    return Cached("CashRegister", [](MeshBuilder& b) {
        b.AddRoundedBox({0, 0.07f, 0}, {0.46f, 0.14f, 0.4f}, 0.03f, Color::Hex(0x34383D));
        b.AddBox({0, 0.15f, 0.05f}, {0.36f, 0.02f, 0.22f}, Color::Hex(0x52575E));  // keys
        b.AddBox({0, 0.32f, 0.14f}, {0.36f, 0.24f, 0.03f}, Color::Hex(0x202326), Pitch(-18));
        // The screen takes the same tilt as its housing to stay parallel to it, and is centred a
        // little further forward so that it isn't buried inside.
        b.AddBox({0, 0.32f, 0.123f}, {0.31f, 0.19f, 0.01f}, Color::Hex(0x5EC8E8), Pitch(-18));  // screen
        b.AddBox({0, 0.2f, -0.12f}, {0.2f, 0.12f, 0.03f}, Color::Hex(0x202326));  // customer display
        b.AddBox({0, 0.2f, -0.137f}, {0.16f, 0.08f, 0.01f}, Color::Hex(0x8CE07A));
    });
}

// The origin is where the slab rests, not the floor: the stripe and kick plate hang below it down
// the counter's front, the plate's lower edge reaching y = -1.0. The slab overhangs the given
// width by 0.05 at each end.
MeshHandle CounterDressing(float width) {
    return Cached("Counter " + std::to_string(int(width * 100)), [width](MeshBuilder& b) {
        b.AddRoundedBox({0, 0.03f, 0}, {width + 0.1f, 0.06f, 0.96f}, 0.02f, Color::Hex(0xEDE4D3));
        b.AddBox({0, -0.25f, -0.405f}, {width, 0.12f, 0.02f}, kYellow);             // stripe along the front
        b.AddBox({0, -0.95f, -0.41f}, {width, 0.1f, 0.02f}, Color::Hex(0x7A1E18));  // kick plate
    });
}

// The places are fixed and take no width: the tray stack reaches x = -2.95 and the straw cup 2.47,
// so a counter centred on the origin must be about 5.9 wide to carry them all. The stacked trays
// are 0.02 thick but 0.025 apart, and the thin gaps let each edge show.
MeshHandle ServiceClutter() {
    return Cached("ServiceClutter", [](MeshBuilder& b) {
        // Served trays line up from the left end rightwards, so the spare ones are stacked at the very end
        // and the condiments stand past the line, by the drink machine.
        for (int i = 0; i < 5; ++i)  // a stack of trays
            b.AddBox({-2.72f, 0.015f + 0.025f * float(i), 0.1f}, {0.46f, 0.02f, 0.34f}, kTrayBlue);
        b.AddBox({1.2f, 0.09f, 0.15f}, {0.14f, 0.18f, 0.12f}, kSteel);  // napkins
        b.AddBox({1.2f, 0.1f, 0.085f}, {0.1f, 0.12f, 0.01f}, Color::White());
        b.AddCylinder({1.45f, 0.09f, 0.15f}, 0.05f, 0.18f, kRed, 10);              // ketchup
        b.AddCylinder({1.57f, 0.09f, 0.15f}, 0.05f, 0.18f, kYellow, 10);           // mustard
        b.AddCylinder({2.4f, 0.1f, 0.2f}, 0.07f, 0.2f, Color::Hex(0xDDE6EE), 12);  // straws
        // The straws start at 0.18, a little below the cup's rim at 0.2, so that they seem to
        // stand in it.
        for (float x : {2.37f, 2.4f, 2.43f})
            b.AddCylinder({x, 0.26f, 0.2f}, 0.006f, 0.16f, Color::Hex(0xF2F2F2), 5);
        b.AddBox({2.0f, 0.2f, 0.25f}, {0.5f, 0.4f, 0.35f}, Color::Hex(0xC9D1D8));  // drink machine
        b.AddBox({2.0f, 0.26f, 0.07f}, {0.42f, 0.18f, 0.01f}, Color::Hex(0x2A7FC9));
    });
}

MeshHandle PendantLamp() {
    return Cached("PendantLamp", [](MeshBuilder& b) {
        // The cord climbs from the origin to 0.9 above it, so the lamp has to be placed 0.9 below
        // its ceiling.
        b.AddCylinder({0, 0.45f, 0}, 0.008f, 0.9f, kBlack, 5);
        b.AddCone({0, -0.02f, 0}, 0.22f, 0.22f, Color::Hex(0x2F6F5E), 16);
        b.AddSphere({0, -0.13f, 0}, 0.07f, Color::Hex(0xFFF1C4), 10);
    });
}

MeshHandle Plant() {
    return Cached("Plant", [](MeshBuilder& b) {
        b.AddCylinder({0, 0.2f, 0}, 0.22f, 0.4f, Color::Hex(0xC0643A), 14);
        b.AddCylinder({0, 0.39f, 0}, 0.2f, 0.02f, Color::Hex(0x4A3020), 14);
        b.AddSphere({0, 0.75f, 0}, 0.32f, kGreen, 10);
        b.AddSphere({0.15f, 0.95f, 0.05f}, 0.22f, Color::Hex(0x5DAE55), 10);
        b.AddSphere({-0.14f, 1.0f, -0.06f}, 0.2f, Color::Hex(0x3F8A3D), 10);
    });
}

// The origin is the centre of the opening, unlike the props that stand on their base. Only the
// frame and the sill on the -Z side are built; the panes stay open.
MeshHandle WindowFrame(float width, float height) {
    return Cached("Window " + std::to_string(int(width * 100)) + "x" + std::to_string(int(height * 100)),
                  [width, height](MeshBuilder& b) {
                      const Color frame = Color::Hex(0x2F5D50);
                      const float t = 0.08f;
                      b.AddBox({0, height * 0.5f - t * 0.5f, 0}, {width, t, 0.26f}, frame);
                      b.AddBox({0, -height * 0.5f + t * 0.5f, 0}, {width, t, 0.26f}, frame);
                      b.AddBox({0, -height * 0.5f - 0.03f, -0.16f}, {width + 0.1f, 0.06f, 0.18f}, kCream);
                      // Five uprights make four panes. The outer two are moved in by half their
                      // thickness so that they end flush with the width: at 2.08 the centres are
                      // -1, -0.5, 0, 0.5 and 1.
                      for (int i = 0; i <= 4; ++i)
                          b.AddBox({-width * 0.5f + t * 0.5f + float(i) * (width - t) / 4.0f, 0, 0},
                                   {t, height, 0.26f}, frame);
                  });
}

MeshHandle DoorFrame(float width, float height) {
    return Cached("Door " + std::to_string(int(width * 100)), [width, height](MeshBuilder& b) {
        const Color frame = Color::Hex(0x2F5D50);
        b.AddBox({-width * 0.5f, height * 0.5f, 0}, {0.1f, height, 0.3f}, frame);
        b.AddBox({width * 0.5f, height * 0.5f, 0}, {0.1f, height, 0.3f}, frame);
        b.AddBox({0, height - 0.05f, 0}, {width + 0.1f, 0.1f, 0.3f}, frame);
        // Two leaves standing open inwards, glass in a green frame.
        for (float side : {-1.0f, 1.0f}) {
            // Each leaf covers half the opening between the posts' inner faces, so a width of 2.1
            // gives leaves 1.0 long, hinged at x = -1 and 1.
            const float leaf = width * 0.5f - 0.05f;
            // The turn changes sign with the side, so the leaves mirror each other and both open
            // the same way.
            const engine::Quat swing = Yaw(side * 80.0f);
            const Vec3 hinge{side * (width * 0.5f - 0.05f), 0, 0.1f};
            // A box is placed by its centre, so the half-leaf vector from the hinge towards the
            // middle of the doorway is turned first and then added. At a width of 2.1 the +X
            // leaf's centre moves from x = 0.5 when shut to about 0.91.
            const Vec3 middle = hinge + swing * Vec3{-side * leaf * 0.5f, 0, 0};
            b.AddBox(middle + Vec3{0, height * 0.47f, 0}, {leaf, height * 0.94f, 0.05f}, frame, swing);
            // The pane's small forward offset is turned with the leaf; left unturned it would
            // slide the glass along the leaf instead of lifting it off the face.
            b.AddBox(middle + Vec3{0, height * 0.5f, 0} + swing * Vec3{0, 0, -0.03f},
                     {leaf - 0.12f, height * 0.7f, 0.01f}, Color::Hex(0xA8D8EA), swing);
            // Going on from the middle, away from the hinge, puts the handle at 85% of the leaf's
            // length, near its free edge.
            b.AddBox(middle + Vec3{0, height * 0.45f, 0} + swing * Vec3{-side * leaf * 0.35f, 0, -0.06f},
                     {0.03f, 0.3f, 0.03f}, kSteel, swing);
        }
    });
}

MeshHandle Awning(float width) {
    return Cached("Awning " + std::to_string(int(width * 100)), [width](MeshBuilder& b) {
        // Stripes are about 0.4 wide, then stretched to fill the width exactly: 3.0 gives 7
        // stripes of about 0.43. A narrow awning still gets two, one of each colour.
        const int stripes = std::max(2, int(width / 0.4f));
        const float w = width / float(stripes);
        for (int i = 0; i < stripes; ++i) {
            const Color c = i % 2 ? Color::White() : kRed;
            b.AddBox({-width * 0.5f + w * (float(i) + 0.5f), 0, -0.45f}, {w, 0.04f, 1.0f}, c, Pitch(-25));
            // The hanging strip must follow the tilt above: at 25 degrees the panel's front edge
            // comes down to about y = -0.21, z = -0.9, which is where this strip begins.
            b.AddBox({-width * 0.5f + w * (float(i) + 0.5f), -0.32f, -0.9f}, {w, 0.2f, 0.03f}, c);
        }
    });
}

MeshHandle StreetLamp() {
    return Cached("StreetLamp", [](MeshBuilder& b) {
        b.AddCylinder({0, 0.1f, 0}, 0.16f, 0.2f, kBlack, 10);
        b.AddCylinder({0, 1.9f, 0}, 0.06f, 3.6f, kBlack, 8);
        b.AddBox({0, 3.75f, 0}, {0.36f, 0.16f, 0.36f}, kBlack);
        b.AddBox({0, 3.62f, 0}, {0.28f, 0.12f, 0.28f}, Color::Hex(0xFFE6A8));
    });
}

MeshHandle Tree() {
    return Cached("Tree", [](MeshBuilder& b) {
        // The trunk ends at 2.0, inside the main crown, which starts at 1.5, so its flat top stays
        // hidden.
        b.AddCylinder({0, 1.0f, 0}, 0.13f, 2.0f, Color::Hex(0x6B4A2E), 8);
        b.AddSphere({0, 2.5f, 0}, 1.0f, Color::Hex(0x4F9A45), 10);
        b.AddSphere({0.5f, 2.2f, 0.3f}, 0.7f, Color::Hex(0x5FAE4E), 10);
        b.AddSphere({-0.45f, 2.3f, -0.3f}, 0.75f, Color::Hex(0x3F8338), 10);
        b.AddBox({0, 0.02f, 0}, {1.2f, 0.04f, 1.2f}, Color::Hex(0x5A3E2A));
    });
}

MeshHandle CeilingLight() {
    return Cached("CeilingLight", [](MeshBuilder& b) {
        // The long bars' inner edges lie at z = -0.3 and 0.3, exactly where the short bars end, so
        // the four meet without overlapping around an opening of 1.14 by 0.6.
        b.AddBox({0, -0.01f, -0.33f}, {1.26f, 0.03f, 0.06f}, Color::Hex(0xD9D6CE));
        b.AddBox({0, -0.01f, 0.33f}, {1.26f, 0.03f, 0.06f}, Color::Hex(0xD9D6CE));
        b.AddBox({-0.6f, -0.01f, 0}, {0.06f, 0.03f, 0.6f}, Color::Hex(0xD9D6CE));
        b.AddBox({0.6f, -0.01f, 0}, {0.06f, 0.03f, 0.6f}, Color::Hex(0xD9D6CE));
    });
}

// The car lies along X with its pale lamps at +X and its red ones at -X, so it has to be turned to
// face down a street that runs another way.
MeshHandle ParkedCar() {
    return Cached("ParkedCar", [](MeshBuilder& b) {
        const Color glass = Color::Hex(0x2E3A44), tyre = Color::Hex(0x1E1F21), light = Color::Hex(0xFFF2C0);
        b.AddRoundedBox({0, 0.55f, 0}, {4.0f, 0.7f, 1.75f}, 0.12f, Color::White());
        b.AddRoundedBox({-0.25f, 1.12f, 0}, {2.2f, 0.55f, 1.6f}, 0.12f, Color::White());
        // Two glass boxes cross inside the white cabin. This one is wider than the cabin but
        // shorter and shows as side windows; the next is longer but narrower and shows at front
        // and rear. The white left at the corners reads as pillars.
        b.AddBox({-0.25f, 1.12f, 0}, {2.0f, 0.42f, 1.64f}, glass);
        b.AddBox({-0.25f, 1.12f, 0}, {2.26f, 0.42f, 1.4f}, glass);
        for (float x : {-1.3f, 1.3f})
            for (float z : {-0.82f, 0.82f}) b.AddCylinder({x, 0.33f, z}, 0.33f, 0.22f, tyre, 12, Pitch(90));
        for (float z : {-0.6f, 0.6f}) {
            b.AddBox({2.0f, 0.62f, z}, {0.04f, 0.14f, 0.3f}, light);
            b.AddBox({-2.0f, 0.62f, z}, {0.04f, 0.14f, 0.3f}, Color::Hex(0xB3261E));
        }
    });
}

MeshHandle Hedge(float length) {
    return Cached("Hedge " + std::to_string(length), [length](MeshBuilder& b) {
        // About one lump per 1.2 of length, and at least one, which also keeps the division below
        // from being by zero. A length of 3 gives two lumps, at x = -0.75 and 0.75.
        const int lumps = std::max(1, int(length / 1.2f));
        b.AddRoundedBox({0, 0.55f, 0}, {length, 1.1f, 0.9f}, 0.25f, Color::Hex(0x3F7A3A));
        for (int i = 0; i < lumps; ++i) {
            const float x = -length * 0.5f + (float(i) + 0.5f) * length / float(lumps);
            // The spheres rise past the box's flat top at 1.1, and the shifts in depth and colour
            // break up the row.
            b.AddSphere({x, 1.05f, (i % 2) ? 0.1f : -0.1f}, 0.5f,
                        i % 3 ? Color::Hex(0x4A8A42) : Color::Hex(0x3A7036), 8);
        }
    });
}

MeshHandle Railing(float length, float height) {
    return Cached("Railing " + std::to_string(length) + " " + std::to_string(height), [=](MeshBuilder& b) {
        const Color paint = Color::Hex(0x2F4A3A);
        // Posts stand at both ends and at least 2 apart once the length reaches 2: a length of 5
        // gives three, at -2.5, 0 and 2.5. The minimum of two keeps posts - 1 from being zero
        // below.
        const int posts = std::max(2, int(length / 2.0f) + 1);
        for (int i = 0; i < posts; ++i) {
            const float x = -length * 0.5f + float(i) * length / float(posts - 1);
            b.AddBox({x, height * 0.5f, 0}, {0.08f, height, 0.08f}, paint);
        }
        b.AddBox({0, height - 0.04f, 0}, {length, 0.08f, 0.1f}, paint);
        b.AddBox({0, height * 0.45f, 0}, {length, 0.06f, 0.05f}, paint);
        // The thin bars start one step in from the end, where a post already stands.
        for (float x = -length * 0.5f + 0.25f; x < length * 0.5f; x += 0.25f)
            b.AddBox({x, height * 0.5f, 0}, {0.025f, height * 0.9f, 0.025f}, paint);
    });
}

MeshHandle StreetBench() {
    return Cached("StreetBench", [](MeshBuilder& b) {
        for (float x : {-0.7f, 0.7f}) b.AddBox({x, 0.22f, 0}, {0.08f, 0.44f, 0.5f}, kBlack);
        for (int i = 0; i < 3; ++i)
            b.AddBox({0, 0.46f, -0.17f + 0.17f * float(i)}, {1.8f, 0.04f, 0.13f}, kWood);
        // The backrest is on the +Z side, so a sitter faces -Z, the opposite way to Chair.
        for (int i = 0; i < 2; ++i)
            b.AddBox({0, 0.65f + 0.15f * float(i), 0.26f}, {1.8f, 0.1f, 0.04f}, kWood);
    });
}

MeshHandle Neighbours(float length, float depth, unsigned seed) {
    const std::string key =
        "Neighbours " + std::to_string(length) + " " + std::to_string(depth) + " " + std::to_string(seed);
    return Cached(key, [=](MeshBuilder& b) {
        static const Color kWalls[] = {Color::Hex(0xC98F6B), Color::Hex(0xE3D3B0), Color::Hex(0x9FB4B8),
                                       Color::Hex(0xD7A85F), Color::Hex(0xB7705A), Color::Hex(0xE8E0D2),
                                       Color::Hex(0x8E9C7A)};
        static const Color kShops[] = {Color::Hex(0x2F5D50), Color::Hex(0x7A2E2A), Color::Hex(0x2D4B73),
                                       Color::Hex(0x4A4A4A)};
        const Color glass = Color::Hex(0x5E7A8C), frame = Color::Hex(0xF1EEE8);
        // The whole street follows from the seed, so equal arguments give equal houses. The draws
        // are taken in sequence: adding, removing or reordering a call to next changes what comes
        // after it, including later houses.
        unsigned state = seed * 2654435761u + 1u;
        auto next = [&state] {
            state = state * 1664525u + 1013904223u;
            // Takes 16 bits from the middle of the state, because the lowest bits of such a
            // generator repeat after short cycles. The result runs from 0 to 1 with both ends
            // possible.
            return float((state >> 8) & 0xFFFF) / 65535.0f;
        };
        float x = -length * 0.5f;
        // Houses are laid from the -X end until at most 0.5 is left, which stays empty.
        while (x < length * 0.5f - 0.5f) {
            // Widths run from 6 to 10, and the last house is cut to what remains. With a length of
            // 20 and draws of 0.5, two houses of 8 leave 4 for the third.
            const float width = std::min(6.0f + 4.0f * next(), length * 0.5f - x);
            // Gives 2 to 4 floors. The factor is 2.99 and not 3 because a draw of exactly 1 would
            // otherwise give a fifth; the same margin keeps the two colour picks below inside
            // their arrays.
            const int floors = 2 + int(next() * 2.99f);
            const float height = 3.4f * float(floors) + 0.6f;
            const float cx = x + width * 0.5f;
            const Color wall = kWalls[unsigned(next() * 6.99f)];
            // The wall fills z = 0 to depth, so trim at negative z stands out in front of it. The
            // 0.05 taken off the width leaves a thin gap between neighbours.
            b.AddBox({cx, height * 0.5f, depth * 0.5f}, {width - 0.05f, height, depth}, wall);
            b.AddBox({cx, height + 0.12f, -0.1f}, {width, 0.24f, 0.3f}, Shade(wall, 0.8f));  // cornice
            // The ground floor is a shop: dark glass under a coloured fascia.
            const Color shop = kShops[unsigned(next() * 3.99f)];
            b.AddBox({cx, 1.3f, -0.04f}, {width - 1.0f, 2.2f, 0.1f}, Shade(glass, 0.7f));
            b.AddBox({cx, 2.75f, -0.12f}, {width - 0.6f, 0.6f, 0.2f}, shop);
            // A house 8 wide gets three columns, centred 1.33, 4 and 6.67 from its -X side.
            const int columns = std::max(1, int(width / 2.2f));
            for (int f = 1; f < floors; ++f)
                for (int c = 0; c < columns; ++c) {
                    const float wx = x + (float(c) + 0.5f) * width / float(columns);
                    const float wy = 3.4f * float(f) + 1.6f;
                    b.AddBox({wx, wy, -0.05f}, {1.1f, 1.5f, 0.08f}, frame);
                    // The pane reaches 0.03 further forward than its frame and is smaller, so the
                    // frame shows as a rim. The draw lights about three windows in ten.
                    b.AddBox({wx, wy, -0.08f}, {0.95f, 1.35f, 0.08f},
                             next() < 0.3f ? Color::Hex(0xF3D58A) : glass);
                    b.AddBox({wx, wy - 0.8f, -0.12f}, {1.25f, 0.08f, 0.2f}, frame);
                }
            x += width;
        }
    });
}

MeshHandle Fridge() {
    return Cached("Fridge", [](MeshBuilder& b) {
        b.AddRoundedBox({0, 1.0f, 0}, {0.9f, 2.0f, 0.75f}, 0.04f, Color::Hex(0xDCE3E8));
        b.AddBox({0, 1.32f, -0.38f}, {0.86f, 0.02f, 0.02f}, Color::Hex(0x9AA3AB));
        b.AddBox({0.36f, 1.6f, -0.4f}, {0.04f, 0.4f, 0.04f}, kDarkSteel);
        b.AddBox({0.36f, 0.8f, -0.4f}, {0.04f, 0.5f, 0.04f}, kDarkSteel);
    });
}

MeshHandle OfficeChair() {
    return Cached("OfficeChair", [](MeshBuilder& b) {
        b.AddCylinder({0, 0.05f, 0}, 0.28f, 0.04f, kBlack, 10);
        b.AddCylinder({0, 0.25f, 0}, 0.03f, 0.4f, kDarkSteel, 8);
        b.AddRoundedBox({0, 0.47f, 0}, {0.48f, 0.08f, 0.46f}, 0.03f, Color::Hex(0x2F4F7F));
        b.AddRoundedBox({0, 0.8f, -0.22f}, {0.46f, 0.55f, 0.07f}, 0.03f, Color::Hex(0x2F4F7F));
    });
}

MeshHandle TrashLid() {
    return Cached("TrashLid", [](MeshBuilder& b) {
        b.AddRoundedBox({0, 0.03f, 0}, {0.86f, 0.06f, 0.86f}, 0.02f, Color::Hex(0x2F6F3C));
        b.AddBox({0, 0.0f, -0.44f}, {0.5f, 0.18f, 0.02f}, Color::Hex(0x1F4A28));
        // The label hangs below the lid, on the bin itself, and expects the bin's front near z =
        // -0.4.
        b.AddBox({0, -0.35f, -0.41f}, {0.36f, 0.2f, 0.01f}, Color::White());  // label
    });
}

MeshHandle Table(float width, float depth) {
    return Cached("Table " + std::to_string(int(width * 100)) + "x" + std::to_string(int(depth * 100)),
                  [width, depth](MeshBuilder& b) {
                      b.AddRoundedBox({0, 0.74f, 0}, {width, 0.05f, depth}, 0.02f, kWood);
                      b.AddBox({0, 0.705f, 0}, {width - 0.1f, 0.03f, depth - 0.1f}, kDarkWood);
                      b.AddCylinder({0, 0.36f, 0}, 0.05f, 0.7f, kBlack, 10);
                      // The foot follows the shorter side, so it never sticks out from under a
                      // narrow table: 1.2 by 0.8 gives a radius of 0.24.
                      b.AddCylinder({0, 0.02f, 0}, std::min(width, depth) * 0.3f, 0.04f, kBlack, 14);
                      // Salt, pepper and a napkin holder.
                      b.AddCylinder({-0.06f, 0.8f, 0}, 0.02f, 0.07f, Color::White(), 8);
                      b.AddCylinder({0.0f, 0.8f, 0}, 0.02f, 0.07f, Color::Hex(0x333333), 8);
                      b.AddBox({0.08f, 0.81f, 0}, {0.08f, 0.08f, 0.05f}, kSteel);
                  });
}

MeshHandle Chair() {
    return Cached("Chair", [](MeshBuilder& b) {
        b.AddRoundedBox({0, 0.46f, 0}, {0.42f, 0.07f, 0.42f}, 0.025f, kRed);
        // The sitter faces +Z; the back is behind them.
        b.AddRoundedBox({0, 0.8f, -0.19f}, {0.42f, 0.5f, 0.06f}, 0.025f, kRed);
        for (float x : {-0.17f, 0.17f})
            for (float z : {-0.17f, 0.17f}) b.AddCylinder({x, 0.22f, z}, 0.018f, 0.44f, kSteel, 6);
    });
}

MeshHandle Booth(float width) {
    return Cached("Booth " + std::to_string(int(width * 100)), [width](MeshBuilder& b) {
        for (float side : {-1.0f, 1.0f}) {
            // The two seats face each other across the origin and leave 0.74 free between them for
            // a table and legs.
            b.AddRoundedBox({0, 0.23f, side * 0.62f}, {width, 0.46f, 0.5f}, 0.04f, Color::Hex(0x8E2A22));
            b.AddRoundedBox({0, 0.8f, side * 0.84f}, {width, 0.7f, 0.14f}, 0.05f, Color::Hex(0xC8372D));
            b.AddBox({0, 0.47f, side * 0.6f}, {width - 0.06f, 0.04f, 0.44f}, Color::Hex(0xD9493C));
        }
    });
}

MeshHandle ShelfUnit(int boards) {
    return Cached("Shelf " + std::to_string(boards), [boards](MeshBuilder& b) {
        const float height = 0.45f + 0.45f * float(boards);
        for (float x : {-0.58f, 0.58f}) b.AddBox({x, height * 0.5f, 0}, {0.04f, height, 0.5f}, kDarkSteel);
        // The loop includes its end, so there is one level more than boards: 3 gives levels at
        // 0.1, 0.55, 1.0 and 1.45 under uprights 1.8 tall. The uprights always rise 0.35 past the
        // top level's centre.
        for (int i = 0; i <= boards; ++i)
            b.AddBox({0, 0.1f + 0.45f * float(i), 0}, {1.16f, 0.03f, 0.48f}, kSteel);
    });
}

MeshHandle Bar(float width) {
    return Cached("Bar " + std::to_string(int(width * 100)), [width](MeshBuilder& b) {
        b.AddRoundedBox({0, 1.05f, 0}, {width, 0.06f, 0.5f}, 0.02f, kWood);
        // The panel is set back towards +Z, leaving 0.2 of overhang at the front for knees.
        b.AddBox({0, 0.52f, 0.1f}, {width - 0.1f, 1.0f, 0.3f}, kDarkWood);
    });
}

MeshHandle Tray() {
    return Cached("Tray", [](MeshBuilder& b) {
        const float w = 0.46f, d = 0.34f, lip = 0.016f;
        b.AddRoundedBox({0, 0.01f, 0}, {w, 0.02f, d}, 0.008f, kTrayBlue);
        // A raised lip all round: seen edge on across the room, it is most of what shows of the tray.
        for (float side : {-1.0f, 1.0f}) {
            // Moving each strip in by half its own thickness keeps its outer face flush with the
            // tray's edge.
            b.AddRoundedBox({0, 0.029f, side * (d - lip) * 0.5f}, {w, 0.018f, lip}, 0.005f, kTrayBlue);
            b.AddRoundedBox({side * (w - lip) * 0.5f, 0.029f, 0}, {lip, 0.018f, d}, 0.005f, kTrayBlue);
        }
        // The paper liner, printed with a red border.
        b.AddBox({0, 0.0215f, 0}, {0.4f, 0.003f, 0.28f}, kCream);
        for (float side : {-1.0f, 1.0f}) {
            // The layers are stacked exactly: tray top at 0.02, liner up to 0.023, print up to
            // 0.024. Change one thickness and those above must move too, or they sink in or float.
            b.AddBox({0, 0.0235f, side * 0.118f}, {0.38f, 0.001f, 0.014f}, kRed);
            b.AddBox({side * 0.178f, 0.0235f, 0}, {0.014f, 0.001f, 0.25f}, kRed);
        }
    });
}

// The name is the whole key, so a name must stand for one size; asking again with another size
// returns the first box. White lets the material supply the colour.
MeshHandle Box(const std::string& name, const Vec3& size) {
    return Cached(name, [size](MeshBuilder& b) { b.AddBox({0, 0, 0}, size, Color::White()); });
}

}  // namespace props

engine::SceneObject& AddProp(engine::SceneObject& parent, const std::string& name, engine::MeshHandle mesh,
                             const engine::Vec3& localPosition, float yawDegrees, engine::Material material) {
    // The object is created under its parent first, so the position and yaw that follow are
    // relative to it and the prop moves along with it. The material came by value and can be moved
    // into the renderer.
    engine::SceneObject& object = engine::Engine::Current().CreateObject(name, &parent);
    object.GetTransform().SetLocalPosition(localPosition);
    object.GetTransform().SetLocalRotation(engine::math::Euler(0, yawDegrees, 0));
    object.AddComponent<engine::MeshRenderer>(mesh, std::move(material));
    return object;
}

}  // namespace game
