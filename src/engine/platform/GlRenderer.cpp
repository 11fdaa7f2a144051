/*
 * Draws the engine's picture with OpenGL 3.3, using instanced batches. A frame first renders
 * waiting icons, then culls mesh renderers into lists, draws the sun's depth map, the sky and the
 * lists into an offscreen target, lets the hook passes draw on top, and copies the result to the
 * window. Icons and the frame share the same lists, instance buffer and shader, so the lists are
 * cleared before each use. GL objects are created once or on first use and released while the
 * context still exists. Screenshots read the resolved copy that the last frame left behind.
 */
#include "engine/platform/GlRenderer.h"

#include <epoxy/gl.h>
#include <stb/stb_image_write.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstring>
#include <string>
#include <unordered_map>
#include <vector>

#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/type_ptr.hpp>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/platform/GlShader.h"
#include "engine/platform/PlatformHooks.h"
#include "engine/platform/Window.h"
#include "engine/render/Camera.h"
#include "engine/render/IconService.h"
#include "engine/render/Light.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Texture.h"

namespace engine::platform {
namespace {

using Clock = std::chrono::steady_clock;
// Wall time on the CPU. Around a GL call it measures how long the call held this thread, not how
// long the GPU worked.
double MsSince(Clock::time_point start) {
    return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

// Per-batch surface switches, packed into the batch key.
enum SurfaceFlags : std::uint32_t {
    // Each value is its own bit, so they combine with OR: an unlit, double-sided surface has flags
    // 2 + 4 = 6.
    kWorldUv = 1,
    kUnlit = 2,
    kDoubleSided = 4,
    kTransparent = 8,
};

// Attributes 0 to 3 advance per vertex and 4 to 9 per instance; these numbers must agree with
// Upload and BindInstances. A column of length 2 turns a normal component n into n / 4 * 2 = n /
// 2, the inverse scale a normal needs. In the outline pass iEmissive.w is the distance each vertex
// moves along its normal, and the emissive colour is zeroed. V is flipped because images are
// uploaded top row first, while GL puts the first row at v = 0.
constexpr const char* kVertexShader = R"(#version 330 core
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec2 aUv;
layout(location = 3) in vec4 aColor;
layout(location = 4) in vec4 iModel0;
layout(location = 5) in vec4 iModel1;
layout(location = 6) in vec4 iModel2;
layout(location = 7) in vec4 iModel3;
layout(location = 8) in vec4 iColor;
layout(location = 9) in vec4 iEmissive;
uniform mat4 uViewProjection;
uniform mat4 uLightViewProjection;
uniform float uShadowNormalOffset;
uniform float uOutline;
out vec3 vWorld;
out vec4 vShadow;
out vec3 vNormal;
out vec2 vUv;
out vec4 vColor;
out vec3 vEmissive;
void main() {
    mat4 model = mat4(iModel0, iModel1, iModel2, iModel3);
    mat3 m = mat3(model);
    // Normals through the inverse transpose of a rotation-scale matrix: divide by the squared scales.
    vec3 scale2 = vec3(dot(m[0], m[0]), dot(m[1], m[1]), dot(m[2], m[2]));
    vec3 n = normalize(m * (aNormal / max(scale2, vec3(1e-8))));
    vec4 world = model * vec4(aPosition, 1.0);
    world.xyz += n * iEmissive.w * uOutline;
    vWorld = world.xyz;
    // Pushed off the surface along its normal, so lit faces do not shadow themselves (acne).
    vShadow = uLightViewProjection * vec4(world.xyz + n * uShadowNormalOffset, 1.0);
    vNormal = n;
    vUv = vec2(aUv.x, 1.0 - aUv.y);
    vColor = aColor * iColor;
    vEmissive = iEmissive.rgb * (1.0 - uOutline);
    gl_Position = uViewProjection * world;
}
)";

// With world UVs the texture is projected along the axis the normal leans to most, so a floor
// takes its coordinates from world x and z and the pattern runs on across neighbouring objects. A
// surface edge-on to the sun has ndl = 0, which gives wrap 0.4 and sun 0.3; one facing it in full
// light has 1 for both. The foot darkening uses world height and fades out at 0.45, so it expects
// floors at y = 0.
constexpr const char* kFragmentShader = R"(#version 330 core
in vec3 vWorld;
in vec4 vShadow;
in vec3 vNormal;
in vec2 vUv;
in vec4 vColor;
in vec3 vEmissive;
uniform sampler2D uTexture;
uniform bool uUseTexture;
uniform bool uWorldUv;
uniform float uUvScale;
uniform bool uUnlit;
uniform float uOutline;
uniform vec3 uSunDirection;
uniform vec3 uSunColor;
uniform vec3 uAmbient;
uniform vec3 uSky;
uniform vec3 uCameraPosition;
uniform vec3 uFog; // start, end, on
uniform sampler2DShadow uShadowMap;
uniform bool uShadows;
uniform vec2 uShadowTexel;
out vec4 fragColor;

// Four filtered taps a texel apart, each a bilinear 2x2 compare: a soft edge over 4x4 texels at a
// cost a software driver can bear.
float SunVisibility() {
    if (!uShadows) return 1.0;
    vec3 p = vShadow.xyz / vShadow.w * 0.5 + 0.5;
    if (p.x <= 0.0 || p.x >= 1.0 || p.y <= 0.0 || p.y >= 1.0 || p.z >= 1.0) return 1.0;
    vec2 t = uShadowTexel;
    float sum = texture(uShadowMap, vec3(p.xy + vec2(-t.x, -t.y), p.z));
    sum += texture(uShadowMap, vec3(p.xy + vec2(t.x, -t.y), p.z));
    sum += texture(uShadowMap, vec3(p.xy + vec2(-t.x, t.y), p.z));
    sum += texture(uShadowMap, vec3(p.xy + vec2(t.x, t.y), p.z));
    return sum * 0.25;
}

// Cheap contact shading: the foot of every upright surface darkens towards the floor it stands on,
// and faces turned down (under tables, counters' overhangs) see less of the room's bounced light.
float Occlusion(vec3 n) {
    float upright = 1.0 - abs(n.y);
    float foot = mix(0.62, 1.0, smoothstep(0.0, 0.45, vWorld.y));
    float below = mix(0.75, 1.0, clamp(n.y + 1.0, 0.0, 1.0));
    return mix(1.0, foot, upright) * below;
}

void main() {
    vec3 n = normalize(vNormal);
    if (!gl_FrontFacing) n = -n;
    vec4 base = vColor;
    if (uUseTexture) {
        vec2 uv = vUv * uUvScale;
        if (uWorldUv) {
            vec3 a = abs(n);
            if (a.y >= a.x && a.y >= a.z) uv = vWorld.xz * uUvScale;
            else if (a.x >= a.z) uv = vec2(vWorld.z, vWorld.y) * uUvScale;
            else uv = vWorld.xy * uUvScale;
        }
        base *= texture(uTexture, uv);
    }
    vec3 color;
    if (uUnlit || uOutline > 0.5) {
        color = base.rgb + vEmissive;
    } else {
        // Wrapped diffuse and a sky/ground ambient keep low-poly shapes readable; the sun's share is
        // what the shadow map lets through, never all of it, so shade stays warm rather than black.
        float ndl = dot(n, -uSunDirection);
        float wrap = clamp(ndl * 0.6 + 0.4, 0.0, 1.0);
        float sun = mix(0.3, 1.0, ndl > 0.0 ? SunVisibility() : 0.0);
        vec3 hemi = mix(uAmbient * 0.7, uAmbient * 1.2, n.y * 0.5 + 0.5) * Occlusion(n);
        color = base.rgb * (hemi + uSunColor * wrap * 0.8 * sun) + vEmissive;
    }
    if (uFog.z > 0.5) {
        float d = length(vWorld - uCameraPosition);
        float f = clamp((d - uFog.x) / max(uFog.y - uFog.x, 0.001), 0.0, 1.0);
        color = mix(color, uSky, f);
    }
    fragColor = vec4(color, base.a);
}
)";

// Depth only, from the sun.
constexpr const char* kShadowVertexShader = R"(#version 330 core
layout(location = 0) in vec3 aPosition;
layout(location = 4) in vec4 iModel0;
layout(location = 5) in vec4 iModel1;
layout(location = 6) in vec4 iModel2;
layout(location = 7) in vec4 iModel3;
uniform mat4 uLightViewProjection;
void main() {
    mat4 model = mat4(iModel0, iModel1, iModel2, iModel3);
    gl_Position = uLightViewProjection * (model * vec4(aPosition, 1.0));
}
)";

// Nothing to write: the shadow framebuffer has no colour attachment, and the depth value is stored
// without any help from the shader.
constexpr const char* kShadowFragmentShader = R"(#version 330 core
void main() {}
)";

