#pragma once
#include "engine/camera/VirtualCamera.h"

namespace game {

// The game's virtual camera: the rig's camera as the camera director and the scene configuration use it.
class VirtualCamera : public engine::VirtualCamera {};

}  // namespace game
