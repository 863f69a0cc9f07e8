/*
 * Reads block definitions from JSON, either from text supplied by the caller or from the default
 * files on disk. Parse checks the entries in order, resolves picture names through the atlas and
 * runs Init on each block before storing it. Structural mistakes reject the whole list with a
 * message naming the block, while a picture missing from the atlas is only logged. A block's
 * position in the list becomes its index, so reordering entries changes what stored indices mean.
 */
#include "game/blocks/BlockDataReader.h"

#include "engine/core/Log.h"

#include <fstream>
#include <iterator>
#include <nlohmann/json.hpp>
#include <set>

namespace game {

namespace {

// Maps a string field to an enum value by exact, case-sensitive match. A missing key sets `out` to
// the fallback and succeeds only if the field is optional. A key that is present but is not a
// string, or is not in the table, fails either way, so a misspelt "mesh" is an error and does not
// quietly become CUBE.
template <typename E, std::size_t N>
bool ParseEnum(const nlohmann::json& object, const char* key,
               const std::array<std::pair<const char*, E>, N>& names, E fallback, bool required, E& out) {
    auto it = object.find(key);
    if (it == object.end()) {
        out = fallback;
        return !required;
    }
    if (!it->is_string())
        return false;
    const auto& text = it->template get_ref<const std::string&>();
    for (const auto& [name, value] : names) {
        if (text == name) {
            out = value;
            return true;
        }
    }
    return false;
}

constexpr std::array<std::pair<const char*, BlockType>, 5> kTypes{{{"AIR", BlockType::AIR},
                                                                   {"SOLID", BlockType::SOLID},
                                                                   {"WATER", BlockType::WATER},
                                                                   {"PLANT", BlockType::PLANT},
                                                                   {"LEAF", BlockType::LEAF}}};
constexpr std::array<std::pair<const char*, BlockMesh>, 4> kMeshes{{{"CUBE", BlockMesh::CUBE},
                                                                    {"PLANT", BlockMesh::PLANT},
                                                                    {"WATER", BlockMesh::WATER},
                                                                    {"CUSTOM", BlockMesh::CUSTOM}}};
constexpr std::array<std::pair<const char*, BlockData::BlockSideCount>, 3> kSideCounts{
    {{"ONE", BlockData::BlockSideCount::ONE},
     {"THREE", BlockData::BlockSideCount::THREE},
     {"SIX", BlockData::BlockSideCount::SIX}}};

} // namespace

std::optional<std::vector<BlockData>> BlockDataReader::Parse(std::string_view json, const BlockAtlas* atlas,
                                                             std::string& error) {
    // With exceptions turned off, malformed text yields a discarded value, which the next test
    // catches.
    const auto doc = nlohmann::json::parse(json, nullptr, false);
    if (doc.is_discarded() || !doc.is_object()) {
        error = "the block definitions are not a JSON object";
        return std::nullopt;
    }
    auto list = doc.find("blocks");
    if (list == doc.end() || !list->is_array() || list->empty()) {
        error = "the block definitions have no \"blocks\" list";
        return std::nullopt;
    }
    // BlockArena keeps per-definition arrays of 256 entries indexed by cell value, so a higher
    // index would run past them.
    if (list->size() > kMaxDefinitions) {
        error = "more than 256 block definitions";
        return std::nullopt;
    }
    std::vector<BlockData> blocks;
    std::set<std::string, std::less<>> titles;
    for (std::size_t i = 0; i < list->size(); ++i) {
        const auto& entry = (*list)[i];
        // Positions in messages count from 0, like the indices themselves.
        const std::string where = "block " + std::to_string(i);
        if (!entry.is_object()) {
            error = where + " is not an object";
            return std::nullopt;
        }
        BlockData block;
        auto title = entry.find("title");
        if (title == entry.end() || !title->is_string() || title->get_ref<const std::string&>().empty()) {
            error = where + " has no title";
            return std::nullopt;
        }
        block.title = title->get<std::string>();
        // Titles must be unique because lookups go by title and FindIndex stops at the first
        // match, which would make a second block of the same name unreachable.
        if (!titles.insert(block.title).second) {
            error = where + " repeats the title \"" + block.title + "\"";
            return std::nullopt;
        }
        // Only the type is mandatory. An entry with just a title and "type": "SOLID" becomes a
        // cube that shows its `side` picture on all six faces.
        if (!ParseEnum(entry, "type", kTypes, BlockType::AIR, true, block.type) ||
            !ParseEnum(entry, "mesh", kMeshes, BlockMesh::CUBE, false, block.mesh) ||
            !ParseEnum(entry, "blockSideCount", kSideCounts, BlockData::BlockSideCount::ONE, false,
                       block.blockSideCount)) {
            error = where + " (\"" + block.title + "\") has a bad type, mesh or blockSideCount";
            return std::nullopt;
        }
        // Only the first entry is tied to a type; later entries may be AIR as well.
        if (i == 0 && block.type != BlockType::AIR) {
            error = "block 0 must be the AIR definition";
            return std::nullopt;
        }
        // The pointers lead into the local `block`, so the loop fills its pictures in place before
        // it is moved into the list.
        const std::pair<const char*, BlockData::Picture*> pictures[] = {
            {"icon", &block.icon}, {"side", &block.side},   {"bottom", &block.bottom}, {"top", &block.top},
            {"left", &block.left}, {"right", &block.right}, {"front", &block.front},   {"back", &block.back}};
        for (const auto& [key, picture] : pictures) {
            auto it = entry.find(key);
            if (it == entry.end())
                continue;
            if (!it->is_string()) {
                error = where + " (\"" + block.title + "\"): picture \"" + key + "\" is not a name";
                return std::nullopt;
            }
            // Comes after the string test, so a picture value of the wrong kind is an error even
            // when there is no atlas.
            if (!atlas)
                continue;
            *picture = atlas->Find(it->get_ref<const std::string&>());
            // The picture stays empty and the block still loads; GetRect later gives such a face
            // the zero rectangle.
            if (!*picture)
                engine::log::Warning("blocks", "block \"{}\": no picture \"{}\" in the atlas for {}",
                                     block.title, it->get_ref<const std::string&>(), key);
        }
        // Must follow the side count and the pictures, since Init reads both.
        block.Init();
        blocks.push_back(std::move(block));
    }
    return blocks;
}

std::string BlockDataReader::DefaultDefinitionsPath() {
    return std::string(QUARRION_ASSETS_DIR) + "/Resources/Blocks/BlockDataBase.json";
}

std::string BlockDataReader::DefaultAtlasPath() {
    return std::string(QUARRION_GENERATED_DIR) + "/Resources/Blocks/BlockAtlas.json";
}

// Only the definitions can make this fail. An atlas that cannot be read or parsed is logged, and
// Parse then gets a null atlas and leaves the pictures empty.
std::optional<std::vector<BlockData>> BlockDataReader::LoadDefault(std::string& error) {
    const auto definitions = ReadFile(DefaultDefinitionsPath());
    if (!definitions) {
        error = "cannot read " + DefaultDefinitionsPath();
        return std::nullopt;
    }
    std::optional<BlockAtlas> atlas;
    if (const auto atlasText = ReadFile(DefaultAtlasPath())) {
        std::string atlasError;
        atlas = BlockAtlas::Parse(*atlasText, atlasError);
        if (!atlas)
            engine::log::Warning("blocks", "{}: {}", DefaultAtlasPath(), atlasError);
    } else {
        engine::log::Warning("blocks", "no block atlas at {}; blocks get no pictures", DefaultAtlasPath());
    }
    return Parse(*definitions, atlas ? &*atlas : nullptr, error);
}

// A linear search that compares exact titles; an empty list gives -1.
int BlockDataReader::FindIndex(const std::vector<BlockData>& blocks, std::string_view title) {
    for (std::size_t i = 0; i < blocks.size(); ++i)
        if (blocks[i].title == title)
            return static_cast<int>(i);
    return -1;
}

// Returns the whole file, or nothing if it cannot be opened, measured or fully read, or is larger
// than maxBytes; a size equal to the limit is accepted. An empty file gives an empty string, not a
// failure. Binary mode keeps the measured size equal to the number of bytes read on platforms that
// translate line endings.
std::optional<std::string> BlockDataReader::ReadFile(const std::string& path, std::size_t maxBytes) {
    std::ifstream in(path, std::ios::binary);
    if (!in)
        return std::nullopt;
    in.seekg(0, std::ios::end);
    const auto size = in.tellg();
    // tellg reports failure as -1, so the sign is tested before the cast, which would turn it into
    // a huge size.
    if (size < 0 || static_cast<std::size_t>(size) > maxBytes)
        return std::nullopt;
    in.seekg(0, std::ios::beg);
    std::string text(static_cast<std::size_t>(size), '\0');
    if (!in.read(text.data(), size))
        return std::nullopt;
    return text;
}

} // namespace game