// The sky behind everything: one triangle over the screen, shaded by the height of the view ray.
constexpr const char* kSkyVertexShader = R"(#version 330 core
out vec2 vNdc;
void main() {
    vec2 p = vec2(gl_VertexID == 1 ? 3.0 : -1.0, gl_VertexID == 2 ? 3.0 : -1.0);
    vNdc = p;
    gl_Position = vec4(p, 1.0, 1.0);
}
)";

// The view ray is found by unprojecting a point on the far plane, dividing by w and subtracting
// the camera position, so the same shader works for any projection that can be inverted. The blend
// from horizon to zenith colour is complete once the ray's height reaches 0.55. The power of 12
// keeps the glow tight: at a cosine of 0.9 about 0.28 of it is left.
constexpr const char* kSkyFragmentShader = R"(#version 330 core
in vec2 vNdc;
uniform mat4 uInverseViewProjection;
uniform vec3 uCameraPosition;
uniform vec3 uZenith;
uniform vec3 uHorizon;
uniform vec3 uSunDirection;
uniform vec3 uSunColor;
out vec4 fragColor;
void main() {
    vec4 far = uInverseViewProjection * vec4(vNdc, 1.0, 1.0);
    vec3 dir = normalize(far.xyz / far.w - uCameraPosition);
    float h = dir.y;
    vec3 color = mix(uHorizon, uZenith, smoothstep(0.0, 0.55, h));
    // A soft glow towards the sun, and a slightly darker haze below the horizon line.
    float toward = max(dot(dir, -uSunDirection), 0.0);
    color += uSunColor * 0.18 * pow(toward, 12.0);
    if (h < 0.0) color = mix(uHorizon, uHorizon * 0.92, smoothstep(0.0, -0.2, h));
    fragColor = vec4(color, 1.0);
}
)";

// The map covers 2 * 20 = 40 metres with 2048 texels, so one texel is about 2 cm of world. Texel
// snapping and the normal offset are computed from these two constants, so changing either one
// moves them as well.
constexpr int kShadowMapSize = 2048;
constexpr float kShadowHalfExtent = 20.0f;  // metres around the player the sun's shadows cover

// Six clip planes for culling boxes. Only the sign of a plane's result is used, so the planes are
// left unnormalised and their values are not distances.
struct Frustum {
    Vec4 planes[6];
    explicit Frustum(const Mat4& m) {
        // GLM stores columns, so after the transpose t[0] to t[3] are the rows of the matrix. A
        // point is inside the left edge when -w <= x, which is row 3 plus row 0 giving at least
        // zero; the other planes follow the same pattern.
        const Mat4 t = glm::transpose(m);
        planes[0] = t[3] + t[0];
        planes[1] = t[3] - t[0];
        planes[2] = t[3] + t[1];
        planes[3] = t[3] - t[1];
        planes[4] = t[3] + t[2];
        planes[5] = t[3] - t[2];
    }
    bool Intersects(const Aabb& b) const {
        for (const Vec4& p : planes) {
            // The box corner furthest along the plane's normal. If even that corner is behind the
            // plane, the whole box is.
            const Vec3 positive{p.x >= 0 ? b.max.x : b.min.x, p.y >= 0 ? b.max.y : b.min.y,
                                p.z >= 0 ? b.max.z : b.min.z};
            if (glm::dot(Vec3(p), positive) + p.w < 0) return false;
        }
        // Conservative: a box near a corner of the frustum can pass all six tests and still be out
        // of view. That costs a needless draw but does not lose a visible object.
        return true;
    }
};

// Copied byte for byte into the instance buffer: 64 bytes of matrix, then 16 each for color and
// emissive, 96 in all. BindInstances depends on this layout. The fourth component of emissive
// carries the outline width in outline instances and is 0 otherwise.
struct Instance {
    Mat4 model;
    Vec4 color;
    Vec4 emissive;
};

// Everything that must be equal for objects to share one draw call. Colour, emissive and transform
// are left out because they vary per instance, so a hundred differently tinted copies of a mesh
// can still be one batch.
struct BatchKey {
    MeshHandle mesh = 0;
    TextureHandle texture = 0;
    std::uint32_t flags = 0;
    float uvScale = 1;
    bool operator==(const BatchKey&) const = default;
};
struct BatchKeyHash {
    // Only spreads keys over the buckets; equality compares every field, so two keys with the same
    // hash still get separate batches.
    std::size_t operator()(const BatchKey& k) const {
        return (std::size_t(k.mesh) * 1000003u) ^ (std::size_t(k.texture) * 9176u) ^
               (std::size_t(k.flags) * 131u) ^ std::hash<float>()(k.uvScale);
    }
};

// Stays in its list from frame to frame with its instances emptied, so the index maps remain valid
// and the vector's memory is reused.
struct Batch {
    BatchKey key;
    std::vector<Instance> instances;
    std::size_t offset = 0;  // first instance in the frame's instance buffer
};

// Transparent surfaces are drawn one at a time, since their order by distance matters more than
// sharing a draw call.
struct TransparentItem {
    BatchKey key;
    Instance instance;
    float distance;
};

// uploaded means that the upload was tried, not that it worked: a mesh without data keeps
// indexCount at 0 and is skipped from then on.
struct GpuMesh {
    unsigned vao = 0, vbo = 0, ibo = 0;
    int indexCount = 0;
    bool uploaded = false;
};

// version is the library's version at the last upload; a different number there makes TextureFor
// send the pixels again.
struct GpuTexture {
    unsigned id = 0;
    unsigned version = 0;
};

struct Target {
    unsigned fbo = 0, color = 0, depth = 0;  // multisampled scene
    unsigned resolveFbo = 0, resolveColor = 0;
    int width = 0, height = 0, samples = 0;
};

}  // namespace

// All GL state of the renderer. Its methods expect a live context, and the drawing ones also
// expect the right framebuffer and viewport to be set by the caller.
struct GlRenderer::Impl {
    Engine& engine;
    Window& window;
    int samples = 4;
    unsigned program = 0;
    unsigned instanceBuffer = 0;
    std::size_t instanceCapacity = 0;
    unsigned whiteTexture = 0;
    std::vector<GpuMesh> meshes;
    std::unordered_map<TextureHandle, GpuTexture> textures;
    Target target;
    RenderStats stats;
    bool haveFrame = false;

    // Maps a key to a position in batches. Positions rather than pointers, because the vector may
    // move its elements when it grows; entries are not removed, so a position stays right.
    std::unordered_map<BatchKey, std::size_t, BatchKeyHash> batchIndex;
    std::vector<Batch> batches;
    std::vector<Batch> outlines;
    std::unordered_map<MeshHandle, std::size_t> outlineIndex;
    std::vector<TransparentItem> transparent;
    // One upload for the whole list set, in the order opaque batches, outlines, transparent items.
    // Submit relies on the transparent items coming last.
    std::vector<Instance> staging;

    // The sun's shadow map and what casts into it this frame, batched by mesh alone.
    unsigned shadowProgram = 0, shadowFbo = 0, shadowDepth = 0, shadowInstanceBuffer = 0;
    std::size_t shadowInstanceCapacity = 0;
    int shadowViewProjectionUniform = -1;
    std::unordered_map<MeshHandle, std::size_t> shadowIndex;
    std::vector<Batch> shadowBatches;
    std::vector<Instance> shadowStaging;
    Mat4 lightViewProjection{1};
    bool shadowsReady = false;

    unsigned skyProgram = 0, skyVao = 0;
    struct SkyUniforms {
        int inverseViewProjection, cameraPosition, zenith, horizon, sunDirection, sunColor;
    } sky{};
    // Stays at 1, meaning no anisotropic filtering, unless one of the extensions is present.
    float maxAnisotropy = 1;

    struct Uniforms {
        int viewProjection, outline, texture, useTexture, worldUv, uvScale, unlit, sunDirection, sunColor,
            ambient, sky, cameraPosition, fog, lightViewProjection, shadowNormalOffset, shadowMap, shadows,
            shadowTexel;
    } u{};

    // Turns false once the GL objects are released; after that Render and CapturePixels refuse to
    // work instead of calling into a context that is gone.
    bool glAlive = true;
    double driverMs = 0;  // time spent inside the heavy GL calls this frame
    int shutdownHook = 0;

    Impl(Engine& e, Window& w) : engine(e), window(w) {}

