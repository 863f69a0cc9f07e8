/*
 * Checks the parser that turns the text form of an arena into a BlockArena, or into errors that
 * carry a line number and a message. The tests start from one valid text, kTiny, and With swaps a
 * single line of it to produce each faulty variant. Blocks supplies the definitions that the
 * legend's titles refer to. Further tests query the parsed grid by world position, feed in damaged
 * text and try a file that does not exist.
 */
#include "game/blocks/ArenaFile.h"

#include "game/blocks/BlockSpace.h"

#include <gtest/gtest.h>
#include <random>
#include <sstream>
#include <string>
#include <vector>

using game::ArenaFile;
using game::BlockArena;
using game::BlockData;

namespace {

// The position in this vector is the number stored in the grid: 0 for Air, 1 for Stone, 2 for
// Water. Reordering the entries would break the grid checks.
std::vector<BlockData> Blocks() {
    std::vector<BlockData> blocks(3);
    blocks[0].title = "Air";
    blocks[1].title = "Stone";
    blocks[1].type = game::BlockType::SOLID;
    blocks[2].title = "Water";
    blocks[2].type = game::BlockType::WATER;
    blocks[2].mesh = game::BlockMesh::WATER;
    return blocks;
}

// Line numbers matter: the error cases below replace single lines of this text.
const std::vector<std::string> kTiny = {
    "// a tiny arena",               // 1
    "arena Tiny",                    // 2
    "size 3 2 2",                    // 3
    "legend",                        // 4
    ". Air",                         // 5
    "# Stone",                       // 6
    "~ Water",                       // 7
    "end",                           // 8
    "layer 0",                       // 9
    "###",                           // 10
    "##~",                           // 11
    "end",                           // 12
    "layer 1",                       // 13
    "..#",                           // 14
    "...",                           // 15
    "end",                           // 16
    "spawn Blue 0.5 1 0.5 1 1",      // 17
    "pickup ARMOR 1.5 1 1.5 30",     // 18
    "waypoint 1 0.5 1.5 0.5 -> 2",   // 19
    "waypoint 2 1.5 1.5 1.5 -> 1",   // 20
    "deathzone -5 -5 -5 8 -1 7",     // 21
    "waterzone 2 0 1 3 0.9 2",       // 22
    "camera 1.5 10 -3 look 1.5 0 1", // 23
};

// Every line ends in a newline, the last one too, so element i of the vector is line i + 1 of the
// text.
std::string Join(const std::vector<std::string>& lines) {
    std::string text;
    for (const auto& line : lines)
        text += line + "\n";
    return text;
}

// kTiny with line `line` (1-based) replaced by `replacement` (which may hold several lines, or none).
std::string With(int line, const std::string& replacement) {
    // Works on a copy, so kTiny stays intact for the other cases. An empty replacement yields no
    // lines, which deletes the line and moves later ones up by one; two lines in the replacement
    // move them down by one. Expected error lines have to allow for this shift.
    auto lines = kTiny;
    lines.erase(lines.begin() + (line - 1));
    std::istringstream in(replacement);
    std::vector<std::string> inserted;
    for (std::string l; std::getline(in, l);)
        inserted.push_back(l);
    lines.insert(lines.begin() + (line - 1), inserted.begin(), inserted.end());
    return Join(lines);
}

} // namespace

