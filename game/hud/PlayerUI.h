#pragma once
// The local player's interface in a match room: the play view (health and armour, the weapon bar,
// the clock, the mini-map, the feeds, the crosshair and the touch controls) and three full-screen
// menus that replace it: the pause menu, the respawn menu after the player's death and the
// end-of-match menu; and the chat entry, the hit marker and the exit confirmation. It is the room's
// MatchHud (the match, the characters and the weapons call it through that interface) and the
// room's one PlayerUI (a scene singleton: a second one removes its object).
//
// Set-up (when it wakes): its interface is built under it (GameViewBuilder, RoomMenusBuilder), the
// three menu records are bound by object name under their panels through the scene's
// CollectorScript, the buttons are wired (the touch buttons to the character's actions, the menu
// buttons as below), and it registers as the room's MatchHud.
//
// Screens: play view; pause (the pause button or Escape, again to go back; not over another menu);
// respawn (on the player's death; its button respawns the character); end of the match (its play
// button starts a new game). isPanelOpen is set while one of the three menus is open.
//
// Every event can also be reported as a plain line (markup removed; SetReport): a headless run
// prints them and tests read them ("clock 05:00", "message: ...", "you: ...", "kill: ...",
// "roster: ...", "respawn menu: ...", "end of the match", "rewards: ...", "weapons: ...",
// "you hit Ben for 21", "hit for 21", "the exit dialog is open", "scope up", "the pause menu is
// open"). Main thread only.

#include "engine/core/FieldVisitor.h"
#include "engine/core/GameObject.h"
#include "engine/core/Handle.h"
#include "engine/core/Routine.h"
#include "engine/ui/Button.h"
#include "engine/ui/InputField.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiImage.h"
#include "game/Scripts/Util/SceneSingleton.h"
#include "game/binding/ButtonString.h"
#include "game/binding/GameObjectString.h"
#include "game/binding/ScriptString.h"
#include "game/binding/TextString.h"
#include "game/session/MatchHud.h"
#include "game/ui/PlayerInfoView.h"

#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace game {

class BaseViewUI;
class BattleMessageViewUI;
class CommonMessageViewUI;
class CrossHireUI;
class DamageViewUI;
class ExitMatchDialog;
class GameLeaderboardManager;
class GameViewUI;
class IScoreUpdateView;
class ITimerView;
class MiniMapView;
class PrivateMessageViewUI;
class RespawnViewUI;
class RewardBuilder;
class SettingsMenuUI;
class WeaponBarUI;

class PlayerUI : public SceneSingleton<PlayerUI>, public MatchHud {
public:
    using Report = std::function<void(const std::string& line)>;
    static constexpr float kHitMarkerSeconds = 0.5f;

    // Every HUD event as a plain line (markup removed); none by default.
    static void SetReport(Report report);
    // "mm:ss" of the time span of a number of seconds: two-digit minutes and seconds within the hour
    // (125 gives 02:05, and so does 3725); negative counts show 00:00.
    static std::string FormatTime(int seconds);
    // The visible text of a marked-up line.
    static std::string PlainText(const std::string& markedUp);

    // --- Menu records: each control named by its object, bound under its panel at set-up ---------------
    struct RoomMenuEndData {
        GameObjectString Panel;
        ButtonString quitButton{"QuitButton"};
        ButtonString watchVideoButton{"WatchVideoButton"};
        ButtonString playButton{"PlayButton"};
        GameObjectString playerInfoArea{"PlayerInfoArea"};
        TextString gameResultText{"GameResultText"};
        TextString rewardText{"RewardText"};
        TextString tittleText{"TittleText"};
        ButtonString shopButton{"ShopButton"};
        void DeclareFields(engine::FieldVisitor& visitor);
    };
    struct RoomMenuRespawnData {
        GameObjectString Panel;
        ScriptString<PlayerInfoView> levelbar;
        ButtonString quitButton{"QuitButton"};
        ButtonString settingsButton{"SettingsButton"};
        ButtonString respawnButton{"RespawnButton"};
        TextString roomNameText{"RoomNameText"};
        TextString respawnText{"RespawnText"};
        TextString enemyNameText{"EnemyNameText"};
        GameObjectString enemyCharacterModelArea{"EnemyCharacterModelArea"};
        TextString weaponNameText{"WeaponNameText"};
        GameObjectString enemyWeaponModelArea{"EnemyWeaponModelArea"};
        ButtonString shopButton{"ShopButton"};
        void DeclareFields(engine::FieldVisitor& visitor);
    };
    struct RoomMenuPauseData {
        GameObjectString Panel;
        ScriptString<PlayerInfoView> levelbar;
        ButtonString quitButton{"QuitButton"};
        ButtonString settingsButton{"SettingsButton"};
        ButtonString resumeButton{"ResumeButton"};
        TextString roomNameText{"RoomNameText"};
        ButtonString shopButton{"ShopButton"};
        void DeclareFields(engine::FieldVisitor& visitor);
    };

