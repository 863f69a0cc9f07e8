/*
 * Assembles the start scene in dependency order: camera and canvas, the two views under the
 * canvas, then the manager that receives handles to them.
 */
#include "game/scenes/StartSceneBuilder.h"

#include "engine/core/GameObject.h"
#include "game/scenes/SceneParts.h"
#include "game/session/LoadingSceneManager.h"
#include "game/ui/LoadingViewUI.h"
#include "game/ui/TermOfUseDialog.h"

namespace game {

void StartSceneBuilder::Build(engine::Scene&) {
    SceneParts::MakeInterfaceCamera();
    engine::GameObject& canvas = SceneParts::MakeCanvas();
    engine::GameObject* loading = SceneParts::Place(kLoadingView, canvas.GetTransform());
    engine::GameObject* terms = SceneParts::Place(kTermOfUseDialog, canvas.GetTransform());

    auto& manager = engine::CreateGameObject("LoadingSceneManager")->AddComponent<LoadingSceneManager>();
    // A missing template was already logged by Place() and gives null here; the manager's handle
    // then stays at its default, and the scene is still built.
    if (loading != nullptr)
        if (auto* view = loading->GetComponent<LoadingViewUI>())
            manager.loadingView = view->GetHandleAs<LoadingViewUI>();
    if (terms != nullptr)
        if (auto* dialog = terms->GetComponent<TermOfUseDialog>())
            manager.termOfUseDialog = dialog->GetHandleAs<TermOfUseDialog>();
}

} // namespace game
