#pragma once
#include <string>

#include "engine/ui/Graphic.h"
#include "engine/ui/Selectable.h"

namespace engine::ui {

class Text;

enum class ContentType : std::uint8_t {
    Standard,
    IntegerNumber,  // digits, a leading minus
    DecimalNumber,  // digits, one decimal point (a comma is read as one), a leading minus
    Alphanumeric,
};

// What the keyboard did this frame, for the focused field (the UI service gathers it, key repeat
// included).
struct KeyboardInput {
    std::string typed;
    bool backspace = false, deleteForward = false;
    bool left = false, right = false, home = false, end = false;
    bool submit = false, cancel = false, selectAll = false;
    bool Any() const {
        return !typed.empty() || backspace || deleteForward || left || right || home || end || submit ||
               cancel || selectAll;
    }
};

// A one-line text box. Pressing it focuses it with the whole text selected, so typing replaces it; Enter
// or a press elsewhere ends the edit (OnEndEdit), Escape puts back the text it had and ends it too.
// The text shows in textComponent; placeholder shows while the text is empty.
class InputField : public Selectable {
public:
    Ref<Text> textComponent;
    Ref<Graphic> placeholder;
    ContentType contentType = ContentType::Standard;
    int characterLimit = 0;        // 0: none
    float caretBlinkRate = 0.85f;  // blinks per second
    float caretWidth = 3;
    Color caretColor{0.1f, 0.1f, 0.1f, 1};
    Color selectionColor{0.40f, 0.62f, 1.0f, 0.40f};

    Event<const std::string&> OnValueChanged;
    Event<const std::string&> OnEndEdit;

    const std::string& GetText() const { return _text; }
    // Raises OnValueChanged when the text changes; the content type filters what is kept.
    void SetText(std::string text);
    void SetTextWithoutNotify(std::string text);

    bool IsFocused() const { return _focused; }
    void ActivateInputField();
    void DeactivateInputField();
    void ProcessKeyboard(const KeyboardInput& input);

    // The caret and selection as byte offsets into the text.
    int CaretPosition() const { return _caret; }
    int SelectionAnchor() const { return _anchor; }
    bool CaretVisible() const;

    void OnCreate() override;
    void OnDisable() override;
    void Update() override;
    bool HandlesPointer(PointerEventKind kind) const override;
    void OnPointerEvent(PointerEventKind kind, PointerEventData& data) override;

protected:
    bool KeepsSelection() const override { return true; }

private:
    std::string Filter(const std::string& text) const;
    bool Accepts(char c, int position, const std::string& current) const;
    void Insert(const std::string& chars);
    void DeleteSelection();
    void UpdateVisuals();

    std::string _text;
    std::string _original;
    bool _focused = false;
    int _caret = 0;
    int _anchor = 0;
    float _blink = 0;
};

// Draws an input field's caret and selection; the field puts it on a child of its text.
class InputCaret : public Graphic {
public:
    Ref<InputField> field;
    InputCaret() { raycastTarget = false; }
    void Populate(UiMeshBuilder& builder, const Rect& rect) override;
};

}  // namespace engine::ui
