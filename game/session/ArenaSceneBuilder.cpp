/*
 * Loads an arena from a text file and turns it into scene objects. Load() reads the block
 * definitions first, because the arena file is parsed against them, and returns both together
 * since building the chunks needs both. Build() makes one object per chunk under an "Arena" root,
 * with separate parts for opaque blocks, water and plants, then adds the sun and the atmosphere.
 * It only reads the loaded data, so one arena can be built repeatedly.
 */
#include "game/session/ArenaSceneBuilder.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/physics/MeshCollider.h"
#include "engine/render/Atmosphere.h"
#include "engine/render/Light.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshRenderer.h"
#include "game/blocks/ArenaFile.h"
#include "game/blocks/BlockDataReader.h"
#include "game/blocks/BlockWorldBuilder.h"

#include <filesystem>
#include <fmt/format.h>
#include <glm/gtc/quaternion.hpp>

namespace game {
namespace {

// A name without a file of its own falls back to the test arena, so a misspelt name loads that
// arena and reports no error.
std::string ArenaPath(const std::string& name) {
    const std::filesystem::path folder = std::filesystem::path(QUARRION_ASSETS_DIR) / "Arenas";
    const auto named = folder / (name + ".txt");
    if (std::filesystem::exists(named))
        return named.string();
    return (folder / "TestArena.txt").string();
}

// A chunk with nothing of this kind gets no child object. The mesh is made from the given data for
// this part alone, while the material is shared between chunks.
void AddRenderer(engine::GameObject& chunk, const char* name, const engine::MeshData& data,
                 std::shared_ptr<engine::Material> material) {
    if (data.Empty())
        return;
    auto part = engine::CreateGameObject(name, &chunk.GetTransform());
    auto& renderer = part->AddComponent<engine::MeshRenderer>();
    renderer.SetMesh(std::make_shared<engine::Mesh>(data));
    renderer.SetMaterial(std::move(material));
}

} // namespace

std::optional<LoadedArena> ArenaSceneBuilder::Load(const std::string& arenaName, std::string& error) {
    auto blocks = BlockDataReader::LoadDefault(error);
    if (!blocks)
        return std::nullopt;
    // This name is mapped directly to the test arena, even if a file called Quarry.txt exists.
    const std::string path = arenaName == "Quarry" ? ArenaPath("TestArena") : ArenaPath(arenaName);
    auto result = ArenaFile::Load(path, *blocks);
    // Warnings are logged before the result is checked, so they show up for failed loads too. The
    // caller's error text carries only the first error, or "unreadable" when none was given.
    for (const auto& warning : result.warnings)
        engine::log::Warning("arena", "{}: {}", path, warning.ToString());
    if (!result.arena) {
        error = path + ": " +
                (result.errors.empty() ? std::string("unreadable") : result.errors.front().ToString());
        return std::nullopt;
    }
    return LoadedArena{std::move(*result.arena), std::move(*blocks)};
}

engine::Handle<engine::GameObject> ArenaSceneBuilder::Build(const LoadedArena& loaded) {
    auto root = engine::CreateGameObject("Arena");

    const BlockWorldBuilder::Materials materials = BlockWorldBuilder::MakeMaterials();
    // A missing atlas is only a warning; the arena is still built.
    if (!materials.opaque->GetMainTexture())
        engine::log::Warning("arena", "block atlas missing: blocks are drawn untextured");

    for (const ChunkMeshes& meshes : loaded.arena.BuildChunks(loaded.blocks)) {
        auto chunk = engine::CreateGameObject(
            fmt::format("Chunk ({}, {}, {})", meshes.chunk.x, meshes.chunk.y, meshes.chunk.z),
            &root->GetTransform());
        chunk->GetTransform().SetPosition(meshes.origin);
        chunk->SetActive(false); // enters the world whole, with its collider's triangles set
        AddRenderer(*chunk, "Blocks", meshes.opaque, materials.opaque);
        AddRenderer(*chunk, "Water", meshes.water, materials.water);
        AddRenderer(*chunk, "Plants", meshes.plants, materials.plants);
        // Collision is built from the opaque mesh alone, so the water and plant parts get no
        // collider here.
        if (!meshes.opaque.Empty())
            chunk->AddComponent<engine::MeshCollider>().SetMesh(meshes.opaque);
        chunk->SetActive(true);
    }

    auto sun = engine::CreateGameObject("Sun", &root->GetTransform());
    // The angles are written in degrees and converted, because glm's quaternion constructor
    // expects radians.
    sun->GetTransform().SetRotation(glm::quat(glm::radians(glm::vec3(50.0f, -30.0f, 0.0f))));
    sun->AddComponent<engine::Light>();
    // The sky from the horizon up and the fog that fades the far side of the arena into it.
    engine::CreateGameObject("Atmosphere", &root->GetTransform())->AddComponent<engine::Atmosphere>();
    return root;
}

} // namespace game
