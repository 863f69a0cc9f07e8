/*
 * Edits a UTF-8 string in place, with a caret and an anchor held as byte offsets that the editing
 * steps keep on character boundaries. While focused, OnUpdateSelected turns each frame's keys and
 * typed text into calls to Insert, Backspace, DeleteForward and MoveCaret; those that alter the
 * text end in Changed, which refreshes the label and then notifies listeners. OnSelect and
 * OnDeselect open and close an editing session, and Submit and Cancel leave through
 * DeactivateInputField. InputCaret reads the caret, anchor and blink state back to draw them.
 */
#include "engine/ui/InputField.h"

#include "engine/core/ComponentRegistry.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/input/InputSubsystem.h"
#include "engine/text/Utf8.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/InputCaret.h"
#include "engine/ui/RectTransform.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace engine {

namespace {

// UTF-8 bytes after the first in a character have the form 10xxxxxx.
bool IsContinuation(char c) {
    return (static_cast<unsigned char>(c) & 0xC0u) == 0x80u;
}
std::size_t NextBoundary(const std::string& s, std::size_t i) {
    if (i >= s.size())
        return s.size();
    return std::min(s.size(), i + utf8::DecodeAt(s, i).length);
}
std::size_t PreviousBoundary(const std::string& s, std::size_t i) {
    if (i == 0)
        return 0;
    std::size_t j = std::min(i, s.size()) - 1;
    // Steps back over continuation bytes to the lead byte: from offset 2 in a two-byte character
    // it lands on 0. The distance limit stops a malformed run from being scanned to the start.
    while (j > 0 && IsContinuation(s[j]) && i - j < 4)
        --j;
    return j;
}
std::size_t CodepointCount(std::string_view s) {
    return utf8::Decode(s).size();
}
// The lead byte holds the length and top bits, each later byte six more bits: U+00E9 becomes C3
// A9.
void AppendUtf8(std::string& out, char32_t c) {
    if (c < 0x80) {
        out += static_cast<char>(c);
    } else if (c < 0x800) {
        out += static_cast<char>(0xC0 | (c >> 6));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else if (c < 0x10000) {
        out += static_cast<char>(0xE0 | (c >> 12));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (c >> 18));
        out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    }
}
bool IsDigit(char32_t c) {
    return c >= U'0' && c <= U'9';
}
double Now() {
    return Time::Get().UnscaledTime();
}

} // namespace

bool InputField::Accepts(char32_t c, const std::string& current, std::size_t at) const {
    // Applies to every content type, so line breaks and tabs are refused even in Standard.
    if (c < 0x20 || c == 0x7F || c == utf8::kReplacementCharacter)
        return false;
    // A minus goes only at the very start, and not in front of another minus.
    const bool minusAllowed = at == 0 && (current.empty() || current[0] != '-');
    switch (contentType) {
    case ContentType::IntegerNumber:
        return IsDigit(c) || (c == U'-' && minusAllowed);
    case ContentType::DecimalNumber:
        // One point at most, and not before a leading minus.
        if (c == U'.')
            return current.find('.') == std::string::npos &&
                   !(at == 0 && !current.empty() && current[0] == '-');
        return IsDigit(c) || (c == U'-' && minusAllowed);
    case ContentType::Alphanumeric:
        return IsDigit(c) || (c >= U'a' && c <= U'z') || (c >= U'A' && c <= U'Z');
    case ContentType::Pin:
        return IsDigit(c);
    case ContentType::Standard:
    case ContentType::Password:
        return true;
    }
    return true;
}

std::string InputField::Filter(std::string_view value) const {
    std::string out;
    std::size_t count = 0;
    for (const auto& d : utf8::Decode(value)) {
        if (characterLimit > 0 && count >= static_cast<std::size_t>(characterLimit))
            break;
        // Each character is judged against what has been kept so far, so DecimalNumber turns
        // "1.2.3" into "1.23". Refused characters do not count towards the limit.
        if (!Accepts(d.codepoint, out, out.size()))
            continue;
        AppendUtf8(out, d.codepoint);
        ++count;
    }
    return out;
}

