// The shipped test arena: it loads cleanly and holds what a match needs.

#include "game/blocks/ArenaFile.h"
#include "game/blocks/BlockDataReader.h"

#include <gtest/gtest.h>
#include <map>
#include <set>

using game::BlockArena;

namespace {

// Loads the block data and the arena once for the whole suite, as gtest builds a new fixture
// object for each test. The tests share both through static pointers, so they must leave them
// unchanged.
class QuarryArena : public ::testing::Test {
protected:
    // Blocks come first because loading the arena needs them. A failed assertion here returns
    // early and leaves `arena` null, which SetUp checks.
    static void SetUpTestSuite() {
        std::string error;
        auto loaded = game::BlockDataReader::LoadDefault(error);
        ASSERT_TRUE(loaded) << error;
        blocks = new std::vector<game::BlockData>(std::move(*loaded));
        auto result =
            game::ArenaFile::Load(std::string(QUARRION_ASSETS_DIR) + "/Arenas/TestArena.txt", *blocks);
        // These failures do not stop the function, so every error and warning is reported before
        // the missing arena ends it. A warning alone also fails the suite.
        for (const auto& e : result.errors)
            ADD_FAILURE() << e.ToString();
        for (const auto& w : result.warnings)
            ADD_FAILURE() << "warning: " << w.ToString();
        ASSERT_TRUE(result.arena);
        arena = new BlockArena(std::move(*result.arena));
    }
    static void TearDownTestSuite() {
        // Deleting null is harmless, so this also works after a load that stopped halfway.
        delete arena;
        delete blocks;
        arena = nullptr;
        blocks = nullptr;
    }
    // The failed load has already been reported; skipping keeps each test from dereferencing the
    // null arena.
    void SetUp() override {
        if (!arena)
            GTEST_SKIP() << "the arena did not load";
    }

    // Stands on solid ground: the cell below the point is solid and the two above are free.
    static bool StandsOnGround(glm::vec3 feet) {
        // The probe starts half a block down, inside the cell underfoot. Feet at y = 3 probe at
        // 2.5 in cell 2, and 2 + 1 == 3 matches exactly. Feet floating at y = 4 over the same
        // ground find cell 2 as well, and 3 != 4 fails. The later probes at +0.5 and +1.5 hit the
        // middles of the two cells above.
        const auto ground = arena->HighestSolidBelow(feet - glm::vec3(0, 0.5f, 0));
        return ground && static_cast<float>(ground->y + 1) == feet.y &&
               !arena->IsSolidAt(feet + glm::vec3(0, 0.5f, 0)) &&
               !arena->IsSolidAt(feet + glm::vec3(0, 1.5f, 0));
    }

    static inline std::vector<game::BlockData>* blocks = nullptr;
    static inline BlockArena* arena = nullptr;
};

} // namespace

TEST_F(QuarryArena, IsBigEnoughAndEnclosed) {
    EXPECT_EQ(arena->name, "Quarry");
    const auto size = arena->Size();
    EXPECT_GE(size.x, 48);
    EXPECT_GE(size.y, 12);
    EXPECT_GE(size.z, 48);
    // No walking off the map: every border column is solid at head height.
    for (int i = 0; i < size.x; ++i) {
        EXPECT_TRUE(arena->IsSolid({i, 4, 0}));
        EXPECT_TRUE(arena->IsSolid({i, 4, size.z - 1}));
    }
    for (int i = 0; i < size.z; ++i) {
        EXPECT_TRUE(arena->IsSolid({0, 4, i}));
        EXPECT_TRUE(arena->IsSolid({size.x - 1, 4, i}));
    }
}

TEST_F(QuarryArena, HoldsWaterPlantsLeavesAndOneBlockSteps) {
    // Reading a missing key with [] inserts a count of 0, so an absent kind fails its comparison
    // below instead of throwing.
    std::map<game::BlockType, int> kinds;
    // A grid cell holds an index into the block list, not a type.
    for (auto cell : arena->grid.Cells())
        ++kinds[(*blocks)[cell].type];
    EXPECT_GT(kinds[game::BlockType::WATER], 0);
    EXPECT_GT(kinds[game::BlockType::PLANT], 20); // plants and leaves share the kind
    // Counting by index singles out the leaves, which the type cannot do.
    const int leaves = game::BlockDataReader::FindIndex(*blocks, "Leaves");
    EXPECT_GT(std::count(arena->grid.Cells().begin(), arena->grid.Cells().end(), leaves), 0);
    // The water lies inside the water zone.
    ASSERT_FALSE(arena->waterZones.empty());
    const auto size = arena->Size();
    for (int y = 0; y < size.y; ++y)
        for (int z = 0; z < size.z; ++z)
            for (int x = 0; x < size.x; ++x)
                if ((*blocks)[arena->grid.Get({x, y, z})].type == game::BlockType::WATER) {
                    // Adding 0.5 tests the middle of the cell, so a zone whose faces run along
                    // cell borders is not decided by how it treats its edges. Cell (3, 1, 5) is
                    // tested at (3.5, 1.5, 5.5), and one containing zone is enough.
                    bool inside = false;
                    for (const auto& zone : arena->waterZones)
                        inside = inside || zone.Contains(glm::vec3(x, y, z) + 0.5f);
                    EXPECT_TRUE(inside) << x << " " << y << " " << z;
                }
    // Raised parts are reachable: some column's top rises by exactly one from its neighbour more than once.
    int steps = 0;
    // Border columns are left out, since a wall next to the floor is no step. With a width of 48,
    // x runs to 45 and its neighbour to 46, still inside the wall at 47.
    for (int z = 1; z < size.z - 1; ++z)
        for (int x = 1; x < size.x - 2; ++x) {
            const auto a = arena->HighestSolidBelow({x + 0.5f, 11.5f, z + 0.5f});
            const auto b = arena->HighestSolidBelow({x + 1.5f, 11.5f, z + 0.5f});
            // A step up and a step down along x both count. A column with nothing solid below the
            // probe counts as no step.
            steps += (a && b && std::abs(a->y - b->y) == 1) ? 1 : 0;
        }
    EXPECT_GE(steps, 8);
}

