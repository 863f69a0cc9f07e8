// Random and mutated buffers thrown at every decoder. Nothing may crash, and whatever decodes must
// re-encode to bytes that decode to the same message.

#include "engine/net/Protocol.h"
#include "engine/net/RpcArgsReader.h"
#include "engine/net/RpcArgsWriter.h"

#include <gtest/gtest.h>
#include <random>

using namespace engine::net;
using namespace engine::net::protocol;

namespace {

// Valid encodings for the mutations to start from, since pure noise seldom forms a message with
// sound lengths. The last entry is a bare argument list, meant for ReadAllArgs rather than for the
// message decoders.
std::vector<std::vector<std::uint8_t>> Seeds() {
    Pose pose{{1.0f, 2.0f, 3.0f}, glm::quat(0.0f, 1.0f, 0.0f, 0.0f)};
    SpawnRecord rec{MakeObjectId(1, 1), "Character", pose, 1, {1, 2, 3, 4}};
    SessionProperties props{{"GAME_MODE", std::int32_t{3}}, {"GAME_MAP", std::string("Harbor")}};
    RpcArgsWriter args;
    std::vector<std::string> names = {"a", "bb"};
    args.Int(1).Bool(false).Float(2.0f).Vec3({1, 1, 1}).String("nick").StringArray(names);
    return {
        EncodeClient(Hello{}),
        EncodeClient(JoinOrCreate{"Harbor DeathMatch", props, 8}),
        EncodeClient(RpcRequest{RpcTargetKind::All, 0, 5, 3, true, args.Bytes()}),
        EncodeClient(SpawnRequest{rec}),
        EncodeClient(TransformUpdate{{{rec.objectId, 7, *PackedPose::Pack(pose)}}}),
        EncodeServer(TransformRelay{
            {{rec.objectId, 8, *PackedPose::Pack(pose)},
             {MakeObjectId(2, 300), 9, *PackedPose::Pack({{}, glm::quat(0.5f, 0.5f, 0.5f, 0.5f)})}}}),
        EncodeServer(Joined{1, 1, 8, props, {1, 2, 3}}),
        EncodeServer(Spawned{rec}),
        EncodeServer(RoundTrip{{{1, 5}}}),
        EncodeServer(AuthorityChanged{rec.objectId, 2, 2}),
        EncodeServer(Spawned{SpawnRecord{MakeObjectId(1, 2), "Bot", pose, 0, {}, 1, true}}),
        EncodeServer(RpcRelay{2, RpcTargetKind::Player, 5, 3, args.Bytes()}),
        args.Bytes(),
    };
}

// The first byte picks one kind of read, which is then repeated over the whole buffer: a first
// byte of 9 gives 9 % 6 = 3, so Vec3 each time. The loop relies on every read either taking bytes
// or failing the reader; one that did neither would hang the test.
void ReadAllArgs(std::span<const std::uint8_t> bytes) {
    RpcArgsReader r(bytes);
    while (r.Ok() && !r.AtEnd()) {
        // Try a reading order; the reader must stay bounded whatever the bytes say.
        switch (bytes.empty() ? 0 : bytes[0] % 6) {
        case 0:
            r.Int();
            break;
        case 1:
            r.Bool();
            break;
        case 2:
            r.Float();
            break;
        case 3:
            r.Vec3();
            break;
        case 4:
            r.String();
            break;
        default:
            r.StringArray();
            break;
        }
    }
}

} // namespace

TEST(DecoderFuzz, RandomAndMutatedBuffersNeverCrash) {
    // A fixed seed makes a failure come back on the next run of the same build.
    std::mt19937 rng(20261223);
    const auto seeds = Seeds();
    std::size_t decodedClient = 0, decodedServer = 0;
    for (int i = 0; i < 100'000; ++i) {
        std::vector<std::uint8_t> buf;
        // One round in four is noise of 0 to 63 bytes. The others take a seed and make 1 to 4
        // edits, which keeps much of a valid message's shape.
        if (i % 4 == 0) {
            buf.resize(rng() % 64);
            for (auto& b : buf)
                b = static_cast<std::uint8_t>(rng());
        } else {
            buf = seeds[rng() % seeds.size()];
            int edits = 1 + static_cast<int>(rng() % 4);
            for (int e = 0; e < edits; ++e) {
                switch (rng() % 4) {
                case 0: // flip a byte
                    if (!buf.empty())
                        buf[rng() % buf.size()] = static_cast<std::uint8_t>(rng());
                    break;
                case 1: // cut
                    // The remainder is below the old size, so a cut drops at least one byte. The
                    // check for empty avoids a modulo by zero, here and in the insertion.
                    buf.resize(buf.empty() ? 0 : rng() % buf.size());
                    break;
                case 2: // insert
                    buf.insert(buf.begin() +
                                   static_cast<std::ptrdiff_t>(buf.empty() ? 0 : rng() % buf.size()),
                               static_cast<std::uint8_t>(rng()));
                    break;
                default: // a huge length or count somewhere
                    if (buf.size() >= 5) {
                        // Starting at 1 spares the type byte, and the bound keeps all four bytes
                        // inside: with 5 bytes, at can only be 1 and bytes 1 to 4 are filled.
                        std::size_t at = 1 + rng() % (buf.size() - 4);
                        for (int k = 0; k < 4; ++k)
                            buf[at + static_cast<std::size_t>(k)] = 0xFF;
                    }
                    break;
                }
            }
        }
        if (auto m = DecodeClient(buf)) {
            ++decodedClient;
            auto again = DecodeClient(EncodeClient(*m));
            ASSERT_TRUE(again);
            // Encodings are compared instead of messages, because a NaN in a float field would not
            // equal itself. The input buffer is no use for this, as a mutated message may encode
            // to other bytes than it came from.
            ASSERT_EQ(EncodeClient(*again), EncodeClient(*m));
        }
        if (auto m = DecodeServer(buf)) {
            ++decodedServer;
            auto again = DecodeServer(EncodeServer(*m));
            ASSERT_TRUE(again);
            ASSERT_EQ(EncodeServer(*again), EncodeServer(*m));
        }
        ReadAllArgs(buf);
    }
    // The mutations must reach the decoders' inner paths, not only the type byte.
    EXPECT_GT(decodedClient, 100u);
    EXPECT_GT(decodedServer, 100u);
}
