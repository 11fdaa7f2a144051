#pragma once
#include "engine/core/Component.h"
#include "engine/core/EnabledList.h"
#include "engine/math/Math.h"

namespace engine {

// The sun: a directional light shining along its object's forward axis. Its intensity is the day/night
// light; the sky, fog and ambient light follow it.
class Light : public Component {
public:
    Color color = Color::Hex(0xFFF4E0);
    float intensity = 1.0f;

    // The first enabled light (in the order they were enabled), or null.
    static Light* Main();
    Vec3 Direction() const;

    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

private:
    EnabledList<Light, ListOrder::Enabled>::Membership _listed;
};

// Scene-wide lighting: one per scene (the first enabled is used; without one the defaults apply).
class RenderSettings : public Component {
public:
    Color ambientColor = Color::Hex(0x8A8FA8);
    float ambientIntensity = 0.55f;
    Color skyColorDay = Color::Hex(0x9BD3F0);
    Color skyColorNight = Color::Hex(0x141B33);
    bool fog = true;
    float fogStart = 25.0f;
    float fogEnd = 90.0f;

    static RenderSettings* Current();

    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

private:
    EnabledList<RenderSettings, ListOrder::Enabled>::Membership _listed;
};

// What the renderer uses this frame, from the light and the settings.
struct LightingState {
    Vec3 sunDirection{0.3f, -1.0f, 0.4f};
    Color sunColor = Color::White();
    float sunIntensity = 1.0f;
    Color ambient{0.5f, 0.5f, 0.55f, 1};
    Color sky{0.6f, 0.8f, 0.95f, 1};
    // The sky's gradient: overhead, and at the horizon where fog and far ground fade into it.
    Color skyZenith{0.45f, 0.68f, 0.9f, 1};
    Color horizon{0.78f, 0.87f, 0.93f, 1};
    bool shadows = true;
    bool fog = true;
    float fogStart = 25.0f;
    float fogEnd = 90.0f;
};

// The sky and fog colour lerp from night to day with the sun's intensity (0.1 at night, 1 by day);
// the ambient light dims with it but never below a floor, so interiors stay readable at night. The
// zenith is a deeper shade of the sky and the horizon a paler, warmer one, so the gradient follows the day.
LightingState ComputeLighting(const Light* light, const RenderSettings* settings);

}  // namespace engine
