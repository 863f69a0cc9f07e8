#pragma once
// The lobby's controller. When the lobby starts (and when the connection-failed view's reconnect
// asks for it) it runs the lobby entry in its order: the cursor shown; on the first entry of this
// run, the starting currencies on the very first run ever; one launch counted, the purchase records
// read back, the lobby music, the default equipment in empty slots, the reward box, the game
// services, the level-up check; the main menu shown; the translation document read. A join that
// failed or a room that was lost before shows the connection-failed view with its cause.
//
// Its buttons: battle joins the room of the map and mode chosen in the map menu (a shared session
// named after them, the map's capacity); the others open the lobby's menus and views. The back key
// opens the exit dialog unless a dialog or menu is showing. One per lobby scene.

#include "engine/core/Handle.h"
#include "engine/core/Routine.h"
#include "engine/ui/Button.h"
#include "game/Scripts/Util/SceneSingleton.h"

#include <string>

namespace engine {
class GameObject;
}
namespace engine::net {
struct StartGameResult;
}

namespace game {

class ConnectionFailedViewUI;
class ExitGameDialog;
class LoadingViewUI;
class RewardBoxEntity;
class RewardLevelDialog;
class SettingsMenuUI;

class LobbySceneManager : public SceneSingleton<LobbySceneManager> {
public:
    static constexpr const char* kSharedPictureName = "shared img.png";
    static constexpr const char* kSharePicture = "ShareImage";

    engine::Handle<engine::GameObject> blackBackground;
    engine::Handle<RewardLevelDialog> rewardLevelDialog;
    engine::Handle<ExitGameDialog> exitDialog;
    engine::Handle<LoadingViewUI> loadingView;
    engine::Handle<ConnectionFailedViewUI> connectionFailedView;
    engine::Handle<engine::GameObject> mainMenu;
    engine::Handle<SettingsMenuUI> settingsMenu;
    engine::Handle<RewardBoxEntity> rewardBox;
    // The main menu's buttons.
    engine::Handle<engine::Button> battleButton;
    engine::Handle<engine::Button> mapButton;
    engine::Handle<engine::Button> profileButton;
    engine::Handle<engine::Button> settingsButton;
    engine::Handle<engine::Button> rewardsButton;
    engine::Handle<engine::Button> achievementsButton;
    engine::Handle<engine::Button> leaderboardButton;
    engine::Handle<engine::Button> exitButton;
    engine::Handle<engine::Button> shareButton;

    // Read and written by the lobby's menus.
    bool IsAnyPanelOpen = false;

    void StartLobby();
    void RunGame();
    void RunTestGame();
    void JoinGame();
    void JoinGameAsync();
    void CheckRewardLevel();
    void OnClickShareButton();
    void OnClickRateButton();
    void OnClickAchievmentsButton();
    void OnClickLeaderboardButton();
    engine::Routine LoadInterstitialCoroutine(double second);

    // A join is under way (the battle button was pressed and its room has not opened or failed).
    bool IsJoining() const { return m_joining; }
    // The lobby entry has run (StartLobby) at least once in this scene.
    bool HasStarted() const { return m_started; }

    void DeclareFields(engine::FieldVisitor& visitor) override;
    std::string_view TypeName() const override { return "LobbySceneManager"; }

protected:
    void Initialize() override;
    void Start() override;
    void Update() override;
    void LateUpdate() override;
    void OnDestroy() override;

private:
    void DefaulInitialization();
    void WireButtons();
    // The black background, the level-up dialog, the exit dialog, the settings or the shop is up.
    bool IsPanelShowing() const;
    void OnJoinFinished(const engine::net::StartGameResult& result);
    void ShowFailure(const std::string& causeKey, const std::string& detail);
    engine::Routine WriteSharedPicture();
    engine::Routine WatchPanels();

    bool m_wired = false;
    bool m_joining = false;
    bool m_started = false;
    bool m_firstFrameReported = false;
    bool m_panelShownLastFrame = false;
};

} // namespace game
