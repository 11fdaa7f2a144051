#pragma once
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/EnabledList.h"
#include "engine/ui/UiTypes.h"

namespace engine::ui {

enum class RenderMode : std::uint8_t {
    ScreenSpaceOverlay,  // drawn over everything, after the 3D pass
    ScreenSpaceCamera,   // screen coordinates like an overlay, drawn in the same pass
    WorldSpace,          // a surface in the world, drawn in the 3D pass and hidden by what stands in front
};

// The root of a UI tree. A screen canvas covers the window; with scaleWithScreenSize its units are those
// of the reference resolution, so a layout made for 1920x1080 keeps its proportions and legibility from
// 1280x720 to 2560x1440 (matchWidthOrHeight: 0 follows the width, 1 the height, between blends both).
// A world canvas is a RectTransform-sized surface placed by its Transform (scale turns units into metres).
class Canvas : public Component {
public:
    RenderMode renderMode = RenderMode::ScreenSpaceOverlay;
    int sortingOrder = 0;
    // A canvas inside another one draws at its own sortingOrder (above or below its parent's siblings).
    bool overrideSorting = false;
    bool scaleWithScreenSize = true;
    Vec2 referenceResolution{1920, 1080};
    float matchWidthOrHeight = 0.5f;
    // World canvases: screen pixels per canvas unit that text is baked for.
    float worldPixelsPerUnit = 2.0f;

    bool IsScreenSpace() const { return renderMode != RenderMode::WorldSpace; }
    // Screen pixels per canvas unit for a screen of the given size.
    float ScaleFactorFor(Vec2 screenSize) const;
    // As the last layout pass set it.
    float ScaleFactor() const { return _scaleFactor; }
    bool IsRootCanvas() const;

    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

    // Enabled canvases, in the order they were enabled.
    static const std::vector<Canvas*>& Enabled();

private:
    friend class UiLayout;
    float _scaleFactor = 1;
    EnabledList<Canvas, ListOrder::Enabled>::Membership _listed;
};

// Fades and locks a whole subtree: alpha multiplies down the hierarchy, interactable false makes every
// selectable below it not interactable, blocksRaycasts false lets the pointer pass through it.
class CanvasGroup : public Component {
public:
    float alpha = 1;
    bool interactable = true;
    bool blocksRaycasts = true;
};

// Clips everything below it to its rectangle (scroll views).
class RectMask2D : public Component {};

}  // namespace engine::ui
