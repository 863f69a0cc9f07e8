#pragma once
// Reads the block definitions (assets/Resources/Blocks/BlockDataBase.json):
//   {"blocks": [{"title": "Air", "type": "AIR", "mesh": "CUBE", "blockSideCount": "ONE"},
//               {"title": "Grass", "type": "SOLID", "mesh": "CUBE", "blockSideCount": "THREE",
//                "side": "grass_side", "top": "grass_top", "bottom": "dirt", "icon": "grass_side"}, ...]}
// Picture names are looked up in the block atlas; each definition is Init-ed once read. A grid cell
// holds a definition's index in this list, so the list holds at most 256 entries and entry 0 must be
// the AIR definition.

#include "game/blocks/BlockAtlas.h"
#include "game/blocks/BlockData.h"

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace game {

class BlockDataReader {
public:
    static constexpr std::size_t kMaxDefinitions = 256;

    // `atlas` may be null: pictures then stay unset (enough for tools that only need titles and kinds).
    // A picture name the atlas lacks is logged and left unset; anything malformed fails the whole read.
    static std::optional<std::vector<BlockData>> Parse(std::string_view json, const BlockAtlas* atlas,
                                                       std::string& error);

    // Reads the definitions from the assets folder and the atlas from the generated resources (when
    // the build has made it).
    static std::optional<std::vector<BlockData>> LoadDefault(std::string& error);

    static std::string DefaultDefinitionsPath();
    static std::string DefaultAtlasPath();

    // Index of the definition with that title, or -1.
    static int FindIndex(const std::vector<BlockData>& blocks, std::string_view title);

    // Reads a whole text file; nothing when it cannot be opened or is larger than `maxBytes`.
    static std::optional<std::string> ReadFile(const std::string& path, std::size_t maxBytes = 16u << 20);
};

} // namespace game
