/*
 * Writes one progress value to the bar as given and to the label as a whole percentage.
 */
#include "game/ui/UILoading.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/ui/Graphic.h"
#include "engine/ui/Text.h"

namespace game {

void UILoading::SetProgress(float progress) {
    if (engine::ui::Image* fill = loadingBarFill.Get()) fill->fillAmount = progress;
    if (engine::ui::Text* text = progressText.Get()) {
        // A non-finite value shows 0%; 0.426 becomes 43.1 and is floored to 43%.
        const float shown = std::isfinite(progress) ? std::clamp(progress, 0.0f, 1.0f) : 0.0f;
        text->text = "Loading " + std::to_string(static_cast<int>(std::floor(shown * 100.0f + 0.5f))) + "%";
    }
}

}  // namespace game
