/*
 * Picks the light and settings in use and blends them into the colours for a frame. Both component
 * types join a list ordered by enabling and leave it on disable and on destroy; Main and Current
 * return the first member that is also active. ComputeLighting accepts null for either and falls
 * back to fixed values.
 */
#include "engine/render/Light.h"

#include <algorithm>

#include "engine/core/Engine.h"
#include "engine/core/SceneObject.h"

namespace engine {

Light* Light::Main() {
    for (Light* light : EnabledList<Light, ListOrder::Enabled>::All())
        if (light->IsActiveAndEnabled()) return light;
    return nullptr;
}

void Light::OnEnable() {
    EnabledList<Light, ListOrder::Enabled>::Join(this, _listed);
}
void Light::OnDisable() {
    EnabledList<Light, ListOrder::Enabled>::Leave(this, _listed);
}
void Light::OnDestroy() {
    EnabledList<Light, ListOrder::Enabled>::Leave(this, _listed);
}

Vec3 Light::Direction() const {
    return glm::normalize(Owner().GetTransform().Forward());
}

RenderSettings* RenderSettings::Current() {
    for (RenderSettings* settings : EnabledList<RenderSettings, ListOrder::Enabled>::All())
        if (settings->IsActiveAndEnabled()) return settings;
    return nullptr;
}

void RenderSettings::OnEnable() {
    EnabledList<RenderSettings, ListOrder::Enabled>::Join(this, _listed);
}
void RenderSettings::OnDisable() {
    EnabledList<RenderSettings, ListOrder::Enabled>::Leave(this, _listed);
}
void RenderSettings::OnDestroy() {
    EnabledList<RenderSettings, ListOrder::Enabled>::Leave(this, _listed);
}

LightingState ComputeLighting(const Light* light, const RenderSettings* settings) {
    LightingState state;
    const Color ambient = settings ? settings->ambientColor : Color::Hex(0x8A8FA8);
    const float ambientIntensity = settings ? settings->ambientIntensity : 0.55f;
    const Color day = settings ? settings->skyColorDay : Color::Hex(0x9BD3F0);
    const Color night = settings ? settings->skyColorNight : Color::Hex(0x141B33);
    if (settings) {
        state.fog = settings->fog;
        state.fogStart = settings->fogStart;
        state.fogEnd = settings->fogEnd;
    }
    // Negative intensity counts as 0. Without a light the sun has full strength, so the result is
    // a day sky.
    const float intensity = light ? std::max(light->intensity, 0.0f) : 1.0f;
    if (light) {
        state.sunDirection = light->Direction();
        state.sunColor = light->color;
    }
    state.sunIntensity = intensity;
    // 0.1 (night) maps to 0, 1 (day) to 1.
    const float daylight = std::clamp((intensity - 0.1f) / 0.9f, 0.0f, 1.0f);
    // An intensity of 0.55 gives daylight 0.5, halfway between the two sky colours. Above 1 the
    // sky stays at full day, while sunIntensity itself is not capped.
    state.sky = Lerp(night, day, daylight);
    state.skyZenith = Lerp(state.sky, Color{0.16f, 0.36f, 0.72f, 1}, 0.35f * daylight);
    state.skyZenith = Lerp(state.skyZenith, Color{0.02f, 0.03f, 0.08f, 1}, 0.4f * (1 - daylight));
    // A warm haze by day, a little city glow at night.
    state.horizon =
        Lerp(state.sky, Lerp(Color{0.22f, 0.2f, 0.28f, 1}, Color{0.96f, 0.93f, 0.86f, 1}, daylight), 0.45f);
    // The scale factor runs from 0.55 at night to 1 by day: an ambientIntensity of 0.55 gives
    // 0.3025 at night.
    const float ambientScale = ambientIntensity * (0.55f + 0.45f * daylight);
    state.ambient = {ambient.r * ambientScale, ambient.g * ambientScale, ambient.b * ambientScale, 1};
    return state;
}

}  // namespace engine
