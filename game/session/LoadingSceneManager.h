#pragma once
// The start scene's controller (build index 0; also where a player comes back to after a room):
// it shows the loading view, asks the terms-of-use dialog for consent (at once when consent was
// given before), then loads the lobby with its activation held back while the bar fills over one
// second of physics steps; the lobby appears no sooner than that, later if the load is slower.

#include "engine/core/AsyncOperation.h"
#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/core/Routine.h"

#include <memory>

namespace game {

class LoadingViewUI;
class TermOfUseDialog;

class LoadingSceneManager : public engine::Component {
public:
    static constexpr const char* kLobbyScene = "LobbyScene";
    static constexpr double kMinimumSeconds = 1.0;

    engine::Handle<LoadingViewUI> loadingView;
    engine::Handle<TermOfUseDialog> termOfUseDialog;

    // The lobby's load, once consent is there (for tests and the headless report).
    bool IsLoadingLobby() const { return static_cast<bool>(m_load); }
    float BarValue() const { return m_bar; }

    void DeclareFields(engine::FieldVisitor& visitor) override;
    std::string_view TypeName() const override { return "LoadingSceneManager"; }

protected:
    void Start() override;

private:
    void OnConsent();
    engine::Routine ProgressAnimation();

    std::shared_ptr<engine::AsyncOperation> m_load;
    float m_bar = 0.0f;
};

} // namespace game
