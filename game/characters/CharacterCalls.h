#pragma once
// The remote calls of a character, numbered within the character's behaviour (the call table
// "PlayerCharacterEntity"), as game/session/MESSAGES.md lists them with their arguments.

#include <cstdint>
#include <string_view>

namespace game::CharacterCalls {

inline constexpr std::string_view kBehaviour = "PlayerCharacterEntity";

inline constexpr std::uint16_t UpdateNickRpc = 1;
inline constexpr std::uint16_t UpdateNickRequestRpc = 2;
inline constexpr std::uint16_t UpdateNickResponseRpc = 3;
inline constexpr std::uint16_t UpdateRoomDataRequestRpc = 13;
inline constexpr std::uint16_t UpdateRoomDataResponseRpc = 14;
inline constexpr std::uint16_t CallDieRPC = 22;
inline constexpr std::uint16_t CallRespawnRPC = 24;
inline constexpr std::uint16_t ShowMessageRpc = 31;

} // namespace game::CharacterCalls
