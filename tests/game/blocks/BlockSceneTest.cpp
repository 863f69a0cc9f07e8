// The block world's scene pieces: the singletons, the chunk pool, the change records and the mesh tool.

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/render/MeshRenderer.h"
#include "game/blocks/ArenaFile.h"
#include "game/blocks/BlockDataBase.h"
#include "game/blocks/BlockWorldBuilder.h"
#include "game/blocks/ChunkManager.h"
#include "game/blocks/ChunkPool.h"
#include "game/blocks/RawMeshEditor.h"

#include <cmath>
#include <glm/gtc/quaternion.hpp>
#include <glm/trigonometric.hpp>
#include <gtest/gtest.h>
#include <string>
#include <vector>

using game::ChunkManager;
using game::ChunkPool;

namespace {

// Runs scene objects in a bare engine without window or renderer, and gathers every log line in
// `lines` so that tests can look for messages.
class BlockScene : public ::testing::Test {
protected:
    void SetUp() override {
        engine::log::SetSink([this](engine::log::Level, std::string_view, std::string_view line) {
            lines.emplace_back(line);
        });
    }
    // The sink writes into `lines`, which is destroyed before `engine` because it is declared
    // after it. Clearing the sink here keeps anything logged while the engine shuts down away from
    // the dead list.
    void TearDown() override { engine::log::SetSink({}); }

    // Runs frames of `dt` seconds until `seconds` of game time have passed.
    void Run(double seconds, double dt = 0.05) {
        // The small margin absorbs rounding in the repeated sum: without it, a `t` that ends a
        // hair under `seconds` would cost one extra frame. Run(0.35) gives seven frames of 0.05.
        for (double t = 0; t < seconds - 1e-9; t += dt)
            engine.Frame(dt);
    }
    // Searches all lines since the start of the test, as the list is not emptied in between.
    bool Logged(const std::string& text) const {
        for (const auto& line : lines)
            if (line.find(text) != std::string::npos)
                return true;
        return false;
    }

    engine::Engine engine;
    std::vector<std::string> lines;
};

} // namespace

TEST_F(BlockScene, SingletonIsInitialisedOnceAndADuplicateDestroysItself) {
    auto first = engine::CreateGameObject("Chunks");
    auto& pool = first->AddComponent<ChunkPool>(); // the first one wakes as the instance
    ASSERT_EQ(ChunkPool::Instance(), &pool);
    // An entry to recognise the pool by: were it set up a second time, the size checked below
    // would change.
    pool.chunkPool.push_back(first);

    auto second = engine::CreateGameObject("Second Chunks");
    // The message is there as soon as the component is added, but the object itself goes only with
    // the next frame.
    second->AddComponent<ChunkPool>();
    EXPECT_TRUE(Logged("Destroying Second Chunks, caused by one singleton instance"));
    engine.Frame(0.02);
    EXPECT_FALSE(second);

    ASSERT_EQ(ChunkPool::Instance(), &pool);
    EXPECT_EQ(pool.chunkPool.size(), 1u); // not initialised again

    // Destruction also waits for the frame, after which the instance pointer must be cleared and
    // not left dangling.
    engine::Destroy(*first);
    engine.Frame(0.02);
    EXPECT_EQ(ChunkPool::Instance(), nullptr);
}

