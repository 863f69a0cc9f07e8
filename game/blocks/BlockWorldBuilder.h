#pragma once
// Puts an arena's blocks into the scene: one object per chunk that holds geometry, placed at the
// chunk's origin (from the scene's ChunkPool when there is one) with a MeshRenderer drawing its solid
// blocks; plants and water go on child objects "Plants" and "Water", made after every chunk's solid
// part so that see-through surfaces are drawn last. Physics builds the chunk colliders from
// ChunkMeshes::opaque, the same mesh that is drawn.

#include "engine/core/Handle.h"
#include "engine/render/Material.h"
#include "game/blocks/BlockArena.h"
#include "game/blocks/BlockData.h"

#include <memory>
#include <string_view>
#include <vector>

namespace engine {
class GameObject;
class Transform;
} // namespace engine

namespace game {

class BlockWorldBuilder {
public:
    struct Materials {
        std::shared_ptr<engine::Material> opaque;
        std::shared_ptr<engine::Material> water;  // blended
        std::shared_ptr<engine::Material> plants; // cut out: their pictures have transparent pixels
    };

    // The three materials over the block atlas texture (white when the texture cannot be loaded).
    static Materials MakeMaterials(std::string_view atlasTexture = "Blocks/BlockAtlas");

    // The chunk objects made, in chunk order.
    static std::vector<engine::Handle<engine::GameObject>> Build(const BlockArena& arena,
                                                                 const std::vector<BlockData>& blocks,
                                                                 engine::Transform* parent,
                                                                 const Materials& materials);
};

} // namespace game