    // Only the scene program is indispensable. If the sky program fails, the background keeps its
    // clear colour, and if the shadow map fails, the scene is drawn fully lit.
    bool Initialise() {
        program = platform::BuildShaderProgram(kVertexShader, kFragmentShader, "Scene");
        if (!program) return false;
        u.viewProjection = glGetUniformLocation(program, "uViewProjection");
        u.outline = glGetUniformLocation(program, "uOutline");
        u.texture = glGetUniformLocation(program, "uTexture");
        u.useTexture = glGetUniformLocation(program, "uUseTexture");
        u.worldUv = glGetUniformLocation(program, "uWorldUv");
        u.uvScale = glGetUniformLocation(program, "uUvScale");
        u.unlit = glGetUniformLocation(program, "uUnlit");
        u.sunDirection = glGetUniformLocation(program, "uSunDirection");
        u.sunColor = glGetUniformLocation(program, "uSunColor");
        u.ambient = glGetUniformLocation(program, "uAmbient");
        u.sky = glGetUniformLocation(program, "uSky");
        u.cameraPosition = glGetUniformLocation(program, "uCameraPosition");
        u.fog = glGetUniformLocation(program, "uFog");
        u.lightViewProjection = glGetUniformLocation(program, "uLightViewProjection");
        u.shadowNormalOffset = glGetUniformLocation(program, "uShadowNormalOffset");
        u.shadowMap = glGetUniformLocation(program, "uShadowMap");
        u.shadows = glGetUniformLocation(program, "uShadows");
        u.shadowTexel = glGetUniformLocation(program, "uShadowTexel");

        skyProgram = platform::BuildShaderProgram(kSkyVertexShader, kSkyFragmentShader, "Sky");
        if (skyProgram) {
            sky.inverseViewProjection = glGetUniformLocation(skyProgram, "uInverseViewProjection");
            sky.cameraPosition = glGetUniformLocation(skyProgram, "uCameraPosition");
            sky.zenith = glGetUniformLocation(skyProgram, "uZenith");
            sky.horizon = glGetUniformLocation(skyProgram, "uHorizon");
            sky.sunDirection = glGetUniformLocation(skyProgram, "uSunDirection");
            sky.sunColor = glGetUniformLocation(skyProgram, "uSunColor");
            // The sky triangle has no vertex data, but a core profile still needs a vertex array
            // bound in order to draw.
            glGenVertexArrays(1, &skyVao);
        }
        shadowsReady = MakeShadowMap();
        if (!shadowsReady)
            Log::Warning("No shadow map on this GL driver; the scene is drawn without shadows");
        if (epoxy_has_gl_extension("GL_EXT_texture_filter_anisotropic") ||
            epoxy_has_gl_extension("GL_ARB_texture_filter_anisotropic"))
            glGetFloatv(GL_MAX_TEXTURE_MAX_ANISOTROPY_EXT, &maxAnisotropy);

        glGenBuffers(1, &instanceBuffer);
        // A single white texel stands in for a missing texture: multiplying by it leaves the
        // material's colour unchanged.
        const std::uint8_t white[4] = {255, 255, 255, 255};
        glGenTextures(1, &whiteTexture);
        glBindTexture(GL_TEXTURE_2D, whiteTexture);
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, 1, 1, 0, GL_RGBA, GL_UNSIGNED_BYTE, white);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
        // GL keeps an error until it is read, so this one check covers the calls above it,
        // including those of the shadow map.
        return glGetError() == GL_NO_ERROR;
    }

    // On failure the objects made so far are kept in their fields, and ReleaseGl deletes them
    // later with the rest.
    bool MakeShadowMap() {
        shadowProgram = platform::BuildShaderProgram(kShadowVertexShader, kShadowFragmentShader, "Shadow");
        if (!shadowProgram) return false;
        shadowViewProjectionUniform = glGetUniformLocation(shadowProgram, "uLightViewProjection");
        glGenBuffers(1, &shadowInstanceBuffer);
        glGenTextures(1, &shadowDepth);
        glBindTexture(GL_TEXTURE_2D, shadowDepth);
        glTexImage2D(GL_TEXTURE_2D, 0, GL_DEPTH_COMPONENT24, kShadowMapSize, kShadowMapSize, 0,
                     GL_DEPTH_COMPONENT, GL_UNSIGNED_INT, nullptr);
        // With comparison switched on, linear filtering blends the results of the depth tests
        // rather than the depths, which gives the shader its soft edge.
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
        // Makes a lookup return the outcome of a comparison, as sampler2DShadow requires. With
        // LEQUAL the result is 1, lit, when the surface is no further from the sun than the stored
        // depth.
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_MODE, GL_COMPARE_REF_TO_TEXTURE);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_FUNC, GL_LEQUAL);
        glGenFramebuffers(1, &shadowFbo);
        glBindFramebuffer(GL_FRAMEBUFFER, shadowFbo);
        glFramebufferTexture2D(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_TEXTURE_2D, shadowDepth, 0);
        // A framebuffer with depth alone must say that it neither draws nor reads colour, or it
        // can count as incomplete.
        glDrawBuffer(GL_NONE);
        glReadBuffer(GL_NONE);
        const bool ok = glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
        glBindFramebuffer(GL_FRAMEBUFFER, 0);
        return ok;
    }

    ~Impl() {
        // The hook holds a raw pointer to this object, so it has to go before the object does. It
        // is 0 if the hook has already run or was never added.
        if (shutdownHook) RemoveHook(shutdownHook);
        ReleaseGl();
    }

    // GL objects go while the context lives: at the window's shutdown or with the renderer, whichever
    // comes first.
    void ReleaseGl() {
        // Makes a second call harmless: the window's shutdown and the destructor both come through
        // here.
        if (!glAlive) return;
        glAlive = false;
        for (GpuMesh& m : meshes) {
            if (m.vao) glDeleteVertexArrays(1, &m.vao);
            if (m.vbo) glDeleteBuffers(1, &m.vbo);
            if (m.ibo) glDeleteBuffers(1, &m.ibo);
        }
        for (auto& [handle, t] : textures) glDeleteTextures(1, &t.id);
        ReleaseTarget(target);
        if (instanceBuffer) glDeleteBuffers(1, &instanceBuffer);
        if (whiteTexture) glDeleteTextures(1, &whiteTexture);
        if (program) glDeleteProgram(program);
        if (shadowProgram) glDeleteProgram(shadowProgram);
        if (shadowFbo) glDeleteFramebuffers(1, &shadowFbo);
        if (shadowDepth) glDeleteTextures(1, &shadowDepth);
        if (shadowInstanceBuffer) glDeleteBuffers(1, &shadowInstanceBuffer);
        if (skyProgram) glDeleteProgram(skyProgram);
        if (skyVao) glDeleteVertexArrays(1, &skyVao);
        // Names are reset so that later checks see nothing to use: shadowsReady turns the shadow
        // pass off, and a zero skyProgram makes DrawSky return.
        shadowProgram = shadowFbo = shadowDepth = shadowInstanceBuffer = skyProgram = skyVao = 0;
        shadowsReady = false;
        meshes.clear();
        textures.clear();
        instanceBuffer = whiteTexture = program = 0;
    }

    // Also used on half-built targets, hence the test of each name. The reset to zero makes the
    // next MakeTarget build from scratch.
    static void ReleaseTarget(Target& t) {
        if (t.fbo) glDeleteFramebuffers(1, &t.fbo);
        if (t.resolveFbo) glDeleteFramebuffers(1, &t.resolveFbo);
        if (t.color) glDeleteRenderbuffers(1, &t.color);
        if (t.depth) glDeleteRenderbuffers(1, &t.depth);
        if (t.resolveColor) glDeleteTextures(1, &t.resolveColor);
        t = {};
    }

    // A multisampled colour+depth target and the single-sample copy it resolves into.
    static bool MakeTarget(Target& t, int width, int height, int samples) {
        // The usual case: size and sample count are unchanged, so nothing is made. A window going
        // from 1280x720 to 1920x1080 fails the test and gets new storage.
        if (t.fbo && t.width == width && t.height == height && t.samples == samples) return true;
        ReleaseTarget(t);
        t.width = width;
        t.height = height;
        t.samples = samples;
        glGenFramebuffers(1, &t.fbo);
        glBindFramebuffer(GL_FRAMEBUFFER, t.fbo);
        glGenRenderbuffers(1, &t.color);
        glBindRenderbuffer(GL_RENDERBUFFER, t.color);
        // A count of 0 or 1 means plain storage. Colour and depth take the same branch, since
        // attachments of one framebuffer must agree in their sample count.
        if (samples > 1)
            glRenderbufferStorageMultisample(GL_RENDERBUFFER, samples, GL_RGBA8, width, height);
        else
            glRenderbufferStorage(GL_RENDERBUFFER, GL_RGBA8, width, height);
        glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, t.color);
        glGenRenderbuffers(1, &t.depth);
        glBindRenderbuffer(GL_RENDERBUFFER, t.depth);
        if (samples > 1)
            glRenderbufferStorageMultisample(GL_RENDERBUFFER, samples, GL_DEPTH24_STENCIL8, width, height);
        else
            glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH24_STENCIL8, width, height);
        glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_STENCIL_ATTACHMENT, GL_RENDERBUFFER, t.depth);
        const bool sceneOk = glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;

        glGenFramebuffers(1, &t.resolveFbo);
        glBindFramebuffer(GL_FRAMEBUFFER, t.resolveFbo);
        glGenTextures(1, &t.resolveColor);
        glBindTexture(GL_TEXTURE_2D, t.resolveColor);
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, width, height, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
        glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, t.resolveColor, 0);
        const bool resolveOk = glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
        glBindFramebuffer(GL_FRAMEBUFFER, 0);
        // The target is emptied on failure, so it does not match the requested size next time and
        // the attempt is repeated.
        if (!sceneOk || !resolveOk) {
            Log::Error("The render target of " + std::to_string(width) + "x" + std::to_string(height) +
                       " cannot be made");
            ReleaseTarget(t);
            return false;
        }
        return true;
    }

    // Creates a mesh's buffers on first use and returns null when there is nothing to draw. The
    // pointer leads into the meshes vector, which a later Upload may resize, so use it before
    // uploading another mesh.
    const GpuMesh* Upload(MeshHandle handle) {
        if (handle == 0) return nullptr;
        // Handles serve directly as indices: handle 7 needs a vector of at least 8 entries, and
        // slot 0 stays unused because 0 means no mesh.
        if (meshes.size() < handle + 1) meshes.resize(handle + 1);
        GpuMesh& gpu = meshes[handle];
        if (gpu.uploaded) return gpu.indexCount > 0 ? &gpu : nullptr;
        // Set before the data is looked at, so a missing or empty mesh is looked up once rather
        // than on every draw.
        gpu.uploaded = true;
        const MeshData* data = MeshLibrary::Get(handle);
        if (!data || data->indices.empty()) return nullptr;
        glGenVertexArrays(1, &gpu.vao);
        glBindVertexArray(gpu.vao);
        glGenBuffers(1, &gpu.vbo);
        glBindBuffer(GL_ARRAY_BUFFER, gpu.vbo);
        glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(data->vertices.size() * sizeof(MeshVertex)),
                     data->vertices.data(), GL_STATIC_DRAW);
        glEnableVertexAttribArray(0);
        glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, sizeof(MeshVertex),
                              reinterpret_cast<void*>(offsetof(MeshVertex, position)));
        glEnableVertexAttribArray(1);
        glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, sizeof(MeshVertex),
                              reinterpret_cast<void*>(offsetof(MeshVertex, normal)));
        glEnableVertexAttribArray(2);
        glVertexAttribPointer(2, 2, GL_FLOAT, GL_FALSE, sizeof(MeshVertex),
                              reinterpret_cast<void*>(offsetof(MeshVertex, uv)));
        glEnableVertexAttribArray(3);
        glVertexAttribPointer(3, 4, GL_FLOAT, GL_FALSE, sizeof(MeshVertex),
                              reinterpret_cast<void*>(offsetof(MeshVertex, color)));
        glGenBuffers(1, &gpu.ibo);
        // The vertex array remembers its index buffer, so this binding must happen while the array
        // is bound, and the array must be unbound before another index buffer is.
        glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, gpu.ibo);
        glBufferData(GL_ELEMENT_ARRAY_BUFFER, GLsizeiptr(data->indices.size() * sizeof(std::uint32_t)),
                     data->indices.data(), GL_STATIC_DRAW);
        // Attributes 4 to 9 step once per instance instead of once per vertex. Their pointers are
        // not set here; BindInstances does that before each draw.
        for (int i = 4; i <= 9; ++i) {
            glEnableVertexAttribArray(i);
            glVertexAttribDivisor(i, 1);
        }
        glBindVertexArray(0);
        gpu.indexCount = static_cast<int>(data->indices.size());
        return &gpu;
    }

    // Returns a texture name that can be bound in any case: no handle, no data or empty data all
    // lead to the white texel. It binds on the active texture unit when it uploads, so unit 0 must
    // be active.
    unsigned TextureFor(TextureHandle handle) {
        if (handle == 0) return whiteTexture;
        const TextureData* data = TextureLibrary::Get(handle);
        if (!data || data->IsEmpty()) return whiteTexture;
        GpuTexture& gpu = textures[handle];
        const unsigned version = TextureLibrary::Version(handle);
        // An unchanged version means the GPU copy is current. Otherwise the pixels are uploaded
        // again under the same name, and the caller notices nothing.
        if (gpu.id && gpu.version == version) return gpu.id;
        if (!gpu.id) glGenTextures(1, &gpu.id);
        gpu.version = version;
        glBindTexture(GL_TEXTURE_2D, gpu.id);
        glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, data->width, data->height, 0, GL_RGBA, GL_UNSIGNED_BYTE,
                     data->pixels.data());
        const GLint wrap = data->repeat ? GL_REPEAT : GL_CLAMP_TO_EDGE;
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, wrap);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, wrap);
        // Nearest filtering reads the full-size image, so mipmaps are built only for the smooth
        // case, where the minifying filter needs them.
        if (data->nearest) {
            glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
            glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
        } else {
            glGenerateMipmap(GL_TEXTURE_2D);
            glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR_MIPMAP_LINEAR);
            glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
            // Floors seen at a grazing angle stay sharp instead of smearing into their mean colour.
            if (maxAnisotropy > 1)
                glTexParameterf(GL_TEXTURE_2D, GL_TEXTURE_MAX_ANISOTROPY_EXT, std::min(maxAnisotropy, 16.0f));
        }
        return gpu.id;
    }

    // Settings that make no difference are brought to one value, so that they do not split
    // batches.
    static BatchKey KeyOf(const MeshRenderer& r) {
        const Material& m = r.material;
        BatchKey key;
        key.mesh = r.mesh;
        key.texture = m.texture;
        // Without a texture the scale has no effect: two plain materials with scales 2 and 5 both
        // get 1 and can share a batch. The world UV flag is dropped for the same reason.
        key.uvScale = m.texture ? m.uvScale : 1.0f;
        if (m.worldUv && m.texture) key.flags |= kWorldUv;
        if (m.unlit) key.flags |= kUnlit;
        if (m.doubleSided) key.flags |= kDoubleSided;
        if (m.transparent) key.flags |= kTransparent;
        return key;
    }

    // The emissive colour's fourth component is 0, so a normal instance asks for no outline
    // growth.
    static Instance InstanceOf(const MeshRenderer& r) {
        const Material& m = r.material;
        return {r.Owner().GetTransform().LocalToWorld(),
                {m.color.r, m.color.g, m.color.b, m.color.a},
                {m.emissive.r, m.emissive.g, m.emissive.b, 0}};
    }

    // Empties the instances but keeps the batches, because batchIndex and outlineIndex still refer
    // to their positions.
    void ClearLists() {
        for (Batch& b : batches) b.instances.clear();
        for (Batch& b : outlines) b.instances.clear();
        transparent.clear();
    }

    // Files one renderer under its batch, or under the transparent items, and a second time under
    // the outlines if it has one. Culling and the active check are up to the caller.
    void Add(const MeshRenderer& r, const Vec3& cameraPosition) {
        const BatchKey key = KeyOf(r);
        const Instance instance = InstanceOf(r);
        if (key.flags & kTransparent) {
            // Column 3 of the matrix is the object's position, so sorting goes by its origin. Two
            // large overlapping panes are ordered by their origins, not by the parts that overlap.
            transparent.push_back({key, instance, glm::length(Vec3(instance.model[3]) - cameraPosition)});
        } else {
            auto it = batchIndex.find(key);
            if (it == batchIndex.end()) {
                it = batchIndex.emplace(key, batches.size()).first;
                batches.push_back({key, {}, 0});
            }
            batches[it->second].instances.push_back(instance);
        }
        // Outlines need just the mesh: the shader paints them in the instance colour, without
        // texture or light. All outlined copies of a mesh therefore share a batch, whatever their
        // materials.
        if (r.outline) {
            auto it = outlineIndex.find(r.mesh);
            if (it == outlineIndex.end()) {
                it = outlineIndex.emplace(r.mesh, outlines.size()).first;
                BatchKey outlineKey;
                outlineKey.mesh = r.mesh;
                outlines.push_back({outlineKey, {}, 0});
            }
            Instance o = instance;
            o.color = {r.outlineColor.r, r.outlineColor.g, r.outlineColor.b, 1};
            // The emissive slot is reused here: no glow, and the width in the fourth component,
            // where the vertex shader looks for it.
            o.emissive = {0, 0, 0, r.outlineWidth};
            outlines[it->second].instances.push_back(o);
        }
    }

    // Joins all lists into one array and uploads it once. offset records where each batch begins:
    // with batches of 3 and 5 instances they are 0 and 3, and the outlines start at 8.
    void UploadInstances() {
        staging.clear();
        for (Batch& b : batches) {
            b.offset = staging.size();
            staging.insert(staging.end(), b.instances.begin(), b.instances.end());
        }
        for (Batch& b : outlines) {
            b.offset = staging.size();
            staging.insert(staging.end(), b.instances.begin(), b.instances.end());
        }
        for (const TransparentItem& t : transparent) staging.push_back(t.instance);
        glBindBuffer(GL_ARRAY_BUFFER, instanceBuffer);
        // Counting at least one instance keeps the buffer from having zero size when nothing is
        // visible.
        const std::size_t bytes = std::max<std::size_t>(staging.size(), 1) * sizeof(Instance);
        if (bytes > instanceCapacity) {
            // Doubling leaves room to grow: 100 instances need 9600 bytes and reserve 19200, so
            // the size changes again only beyond 200.
            instanceCapacity = bytes * 2;
            glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(instanceCapacity), nullptr, GL_STREAM_DRAW);
        } else {
            // Orphan the old storage so the driver need not wait for last frame's draws.
            glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(instanceCapacity), nullptr, GL_STREAM_DRAW);
        }
        if (!staging.empty())
            glBufferSubData(GL_ARRAY_BUFFER, 0, GLsizeiptr(staging.size() * sizeof(Instance)),
                            staging.data());
    }

    // Points the instance attributes at a starting instance by byte offset, because GL 3.3 has no
    // draw call that takes a first instance. The pointers are stored in the bound vertex array, so
    // bind the mesh's array first. For first = 2 the matrix begins at byte 192 and the colour at
    // 256.
    void BindInstances(std::size_t first, unsigned buffer) {
        glBindBuffer(GL_ARRAY_BUFFER, buffer);
        const std::size_t base = first * sizeof(Instance);
        // A matrix attribute takes up four locations, one for each column of four floats.
        for (int i = 0; i < 4; ++i)
            glVertexAttribPointer(4 + i, 4, GL_FLOAT, GL_FALSE, sizeof(Instance),
                                  reinterpret_cast<void*>(base + sizeof(Vec4) * i));
        glVertexAttribPointer(8, 4, GL_FLOAT, GL_FALSE, sizeof(Instance),
                              reinterpret_cast<void*>(base + offsetof(Instance, color)));
        glVertexAttribPointer(9, 4, GL_FLOAT, GL_FALSE, sizeof(Instance),
                              reinterpret_cast<void*>(base + offsetof(Instance, emissive)));
    }

    // Draws count instances that lie together in the uploaded buffer. It relies on
    // SetFrameUniforms and UploadInstances having run, and quietly skips empty batches, which are
    // common because batches outlive the objects in them.
    void Draw(const BatchKey& key, std::size_t first, std::size_t count, bool countStats) {
        if (count == 0) return;
        const GpuMesh* mesh = Upload(key.mesh);
        if (!mesh) return;
        glBindVertexArray(mesh->vao);
        // Repeated for every draw because the shadow pass points the same vertex arrays at its own
        // buffer.
        BindInstances(first, instanceBuffer);
        const unsigned texture = TextureFor(key.texture);
        glActiveTexture(GL_TEXTURE0);
        glBindTexture(GL_TEXTURE_2D, texture);
        // Without a texture the shader skips the lookup; the white texel is bound all the same, so
        // the sampler has something valid.
        glUniform1i(u.useTexture, key.texture ? 1 : 0);
        glUniform1i(u.worldUv, (key.flags & kWorldUv) ? 1 : 0);
        glUniform1f(u.uvScale, key.uvScale);
        glUniform1i(u.unlit, (key.flags & kUnlit) ? 1 : 0);
        // Set both ways each time, since the previous draw may have left culling on or off. Which
        // side is culled is decided by Submit.
        if (key.flags & kDoubleSided)
            glDisable(GL_CULL_FACE);
        else
            glEnable(GL_CULL_FACE);
        const auto start = Clock::now();
        glDrawElementsInstanced(GL_TRIANGLES, mesh->indexCount, GL_UNSIGNED_INT, nullptr, GLsizei(count));
        driverMs += MsSince(start);
        if (countStats) {
            stats.drawCalls += 1;
            // A cube of 36 indices drawn 10 times counts as 12 * 10 = 120 triangles.
            stats.triangles += long(mesh->indexCount / 3) * long(count);
        }
    }

    // Sets what stays the same for all draws of one Submit. It leaves the scene program in use and
    // texture unit 0 active, and Draw needs both.
    void SetFrameUniforms(const Mat4& viewProjection, const Vec3& cameraPosition,
                          const LightingState& light) {
        glUseProgram(program);
        glUniformMatrix4fv(u.viewProjection, 1, GL_FALSE, glm::value_ptr(viewProjection));
        glUniform1i(u.texture, 0);
        glUniform1f(u.outline, 0);
        glUniform3f(u.sunDirection, light.sunDirection.x, light.sunDirection.y, light.sunDirection.z);
        glUniform3f(u.sunColor, light.sunColor.r * light.sunIntensity, light.sunColor.g * light.sunIntensity,
                    light.sunColor.b * light.sunIntensity);
        glUniform3f(u.ambient, light.ambient.r, light.ambient.g, light.ambient.b);
        // Far things fade into the horizon, where the sky meets the ground.
        glUniform3f(u.sky, light.horizon.r, light.horizon.g, light.horizon.b);
        glUniform3f(u.cameraPosition, cameraPosition.x, cameraPosition.y, cameraPosition.z);
        glUniform3f(u.fog, light.fogStart, light.fogEnd, light.fog ? 1.0f : 0.0f);
        const bool shadows = light.shadows && shadowsReady;
        glUniform1i(u.shadows, shadows ? 1 : 0);
        // The shadow sampler gets unit 1 even when shadows are off: two samplers of different
        // types on the same unit make a draw call fail.
        glUniform1i(u.shadowMap, 1);
        glUniformMatrix4fv(u.lightViewProjection, 1, GL_FALSE, glm::value_ptr(lightViewProjection));
        // 40 metres over 2048 texels is about 0.0195, so the lookup point moves about 0.029 metres
        // off the surface.
        const float texel = 2 * kShadowHalfExtent / float(kShadowMapSize);
        glUniform1f(u.shadowNormalOffset, texel * 1.5f);
        glUniform2f(u.shadowTexel, 1.0f / float(kShadowMapSize), 1.0f / float(kShadowMapSize));
        glActiveTexture(GL_TEXTURE1);
        glBindTexture(GL_TEXTURE_2D, shadows ? shadowDepth : 0);
        // Back to unit 0, or the texture uploads and binds in Draw would replace the shadow map.
        glActiveTexture(GL_TEXTURE0);
    }

    // A square of the world about the focus seen from the sun, its origin snapped to whole texels so
    // shadow edges hold still while the player walks.
    static Mat4 SunViewProjection(const Vec3& focus, const Vec3& sunDirection) {
        // Normalising a zero vector would give NaN, so a missing direction becomes straight down.
        const Vec3 dir = glm::normalize(glm::length(sunDirection) > 0 ? sunDirection : Vec3(0, -1, 0));
        // lookAt breaks down when the view direction and up are parallel, so a nearly vertical sun
        // uses z as up.
        const Vec3 up = std::abs(dir.y) > 0.99f ? Vec3(0, 0, 1) : Vec3(0, 1, 0);
        // The view looks from the world origin, not from the focus, so its grid stays put while
        // the focus moves. The focus affects the projection bounds alone, and that is what makes
        // the snapping below work.
        const Mat4 view = glm::lookAt(Vec3(0), dir, up);
        Vec3 f = Vec3(view * Vec4(focus, 1));
        const float texel = 2 * kShadowHalfExtent / float(kShadowMapSize);
        // Rounds down to a whole texel of 0.01953125: 3.03 / 0.01953125 is 155.1, which becomes
        // 155 texels or about 3.027.
        f.x = std::floor(f.x / texel) * texel;
        f.y = std::floor(f.y / texel) * texel;
        const float reach = 60.0f;  // tall neighbours up-sun still cast into the square
        // The view looks along negative z, so the focus lies at distance -f.z, and the depth range
        // reaches 60 metres to either side of it.
        const Mat4 projection =
            glm::ortho(f.x - kShadowHalfExtent, f.x + kShadowHalfExtent, f.y - kShadowHalfExtent,
                       f.y + kShadowHalfExtent, -f.z - reach, -f.z + reach);
        return projection * view;
    }

    // Fills the shadow batches with every opaque caster the sun's square can see.
    void CollectShadowCasters() {
        for (Batch& b : shadowBatches) b.instances.clear();
        // Culls against the sun's volume rather than the camera's, so an object out of the picture
        // can still throw its shadow into it. lightViewProjection must therefore be set before
        // this call.
        const Frustum frustum(lightViewProjection);
        for (MeshRenderer* renderer : MeshRenderer::Active()) {
            const Material& m = renderer->material;
            if (!renderer->mesh || m.transparent || !m.castsShadow || !renderer->IsActiveAndEnabled())
                continue;
            if (!frustum.Intersects(renderer->WorldBounds())) continue;
            auto it = shadowIndex.find(renderer->mesh);
            if (it == shadowIndex.end()) {
                it = shadowIndex.emplace(renderer->mesh, shadowBatches.size()).first;
                Batch batch;
                batch.key.mesh = renderer->mesh;
                shadowBatches.push_back(std::move(batch));
            }
            // The depth shader reads just the matrix; colour and emissive are left zero to keep
            // the shared instance layout.
            shadowBatches[it->second].instances.push_back(
                {renderer->Owner().GetTransform().LocalToWorld(), {}, {}});
        }
    }

    // Depth from the sun into the shadow map; returns the draws issued.
    int DrawShadowMap() {
        shadowStaging.clear();
        for (Batch& b : shadowBatches) {
            b.offset = shadowStaging.size();
            shadowStaging.insert(shadowStaging.end(), b.instances.begin(), b.instances.end());
        }
        glBindFramebuffer(GL_FRAMEBUFFER, shadowFbo);
        // The viewport stays at the map's size afterwards, so the caller has to set its own before
        // it draws the scene.
        glViewport(0, 0, kShadowMapSize, kShadowMapSize);
        glEnable(GL_DEPTH_TEST);
        glDepthFunc(GL_LEQUAL);
        // Clearing depth obeys the depth mask, so writing must be on before the clear below.
        glDepthMask(GL_TRUE);
        glDisable(GL_BLEND);
        // Both faces: thin signs and open shapes still cast; the offset keeps lit faces out of their own
        // shade.
        glDisable(GL_CULL_FACE);
        glEnable(GL_POLYGON_OFFSET_FILL);
        // Stores depths slightly further from the sun, more so on steep slopes, which keeps a
        // surface from shading itself through rounding.
        glPolygonOffset(1.5f, 3.0f);
        auto start = Clock::now();
        glClear(GL_DEPTH_BUFFER_BIT);
        glUseProgram(shadowProgram);
        glUniformMatrix4fv(shadowViewProjectionUniform, 1, GL_FALSE, glm::value_ptr(lightViewProjection));
        glBindBuffer(GL_ARRAY_BUFFER, shadowInstanceBuffer);
        const std::size_t bytes = std::max<std::size_t>(shadowStaging.size(), 1) * sizeof(Instance);
        if (bytes > shadowInstanceCapacity) shadowInstanceCapacity = bytes * 2;
        // Fresh storage each time, so the upload does not have to wait for draws still reading the
        // old contents.
        glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(shadowInstanceCapacity), nullptr, GL_STREAM_DRAW);
        if (!shadowStaging.empty())
            glBufferSubData(GL_ARRAY_BUFFER, 0, GLsizeiptr(shadowStaging.size() * sizeof(Instance)),
                            shadowStaging.data());
        driverMs += MsSince(start);
        int draws = 0;
        for (const Batch& b : shadowBatches) {
            if (b.instances.empty()) continue;
            const GpuMesh* mesh = Upload(b.key.mesh);
            if (!mesh) continue;
            glBindVertexArray(mesh->vao);
            BindInstances(b.offset, shadowInstanceBuffer);
            start = Clock::now();
            glDrawElementsInstanced(GL_TRIANGLES, mesh->indexCount, GL_UNSIGNED_INT, nullptr,
                                    GLsizei(b.instances.size()));
            driverMs += MsSince(start);
            draws += 1;
            // Shadow triangles go into the same total as those of the scene.
            stats.triangles += long(mesh->indexCount / 3) * long(b.instances.size());
        }
        glBindVertexArray(0);
        // Must be switched off again, or the scene's own depths would be shifted too.
        glDisable(GL_POLYGON_OFFSET_FILL);
        glBindFramebuffer(GL_FRAMEBUFFER, 0);
        return draws;
    }

    // Runs before the scene with depth test and depth writes off, so everything drawn later covers
    // it. Both are restored at the end.
    void DrawSky(const Mat4& viewProjection, const Vec3& cameraPosition, const LightingState& light) {
        if (!skyProgram) return;
        glDisable(GL_DEPTH_TEST);
        glDepthMask(GL_FALSE);
        glDisable(GL_CULL_FACE);
        glUseProgram(skyProgram);
        const Mat4 inverse = glm::inverse(viewProjection);
        glUniformMatrix4fv(sky.inverseViewProjection, 1, GL_FALSE, glm::value_ptr(inverse));
        glUniform3f(sky.cameraPosition, cameraPosition.x, cameraPosition.y, cameraPosition.z);
        glUniform3f(sky.zenith, light.skyZenith.r, light.skyZenith.g, light.skyZenith.b);
        glUniform3f(sky.horizon, light.horizon.r, light.horizon.g, light.horizon.b);
        glUniform3f(sky.sunDirection, light.sunDirection.x, light.sunDirection.y, light.sunDirection.z);
        glUniform3f(sky.sunColor, light.sunColor.r * light.sunIntensity,
                    light.sunColor.g * light.sunIntensity, light.sunColor.b * light.sunIntensity);
        glBindVertexArray(skyVao);
        const auto start = Clock::now();
        glDrawArrays(GL_TRIANGLES, 0, 3);
        driverMs += MsSince(start);
        stats.drawCalls += 1;
        glBindVertexArray(0);
        glDepthMask(GL_TRUE);
        glEnable(GL_DEPTH_TEST);
    }

    // Opaque batches, outlines, then transparent surfaces far to near. Lists must be filled.
    void Submit(const Mat4& viewProjection, const Vec3& cameraPosition, const LightingState& light,
                bool countStats) {
        // The world is left-handed and the view mirrors it, so front faces wind clockwise on screen.
        glFrontFace(GL_CW);
        glEnable(GL_DEPTH_TEST);
        glDepthFunc(GL_LEQUAL);
        glDepthMask(GL_TRUE);
        glDisable(GL_BLEND);
        glCullFace(GL_BACK);
        SetFrameUniforms(viewProjection, cameraPosition, light);
        // Must come before the draws: it fills in the offsets that the loops below read.
        UploadInstances();
        for (const Batch& b : batches) Draw(b.key, b.offset, b.instances.size(), countStats);

        if (!outlines.empty()) {
            glUniform1f(u.outline, 1);
            // Culling the front faces of the enlarged mesh leaves its far side. The object already
            // drawn hides the middle of that, and a rim remains around the silhouette.
            glCullFace(GL_FRONT);
            for (const Batch& b : outlines) {
                // An outline batch stays in the list after its objects lose their outline, so
                // empty ones are normal here.
                if (b.instances.empty()) continue;
                BatchKey key = b.key;
                Draw(key, b.offset, b.instances.size(), countStats);
            }
            glCullFace(GL_BACK);
            glUniform1f(u.outline, 0);
        }

        if (!transparent.empty()) {
            // The transparent items end the staging array: with 10 opaque, 2 outline and 3
            // transparent instances it holds 15, so they start at 12 and item 1 is at 13.
            std::size_t first = staging.size() - transparent.size();
            // Sort a list of indices so the staging order (already uploaded) stays valid.
            std::vector<std::size_t> order(transparent.size());
            for (std::size_t i = 0; i < order.size(); ++i) order[i] = i;
            std::sort(order.begin(), order.end(), [&](std::size_t a, std::size_t b) {
                return transparent[a].distance > transparent[b].distance;
            });
            glEnable(GL_BLEND);
            glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
            // Transparent surfaces are still hidden by nearer opaque ones but write no depth, so
            // one pane cannot remove another behind it.
            glDepthMask(GL_FALSE);
            for (std::size_t i : order) Draw(transparent[i].key, first + i, 1, countStats);
            // Needed beyond this method too: a depth clear with the mask off would do nothing.
            glDepthMask(GL_TRUE);
            glDisable(GL_BLEND);
        }
        glBindVertexArray(0);
    }
};

