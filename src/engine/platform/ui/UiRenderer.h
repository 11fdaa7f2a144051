#pragma once

namespace engine {
class Engine;
}

namespace engine::platform {

// Draws the UI of a windowed run: installs the DejaVu atlas as the UI font and adds a world pass (the
// world-space canvases, inside the 3D pass and hidden by what stands in front) and an overlay pass (the
// screen canvases) to the platform hooks. Call once after the window and renderer exist; the GL objects
// are made at the first draw.
void InstallUiRenderer(Engine& engine);
// Removes the passes and puts the approximate font back (tests that open several windows).
void UninstallUiRenderer();

}  // namespace engine::platform
