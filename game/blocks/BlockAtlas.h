#pragma once
// The block pictures' atlas: one texture and the pixel rectangle of each named picture in it, read
// from the JSON the block-atlas tool writes next to the PNG:
//   {"texture": "Blocks/BlockAtlas", "width": 128, "height": 128,
//    "pictures": {"stone": {"x": 16, "y": 0, "width": 16, "height": 16}, ...}}
// Rectangles are measured with y from the texture's bottom edge.

#include "engine/render/Sprite.h"

#include <map>
#include <optional>
#include <string>
#include <string_view>

namespace game {

class BlockAtlas {
public:
    // Checks sizes and that every rectangle lies inside the texture; on failure returns nothing and
    // says why in `error`.
    static std::optional<BlockAtlas> Parse(std::string_view json, std::string& error);

    std::optional<engine::Sprite> Find(std::string_view name) const;

    const std::string& Texture() const { return m_texture; }
    int Width() const { return m_width; }
    int Height() const { return m_height; }
    std::size_t Size() const { return m_pictures.size(); }

private:
    std::string m_texture;
    int m_width = 0;
    int m_height = 0;
    std::map<std::string, engine::PixelRect, std::less<>> m_pictures;
};

} // namespace game
