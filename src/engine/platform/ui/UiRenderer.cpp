/*
 * Turns the UI system's draw list into GL draws in two platform passes: world-space canvases
 * inside the 3D scene and screen canvases over it. Both passes take the same path: Prepare makes
 * the GL objects if needed, follows the interface scale, builds the list once per frame and
 * uploads it once; DrawLayers then draws the layers of its own kind. They share one static
 * RendererState, which InstallUiRenderer fills with the font and hook ids and UninstallUiRenderer
 * resets for the next window. GL objects are tied to the context they were made in and are made
 * anew when another one is current.
 */
#include "engine/platform/ui/UiRenderer.h"

#include <SDL.h>
#include <epoxy/gl.h>

#include <cstddef>
#include <memory>
#include <string>
#include <unordered_map>

#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/type_ptr.hpp>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/platform/GlShader.h"
#include "engine/platform/PlatformHooks.h"
#include "engine/platform/Window.h"
#include "engine/platform/ui/TrueTypeFont.h"
#include "engine/render/Texture.h"
#include "engine/ui/DisplayMode.h"
#include "engine/ui/UiSystem.h"

namespace engine::platform {
namespace {

constexpr int kOverlayOrder = 100;  // after the scene, before the debug console

// The attribute locations must match the attrib calls in EnsureGl; aShape and aExtra only pass
// through to the fragment shader, which cuts the shapes.
constexpr const char* kVertexShader = R"(#version 330 core
layout(location = 0) in vec2 aPosition;
layout(location = 1) in vec2 aUv;
layout(location = 2) in vec2 aLocal;
layout(location = 3) in vec4 aShape;
layout(location = 4) in vec2 aExtra;
layout(location = 5) in vec4 aColor;
uniform mat4 uMvp;
out vec2 vUv;
out vec2 vLocal;
out vec4 vShape;
out vec2 vExtra;
out vec4 vColor;
void main() {
    vUv = aUv;
    vLocal = aLocal;
    vShape = aShape;
    vExtra = aExtra;
    vColor = aColor;
    gl_Position = uMvp * vec4(aPosition, 0.0, 1.0);
}
)";

// Shape-shaded triangles cut a rounded box (or ring) out of themselves by its signed distance, with an
// edge one pixel wide at any scale, or `softness` units wide for shadows.
constexpr const char* kFragmentShader = R"(#version 330 core
in vec2 vUv;
in vec2 vLocal;
in vec4 vShape;
in vec2 vExtra;
in vec4 vColor;
uniform sampler2D uTexture;
out vec4 fragColor;
float boxDistance(vec2 p, vec2 halfSize, float radius) {
    vec2 q = abs(p) - halfSize + radius;
    return length(max(q, 0.0)) + min(max(q.x, q.y), 0.0) - radius;
}
void main() {
    vec4 c = vColor * texture(uTexture, vUv);
    if (vExtra.y > 0.5) {
        float d = boxDistance(vLocal, vShape.xy, vShape.z);
        if (vShape.w > 0.0) d = abs(d + vShape.w * 0.5) - vShape.w * 0.5;
        float w = max(fwidth(d), 2.0 * vExtra.x);
        c.a *= clamp(0.5 - d / max(w, 1e-4), 0.0, 1.0);
    }
    if (c.a <= 0.002) discard;
    fragColor = c;
}
)";

// A name of 0 means no GL texture yet; version is the library's version at the last upload,
// compared to spot changed pixels.
struct GpuTexture {
    GLuint name = 0;
    unsigned version = 0;
};

struct RendererState {
    int worldHook = 0;
    int overlayHook = 0;
    std::shared_ptr<const TrueTypeFont> font;
    bool glReady = false;
    // Set when the shader fails to build, so the failure is logged once and not every frame; a new
    // context clears it.
    bool glFailed = false;
    GLuint program = 0, vao = 0, vbo = 0, ibo = 0, atlas = 0;
    GLint uMvp = -1, uTexture = -1;
    // Allocated sizes, not used ones; 0 forces fresh storage at the next upload.
    std::size_t vboBytes = 0, iboBytes = 0;
    std::unordered_map<TextureHandle, GpuTexture> textures;
    ui::UiDrawList list;
    std::int64_t builtFrame = -1;
    bool uploaded = false;
    void* context = nullptr;  // the GL context the objects above belong to
    // The interface size asked for, and since when: the atlas is baked again once it stops changing (a
    // slider being dragged would otherwise bake every frame).
    float wantedScale = 1.0f;
    double wantedSince = 0;
};

RendererState& State() {
    static RendererState state;
    return state;
}

