/*
 * Draws the selection bands and the caret of a focused input field as plain rectangles, placed by
 * the caret stops of the label's text layout. Populate reads caret and selection from the field on
 * each call and keeps no state of its own; without a field, focus, label or stops it draws
 * nothing.
 */
#include "engine/ui/InputCaret.h"

#include "engine/core/ComponentRegistry.h"
#include "engine/ui/InputField.h"
#include "engine/ui/UiBatchBuilder.h"

#include <algorithm>

namespace engine {

void InputCaret::Populate(UiBatchBuilder& out, const UiDrawContext& c) {
    InputField* f = field.Get();
    if (f == nullptr || !f->IsFocused())
        return;
    Text* label = f->textComponent.Get();
    if (label == nullptr)
        return;
    const TextLayoutResult& layout = label->Layout();
    if (layout.caretStops.empty())
        return;
    const float lineHeight = layout.lineHeight > 0.0f ? layout.lineHeight : label->fontSize;
    const glm::vec2 topLeft{c.rect.Min().x, c.rect.Max().y};
    // Takes the first stop at or after the offset, or the last stop when the offset lies beyond
    // them all.
    const auto stopAt = [&](std::size_t displayOffset) {
        for (const auto& [offset, pos] : layout.caretStops)
            if (offset >= displayOffset)
                return pos;
        return layout.caretStops.back().second;
    };
    // Layout positions run down from the top-left corner while the rectangle's y runs up, hence
    // the negated y.
    const auto rect = [&](glm::vec2 boxMin, glm::vec2 boxMax, glm::vec4 colour) {
        const glm::vec2 a = topLeft + glm::vec2(boxMin.x, -boxMin.y);
        const glm::vec2 b = topLeft + glm::vec2(boxMax.x, -boxMax.y);
        colour.a *= c.alpha;
        out.AddLocalRect(nullptr, c, a, b, {0, 0}, {1, 1}, colour);
    };

    // Stops are indexed by the displayed string, so text offsets are converted first.
    const std::size_t lo = f->DisplayOffset(std::min(f->CaretPosition(), f->SelectionAnchor()));
    const std::size_t hi = f->DisplayOffset(std::max(f->CaretPosition(), f->SelectionAnchor()));
    if (lo != hi) {
        // A band per run of stops on one line.
        const auto& stops = layout.caretStops;
        for (std::size_t i = 0; i + 1 < stops.size(); ++i) {
            // The range is half open: offsets 1 to 3 draw the bands starting at stops 1 and 2.
            if (stops[i].first < lo || stops[i].first >= hi)
                continue;
            const glm::vec2 from = stops[i].second, to = stops[i + 1].second;
            if (to.y != from.y)
                continue;
            rect(from, {to.x, from.y + lineHeight}, f->selectionColor);
        }
    }
    if (f->CaretVisible()) {
        const glm::vec2 at = stopAt(f->DisplayOffset(f->CaretPosition()));
        // Two pixels in local units, but at least one unit: 4 pixels per unit gives 0.5, raised to
        // 1.
        const float width = std::max(2.0f / std::max(c.pixelsPerUnit, 1e-3f), 1.0f);
        rect({at.x, at.y}, {at.x + width, at.y + lineHeight}, f->caretColor);
    }
}

void InputCaret::DeclareFields(FieldVisitor& v) {
    Graphic::DeclareFields(v);
    v.Field("field", field);
}

QUARRION_REGISTER_COMPONENT(InputCaret)

} // namespace engine
