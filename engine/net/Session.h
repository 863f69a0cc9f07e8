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

struct Session {
    std::string name;
    SessionProperties properties; // set by the creator
    std::uint32_t capacity = 0;
    std::vector<SessionPlayer> players;         // in join order: the front one is the master
    std::vector<protocol::SpawnRecord> objects; // in spawn order, with their latest pose
    // Poses received since the last relay, in arrival order (SessionServerConfig::poseInterval).
    std::vector<protocol::TransformState> pendingPoses;

    PlayerId Master() const { return players.empty() ? kNoPlayer : players.front().number; }
    const SessionPlayer* FindPlayer(PlayerId number) const;
    // The lowest number from 1 that no present player holds.
    PlayerId LowestFreeNumber() const;
    protocol::SpawnRecord* FindObject(NetObjectId id);
};

} // namespace engine::net