    // --- Views and panels ----------------------------------------------------------------------------------
    engine::Handle<GameViewUI> gameView;
    engine::Handle<engine::GameObject> pausePanel;
    engine::Handle<RespawnViewUI> respawnMenu;
    engine::Handle<ExitMatchDialog> exitConfirmationsDialog;
    engine::Handle<BaseViewUI> chatView;
    engine::Handle<engine::InputField> chatInputField;
    engine::Handle<MiniMapView> miniMap;
    engine::Handle<RewardBuilder> endMatchRewardBuilder;
    // The lobby's settings menu, hosted in the room (none: the settings buttons are hidden).
    engine::Handle<SettingsMenuUI> settingsMenu;

    // --- Play view controls --------------------------------------------------------------------------------
    engine::Handle<engine::Text> healthText;
    engine::Handle<engine::Slider> healthSlider;
    engine::Handle<engine::Text> armorText;
    engine::Handle<engine::Slider> armorSlider;
    engine::Handle<engine::Text> levelText;
    engine::Handle<engine::Text> expText;
    engine::Handle<engine::Slider> expSlider;
    engine::Handle<engine::Text> grenadeText;
    engine::Handle<engine::Text> targetDistanceText;
    engine::Handle<CrossHireUI> crossHire;
    engine::Handle<WeaponBarUI> weaponBar;
    engine::Handle<engine::GameObject> mobileInput;
    engine::Handle<engine::Button> jumpButton;
    engine::Handle<engine::Button> grenadeButton;
    engine::Handle<engine::Button> aimButton;
    engine::Handle<engine::Button> reloadButton;
    engine::Handle<engine::Button> chatButton;
    engine::Handle<engine::Button> pauseButton;
    engine::Handle<engine::GameObject> uiGroup;
    engine::Handle<engine::GameObject> scopeEnabledGroup;
    engine::Handle<engine::GameObject> scope;
    engine::Handle<engine::UiImage> scopeSprite;

    // --- Feedback ------------------------------------------------------------------------------------------
    engine::Handle<DamageViewUI> damageView;
    engine::Handle<CommonMessageViewUI> commonMessageView;
    engine::Handle<PrivateMessageViewUI> privateMessageView;
    engine::Handle<BattleMessageViewUI> battleMessageView;
    engine::Handle<GameLeaderboardManager> leaderboardManager;

    // --- State ---------------------------------------------------------------------------------------------
    bool isPanelOpen = false;
    float lifeTimeHitMarker = kHitMarkerSeconds;
    std::vector<engine::Handle<engine::Button>> emptySoundButtonList;
    std::string _roomMenuEndPanel = "EndMenu";
    std::string _roomMenuRespawnPanel = "RespawnMenu";
    std::string _roomMenuPausePanel = "PauseMenu";
    std::string _levelbar = "LevelBar";
    RoomMenuEndData roomMenuEndData;
    RoomMenuRespawnData roomMenuRespawnData;
    RoomMenuPauseData roomMenuPauseData;

    // Whether a shop or settings menu is open over the match beside the hosted settings (tests).
    std::function<bool()> shopOrSettingsOpen;

    // --- The two small interfaces' current targets (the view enabled last) ---------------------------------
    void SetTimerView(engine::Component& view); // an ITimerView
    void SetScoreView(engine::Component& view); // an IScoreUpdateView
    ITimerView* TimerView() const;
    IScoreUpdateView* ScoreView() const;