TEST(ArenaFile, ReadsEverySection) {
    const auto result = ArenaFile::Parse(Join(kTiny), Blocks());
    // Stops the test before the empty result is dereferenced, and shows the parser's first error
    // as the reason.
    ASSERT_TRUE(result.arena) << (result.errors.empty() ? "" : result.errors[0].ToString());
    EXPECT_TRUE(result.warnings.empty());
    const BlockArena& a = *result.arena;
    EXPECT_EQ(a.name, "Tiny");
    EXPECT_EQ(a.Size(), glm::ivec3(3, 2, 2));
    // Rows run along z, columns along x.
    EXPECT_EQ(a.grid.Get({2, 1, 0}), 1);
    // Cells are given as x, y, z, with y as the layer. Layer 0, second row "##~", third character
    // is the water, hence 2; the next check reads layer 1, second row "...", first character,
    // hence 0 for Air.
    EXPECT_EQ(a.grid.Get({2, 0, 1}), 2);
    EXPECT_EQ(a.grid.Get({0, 1, 1}), 0);
    ASSERT_EQ(a.spawnAreas.size(), 1u);
    EXPECT_EQ(a.spawnAreas[0].team, BlockArena::Team::Blue);
    EXPECT_EQ(a.spawnAreas[0].centre, glm::vec3(0.5f, 1, 0.5f));
    ASSERT_EQ(a.pickUps.size(), 1u);
    EXPECT_EQ(a.pickUps[0].type, BlockArena::PickUpType::ARMOR);
    EXPECT_FLOAT_EQ(a.pickUps[0].respawnTime, 30.0f);
    ASSERT_EQ(a.waypoints.size(), 2u);
    // Looks the waypoint up by its id from the file, not by its index in the vector: waypoint 2 is
    // the second entry and links back to 1.
    EXPECT_EQ(a.FindWaypoint(2)->links, std::vector<int>{1});
    ASSERT_EQ(a.deathZones.size(), 1u);
    EXPECT_EQ(a.deathZones[0].max, glm::vec3(8, -1, 7));
    ASSERT_EQ(a.waterZones.size(), 1u);
    EXPECT_EQ(a.overviewCamera.target, glm::vec3(1.5f, 0, 1));
}

TEST(ArenaFile, CellAndGroundQueries) {
    const auto a = *ArenaFile::Parse(Join(kTiny), Blocks()).arena;
    // Rounds down and not towards zero: -0.01 belongs to cell -1. Truncation would put it in cell
    // 0, inside the arena.
    EXPECT_EQ(game::BlockSpace::WorldToCell({2.99f, 1.0f, -0.01f}), glm::ivec3(2, 1, -1));
    EXPECT_EQ(game::BlockSpace::CellCenter({2, 1, 0}), glm::vec3(2.5f, 1.5f, 0.5f));
    // Chunks are 16 cells wide and also round down: cell 15 is still in chunk 0, cell 16 starts
    // chunk 1, and cell -1 falls in chunk -1.
    EXPECT_EQ(game::BlockSpace::CellToChunk({-1, 15, 16}), glm::ivec3(-1, 0, 1));
    EXPECT_TRUE(a.IsSolidAt({2.5f, 1.5f, 0.5f}));
    EXPECT_FALSE(a.IsSolidAt({2.5f, 0.5f, 1.5f})); // water
    // A cell outside the grid counts as not solid and is a valid question to ask.
    EXPECT_FALSE(a.IsSolid({-1, 0, 0}));
    // The search may start above the arena, which is only 2 cells high. This column has stone in
    // both layers, so the upper one is returned; the next column has air in layer 1, so the answer
    // drops to layer 0.
    EXPECT_EQ(a.HighestSolidBelow({2.5f, 5.0f, 0.5f}), glm::ivec3(2, 1, 0));
    EXPECT_EQ(a.HighestSolidBelow({0.5f, 5.0f, 0.5f}), glm::ivec3(0, 0, 0));
    // The start height 0.5 lies in the stone cell of layer 0, so the starting cell itself counts,
    // while the stone above it in layer 1 is ignored.
    EXPECT_EQ(a.HighestSolidBelow({2.5f, 0.5f, 0.5f}), glm::ivec3(2, 0, 0)); // from inside the column
    EXPECT_EQ(a.HighestSolidBelow({2.5f, 5.0f, 1.5f}), std::nullopt);        // only water there
    EXPECT_EQ(a.HighestSolidBelow({-0.5f, 5.0f, 0.5f}), std::nullopt);
    // Starts below the floor, so there is nothing further down to find, although the column has
    // stone above.
    EXPECT_EQ(a.HighestSolidBelow({0.5f, -0.5f, 0.5f}), std::nullopt);
}

