#pragma once
#include <string>

#include "engine/math/Math.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"

namespace engine {
class SceneObject;
}

namespace game {

// Shared meshes of the restaurant's props, each built once and reused by every copy (one draw per kind).
// Local frame: the origin at the base centre, front facing -Z (towards a person standing before it).
namespace props {
engine::MeshHandle Fryer();
engine::MeshHandle Grill();
engine::MeshHandle Hood(float width);
engine::MeshHandle PrepTop();
engine::MeshHandle CashRegister();
engine::MeshHandle CounterDressing(float width);  // top slab and front stripe of a counter of that width
engine::MeshHandle ServiceClutter();
engine::MeshHandle PendantLamp();
engine::MeshHandle Plant();
engine::MeshHandle WindowFrame(float width, float height);
engine::MeshHandle DoorFrame(float width, float height);
engine::MeshHandle Awning(float width);
engine::MeshHandle StreetLamp();
engine::MeshHandle Tree();
engine::MeshHandle Fridge();
engine::MeshHandle OfficeChair();
engine::MeshHandle TrashLid();
engine::MeshHandle Table(float width, float depth);
engine::MeshHandle Chair();
engine::MeshHandle Booth(float width);
engine::MeshHandle ShelfUnit(int boards);
engine::MeshHandle Bar(float width);
engine::MeshHandle Tray();
engine::MeshHandle Box(const std::string& name, const engine::Vec3& size);
engine::MeshHandle CeilingLight();  // a recessed panel's frame; its glowing diffuser is drawn apart
engine::MeshHandle ParkedCar();     // white body, tinted by its material
engine::MeshHandle Hedge(float length);
engine::MeshHandle Railing(float length, float height);  // along X, standing on y = 0
engine::MeshHandle StreetBench();
// A terrace of neighbouring houses along +X, fronts facing -Z, the back at z = depth; seeded looks.
engine::MeshHandle Neighbours(float length, float depth, unsigned seed);
}  // namespace props

// A visual-only child object showing a mesh; no collider, so it changes nothing of the physics.
engine::SceneObject& AddProp(engine::SceneObject& parent, const std::string& name, engine::MeshHandle mesh,
                             const engine::Vec3& localPosition, float yawDegrees = 0,
                             engine::Material material = engine::Material{});

}  // namespace game
