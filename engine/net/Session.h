#pragma once
// One shared session as the server keeps it.

#include "engine/net/NetTypes.h"
#include "engine/net/Protocol.h"

#include <string>
#include <vector>

namespace engine::net {

struct SessionPlayer {
    PlayerId number = kNoPlayer;
    PeerId peer = 0;
    bool sceneLoaded = false;
};

// A pose waiting for the next relay, with the player who sent it (who is not sent it back).
struct PendingPose {
    protocol::TransformState state;
    PlayerId sender = kNoPlayer;
};

struct Session {
    std::string name;
    SessionProperties properties; // set by the creator
    std::uint32_t capacity = 0;
    std::vector<SessionPlayer> players;         // in join order: the front one is the master
    std::vector<protocol::SpawnRecord> objects; // in spawn order, with their latest pose
    // Poses received since the last relay, in arrival order (SessionServerConfig::poseInterval).
    std::vector<PendingPose> pendingPoses;

    PlayerId Master() const { return players.empty() ? kNoPlayer : players.front().number; }
    const SessionPlayer* FindPlayer(PlayerId number) const;
    // The lowest number from 1 that no present player holds.
    PlayerId LowestFreeNumber() const;
    protocol::SpawnRecord* FindObject(NetObjectId id);
    // The first serial that `player` may give a new object: past every live object whose id
    // carries its number (a room's object kept from an earlier holder of that number).
    std::uint32_t FirstFreeSerial(PlayerId player) const;
};

} // namespace engine::net