GlRenderer::GlRenderer(std::unique_ptr<Impl> impl) : _impl(std::move(impl)) {}
GlRenderer::~GlRenderer() = default;

// Returns null when the scene program cannot be built or GL reports an error; the half-made Impl
// then cleans up after itself in its destructor.
std::unique_ptr<GlRenderer> GlRenderer::Create(Engine& engine, Window& window, int samples) {
    auto impl = std::make_unique<Impl>(engine, window);
    // 0 and 1 both mean no multisampling; anything above 8 is cut to 8.
    impl->samples = std::clamp(samples, 0, 8);
    if (!impl->Initialise()) {
        Log::Error("The renderer cannot start");
        return nullptr;
    }
    Impl* raw = impl.get();
    // The raw pointer stays valid when the unique_ptr moves into the renderer, because the Impl
    // itself does not move.
    impl->shutdownHook = AddShutdownHook([raw] {
        // The hook has been used up, so the destructor must not try to remove it.
        raw->shutdownHook = 0;
        raw->ReleaseGl();
    });
    return std::unique_ptr<GlRenderer>(new GlRenderer(std::move(impl)));
}

// Filled in at the end of Render, so between frames it describes the last finished one.
RenderStats GlRenderer::LastFrameStats() const {
    return _impl->stats;
}
int GlRenderer::Width() const {
    return _impl->window.DrawableWidth();
}
int GlRenderer::Height() const {
    return _impl->window.DrawableHeight();
}

