#pragma once
#include <filesystem>
#include <memory>

#include "engine/render/Renderer.h"

namespace engine {
class Engine;
}

namespace engine::platform {

class Window;

// The forward renderer: every visible MeshRenderer, instanced by mesh and surface so a whole restaurant
// takes a few dozen draws; transparent surfaces back to front; outlines as an inverted hull; the world
// and overlay passes of the UI and debug console; icons drawn into textures; screenshots.
class GlRenderer : public Renderer {
public:
    // Null (with a log line) when the GL resources cannot be made.
    static std::unique_ptr<GlRenderer> Create(Engine& engine, Window& window, int samples = 4);
    ~GlRenderer() override;

    const char* ServiceName() const override { return "Renderer"; }
    void Render() override;

    bool SaveScreenshot(const std::filesystem::path& file, int width = 0) override;
    bool CapturePixels(std::vector<std::uint8_t>& rgba, int& width, int& height) override;
    RenderStats LastFrameStats() const override;
    int Width() const override;
    int Height() const override;

    struct Impl;

private:
    explicit GlRenderer(std::unique_ptr<Impl> impl);
    std::unique_ptr<Impl> _impl;
};

}  // namespace engine::platform
