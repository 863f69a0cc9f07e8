/*
 * Builds one sorted, duplicate-free string of code points from fixed Unicode ranges and the
 * strings of a JSON document. StartupCharacters gathers both on its first call and hands out the
 * same string afterwards. CollectCharacters walks a document recursively, then filters and sorts
 * what was gathered.
 */
#include "engine/text/StartupGlyphs.h"

#include "engine/core/Log.h"
#include "engine/core/Resources.h"
#include "engine/text/Utf8.h"

#include <algorithm>
#include <nlohmann/json.hpp>
#include <utility>

namespace engine {

namespace {

constexpr std::pair<char32_t, char32_t> kRanges[] = {
    {0x0020, 0x007E}, // Basic Latin
    {0x00A0, 0x00FF}, // Latin-1 Supplement
    {0x0100, 0x017F}, // Latin Extended-A
    {0x0400, 0x045F}, // Cyrillic
    {0x2010, 0x2027}, // dashes, quotes, bullet, ellipsis
    {0x20AC, 0x20AC}, // euro sign
    {0xFFFD, 0xFFFD}, // replacement character
};

// std::unique only drops equal neighbours, so the sort has to come first.
void Normalize(std::u32string& characters) {
    std::sort(characters.begin(), characters.end());
    characters.erase(std::unique(characters.begin(), characters.end()), characters.end());
}

void CollectFrom(const nlohmann::json& node, std::u32string& characters, int depth) {
    // Bounds the recursion: values nested more than 64 levels below the root are skipped, while
    // shallower ones are still read.
    if (depth > 64)
        return;
    if (node.is_string()) {
        characters += utf8::DecodeToString(node.get_ref<const std::string&>());
    } else if (node.is_object()) {
        for (auto it = node.begin(); it != node.end(); ++it) {
            characters += utf8::DecodeToString(it.key());
            CollectFrom(it.value(), characters, depth + 1);
        }
    } else if (node.is_array()) {
        for (const auto& item : node)
            CollectFrom(item, characters, depth + 1);
    }
}

} // namespace

std::u32string StartupRanges() {
    std::u32string characters;
    // Both ends are inclusive, so {0x20AC, 0x20AC} yields one character.
    for (const auto& [first, last] : kRanges)
        for (char32_t c = first; c <= last; ++c)
            characters.push_back(c);
    return characters;
}

void CollectCharacters(const nlohmann::json& document, std::u32string& characters) {
    CollectFrom(document, characters, 0);
    // Control characters and line breaks have no picture.
    std::erase_if(characters, [](char32_t c) { return c < 0x20 || (c >= 0x7F && c < 0xA0); });
    Normalize(characters);
}

const std::u32string& StartupCharacters() {
    static const std::u32string characters = [] {
        std::u32string all = StartupRanges();
        Resources resources;
        if (const auto text = resources.LoadText("Localization")) {
            // A text that loads but does not parse adds nothing, and the message below is not
            // logged for it.
            if (const auto document = Resources::ParseJson(*text, "Localization"))
                CollectCharacters(*document, all);
        } else {
            log::Debug("text", "No translation document: fonts start with the fixed character ranges");
        }
        // Keeps the result sorted and unique without a document too, whatever the order of
        // kRanges.
        Normalize(all);
        return all;
    }();
    return characters;
}

} // namespace engine