void InputField::SetText(std::string value) {
    // The comparison uses the filtered value, so a new string that filters down to the present
    // text moves nothing and raises no event.
    const std::string filtered = Filter(value);
    if (filtered == text)
        return;
    text = filtered;
    caret_ = anchor_ = text.size();
    Changed();
}

void InputField::SetTextWithoutNotify(std::string value) {
    text = Filter(value);
    caret_ = anchor_ = text.size();
    ShowText();
}

void InputField::SetCaretPosition(std::size_t position) {
    position = std::min(position, text.size());
    // An offset inside a multi-byte character moves back to its first byte; otherwise a later
    // insert or erase would split the character.
    while (position > 0 && position < text.size() && IsContinuation(text[position]))
        --position;
    caret_ = anchor_ = position;
    lastEdit_ = Now();
}

void InputField::SelectAll() {
    anchor_ = 0;
    caret_ = text.size();
}

std::string InputField::SelectedText() const {
    const std::size_t lo = std::min(caret_, anchor_), hi = std::max(caret_, anchor_);
    // text is public and can be shortened from outside, leaving offsets past its end; substr
    // throws when its start is out of range, hence the clamping.
    return text.substr(std::min(lo, text.size()), std::min(hi, text.size()) - std::min(lo, text.size()));
}

std::string InputField::DisplayText() const {
    if (contentType == ContentType::Password || contentType == ContentType::Pin)
        return std::string(CodepointCount(text), '*');
    return text;
}

std::size_t InputField::DisplayOffset(std::size_t textOffset) const {
    if (contentType != ContentType::Password && contentType != ContentType::Pin)
        return textOffset;
    // Each character shows as one '*', so the display offset is the number of characters before
    // it: past a two-byte character, text offset 2 becomes 1.
    return CodepointCount(std::string_view(text).substr(0, std::min(textOffset, text.size())));
}

void InputField::Insert(std::string_view typed) {
    if (typed.empty())
        return;
    const std::string before = text;
    // The selection goes first so that its characters free room under characterLimit.
    // DeleteSelection does not notify, and the comparison at the end raises a single event, or
    // none when the same text was typed over itself.
    DeleteSelection();
    std::size_t count = CodepointCount(text);
    for (const auto& d : utf8::Decode(typed)) {
        if (characterLimit > 0 && count >= static_cast<std::size_t>(characterLimit))
            break;
        if (!Accepts(d.codepoint, text, caret_))
            continue;
        std::string bytes;
        AppendUtf8(bytes, d.codepoint);
        text.insert(caret_, bytes);
        caret_ += bytes.size();
        ++count;
    }
    anchor_ = caret_;
    if (text != before)
        Changed();
}

// Raises no event; callers call Changed themselves.
void InputField::DeleteSelection() {
    const std::size_t lo = std::min(caret_, anchor_), hi = std::max(caret_, anchor_);
    if (lo == hi)
        return;
    text.erase(lo, hi - lo);
    caret_ = anchor_ = lo;
}

void InputField::Backspace() {
    if (caret_ != anchor_) {
        DeleteSelection();
        Changed();
        return;
    }
    if (caret_ == 0)
        return;
    const std::size_t from = PreviousBoundary(text, caret_);
    text.erase(from, caret_ - from);
    caret_ = anchor_ = from;
    Changed();
}

void InputField::DeleteForward() {
    if (caret_ != anchor_) {
        DeleteSelection();
        Changed();
        return;
    }
    if (caret_ >= text.size())
        return;
    // The caret stays put because the following text moves up to it.
    text.erase(caret_, NextBoundary(text, caret_) - caret_);
    Changed();
}

void InputField::MoveCaret(int direction, bool extend) {
    if (!extend && caret_ != anchor_) {
        // Without Shift an arrow first collapses the selection to its side.
        caret_ = anchor_ = direction < 0 ? std::min(caret_, anchor_) : std::max(caret_, anchor_);
    } else {
        // Moves by a whole character. When extending, the anchor stays behind and the range
        // between them is the selection.
        caret_ = direction < 0 ? PreviousBoundary(text, caret_) : NextBoundary(text, caret_);
        if (!extend)
            anchor_ = caret_;
    }
    lastEdit_ = Now();
}

