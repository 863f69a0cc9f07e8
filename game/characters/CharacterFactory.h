#pragma once
// Builds a character object: a 1.8 m capsule that walks (character controller and locomotion), a
// box-built body with a walk cycle, and a view pivot at eye height. The local player's character
// also gets the player's controls and the main camera (and its own head is not drawn, so the
// camera does not look out through it).

#include "engine/core/Handle.h"
#include "engine/render/CharacterSkin.h"

#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>
#include <string>

namespace engine {
class GameObject;
}

namespace game {

class CharacterFactory {
public:
    static constexpr float kEyeHeight = 1.6f;
    static constexpr float kRadius = 0.35f;
    static constexpr float kHeight = 1.8f;

    static engine::Handle<engine::GameObject> Create(const std::string& name, glm::vec3 position,
                                                     float yawDegrees, bool local,
                                                     const engine::CharacterSkin& skin);
    // A person's character as a room shares it: the body with the player's controls (off until it
    // turns out to be the local player's), the shared object, its replicated pose and the
    // PlayerCharacterEntity, which sets the rest up once the session says whose it is.
    static engine::Handle<engine::GameObject> CreateNetworked(const glm::vec3& position,
                                                              const glm::quat& rotation);
    // A skin picked by a number (the player's), so each player looks different.
    static engine::CharacterSkin SkinFor(int number);
};

} // namespace game