namespace {

// Renders one icon request: the model framed by an orthographic camera, read back into a texture.
TextureHandle DrawIcon(GlRenderer::Impl& r, SceneObject& root, const IconFraming& framing) {
    std::vector<MeshRenderer*> parts = root.FindAllInChildren<MeshRenderer>(true);
    // Bounds come from the mesh data and the current transforms. Nothing with mesh data among the
    // parts leaves them empty, and the icon is given up.
    Aabb bounds = Aabb::Empty();
    for (MeshRenderer* part : parts) {
        const MeshData* data = MeshLibrary::Get(part->mesh);
        if (data) bounds.Encapsulate(data->bounds.Transformed(part->Owner().GetTransform().LocalToWorld()));
    }
    if (bounds.IsEmpty()) return 0;
    // Raises the lower edge of the framed box; the meshes themselves are still drawn whole. A
    // height of 2 with a crop of 0.25 moves the edge up by 0.5, and the limit of 0.95 leaves some
    // height to frame.
    if (framing.cropBottom > 0)
        bounds.min.y += (bounds.max.y - bounds.min.y) * std::clamp(framing.cropBottom, 0.0f, 0.95f);

    const int size = std::clamp(framing.size, 16, 1024);
    Target target;
    if (!GlRenderer::Impl::MakeTarget(target, size, size, 4)) return 0;

    const Vec3 center = bounds.Center();
    // Half the box diagonal, so the model fits from any direction: a 3 x 4 x 12 box has a diagonal
    // of 13 and a radius of 6.5. Padding below 1 would cut into it and is raised to 1.
    const float radius = std::max(glm::length(bounds.Size()) * 0.5f, 0.01f) * std::max(framing.padding, 1.0f);
    const Vec3 forward =
        glm::normalize(glm::length(framing.viewDirection) > 0 ? framing.viewDirection : Vec3(0, 0, 1));
    // From three radii away the model lies between 2 and 4 radii deep, well inside the
    // projection's range of 0.01 to 6.
    const Vec3 eye = center - forward * radius * 3.0f;
    // The same left-handed to GL mirror as the main camera.
    const Quat rotation = math::LookRotation(forward);
    const Mat4 view = glm::scale(Mat4(1), Vec3(1, 1, -1)) * glm::mat4_cast(glm::inverse(rotation)) *
                      glm::translate(Mat4(1), -eye);
    const Mat4 projection = glm::ortho(-radius, radius, -radius, radius, 0.01f, radius * 6.0f);

    glBindFramebuffer(GL_FRAMEBUFFER, target.fbo);
    glViewport(0, 0, size, size);
    glClearColor(framing.background.r, framing.background.g, framing.background.b, framing.background.a);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);

