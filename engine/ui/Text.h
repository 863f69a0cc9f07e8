#pragma once
// A text label, laid out by engine/text: DejaVu Sans regular or bold at fontSize canvas units,
// alignment inside its rectangle, word wrapping at its width, line spacing and colour markup
// (<color=red>...</color>, <color=#RRGGBB>...). The glyphs are rasterised at the size they have on
// the screen, so text stays sharp at every canvas scale. Layout is redone only when the text, the
// style or the size changes.

#include "engine/core/FieldVisitor.h"
#include "engine/text/TextLayout.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/LayoutGroup.h"

#include <string>

namespace engine {

class Text : public Graphic {
public:
    std::string text;
    FontStyle fontStyle = FontStyle::Regular;
    float fontSize = 24.0f;
    TextAnchor alignment = TextAnchor::UpperLeft;
    bool wrap = true;
    bool richText = true;
    float lineSpacing = 1.0f;

    // The layout of the text in canvas units (box space: top-left origin, y down), at its
    // current rectangle's width; what input fields place their caret with.
    const TextLayoutResult& Layout();
    // Preferred size: the unwrapped width and the wrapped height at the current width.
    glm::vec2 PreferredSize(float width) override;

    void Populate(UiBatchBuilder& out, const UiDrawContext& context) override;
    void DeclareFields(FieldVisitor& v) override;
    std::string_view TypeName() const override { return "Text"; }

    TextStyle Style(float pixelsPerUnit) const;

private:
    struct Cache {
        std::string text;
        TextStyle style;
        glm::vec2 box{-1.0f};
        bool valid = false;
        TextLayoutResult result;
    };
    const TextLayoutResult& LayoutInto(Cache& cache, float pixelsPerUnit, glm::vec2 box);

    Cache draw_;    // at the screen's scale
    Cache measure_; // in canvas units
    Cache canvas_;  // in canvas units, at the rectangle's size
};

} // namespace engine