// One faulty variant of kTiny: the line to replace, its new text, and the error it must cause. The
// name in what becomes part of the test name, so it has to be unique and made of letters and
// digits only.
struct BadArena {
    const char* what;
    int line;
    std::string replacement;
    // Can differ from line: 0 stands for an error that belongs to no single line, such as a
    // missing size, and an unclosed block is reported where it was opened.
    int expectedLine;
    const char* fragment;
    // GoogleTest finds this function by argument lookup and prints the case's name instead of the
    // raw bytes of the struct.
    friend void PrintTo(const BadArena& c, std::ostream* os) { *os << c.what; }
};

class ArenaFileErrors : public ::testing::TestWithParam<BadArena> {};

TEST_P(ArenaFileErrors, ReportsTheLineAndNeverLoads) {
    const BadArena& c = GetParam();
    const auto result = ArenaFile::Parse(With(c.line, c.replacement), Blocks());
    EXPECT_FALSE(result.arena);
    ASSERT_FALSE(result.errors.empty());
    // One mistake may cause several errors, so the expected one can be anywhere in the list, but
    // line and text must match in the same entry.
    bool found = false;
    for (const auto& e : result.errors)
        found = found || (e.line == c.expectedLine && e.message.find(c.fragment) != std::string::npos);
    EXPECT_TRUE(found) << "first error: " << result.errors[0].ToString();
}

INSTANTIATE_TEST_SUITE_P(
    Table, ArenaFileErrors,
    ::testing::Values(
        BadArena{"UnknownCharacter", 11, "#x~", 11, "'x' at column 2"},
        BadArena{"ControlCharacter", 11, "#\t~", 11, "character 9 at column 2"},
        BadArena{"ShortRow", 10, "##", 10, "row of 2 characters, expected 3"},
        BadArena{"MissingRow", 11, "", 11, "1 rows, expected 2"},
        BadArena{"ExtraRow", 11, "##~\n###", 12, "more than 2 rows"},
        BadArena{"LayerOutOfRange", 13, "layer 2", 13, "level from 0 to 1"},
        BadArena{"LayerTwice", 13, "layer 0", 13, "given twice"},
        BadArena{"UnclosedLayer", 16, "", 13, "no \"end\""},
        BadArena{"SizeNotNumbers", 3, "size 3 two 2", 3, "three whole numbers"},
        BadArena{"Oversized", 3, "size 300 2 2", 3, "outside 1..256"},
        BadArena{"ZeroSize", 3, "size 3 0 2", 3, "outside 1..256"},
        BadArena{"HugeSizeNumber", 3, "size 3 99999999999 2", 3, "three whole numbers"},
        BadArena{"NoSize", 3, "", 0, "no size"},
        BadArena{"UnknownBlockTitle", 6, "# Marble", 6, "no block definition titled \"Marble\""},
        BadArena{"LegendCharacterTwice", 7, "# Water", 7, "already defined"},
        BadArena{"LegendWordNotCharacter", 7, "~~ Water", 7, "single character"},
        BadArena{"UnclosedLegend", 8, "", 4, "no \"end\""},
        BadArena{"LinkToMissingWaypoint", 20, "waypoint 2 1.5 1.5 1.5 -> 1 7", 20, "missing waypoint 7"},
        BadArena{"WaypointTwice", 20, "waypoint 1 1.5 1.5 1.5", 20, "defined twice (first on line 19)"},
        BadArena{"WaypointLinksItself", 20, "waypoint 2 1.5 1.5 1.5 -> 2", 20, "links to itself"},
        BadArena{"WaypointBadLink", 20, "waypoint 2 1.5 1.5 1.5 -> one", 20, "not a waypoint id"},
        BadArena{"NotANumber", 17, "spawn Blue 0.5 nan 0.5 1 1", 17, "three numbers"},
        BadArena{"InfiniteNumber", 17, "spawn Blue 0.5 inf 0.5 1 1", 17, "three numbers"},
        BadArena{"EnormousNumber", 17, "spawn Blue 0.5 1e30 0.5 1 1", 17, "three numbers"},
        BadArena{"TrailingJunkInNumber", 18, "pickup ARMOR 1.5x 1 1.5", 18, "three numbers"},
        BadArena{"UnknownTeam", 17, "spawn Green 0.5 1 0.5 1 1", 17, "None, Blue or Red"},
        BadArena{"NegativeSpawnSize", 17, "spawn Red 0.5 1 0.5 -1 1", 17, "0 or more"},
        BadArena{"SpawnOutside", 17, "spawn Red 9 1 0.5 1 1", 17, "outside the arena"},
        BadArena{"UnknownPickUp", 18, "pickup GOLD 1.5 1 1.5", 18, "AMMO, HEALTH or ARMOR"},
        BadArena{"ZeroRespawn", 18, "pickup AMMO 1.5 1 1.5 0", 18, "above 0"},
        BadArena{"EmptyZone", 21, "deathzone 0 0 0 4 0 4", 21, "min must be below max"},
        BadArena{"ZoneMissingNumbers", 22, "waterzone 2 0 1", 22, "min x y z and max x y z"},
        BadArena{"CameraTwice", 23, "camera 1 2 3 look 0 0 0\ncamera 1 2 3 look 0 0 0", 24, "second"},
        BadArena{"CameraLooksAtItself", 23, "camera 1 2 3 look 1 2 3", 23, "own position"},
        BadArena{"UnknownStatement", 21, "teleporter 1 1 1", 21, "unknown statement \"teleporter\""},
        BadArena{"StrayEnd", 17, "end", 17, "without a legend or layer"}),
    [](const ::testing::TestParamInfo<BadArena>& param) { return std::string(param.param.what); });

