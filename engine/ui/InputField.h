#pragma once
// A one-line text entry. Pressing it selects it: SDL text input starts, a caret blinks where the
// press was, and typed text (InputSubsystem text events) goes in at the caret, filtered by
// contentType and cut at characterLimit (characters, not bytes; 0 = no limit). Backspace, Delete,
// Left, Right, Home and End edit and move (Shift extends the selection, Ctrl+A selects all).
// Return submits: onSubmit, then editing ends (onEndEdit). Escape puts back the text it had when
// editing began and ends editing. Pressing anything else ends editing too (onEndEdit).
//
// It shows its text through `textComponent` (a Text; rich text is turned off there, passwords show
// as '*') and shows `placeholder` while the text is empty. The caret and selection are drawn by a
// child of the text object named "Caret", made when missing.

#include "engine/core/Handle.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/PointerHandlers.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiEvent.h"

#include <cstddef>
#include <string>

namespace engine {

class InputField : public Selectable, public ISelectHandler, public IUpdateSelectedHandler {
public:
    // Numbered as the usual engines number them, so documents carry over.
    enum class ContentType {
        Standard = 0,
        IntegerNumber = 2,
        DecimalNumber = 3,
        Alphanumeric = 4,
        Password = 7,
        Pin = 8,
    };

    std::string text;
    Handle<Text> textComponent;
    Handle<Graphic> placeholder;
    ContentType contentType = ContentType::Standard;
    int characterLimit = 0;
    glm::vec4 caretColor{0.2f, 0.2f, 0.2f, 1.0f};
    glm::vec4 selectionColor{0.65f, 0.8f, 1.0f, 0.75f};
    float caretBlinkRate = 0.85f; // blinks a second

    UiEvent<const std::string&> onValueChanged;
    UiEvent<const std::string&> onEndEdit;
    UiEvent<const std::string&> onSubmit;

    // Replaces the text (filtered and cut like typed text); onValueChanged when it changes.
    void SetText(std::string value);
    void SetTextWithoutNotify(std::string value);
    bool IsFocused() const { return focused_; }
    // Starts or ends editing by code, as pressing it or pressing elsewhere would.
    void ActivateInputField();
    void DeactivateInputField();

    // Byte offsets into `text`; the selection runs between the anchor and the caret.
    std::size_t CaretPosition() const { return caret_; }
    std::size_t SelectionAnchor() const { return anchor_; }
    void SetCaretPosition(std::size_t position);
    void SelectAll();
    std::string SelectedText() const;
    // What the text component shows: the text, or '*' per character for passwords and pins.
    std::string DisplayText() const;

    void OnPointerDown(PointerEventData& event) override;
    void OnSelect() override;
    void OnDeselect() override;
    void OnUpdateSelected() override;

    void DeclareFields(FieldVisitor& v) override;
    std::string_view TypeName() const override { return "InputField"; }

    // For the caret graphic: whether the caret shows now (blinking) and the display-text offsets.
    bool CaretVisible() const;
    std::size_t DisplayOffset(std::size_t textOffset) const;

protected:
    void Awake() override;
    void LateUpdate() override;
    void OnDisable() override;

private:
    bool Accepts(char32_t c, const std::string& current, std::size_t at) const;
    // Inserts typed text at the caret (replacing the selection) as far as it is accepted.
    void Insert(std::string_view typed);
    void DeleteSelection();
    void Backspace();
    void DeleteForward();
    void MoveCaret(int direction, bool extend);
    void Changed();
    void Submit();
    void Cancel();
    void EnsureCaretGraphic();
    void ShowText();
    std::string Filter(std::string_view value) const;

    bool focused_ = false;
    std::string original_;
    std::size_t caret_ = 0;
    std::size_t anchor_ = 0;
    double lastEdit_ = 0.0;
};

} // namespace engine
