#pragma once
#include <string>

#include "engine/ui/Graphic.h"
#include "engine/ui/TextLayout.h"

namespace engine::ui {

// A text label. `text` may carry the colour markup "<color=#RRGGBB>..</color>" and "<b>..</b>"; the
// fields are plain data, read and written directly, and the layout is redone when any of them changes.
// Labels are not raycast targets unless asked: clicks go to the button or panel behind them.
class Text : public Graphic {
public:
    Text() { raycastTarget = false; }

    std::string text;
    float fontSize = 32;
    TextAnchor alignment = TextAnchor::UpperLeft;
    bool wrap = true;
    bool bold = false;
    bool richText = true;
    float lineSpacing = 1;
    bool truncate = false;
    bool bestFit = false;
    float minFontSize = 10;

    void SetText(std::string value) { text = std::move(value); }
    const std::string& GetText() const { return text; }

    // The size the text asks for: unwrapped width, and height when wrapped at the given width.
    float PreferredWidth() const;
    float PreferredHeight(float width) const;

    // The layout for a rectangle, reused until the text, its settings, the rectangle or the font change.
    const TextLayoutResult& Layout(const Rect& rect, float pixelScale) const;
    // The layout as last drawn or measured (for carets).
    const TextLayoutResult& LastLayout() const { return _layout; }

    void Populate(UiMeshBuilder& builder, const Rect& rect) override;

private:
    TextSettings Settings(float pixelScale) const;

    struct Key {
        std::string text;
        float fontSize = 0, lineSpacing = 0, minFontSize = 0;
        TextAnchor alignment{};
        bool wrap = false, bold = false, richText = false, truncate = false, bestFit = false;
        Rect rect;
        int bucket = -1;
        unsigned fontGeneration = 0;
        bool operator==(const Key&) const = default;
    };
    Key MakeKey(const Rect& rect, float pixelScale) const;

    mutable Key _key;
    mutable TextLayoutResult _layout;
    mutable bool _hasLayout = false;
    mutable float _pixelScale = 1;
};

}  // namespace engine::ui
