#pragma once
// Builds a map scene, the match room of one arena: the arena's blocks (chunks drawing and colliding
// with their blocks, a sun), one spawn area object per spawn area of the arena (all, red and blue),
// the main camera in the arena's overview pose, the room's own shared object with the match and the
// roster ("Prefabs/Room/RoomController"), told the spawn areas and the overview pose, and the
// match's interface. The arena's data stays with the scene (ArenaHolder) for whoever needs it.

#include "game/session/ArenaSceneBuilder.h"

#include <memory>
#include <optional>
#include <string>

namespace engine {
class Scene;
}

namespace game {

class MapSceneBuilder {
public:
    static constexpr const char* kRoomTemplate = "Prefabs/Room/RoomController";
    static constexpr const char* kCameraTemplate = "Prefabs/Room/MainCamera";

    // The arena of a map scene (its scene name), loaded once and kept; null with the reason when it
    // does not load.
    static std::shared_ptr<const LoadedArena> Arena(const std::string& sceneName,
                                                    std::string* error = nullptr);
    // Builds the map scene of the arena into the scene being built; false (logged) when the arena
    // does not load.
    static bool Build(engine::Scene& scene, const std::string& sceneName);
    // Forgets the loaded arenas (tests).
    static void ClearCache();
};

} // namespace game
