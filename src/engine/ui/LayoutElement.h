#pragma once
#include <cstdint>

#include "engine/core/Component.h"

namespace engine::ui {

// What an element asks of the layout group it sits in. A negative value leaves that size to the element's
// content (its text, or its own layout group).
class LayoutElement : public Component {
public:
    bool ignoreLayout = false;
    float minWidth = -1, minHeight = -1;
    float preferredWidth = -1, preferredHeight = -1;
    float flexibleWidth = -1, flexibleHeight = -1;
};

enum class FitMode : std::uint8_t { Unconstrained, MinSize, PreferredSize };

// Sizes its own RectTransform to its content along the chosen axes (a scroll view's content that grows
// with its rows, a label that grows with its text).
class ContentSizeFitter : public Component {
public:
    FitMode horizontalFit = FitMode::Unconstrained;
    FitMode verticalFit = FitMode::Unconstrained;
};

}  // namespace engine::ui
