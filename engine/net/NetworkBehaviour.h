#pragma once
// Base of components on a shared object that want to hear when it is spawned or despawned on this
// peer (after NetworkObject has its id and authorities).

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/net/NetworkObject.h"

namespace engine::net {

class NetworkBehaviour : public engine::Component {
public:
    NetworkObject* Object() const { return GetGameObject().GetComponent<NetworkObject>(); }
    bool HasInputAuthority() const { return Object() && Object()->HasInputAuthority(); }
    bool HasStateAuthority() const { return Object() && Object()->HasStateAuthority(); }

    virtual void Spawned() {}
    virtual void Despawned() {}
};

} // namespace engine::net
