#pragma once
// Makes the scene's chunk objects: copies of the `chunk` template, named after their position.
// Pooled objects are destroyed when given back.

#include "engine/core/FieldVisitor.h"
#include "engine/core/Template.h"
#include "game/Scripts/Util/SceneSingleton.h"

#include <glm/vec3.hpp>
#include <optional>
#include <string>
#include <vector>

namespace engine {
class Transform;
}

namespace game {

class ChunkPool : public SceneSingleton<ChunkPool> {
public:
    // Template of a chunk object; read from `chunkTemplate` on Initialize when not set in code.
    // Without one, chunks are plain empty objects.
    std::optional<engine::Template> chunk;
    engine::ResourceRef chunkTemplate;
    std::vector<engine::Handle<engine::GameObject>> chunkPool;

    // Makes `chunkPool` a new empty list.
    void Initialize() override;

    // A copy of `chunk` at `pos` with no rotation under `trans` (may be null), named after the position
    // ("(16.0, 0.0, 32.0)"), added to `chunkPool`. Null only when the copy could not be made.
    engine::GameObject* GetPooledObject(glm::vec3 pos, engine::Transform* trans);
    // Destroys the object (and drops it from `chunkPool`).
    void PoolObject(engine::GameObject& objectToPool);

    static std::string PositionName(glm::vec3 pos);

    void DeclareFields(engine::FieldVisitor& visitor) override;
    std::string_view TypeName() const override { return "ChunkPool"; }
};

} // namespace game