void InputField::Changed() {
    lastEdit_ = Now();
    // The label is updated before listeners run, so they find it showing the new text.
    ShowText();
    onValueChanged.Invoke(text);
}

void InputField::ActivateInputField() {
    // With no event system the session is started directly, so the field still works without one.
    if (EventSystem* events = EventSystem::Current())
        events->SetSelected(&GetGameObject());
    else
        OnSelect();
}

void InputField::DeactivateInputField() {
    EventSystem* events = EventSystem::Current();
    // The selection is cleared only when it is this object; otherwise another object would lose
    // it. OnDeselect does nothing if editing has already ended.
    if (events != nullptr && events->Selected() == &GetGameObject())
        events->SetSelected(nullptr);
    else
        OnDeselect();
}

void InputField::OnSelect() {
    // A repeated select must not get past here: it would overwrite original_ with half-edited
    // text, and Cancel could no longer restore the starting value.
    if (focused_ || !IsInteractable())
        return;
    focused_ = true;
    original_ = text;
    caret_ = anchor_ = text.size();
    lastEdit_ = Now();
    if (InputSubsystem* input = InputSubsystem::Current())
        input->SetTextInputEnabled(true);
    EnsureCaretGraphic();
}

void InputField::OnDeselect() {
    if (!focused_)
        return;
    // Cleared before onEndEdit runs, so a listener that deactivates the field again returns at the
    // check above and the event is not raised twice.
    focused_ = false;
    anchor_ = caret_;
    if (InputSubsystem* input = InputSubsystem::Current())
        input->SetTextInputEnabled(false);
    ShowText();
    onEndEdit.Invoke(text);
}

void InputField::Submit() {
    onSubmit.Invoke(text);
    DeactivateInputField();
}

void InputField::Cancel() {
    // Restoring counts as a change, so onValueChanged fires before onEndEdit, and both receive the
    // original text.
    if (text != original_) {
        text = original_;
        caret_ = anchor_ = text.size();
        Changed();
    }
    DeactivateInputField();
}

void InputField::OnUpdateSelected() {
    if (!focused_)
        return;
    // A field made non-interactable during editing ends its session here, on the next update.
    if (!IsInteractable()) {
        DeactivateInputField();
        return;
    }
    const InputState& in = Input::State();
    const bool shift = in.GetKey(Key::LeftShift) || in.GetKey(Key::RightShift);
    const bool control = in.GetKey(Key::LeftControl) || in.GetKey(Key::RightControl);
    if (in.GetKeyDown(Key::Escape)) {
        Cancel();
        return;
    }
    // In the frame of Ctrl+A typed text is skipped, so it cannot replace the new selection.
    if (control && in.GetKeyDown(Key::A))
        SelectAll();
    else
        Insert(in.Text());
    if (in.GetKeyRepeat(Key::Backspace))
        Backspace();
    if (in.GetKeyRepeat(Key::Delete))
        DeleteForward();
    if (in.GetKeyRepeat(Key::LeftArrow))
        MoveCaret(-1, shift);
    if (in.GetKeyRepeat(Key::RightArrow))
        MoveCaret(1, shift);
    if (in.GetKeyDown(Key::Home)) {
        caret_ = 0;
        if (!shift)
            anchor_ = 0;
    }
    if (in.GetKeyDown(Key::End)) {
        caret_ = text.size();
        if (!shift)
            anchor_ = caret_;
    }
    // Comes last so that text typed in the same frame is part of what is submitted.
    if (in.GetKeyDown(kSubmitKey))
        Submit();
}