TEST(ArenaFile, PlacedObjectsInsideWallsLoadWithAWarning) {
    const auto result = ArenaFile::Parse(With(17, "spawn Blue 0.5 0 0.5 1 1"), Blocks());
    ASSERT_TRUE(result.arena);
    ASSERT_EQ(result.warnings.size(), 1u);
    EXPECT_EQ(result.warnings[0].line, 17);
}

TEST(ArenaFile, DamagedFilesNeverCrash) {
    // Truncations and random byte changes of a valid file: each parse ends with an arena or errors.
    const std::string good = Join(kTiny);
    // The fixed seed gives the same sequence on each run, so a failing round can be repeated.
    std::mt19937 rng(1234);
    // Begins with an empty text and then cuts at every seventh character, so the breaks fall
    // inside words and numbers as well as between lines.
    for (std::size_t cut = 0; cut < good.size(); cut += 7) {
        const auto r = ArenaFile::Parse(good.substr(0, cut), Blocks());
        // Compares two booleans for being different: there must be an arena or errors, never both
        // and never neither.
        EXPECT_NE(r.arena.has_value(), !r.errors.empty());
    }
    for (int round = 0; round < 500; ++round) {
        std::string text = good;
        // Up to four bytes change per round. Positions may repeat and a new byte may equal the old
        // one or fall in a comment, so the text can remain valid and either outcome is accepted.
        for (int k = 0; k < 4; ++k)
            text[rng() % text.size()] = static_cast<char>(rng() % 256);
        const auto r = ArenaFile::Parse(text, Blocks());
        EXPECT_NE(r.arena.has_value(), !r.errors.empty());
        // Badly damaged text must not let the error list grow past its limit.
        EXPECT_LE(r.errors.size(), ArenaFile::kMaxErrors);
    }
}

TEST(ArenaFile, MissingFileIsAnError) {
    const auto r = ArenaFile::Load("/nonexistent/arena.txt", Blocks());
    EXPECT_FALSE(r.arena);
    ASSERT_EQ(r.errors.size(), 1u);
    EXPECT_EQ(r.errors[0].line, 0);
}