    // A fixed light of its own, so an icon looks the same whatever the scene's lighting. Shadows
    // are off because the shadow map belongs to the scene's view.
    LightingState light;
    light.shadows = false;
    light.sunDirection = glm::normalize(Vec3(0.4f, -0.8f, 0.6f));
    light.sunColor = Color::White();
    light.sunIntensity = 1.0f;
    light.ambient = {0.62f, 0.62f, 0.66f, 1};
    light.fog = false;

    r.ClearLists();
    // No active check here, unlike in the frame: icon stages are kept inactive and must be drawn
    // nonetheless.
    for (MeshRenderer* part : parts) {
        if (!part->mesh) continue;
        r.Add(*part, eye);
    }
    r.Submit(projection * view, eye, light, false);

    // glReadPixels cannot read a multisampled framebuffer, so the picture is first resolved into
    // the single-sample copy.
    glBindFramebuffer(GL_READ_FRAMEBUFFER, target.fbo);
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, target.resolveFbo);
    glBlitFramebuffer(0, 0, size, size, 0, 0, size, size, GL_COLOR_BUFFER_BIT, GL_NEAREST);
    glBindFramebuffer(GL_FRAMEBUFFER, target.resolveFbo);
    std::vector<std::uint8_t> pixels(std::size_t(size) * size * 4);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, size, size, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    GlRenderer::Impl::ReleaseTarget(target);

    TextureData texture;
    texture.width = texture.height = size;
    texture.repeat = false;
    texture.pixels.resize(pixels.size());
    // GL reads bottom-up; textures keep their rows from the top.
    const std::size_t row = std::size_t(size) * 4;
    // With a size of 64, row 0 of the texture is taken from GL row 63.
    for (int y = 0; y < size; ++y)
        std::memcpy(texture.pixels.data() + row * y, pixels.data() + row * (size - 1 - y), row);
    return TextureLibrary::Add(std::move(texture));
}

