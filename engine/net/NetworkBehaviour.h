#pragma once
// Base of components on a shared object that want to hear when it is spawned or despawned on this
// peer (after NetworkObject has its id, its authorities and its spawn payload). The object is the
// nearest NetworkObject on this scene object or above it.

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/net/NetworkObject.h"

namespace engine::net {

class NetworkBehaviour : public engine::Component {
public:
    NetworkObject* Object() const { return GetGameObject().GetComponentInParent<NetworkObject>(); }
    bool HasInputAuthority() const { return Object() && Object()->HasInputAuthority(); }
    bool HasStateAuthority() const { return Object() && Object()->HasStateAuthority(); }

    // Spawned: the object is bound (spawned here, built for another peer's spawn, or one of the
    // room's own objects bound on its scene's load). Despawned: it is no longer shared (despawned,
    // or the session ended); a room's own object stays in its scene.
    virtual void Spawned() {}
    virtual void Despawned() {}
    // A room's object was handed to another player (its owner left): InputAuthority(),
    // StateAuthority() and HasStateAuthority() tell the new state on every peer; the peer that now
    // has the state authority takes over its simulation here.
    virtual void StateAuthorityChanged() {}
};

} // namespace engine::net
