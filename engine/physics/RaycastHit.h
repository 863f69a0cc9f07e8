#pragma once
// What a scene query hit.

#include "engine/core/GameObject.h"
#include "engine/core/Handle.h"

#include <glm/vec3.hpp>

namespace engine {

class Collider;
class Rigidbody;

struct RaycastHit {
    glm::vec3 point{0.0f};
    glm::vec3 normal{0.0f};
    float distance = 0.0f;
    Handle<Collider> collider;
    Handle<GameObject> gameObject;
    Handle<Rigidbody> rigidbody; // empty for a static collider

    Transform* GetTransform() const {
        GameObject* go = gameObject.Get();
        return go ? &go->GetTransform() : nullptr;
    }
};

} // namespace engine