// Works through the waiting requests, each with a named template or a builder that fills a
// temporary object. A request that fails is logged and skipped, and the others still get drawn.
void DrawPendingIcons(GlRenderer::Impl& r) {
    IconService* icons = r.engine.Service<IconService>();
    if (!icons || icons->PendingCount() == 0) return;
    for (IconService::Request& request : icons->TakePending()) {
        SceneObject* root = nullptr;
        SceneObject* stage = nullptr;
        if (!request.templateName.empty()) {
            root = r.engine.InspectTemplate(request.templateName);
            if (!root) {
                Log::Warning("No template \"" + request.templateName + "\" for the icon " + request.key);
                continue;
            }
        } else {
            stage = &r.engine.CreateObject("Icon Stage " + request.key);
            // Kept inactive, so nothing of it runs or joins the scene's drawing.
            stage->SetActive(false);
            // A builder that throws costs its own icon, not the frame; its stage is destroyed
            // before moving on.
            try {
                request.builder(*stage);
            } catch (const std::exception& error) {
                Log::Error("The icon " + request.key + " cannot be built: " + error.what());
                r.engine.DestroyNow(stage);
                continue;
            }
            root = stage;
        }
        const TextureHandle texture = DrawIcon(r, *root, request.framing);
        // Only the stage was made here and is destroyed; a template's object is left alone.
        if (stage) r.engine.DestroyNow(stage);
        if (texture)
            icons->Fulfil(request.key, texture);
        else
            Log::Warning("The icon " + request.key + " has nothing to draw");
    }
}

}  // namespace

