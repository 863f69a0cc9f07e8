#pragma once
// Colour markup of texts: "<color=red>...</color>", "<color=#RRGGBB>" and "<color=#RRGGBBAA>" (the value
// may be quoted), nested. A tag is markup only when it is well formed and closed; anything else — an
// unknown colour, a missing ">", an opening tag never closed, a stray "</color>" — stays in the text
// as literal characters.

#include "engine/text/Utf8.h"

#include <cstddef>
#include <glm/vec4.hpp>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

struct MarkedCodepoint {
    char32_t codepoint = 0;
    std::size_t offset = 0; // first byte in the source text
    std::size_t length = 0;
    glm::vec4 color{1.0f};
};

// Named colours (aqua, black, blue, brown, cyan, darkblue, fuchsia, green, grey/gray, lightblue, lime,
// magenta, maroon, navy, olive, orange, purple, red, silver, teal, white, yellow; any case) and
// "#RRGGBB" / "#RRGGBBAA". None for anything else.
std::optional<glm::vec4> ParseMarkupColor(std::string_view value);

// `text` made safe to put inside marked-up text: every "<" is followed by an invisible word joiner
// (U+2060), so nothing in it (a player's nick, say) can open or close a colour run. It looks the same.
std::string EscapeTextMarkup(std::string_view text);

// The visible code points of `text` with their colours. With `richText` false every byte is text.
// A markup colour replaces the base colour's red, green and blue; the alphas multiply.
std::vector<MarkedCodepoint> ParseTextMarkup(std::string_view text, glm::vec4 baseColor, bool richText);

} // namespace engine
