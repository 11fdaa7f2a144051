#pragma once
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "engine/core/EngineService.h"

namespace engine {

// What one frame cost the renderer. Times are the renderer's own CPU work, in milliseconds.
struct RenderStats {
    int drawCalls = 0;
    long triangles = 0;
    int visibleObjects = 0;
    int totalObjects = 0;
    double cullMs = 0;        // finding what the camera sees and batching it
    double shadowMs = 0;      // finding, batching and issuing what casts into the sun's shadow map
    int shadowDrawCalls = 0;  // of drawCalls, those of the shadow pass
    double submitMs = 0;      // issuing the scene's draws and uploads, the driver's own time in them excluded
    double driverMs = 0;      // inside the draw and upload calls: a software driver rasterises there
    double passesMs = 0;      // the UI's world and overlay passes
    double presentMs = 0;     // resolving, showing and swapping: where a software driver does its drawing
};

// The windowed renderer as the engine and game see it; the GL implementation lives in the platform.
class Renderer : public EngineService {
public:
    // Writes the next finished picture as a PNG, scaled down to `width` pixels across when that is
    // smaller than the window (0 keeps its size); false (and a log line) when it cannot.
    virtual bool SaveScreenshot(const std::filesystem::path& file, int width = 0) = 0;
    // The last finished picture as RGBA rows from the top; false when nothing was drawn yet.
    virtual bool CapturePixels(std::vector<std::uint8_t>& rgba, int& width, int& height) = 0;
    virtual RenderStats LastFrameStats() const = 0;
    virtual int Width() const = 0;
    virtual int Height() const = 0;

    static Renderer* Current();
};

}  // namespace engine
