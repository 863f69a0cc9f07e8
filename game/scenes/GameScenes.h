#pragma once
// The game's scenes: reads the build list ("Scenes/BuildList") and gives each scene its builder:
// the start scene, the lobby, and a map scene for every listed scene that a catalogue map names
// (its arena comes from assets/Arenas). A listed map whose arena does not load is reported and
// left without a builder.

#include <string>
#include <vector>

namespace engine {
class Engine;
}

namespace game {

class GameScenes {
public:
    static constexpr const char* kStartScene = "StartScene";
    static constexpr const char* kLobbyScene = "LobbyScene";

    // Returns the problems found (empty when every scene is ready).
    static std::vector<std::string> Register(engine::Engine& engine);
    // Only the map scenes (tests that need no lobby).
    static std::vector<std::string> RegisterMaps(engine::Engine& engine);
};

} // namespace game
