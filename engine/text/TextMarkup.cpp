/*
 * Splits a text into coloured code points by finding the tags first and decoding second.
 * FindMatchedTags looks for "<", has ReadTag check each candidate, and keeps only tags that pair
 * up. ParseTextMarkup then walks the bytes, steps over those tags and takes each character's
 * colour from a stack. Because both passes work with byte offsets into the same text, a rejected
 * tag simply decodes as ordinary characters.
 */
#include "engine/text/TextMarkup.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <glm/vec3.hpp>
#include <string>
#include <utility>

namespace engine {

namespace {

constexpr std::string_view kOpenPrefix = "<color=";
constexpr std::string_view kClose = "</color>";
// Counted between "=" and ">", quotes included; a longer value leaves the tag as literal text.
constexpr std::size_t kMaxValueLength = 40;

struct NamedColor {
    std::string_view name;
    unsigned rgb;
};

constexpr std::array<NamedColor, 23> kNamedColors{{
    {"aqua", 0x00FFFF},    {"black", 0x000000},    {"blue", 0x0000FF},      {"brown", 0xA52A2A},
    {"cyan", 0x00FFFF},    {"darkblue", 0x0000A0}, {"fuchsia", 0xFF00FF},   {"green", 0x008000},
    {"grey", 0x808080},    {"gray", 0x808080},     {"lightblue", 0xADD8E6}, {"lime", 0x00FF00},
    {"magenta", 0xFF00FF}, {"maroon", 0x800000},   {"navy", 0x000080},      {"olive", 0x808000},
    {"orange", 0xFFA500},  {"purple", 0x800080},   {"red", 0xFF0000},       {"silver", 0xC0C0C0},
    {"teal", 0x008080},    {"white", 0xFFFFFF},    {"yellow", 0xFFFF00},
}};

// The casts matter: std::tolower is undefined for negative values other than EOF, and a plain char
// may be negative.
bool EqualsIgnoringCase(std::string_view a, std::string_view b) {
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               return std::tolower(static_cast<unsigned char>(x)) ==
                      std::tolower(static_cast<unsigned char>(y));
           });
}

// Needs at <= text.size(), or the unsigned subtraction would wrap round.
bool StartsWithIgnoringCase(std::string_view text, std::size_t at, std::string_view prefix) {
    return text.size() - at >= prefix.size() && EqualsIgnoringCase(text.substr(at, prefix.size()), prefix);
}

int HexDigit(char c) {
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return -1;
}

// rgb is packed as 0xRRGGBB: 0xFFA500 gives red 255, green 165 and blue 0 before the division.
glm::vec4 FromRgb(unsigned rgb, unsigned alpha) {
    return {static_cast<float>((rgb >> 16) & 0xFFu) / 255.0f, static_cast<float>((rgb >> 8) & 0xFFu) / 255.0f,
            static_cast<float>(rgb & 0xFFu) / 255.0f, static_cast<float>(alpha) / 255.0f};
}

enum class TagKind { Open, Close };

struct Tag {
    TagKind kind;
    std::size_t begin = 0;
    std::size_t end = 0; // one past '>'
    glm::vec4 color{1.0f};
    bool matched = false;
};

// A well-formed tag starting at `at` (text[at] == '<'), or none.
std::optional<Tag> ReadTag(std::string_view text, std::size_t at) {
    if (StartsWithIgnoringCase(text, at, kClose))
        return Tag{TagKind::Close, at, at + kClose.size()};
    if (!StartsWithIgnoringCase(text, at, kOpenPrefix))
        return std::nullopt;
    const std::size_t valueBegin = at + kOpenPrefix.size();
    const std::size_t close = text.find('>', valueBegin);
    if (close == std::string_view::npos || close - valueBegin > kMaxValueLength)
        return std::nullopt;
    std::string_view value = text.substr(valueBegin, close - valueBegin);
    // Strips one pair of equal quotes; the size test keeps a lone quote from counting as both
    // ends.
    if (value.size() >= 2 && (value.front() == '"' || value.front() == '\'') && value.back() == value.front())
        value = value.substr(1, value.size() - 2);
    const auto color = ParseMarkupColor(value);
    if (!color)
        return std::nullopt;
    return Tag{TagKind::Open, at, close + 1, *color};
}

