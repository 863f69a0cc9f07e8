/*
 * Checks how block definitions and the picture atlas are read from JSON. Small inline texts cover
 * the good path, where the atlas is parsed first and then handed to the block parser, which turns
 * picture names into rectangles and face coordinates. Two tables of broken texts check that a bad
 * input yields no result and an error message. The last test reads the shipped definitions and
 * takes over the global log sink while it does so, because a missing picture is only logged and
 * does not make the parse fail.
 */
#include "game/blocks/BlockDataReader.h"

#include "engine/core/Log.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

using game::BlockAtlas;
using game::BlockDataReader;

namespace {

// Two 16 x 16 pictures in a 32 x 32 texture: `stone` spans u 0.5 to 1 and v 0 to 0.5, `grass_top`
// spans u 0 to 0.5 and v 0.5 to 1.
const char* kAtlas = R"({"texture": "Blocks/BlockAtlas", "width": 32, "height": 32,
    "pictures": {"stone": {"x": 16, "y": 0, "width": 16, "height": 16},
                 "grass_top": {"x": 0, "y": 16, "width": 16, "height": 16}}})";

} // namespace

TEST(BlockDataReader, ResolvesPictureNamesThroughTheAtlas) {
    std::string error;
    const auto atlas = BlockAtlas::Parse(kAtlas, error);
    ASSERT_TRUE(atlas) << error;
    const auto blocks = BlockDataReader::Parse(R"({"blocks": [
        {"title": "Air", "type": "AIR"},
        {"title": "Grass", "type": "SOLID", "mesh": "CUBE", "blockSideCount": "THREE",
         "side": "stone", "top": "grass_top", "bottom": "no_such_picture"}]})",
                                               &*atlas, error);
    ASSERT_TRUE(blocks) << error;
    ASSERT_EQ(blocks->size(), 2u);
    const auto& grass = (*blocks)[1];
    EXPECT_EQ(BlockDataReader::FindIndex(*blocks, "Grass"), 1);
    // Titles are matched with their case, and a miss gives -1.
    EXPECT_EQ(BlockDataReader::FindIndex(*blocks, "grass"), -1);
    ASSERT_TRUE(grass.side);
    EXPECT_EQ(grass.side->rect.x, 16);
    EXPECT_FALSE(grass.bottom); // unknown picture: logged and left unset
    // Init ran: the side faces use `stone` at (16, 0) of a 32 x 32 texture.
    EXPECT_EQ(grass.leftUV[2], glm::vec2(1.0f, 0.5f));
    // Corner 1 is the rectangle's x with its y plus height: (0, 16 + 16) over 32 gives (0, 1).
    EXPECT_EQ(grass.topUV[1], glm::vec2(0.0f, 1.0f));
    EXPECT_EQ(grass.bottomUV[2], glm::vec2(0.0f));
}

TEST(BlockDataReader, RejectsMalformedDefinitionsAndAtlases) {
    // Each JSON text is paired with a piece of the message it must cause, so that a text refused
    // for some other reason does not count as a pass.
    const std::vector<std::pair<const char*, const char*>> definitions = {
        {"not json", "not a JSON object"},
        {R"({"blocks": []})", "no \"blocks\" list"},
        {R"({"blocks": [{"title": "Stone", "type": "SOLID"}]})", "block 0 must be the AIR"},
        {R"({"blocks": [{"title": "Air", "type": "AIR"}, {"type": "SOLID"}]})", "block 1 has no title"},
        {R"({"blocks": [{"title": "Air", "type": "AIR"}, {"title": "Air", "type": "AIR"}]})", "repeats"},
        {R"({"blocks": [{"title": "Air", "type": "AIR"}, {"title": "X", "type": "LAVA"}]})", "bad type"},
        {R"({"blocks": [{"title": "Air", "type": "AIR"}, {"title": "X", "type": "SOLID", "mesh": 2}]})",
         "bad type, mesh"},
        {R"({"blocks": [{"title": "Air", "type": "AIR"}, {"title": "X", "type": "SOLID", "top": 5}]})",
         "not a name"},
    };
    for (const auto& [json, fragment] : definitions) {
        std::string error;
        EXPECT_FALSE(BlockDataReader::Parse(json, nullptr, error)) << json;
        EXPECT_NE(error.find(fragment), std::string::npos) << json << " -> " << error;
    }
    std::string many = R"({"blocks": [{"title": "Air", "type": "AIR"})";
    // Air and 256 more make 257 definitions, one more than a single byte can number. The list
    // stays open here and is closed when it is parsed.
    for (int i = 0; i < 256; ++i)
        many += R"(, {"title": "B)" + std::to_string(i) + R"(", "type": "SOLID"})";
    std::string error;
    EXPECT_FALSE(BlockDataReader::Parse(many + "]}", nullptr, error));

    // In turn: not an object, no texture name, a zero width, a picture running past the edge (24 +
    // 16 = 40 of 32), a negative position and a width that is not whole.
    const std::vector<const char*> atlases = {
        "[]",
        R"({"width": 32, "height": 32, "pictures": {}})",
        R"({"texture": "t", "width": 0, "height": 32, "pictures": {}})",
        R"({"texture": "t", "width": 32, "height": 32, "pictures": {"a": {"x": 24, "y": 0, "width": 16, "height": 16}}})",
        R"({"texture": "t", "width": 32, "height": 32, "pictures": {"a": {"x": -1, "y": 0, "width": 16, "height": 16}}})",
        R"({"texture": "t", "width": 32, "height": 32, "pictures": {"a": {"x": 0, "y": 0, "width": 1.5, "height": 16}}})",
    };
    for (const char* json : atlases) {
        std::string atlasError;
        EXPECT_FALSE(BlockAtlas::Parse(json, atlasError)) << json;
        EXPECT_FALSE(atlasError.empty());
    }
}

TEST(BlockDataReader, ShippedDefinitionsFindEveryPictureInTheGeneratedAtlas) {
    std::vector<std::string> warnings;
    // The sink holds a reference to the local `warnings`, so it is taken off again before the
    // first ASSERT, which could leave the function early.
    engine::log::SetSink(
        [&](engine::log::Level, std::string_view, std::string_view line) { warnings.emplace_back(line); });
    std::string error;
    const auto blocks = BlockDataReader::LoadDefault(error);
    engine::log::SetSink({});
    ASSERT_TRUE(blocks) << error;
    // gtest evaluates the streamed message only on failure, so front() is not reached on an empty
    // list.
    EXPECT_TRUE(warnings.empty()) << warnings.front();
    for (const auto& block : *blocks) {
        if (block.type == game::BlockType::AIR)
            continue;
        EXPECT_TRUE(block.side) << block.title;
        // Every face has a real picture area once Init has run.
        for (auto side : game::FaceEntity::BlockSides)
            EXPECT_NE(block.GetUV(side)[0], block.GetUV(side)[2]) << block.title;
    }
}
