#pragma once
// What a trigger or collision callback learns about the other side of the contact.

#include "engine/core/Handle.h"

#include <glm/vec3.hpp>

namespace engine {

class GameObject;
class Component;

struct Contact {
    Handle<GameObject> other;        // the object touched
    Handle<Component> otherCollider; // its collider component, when it has one
    glm::vec3 point{};               // world position of the (first) contact point
    glm::vec3 normal{};              // world normal, pointing from the other object toward this one
    glm::vec3 relativeVelocity{};    // velocity of the other relative to this one
};

} // namespace engine
