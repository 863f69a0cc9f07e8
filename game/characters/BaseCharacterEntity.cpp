#include "game/characters/BaseCharacterEntity.h"

#include "engine/core/FieldVisitor.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/net/NetworkObject.h"
#include "engine/net/RpcArgsReader.h"
#include "engine/net/RpcArgsWriter.h"
#include "game/characters/CharacterCalls.h"
#include "game/data/ModeData.h"
#include "game/session/FusionManager.h"
#include "game/session/RemoteText.h"
#include "game/session/RoomPlayersManager.h"
#include "game/session/RoomSceneManager.h"

namespace game {
namespace {
constexpr const char* kChannel = "BaseCharacterEntity";
} // namespace

bool BaseCharacterEntity::IsAlly(const BaseCharacterEntity& other) const {
    return FusionManager::CurrentModeType() == ModeData::ModeType::TeamMatch && team == other.team;
}

std::vector<std::uint8_t> BaseCharacterEntity::EncodeSpawnData(const std::string& nick, PlayerTeam team) {
    engine::net::RpcArgsWriter args;
    args.String(RemoteText::Clean(nick, RemoteText::kMaxNick)).Int(static_cast<std::int32_t>(team));
    return args.Take();
}

bool BaseCharacterEntity::DecodeSpawnData(std::span<const std::uint8_t> payload) {
    engine::net::RpcArgsReader args(payload);
    const std::string nick = args.String();
    const std::int32_t teamValue = args.Int();
    if (!args.Ok() || teamValue < 0 || teamValue > static_cast<std::int32_t>(PlayerTeam::Red)) {
        engine::log::Warning(kChannel, "a character's spawn record is not readable");
        return false;
    }
    _playerNick = RemoteText::Clean(nick, RemoteText::kMaxNick);
    team = static_cast<PlayerTeam>(teamValue);
    return true;
}

void BaseCharacterEntity::DeclareFields(engine::FieldVisitor& visitor) {
    visitor.Field("OwnerID", OwnerID);
    visitor.Field("_playerNick", _playerNick);
    visitor.Field("team", team);
    visitor.Field("isDead", isDead);
}

void BaseCharacterEntity::Awake() {
    auto* object = GetGameObject().GetComponent<engine::net::NetworkObject>();
    if (object == nullptr)
        return;
    auto self = GetHandleAs<BaseCharacterEntity>();
    auto bind = [&](std::uint16_t call,
                    void (BaseCharacterEntity::*handler)(const engine::net::IncomingRpc&)) {
        object->SetRpcHandler(call, [self, handler](const engine::net::IncomingRpc& rpc) {
            if (BaseCharacterEntity* character = self.Get())
                (character->*handler)(rpc);
        });
    };
    bind(CharacterCalls::CallDieRPC, &BaseCharacterEntity::OnDieRpc);
    bind(CharacterCalls::CallRespawnRPC, &BaseCharacterEntity::OnRespawnRpc);
    bind(CharacterCalls::ShowMessageRpc, &BaseCharacterEntity::OnShowMessageRpc);
    bind(CharacterCalls::UpdateRoomDataRequestRpc, &BaseCharacterEntity::OnRoomDataRequest);
    bind(CharacterCalls::UpdateRoomDataResponseRpc, &BaseCharacterEntity::OnRoomDataResponse);
}

engine::net::RpcResult BaseCharacterEntity::Send(std::uint16_t call, std::span<const std::uint8_t> payload,
                                                 bool local) {
    auto* object = GetGameObject().GetComponent<engine::net::NetworkObject>();
    if (object == nullptr)
        return engine::net::RpcResult::NotSent;
    return object->SendRpc(call, payload, engine::net::RpcTarget::All(), local);
}

void BaseCharacterEntity::CallDieRPC(int32_t attackerPID) {
    engine::net::RpcArgsWriter args;
    args.Int(attackerPID);
    Send(CharacterCalls::CallDieRPC, args.Bytes(), true);
}

void BaseCharacterEntity::CallRespawnRPC() {
    Send(CharacterCalls::CallRespawnRPC, {}, true);
}

void BaseCharacterEntity::ShowMessageRpc(const std::string& message) {
    engine::net::RpcArgsWriter args;
    args.String(RemoteText::Clean(message, RemoteText::kMaxMessage));
    Send(CharacterCalls::ShowMessageRpc, args.Bytes(), true);
}

void BaseCharacterEntity::UpdateRoomDataRequestRpc() {
    Send(CharacterCalls::UpdateRoomDataRequestRpc, {}, false);
}

void BaseCharacterEntity::OnDieRpc(const engine::net::IncomingRpc& rpc) {
    engine::net::RpcArgsReader args(rpc.payload);
    const std::int32_t attacker = args.Int();
    if (!args.Ok() || isDead)
        return; // calls of different senders interleave: a character dies once
    isDead = true;
    if (RoomSceneManager* room = RoomSceneManager::Instance())
        room->KillEvent(attacker, OwnerID, false);
    OnDied(attacker);
}

void BaseCharacterEntity::OnRespawnRpc(const engine::net::IncomingRpc&) {
    isDead = false;
    GetGameObject().SetActive(true);
    OnRespawned();
}

void BaseCharacterEntity::OnShowMessageRpc(const engine::net::IncomingRpc& rpc) {
    engine::net::RpcArgsReader args(rpc.payload);
    const std::string message = args.String();
    if (!args.Ok())
        return;
    if (RoomSceneManager* room = RoomSceneManager::Instance())
        room->ShowMessage(RemoteText::Message(message));
}

void BaseCharacterEntity::OnRoomDataRequest(const engine::net::IncomingRpc& rpc) {
    if (rpc.local)
        return;
    RoomPlayersManager* roster = RoomPlayersManager::Instance();
    const RoomPlayersManager::Player* self = roster != nullptr ? roster->Self() : nullptr;
    if (self == nullptr)
        return;
    engine::net::RpcArgsWriter args;
    args.Int(self->ID).Int(self->kills).Int(self->deaths).String(self->nickname).Int(self->score);
    Send(CharacterCalls::UpdateRoomDataResponseRpc, args.Bytes(), false);
}

void BaseCharacterEntity::OnRoomDataResponse(const engine::net::IncomingRpc& rpc) {
    engine::net::RpcArgsReader args(rpc.payload);
    const std::int32_t id = args.Int();
    const std::int32_t kills = args.Int();
    const std::int32_t deaths = args.Int();
    const std::string nick = args.String();
    const std::int32_t score = args.Int();
    if (!args.Ok() || rpc.local)
        return;
    // A peer speaks for its own player only.
    if (id != rpc.sender) {
        engine::log::Warning(kChannel, "player {} answered room data for player {}: ignored", rpc.sender, id);
        return;
    }
    RoomPlayersManager* roster = RoomPlayersManager::Instance();
    RoomPlayersManager::Player* entry = roster != nullptr ? roster->GetPlayerByID(id) : nullptr;
    if (entry == nullptr)
        return;
    entry->nickname = RemoteText::Clean(nick, RemoteText::kMaxNick);
    entry->score = score;
    entry->deaths = deaths;
    entry->kills = kills;
    roster->NotifyChanged();
}

} // namespace game