// Fills the already created atlas texture, at first setup and after each new bake. Filters and
// swizzle belong to the texture object, so they survive the new image. Without a font a single
// white texel stands in, and every coordinate then reads full coverage.
void UploadAtlas(RendererState& s) {
    glBindTexture(GL_TEXTURE_2D, s.atlas);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    if (s.font) {
        glTexImage2D(GL_TEXTURE_2D, 0, GL_R8, s.font->AtlasWidth(), s.font->AtlasHeight(), 0, GL_RED,
                     GL_UNSIGNED_BYTE, s.font->AtlasPixels().data());
    } else {
        const unsigned char one = 255;
        glTexImage2D(GL_TEXTURE_2D, 0, GL_R8, 1, 1, 0, GL_RED, GL_UNSIGNED_BYTE, &one);
    }
    glBindTexture(GL_TEXTURE_2D, 0);
}

// Bakes the font again for the interface size in use, a quarter second after it last changed.
void FollowUiScale(RendererState& s, const ui::UiSystem& ui) {
    constexpr double kSettle = 0.25;
    const float scale = ui.UiScale();
    const double now = Time::RealtimeSinceStartup();
    // Each change restarts the wait: a slider moved at 10.0 s and again at 10.1 s leads to a bake
    // no earlier than 10.35 s.
    if (scale != s.wantedScale) {
        s.wantedScale = scale;
        s.wantedSince = now;
    }
    if (!s.font || s.font->BakedScale() == scale || now - s.wantedSince < kSettle) return;
    std::shared_ptr<const TrueTypeFont> baked = TrueTypeFont::LoadDejaVu(scale);
    if (!baked) return;
    s.font = std::move(baked);
    ui::Font::SetCurrent(s.font);
    if (s.glReady) UploadAtlas(s);
    s.builtFrame = -1;  // the draw list holds places in the old atlas
}

bool EnsureGl(RendererState& s) {
    // A new window brings a new context: the old objects died with the old one.
    void* context = SDL_GL_GetCurrentContext();
    if (context != s.context) {
        s.context = context;
        s.glReady = s.glFailed = false;
        // Only the bookkeeping is dropped: the names belong to the old context, and deleting them
        // here could hit objects of the new one.
        s.textures.clear();
        s.vboBytes = s.iboBytes = 0;
        s.uploaded = false;
    }
    if (s.glReady) return true;
    if (s.glFailed) return false;
    s.program = BuildShaderProgram(kVertexShader, kFragmentShader, "UI");
    if (!s.program) {
        Log::Error("The UI will not show");
        s.glFailed = true;
        return false;
    }
    s.uMvp = glGetUniformLocation(s.program, "uMvp");
    s.uTexture = glGetUniformLocation(s.program, "uTexture");

    glGenVertexArrays(1, &s.vao);
    glGenBuffers(1, &s.vbo);
    glGenBuffers(1, &s.ibo);
    // The vertex array records both the attribute layout and the index buffer binding, so drawing
    // later needs only this one bind.
    glBindVertexArray(s.vao);
    glBindBuffer(GL_ARRAY_BUFFER, s.vbo);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, s.ibo);
    const GLsizei stride = sizeof(ui::UiVertex);
    auto attrib = [&](GLuint index, GLint size, GLenum type, GLboolean normalized, std::size_t offset) {
        glEnableVertexAttribArray(index);
        glVertexAttribPointer(index, size, type, normalized, stride, reinterpret_cast<const void*>(offset));
    };
    attrib(0, 2, GL_FLOAT, GL_FALSE, offsetof(ui::UiVertex, x));
    attrib(1, 2, GL_FLOAT, GL_FALSE, offsetof(ui::UiVertex, u));
    attrib(2, 2, GL_FLOAT, GL_FALSE, offsetof(ui::UiVertex, localX));
    // Half width, half height, corner radius and ring width, as the fragment shader reads them: a
    // filled 100 by 40 box has 50, 20, its radius and 0; a ring 2 wide has 2 in the last place.
    attrib(3, 4, GL_FLOAT, GL_FALSE, offsetof(ui::UiVertex, halfW));
    // Softness, then the flag that switches on shape cutting in the fragment shader when it is
    // above 0.5.
    attrib(4, 2, GL_FLOAT, GL_FALSE, offsetof(ui::UiVertex, softness));
    attrib(5, 4, GL_UNSIGNED_BYTE, GL_TRUE, offsetof(ui::UiVertex, color));
    glBindVertexArray(0);

    // The atlas holds coverage only: it reads as white with the coverage as alpha.
    const GLint swizzle[4] = {GL_ONE, GL_ONE, GL_ONE, GL_RED};
    glGenTextures(1, &s.atlas);
    glBindTexture(GL_TEXTURE_2D, s.atlas);
    UploadAtlas(s);
    // UploadAtlas leaves texture 0 bound, so the atlas is bound again before its parameters are
    // set.
    glBindTexture(GL_TEXTURE_2D, s.atlas);
    glTexParameteriv(GL_TEXTURE_2D, GL_TEXTURE_SWIZZLE_RGBA, swizzle);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    glBindTexture(GL_TEXTURE_2D, 0);
    s.glReady = true;
    return true;
}

