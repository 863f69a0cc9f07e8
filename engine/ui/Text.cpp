/*
 * Lays out a string and emits one textured quad per glyph. Drawing, measuring and caret placement
 * each go through LayoutInto with a cache of their own, because they ask for different scales or
 * boxes and would otherwise keep replacing each other's result.
 */
#include "engine/ui/Text.h"

#include "engine/core/ComponentRegistry.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiBatchBuilder.h"

#include <algorithm>
#include <cmath>

namespace engine {

namespace {
// Compares each field that Style() fills in; a field added there must be added here too, or a
// change to it would leave the old layout in the cache.
bool SameStyle(const TextStyle& a, const TextStyle& b) {
    return a.fontStyle == b.fontStyle && a.fontSize == b.fontSize && a.color == b.color &&
           a.alignH == b.alignH && a.alignV == b.alignV && a.wrap == b.wrap && a.richText == b.richText &&
           a.lineSpacing == b.lineSpacing;
}
} // namespace

TextStyle Text::Style(float pixelsPerUnit) const {
    TextStyle s;
    s.fontStyle = fontStyle;
    // Non-finite sizes are replaced because NaN never equals itself, so the cache would miss on
    // every call.
    const float size = std::isfinite(fontSize) ? fontSize : 24.0f;
    s.fontSize = std::max(1.0f, size * pixelsPerUnit);
    s.color = color;
    // The anchor counts row by row, three columns to a row: 5 gives column 5 % 3 = 2 and row 5 / 3
    // = 1.
    const int a = static_cast<int>(alignment);
    s.alignH = static_cast<TextAlignH>(std::clamp(a % 3, 0, 2));
    s.alignV = static_cast<TextAlignV>(std::clamp(a / 3, 0, 2));
    s.wrap = wrap;
    s.richText = richText;
    s.lineSpacing = std::isfinite(lineSpacing) ? lineSpacing : 1.0f;
    return s;
}

// The box comes in canvas units and is kept in pixels. The returned reference points into the
// cache, so the next layout through the same cache overwrites it.
const TextLayoutResult& Text::LayoutInto(Cache& cache, float pixelsPerUnit, glm::vec2 box) {
    const TextStyle style = Style(pixelsPerUnit);
    box = glm::max(box * pixelsPerUnit, glm::vec2(0.0f));
    if (cache.valid && cache.text == text && SameStyle(cache.style, style) && cache.box == box)
        return cache.result;
    cache.text = text;
    cache.style = style;
    cache.box = box;
    cache.result = LayoutText(text, style, box);
    cache.valid = true;
    return cache.result;
}

const TextLayoutResult& Text::Layout() {
    const RectTransform* rt = GetRectTransform();
    const glm::vec2 size = rt != nullptr ? rt->Compute().rect.size : glm::vec2(0.0f);
    return LayoutInto(canvas_, 1.0f, size);
}

glm::vec2 Text::PreferredSize(float width) {
    // Without wrapping the width is passed as 0, so a changed width does not force a new layout.
    const TextLayoutResult& r = LayoutInto(measure_, 1.0f, {wrap ? width : 0.0f, 0.0f});
    return r.preferredSize;
}

void Text::Populate(UiBatchBuilder& out, const UiDrawContext& c) {
    if (text.empty())
        return;
    const float ppu = c.pixelsPerUnit > 0.0f ? c.pixelsPerUnit : 1.0f;
    const TextLayoutResult& r = LayoutInto(draw_, ppu, c.rect.size);
    if (r.quads.empty())
        return;
    glm::vec4 multiply = Tint();
    // The context's alpha is applied here and not in the style, so a fade does not cause a new
    // layout.
    multiply.a *= c.alpha;
    const glm::vec2 topLeft{c.rect.Min().x, c.rect.Max().y};
    // With topLeft (-50, 30) and ppu 2, a glyph corner at pixel (10, 20) lands at (-50 + 5, 30 -
    // 10) = (-45, 20).
    for (const GlyphQuad& q : r.quads) {
        // Box space (pixels, y down) to local space (canvas units, y up).
        const glm::vec2 a = topLeft + glm::vec2(q.min.x, -q.min.y) / ppu;
        const glm::vec2 b = topLeft + glm::vec2(q.max.x, -q.max.y) / ppu;
        out.AddLocalRect(r.atlas, c, a, b, q.uvMin, q.uvMax, q.color * multiply);
    }
}

void Text::DeclareFields(FieldVisitor& v) {
    Graphic::DeclareFields(v);
    v.Field("text", text);
    v.Field("fontStyle", fontStyle);
    v.Field("fontSize", fontSize);
    v.Field("alignment", alignment);
    v.Field("wrap", wrap);
    v.Field("richText", richText);
    v.Field("lineSpacing", lineSpacing);
}

QUARRION_REGISTER_COMPONENT(Text)

} // namespace engine
