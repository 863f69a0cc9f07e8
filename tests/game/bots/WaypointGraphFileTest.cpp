// The waypoint graph file: what reads, what is refused with which line, and that writing and
// reading again gives back the same 32-bit lengths.

#include "game/bots/WaypointGraphFile.h"

#include <gtest/gtest.h>
#include <string>

using game::WaypointGraphFile;

namespace {

TEST(WaypointGraphFile, ReadsTheThreeListsAndTheArenaFields) {
    const auto r = WaypointGraphFile::Parse(R"({"arena": "Quarry", "ids": [7, 9],
        "positions": [[0, 1, 2], [3.5, 1, 2]], "links": [[1], [0]], "distances": [[3.5], [3.5]]})");
    ASSERT_EQ(r.error, "");
    // This has to be an ASSERT, because the next line dereferences contents, which holds nothing
    // when the text is refused.
    ASSERT_TRUE(r.contents);
    const auto& g = r.contents->graph;
    ASSERT_EQ(g.Count(), 2u);
    EXPECT_EQ(g.positions[1], glm::vec3(3.5f, 1.0f, 2.0f));
    EXPECT_EQ(g.links[0], std::vector<int>{1});
    EXPECT_EQ(g.distances[1], std::vector<float>{3.5f});
    EXPECT_EQ(r.contents->arena, "Quarry");
    EXPECT_EQ(r.contents->ids, (std::vector<int>{7, 9}));
}

TEST(WaypointGraphFile, RefusesABrokenGraphWithOneLineNamingTheWaypoint) {
    // The three positions stay fixed, so the valid waypoint indices are 0 to 2. Links and
    // distances are spliced in as raw JSON text, which lets a case hold what typed lists could
    // not, such as 0.5 as an index or a quoted number as a length.
    const auto graph = [](const std::string& links, const std::string& distances) {
        return R"({"positions": [[0,0,0],[1,0,0],[2,0,0]], "links": )" + links + R"(, "distances": )" +
               distances + "}";
    };
    // Lengths are judged as 32-bit floats: 1e39 is above the largest, about 3.4e38, and is
    // reported as inf, while 1e-50 is below the smallest, about 1.4e-45, and is reported as 0. The
    // link number in a message is the place in the waypoint's list, not the target: in [0, 3] the
    // bad target 3 is link 1.
    const struct {
        std::string text;
        std::string error;
    } cases[] = {
        {graph("[[1],[0],[]]", "[[1],[1e39],[]]"),
         "waypoint 1: link 0 (to 0) has length inf; lengths must be finite and above 0"},
        {graph("[[1],[0],[]]", "[[0],[1],[]]"),
         "waypoint 0: link 0 (to 1) has length 0; lengths must be finite and above 0"},
        {graph("[[1],[0],[1]]", "[[1],[1],[-2]]"),
         "waypoint 2: link 0 (to 1) has length -2; lengths must be finite and above 0"},
        {graph("[[1],[0],[1]]", "[[1],[1],[1e-50]]"),
         "waypoint 2: link 0 (to 1) has length 0; lengths must be finite and above 0"},
        {graph("[[1],[0, 3],[]]", "[[1],[1, 1],[]]"), "waypoint 1: link 1 names waypoint 3, outside 0..2"},
        {graph("[[1],[-1],[]]", "[[1],[1],[]]"), "waypoint 1: link 0 names waypoint -1, outside 0..2"},
        {graph("[[1],[0],[1, 0]]", "[[1],[1],[1]]"), "waypoint 2: 2 links but 1 distances"},
        {graph("[[1],[0]]", "[[1],[1],[]]"), "3 waypoints but 2 link lists"},
        {graph("[[1],[0],[]]", "[[1],[1],[],[]]"), "3 waypoints but 4 distance lists"},
        {graph("[[1],[0.5],[]]", "[[1],[1],[]]"), "waypoint 1: links must be a list of waypoint indices"},
        {graph("[[1],[0],[]]", "[[1],[\"1\"],[]]"), "waypoint 1: distances must be a list of numbers"},
        {R"({"positions": [[0,0]], "links": [[]], "distances": [[]]})",
         "waypoint 0: the position must be [x, y, z]"},
        {R"({"positions": [[0,0,1e39]], "links": [[]], "distances": [[]]})",
         "waypoint 0: the position is not three finite numbers"},
        {R"({"positions": [], "links": []})", "\"distances\" must be a list with one entry per waypoint"},
        {"[1, 2]", "the file must hold a JSON object with \"positions\", \"links\" and \"distances\""},
        {"{\"positions\": [", "not a JSON document"},
    };
    // EXPECT lets the remaining cases run after a mismatch, and the printed text tells which case
    // it was.
    for (const auto& c : cases) {
        const auto r = WaypointGraphFile::Parse(c.text);
        EXPECT_FALSE(r.contents) << c.text;
        EXPECT_EQ(r.error, c.error) << c.text;
    }
}

TEST(WaypointGraphFile, WritesLengthsThatReadBackAsTheSameFloats) {
    WaypointGraphFile::Contents contents;
    contents.arena = "Quarry";
    contents.ids = {1, 2, 3};
    auto& g = contents.graph;
    // 0.1f, 1e-7f and the 1/3 below have no exact short decimal, so they come back equal only if
    // enough digits are written; nine significant ones suffice for any 32-bit float.
    g.positions = {{4.5f, 3.5f, 4.5f}, {0.1f, -2.25f, 1e-7f}, {12.5f, 3.5f, 12.5f}};
    // Waypoint 2 has no way out: its empty lists must survive the trip, or the list counts would
    // no longer match the three positions.
    g.links = {{1, 2}, {0}, {}};
    g.distances = {{0.1f, 11.313708f}, {1.0f / 3.0f}, {}};
    const auto r = WaypointGraphFile::Parse(WaypointGraphFile::Write(contents));
    ASSERT_EQ(r.error, "");
    // Compared without a tolerance, since a length off by its last bit already counts as a
    // failure.
    EXPECT_EQ(r.contents->graph.positions, g.positions);
    EXPECT_EQ(r.contents->graph.links, g.links);
    EXPECT_EQ(r.contents->graph.distances, g.distances);
    EXPECT_EQ(r.contents->ids, contents.ids);
    EXPECT_EQ(r.contents->arena, "Quarry");
}

} // namespace
