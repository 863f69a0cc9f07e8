#pragma once
// What the match, the characters and the bots ask of the local player's in-match interface: the
// timer, the score and the scoreboard, the three message views (common room messages and chat, the
// private line of the local player's own kills, the kill feed), the play view and the respawn and
// end-of-match menus with the end-of-match rewards, and the chat. The room scene's interface
// component implements it and registers itself while it lives; without one every call is dropped.

#include "engine/core/Component.h"
#include "engine/core/FieldVisitor.h"
#include "engine/core/Handle.h"

#include <glm/vec3.hpp>
#include <optional>
#include <string>

namespace game {

class BaseCharacterEntity;
class PlayerCharacterEntity;
class WeaponEntity;

class MatchHud {
public:
    // The end-of-match rewards as the reward panel shows them: each line with its amount when shown.
    struct EndMatchReward {
        int gold = 0;
        int diamonds = 0;
        int experience = 0;
        bool showGold = false;
        bool showDiamonds = false;
        bool showExperience = false;
    };

    virtual ~MatchHud() = default;

    // The registered interface of the room, or null.
    static MatchHud* Current();
    // Called by the implementing component while it lives (Awake/OnDestroy).
    static void Register(engine::Component& hud);
    static void Unregister(engine::Component& hud);

    virtual void Init(PlayerCharacterEntity& character) = 0;
    // The local character, or null.
    virtual PlayerCharacterEntity* Character() const = 0;

    virtual void UpdateTimer(int seconds) = 0;
    virtual void DisableTimer() = 0;
    virtual void UpdateScore() = 0;
    virtual void UpdateLeaderboard() = 0;

    virtual void ShowCommonMessage(const std::string& text) = 0;
    virtual void ShowPrivateMessage(const std::string& text) = 0;
    virtual void ShowBattleMessage(const std::string& text) = 0;

    virtual void ShowGameView() = 0;
    virtual void ShowRespawnMenu(const BaseCharacterEntity* killer, bool isGrenadeKill) = 0;
    virtual void ShowEndMenu() = 0;
    virtual void ShowEndMatchReward(const EndMatchReward& reward) = 0;

    virtual bool IsChatEnable() const = 0;
    virtual void OnClickSendButton() = 0;
    // The shop or the settings menu is open (time spent there is not idle time).
    virtual bool IsShopOrSettingsOpen() const = 0;
    // A full-screen menu (pause, respawn, end of the match) is open: the character stands still.
    virtual bool IsPanelOpen() const = 0;
    virtual void ShowPauseMenu() = 0;
    // The private and battle message views emptied (a respawn).
    virtual void ClearMessages() = 0;

    // The weapon bar: emptied when the equipment is rebuilt, one entry per weapon in slot order.
    virtual void ClearWeaponBar() = 0;
    virtual void AddWeaponEntry(WeaponEntity& weapon) = 0;
    virtual void SelectWeaponEntry(int index) = 0;
    virtual void UnSelectWeaponEntry(int index) = 0;
    // The ammunition shown for one weapon, or for every weapon (full after a refill).
    virtual void UpdateAmmo(const WeaponEntity& weapon) = 0;
    virtual void ShowMaxAmmoAllWeaponEntry() = 0;
    virtual void UpdateGrenadeAmmo(int grenades) = 0;

    // Feedback: the hit marker, the damage the local player takes (with where it came from) and
    // deals (a number above the victim).
    virtual void ShowHitMarker() = 0;
    virtual void GetDamage(int damage, glm::vec3 attackerPosition) = 0;
    virtual void ShowDamageNumber(const BaseCharacterEntity& victim, int damage) = 0;
    virtual void ClearDamage() = 0;
    // The crosshair: kicked outward by a shot; red over an enemy; the distance label beyond reach.
    virtual void KickCrosshair(float force) = 0;
    virtual void SetCrosshairEnemy(bool enemy) = 0;
    virtual void SetTargetDistance(std::optional<float> metres) = 0;
    // The sniper scope overlay (shown with the weapon's scope picture, hiding the bar and the HUD).
    virtual void ShowScope(bool shown, const engine::ResourceRef& scopeSprite) = 0;
};

} // namespace game
