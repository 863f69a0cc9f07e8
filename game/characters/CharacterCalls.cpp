/*
 * Turns a character's call number into its name by using the number as an index into a fixed
 * table, so a lookup needs no search.
 */
#include "game/characters/CharacterCalls.h"

#include <array>

namespace game::CharacterCalls {

std::string_view Name(std::uint16_t call) {
    // Entry n must name the call numbered n in the header, so a new call goes at the end and
    // raises kLastCall with it. Index 0 is a filler because the numbering starts at 1.
    static constexpr std::array<std::string_view, kLastCall + 1> kNames = {
        "",
        "UpdateNickRpc",
        "UpdateNickRequestRpc",
        "UpdateNickResponseRpc",
        "UpdateSkinRpc",
        "UpdateSkinRequestRpc",
        "UpdateSkinResponceRpc",
        "UpdateColliderDataRequestRpc",
        "UpdateColliderDataResponseRpc",
        "UpdateEquipmentRequestRpc",
        "UpdateEquipmentResponseRpc",
        "UpdateStateRequestRpc",
        "UpdateStateResponseRpc",
        "UpdateRoomDataRequestRpc",
        "UpdateRoomDataResponseRpc",
        "UpdateDeadStateRPC",
        "CallAddHealthRPC",
        "CallAddArmorRPC",
        "CallAddClipAmmoRPC",
        "CallAddExplosionDamageRPC",
        "CallRequestWeaponRPC",
        "CallSelectWeaponRPC",
        "CallDieRPC",
        "CallDieByExplosionRPC",
        "CallRespawnRPC",
        "CallPlaySoundRPC",
        "SpawnProjectileRPC",
        "SpawnGrenadeRPC",
        "CallPlayReloadRPC",
        "CallThrowGrenadeRPC",
        "CallMeleeHitRPC",
        "ShowMessageRpc",
        "InitStateDataRpc",
        "InitEquipmentRpc",
        "AddDamagePartRpc",
        "SetCollidersActiveRpc",
    };
    // Number 35 is the last one with a name; 36 and up give an empty view instead of reading past
    // the table.
    return call < kNames.size() ? kNames[call] : std::string_view();
}

} // namespace game::CharacterCalls
