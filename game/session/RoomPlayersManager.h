#pragma once
// The room's roster on this peer: one entry per character in the room, people and bots alike, with
// its match counters. It is how the match finds a character by the identifier that kill and damage
// messages carry, how the local player's own entry is found, how a newcomer's team is chosen, and
// what the scoreboard shows. Entries keep insertion order, which decides ties in the end-of-match
// ranking. One per room scene (a second one removes itself). Main thread only.

#include "engine/core/Handle.h"
#include "engine/net/NetTypes.h"
#include "game/Scripts/Util/SceneSingleton.h"
#include "game/session/PlayerTeam.h"

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace game {

class BaseCharacterEntity;
class PlayerCharacterEntity;

class RoomPlayersManager : public SceneSingleton<RoomPlayersManager> {
public:
    struct Player {
        bool isBot = false;
        std::string nickname;
        engine::Handle<PlayerCharacterEntity> playerEntity;       // the human character
        engine::Handle<BaseCharacterEntity> botEntity;            // the bot character
        engine::Handle<BaseCharacterEntity> baseEntity;           // either
        engine::net::PlayerId playerref = engine::net::kNoPlayer; // people only
        int32_t ID = 0;
        int32_t kills = 0;
        int32_t score = 0;
        int32_t deaths = 0;
        int32_t level = 0;
        int32_t experience = 0;

        // The character's team (None without a character).
        PlayerTeam GetTeam() const;
        // The character's dead flag (false without a character).
        bool IsDead() const;
    };

    std::vector<Player> players;

    // The local player's own entry (its playerref is the local player), or null.
    Player* Self();
    Player* GetPlayerByID(int32_t playerRefID);
    PlayerTeam GetNewPlayerTeam() const;
    // Registers or refreshes a character's entry; called when a character is spawned on this peer.
    void UpdateData(BaseCharacterEntity& baseCharacter);
    // A person left the session.
    void RemovePlayer(int32_t id);
    void RemoveBot(const BaseCharacterEntity& botEntity);
    static bool IsAlly(const BaseCharacterEntity* first, const BaseCharacterEntity* second);
    bool IsAllyToMe(const BaseCharacterEntity* entity);

    // Raised after every change of the entries (the scoreboard and the HUD score follow it).
    std::function<void()> onChanged;
    // Refreshes the scoreboard and the HUD score (what every change does).
    void NotifyChanged();

    std::string_view TypeName() const override { return "RoomPlayersManager"; }
};

} // namespace game