// Two sets of statistics are in play: the drawing methods add to r.stats, while the local stats
// collects times and object counts. They are merged after the scene is submitted, and the local
// set replaces the other at the end.
void GlRenderer::Render() {
    Impl& r = *_impl;
    if (!r.glAlive) return;
    const auto cullStart = Clock::now();
    RenderStats stats;
    r.stats = {};
    // Must come before the frame's lists are filled, since icons use and overwrite the same lists.
    DrawPendingIcons(r);

    // At least one pixel, so a window without area gives neither an empty target nor a division by
    // zero in the aspect ratio.
    const int width = std::max(r.window.DrawableWidth(), 1);
    const int height = std::max(r.window.DrawableHeight(), 1);
    if (!Impl::MakeTarget(r.target, width, height, r.samples > 1 ? r.samples : 0)) return;

    Camera* camera = Camera::Main();
    LightingState light = ComputeLighting(Light::Main(), RenderSettings::Current());
    light.shadows = light.shadows && r.shadowsReady;
    Mat4 viewProjection(1);
    Vec3 cameraPosition{0};
    r.ClearLists();
    // Drops the time that icon drawing added, so that it counts towards this frame's scene alone.
    r.driverMs = 0;
    // Without a camera the lists stay empty: the frame is cleared, the hook passes run with an
    // identity matrix, and the picture is still shown.
    if (camera) {
        const float aspect = float(width) / float(height);
        viewProjection = camera->ViewProjection(aspect);
        cameraPosition = camera->GetTransform().Position();
        const Frustum frustum(viewProjection);
        const auto& all = MeshRenderer::Active();
        stats.totalObjects = static_cast<int>(all.size());
        for (MeshRenderer* renderer : all) {
            if (!renderer->mesh || !renderer->IsActiveAndEnabled()) continue;
            if (!frustum.Intersects(renderer->WorldBounds())) continue;
            stats.visibleObjects += 1;
            r.Add(*renderer, cameraPosition);
        }
    }
    stats.cullMs = MsSince(cullStart);

    if (camera && light.shadows) {
        const auto shadowStart = Clock::now();
        // Centred a little ahead of the player, where most of the picture is.
        Vec3 ahead = camera->GetTransform().Forward();
        // Flattened so that looking up or down does not move the covered area. Looking straight
        // down leaves almost nothing, and the area is then centred on the camera itself.
        ahead.y = 0;
        if (glm::length(ahead) > 1e-4f) ahead = glm::normalize(ahead);
        // The centre lies 20 * 0.5 = 10 metres ahead. Facing along one of the map's axes under an
        // overhead sun, that covers about 10 metres behind the camera and 30 in front.
        r.lightViewProjection =
            Impl::SunViewProjection(cameraPosition + ahead * (kShadowHalfExtent * 0.5f), light.sunDirection);
        r.CollectShadowCasters();
        stats.shadowDrawCalls = r.DrawShadowMap();
        r.stats.drawCalls += stats.shadowDrawCalls;
        // driverMs was zero when this part began, so all of it belongs to the shadow pass; the
        // rest is the engine's own work.
        stats.shadowMs = std::max(0.0, MsSince(shadowStart) - r.driverMs);
    }

    const auto submitStart = Clock::now();
    const double driverBeforeSubmit = r.driverMs;
    // Framebuffer and viewport are set again because the shadow pass and the icons change both.
    glBindFramebuffer(GL_FRAMEBUFFER, r.target.fbo);
    glViewport(0, 0, width, height);
    glClearColor(light.horizon.r, light.horizon.g, light.horizon.b, 1);
    {
        const auto clearStart = Clock::now();
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        r.driverMs += MsSince(clearStart);
    }
    if (camera) {
        r.DrawSky(viewProjection, cameraPosition, light);
        r.Submit(viewProjection, cameraPosition, light, true);
    }
    stats.drawCalls = r.stats.drawCalls;
    stats.triangles = r.stats.triangles;
    stats.driverMs = r.driverMs;
    // Subtracts only the driver time added since submitStart, so that the shadow pass is not taken
    // off here as well.
    stats.submitMs = std::max(0.0, MsSince(submitStart) - (r.driverMs - driverBeforeSubmit));

    const auto passesStart = Clock::now();
    DrawContext context{width, height, glm::value_ptr(viewProjection)};
    glEnable(GL_DEPTH_TEST);
    hooks::RunWorldPasses(context);
    // A world pass may have bound another framebuffer, so the target is bound again before the
    // overlays draw flat on top, without depth test or culling.
    glBindFramebuffer(GL_FRAMEBUFFER, r.target.fbo);
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_CULL_FACE);
    hooks::RunOverlayPasses(context);
    stats.passesMs = MsSince(passesStart);

    const auto presentStart = Clock::now();
    // Two copies: the first merges the samples, the second puts the result in the window. The
    // merged copy also outlives the swap, after which the window's own buffer is undefined, and
    // CapturePixels reads it.
    glBindFramebuffer(GL_READ_FRAMEBUFFER, r.target.fbo);
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, r.target.resolveFbo);
    glBlitFramebuffer(0, 0, width, height, 0, 0, width, height, GL_COLOR_BUFFER_BIT, GL_NEAREST);
    glBindFramebuffer(GL_READ_FRAMEBUFFER, r.target.resolveFbo);
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, 0);
    glBlitFramebuffer(0, 0, width, height, 0, 0, width, height, GL_COLOR_BUFFER_BIT, GL_NEAREST);
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    r.window.Swap();
    stats.presentMs = MsSince(presentStart);
    r.stats = stats;
    r.haveFrame = true;

    // Reports at most five errors in the life of the process, so a fault that repeats every frame
    // does not flood the log.
    if (const GLenum error = glGetError(); error != GL_NO_ERROR) {
        static int reported = 0;
        if (reported++ < 5) Log::Warning("OpenGL error " + std::to_string(error) + " in the frame");
    }
}

// Returns the last frame as RGBA rows from the top, or false when the context is gone or no target
// exists. The size is that of the frame, which may differ from the window's if it was resized
// since.
bool GlRenderer::CapturePixels(std::vector<std::uint8_t>& rgba, int& width, int& height) {
    Impl& r = *_impl;
    if (!r.glAlive) {
        Log::Error("The window is closed; nothing to capture");
        return false;
    }
    // Render can return early without a picture, which is why the target is still tested after it.
    if (!r.haveFrame) Render();
    if (!r.target.resolveFbo) {
        Log::Error("No picture to capture yet");
        return false;
    }
    width = r.target.width;
    height = r.target.height;
    std::vector<std::uint8_t> pixels(std::size_t(width) * height * 4);
    glBindFramebuffer(GL_FRAMEBUFFER, r.target.resolveFbo);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, width, height, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    // Rows come bottom-up from GL; pictures are kept top-down. The picture is opaque whatever the UI drew.
    rgba.resize(pixels.size());
    const std::size_t row = std::size_t(width) * 4;
    for (int y = 0; y < height; ++y)
        std::memcpy(rgba.data() + row * y, pixels.data() + row * (height - 1 - y), row);
    // Bytes 3, 7, 11 and so on are the alpha values.
    for (std::size_t i = 3; i < rgba.size(); i += 4) rgba[i] = 255;
    return true;
}

namespace {

// Each output pixel is the mean of the window pixels it covers: small pictures without aliasing.
void ScaleDown(std::vector<std::uint8_t>& rgba, int& width, int& height, int targetWidth) {
    // Only ever shrinks: a width of zero or less, or one not below the current width, leaves the
    // picture as it is.
    if (targetWidth <= 0 || targetWidth >= width) return;
    // Keeps the proportions: 1920x1080 at a width of 640 becomes 360 high. A very flat picture
    // could round to 0, so one row is the least.
    const int targetHeight = std::max(1, int(std::lround(double(height) * targetWidth / width)));
    std::vector<std::uint8_t> out(std::size_t(targetWidth) * targetHeight * 4);
    for (int y = 0; y < targetHeight; ++y) {
        // Each span ends where the next begins, so no source pixel is missed or counted twice. Ten
        // pixels onto four give 0-2, 2-5, 5-7 and 7-10.
        const int y0 = y * height / targetHeight, y1 = std::max(y0 + 1, (y + 1) * height / targetHeight);
        for (int x = 0; x < targetWidth; ++x) {
            const int x0 = x * width / targetWidth, x1 = std::max(x0 + 1, (x + 1) * width / targetWidth);
            unsigned sum[4] = {0, 0, 0, 0};
            for (int sy = y0; sy < y1; ++sy)
                for (int sx = x0; sx < x1; ++sx)
                    for (int c = 0; c < 4; ++c) sum[c] += rgba[(std::size_t(sy) * width + sx) * 4 + c];
            // Adding half of n rounds to nearest: a sum of 14 over 9 pixels gives (14 + 4) / 9 =
            // 2, where plain division would give 1.
            const unsigned n = unsigned((y1 - y0) * (x1 - x0));
            for (int c = 0; c < 4; ++c)
                out[(std::size_t(y) * targetWidth + x) * 4 + c] =
                    static_cast<std::uint8_t>((sum[c] + n / 2) / n);
        }
    }
    rgba = std::move(out);
    width = targetWidth;
    height = targetHeight;
}

}  // namespace

// A targetWidth of zero or less keeps the full size. False means that there was no picture or the
// file could not be written, and the reason is in the log.
bool GlRenderer::SaveScreenshot(const std::filesystem::path& file, int targetWidth) {
    std::vector<std::uint8_t> rgba;
    int width = 0, height = 0;
    if (!CapturePixels(rgba, width, height)) return false;
    ScaleDown(rgba, width, height, targetWidth);
    std::error_code ec;
    // The error code form does not throw; if the folder cannot be made, the write below fails and
    // reports it.
    if (file.has_parent_path()) std::filesystem::create_directories(file.parent_path(), ec);
    if (!stbi_write_png(file.string().c_str(), width, height, 4, rgba.data(), width * 4)) {
        Log::Error("Cannot write the screenshot " + file.string());
        return false;
    }
    Log::Info("Screenshot written to " + file.string());
    return true;
}

}  // namespace engine::platform
