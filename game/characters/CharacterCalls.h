#pragma once
// The remote calls of a character, numbered within the character's behaviour (the call table
// "PlayerCharacterEntity") in declaration order, as game/session/MESSAGES.md lists them with their
// arguments, senders and checks. Bots continue the numbering from 36.

#include <cstdint>
#include <string_view>

namespace game::CharacterCalls {

inline constexpr std::string_view kBehaviour = "PlayerCharacterEntity";

inline constexpr std::uint16_t UpdateNickRpc = 1;
inline constexpr std::uint16_t UpdateNickRequestRpc = 2;
inline constexpr std::uint16_t UpdateNickResponseRpc = 3;
inline constexpr std::uint16_t UpdateSkinRpc = 4;
inline constexpr std::uint16_t UpdateSkinRequestRpc = 5;
inline constexpr std::uint16_t UpdateSkinResponceRpc = 6;
inline constexpr std::uint16_t UpdateColliderDataRequestRpc = 7;
inline constexpr std::uint16_t UpdateColliderDataResponseRpc = 8;
inline constexpr std::uint16_t UpdateEquipmentRequestRpc = 9;
inline constexpr std::uint16_t UpdateEquipmentResponseRpc = 10;
inline constexpr std::uint16_t UpdateStateRequestRpc = 11;
inline constexpr std::uint16_t UpdateStateResponseRpc = 12;
inline constexpr std::uint16_t UpdateRoomDataRequestRpc = 13;
inline constexpr std::uint16_t UpdateRoomDataResponseRpc = 14;
inline constexpr std::uint16_t UpdateDeadStateRPC = 15;
inline constexpr std::uint16_t CallAddHealthRPC = 16;
inline constexpr std::uint16_t CallAddArmorRPC = 17;
inline constexpr std::uint16_t CallAddClipAmmoRPC = 18;
inline constexpr std::uint16_t CallAddExplosionDamageRPC = 19;
inline constexpr std::uint16_t CallRequestWeaponRPC = 20;
inline constexpr std::uint16_t CallSelectWeaponRPC = 21;
inline constexpr std::uint16_t CallDieRPC = 22;
inline constexpr std::uint16_t CallDieByExplosionRPC = 23;
inline constexpr std::uint16_t CallRespawnRPC = 24;
inline constexpr std::uint16_t CallPlaySoundRPC = 25;
inline constexpr std::uint16_t SpawnProjectileRPC = 26;
inline constexpr std::uint16_t SpawnGrenadeRPC = 27;
inline constexpr std::uint16_t CallPlayReloadRPC = 28;
inline constexpr std::uint16_t CallThrowGrenadeRPC = 29;
inline constexpr std::uint16_t CallMeleeHitRPC = 30;
inline constexpr std::uint16_t ShowMessageRpc = 31;
inline constexpr std::uint16_t InitStateDataRpc = 32;
inline constexpr std::uint16_t InitEquipmentRpc = 33;
inline constexpr std::uint16_t AddDamagePartRpc = 34;
inline constexpr std::uint16_t SetCollidersActiveRpc = 35;

inline constexpr std::uint16_t kLastCall = 35;
// The name of a call number (declaration order), "" for numbers the character does not declare.
std::string_view Name(std::uint16_t call);

} // namespace game::CharacterCalls
