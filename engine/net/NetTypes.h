#pragma once
// Small shared vocabulary of the network layer: ids, channels, session properties and limits.

#include <cstdint>
#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>
#include <map>
#include <string>
#include <variant>

namespace engine::net {

// A connection as one transport names it. Never 0.
using PeerId = std::uint32_t;
// A player's number inside a session: 1, 2, ... (0 = nobody).
using PlayerId = std::int32_t;
// A networked object: the owning player's number in the top 8 bits, a per-player counter below.
using NetObjectId = std::uint32_t;

inline constexpr PlayerId kNoPlayer = 0;
inline constexpr NetObjectId kNoObject = 0;

enum class Channel : std::uint8_t {
    Reliable = 0,   // reliable and ordered
    Unreliable = 1, // unreliable, sequenced (late packets are dropped)
};
inline constexpr std::uint8_t kChannelCount = 2;

// A session property value: creator-set, readable by every player of the session.
using PropertyValue = std::variant<std::int32_t, float, std::string, bool>;
using SessionProperties = std::map<std::string, PropertyValue, std::less<>>;

// Bounds checked on every decode, before anything is allocated.
namespace limits {
inline constexpr std::size_t kMaxMessageBytes = 64 * 1024;
inline constexpr std::size_t kMaxSessionName = 128;
inline constexpr std::size_t kMaxProperties = 32;
inline constexpr std::size_t kMaxPropertyKey = 64;
inline constexpr std::size_t kMaxPropertyString = 256;
inline constexpr std::size_t kMaxTemplateName = 128;
inline constexpr std::size_t kMaxReason = 256;
inline constexpr std::size_t kMaxPayload = 16 * 1024;
inline constexpr std::size_t kMaxUnreliablePayload = 1024;
inline constexpr std::uint32_t kMaxCapacity = 64;
inline constexpr std::size_t kMaxSpawnPayload = 512;
inline constexpr std::size_t kMaxObjectsPerSession = 1024;
} // namespace limits

// Object ids carry their owner: (player << 24) | serial, serial in 1 .. 2^24-1.
inline constexpr NetObjectId MakeObjectId(PlayerId owner, std::uint32_t serial) {
    return (static_cast<NetObjectId>(owner) << 24) | (serial & 0x00FFFFFFu);
}
inline constexpr PlayerId ObjectIdOwner(NetObjectId id) {
    return static_cast<PlayerId>(id >> 24);
}
inline constexpr std::uint32_t ObjectIdSerial(NetObjectId id) {
    return id & 0x00FFFFFFu;
}
// The largest serial an object id can carry.
inline constexpr std::uint32_t kMaxObjectSerial = 0x00FFFFFFu;
// Objects that belong to the room (placed by its scene): owner 0, nobody. They exist on every peer
// from the scene's load and are never spawned or despawned over the wire.
inline constexpr NetObjectId SceneObjectNetworkId(std::uint32_t serial) {
    return MakeObjectId(kNoPlayer, serial);
}
inline constexpr bool IsSceneObjectId(NetObjectId id) {
    return id != kNoObject && ObjectIdOwner(id) == kNoPlayer;
}

struct Pose {
    glm::vec3 position{0.0f};
    glm::quat rotation{1.0f, 0.0f, 0.0f, 0.0f};

    bool operator==(const Pose&) const = default;
};

} // namespace engine::net
