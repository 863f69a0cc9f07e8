/*
 * Turns session messages into bytes and back. A message is a type byte followed by its fields in a
 * fixed order, without names, so an encoder and its decoder have to change together. EncodeClient
 * pairs with DecodeClient and EncodeServer with DecodeServer; both pairs share the helpers for
 * properties, spawn records and pose batches. Calls also have encoders and decoders of their own,
 * which work on views and a caller's buffer, and the general functions go through them so that
 * both routes give the same bytes. Limits are mostly enforced while decoding: bad input marks the
 * reader as failed and the decoder returns nothing.
 */
#include "engine/net/Protocol.h"

#include "engine/net/ByteReader.h"
#include "engine/net/ByteWriter.h"

#include <algorithm>

namespace engine::net::protocol {
namespace {

// Joins several lambdas into one callable, so that std::visit picks the one matching the type the
// variant holds. A message type that no lambda accepts does not compile.
template <class... Ts> struct Overloaded : Ts... { using Ts::operator()...; };

// These numbers go on the wire before each property value, so changing one changes the format.
enum class PropertyTag : std::uint8_t { Int = 0, Float = 1, String = 2, Bool = 3 };

// Writes the count, then key, tag and value for each entry. The limits on count and lengths are
// not checked here; ReadProperties refuses what exceeds them.
void WriteProperties(ByteWriter& w, const SessionProperties& props) {
    w.U32(static_cast<std::uint32_t>(props.size()));
    for (const auto& [key, value] : props) {
        w.String(key);
        std::visit(Overloaded{
                       [&](std::int32_t v) {
                           w.U8(static_cast<std::uint8_t>(PropertyTag::Int));
                           w.I32(v);
                       },
                       [&](float v) {
                           w.U8(static_cast<std::uint8_t>(PropertyTag::Float));
                           w.F32(v);
                       },
                       [&](const std::string& v) {
                           w.U8(static_cast<std::uint8_t>(PropertyTag::String));
                           w.String(v);
                       },
                       [&](bool v) {
                           w.U8(static_cast<std::uint8_t>(PropertyTag::Bool));
                           w.Bool(v);
                       },
                   },
                   value);
    }
}

// Reads what WriteProperties wrote. After a failure the map may hold only the entries read so far,
// so it is of use only once the caller has checked the reader.
SessionProperties ReadProperties(ByteReader& r) {
    SessionProperties props;
    // smallest entry: empty key (4) + tag (1) + bool (1)
    std::uint32_t n = r.Count(limits::kMaxProperties, 6);
    for (std::uint32_t i = 0; i < n && r.Ok(); ++i) {
        std::string key = r.String(limits::kMaxPropertyKey);
        PropertyValue value;
        // The tag decides how many bytes follow, so an unknown one leaves no way to find the next
        // entry and fails the whole read.
        switch (static_cast<PropertyTag>(r.U8())) {
        case PropertyTag::Int:
            value = r.I32();
            break;
        case PropertyTag::Float:
            value = r.FiniteF32();
            break;
        case PropertyTag::String:
            value = r.String(limits::kMaxPropertyString);
            break;
        case PropertyTag::Bool:
            value = r.Bool();
            break;
        default:
            r.Fail();
            break;
        }
        // Stops before a value from a failed read is put in the map.
        if (!r.Ok())
            break;
        if (!props.emplace(std::move(key), std::move(value)).second)
            r.Fail(); // a key twice
    }
    return props;
}

// A spawn's pose travels as the writer's Vec3 and Quat, not rounded into a PackedPose as the poses
// in transform batches are.
void WritePose(ByteWriter& w, const Pose& p) {
    w.Vec3(p.position);
    w.Quat(p.rotation);
}

Pose ReadPose(ByteReader& r) {
    Pose p;
    p.position = r.Vec3();
    p.rotation = r.Quat();
    return p;
}

// The flags byte that ends a spawn record.
constexpr std::uint8_t kRecordRoomOwned = 1;

// Spawn requests and spawn announcements share this layout, so a field added here changes both
// messages and has to be read at the same place in ReadRecord.
void WriteRecord(ByteWriter& w, const SpawnRecord& rec) {
    w.U32(rec.objectId);
    w.String(rec.templateName);
    WritePose(w, rec.pose);
    w.I32(rec.inputAuthority);
    w.Bytes(rec.payload);
    w.I32(rec.owner);
    w.U8(rec.roomOwned ? kRecordRoomOwned : 0);
}

SpawnRecord ReadRecord(ByteReader& r) {
    SpawnRecord rec;
    rec.objectId = r.U32();
    rec.templateName = r.String(limits::kMaxTemplateName);
    rec.pose = ReadPose(r);
    rec.inputAuthority = r.I32();
    rec.payload = r.Bytes(limits::kMaxSpawnPayload);
    rec.owner = r.I32();
    const std::uint8_t flags = r.U8();
    // Any bit but the lowest is refused: flags of 2 or 3 fail, 0 and 1 pass.
    if ((flags & ~kRecordRoomOwned) != 0)
        r.Fail(); // no other flags yet
    rec.roomOwned = (flags & kRecordRoomOwned) != 0;
    return rec;
}

// Writes the owner as one byte and the serial 7 bits a byte, low bits first, the high bit set
// while more follow. Serial 300 becomes 0xAC 0x02: its low seven bits, 0x2C, with the high bit
// set, then 300 >> 7 = 2.
void WritePoseObjectId(ByteWriter& w, NetObjectId id) {
    w.U8(static_cast<std::uint8_t>(ObjectIdOwner(id)));
    std::uint32_t serial = ObjectIdSerial(id);
    while (serial >= 0x80) {
        w.U8(static_cast<std::uint8_t>(serial | 0x80));
        serial >>= 7;
    }
    w.U8(static_cast<std::uint8_t>(serial));
}

// Reads the id form shared by poses and relayed calls, so it has to accept what both
// WritePoseObjectId and PutObjectId write. A bad id gives kNoObject and a failed reader.
NetObjectId ReadPoseObjectId(ByteReader& r) {
    const auto owner = static_cast<PlayerId>(r.U8());
    std::uint32_t serial = 0;
    for (int shift = 0;; shift += 7) {
        if (shift > 21) { // a serial has 24 bits: four bytes at most
            r.Fail();
            return kNoObject;
        }
        const std::uint8_t b = r.U8();
        // Checked inside the loop, so that a message cut off in the middle of a serial ends here
        // and the byte is not used.
        if (!r.Ok())
            return kNoObject;
        // A last byte of zero adds nothing: 0x80 0x00 would be another way to write serial 0.
        // Refusing it leaves one encoding for each id.
        if (b == 0 && shift > 0) { // a longer form than needed
            r.Fail();
            return kNoObject;
        }
        serial |= static_cast<std::uint32_t>(b & 0x7F) << shift;
        if ((b & 0x80) == 0)
            break;
    }
    // Four bytes carry 28 bits, four more than a serial has, so the length check above is not
    // enough.
    if (serial > kMaxObjectSerial) {
        r.Fail();
        return kNoObject;
    }
    return MakeObjectId(owner, serial);
}

// The smallest pose entry: a one-byte serial and a pose without pitch and roll.
constexpr std::size_t kMinPoseEntryBytes = 2 + 2 + PackedPose::kMinBytes;

// Callers split longer lists into messages of kMaxPosesPerMessage; past that, poses are left out.
void WriteTransforms(ByteWriter& w, const std::vector<TransformState>& states) {
    // The count is written as one byte, so kMaxPosesPerMessage must not exceed 255.
    const std::size_t n = std::min(states.size(), kMaxPosesPerMessage);
    w.U8(static_cast<std::uint8_t>(n));
    for (const TransformState& t : std::span(states).first(n)) {
        WritePoseObjectId(w, t.objectId);
        // The low kTickBits (14) bits hold the tick and the two above them say whether pitch and
        // roll follow. Tick 5 with a pitch and no roll is 5 | (1 << 14) = 0x4005. Higher tick bits
        // are dropped; UnwrapTick restores them from a known tick.
        w.U16(static_cast<std::uint16_t>((t.tick & kTickMask) | (t.pose.Presence() << kTickBits)));
        t.pose.Write(w);
    }
}

std::vector<TransformState> ReadTransforms(ByteReader& r) {
    std::vector<TransformState> states;
    // A one-byte count: never zero (an empty batch is never sent), within the limit and the bytes left.
    const std::size_t n = r.U8();
    // Dividing the bytes left by the smallest entry, 12 bytes, bounds the count before memory is
    // reserved: with 25 bytes left, a count of 3 is refused.
    if (n == 0 || n > kMaxPosesPerMessage || n > r.Remaining() / kMinPoseEntryBytes) {
        r.Fail();
        return states;
    }
    states.reserve(n);
    for (std::size_t i = 0; i < n && r.Ok(); ++i) {
        TransformState t;
        t.objectId = ReadPoseObjectId(r);
        const std::uint16_t field = r.U16();
        t.tick = field & kTickMask;
        // The shift leaves just the two presence bits, which Read needs before it can tell how
        // long this pose is.
        t.pose = PackedPose::Read(r, static_cast<std::uint8_t>(field >> kTickBits));
        states.push_back(t);
    }
    return states;
}

void Type(ByteWriter& w, MessageType t) {
    w.U8(static_cast<std::uint8_t>(t));
}

// The range check takes Player as the highest kind, so a kind added after it is refused until the
// bound is moved. On failure the returned value means nothing.
RpcTargetKind ReadTarget(ByteReader& r) {
    std::uint8_t t = r.U8();
    if (t > static_cast<std::uint8_t>(RpcTargetKind::Player))
        r.Fail();
    return static_cast<RpcTargetKind>(t);
}

// Ends a decode: the message counts only if the reader stands at its end, so bytes left over after
// the last field refuse it. This is also where a Fail() from the field readers has to show, since
// most decoders do not check Ok() after their fields.
template <class T> std::optional<T> Finish(ByteReader& r, T value) {
    if (!r.AtEnd())
        return std::nullopt;
    return value;
}

// Low byte first: 0x1234 is stored as 0x34 0x12. The order has to match ByteReader::U16, which
// reads these bytes in DecodeRpcRequest.
void PutU16(std::vector<std::uint8_t>& out, std::uint16_t v) {
    out.push_back(static_cast<std::uint8_t>(v));
    out.push_back(static_cast<std::uint8_t>(v >> 8));
}

// Low byte first, as ByteReader::U32 has to read it.
void PutU32(std::vector<std::uint8_t>& out, std::uint32_t v) {
    for (int i = 0; i < 4; ++i)
        out.push_back(static_cast<std::uint8_t>(v >> (8 * i)));
}

} // namespace

namespace {
// The difference a - b of two wire ticks, as the nearest signed step (-8192 .. 8191).
std::int32_t TickStep(std::uint32_t a, std::uint32_t b) {
    // The unsigned difference is cut to 14 bits, and its upper half stands for negative steps.
    // From 16380 to 3 it is 7, across the wrap; from 3 to 16380 it is 16377, which becomes 16377 -
    // 16384 = -7.
    constexpr std::int32_t kRange = 1 << kTickBits;
    const auto step = static_cast<std::int32_t>((a - b) & kTickMask);
    return step >= kRange / 2 ? step - kRange : step;
}
} // namespace

// Gives the full tick nearest to last whose low 14 bits are wire: last 16380 and wire 3 give
// 16387. It is right only while the true tick is less than 8192 ticks from last. A negative step
// works through unsigned wrap-around.
std::uint32_t UnwrapTick(std::uint32_t last, std::uint16_t wire) {
    return last + static_cast<std::uint32_t>(TickStep(wire, last));
}

// Equal ticks count as not older. The order holds only for ticks less than half the 14-bit range
// apart, so it must not be used to sort ticks spread wider than that.
bool TickNotOlder(std::uint16_t a, std::uint16_t b) {
    return TickStep(a, b) >= 0;
}

// Decodes a call without building a RpcRequest; DecodeClient uses it too and copies the payload
// into a vector of its own. Returns nothing when the type byte is another message's.
std::optional<RpcRequestView> DecodeRpcRequest(std::span<const std::uint8_t> bytes) {
    ByteReader r(bytes);
    if (r.U8() != static_cast<std::uint8_t>(MessageType::Rpc))
        return std::nullopt;
    RpcRequestView v;
    v.target = ReadTarget(r);
    v.targetPlayer = r.I32();
    v.objectId = r.U32();
    v.rpcId = r.U16();
    v.reliable = r.Bool();
    // The limit depends on the reliable flag, so the flag has to come before the payload on the
    // wire.
    v.payload = r.BytesView(v.reliable ? limits::kMaxPayload : limits::kMaxUnreliablePayload);
    return Finish(r, v);
}

namespace {

// An unsigned number 7 bits a byte, low bits first, the high bit set while more follow (five bytes
// at most for 32 bits); only the shortest form is accepted.
void PutVarU32(std::vector<std::uint8_t>& out, std::uint32_t v) {
    // The cast keeps the low eight bits and the OR forces the top one, leaving seven bits of the
    // number. 0xFFFFFFFF takes four bytes of 0xFF and a last one of 0x0F; a number under 128 skips
    // the loop and takes one.
    while (v >= 0x80) {
        out.push_back(static_cast<std::uint8_t>(v | 0x80));
        v >>= 7;
    }
    out.push_back(static_cast<std::uint8_t>(v));
}

// Reads what PutVarU32 wrote; 0 is also returned on failure, so the caller has to check the reader
// to tell them apart.
std::uint32_t ReadVarU32(ByteReader& r) {
    std::uint32_t v = 0;
    for (int shift = 0;; shift += 7) {
        const std::uint8_t b = r.U8();
        if (!r.Ok())
            return 0;
        // The fifth byte, at shift 28, has room for only the top four bits. Limiting it to 0x0F
        // also rules out its continuation bit, so the loop cannot run to a sixth byte.
        if ((b == 0 && shift > 0) || (shift == 28 && b > 0x0F)) { // a longer form, or past 32 bits
            r.Fail();
            return 0;
        }
        v |= static_cast<std::uint32_t>(b & 0x7F) << shift;
        if ((b & 0x80) == 0)
            return v;
    }
}

// An object id as poses carry it: the owner byte, then the serial 7 bits a byte.
void PutObjectId(std::vector<std::uint8_t>& out, NetObjectId id) {
    out.push_back(static_cast<std::uint8_t>(ObjectIdOwner(id)));
    PutVarU32(out, ObjectIdSerial(id));
}

} // namespace

// Decodes a relayed call. The payload is a view into bytes, so the result must not outlive that
// buffer; DecodeServer copies it for that reason.
std::optional<RpcRelayView> DecodeRpcRelay(std::span<const std::uint8_t> bytes) {
    ByteReader r(bytes);
    if (r.U8() != static_cast<std::uint8_t>(MessageType::RpcRelay))
        return std::nullopt;
    RpcRelayView v;
    v.target = ReadTarget(r);
    v.sender = static_cast<PlayerId>(ReadVarU32(r));
    v.objectId = ReadPoseObjectId(r);
    const std::uint32_t rpcId = ReadVarU32(r);
    // Checked before the cast, which would otherwise turn 65537 into call number 1.
    if (rpcId > 0xFFFFu)
        r.Fail();
    v.rpcId = static_cast<std::uint16_t>(rpcId);
    // The arguments are the rest of the message.
    const std::size_t rest = r.Remaining();
    // There is no payload length to compare with the end, so Finish is not used. The reader's
    // state is checked here instead, before the remaining length is relied on.
    if (!r.Ok() || rest > limits::kMaxPayload)
        return std::nullopt;
    v.payload = bytes.subspan(bytes.size() - rest);
    return v;
}

// Replaces the contents of out, whose capacity is kept for the next call. The payload must not be
// a view into out, since clearing it would end the bytes being viewed. The fixed-width fields and
// payload length come to 17 bytes before the arguments.
void EncodeRpcRequest(const RpcRequestView& call, std::vector<std::uint8_t>& out) {
    out.clear();
    out.push_back(static_cast<std::uint8_t>(MessageType::Rpc));
    out.push_back(static_cast<std::uint8_t>(call.target));
    PutU32(out, static_cast<std::uint32_t>(call.targetPlayer));
    PutU32(out, call.objectId);
    PutU16(out, call.rpcId);
    out.push_back(call.reliable ? 1 : 0);
    PutU32(out, static_cast<std::uint32_t>(call.payload.size()));
    out.insert(out.end(), call.payload.begin(), call.payload.end());
}

// The compact counterpart: numbers take as few bytes as they need, and neither a payload length,
// the reliable flag nor the target player is sent. With sender, serial and call number all under
// 128 the header is 6 bytes. As with requests, the payload must not view out.
void EncodeRpcRelay(const RpcRelayView& call, std::vector<std::uint8_t>& out) {
    out.clear();
    out.push_back(static_cast<std::uint8_t>(MessageType::RpcRelay));
    out.push_back(static_cast<std::uint8_t>(call.target));
    PutVarU32(out, static_cast<std::uint32_t>(call.sender));
    PutObjectId(out, call.objectId);
    PutVarU32(out, call.rpcId);
    out.insert(out.end(), call.payload.begin(), call.payload.end());
}

// Encodes any client message by the type the variant holds. Sizes are not checked here, so a
// message over limits::kMaxMessageBytes is still encoded, and DecodeClient then refuses it.
std::vector<std::uint8_t> EncodeClient(const ClientMessage& message) {
    ByteWriter w(64);
    std::visit(
        Overloaded{
            [&](const Hello& m) {
                Type(w, MessageType::Hello);
                w.U32(m.magic);
                w.U16(m.version);
            },
            [&](const JoinOrCreate& m) {
                Type(w, MessageType::JoinOrCreate);
                w.String(m.sessionName);
                WriteProperties(w, m.properties);
                w.U32(m.capacity);
            },
            [&](const Leave&) { Type(w, MessageType::Leave); },
            [&](const RpcRequest& m) {
                // Built by the same encoder as calls sent from views, then appended whole; it
                // already contains the type byte, so Type is not called.
                std::vector<std::uint8_t> out;
                EncodeRpcRequest({m.target, m.targetPlayer, m.objectId, m.rpcId, m.reliable, m.payload}, out);
                w.Raw(out);
            },
            [&](const SpawnRequest& m) {
                Type(w, MessageType::Spawn);
                WriteRecord(w, m.record);
            },
            [&](const DespawnRequest& m) {
                Type(w, MessageType::Despawn);
                w.U32(m.objectId);
            },
            [&](const TransformUpdate& m) {
                Type(w, MessageType::Transform);
                WriteTransforms(w, m.states);
            },
            [&](const SceneLoadDone&) { Type(w, MessageType::SceneLoadDone); },
            [&](const Ping& m) {
                Type(w, MessageType::Ping);
                w.U32(m.nonce);
            },
        },
        message);
    return w.Take();
}

// The server's side of EncodeClient; the field order in each lambda is the one the matching case
// of DecodeServer reads.
std::vector<std::uint8_t> EncodeServer(const ServerMessage& message) {
    ByteWriter w(64);
    std::visit(Overloaded{
                   [&](const Joined& m) {
                       Type(w, MessageType::Joined);
                       w.I32(m.localPlayer);
                       w.I32(m.masterPlayer);
                       w.U32(m.capacity);
                       WriteProperties(w, m.properties);
                       w.U32(static_cast<std::uint32_t>(m.players.size()));
                       // The count goes ahead of the ids because more fields follow the list.
                       for (PlayerId p : m.players)
                           w.I32(p);
                       w.U32(m.firstSerial);
                   },
                   [&](const Refused& m) {
                       Type(w, MessageType::Refused);
                       w.String(m.reason);
                   },
                   [&](const PlayerJoined& m) {
                       Type(w, MessageType::PlayerJoined);
                       w.I32(m.player);
                   },
                   [&](const PlayerLeft& m) {
                       Type(w, MessageType::PlayerLeft);
                       w.I32(m.player);
                   },
                   [&](const MasterChanged& m) {
                       Type(w, MessageType::MasterChanged);
                       w.I32(m.master);
                   },
                   [&](const RpcRelay& m) {
                       // As with requests, EncodeRpcRelay has already put the type byte in.
                       std::vector<std::uint8_t> out;
                       EncodeRpcRelay({m.sender, m.target, m.objectId, m.rpcId, m.payload}, out);
                       w.Raw(out);
                   },
                   [&](const Spawned& m) {
                       Type(w, MessageType::Spawned);
                       WriteRecord(w, m.record);
                   },
                   [&](const Despawned& m) {
                       Type(w, MessageType::Despawned);
                       w.U32(m.objectId);
                   },
                   [&](const TransformRelay& m) {
                       Type(w, MessageType::TransformRelay);
                       WriteTransforms(w, m.states);
                   },
                   [&](const RoundTrip& m) {
                       Type(w, MessageType::RoundTrip);
                       w.U32(static_cast<std::uint32_t>(m.entries.size()));
                       for (const auto& e : m.entries) {
                           w.I32(e.player);
                           w.U32(e.milliseconds);
                       }
                   },
                   [&](const AuthorityChanged& m) {
                       Type(w, MessageType::AuthorityChanged);
                       w.U32(m.objectId);
                       w.I32(m.owner);
                       w.I32(m.inputAuthority);
                   },
               },
               message);
    return w.Take();
}

// Decodes one whole message from a client. Empty input, an oversized message, a type that clients
// do not send, a bad field or leftover bytes all give nothing, so no partly filled message reaches
// the caller.
std::optional<ClientMessage> DecodeClient(std::span<const std::uint8_t> bytes) {
    if (bytes.size() > limits::kMaxMessageBytes)
        return std::nullopt;
    ByteReader r(bytes);
    auto type = static_cast<MessageType>(r.U8());
    if (!r.Ok())
        return std::nullopt;
    switch (type) {
    case MessageType::Hello: {
        Hello m;
        m.magic = r.U32();
        m.version = r.U16();
        return Finish<ClientMessage>(r, m);
    }
    case MessageType::JoinOrCreate: {
        JoinOrCreate m;
        m.sessionName = r.String(limits::kMaxSessionName);
        m.properties = ReadProperties(r);
        m.capacity = r.U32();
        return Finish<ClientMessage>(r, std::move(m));
    }
    case MessageType::Leave:
        return Finish<ClientMessage>(r, Leave{});
    case MessageType::Rpc: {
        // Starts again from the first byte with a reader of its own, so r's position after the
        // type byte does not matter here.
        auto v = DecodeRpcRequest(bytes);
        if (!v)
            return std::nullopt;
        return RpcRequest{v->target,   v->targetPlayer,
                          v->objectId, v->rpcId,
                          v->reliable, std::vector<std::uint8_t>(v->payload.begin(), v->payload.end())};
    }
    case MessageType::Spawn: {
        SpawnRequest m;
        m.record = ReadRecord(r);
        return Finish<ClientMessage>(r, std::move(m));
    }
    case MessageType::Despawn: {
        DespawnRequest m;
        m.objectId = r.U32();
        return Finish<ClientMessage>(r, m);
    }
    case MessageType::Transform:
        // The argument is read in full before Finish looks at r, so the end check sees the
        // position after the last pose.
        return Finish<ClientMessage>(r, TransformUpdate{ReadTransforms(r)});
    case MessageType::SceneLoadDone:
        return Finish<ClientMessage>(r, SceneLoadDone{});
    case MessageType::Ping: {
        Ping m;
        m.nonce = r.U32();
        return Finish<ClientMessage>(r, m);
    }
    default:
        return std::nullopt;
    }
}

// Decodes one whole message from the server under the same rules as DecodeClient; message types
// that only clients send fall to the default case.
std::optional<ServerMessage> DecodeServer(std::span<const std::uint8_t> bytes) {
    if (bytes.size() > limits::kMaxMessageBytes)
        return std::nullopt;
    ByteReader r(bytes);
    auto type = static_cast<MessageType>(r.U8());
    if (!r.Ok())
        return std::nullopt;
    switch (type) {
    case MessageType::Joined: {
        Joined m;
        m.localPlayer = r.I32();
        m.masterPlayer = r.I32();
        m.capacity = r.U32();
        m.properties = ReadProperties(r);
        // The 4 is the size of one player id. Count takes it with the capacity limit, so n is
        // checked before it sizes the reserve and the loop.
        std::uint32_t n = r.Count(limits::kMaxCapacity, 4);
        m.players.reserve(n);
        for (std::uint32_t i = 0; i < n; ++i)
            m.players.push_back(r.I32());
        m.firstSerial = r.U32();
        return Finish<ServerMessage>(r, std::move(m));
    }
    case MessageType::Refused: {
        Refused m;
        m.reason = r.String(limits::kMaxReason);
        return Finish<ServerMessage>(r, std::move(m));
    }
    case MessageType::PlayerJoined: {
        PlayerJoined m;
        m.player = r.I32();
        return Finish<ServerMessage>(r, m);
    }
    case MessageType::PlayerLeft: {
        PlayerLeft m;
        m.player = r.I32();
        return Finish<ServerMessage>(r, m);
    }
    case MessageType::MasterChanged: {
        MasterChanged m;
        m.master = r.I32();
        return Finish<ServerMessage>(r, m);
    }
    case MessageType::RpcRelay: {
        auto v = DecodeRpcRelay(bytes);
        if (!v)
            return std::nullopt;
        return RpcRelay{v->sender, v->target, v->objectId, v->rpcId,
                        std::vector<std::uint8_t>(v->payload.begin(), v->payload.end())};
    }
    case MessageType::Spawned: {
        Spawned m;
        m.record = ReadRecord(r);
        return Finish<ServerMessage>(r, std::move(m));
    }
    case MessageType::Despawned: {
        Despawned m;
        m.objectId = r.U32();
        return Finish<ServerMessage>(r, m);
    }
    case MessageType::TransformRelay:
        return Finish<ServerMessage>(r, TransformRelay{ReadTransforms(r)});
    case MessageType::RoundTrip: {
        RoundTrip m;
        // An entry is 8 bytes: a 4-byte player id and 4 bytes of milliseconds.
        std::uint32_t n = r.Count(limits::kMaxCapacity, 8);
        m.entries.reserve(n);
        for (std::uint32_t i = 0; i < n; ++i) {
            RoundTripEntry e;
            e.player = r.I32();
            e.milliseconds = r.U32();
            m.entries.push_back(e);
        }
        return Finish<ServerMessage>(r, std::move(m));
    }
    // Carries both authorities together, the owner first; swapping the two reads would still
    // decode, as both are 32-bit numbers.
    case MessageType::AuthorityChanged: {
        AuthorityChanged m;
        m.objectId = r.U32();
        m.owner = r.I32();
        m.inputAuthority = r.I32();
        return Finish<ServerMessage>(r, m);
    }
    default:
        return std::nullopt;
    }
}

} // namespace engine::net::protocol
