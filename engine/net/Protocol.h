#pragma once
// The messages between a session client and the session server, and their byte encoding.
//
// Every message is one transport packet: a type byte, then its fields (little-endian; strings and
// byte blocks with a 32-bit length). The first message of a connection is Hello, carrying the
// magic and the protocol version. Decoding is strict: unknown types, out-of-range values, lengths
// beyond the limits of NetTypes.h and trailing bytes all fail, and a failure is an empty optional.

#include "engine/net/NetTypes.h"
#include "engine/net/PackedPose.h"

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <variant>
#include <vector>

namespace engine::net::protocol {

inline constexpr std::uint32_t kMagic = 0x4E524851; // "QHRN"
inline constexpr std::uint16_t kVersion = 4;
// Poses in one Transform or TransformRelay message; 64 of the largest fit one datagram unsplit.
inline constexpr std::size_t kMaxPosesPerMessage = 64;

enum class MessageType : std::uint8_t {
    // client -> server
    Hello = 1,
    JoinOrCreate = 2,
    Leave = 3,
    Rpc = 4,
    Spawn = 5,
    Despawn = 6,
    Transform = 7,
    SceneLoadDone = 8,
    Ping = 9,
    // server -> client
    Joined = 64,
    Refused = 65,
    PlayerJoined = 66,
    PlayerLeft = 67,
    MasterChanged = 68,
    RpcRelay = 69,
    Spawned = 70,
    Despawned = 71,
    TransformRelay = 72,
    RoundTrip = 73,
    AuthorityChanged = 74,
};

enum class RpcTargetKind : std::uint8_t { All = 0, Player = 1 };

struct Hello {
    std::uint32_t magic = kMagic;
    std::uint16_t version = kVersion;
    bool operator==(const Hello&) const = default;
};
struct JoinOrCreate {
    std::string sessionName;
    SessionProperties properties; // used only when the session is created
    std::uint32_t capacity = 0;   // likewise
    bool operator==(const JoinOrCreate&) const = default;
};
struct Leave {
    bool operator==(const Leave&) const = default;
};
// A remote call as the sender asks for it. There is no sender field: the server stamps it.
struct RpcRequest {
    RpcTargetKind target = RpcTargetKind::All;
    PlayerId targetPlayer = kNoPlayer; // for RpcTargetKind::Player
    NetObjectId objectId = kNoObject;
    std::uint16_t rpcId = 0;
    bool reliable = true;
    std::vector<std::uint8_t> payload;
    bool operator==(const RpcRequest&) const = default;
};
struct SpawnRecord {
    NetObjectId objectId = kNoObject; // allocated by the spawner: ObjectIdOwner(objectId) spawned it
    std::string templateName;
    Pose pose;
    PlayerId inputAuthority = kNoPlayer;
    std::vector<std::uint8_t> payload;
    // The state authority: the spawner, until the server hands a room's object on (AuthorityChanged).
    PlayerId owner = kNoPlayer;
    // Belongs to the room: kept when its owner leaves and handed to the master client.
    bool roomOwned = false;
    bool operator==(const SpawnRecord&) const = default;
};
struct SpawnRequest {
    SpawnRecord record;
    bool operator==(const SpawnRequest&) const = default;
};
struct DespawnRequest {
    NetObjectId objectId = kNoObject;
    bool operator==(const DespawnRequest&) const = default;
};
// One replicated pose. On the wire the object id is its owner (a byte) and its serial (7 bits a
// byte, low bits first, the high bit saying another byte follows; the shortest form only); then 16
// bits: the low kTickBits of the sender's 30 Hz tick (receivers carry the count on per object) and,
// above them, the pose's presence bits (PackedPose::Presence); then the pose.
inline constexpr int kTickBits = 14;
inline constexpr std::uint16_t kTickMask = (1u << kTickBits) - 1;
struct TransformState {
    NetObjectId objectId = kNoObject;
    std::uint16_t tick = 0; // within kTickMask
    PackedPose pose;
    bool operator==(const TransformState&) const = default;
};
// The poses of objects the sender owns (1 to kMaxPosesPerMessage).
struct TransformUpdate {
    std::vector<TransformState> states;
    bool operator==(const TransformUpdate&) const = default;
};
struct SceneLoadDone {
    bool operator==(const SceneLoadDone&) const = default;
};
struct Ping {
    std::uint32_t nonce = 0;
    bool operator==(const Ping&) const = default;
};

struct Joined {
    PlayerId localPlayer = kNoPlayer;
    PlayerId masterPlayer = kNoPlayer;
    std::uint32_t capacity = 0;
    SessionProperties properties;
    std::vector<PlayerId> players; // in join order, the local player included
    // The first serial the joiner may give its objects: past those of the room's objects that
    // still carry its number from an earlier holder of it.
    std::uint32_t firstSerial = 1;
    bool operator==(const Joined&) const = default;
};
struct Refused {
    std::string reason;
    bool operator==(const Refused&) const = default;
};
struct PlayerJoined {
    PlayerId player = kNoPlayer;
    bool operator==(const PlayerJoined&) const = default;
};
struct PlayerLeft {
    PlayerId player = kNoPlayer;
    bool operator==(const PlayerLeft&) const = default;
};
struct MasterChanged {
    PlayerId master = kNoPlayer;
    bool operator==(const MasterChanged&) const = default;
};
struct RpcRelay {
    PlayerId sender = kNoPlayer; // stamped by the server
    RpcTargetKind target = RpcTargetKind::All;
    NetObjectId objectId = kNoObject;
    std::uint16_t rpcId = 0;
    std::vector<std::uint8_t> payload;
    bool operator==(const RpcRelay&) const = default;
};
struct Spawned {
    SpawnRecord record;
    bool operator==(const Spawned&) const = default;
};
struct Despawned {
    NetObjectId objectId = kNoObject;
    bool operator==(const Despawned&) const = default;
};
// Other players' poses, gathered by the server and sent together (1 to kMaxPosesPerMessage).
struct TransformRelay {
    std::vector<TransformState> states;
    bool operator==(const TransformRelay&) const = default;
};
struct RoundTripEntry {
    PlayerId player = kNoPlayer;
    std::uint32_t milliseconds = 0;
    bool operator==(const RoundTripEntry&) const = default;
};
struct RoundTrip {
    std::vector<RoundTripEntry> entries;
    bool operator==(const RoundTrip&) const = default;
};
// A room's object handed to another player (its owner left): the new state authority and input
// authority. Only the server sends it; the object's id stays.
struct AuthorityChanged {
    NetObjectId objectId = kNoObject;
    PlayerId owner = kNoPlayer;
    PlayerId inputAuthority = kNoPlayer;
    bool operator==(const AuthorityChanged&) const = default;
};

using ClientMessage = std::variant<Hello, JoinOrCreate, Leave, RpcRequest, SpawnRequest, DespawnRequest,
                                   TransformUpdate, SceneLoadDone, Ping>;
using ServerMessage = std::variant<Joined, Refused, PlayerJoined, PlayerLeft, MasterChanged, RpcRelay,
                                   Spawned, Despawned, TransformRelay, RoundTrip, AuthorityChanged>;

// Tick arithmetic of TransformState::tick: the full count nearest to `last` whose low kTickBits
// are `wire` (at most half that range, 273 s at 30 Hz, either way), and whether `a` is not older
// than `b` (both within kTickMask).
std::uint32_t UnwrapTick(std::uint32_t last, std::uint16_t wire);
bool TickNotOlder(std::uint16_t a, std::uint16_t b);

// Remote calls are most of the traffic: these forms decode and encode them without copying the
// payload. DecodeClient and DecodeServer use the same decoders.
struct RpcRequestView {
    RpcTargetKind target = RpcTargetKind::All;
    PlayerId targetPlayer = kNoPlayer;
    NetObjectId objectId = kNoObject;
    std::uint16_t rpcId = 0;
    bool reliable = true;
    std::span<const std::uint8_t> payload;
};
struct RpcRelayView {
    PlayerId sender = kNoPlayer;
    RpcTargetKind target = RpcTargetKind::All;
    NetObjectId objectId = kNoObject;
    std::uint16_t rpcId = 0;
    std::span<const std::uint8_t> payload;
};
std::optional<RpcRequestView> DecodeRpcRequest(std::span<const std::uint8_t> bytes);
std::optional<RpcRelayView> DecodeRpcRelay(std::span<const std::uint8_t> bytes);
// Encode into `out`, replacing its contents and keeping its capacity.
void EncodeRpcRequest(const RpcRequestView& call, std::vector<std::uint8_t>& out);
void EncodeRpcRelay(const RpcRelayView& call, std::vector<std::uint8_t>& out);

std::vector<std::uint8_t> EncodeClient(const ClientMessage& message);
std::vector<std::uint8_t> EncodeServer(const ServerMessage& message);
std::optional<ClientMessage> DecodeClient(std::span<const std::uint8_t> bytes);
std::optional<ServerMessage> DecodeServer(std::span<const std::uint8_t> bytes);

} // namespace engine::net::protocol
