/*
 * Keeps one roster entry for each character, people found by their network player and bots by
 * their owner number. Spawns go through UpdateData and departures through RemovePlayer or
 * RemoveBot, and these end in NotifyChanged, which redraws the HUD and then calls the listener.
 * Lookups return pointers into the players vector, so such a pointer must not be kept across a
 * call that adds or removes entries.
 */
#include "game/session/RoomPlayersManager.h"

#include "engine/core/ComponentRegistry.h"
#include "engine/net/NetworkObject.h"
#include "game/characters/PlayerCharacterEntity.h"
#include "game/session/FusionManager.h"
#include "game/session/MatchHud.h"
#include "game/session/RoomRandom.h"

#include <algorithm>

namespace game {

QUARRION_REGISTER_COMPONENT(RoomPlayersManager)

PlayerTeam RoomPlayersManager::Player::GetTeam() const {
    const BaseCharacterEntity* character = baseEntity.Get();
    return character != nullptr ? character->GetTeam() : PlayerTeam::None;
}

bool RoomPlayersManager::Player::IsDead() const {
    const BaseCharacterEntity* character = baseEntity.Get();
    return character != nullptr && character->IsDead();
}

RoomPlayersManager::Player* RoomPlayersManager::Self() {
    const engine::net::PlayerId local =
        FusionManager::HasInstance() ? FusionManager::Existing()->LocalPlayer() : engine::net::kNoPlayer;
    // Without a session there is no local player, and bots, whose playerref stays kNoPlayer, must
    // not match.
    if (local == engine::net::kNoPlayer)
        return nullptr;
    for (Player& player : players)
        if (!player.isBot && player.playerref == local)
            return &player;
    return nullptr;
}

// Searches people and bots together and returns the first match in insertion order.
RoomPlayersManager::Player* RoomPlayersManager::GetPlayerByID(int32_t playerRefID) {
    for (Player& player : players)
        if (player.ID == playerRefID)
            return &player;
    return nullptr;
}

// Puts the newcomer on the smaller side: with 2 blue and 3 red the answer is Blue. Equal sides, an
// empty room included, are decided by a random draw.
PlayerTeam RoomPlayersManager::GetNewPlayerTeam() const {
    if (FusionManager::CurrentModeType() != ModeData::ModeType::TeamMatch)
        return PlayerTeam::None;
    int blue = 0;
    int red = 0;
    for (const Player& player : players) {
        // An entry whose character is gone has no team to count.
        if (!player.baseEntity)
            continue;
        const PlayerTeam team = player.GetTeam();
        blue += team == PlayerTeam::Blue ? 1 : 0;
        red += team == PlayerTeam::Red ? 1 : 0;
    }
    if (blue < red)
        return PlayerTeam::Blue;
    if (blue > red)
        return PlayerTeam::Red;
    return RoomRandom::Range(0.0f, 1.0f) > 0.5f ? PlayerTeam::Blue : PlayerTeam::Red;
}

// A refresh replaces the handles and the nick but leaves kills, score and deaths alone, so a
// character spawned again keeps its counters.
void RoomPlayersManager::UpdateData(BaseCharacterEntity& baseCharacter) {
    if (!baseCharacter.IsBot()) {
        auto* human = dynamic_cast<PlayerCharacterEntity*>(&baseCharacter);
        if (human == nullptr)
            return;
        const engine::net::NetworkObject* object = human->Object();
        const engine::net::PlayerId authority =
            object != nullptr ? object->InputAuthority() : engine::net::kNoPlayer;
        Player* entry = nullptr;
        for (Player& player : players)
            if (!player.isBot && player.playerref == authority && authority != engine::net::kNoPlayer) {
                entry = &player;
                break;
            }
        if (entry != nullptr) {
            entry->playerEntity = human->GetHandleAs<PlayerCharacterEntity>();
            entry->baseEntity = human->GetHandleAs<BaseCharacterEntity>();
            entry->nickname = human->GetNick();
        } else {
            Player player;
            player.isBot = false;
            player.nickname = human->GetNick();
            player.playerref = authority;
            // A person's ID is the network player number, so GetPlayerByID also finds the sender
            // of a chat call.
            player.ID = authority;
            player.playerEntity = human->GetHandleAs<PlayerCharacterEntity>();
            player.baseEntity = human->GetHandleAs<BaseCharacterEntity>();
            players.push_back(std::move(player));
        }
    } else {
        Player* entry = GetPlayerByID(baseCharacter.OwnerID());
        // A person who happens to have the same number is not overwritten; the bot gets its own
        // entry instead.
        if (entry != nullptr && entry->isBot) {
            entry->botEntity = baseCharacter.GetHandleAs<BaseCharacterEntity>();
            entry->baseEntity = entry->botEntity;
            entry->nickname = baseCharacter.GetNick();
        } else {
            Player player;
            player.isBot = true;
            player.nickname = baseCharacter.GetNick();
            player.ID = baseCharacter.OwnerID();
            player.botEntity = baseCharacter.GetHandleAs<BaseCharacterEntity>();
            player.baseEntity = player.botEntity;
            players.push_back(std::move(player));
        }
    }
    NotifyChanged();
}

void RoomPlayersManager::RemovePlayer(int32_t id) {
    // The bot test keeps a bot with the same number in the roster.
    std::erase_if(players, [&](const Player& player) { return player.ID == id && !player.isBot; });
    NotifyChanged();
}

void RoomPlayersManager::RemoveBot(const BaseCharacterEntity& botEntity) {
    // Compares the character itself rather than its number, so the bot must still exist when this
    // is called.
    std::erase_if(players, [&](const Player& player) { return player.botEntity.Get() == &botEntity; });
    NotifyChanged();
}

bool RoomPlayersManager::IsAlly(const BaseCharacterEntity* first, const BaseCharacterEntity* second) {
    if (first == nullptr || second == nullptr)
        return false;
    // Outside TeamMatch nobody is an ally. In TeamMatch a character counts as its own ally, so
    // callers that treat the local player differently must test for that first.
    return FusionManager::CurrentModeType() == ModeData::ModeType::TeamMatch &&
           first->GetTeam() == second->GetTeam();
}

bool RoomPlayersManager::IsAllyToMe(const BaseCharacterEntity* entity) {
    const Player* self = Self();
    return self != nullptr && IsAlly(self->baseEntity.Get(), entity);
}

void RoomPlayersManager::NotifyChanged() {
    if (MatchHud* hud = MatchHud::Current()) {
        hud->UpdateLeaderboard();
        hud->UpdateScore();
    }
    // Calling an empty std::function throws, so an unset listener is skipped.
    if (onChanged)
        onChanged();
}

} // namespace game