TEST_F(QuarryArena, SpawnAreasPickUpsAndZones) {
    EXPECT_GE(arena->SpawnAreasOf(BlockArena::Team::Blue).size(), 4u);
    EXPECT_GE(arena->SpawnAreasOf(BlockArena::Team::Red).size(), 4u);
    // Four points per area are probed, each at 0.45 of the size from the centre. An area 4 wide is
    // probed 1.8 to either side, just inside its edge.
    for (const auto& area : arena->spawnAreas) {
        // The whole area is standing room.
        for (float dx : {-0.5f, 0.5f})
            for (float dz : {-0.5f, 0.5f})
                EXPECT_TRUE(StandsOnGround(area.centre +
                                           glm::vec3(dx * area.sizeX * 0.9f, 0, dz * area.sizeZ * 0.9f)))
                    << area.centre.x << " " << area.centre.z;
    }
    std::set<BlockArena::PickUpType> kinds;
    for (const auto& p : arena->pickUps) {
        kinds.insert(p.type);
        EXPECT_TRUE(StandsOnGround(p.position)) << p.position.x << " " << p.position.z;
    }
    EXPECT_GE(arena->pickUps.size(), 6u);
    // The set drops repeats, so this asks for three different types, however many pick-ups there
    // are.
    EXPECT_EQ(kinds.size(), 3u);
    ASSERT_FALSE(arena->deathZones.empty());
    const auto& death = arena->deathZones[0];
    // The zone's top must lie below layer 0, so nobody standing in the arena touches it, while
    // along x it spans the full width.
    EXPECT_LT(death.max.y, 0.0f);
    EXPECT_LE(death.min.x, 0.0f);
    EXPECT_GE(death.max.x, static_cast<float>(arena->Size().x));
}

TEST_F(QuarryArena, WaypointsCoverTheFloorAndReachEachOther) {
    const auto& wps = arena->waypoints;
    ASSERT_GE(wps.size(), 20u);
    // Links name waypoints by id, while the search works with positions in the list. A link to an
    // unknown id makes `at` throw and fails the test.
    std::map<int, std::size_t> index;
    for (std::size_t i = 0; i < wps.size(); ++i)
        index[wps[i].id] = i;
    for (const auto& w : wps) {
        // Waypoints float half a block above the floor, so the feet are found by taking 0.5 off.
        EXPECT_TRUE(StandsOnGround(w.position - glm::vec3(0, 0.5f, 0))) << "waypoint " << w.id;
        EXPECT_FALSE(w.links.empty()) << "waypoint " << w.id;
    }
    // Links may run one way, so reaching everything from one waypoint does not prove a way back.
    // The search is therefore repeated from each start.
    for (std::size_t start = 0; start < wps.size(); ++start) {
        std::set<std::size_t> seen{start};
        std::vector<std::size_t> todo{start};
        while (!todo.empty()) {
            const auto at = todo.back();
            todo.pop_back();
            // The insert succeeds on the first visit alone, so each waypoint is queued once and
            // loops in the graph end.
            for (int link : wps[at].links)
                if (seen.insert(index.at(link)).second)
                    todo.push_back(index.at(link));
        }
        EXPECT_EQ(seen.size(), wps.size()) << "from waypoint " << wps[start].id;
    }
    // Every 12 x 12 quarter of the floor has a waypoint.
    for (int qx = 0; qx < 4; ++qx)
        for (int qz = 0; qz < 4; ++qz) {
            bool any = false;
            // The cast comes before the division to keep it whole: x = 25.5 becomes 25, and 25 /
            // 12 is 2.
            for (const auto& w : wps)
                any = any || (static_cast<int>(w.position.x) / 12 == qx &&
                              static_cast<int>(w.position.z) / 12 == qz);
            EXPECT_TRUE(any) << qx << " " << qz;
        }
}

TEST_F(QuarryArena, MeshesIntoChunksWithSeparateMaterials) {
    const auto chunks = arena->BuildChunks(*blocks);
    EXPECT_EQ(chunks.size(), 9u);
    std::size_t opaque = 0, water = 0, plants = 0;
    // One chunk may well hold no water or plants, so the totals over all chunks are compared.
    for (const auto& c : chunks) {
        opaque += c.opaque.submeshes[0].size() / 3;
        water += c.water.submeshes[0].size() / 3;
        plants += c.plants.submeshes[0].size() / 3;
    }
    EXPECT_GT(opaque, 0u);
    EXPECT_GT(water, 0u);
    EXPECT_GT(plants, 0u);
}
