/*
 * Turns atlas JSON into a table from picture name to pixel rectangle, then serves lookups from it.
 * Parsing is all or nothing: the first bad value ends it with a message, so an atlas that is
 * returned has a texture name, a bounded size and only rectangles that fit inside it.
 */
#include "game/blocks/BlockAtlas.h"

#include <nlohmann/json.hpp>

namespace game {

namespace {

constexpr int kMaxTextureSize = 8192;

// Fails for a missing key, a non-integer such as 16.0, or a value outside low..high, both ends
// included; `out` is then left as it was. The range is tested before narrowing to int.
bool ReadInt(const nlohmann::json& object, const char* key, int low, int high, int& out) {
    auto it = object.find(key);
    if (it == object.end() || !it->is_number_integer())
        return false;
    const auto value = it->get<long long>();
    if (value < low || value > high)
        return false;
    out = static_cast<int>(value);
    return true;
}

} // namespace

std::optional<BlockAtlas> BlockAtlas::Parse(std::string_view json, std::string& error) {
    const auto doc = nlohmann::json::parse(json, nullptr, false);
    if (doc.is_discarded() || !doc.is_object()) {
        error = "the atlas is not a JSON object";
        return std::nullopt;
    }
    BlockAtlas atlas;
    auto texture = doc.find("texture");
    if (texture == doc.end() || !texture->is_string() || texture->get_ref<const std::string&>().empty()) {
        error = "the atlas names no texture";
        return std::nullopt;
    }
    atlas.m_texture = texture->get<std::string>();
    if (!ReadInt(doc, "width", 1, kMaxTextureSize, atlas.m_width) ||
        !ReadInt(doc, "height", 1, kMaxTextureSize, atlas.m_height)) {
        error = "the atlas size must be whole numbers from 1 to 8192";
        return std::nullopt;
    }
    auto pictures = doc.find("pictures");
    if (pictures == doc.end() || !pictures->is_object()) {
        error = "the atlas has no \"pictures\" object";
        return std::nullopt;
    }
    for (const auto& [name, rect] : pictures->items()) {
        engine::PixelRect r;
        // The order matters: x and y must be read first because they limit width and height. In a
        // texture 128 wide, x = 112 leaves a width of at most 16.
        if (!rect.is_object() || !ReadInt(rect, "x", 0, atlas.m_width - 1, r.x) ||
            !ReadInt(rect, "y", 0, atlas.m_height - 1, r.y) ||
            !ReadInt(rect, "width", 1, atlas.m_width - r.x, r.width) ||
            !ReadInt(rect, "height", 1, atlas.m_height - r.y, r.height)) {
            error = "picture \"" + name + "\" is not a rectangle inside the texture";
            return std::nullopt;
        }
        atlas.m_pictures.emplace(name, r);
    }
    return atlas;
}

std::optional<engine::Sprite> BlockAtlas::Find(std::string_view name) const {
    auto it = m_pictures.find(name);
    if (it == m_pictures.end())
        return std::nullopt;
    return engine::Sprite{m_texture, m_width, m_height, it->second};
}

} // namespace game