// Every well-formed tag, with the opening and closing tags that pair up marked.
std::vector<Tag> FindMatchedTags(std::string_view text) {
    std::vector<Tag> tags;
    // Indices into tags of the opening tags still waiting for their close, innermost last. Indices
    // stay valid when tags reallocates.
    std::vector<std::size_t> open;
    std::size_t at = text.find('<');
    while (at != std::string_view::npos) {
        auto tag = ReadTag(text, at);
        if (!tag) {
            // The search resumes just after this "<", since a good tag may begin inside the
            // rejected stretch, as in "<color=<color=red>".
            at = text.find('<', at + 1);
            continue;
        }
        if (tag->kind == TagKind::Open) {
            open.push_back(tags.size());
            tags.push_back(*tag);
        } else if (!open.empty()) {
            // A close pairs with the latest open tag, so runs nest. With nothing open it is not
            // stored and stays text.
            tags[open.back()].matched = true;
            open.pop_back();
            tag->matched = true;
            tags.push_back(*tag);
        }
        at = text.find('<', tag->end);
    }
    // In "<color=red>a<color=blue>b</color>" the close pairs with blue, so b is blue, while the
    // red tag is removed here and shows as characters.
    std::erase_if(tags, [](const Tag& t) { return !t.matched; });
    return tags;
}

} // namespace

std::optional<glm::vec4> ParseMarkupColor(std::string_view value) {
    if (!value.empty() && value.front() == '#') {
        const std::string_view hex = value.substr(1);
        if (hex.size() != 6 && hex.size() != 8)
            return std::nullopt;
        unsigned bits = 0;
        for (std::size_t i = 0; i < 6; ++i) {
            const int digit = HexDigit(hex[i]);
            if (digit < 0)
                return std::nullopt;
            bits = (bits << 4) | static_cast<unsigned>(digit);
        }
        unsigned alpha = 255;
        if (hex.size() == 8) {
            const int hi = HexDigit(hex[6]), lo = HexDigit(hex[7]);
            if (hi < 0 || lo < 0)
                return std::nullopt;
            alpha = static_cast<unsigned>(hi * 16 + lo);
        }
        return FromRgb(bits, alpha);
    }
    for (const NamedColor& named : kNamedColors)
        if (EqualsIgnoringCase(value, named.name))
            return FromRgb(named.rgb, 255);
    return std::nullopt;
}

// The joiner comes between "<" and what follows it, so neither kOpenPrefix nor kClose can match
// there in ReadTag.
std::string EscapeTextMarkup(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (const char c : text) {
        out += c;
        if (c == '<')
            out += "\u2060";
    }
    return out;
}

std::vector<MarkedCodepoint> ParseTextMarkup(std::string_view text, glm::vec4 baseColor, bool richText) {
    std::vector<MarkedCodepoint> out;
    out.reserve(text.size());
    const std::vector<Tag> tags = richText ? FindMatchedTags(text) : std::vector<Tag>{};
    // The base colour stays at the bottom, so colors.back() is valid throughout.
    std::vector<glm::vec4> colors{baseColor};
    std::size_t nextTag = 0;
    std::size_t offset = 0;
    while (offset < text.size()) {
        // Tags are in text order and do not overlap, so one running index is enough. offset lands
        // exactly on each begin because DecodeAt never takes an ASCII byte such as "<" into a
        // longer sequence.
        if (nextTag < tags.size() && tags[nextTag].begin == offset) {
            const Tag& tag = tags[nextTag++];
            if (tag.kind == TagKind::Open)
                colors.push_back({glm::vec3(tag.color), tag.color.a * baseColor.a});
            else if (colors.size() > 1)
                colors.pop_back();
            offset = tag.end;
            continue;
        }
        const utf8::DecodedCodepoint cp = utf8::DecodeAt(text, offset);
        out.push_back({cp.codepoint, cp.offset, cp.length, colors.back()});
        offset += cp.length;
    }
    return out;
}

} // namespace engine
