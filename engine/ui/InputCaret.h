#pragma once
// The caret and selection of an InputField, drawn over its text: a graphic on a child of the text
// object that fills the text's rectangle. Made by the input field itself.

#include "engine/core/Handle.h"
#include "engine/ui/Graphic.h"

namespace engine {

class InputField;

class InputCaret : public Graphic {
public:
    InputCaret() { raycastTarget = false; }

    Handle<InputField> field;

    void Populate(UiBatchBuilder& out, const UiDrawContext& context) override;
    void DeclareFields(FieldVisitor& v) override;
    std::string_view TypeName() const override { return "InputCaret"; }
};

} // namespace engine