// A texture of the library, uploaded on first use and again when its pixels change (icons drawn later).
GLuint TextureFor(RendererState& s, ui::TextureId id) {
    if (id == 0) return s.atlas;
    const TextureData* data = TextureLibrary::Get(id);
    if (!data || data->IsEmpty()) return s.atlas;
    GpuTexture& gpu = s.textures[id];
    const unsigned version = TextureLibrary::Version(id);
    if (gpu.name && gpu.version == version) return gpu.name;
    // A changed texture keeps its GL name and only gets new contents, so no object is left behind.
    if (!gpu.name) glGenTextures(1, &gpu.name);
    glBindTexture(GL_TEXTURE_2D, gpu.name);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, data->width, data->height, 0, GL_RGBA, GL_UNSIGNED_BYTE,
                 data->pixels.data());
    glGenerateMipmap(GL_TEXTURE_2D);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER,
                    data->nearest ? GL_NEAREST : GL_LINEAR_MIPMAP_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, data->nearest ? GL_NEAREST : GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    gpu.version = version;
    return gpu.name;
}

// The frame's draw list, built once for both passes and uploaded once.
bool Prepare(RendererState& s) {
    ui::UiSystem* ui = ui::UiSystem::Current();
    if (!ui || !EnsureGl(s)) return false;
    // Has to come after EnsureGl and before the frame check: a new bake is uploaded into the atlas
    // texture made there, and it marks the list stale so that it is rebuilt below.
    FollowUiScale(s, *ui);
    const std::int64_t frame = Time::FrameCount();
    // The first pass of a frame builds the list; the second finds the same frame number and reuses
    // both list and buffers.
    if (s.builtFrame != frame) {
        ui->BuildDrawList(s.list);
        s.builtFrame = frame;
        s.uploaded = false;
    }
    if (s.list.indices.empty()) return false;
    if (!s.uploaded) {
        glBindBuffer(GL_ARRAY_BUFFER, s.vbo);
        const std::size_t vbytes = s.list.vertices.size() * sizeof(ui::UiVertex);
        // Grown by half again to spare reallocations: a need of 1000 bytes allocates 1500, and a
        // later 1400 fits as it is.
        if (vbytes > s.vboBytes) {
            s.vboBytes = vbytes * 3 / 2;
            glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(s.vboBytes), nullptr, GL_STREAM_DRAW);
        }
        glBufferSubData(GL_ARRAY_BUFFER, 0, GLsizeiptr(vbytes), s.list.vertices.data());
        glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, s.ibo);
        const std::size_t ibytes = s.list.indices.size() * sizeof(std::uint32_t);
        // The index buffer binding is stored in the vertex array, so the array must be bound
        // before the buffer.
        glBindVertexArray(s.vao);
        glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, s.ibo);
        if (ibytes > s.iboBytes) {
            s.iboBytes = ibytes * 3 / 2;
            glBufferData(GL_ELEMENT_ARRAY_BUFFER, GLsizeiptr(s.iboBytes), nullptr, GL_STREAM_DRAW);
        }
        glBufferSubData(GL_ELEMENT_ARRAY_BUFFER, 0, GLsizeiptr(ibytes), s.list.indices.data());
        glBindVertexArray(0);
        s.uploaded = true;
    }
    return true;
}

void DrawLayers(RendererState& s, bool world, const Mat4& projection) {
    glUseProgram(s.program);
    glUniform1i(s.uTexture, 0);
    glActiveTexture(GL_TEXTURE0);
    glBindVertexArray(s.vao);
    for (const ui::UiDrawLayer& layer : s.list.layers) {
        if (layer.worldSpace != world) continue;
        const Mat4 mvp = projection * layer.canvasToWorld;
        glUniformMatrix4fv(s.uMvp, 1, GL_FALSE, glm::value_ptr(mvp));
        for (const ui::UiDrawBatch& batch : layer.batches) {
            if (batch.indexCount == 0) continue;
            glBindTexture(GL_TEXTURE_2D, TextureFor(s, batch.texture));
            // With an index buffer bound, the last argument is a byte offset: a batch starting at
            // index 6 passes 24.
            glDrawElements(
                GL_TRIANGLES, GLsizei(batch.indexCount), GL_UNSIGNED_INT,
                reinterpret_cast<const void*>(std::size_t(batch.firstIndex) * sizeof(std::uint32_t)));
        }
    }
    glBindVertexArray(0);
    glBindTexture(GL_TEXTURE_2D, 0);
    glUseProgram(0);
}

// Lets a pass return before it touches GL state when it has nothing of its kind to draw.
bool HasLayers(const RendererState& s, bool world) {
    for (const auto& layer : s.list.layers)
        if (layer.worldSpace == world && !layer.batches.empty()) return true;
    return false;
}

