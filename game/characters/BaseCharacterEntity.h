#pragma once
// The part every character shares, people and bots: who it is (the character identifier carried
// by every message that names it: the player number of a person, a bot's own number), its nick and
// team, whether it is dead, and the remote calls that keep every peer's copy alike: the nick, the
// room data a newcomer asks for, death and respawn, and the room message it sends when it enters.
//
// A character's nick and team ride in its spawn record, so every peer (a late joiner too) learns
// them when the character appears. Main thread only.

#include "engine/net/NetworkBehaviour.h"
#include "engine/net/SessionRunner.h"
#include "game/session/PlayerTeam.h"

#include <cstdint>
#include <span>
#include <string>
#include <vector>

namespace game {

class BaseCharacterEntity : public engine::net::NetworkBehaviour {
public:
    int32_t OwnerID = 0;
    std::string _playerNick;
    PlayerTeam team = PlayerTeam::None;
    bool isDead = false;

    virtual bool IsBot() const { return false; }
    const std::string& GetNick() const { return _playerNick; }
    PlayerTeam GetTeam() const { return team; }
    bool IsDead() const { return isDead; }
    // Allies: only in a team match, and only with an equal team (a character is its own ally there).
    bool IsAlly(const BaseCharacterEntity& other) const;
    // The title of the weapon in hand (a localization key as stored), empty without one.
    virtual std::string SelectedWeaponTitle() const { return {}; }

    // The spawn record's payload: the nick and the team.
    static std::vector<std::uint8_t> EncodeSpawnData(const std::string& nick, PlayerTeam team);
    // Reads them from a payload; false (nothing changed) when it is not one.
    bool DecodeSpawnData(std::span<const std::uint8_t> payload);

    // Calls, sent to every peer and run here too.
    void CallDieRPC(int32_t attackerPID);
    void CallRespawnRPC();
    void ShowMessageRpc(const std::string& message);
    // Asks every other peer for its own roster entry (the newcomer's request).
    void UpdateRoomDataRequestRpc();

    void DeclareFields(engine::FieldVisitor& visitor) override;

protected:
    void Awake() override;
    // A death reached this copy (once; the dead flag is already set).
    virtual void OnDied(int32_t attackerPID) { (void)attackerPID; }
    virtual void OnRespawned() {}

private:
    void OnDieRpc(const engine::net::IncomingRpc& rpc);
    void OnRespawnRpc(const engine::net::IncomingRpc& rpc);
    void OnShowMessageRpc(const engine::net::IncomingRpc& rpc);
    void OnRoomDataRequest(const engine::net::IncomingRpc& rpc);
    void OnRoomDataResponse(const engine::net::IncomingRpc& rpc);
    engine::net::RpcResult Send(std::uint16_t call, std::span<const std::uint8_t> payload, bool local);
};

} // namespace game
