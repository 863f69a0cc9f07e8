// The quarrion-waypoints command as a developer runs it: the table of a graph file on standard
// output, the build time on request, refused files with one line and a failing status, and the
// Quarry's stored waypoint file as the authoring command writes it, its table equal to the
// literal search's.

#include "game/blocks/ArenaFile.h"
#include "game/blocks/BlockDataReader.h"
#include "game/bots/LiteralPathSearch.h"
#include "game/bots/NextHopTable.h"
#include "game/bots/WaypointGraphFile.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <regex>
#include <sstream>
#include <string>
#include <sys/wait.h>
#include <unistd.h>

namespace {

const std::string kProgram = QUARRION_WAYPOINTS_BINARY;
// The arena named Quarry is stored under the file name TestArena.
const std::string kQuarryWaypoints = std::string(QUARRION_ASSETS_DIR) + "/Arenas/TestArena.waypoints.json";

// A file that cannot be opened gives an empty string, not an error.
std::string Read(const std::filesystem::path& path) {
    std::ifstream in(path);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// Each test gets a fresh fixture with its own folder, where input graphs and the captured output
// live side by side. Run replaces out and err each time, so they must be checked before the next
// call.
class WaypointsProgram : public ::testing::Test {
protected:
    void SetUp() override {
        // The process id keeps test processes that run at the same time out of each other's
        // folders.
        folder =
            std::filesystem::temp_directory_path() / ("quarrion-waypoints-" + std::to_string(::getpid()));
        std::filesystem::create_directories(folder);
    }
    void TearDown() override { std::filesystem::remove_all(folder); }

    std::filesystem::path Write(const std::string& name, const std::string& text) const {
        // The stream is a temporary that closes at the end of this statement, so the text is on
        // disk before the path is handed to the program.
        std::ofstream(folder / name) << text;
        return folder / name;
    }
    // Runs the program with `args`; its status, standard output and standard error.
    int Run(const std::string& args) {
        // The shell splits args at spaces, so one string can carry a subcommand, its options and a
        // path. The two redirections start their files anew on each run.
        const std::string command =
            kProgram + " " + args + " >" + (folder / "out").string() + " 2>" + (folder / "err").string();
        const int status = std::system(command.c_str());
        out = Read(folder / "out");
        err = Read(folder / "err");
        // std::system gives a wait status, not the exit code itself, so the code has to be
        // extracted; -1 stands for a command that did not exit normally.
        return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }

    std::filesystem::path folder;
    std::string out;
    std::string err;
};

TEST_F(WaypointsProgram, PrintsTheTableAndOnRequestItsTime) {
    // 0 - 1 - 2 both ways, 3 reaches 0 but nothing reaches 3.
    const auto graph = Write("chain.json", R"({"positions": [[0,0,0],[1,0,0],[2,0,0],[0,0,1]],
        "links": [[1], [0, 2], [1], [0]], "distances": [[1], [1, 1], [1], [1]]})");
    ASSERT_EQ(Run("table " + graph.string()), 0) << err;
    // A row is the start, a column the goal, and the entry the next waypoint to step to. Row 0
    // reads 0,1,1,-1: it is already at 0, goes to 1 directly, goes to 2 by way of 1, and has no
    // path to 3. Row 3 starts with 0 in each of its first three columns, as its one link leads
    // there.
    EXPECT_EQ(out, "[\n[0,1,1,-1],\n[0,1,2,-1],\n[1,1,2,-1],\n[0,0,0,3]\n]\n");
    EXPECT_EQ(err, "");
    ASSERT_EQ(Run("table --time " + graph.string()), 0) << err;
    // The time goes to standard error, so the table stays the same with or without the option.
    EXPECT_EQ(out, "[\n[0,1,1,-1],\n[0,1,2,-1],\n[1,1,2,-1],\n[0,0,0,3]\n]\n");
    EXPECT_TRUE(std::regex_match(err, std::regex("[0-9]+ ms\n"))) << err;
}

TEST_F(WaypointsProgram, RefusesABrokenGraphWithOneLine) {
    const auto graph = Write("broken.json", R"({"positions": [[0,0,0],[1,0,0]], "links": [[1], [0]],
        "distances": [[1], [-1]]})");
    // Status 1 means the input was refused, as with a bad graph, a missing file or an unknown
    // arena; the calls at the end get 2 for a wrong command line, a missing path or an unknown
    // subcommand.
    EXPECT_EQ(Run("table " + graph.string()), 1);
    EXPECT_EQ(out, "");
    EXPECT_EQ(err, "quarrion-waypoints: " + graph.string() +
                       ": waypoint 1: link 0 (to 0) has length -1; lengths must be finite and above 0\n");
    EXPECT_EQ(Run("table " + (folder / "missing.json").string()), 1);
    EXPECT_NE(err.find("cannot read"), std::string::npos) << err;
    EXPECT_EQ(Run("author --arena NoSuchArena"), 1);
    EXPECT_NE(err.find("no arena named 'NoSuchArena'"), std::string::npos) << err;
    EXPECT_EQ(Run("table"), 2);
    EXPECT_EQ(Run("sort " + graph.string()), 2);
}

TEST_F(WaypointsProgram, TheQuarrysWaypointFileIsWhatAuthoringWrites) {
    // Authoring writes into the test's folder, so the stored file stays untouched and can be
    // compared character by character.
    ASSERT_EQ(Run("author --arena Quarry --output " + (folder / "quarry.json").string()), 0) << err;
    EXPECT_EQ(Read(folder / "quarry.json"), Read(kQuarryWaypoints))
        << "the stored waypoint file is out of date: run quarrion-waypoints author --arena Quarry";
}

TEST(QuarryWaypoints, MatchTheArenaAndReachEachOtherAsTheLiteralSearchDoes) {
    const auto file = game::WaypointGraphFile::Load(kQuarryWaypoints);
    ASSERT_EQ(file.error, "");
    std::string error;
    const auto definitions = game::BlockDataReader::ReadFile(game::BlockDataReader::DefaultDefinitionsPath());
    ASSERT_TRUE(definitions);
    const auto blocks = game::BlockDataReader::Parse(*definitions, nullptr, error);
    ASSERT_TRUE(blocks) << error;
    const auto arena =
        game::ArenaFile::Load(std::string(QUARRION_ASSETS_DIR) + "/Arenas/TestArena.txt", *blocks).arena;
    ASSERT_TRUE(arena);
    const auto& contents = *file.contents;
    EXPECT_EQ(contents.arena, arena->name);
    // The sizes must match before the loop, which uses one index for both lists.
    ASSERT_EQ(contents.ids.size(), arena->waypoints.size());
    for (std::size_t i = 0; i < contents.ids.size(); ++i) {
        EXPECT_EQ(contents.ids[i], arena->waypoints[i].id);
        EXPECT_EQ(contents.graph.positions[i], arena->waypoints[i].position);
    }
    const auto table = game::NextHopTable::Build(contents.graph);
    // The literal search serves as the reference: both tables must agree on each next hop, not
    // just on which waypoints can be reached.
    EXPECT_EQ(table, game::LiteralPathSearch::BuildTable(contents.graph));
    for (std::size_t from = 0; from < table.Count(); ++from)
        for (std::size_t to = 0; to < table.Count(); ++to)
            EXPECT_NE(table.Next(from, to), game::NextHopTable::kNone) << from << " " << to;
}

} // namespace