    // --- MatchHud ------------------------------------------------------------------------------------------
    void Init(PlayerCharacterEntity& character) override;
    PlayerCharacterEntity* Character() const override;
    void UpdateTimer(int seconds) override;
    void DisableTimer() override;
    void UpdateScore() override;
    void UpdateLeaderboard() override;
    void ShowCommonMessage(const std::string& text) override;
    void ShowPrivateMessage(const std::string& text) override;
    void ShowBattleMessage(const std::string& text) override;
    void ShowGameView() override;
    void ShowRespawnMenu(const BaseCharacterEntity* killer, bool isGrenadeKill) override;
    void ShowEndMenu() override;
    void ShowEndMatchReward(const EndMatchReward& reward) override;
    bool IsChatEnable() const override;
    void OnClickSendButton() override;
    bool IsShopOrSettingsOpen() const override;
    // A menu, the exit dialog, the settings or the chat entry is up: the character stands still.
    bool IsPanelOpen() const override;
    void ShowPauseMenu() override;
    void ClearMessages() override;
    void ClearWeaponBar() override;
    void AddWeaponEntry(WeaponEntity& weapon) override;
    void SelectWeaponEntry(int index) override;
    void UnSelectWeaponEntry(int index) override;
    void UpdateAmmo(const WeaponEntity& weapon) override;
    void ShowMaxAmmoAllWeaponEntry() override;
    void UpdateGrenadeAmmo(int grenades) override;
    void ShowHitMarker() override { hitMarkerEnable(); }
    void GetDamage(int damage, glm::vec3 attackerPosition) override;
    void ShowDamageNumber(const BaseCharacterEntity& victim, int damage) override;
    void ClearDamage() override;
    void KickCrosshair(float force) override;
    void SetCrosshairEnemy(bool enemy) override;
    void SetTargetDistance(std::optional<float> metres) override;
    void ShowScope(bool shown, const engine::ResourceRef& scopeSprite) override;

    // --- The rest of the design's operations
    // ---------------------------------------------------------------- The selected entry's ammunition from
    // the character's selected weapon.
    void UpdateAmmo();
    void UpdateLevel();
    void UpdateExp();
    void GetDamage(int damage);
    void hitMarkerEnable();
    void OnClickPlayButton();
    void OnClickChatButton();
    void OnClickWatchVideoButton();
    void OnClickSettingsButton();
    void OnClickRespawnButton();
    void OnClickResumeButton();
    void ShowExitDialog();
    // The scoreboard over the play view while the scoreboard key is held (always with a menu).
    void ShowScoreboard(bool shown);

    // What is on screen (tests read it).
    bool IsHitMarkerShown() const;
    bool IsCrosshairEnemy() const;
    bool IsScopeShown() const;
    bool IsPauseMenuShown() const;
    bool IsRespawnMenuShown() const;
    bool IsEndMenuShown() const;
    bool IsGameViewShown() const;
    bool IsTouchControlsShown() const;
    // The weapon bar as one line: "1 Combat Knife   [2 Viper P9 12/48]   ...   Grenade 1".
    std::string WeaponBarText() const;

    void DeclareFields(engine::FieldVisitor& visitor) override;
    std::string_view TypeName() const override { return "PlayerUI"; }

protected:
    void Initialize() override;
    void Update() override;
    void LateUpdate() override;
    void OnDestroy() override;

private:
    void Build();
    void BindMenus();
    void WireButtons();
    void Say(const std::string& line) const;
    void ResetIdleTimer() const;
    void SetPanel(engine::GameObject* panel, bool shown);
    void SetMiniMap(bool shown);
    void ReportWeaponBar(bool report);
    void SetScoped(bool scoped);
    void UpdateVitals();
    void UpdateTouchControls();
    void HandleBackKey();
    std::string RoomName() const;
    engine::Routine HitMarkerRoutine();
    engine::GameObject* HitMarkerObject() const;

    engine::Handle<PlayerCharacterEntity> _character;
    engine::Handle<engine::Component> timerView;
    engine::Handle<engine::Component> scoreView;
    engine::RoutineHandle _hitMarkerCoroutine;
    bool m_scoped = false;
    bool m_crosshairEnemy = false;
    bool m_timerDisabled = false;
    bool m_scoreboardHeld = false;
    int m_grenades = 0;
    int m_lastReportedMinute = -1;
    std::string m_lastRoster;
    std::string m_lastBar;
    std::string m_lastTime; // the clock as last shown, for a timer view that comes up
    // Escape belongs to what was open when the frame began (it closes itself on that key).
    bool m_dialogUpLastFrame = false;
    bool m_settingsUpLastFrame = false;
    bool m_chatUpLastFrame = false;

    friend class GameViewBuilder;
    friend class RoomMenusBuilder;
};

} // namespace game
