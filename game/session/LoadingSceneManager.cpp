/*
 * Takes the player from the start scene to the lobby: Start waits for the terms dialog, OnConsent
 * begins the held-back load, and ProgressAnimation fills the bar and then releases it.
 */
#include "game/session/LoadingSceneManager.h"

#include "engine/core/ComponentRegistry.h"
#include "engine/core/Engine.h"
#include "engine/core/FieldVisitor.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "game/ui/LoadingViewUI.h"
#include "game/ui/TermOfUseDialog.h"

#include <algorithm>

namespace game {

QUARRION_REGISTER_COMPONENT(LoadingSceneManager)

void LoadingSceneManager::DeclareFields(engine::FieldVisitor& visitor) {
    visitor.Field("loadingView", loadingView);
    visitor.Field("termOfUseDialog", termOfUseDialog);
}

void LoadingSceneManager::Start() {
    if (LoadingViewUI* view = loadingView.Get())
        view->Show();
    TermOfUseDialog* dialog = termOfUseDialog.Get();
    if (dialog == nullptr) {
        engine::log::Warning("LoadingSceneManager", "Start() the scene has no terms-of-use dialog");
        OnConsent();
        return;
    }
    // A handle instead of `this`, since the dialog keeps the action and may outlive this
    // component.
    auto self = GetHandleAs<LoadingSceneManager>();
    dialog->OnCompleteAction = [self] {
        if (LoadingSceneManager* manager = self.Get())
            manager->OnConsent();
    };
    dialog->Request();
}

void LoadingSceneManager::OnConsent() {
    // A second consent must not start a second load. After a failed load m_load is still null, so
    // another attempt is possible.
    if (m_load)
        return;
    m_load = engine::Engine::Current().Scenes().LoadSceneAsync(kLobbyScene);
    if (!m_load) {
        engine::log::Error("LoadingSceneManager", "OnConsent() the scene '{}' is not in the build",
                           kLobbyScene);
        return;
    }
    m_load->SetAllowSceneActivation(false);
    engine::StartRoutine(*this, ProgressAnimation());
}

engine::Routine LoadingSceneManager::ProgressAnimation() {
    double timer = 0.0;
    // With steps of 0.25 s the bar shows 0.25, 0.5, 0.75 and 1.0; as 1.0 still passes the test, a
    // fifth step follows, clamped to 1.0.
    while (timer <= kMinimumSeconds) {
        co_await engine::FixedStep();
        timer += static_cast<double>(engine::Time::Get().FixedDeltaTime());
        m_bar = static_cast<float>(std::min(timer / kMinimumSeconds, 1.0));
        if (LoadingViewUI* view = loadingView.Get())
            view->SetProgressView(m_bar);
    }
    m_bar = 1.0f;
    if (LoadingViewUI* view = loadingView.Get())
        view->SetProgressView(1.0f);
    if (m_load)
        m_load->SetAllowSceneActivation(true);
}

} // namespace game
