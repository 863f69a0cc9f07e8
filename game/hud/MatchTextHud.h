#pragma once
// The match's plain interface: text lines for the clock, the score, the room messages and chat, the
// private line of the player's own kills and the kill feed, and three plain panels: the respawn
// menu ("RespawnButton", "QuitButton"), the end-of-match menu with the result and the rewards
// ("PlayButton", "QuitButton"), the fight's crosshair, weapon bar and scope (CombatHudView), and
// the exit confirmation (ExitMatchDialog: "ExitMatchButton",
// "CancelButton"), opened by Escape. Everything the match tells it can also be reported as lines
// (a headless run prints them).
//
// It builds its own canvas ("HudCanvas") when it wakes, registers itself as the room's MatchHud,
// locks the pointer for mouse look while the play view is up and frees it for the menus.

#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "game/session/MatchHud.h"

#include <deque>
#include <functional>
#include <string>

namespace engine {
class Button;
class GameObject;
class Text;
} // namespace engine

namespace game {

class CombatHudView;
class ExitMatchDialog;

class MatchTextHud : public engine::Component, public MatchHud {
public:
    using Report = std::function<void(const std::string& line)>;
    static constexpr std::size_t kMessageLines = 6;
    static constexpr std::size_t kFeedLines = 5;
    static constexpr double kPrivateSeconds = 2.5;

    // Every HUD event as a plain line (markup removed); none by default.
    static void SetReport(Report report);

    // MatchHud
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
    bool IsChatEnable() const override { return false; }
    void OnClickSendButton() override {}
    bool IsShopOrSettingsOpen() const override { return shopOrSettingsOpen && shopOrSettingsOpen(); }
    bool IsPanelOpen() const override;
    void ShowPauseMenu() override { ShowExitDialog(); }
    void ClearMessages() override;
    void ClearWeaponBar() override;
    void AddWeaponEntry(WeaponEntity& weapon) override;
    void SelectWeaponEntry(int index) override;
    void UnSelectWeaponEntry(int index) override;
    void UpdateAmmo(const WeaponEntity& weapon) override;
    void ShowMaxAmmoAllWeaponEntry() override;
    void UpdateGrenadeAmmo(int grenades) override;
    void ShowHitMarker() override;
    void GetDamage(int damage, glm::vec3 attackerPosition) override;
    void ShowDamageNumber(const BaseCharacterEntity& victim, int damage) override;
    void ClearDamage() override;
    void KickCrosshair(float force) override;
    void SetCrosshairEnemy(bool enemy) override;
    void SetTargetDistance(std::optional<float> metres) override;
    void ShowScope(bool shown, const engine::ResourceRef& scopeSprite) override;
    // The fight's part of the interface (crosshair, weapon bar, scope).
    CombatHudView* Combat() const;

    // Whether the shop or the settings menu is open over the match (none: never).
    std::function<bool()> shopOrSettingsOpen;

    void ShowExitDialog();
    // "mm:ss" of a number of seconds (its minutes and seconds within the hour).
    static std::string FormatTime(int seconds);
    // The visible text of a marked-up line.
    static std::string PlainText(const std::string& markedUp);

    std::string_view TypeName() const override { return "MatchTextHud"; }

protected:
    void Awake() override;
    void Update() override;
    void OnDestroy() override;

private:
    void Build();
    void Say(const std::string& line) const;
    void SetPanel(engine::GameObject* panel, bool shown);
    void RefreshLines(engine::Text* text, const std::deque<std::string>& lines);

    engine::Handle<PlayerCharacterEntity> m_character;
    engine::Handle<engine::GameObject> m_canvas;
    engine::Handle<engine::Text> m_timer;
    engine::Handle<engine::Text> m_score;
    engine::Handle<engine::Text> m_messages;
    engine::Handle<engine::Text> m_private;
    engine::Handle<engine::Text> m_feed;
    engine::Handle<engine::GameObject> m_respawnMenu;
    engine::Handle<engine::Text> m_respawnText;
    engine::Handle<engine::GameObject> m_endMenu;
    engine::Handle<engine::Text> m_endResult;
    engine::Handle<engine::Text> m_endRewards;
    engine::Handle<ExitMatchDialog> m_exitDialog;
    engine::Handle<CombatHudView> m_combat;
    std::deque<std::string> m_messageLines;
    std::deque<std::string> m_feedLines;
    double m_privateUntil = 0.0;
    std::string m_lastRoster;
    int m_lastReportedMinute = -1;
};

} // namespace game
