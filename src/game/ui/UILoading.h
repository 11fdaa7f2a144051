#pragma once
#include "engine/core/Component.h"
#include "engine/core/Object.h"

namespace engine::ui {
class Image;
class Text;
}  // namespace engine::ui

namespace game {

// The boot scene's loading screen: the boot loader hands it the bar's progress.
class UILoading : public engine::Component {
public:
    engine::Ref<engine::ui::Image> loadingBarFill;  // filled 0..1
    engine::Ref<engine::ui::Text> progressText;     // "Loading 42%", optional

    void SetProgress(float progress);
};

}  // namespace game
