/*
 * Runs the lobby scene: sets it up on entry, connects its buttons to menus and dialogs, and takes
 * the player into a room. Start wires the buttons once and calls StartLobby, which the
 * connection-failed view can call again to reconnect. A join stores the chosen map and mode in
 * FusionManager, shows the loading view and hands over to JoinGameAsync; its result comes back to
 * OnJoinFinished, and failures end in ShowFailure. m_joining blocks the battle button in the
 * meantime. WatchPanels and Update together decide when the back key opens the exit dialog.
 */
#include "game/session/LobbySceneManager.h"

#include "engine/core/ComponentRegistry.h"
#include "engine/core/Engine.h"
#include "engine/core/FieldVisitor.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/input/Input.h"
#include "engine/net/StartGameArgs.h"
#include "engine/render/Image.h"
#include "game/Scripts/Localization/LocalizationManager.h"
#include "game/Scripts/Manager/ArmorManager.h"
#include "game/Scripts/Manager/CurrencyManager.h"
#include "game/Scripts/Manager/GooglePlayGameManager.h"
#include "game/Scripts/Manager/LaunchManager.h"
#include "game/Scripts/Manager/LinksManager.h"
#include "game/Scripts/Manager/PlayerManager.h"
#include "game/Scripts/Manager/WeaponManager.h"
#include "game/Scripts/Util/CursorUtil.h"
#include "game/audio/AudioManager.h"
#include "game/data/GameSettings.h"
#include "game/persistence/PersistentData.h"
#include "game/persistence/SaveManager.h"
#include "game/session/FusionManager.h"
#include "game/ui/AchievementsMenuUI.h"
#include "game/ui/ConnectionFailedViewUI.h"
#include "game/ui/ExitGameDialog.h"
#include "game/ui/LoadingViewUI.h"
#include "game/ui/LuckyBoxUI.h"
#include "game/ui/MapEntry.h"
#include "game/ui/MapMenuUI.h"
#include "game/ui/ModeEntry.h"
#include "game/ui/ProfileMenuUI.h"
#include "game/ui/RewardBoxEntity.h"
#include "game/ui/RewardLevelDialog.h"
#include "game/ui/RewardViewUI.h"
#include "game/ui/SettingsMenuUI.h"

#include <cstddef>
#include <span>

