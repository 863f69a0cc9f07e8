/*
 * Spawns chunk objects on request, from a template that Initialize resolves or as bare objects
 * without one, and keeps a handle to each in chunkPool until PoolObject destroys it. Objects are
 * not recycled: each GetPooledObject call makes a new one.
 */
#include "game/blocks/ChunkPool.h"

#include "engine/core/ComponentRegistry.h"
#include "engine/core/GameObject.h"

#include <algorithm>
#include <fmt/format.h>

namespace game {

QUARRION_REGISTER_COMPONENT(ChunkPool)

void ChunkPool::Initialize() {
    chunkPool = {};
    // A template set in code wins over the named one. A failed load only warns, and
    // GetPooledObject then takes its bare-object branch.
    if (!chunk && !chunkTemplate.name.empty()) {
        chunk = engine::Template::Load(chunkTemplate.name);
        if (!chunk)
            engine::log::Warning("blocks", "ChunkPool: no chunk template \"{}\"", chunkTemplate.name);
    }
}

std::string ChunkPool::PositionName(glm::vec3 pos) {
    return fmt::format("({:.1f}, {:.1f}, {:.1f})", pos.x, pos.y, pos.z);
}

engine::GameObject* ChunkPool::GetPooledObject(glm::vec3 pos, engine::Transform* trans) {
    engine::Handle<engine::GameObject> made;
    if (chunk && chunk->IsValid()) {
        made = engine::Instantiate(*chunk, pos, glm::quat(1, 0, 0, 0), trans);
    } else {
        made = engine::CreateGameObject("Chunk", trans);
        if (made)
            made->GetTransform().SetPositionAndRotation(pos, glm::quat(1, 0, 0, 0));
    }
    if (!made) {
        engine::log::Warning("blocks", "ChunkPool: could not make a chunk at {}", PositionName(pos));
        return nullptr;
    }
    made->SetName(PositionName(pos));
    chunkPool.push_back(made);
    return made.Get();
}

void ChunkPool::PoolObject(engine::GameObject& objectToPool) {
    const auto handle = objectToPool.GetHandle();
    // The handle is dropped before Destroy, so the list keeps no entry for an object given up
    // here.
    std::erase(chunkPool, handle);
    engine::Destroy(objectToPool);
}

void ChunkPool::DeclareFields(engine::FieldVisitor& visitor) {
    visitor.Field("chunk", chunkTemplate);
}

} // namespace game