void InputField::OnPointerDown(PointerEventData& event) {
    Selectable::OnPointerDown(event);
    if (!focused_)
        return;
    // The caret goes to the character boundary nearest the press.
    Text* label = textComponent.Get();
    const RectTransform* rt = label != nullptr ? label->GetRectTransform() : nullptr;
    if (rt == nullptr)
        return;
    // The label must hold the current text before its layout is read, or the stops would belong to
    // an older string.
    ShowText();
    const TextLayoutResult& layout = label->Layout();
    const UiRect r = rt->Rect();
    const glm::vec2 local = rt->ScreenPointToLocal(event.position);
    // Converts from local space, y up, to layout space, measured down from the top-left corner.
    const glm::vec2 box{local.x - r.position.x, r.position.y + r.size.y - local.y};
    const float lineHeight = layout.lineHeight > 0.0f ? layout.lineHeight : label->fontSize;
    std::size_t best = text.size();
    float bestScore = std::numeric_limits<float>::max();
    for (const auto& [offset, pos] : layout.caretStops) {
        const float dy = std::abs(box.y - (pos.y + lineHeight * 0.5f));
        // Whole lines of distance outweigh horizontal distance. With line height 20 and a press at
        // y 30, stops at y 0 score at least 1e6, while those at y 20 score only their x distance.
        const float score = std::floor(dy / lineHeight) * 1e6f + std::abs(box.x - pos.x);
        if (score < bestScore) {
            bestScore = score;
            best = offset;
        }
    }
    // Display offsets (passwords show one '*' per character) back to text offsets.
    std::size_t textOffset = best;
    if (contentType == ContentType::Password || contentType == ContentType::Pin) {
        textOffset = 0;
        // Steps over one text character per '*', so display offset 1 before a two-byte character's
        // end becomes text offset 2.
        for (std::size_t k = 0; k < best && textOffset < text.size(); ++k)
            textOffset = NextBoundary(text, textOffset);
    }
    SetCaretPosition(textOffset);
}

bool InputField::CaretVisible() const {
    if (!focused_)
        return false;
    if (caretBlinkRate <= 0.0f)
        return true;
    const double period = 1.0 / static_cast<double>(caretBlinkRate);
    // Visible for the first half of each period, counted from the last edit or move, so the caret
    // shows at once after a key. A rate of 0.85 gives about 1.18 seconds, 0.59 of them visible.
    return std::fmod(Now() - lastEdit_, period) < period * 0.5;
}

void InputField::EnsureCaretGraphic() {
    Text* label = textComponent.Get();
    if (label == nullptr)
        return;
    Transform& parent = label->GetTransform();
    // A "Caret" child that already has an InputCaret is reused and pointed at this field, since
    // both OnSelect and LateUpdate call this.
    if (Transform* existing = parent.Find("Caret"))
        if (auto* caret = existing->GetGameObject().GetComponent<InputCaret>()) {
            caret->field = GetHandleAs<InputField>();
            return;
        }
    Handle<GameObject> object = CreateGameObject("Caret", &parent);
    if (!object)
        return;
    object->AddComponent<RectTransform>().Stretch();
    object->AddComponent<InputCaret>().field = GetHandleAs<InputField>();
}

void InputField::ShowText() {
    if (Text* label = textComponent.Get()) {
        label->richText = false;
        label->text = DisplayText();
    }
    if (Graphic* p = placeholder.Get())
        p->SetEnabled(text.empty());
}

void InputField::Awake() {
    // Text loaded through the declared fields has not passed the filter yet; this applies it
    // without an event.
    text = Filter(text);
    caret_ = anchor_ = text.size();
}

void InputField::LateUpdate() {
    // Refreshed every frame, so code that writes text directly still sees it shown, though without
    // filtering or onValueChanged.
    ShowText();
    if (focused_)
        EnsureCaretGraphic();
    Selectable::LateUpdate();
}

void InputField::OnDisable() {
    // Ends a running session, with onEndEdit and text input turned off, before the base class
    // handles disabling.
    DeactivateInputField();
    Selectable::OnDisable();
}

void InputField::DeclareFields(FieldVisitor& v) {
    Selectable::DeclareFields(v);
    v.Field("text", text);
    v.Field("textComponent", textComponent);
    v.Field("placeholder", placeholder);
    v.Field("contentType", contentType);
    v.Field("characterLimit", characterLimit);
    v.Field("caretColor", caretColor);
    v.Field("selectionColor", selectionColor);
    v.Field("caretBlinkRate", caretBlinkRate);
}

QUARRION_REGISTER_COMPONENT(InputField)

} // namespace engine
