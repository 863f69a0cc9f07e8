/*
 * Turns label text into glyph quads in metres, centred on the label's own origin. GetLayout sends
 * the text through ClipText and LayoutText, scales the pixel result to the line height and caches
 * it, keyed by text, red, green, blue and clamped height. Constructor and destructor maintain one
 * shared list of live labels. That list has no lock, so labels must not be created or destroyed on
 * one thread while another walks it.
 */
#include "engine/render/WorldLabel.h"

#include "engine/core/ComponentRegistry.h"
#include "engine/text/TextLayout.h"
#include "engine/text/TextMarkup.h"
#include "engine/text/Utf8.h"

#include <algorithm>
#include <cmath>
#include <fmt/format.h>
#include <glm/common.hpp>

namespace engine {

QUARRION_REGISTER_COMPONENT(WorldLabel)

namespace {

std::vector<WorldLabel*>& Registry() {
    static std::vector<WorldLabel*> labels;
    return labels;
}

// The colour unmarked text is parsed with: no markup colour can produce it (theirs are whole
// steps of 1/255 or named colours), so runs of it are known to carry no tag.
constexpr glm::vec4 kUnmarked{0.0013f, 0.0027f, 0.0041f, 1.0f};

int Byte(float channel) {
    return static_cast<int>(std::lround(std::clamp(channel, 0.0f, 1.0f) * 255.0f));
}

void AppendRun(std::string& out, const std::string& run, const glm::vec4& colour) {
    if (run.empty())
        return;
    // Left untagged, the run takes the label's own colour from the style set in GetLayout.
    if (colour == kUnmarked) {
        out += EscapeTextMarkup(run);
        return;
    }
    // 0.25 * 255 = 63.75 rounds to 64, so (1, 0.25, 0.25, 1) is written as #FF4040FF.
    out += fmt::format("<color=#{:02X}{:02X}{:02X}{:02X}>", Byte(colour.r), Byte(colour.g), Byte(colour.b),
                       Byte(colour.a));
    out += EscapeTextMarkup(run);
    out += "</color>";
}

} // namespace

WorldLabel::WorldLabel() {
    Registry().push_back(this);
}

WorldLabel::~WorldLabel() {
    std::erase(Registry(), this);
}

// Hands out the live list itself: creating or destroying a label during a walk invalidates the
// iterators.
const std::vector<WorldLabel*>& WorldLabel::All() {
    return Registry();
}

std::string WorldLabel::ClipText(std::string_view source) {
    // Visible code points with their colours, then written back as markup that LayoutText reads
    // the same way: long lines cut, no tag left open by the cut.
    const std::vector<MarkedCodepoint> chars = ParseTextMarkup(source, kUnmarked, true);
    std::string out;
    std::string run;
    glm::vec4 runColour = kUnmarked;
    std::size_t lines = 1;
    std::size_t onLine = 0;
    for (const MarkedCodepoint& c : chars) {
        // runColour outlives the newline: a colour that spans two lines is closed here and opened
        // again by a new tag on the next line.
        if (c.codepoint == U'\n') {
            AppendRun(out, run, runColour);
            run.clear();
            // The 16th newline raises lines to 17 and stops before it is written, so the output
            // holds at most 15 newlines.
            if (++lines > kMaxLines)
                break;
            out += '\n';
            onLine = 0;
            continue;
        }
        // Skips rather than stops, because a later newline must still start the next line.
        if (onLine >= kMaxLineCodepoints)
            continue;
        ++onLine;
        if (c.color != runColour) {
            AppendRun(out, run, runColour);
            run.clear();
            runColour = c.color;
        }
        run.append(source.substr(c.offset, c.length));
    }
    if (lines <= kMaxLines)
        AppendRun(out, run, runColour);
    return out;
}

const WorldLabel::Layout& WorldLabel::GetLayout() {
    const glm::vec3 rgb(color);
    // A NaN height would never equal the stored one and would force a new layout on every call, so
    // non-finite values become 0.25.
    const float h = std::isfinite(height) ? std::clamp(height, 0.0f, 100.0f) : 0.25f;
    if (m_laidOut && text == m_laidOutText && rgb == m_laidOutRgb && h == m_laidOutHeight)
        return m_layout;
    // The key is stored before the early return below, so text without glyphs is remembered too.
    m_laidOut = true;
    m_laidOutText = text;
    m_laidOutRgb = rgb;
    m_laidOutHeight = h;
    ++m_layoutCount;

    m_layout = {};
    TextStyle style;
    style.fontSize = kFontPixelSize;
    style.color = glm::vec4(glm::clamp(rgb, glm::vec3(0.0f), glm::vec3(1.0f)), 1.0f);
    style.alignH = TextAlignH::Center;
    style.alignV = TextAlignV::Middle;
    style.wrap = false;
    style.richText = true;
    const TextLayoutResult r = LayoutText(ClipText(text), style, glm::vec2(0.0f));
    if (r.lineHeight <= 0.0f || r.quads.empty())
        return m_layout;
    // Pixels, y down, centred on the origin -> metres, y up.
    const float scale = h / r.lineHeight;
    m_layout.atlas = r.atlas;
    m_layout.lineCount = r.lineCount;
    m_layout.size = r.preferredSize * scale;
    m_layout.quads.reserve(r.quads.size());
    for (const GlyphQuad& g : r.quads) {
        Quad q;
        // Flipping y swaps the edges: at scale 0.01, pixels -10 to 30 become metres -0.3 to 0.1.
        q.min = {g.min.x * scale, -g.max.y * scale};
        q.max = {g.max.x * scale, -g.min.y * scale};
        q.uvMin = {g.uvMin.x, g.uvMax.y}; // the bottom-left corner's uv
        q.uvMax = {g.uvMax.x, g.uvMin.y};
        q.color = g.color;
        m_layout.quads.push_back(q);
    }
    return m_layout;
}

void WorldLabel::DeclareFields(FieldVisitor& v) {
    v.Field("text", text);
    v.Field("height", height);
    v.Field("color", color);
    v.Field("facing", facing);
    v.Field("depthTest", depthTest);
}

} // namespace engine
