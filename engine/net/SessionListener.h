#pragma once
// Session events, delivered on the thread that calls SessionRunner::Poll.

#include "engine/net/NetTypes.h"
#include "engine/net/Protocol.h"

#include <string>

namespace engine::net {

class SessionRunner;

enum class ShutdownReason { Ok, ConnectionLost, ProtocolError };

class SessionListener {
public:
    virtual ~SessionListener() = default;
    // For every player of the session, the local one included, on every peer: the players present
    // when this peer joins, then each later joiner.
    virtual void OnPlayerJoined(SessionRunner& runner, PlayerId player) {
        (void)runner;
        (void)player;
    }
    virtual void OnPlayerLeft(SessionRunner& runner, PlayerId player) {
        (void)runner;
        (void)player;
    }
    virtual void OnMasterChanged(SessionRunner& runner, PlayerId master) {
        (void)runner;
        (void)master;
    }
    virtual void OnSceneLoadDone(SessionRunner& runner) { (void)runner; }
    virtual void OnShutdown(SessionRunner& runner, ShutdownReason reason) {
        (void)runner;
        (void)reason;
    }
    // An object spawned by another peer (also those replayed to a late joiner), and its despawn.
    virtual void OnObjectSpawned(SessionRunner& runner, const protocol::SpawnRecord& record) {
        (void)runner;
        (void)record;
    }
    virtual void OnObjectDespawned(SessionRunner& runner, NetObjectId objectId) {
        (void)runner;
        (void)objectId;
    }
    // A room's object handed to another player (its owner left), on every peer, the new owner's
    // included: `record` holds the new owner and input authority. It comes after the leave and the
    // master change of the same step.
    virtual void OnObjectAuthorityChanged(SessionRunner& runner, const protocol::SpawnRecord& record) {
        (void)runner;
        (void)record;
    }
};

} // namespace engine::net
