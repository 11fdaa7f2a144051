#pragma once
#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/ui/UiTypes.h"

namespace engine::ui {
class Image;
class CanvasGroup;
}  // namespace engine::ui

namespace game {

// A notice bubble of the main screen's message strip: it pops up when shown, stays about three
// seconds and fades out; it pops up again only after being hidden and shown anew.
class MessageBubbleInfoLabel : public engine::Component {
public:
    engine::Ref<engine::ui::Image> image;                           // the picture in the bubble
    engine::Ref<engine::ui::CanvasGroup> messageBubbleCanvasGroup;  // faded and scaled

    // Shows the label with the picture (none keeps the one it has); a label already shown keeps
    // its picture too.
    void Show(const engine::ui::Sprite* sprite = nullptr);
    void Hide();
    void ShowMessageBubble();
    bool IsShown() const;

    void OnEnable() override;
};

}  // namespace game