namespace game {

QUARRION_REGISTER_COMPONENT(LobbySceneManager)

namespace {
constexpr const char* kChannel = "LobbySceneManager";

// A missing object counts as not showing. The test is on the hierarchy, so a panel that is active
// under an inactive parent does not count either.
bool Showing(const engine::GameObject* object) {
    return object != nullptr && object->ActiveInHierarchy();
}

template <class View> bool Showing(const engine::Handle<View>& view) {
    const View* v = view.Get();
    return v != nullptr && v->GetGameObject().ActiveInHierarchy();
}

} // namespace

void LobbySceneManager::DeclareFields(engine::FieldVisitor& visitor) {
    visitor.Field("blackBackground", blackBackground);
    visitor.Field("rewardLevelDialog", rewardLevelDialog);
    visitor.Field("exitDialog", exitDialog);
    visitor.Field("loadingView", loadingView);
    visitor.Field("connectionFailedView", connectionFailedView);
    visitor.Field("mainMenu", mainMenu);
    visitor.Field("settingsMenu", settingsMenu);
    visitor.Field("rewardBox", rewardBox);
    visitor.Field("battleButton", battleButton);
    visitor.Field("mapButton", mapButton);
    visitor.Field("profileButton", profileButton);
    visitor.Field("settingsButton", settingsButton);
    visitor.Field("rewardsButton", rewardsButton);
    visitor.Field("achievementsButton", achievementsButton);
    visitor.Field("leaderboardButton", leaderboardButton);
    visitor.Field("exitButton", exitButton);
    visitor.Field("shareButton", shareButton);
}

void LobbySceneManager::Initialize() {
    auto self = GetHandleAs<LobbySceneManager>();
    // The action is static and not tied to this scene, so it captures a handle that turns null
    // with the lobby, and OnDestroy clears it.
    ConnectionFailedViewUI::reconnectAction = [self] {
        if (LobbySceneManager* lobby = self.Get())
            lobby->StartLobby();
    };
}

void LobbySceneManager::OnDestroy() {
    ConnectionFailedViewUI::reconnectAction = {};
}

// Work that must happen once per lobby object belongs here and not in StartLobby, which runs again
// on every reconnect.
void LobbySceneManager::Start() {
    WireButtons();
    engine::StartRoutine(*this, WatchPanels());
    StartLobby();
}

void LobbySceneManager::WireButtons() {
    // A second pass would add a second listener to each button, and one click would then run its
    // action twice.
    if (m_wired)
        return;
    m_wired = true;
    auto self = GetHandleAs<LobbySceneManager>();
    // Connects one button and skips it when the scene has none. The listener copies the action and
    // holds the lobby by handle, so a click after the lobby is gone does nothing.
    auto on = [&](const engine::Handle<engine::Button>& button, auto action) {
        if (engine::Button* b = button.Get())
            b->onClick.AddListener([self, action] {
                if (LobbySceneManager* lobby = self.Get())
                    action(*lobby);
            });
    };
    on(battleButton, [](LobbySceneManager& lobby) { lobby.RunGame(); });
    // Menus reached through an accessor are looked up at the click and not while wiring, so they
    // need not exist yet when the lobby starts.
    on(mapButton, [](LobbySceneManager&) {
        if (MapMenuUI* menu = MapMenuUI::Singleton())
            menu->Show();
    });
    on(profileButton, [](LobbySceneManager&) {
        if (ProfileMenuUI* menu = ProfileMenuUI::Instance())
            menu->Show();
    });
    on(settingsButton, [](LobbySceneManager& lobby) {
        if (SettingsMenuUI* menu = lobby.settingsMenu.Get())
            menu->Show();
    });
    on(rewardsButton, [](LobbySceneManager&) {
        if (RewardViewUI* view = RewardViewUI::Instance())
            view->Show();
    });
    on(achievementsButton, [](LobbySceneManager& lobby) { lobby.OnClickAchievmentsButton(); });
    on(leaderboardButton, [](LobbySceneManager& lobby) { lobby.OnClickLeaderboardButton(); });
    on(shareButton, [](LobbySceneManager& lobby) { lobby.OnClickShareButton(); });
    on(exitButton, [](LobbySceneManager& lobby) {
        if (ExitGameDialog* dialog = lobby.exitDialog.Get())
            dialog->Show();
    });
}

// --- Entering the lobby -----------------------------------------------------------------------------

void LobbySceneManager::StartLobby() {
    m_started = true;
    // Frees the battle button again when the lobby is re-entered after a join that did not
    // succeed.
    m_joining = false;
    CursorUtil::Show();
    // Asked before DefaulInitialization calls AddLaunchAmount, so both questions see the launch
    // state as it was on entry.
    if (LaunchManager::IsGameLaunch() && LaunchManager::IsFirstLaunch()) {
        CurrencyManager::InitDefaultCurrency();
        engine::log::Info(kChannel, "StartLobby() first run: the starting currencies");
    }
    DefaulInitialization();
    if (LoadingViewUI* view = loadingView.Get())
        view->Hide();
    if (engine::GameObject* menu = mainMenu.Get())
        menu->SetActive(true);
    LocalizationManager::Read(LocalizationManager::kResourceName);
    // Comes last, when the loading view is hidden and the texts are read, so the message appears
    // over a finished lobby. Taking the failure empties it, so the next entry does not show it
    // again.
    if (auto failure = FusionManager::TakeFailure())
        ShowFailure(failure->causeKey, failure->detail);
}

// Runs on every StartLobby, reconnects included, so whatever is added here has to bear being
// repeated within one scene.
void LobbySceneManager::DefaulInitialization() {
    LaunchManager::AddLaunchAmount();
    SaveManager::LoadGamePurchases();
    if (AudioManager* audio = AudioManager::Instance())
        audio->PlayMusic(audio->lobbyBackgroundMusic);
    WeaponManager::InitPlayerDefaultWeapons();
    ArmorManager::InitPlayerDefaultArmors();
    if (RewardBoxEntity* box = rewardBox.Get())
        box->Launch();
    LuckyBoxUI::Instance(); // the lucky box button opens the view it binds
    GooglePlayGameManager::Launch();
    CheckRewardLevel();
}

// Level 7 now and 5 before the match gives SetReward(7, 2), one dialog for both levels. An
// unchanged or lower level shows nothing.
void LobbySceneManager::CheckRewardLevel() {
    const int level = PlayerManager::GetLevel();
    const int difference = level - PlayerManager::GetLastLevelBeforeMatch();
    if (difference > 0)
        if (RewardLevelDialog* dialog = rewardLevelDialog.Get())
            dialog->SetReward(level, difference);
}

// --- Into a room ----------------------------------------------------------------------------------------

void LobbySceneManager::RunGame() {
    // Ignores further clicks while a join is under way; JoinGameAsync sets the flag, and a failed
    // join or StartLobby clears it.
    if (m_joining)
        return;
    MapMenuUI* menu = MapMenuUI::Singleton();
    const MapEntry* map = menu != nullptr ? menu->selectMapEntry.Get() : nullptr;
    const ModeEntry* mode = menu != nullptr ? menu->selectModeEntry.Get() : nullptr;
    // Covers a missing menu, no selection, and a selected entry without data. Nothing has been
    // stored or shown by then, so the lobby stays as it was.
    if (map == nullptr || mode == nullptr || !map->Data() || !mode->Data()) {
        engine::log::Warning(kChannel, "RunGame() no map or mode is chosen");
        return;
    }
    // JoinGameAsync takes no arguments and reads the map and mode from FusionManager, so both must
    // be stored before it is called.
    FusionManager::CurrentMapData = map->Data();
    FusionManager::SetCurrentModeData(mode->Data());
    // Shown before the join starts: JoinGameAsync can fail at once and hide this view, and showing
    // it afterwards would leave it up with the failure message.
    if (LoadingViewUI* view = loadingView.Get())
        view->Show();
    if (AudioManager* audio = AudioManager::Instance())
        audio->PlayButtonSound(ButtonType::battleButton);
    JoinGameAsync();
}

// Takes the same way into a room as RunGame, but with the map and mode from the game settings
// instead of the map menu's selection.
void LobbySceneManager::RunTestGame() {
    const GameSettings& settings = GameSettings::Instance();
    if (!settings.testMapData || !settings.testModeData) {
        engine::log::Warning(kChannel, "RunTestGame() the settings name no test map and mode");
        return;
    }
    FusionManager::CurrentMapData = settings.testMapData;
    FusionManager::SetCurrentModeData(settings.testModeData);
    if (LoadingViewUI* view = loadingView.Get())
        view->Show();
    if (AudioManager* audio = AudioManager::Instance())
        audio->PlayButtonSound(ButtonType::battleButton);
    JoinGameAsync();
}

void LobbySceneManager::JoinGame() {
    JoinGameAsync();
}

void LobbySceneManager::JoinGameAsync() {
    const auto& map = FusionManager::CurrentMapData;
    const auto& mode = FusionManager::CurrentModeData();
    FusionManager* fusion = FusionManager::Instance();
    if (!map || !mode || fusion == nullptr) {
        engine::log::Error(kChannel, "JoinGameAsync() no map or mode to join");
        ShowFailure("connectionFailedUnknownMap", "no map or mode");
        return;
    }
    // Set before JoinRoom, so that a result delivered during that call can clear it and is not
    // overwritten afterwards.
    m_joining = true;
    // The result may arrive when the lobby has already been unloaded; the handle is then null and
    // the result is dropped.
    auto self = GetHandleAs<LobbySceneManager>();
    fusion->JoinRoom(*map, *mode, [self](const engine::net::StartGameResult& result) {
        if (LobbySceneManager* lobby = self.Get())
            lobby->OnJoinFinished(result);
    });
}

void LobbySceneManager::OnJoinFinished(const engine::net::StartGameResult& result) {
    // m_joining stays set on success, so the battle button cannot start a second join while the
    // map scene is loading.
    if (result.ok)
        return; // the session loads the map scene
    m_joining = false;
    engine::log::Error(kChannel, "JoinGameAsync() the room could not be joined: {}", result.error);
    // Removes the runner of the failed join, so the next attempt starts without one.
    if (FusionManager* fusion = FusionManager::Existing())
        fusion->CancelJoin();
    ShowFailure(FusionManager::FailureKeyFor(result.error), result.error);
}

// The player sees the text for `causeKey`; `detail` goes into the log when the scene has no view
// to show.
void LobbySceneManager::ShowFailure(const std::string& causeKey, const std::string& detail) {
    if (LoadingViewUI* view = loadingView.Get())
        view->Hide();
    ConnectionFailedViewUI* failed = connectionFailedView.Get();
    if (failed == nullptr) {
        engine::log::Warning(kChannel, "ShowFailure() no connection-failed view for: {}", detail);
        return;
    }
    failed->Show(causeKey); // shown in the current language, and again when it changes
}

// --- The lobby's other buttons -------------------------------------------------------------------------

void LobbySceneManager::OnClickShareButton() {
    engine::StartRoutine(*this, WriteSharedPicture());
}

engine::Routine LobbySceneManager::WriteSharedPicture() {
    auto bytes = engine::Engine::Current().GetResources().LoadBytes(kSharePicture, {".png", ""});
    // Puts reading the picture and decoding and writing it into separate frames, so that one frame
    // does not carry all the work.
    co_await engine::NextFrame();
    if (!bytes) {
        engine::log::Warning(kChannel, "OnClickShareButton() the picture '{}' is missing", kSharePicture);
        co_return;
    }
    auto picture = engine::Image::Decode(std::as_bytes(std::span(*bytes)));
    const auto file = PersistentData::TemporaryCacheFolder() / kSharedPictureName;
    // SavePng is reached only when decoding worked; a picture that cannot be decoded and a file
    // that cannot be written end in the same warning.
    if (!picture || !picture->SavePng(file))
        engine::log::Warning(kChannel, "OnClickShareButton() the picture could not be written to {}",
                             file.string());
}

void LobbySceneManager::OnClickRateButton() {
    LinksManager::OpenStorePage();
}

void LobbySceneManager::OnClickAchievmentsButton() {
    if (AchievementsMenuUI* menu = AchievementsMenuUI::Instance())
        menu->Show();
}

void LobbySceneManager::OnClickLeaderboardButton() {
    engine::log::Info(kChannel,
                      "OnClickLeaderboardButton() the leaderboard view is not part of this build yet");
}

engine::Routine LobbySceneManager::LoadInterstitialCoroutine(double second) {
    co_await engine::WaitForSeconds(second);
    if (LoadingViewUI* view = loadingView.Get())
        view->Hide();
    if (engine::GameObject* menu = mainMenu.Get())
        menu->SetActive(true);
}

// --- Every frame ---------------------------------------------------------------------------------------

engine::Routine LobbySceneManager::WatchPanels() {
    // After the frame's interface events (clicks open menus while the frame is drawn): a back key
    // that closes one of these next frame does not also open the exit dialog.
    while (true) {
        co_await engine::EndOfFrame();
        m_panelShownLastFrame = IsPanelShowing();
    }
}

void LobbySceneManager::LateUpdate() {
    // Waits for StartLobby and then logs once per lobby object; a reconnect does not log it again.
    if (m_started && !m_firstFrameReported) {
        m_firstFrameReported = true;
        engine::log::Info(kChannel, "the lobby's first frame");
    }
}

// isShopShown is a hook that may be unset, so it is tested before it is called; unset counts as no
// shop showing.
bool LobbySceneManager::IsPanelShowing() const {
    return Showing(blackBackground.Get()) || Showing(rewardLevelDialog) || Showing(exitDialog) ||
           Showing(settingsMenu) || (SettingsMenuUI::isShopShown && SettingsMenuUI::isShopShown());
}

void LobbySceneManager::Update() {
    // Both panel tests are needed. If the settings menu is open at the end of frame 10 and Escape
    // closes it in frame 11 before this runs, IsPanelShowing is already false, but
    // m_panelShownLastFrame is still true and the exit dialog stays shut. The end of frame 11
    // records false, so a press in frame 12 opens the dialog.
    if (!engine::Input::GetKeyDown(engine::Key::Escape) || IsPanelShowing() || m_panelShownLastFrame)
        return;
    if (ExitGameDialog* dialog = exitDialog.Get())
        dialog->Show();
}

} // namespace game