TEST_F(BlockScene, ChunkPoolMakesNamedChunksFromItsTemplateAndDestroysReturnedOnes) {
    auto host = engine::CreateGameObject("Chunks");
    auto& pool = host->AddComponent<ChunkPool>();
    pool.chunk = engine::Template::FromJson(
        {{"name", "Chunk"}, {"components", nlohmann::json::array({{{"type", "MeshRenderer"}}})}});
    ASSERT_EQ(ChunkPool::Instance(), &pool);
    auto world = engine::CreateGameObject("World");
    // The parent is moved away from the origin so that local and world positions differ.
    world->GetTransform().SetPosition({100, 0, 0});

    engine::GameObject* made = pool.GetPooledObject({16, 0, 32}, &world->GetTransform());
    ASSERT_NE(made, nullptr);
    EXPECT_EQ(made->GetName(), "(16.0, 0.0, 32.0)");
    EXPECT_EQ(made->GetTransform().GetParent(), &world->GetTransform());
    // The position asked for is a world position: read as local to the parent it would come out at
    // (116, 0, 32).
    EXPECT_EQ(made->GetTransform().Position(), glm::vec3(16, 0, 32));
    EXPECT_NE(made->GetComponent<engine::MeshRenderer>(), nullptr);
    ASSERT_EQ(pool.chunkPool.size(), 1u);
    EXPECT_EQ(pool.chunkPool[0].Get(), made);

    // The handle is taken while the object lives, because `made` dangles after the frame and only
    // a handle can tell that its object is gone.
    const auto handle = made->GetHandle();
    pool.PoolObject(*made);
    engine.Frame(0.02);
    EXPECT_FALSE(handle);
    EXPECT_TRUE(pool.chunkPool.empty());

    pool.chunk.reset(); // without a template: plain objects
    engine::GameObject* plain = pool.GetPooledObject({-16, 0, 0}, nullptr);
    ASSERT_NE(plain, nullptr);
    EXPECT_EQ(plain->GetName(), "(-16.0, 0.0, 0.0)");

    // Under a turned parent, chunks of either kind still stand unturned at their world position.
    world->GetTransform().SetRotation(glm::angleAxis(glm::radians(90.0f), glm::vec3(0, 1, 0)));
    // Both ways of making a chunk are tried, since each has to undo the parent's turn and offset.
    for (bool withTemplate : {true, false}) {
        SCOPED_TRACE(withTemplate ? "template" : "plain");
        if (withTemplate)
            pool.chunk = engine::Template::FromJson({{"name", "Chunk"}});
        else
            pool.chunk.reset();
        engine::GameObject* turned = pool.GetPooledObject({0, 16, 0}, &world->GetTransform());
        ASSERT_NE(turned, nullptr);
        const glm::quat rotation = turned->GetTransform().Rotation();
        // A quaternion and its negative are the same rotation, so the sign of w is dropped. No
        // turn gives 1, while the parent's 90 degrees would give cos 45, about 0.707.
        EXPECT_NEAR(std::abs(rotation.w), 1.0f, 1e-5f);
        const glm::vec3 position = turned->GetTransform().Position();
        EXPECT_NEAR(position.x, 0.0f, 1e-4f);
        EXPECT_NEAR(position.y, 16.0f, 1e-4f);
        EXPECT_NEAR(position.z, 0.0f, 1e-4f);
    }
}

TEST_F(BlockScene, ChangesGatheredWithinOnePeriodLeaveTogetherInOrder) {
    auto host = engine::CreateGameObject("Blocks");
    auto& manager = host->AddComponent<ChunkManager>();
    std::vector<ChunkManager::FlatChangeList> sent;
    // Each batch is copied, so it can still be compared after the manager has moved on.
    manager.onChangesSent = [&](const ChunkManager::FlatChangeList& flat) { sent.push_back(flat); };
    ASSERT_EQ(ChunkManager::Instance(), &manager);

    // Nothing pending: the routine sends nothing and leaves the lists alone.
    Run(1.0);
    EXPECT_TRUE(sent.empty());
    EXPECT_TRUE(manager.completeChangeList.empty());
    EXPECT_TRUE(manager.notSendChangeList.empty());

    manager.AddLocalChange({1, 2, 3}, game::BlockType::SOLID);
    manager.AddLocalChange({4, 5, 6}, game::BlockType::AIR);
    manager.AddLocalChange({7.5f, 8, 9}, game::BlockType::WATER);
    manager.AddRemoteChange({0, 0, 0, 1});
    // Seven frames, long enough for one batch to leave and too short for the changes to be split
    // over several.
    Run(0.35);
    ASSERT_EQ(sent.size(), 1u);
    // Three local changes of four values each (x, y, z and the kind). The remote change is not
    // sent back out.
    ASSERT_EQ(sent[0].size(), 12u);
    // Index 8 is the third change's x, after two changes of four values; index 11 is its kind,
    // held as a byte, and 2 stands for WATER.
    EXPECT_EQ(std::get<float>(sent[0][8]), 7.5f);
    EXPECT_EQ(std::get<std::uint8_t>(sent[0][11]), 2);
    const std::vector<ChunkManager::Change> expected{{1, 2, 3, 1}, {4, 5, 6, 0}, {7.5f, 8, 9, 2}};
    EXPECT_EQ(manager.completeChangeList, expected);
    EXPECT_TRUE(manager.notSendChangeList.empty());
    EXPECT_EQ(manager.notAppliedChangeList.size(), 1u); // received changes are kept, not applied
    // So far only one batch has gone out, so the full history and that batch are the same list.
    EXPECT_EQ(manager.GetAllChangesData(), sent[0]);

    manager.AddLocalChange({10, 11, 12}, game::BlockType::PLANT);
    Run(0.35);
    ASSERT_EQ(sent.size(), 2u);
    // A batch holds only what is new, here one change, while the history keeps growing to four
    // changes and 16 values.
    EXPECT_EQ(sent[1].size(), 4u);
    EXPECT_EQ(manager.completeChangeList.size(), 4u);
    EXPECT_EQ(manager.GetAllChangesData().size(), 16u);

    // The routine dies with its owner.
    engine::Destroy(*host);
    // From this frame on `manager` refers to a destroyed component, so only `sent` may be read.
    engine.Frame(0.05);
    Run(0.5);
    EXPECT_EQ(sent.size(), 2u);
}

