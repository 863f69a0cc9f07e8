#pragma once
// What the match, the characters and the bots ask of the local player's in-match interface: the
// timer, the score and the scoreboard, the three message views (common room messages and chat, the
// private line of the local player's own kills, the kill feed), the play view and the respawn and
// end-of-match menus with the end-of-match rewards, and the chat. The room scene's interface
// component implements it and registers itself while it lives; without one every call is dropped.

#include "engine/core/Component.h"
#include "engine/core/Handle.h"

#include <string>

namespace game {

class BaseCharacterEntity;
class PlayerCharacterEntity;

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
};

} // namespace game
