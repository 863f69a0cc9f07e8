/*
 * Moves the object to the session's interpolated pose in Update while another peer has the state
 * authority, and hands the object's own pose to the session in LateUpdate while this peer has it.
 */
#include "engine/net/NetworkTransform.h"

#include "engine/core/GameObject.h"
#include "engine/net/NetworkObject.h"
#include "engine/net/NetworkRunner.h"

namespace engine::net {

void NetworkTransform::Update() {
    auto* object = GetGameObject().GetComponent<NetworkObject>();
    if (!object || !object->IsSpawned() || object->HasStateAuthority() || !object->Runner())
        return;
    // Without a pose to show, the transform stays where it is.
    if (auto pose = object->Runner()->Session().InterpolatedPose(object->NetworkId()))
        GetTransform().SetPositionAndRotation(pose->position, pose->rotation);
}

void NetworkTransform::LateUpdate() {
    auto* object = GetGameObject().GetComponent<NetworkObject>();
    if (!object || !object->HasStateAuthority())
        return;
    Transform& t = GetTransform();
    object->Runner()->Session().SetLocalPose(object->NetworkId(), Pose{t.Position(), t.Rotation()});
}

} // namespace engine::net