void WorldPass(const DrawContext& context) {
    RendererState& s = State();
    // make_mat4 reads 16 floats through the viewProjection pointer, so a null one has to stop
    // here.
    if (!Prepare(s) || !HasLayers(s, true) || !context.viewProjection) return;
    const GLboolean blend = glIsEnabled(GL_BLEND);
    const GLboolean cull = glIsEnabled(GL_CULL_FACE);
    glEnable(GL_BLEND);
    // Alpha has its own factors so that coverage adds up in the target: alpha 0.5 over 0 gives
    // 0.5, where the colour factors would give 0.25.
    glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    glDisable(GL_CULL_FACE);
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LEQUAL);
    // Hidden by walls, but the canvas's own layers paint over each other in draw order, and a display
    // lies just in front of the surface it is mounted on.
    glDepthMask(GL_FALSE);
    glEnable(GL_POLYGON_OFFSET_FILL);
    glPolygonOffset(-1.0f, -4.0f);
    DrawLayers(s, true, glm::make_mat4(context.viewProjection));
    glDisable(GL_POLYGON_OFFSET_FILL);
    // Depth writes must be on again for what is drawn next; clearing the depth buffer obeys this
    // mask too.
    glDepthMask(GL_TRUE);
    if (!blend) glDisable(GL_BLEND);
    if (cull) glEnable(GL_CULL_FACE);
}

void OverlayPass(const DrawContext& context) {
    RendererState& s = State();
    if (!Prepare(s) || !HasLayers(s, false)) return;
    const GLboolean blend = glIsEnabled(GL_BLEND);
    const GLboolean depth = glIsEnabled(GL_DEPTH_TEST);
    glEnable(GL_BLEND);
    glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_CULL_FACE);
    glViewport(0, 0, context.width, context.height);
    // One unit is one pixel, with the origin at the bottom left and y up, so a screen layer's
    // canvasToWorld has to yield pixels.
    const Mat4 projection = glm::ortho(0.0f, float(context.width), 0.0f, float(context.height), -1.0f, 1.0f);
    DrawLayers(s, false, projection);
    if (!blend) glDisable(GL_BLEND);
    if (depth) glEnable(GL_DEPTH_TEST);
}

}  // namespace

// The font and both hooks are guarded, so a second call neither bakes again nor draws twice. The
// UI system must exist first, since its scale picks the size of the bake.
void InstallUiRenderer(Engine& engine) {
    RendererState& s = State();
    ui::UiSystem::Ensure(engine);
    if (!s.font) {
        // Baked for the interface size already set (the saved one, applied before the window opened).
        const float scale = ui::UiSystem::Ensure(engine).UiScale();
        s.font = TrueTypeFont::LoadDejaVu(scale);
        s.wantedScale = scale;
        if (s.font) ui::Font::SetCurrent(s.font);
    }
    // The settings' fullscreen switch is the window's.
    ui::DisplayMode::Install(
        [] {
            // Engine and window are looked up at each call, not captured, so the switch follows a
            // replaced window and reads false when there is none.
            Engine* e = Engine::TryCurrent();
            Window* w = e ? e->Service<Window>() : nullptr;
            return w && w->IsFullscreen();
        },
        [](bool fullscreen) {
            Engine* e = Engine::TryCurrent();
            if (Window* w = e ? e->Service<Window>() : nullptr) w->SetFullscreen(fullscreen);
        });
    ui::DisplayMode::InstallVsync(
        [] {
            Engine* e = Engine::TryCurrent();
            Window* w = e ? e->Service<Window>() : nullptr;
            return !w || w->Vsync();
        },
        [](bool vsync) {
            Engine* e = Engine::TryCurrent();
            if (Window* w = e ? e->Service<Window>() : nullptr) w->SetVsync(vsync);
        });
    if (!s.worldHook) s.worldHook = AddWorldPass(WorldPass);
    if (!s.overlayHook) s.overlayHook = AddOverlayPass(OverlayPass, kOverlayOrder);
}

void UninstallUiRenderer() {
    RendererState& s = State();
    // An id of 0 means no hook; clearing both ids below lets a later install add the passes again.
    if (s.worldHook) RemoveHook(s.worldHook);
    if (s.overlayHook) RemoveHook(s.overlayHook);
    s.worldHook = s.overlayHook = 0;
    // The GL objects died with their context; the next window makes new ones.
    s.glReady = s.glFailed = false;
    s.textures.clear();
    s.builtFrame = -1;
    s.vboBytes = s.iboBytes = 0;
    // Dropping the font also makes the next install bake afresh, for the interface scale in use by
    // then.
    s.font.reset();
    ui::Font::SetCurrent(nullptr);
    ui::DisplayMode::Uninstall();
}

}  // namespace engine::platform
