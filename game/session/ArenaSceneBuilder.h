#pragma once
// Puts an arena into the scene being built: one object per 16 x 16 x 16 chunk drawing its blocks
// (solid blocks with the block atlas, water see-through, plants cut out) and colliding with its
// solid blocks, a sun, and nothing else. The placed objects of the arena (spawn areas, pick-ups,
// the overview camera pose, ...) stay data for the map scene to use.

#include "engine/core/Handle.h"
#include "game/blocks/BlockArena.h"
#include "game/blocks/BlockData.h"

#include <optional>
#include <string>
#include <vector>

namespace engine {
class GameObject;
}

namespace game {

struct LoadedArena {
    BlockArena arena;
    std::vector<BlockData> blocks;
};

class ArenaSceneBuilder {
public:
    // Reads the block definitions and the arena named `arenaName` (assets/Arenas/<name>.txt, or the
    // test arena when that name is "Quarry"); nothing, with the reason in `error`, when either fails.
    static std::optional<LoadedArena> Load(const std::string& arenaName, std::string& error);

    // Builds the arena's objects under one root object "Arena"; returns it.
    static engine::Handle<engine::GameObject> Build(const LoadedArena& loaded);
};

} // namespace game