TEST(ChunkManagerFlatList, ReadsBackOnlyWellFormedLists) {
    const std::vector<ChunkManager::Change> changes{{1, 2, 3, 1}, {-4, 5.5f, 6, 3}};
    // FromFlatList gives an optional, and an empty one would not equal the list, so this also
    // checks that the reading succeeded.
    EXPECT_EQ(ChunkManager::FromFlatList(ChunkManager::ToFlatList(changes)), changes);
    using V = ChunkManager::Value;
    // Typed as bytes so that the value holds its byte alternative; the kind must be a byte and a
    // coordinate a float.
    const std::uint8_t one = 1, four = 4;
    // Apart from the first, every list has the right length and breaks a single rule. The last has
    // the right types too and is refused for its NaN coordinate.
    const std::vector<ChunkManager::FlatChangeList> bad{
        {V{1.0f}, V{2.0f}, V{3.0f}},          // not a multiple of four
        {V{1.0f}, V{2.0f}, V{one}, V{one}},   // a byte where a float belongs
        {V{1.0f}, V{2.0f}, V{3.0f}, V{1.0f}}, // a float where the kind belongs
        {V{1.0f}, V{2.0f}, V{3.0f}, V{four}}, // no block kind 4
        {V{1.0f}, V{std::numeric_limits<float>::quiet_NaN()}, V{3.0f}, V{one}},
    };
    for (const auto& list : bad)
        EXPECT_FALSE(ChunkManager::FromFlatList(list));
}

TEST_F(BlockScene, BlockDataBaseReadsTheDefinitionsOnFirstUse) {
    auto host = engine::CreateGameObject("Blocks");
    host->AddComponent<game::BlockDataBase>();
    auto* db = game::BlockDataBase::Instance();
    ASSERT_NE(db, nullptr);
    ASSERT_GT(db->blockDB.size(), 10u);
    EXPECT_EQ(db->blockDB[0].type, game::BlockType::AIR);
    const auto* grass = db->Find("Grass");
    ASSERT_NE(grass, nullptr);
    ASSERT_TRUE(grass->top);
    // Grass has another picture on top than on its sides, so equal coordinates would mean that the
    // faces were not worked out from their own pictures.
    EXPECT_NE(grass->topUV, grass->leftUV);
    EXPECT_EQ(db->Find("Marble"), nullptr);
    EXPECT_TRUE(Logged("no block \"Marble\""));

    // Enabling the list again works a changed picture into the face coordinates.
    auto& stone = db->blockDB[static_cast<std::size_t>(db->IndexOf("Stone"))];
    // Only the picture changes here; the face coordinates stay stale until the component is
    // switched off and on.
    stone.side = engine::Sprite{"atlas", 32, 32, {16, 0, 16, 16}};
    db->SetEnabled(false);
    db->SetEnabled(true);
    EXPECT_EQ(stone.frontUV[2], glm::vec2(1.0f, 0.5f));
    // Stone's top uses the side picture as well, so its first corner is (16, 0) over 32.
    EXPECT_EQ(stone.topUV[0], glm::vec2(0.5f, 0.0f));
}

TEST_F(BlockScene, RawMeshEditorExportsAndImportsTheRenderersMesh) {
    auto host = engine::CreateGameObject("Tool");
    auto& renderer = host->AddComponent<engine::MeshRenderer>();
    engine::MeshData quad;
    quad.positions = {{0, 0, 0}, {0, 1, 0}, {1, 1, 0}, {1, 0, 0}};
    quad.normals.assign(4, {0, 0, 1});
    quad.uv = {{0, 0}, {0, 1}, {1, 1}, {1, 0}};
    // Two triangles in the first sub-mesh and a second sub-mesh that only serves to show it is
    // left out of the export.
    quad.submeshes = {{0, 2, 1, 0, 3, 2}, {0, 1, 2}};
    renderer.SetMesh(engine::Mesh::Create(quad));
    auto& editor = host->AddComponent<game::RawMeshEditor>();

    ASSERT_TRUE(editor.Export());
    EXPECT_EQ(editor.pos, quad.positions);
    EXPECT_EQ(editor.normal, quad.normals);
    EXPECT_EQ(editor.uv, quad.uv);
    EXPECT_EQ(editor.triangles, (std::vector<int>{0, 2, 1, 0, 3, 2})); // the first sub-mesh only
    EXPECT_EQ(editor.mesh, renderer.GetMesh());

    // The editor's lists are copies, so the edit reaches the renderer only through Import.
    editor.pos[2] = {2, 2, 0};
    ASSERT_TRUE(editor.Import());
    EXPECT_EQ(editor.index, 1);
    EXPECT_EQ(renderer.GetMesh()->Data().name, "1");
    EXPECT_EQ(renderer.GetMeshData()->positions[2], glm::vec3(2, 2, 0));
    // Import makes a newly numbered mesh even though nothing was edited since the last one.
    ASSERT_TRUE(editor.Import());
    EXPECT_EQ(renderer.GetMesh()->Data().name, "2");

    // Lists that make no mesh are refused and change nothing.
    for (auto broken : {std::vector<int>{0, 1, 4}, std::vector<int>{0, 1}, std::vector<int>{0, -1, 2}}) {
        // The quad has vertices 0 to 3, so 4 is out of range; two indices are no whole triangle;
        // and a negative index is refused as well.
        editor.triangles = broken;
        EXPECT_FALSE(editor.Import());
    }
    // Valid triangles go back in first, so that the only fault left is three texture coordinates
    // for four positions.
    editor.triangles = {0, 1, 2};
    editor.uv.pop_back();
    EXPECT_FALSE(editor.Import());
    // A refused import uses up no number and leaves the renderer with the mesh it had.
    EXPECT_EQ(editor.index, 2);
    EXPECT_EQ(renderer.GetMesh()->Data().name, "2");

    auto bare = engine::CreateGameObject("Bare");
    // Without a MeshRenderer on the object there is nothing to export.
    EXPECT_FALSE(bare->AddComponent<game::RawMeshEditor>().Export());
}

