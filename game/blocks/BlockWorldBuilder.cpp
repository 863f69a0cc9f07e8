#include "game/blocks/BlockWorldBuilder.h"

#include "engine/core/GameObject.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/TextureCache.h"
#include "game/blocks/ChunkMesher.h"
#include "game/blocks/ChunkPool.h"

namespace game {

namespace {

void AddRenderer(engine::GameObject& object, engine::MeshData mesh,
                 const std::shared_ptr<engine::Material>& material) {
    auto& renderer = object.AddComponent<engine::MeshRenderer>();
    renderer.SetMesh(engine::Mesh::Create(std::move(mesh)));
    renderer.SetMaterial(material);
}

} // namespace

BlockWorldBuilder::Materials BlockWorldBuilder::MakeMaterials(std::string_view atlasTexture) {
    engine::TextureOptions options;
    options.filter = engine::TextureFilter::Nearest;
    options.wrap = engine::TextureWrap::Clamp;
    // Crisp texels and no mip levels: smaller levels of an atlas mix neighbouring pictures into lines
    // along every block edge, and sampling without them is cheaper.
    options.mipmaps = false;
    const auto texture = engine::TextureCache::Load(atlasTexture, options);
    Materials m;
    m.opaque = engine::Material::Create({1, 1, 1, 1}, texture);
    m.opaque->name = "Blocks"; // solid cubes have no holes: drawn without a cut-off, in the opaque pass
    m.water = engine::Material::Create({1, 1, 1, 0.55f}, texture);
    m.water->name = "Blocks water";
    m.water->doubleSided = true; // the surface is seen from below when swimming
    m.plants = engine::Material::Create({1, 1, 1, 1}, texture);
    m.plants->name = "Blocks plants";
    m.plants->alphaCutoff = 0.5f; // cut out around the stem and leaves, no blending needed
    m.plants->doubleSided = true;
    return m;
}

std::vector<engine::Handle<engine::GameObject>> BlockWorldBuilder::Build(const BlockArena& arena,
                                                                         const std::vector<BlockData>& blocks,
                                                                         engine::Transform* parent,
                                                                         const Materials& materials) {
    std::vector<ChunkMeshes> chunks = arena.BuildChunks(blocks);
    std::vector<engine::Handle<engine::GameObject>> made;
    ChunkPool* pool = ChunkPool::Instance();
    for (auto& chunk : chunks) {
        engine::GameObject* object = nullptr;
        if (pool) {
            object = pool->GetPooledObject(chunk.origin, parent);
        } else if (auto created = engine::CreateGameObject(ChunkPool::PositionName(chunk.origin), parent)) {
            created->GetTransform().SetPosition(chunk.origin);
            object = created.Get();
        }
        if (!object) {
            made.emplace_back();
            continue;
        }
        if (!chunk.opaque.Empty())
            AddRenderer(*object, std::move(chunk.opaque), materials.opaque);
        made.push_back(object->GetHandle());
    }
    // See-through parts after every solid part.
    for (int pass = 0; pass < 2; ++pass)
        for (std::size_t i = 0; i < chunks.size(); ++i) {
            engine::MeshData& mesh = pass == 0 ? chunks[i].plants : chunks[i].water;
            if (mesh.Empty() || !made[i])
                continue;
            auto child = engine::CreateGameObject(pass == 0 ? "Plants" : "Water", &made[i]->GetTransform());
            child->GetTransform().SetLocalPosition({0, 0, 0});
            AddRenderer(*child, std::move(mesh), pass == 0 ? materials.plants : materials.water);
        }
    return made;
}

} // namespace game
