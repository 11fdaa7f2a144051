/*
 * Edits one line of UTF-8 text from key input and pointer presses, and draws its caret or
 * selection. _caret and _anchor are byte offsets into _text, and equal offsets mean nothing is
 * selected. A press activates the field, ProcessKeyboard changes _text, and cancel, submit or
 * deselect ends the edit. UpdateVisuals copies _text to the Text component, whose last layout
 * gives the caret graphic and later presses their positions.
 */
#include "engine/ui/InputField.h"

#include <algorithm>
#include <cctype>
#include <cmath>

#include "engine/core/Scene.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"
#include "engine/ui/Font.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

namespace engine::ui {
namespace {

bool IsContinuation(char c) {
    return (static_cast<unsigned char>(c) & 0xC0) == 0x80;
}

// Steps back over a whole character: from offset 2 in "é", which has two bytes, it passes the
// continuation byte and returns 0.
int PrevChar(const std::string& s, int i) {
    if (i <= 0) return 0;
    --i;
    while (i > 0 && IsContinuation(s[i])) --i;
    return i;
}

int NextChar(const std::string& s, int i) {
    const int n = static_cast<int>(s.size());
    if (i >= n) return n;
    ++i;
    while (i < n && IsContinuation(s[i])) ++i;
    return i;
}

// The index of the laid-out character that starts at a byte offset (the end for offsets past the text).
int CharIndexAt(const Text& text, int byteOffset) {
    // An offset inside a character yields the next one. In "éa" the characters start at bytes 0
    // and 2, so offset 2 gives index 1 and offset 3 gives 2, the end.
    const auto chars = ParseMarkup(text.text, false, text.bold);
    for (std::size_t i = 0; i < chars.size(); ++i)
        if (chars[i].byteIndex >= byteOffset) return static_cast<int>(i);
    return static_cast<int>(chars.size());
}

}  // namespace

// position is where c would go in current. With "-5" a digit at position 0 is refused, as it would
// land before the minus, and so is a second minus.
bool InputField::Accepts(char c, int position, const std::string& current) const {
    const auto uc = static_cast<unsigned char>(c);
    if (characterLimit > 0 && static_cast<int>(current.size()) >= characterLimit) return false;
    if (uc < 0x20 && c != '\t') return false;
    switch (contentType) {
        case ContentType::Standard:
            return true;
        case ContentType::Alphanumeric:
            return std::isalnum(uc) != 0;
        case ContentType::IntegerNumber:
            if (std::isdigit(uc)) return !(position == 0 && current.starts_with('-'));
            return c == '-' && position == 0 && !current.starts_with('-');
        case ContentType::DecimalNumber:
            if (std::isdigit(uc)) return !(position == 0 && current.starts_with('-'));
            if (c == '.')
                return current.find('.') == std::string::npos && !(position == 0 && current.starts_with('-'));
            return c == '-' && position == 0 && !current.starts_with('-');
    }
    return false;
}

// Each character is judged against what has been kept so far: a decimal field turns "1,5.2" into
// "1.52", because the second point is refused.
std::string InputField::Filter(const std::string& text) const {
    if (contentType == ContentType::Standard && characterLimit <= 0) return text;
    std::string out;
    for (char c : text) {
        if (contentType == ContentType::DecimalNumber && c == ',') c = '.';
        if (Accepts(c, static_cast<int>(out.size()), out)) out.push_back(c);
    }
    return out;
}

void InputField::SetTextWithoutNotify(std::string text) {
    _text = Filter(text);
    _caret = _anchor = std::min(_caret, static_cast<int>(_text.size()));
    UpdateVisuals();
}

void InputField::SetText(std::string text) {
    const std::string before = _text;
    SetTextWithoutNotify(std::move(text));
    // Compares the filtered result, so a new text that filters down to the old one raises nothing.
    if (_text != before) OnValueChanged.Raise(_text);
}

void InputField::ActivateInputField() {
    if (_focused || !IsInteractable() || !IsActiveAndEnabled()) return;
    _focused = true;
    _original = _text;
    _anchor = 0;
    _caret = static_cast<int>(_text.size());
    _blink = 0;
    UpdateVisuals();
}

void InputField::DeactivateInputField() {
    if (!_focused) return;
    // Cleared before OnEndEdit is raised, so a handler that deactivates the field again returns at
    // once and the event comes once per edit.
    _focused = false;
    _anchor = _caret;
    UpdateVisuals();
    OnEndEdit.Raise(_text);
}

bool InputField::CaretVisible() const {
    if (!_focused) return false;
    if (caretBlinkRate <= 0) return true;
    // At 0.85 blinks per second a cycle lasts about 1.18 seconds, and the caret shows in its first
    // half. Setting _blink to 0 therefore shows it straight away.
    return std::fmod(_blink * caretBlinkRate, 1.0f) < 0.5f;
}

void InputField::DeleteSelection() {
    const int a = std::min(_caret, _anchor), b = std::max(_caret, _anchor);
    if (a == b) return;
    _text.erase(a, b - a);
    _caret = _anchor = a;
}

void InputField::Insert(const std::string& chars) {
    for (char c : chars) {
        if (contentType == ContentType::DecimalNumber && c == ',') c = '.';
        if (!Accepts(c, _caret, _text)) continue;
        _text.insert(_text.begin() + _caret, c);
        _anchor = ++_caret;
    }
}

// Keys of one frame apply in a fixed order: select all, deletions, moves, typed text, submit.
// Cancel is looked at first and drops the rest. OnValueChanged comes before OnEndEdit, so a submit
// in the same frame ends the edit with the typed text already in place.
void InputField::ProcessKeyboard(const KeyboardInput& in) {
    if (!_focused || !in.Any()) return;
    const std::string before = _text;
    const int n = static_cast<int>(_text.size());
    _blink = 0;
    if (in.cancel) {
        SetText(_original);
        DeactivateInputField();
        return;
    }
    if (in.selectAll) {
        _anchor = 0;
        _caret = n;
    }
    if (in.backspace) {
        if (_caret != _anchor)
            DeleteSelection();
        else if (_caret > 0) {
            const int p = PrevChar(_text, _caret);
            _text.erase(p, _caret - p);
            _caret = _anchor = p;
        }
    }
    if (in.deleteForward) {
        if (_caret != _anchor)
            DeleteSelection();
        else if (_caret < static_cast<int>(_text.size()))
            _text.erase(_caret, NextChar(_text, _caret) - _caret);
    }
    // With a selection, left only collapses it to its start and takes no further step; right does
    // the same with its end.
    if (in.left) _caret = _anchor = (_caret != _anchor ? std::min(_caret, _anchor) : PrevChar(_text, _caret));
    if (in.right)
        _caret = _anchor = (_caret != _anchor ? std::max(_caret, _anchor) : NextChar(_text, _caret));
    if (in.home) _caret = _anchor = 0;
    if (in.end) _caret = _anchor = static_cast<int>(_text.size());
    if (!in.typed.empty()) {
        // The selection has to go before Insert, because Accepts must judge the text without it:
        // typing "-" over a fully selected "-5" is allowed only once the old minus is gone.
        const std::string saved = _text;
        const int savedCaret = _caret, savedAnchor = _anchor;
        DeleteSelection();
        const std::string withoutSelection = _text;
        Insert(in.typed);
        // A key the content type refuses leaves the selection alone.
        if (_text == withoutSelection && saved != withoutSelection) {
            _text = saved;
            _caret = savedCaret;
            _anchor = savedAnchor;
        }
    }
    UpdateVisuals();
    if (_text != before) OnValueChanged.Raise(_text);
    if (in.submit) DeactivateInputField();
}

void InputField::UpdateVisuals() {
    if (Text* t = textComponent.Get()) {
        // Typed tags must show as plain characters. The caret code also parses the text with
        // markup off, so both agree on which bytes are characters.
        t->richText = false;
        if (t->text != _text) t->text = _text;
    }
    // Focus hides the placeholder too, even while the text is empty.
    if (Graphic* p = placeholder.Get()) p->SetEnabled(_text.empty() && !_focused);
}

void InputField::OnCreate() {
    Selectable::OnCreate();
    Text* t = textComponent.Get();
    if (!t) return;
    // Text set earlier wins over what the component holds; otherwise the component's own text,
    // filtered, becomes the starting value.
    if (!_text.empty() || t->text.empty())
        UpdateVisuals();
    else
        _text = Filter(t->text);
    // InputCaret draws at the text's layout positions, so it sits on a stretched child of the text
    // to share its space.
    SceneObject& caretObject = t->Owner().GetScene()->CreateObject("Caret", &t->Owner());
    caretObject.AddComponent<RectTransform>().Stretch();
    caretObject.AddComponent<InputCaret>().field = this;
}

void InputField::OnDisable() {
    // A field disabled while focused still raises OnEndEdit.
    DeactivateInputField();
    Selectable::OnDisable();
}

void InputField::Update() {
    Selectable::Update();
    _blink += Time::UnscaledDeltaTime();
    UpdateVisuals();
}

bool InputField::HandlesPointer(PointerEventKind kind) const {
    return kind == PointerEventKind::Select || kind == PointerEventKind::Deselect ||
           Selectable::HandlesPointer(kind);
}

void InputField::OnPointerEvent(PointerEventKind kind, PointerEventData& data) {
    Selectable::OnPointerEvent(kind, data);
    if (kind == PointerEventKind::Deselect) {
        DeactivateInputField();
        return;
    }
    if (kind != PointerEventKind::Down || !IsInteractable()) return;
    if (!_focused) {
        ActivateInputField();
        return;
    }
    // A press inside a focused field puts the caret at the nearest character.
    Text* t = textComponent.Get();
    RectTransform* rt = t ? t->Owner().Get<RectTransform>() : nullptr;
    if (!t || !rt) return;
    const Vec2 local = rt->WorldToLocal(data.position);
    const auto& layout = t->LastLayout();
    const auto chars = ParseMarkup(t->text, false, t->bold);
    int best = static_cast<int>(_text.size());
    float bestDistance = 1e30f;
    // Only x counts, as there is one line. With positions at 0, 10 and 20, a press at 14 picks the
    // second. A position past the last character has no entry in chars and means the end of the
    // text.
    for (std::size_t i = 0; i < layout.caretPositions.size(); ++i) {
        const float d = std::abs(layout.caretPositions[i].x - local.x);
        if (d < bestDistance) {
            bestDistance = d;
            best = i < chars.size() ? chars[i].byteIndex : static_cast<int>(_text.size());
        }
    }
    _caret = _anchor = best;
    _blink = 0;
}

void InputCaret::Populate(UiMeshBuilder& builder, const Rect&) {
    InputField* f = field.Get();
    if (!f || !f->IsFocused()) return;
    Text* t = f->textComponent.Get();
    if (!t) return;
    const auto& layout = t->LastLayout();
    if (layout.caretPositions.empty()) return;
    const Font& font = Font::Current();
    const float size = layout.fontSize > 0 ? layout.fontSize : t->fontSize;
    auto at = [&](int byteOffset) {
        const int ci =
            std::min(CharIndexAt(*t, byteOffset), static_cast<int>(layout.caretPositions.size()) - 1);
        return layout.caretPositions[ci];
    };
    const Vec2 white = builder.WhiteUv();
    const Vec4 uv(white.x, white.y, white.x, white.y);
    const int a = std::min(f->CaretPosition(), f->SelectionAnchor());
    const int b = std::max(f->CaretPosition(), f->SelectionAnchor());
    if (a != b) {
        const Vec2 p0 = at(a), p1 = at(b);
        // The position's y serves as the baseline: the box starts a descent below it and is ascent
        // plus descent high, both scaled by the font size.
        const Rect sel{p0.x, p0.y - font.Descent() * size, p1.x - p0.x,
                       (font.Ascent() + font.Descent()) * size};
        builder.Quad(sel, uv, builder.Pack(f->selectionColor), UiShade::Texture, builder.Atlas());
        return;
    }
    if (!f->CaretVisible()) return;
    const Vec2 p = at(f->CaretPosition());
    const Rect caret{p.x - f->caretWidth * 0.5f, p.y - font.Descent() * size, f->caretWidth,
                     (font.Ascent() + font.Descent()) * size};
    builder.Quad(caret, uv, builder.Pack(f->caretColor), UiShade::Texture, builder.Atlas());
}

}  // namespace engine::ui