TEST_F(BlockScene, BuilderPutsEachChunkInTheSceneWithSeeThroughPartsDrawnLast) {
    auto host = engine::CreateGameObject("Blocks");
    host->AddComponent<game::BlockDataBase>();
    host->AddComponent<ChunkPool>();
    // A reference into the database component, so `host` has to stay alive for as long as it is
    // used.
    const auto& blocks = game::BlockDataBase::Instance()->blockDB;
    auto loaded = game::ArenaFile::Load(std::string(QUARRION_ASSETS_DIR) + "/Arenas/TestArena.txt", blocks);
    ASSERT_TRUE(loaded.arena);
    auto world = engine::CreateGameObject("World");
    // The renderer list is shared by the whole scene, so the checks below count from where it
    // ended before the build.
    const std::size_t renderersBefore = engine::MeshRenderer::All().size();

    const auto chunks = game::BlockWorldBuilder::Build(*loaded.arena, blocks, &world->GetTransform(),
                                                       game::BlockWorldBuilder::MakeMaterials());
    ASSERT_EQ(chunks.size(), 9u);
    // The builder's chunks are also entered in the pool, which had to exist before the build.
    EXPECT_EQ(ChunkPool::Instance()->chunkPool.size(), 9u);
    int water = 0, plants = 0;
    for (const auto& chunk : chunks) {
        ASSERT_TRUE(chunk);
        EXPECT_EQ(chunk->GetTransform().GetParent(), &world->GetTransform());
        EXPECT_EQ(chunk->GetName(), ChunkPool::PositionName(chunk->GetTransform().Position()));
        ASSERT_NE(chunk->GetComponent<engine::MeshRenderer>(), nullptr);
        for (std::size_t i = 0; i < chunk->GetTransform().ChildCount(); ++i) {
            const auto& child = chunk->GetTransform().GetChild(i)->GetGameObject();
            // The comparison adds 1 for a match and 0 otherwise.
            water += child.GetName() == "Water";
            plants += child.GetName() == "Plants";
            // Water and plants sit at their chunk's own position, without an offset.
            EXPECT_EQ(child.GetTransform().Position(), chunk->GetTransform().Position());
        }
    }
    // With no water or no plants, the order check below would have nothing to tell apart.
    EXPECT_GE(water, 1);
    EXPECT_GE(plants, 1);
    // Solid parts first, then plants, then water.
    const auto& all = engine::MeshRenderer::All();
    // One renderer for each of the nine chunks, plus one for each water or plant child.
    ASSERT_EQ(all.size(), renderersBefore + 9u + static_cast<std::size_t>(water + plants));
    for (std::size_t i = renderersBefore; i < all.size(); ++i) {
        const std::string& name = all[i]->GetGameObject().GetName();
        const int rank = name == "Water" ? 2 : name == "Plants" ? 1 : 0;
        // The rank expected from the place in the list. With two plant parts and one water part,
        // places 0 to 8 are solid, 9 and 10 plants, and 11 water.
        const int expected = i < renderersBefore + 9                                      ? 0
                             : i < renderersBefore + 9 + static_cast<std::size_t>(plants) ? 1
                                                                                          : 2;
        EXPECT_EQ(rank, expected) << i;
        EXPECT_TRUE(all[i]->GetMesh()->IsValid());
    }
}
