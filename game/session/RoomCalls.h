#pragma once
// The remote calls of the room, numbered within the room controller's behaviour (the call table
// "RoomSceneManager") and sent on the room's own scene object, as game/session/MESSAGES.md lists them.

#include "engine/net/NetTypes.h"

#include <cstdint>
#include <string_view>

namespace game::RoomCalls {

inline constexpr std::string_view kBehaviour = "RoomSceneManager";
// The room's own object: the scene object number 1 of every map scene.
inline constexpr std::uint32_t kRoomSceneObject = 1;

inline constexpr std::uint16_t ShowMessageRpc = 1;
inline constexpr std::uint16_t ShowChatMessageRpc = 2;
inline constexpr std::uint16_t EndMatchRpc = 3;
inline constexpr std::uint16_t StartRoundRpc = 4;
inline constexpr std::uint16_t ForceMatchTimeRpc = 5;

} // namespace game::RoomCalls
