#pragma once
// Laying out a text in a box: colour markup, word wrapping (words longer than the box are broken),
// explicit line breaks, alignment, line spacing, kerning, and the caret stops an input field needs.
// The result is one quad per visible glyph, all sampling one atlas texture.

#include "engine/render/Texture.h"
#include "engine/text/Font.h"

#include <cstddef>
#include <glm/vec2.hpp>
#include <glm/vec4.hpp>
#include <memory>
#include <string_view>
#include <utility>
#include <vector>

namespace engine {

enum class TextAlignH { Left, Center, Right };
enum class TextAlignV { Top, Middle, Bottom };

struct TextStyle {
    FontStyle fontStyle = FontStyle::Regular;
    float fontSize = 24.0f; // pixels of the canvas
    glm::vec4 color{1.0f};
    TextAlignH alignH = TextAlignH::Left;
    TextAlignV alignV = TextAlignV::Top;
    bool wrap = true;     // wrap words at the box width (a box width of 0 or less never wraps)
    bool richText = true; // honour <color=name> / <color=#RRGGBB> ... </color>
    float lineSpacing = 1.0f;
};

struct GlyphQuad { // in box space: origin top-left of the box, y down, pixels
    glm::vec2 min, max;
    glm::vec2 uvMin, uvMax; // uv of the min (top-left) and max (bottom-right) corners; v runs up
    glm::vec4 color;
};

struct TextLayoutResult {
    std::vector<GlyphQuad> quads;
    std::shared_ptr<engine::Texture> atlas; // every quad samples this texture
    glm::vec2 preferredSize{0.0f};          // widest line without wrapping x height of the laid-out lines
    int lineCount = 0;
    // Byte offset of every visible character (and of the text's end) -> caret position: the pen's x
    // and the top of its line. Markup tags have no stops.
    std::vector<std::pair<std::size_t, glm::vec2>> caretStops;
    float lineHeight = 0.0f; // height of one line (what a caret spans)
};

TextLayoutResult LayoutText(std::string_view utf8, const TextStyle& style, glm::vec2 boxSize);

} // namespace engine
