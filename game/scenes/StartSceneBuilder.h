#pragma once
// Builds the start scene: the interface root with the loading view and the terms-of-use dialog, a
// camera, and the scene's controller (LoadingSceneManager), which leads on to the lobby.

namespace engine {
class Scene;
}

namespace game {

class StartSceneBuilder {
public:
    static constexpr const char* kLoadingView = "Prefabs/UI/Lobby/LoadingView";
    static constexpr const char* kTermOfUseDialog = "Prefabs/UI/Lobby/TermOfUseDialog";

    static void Build(engine::Scene& scene);
};

} // namespace game
