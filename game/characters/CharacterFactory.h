#pragma once
// Builds the fighters' character template in code: a 1.8 m capsule that walks (character
// controller), the box-built body (engine::CharacterRig) moved by the fighters' animator, a hit
// zone per body part (a box on layer and tag "BodyPart") that follows the rig and turns into a
// rag-doll on death, armour places on the head, the torso, the forearms and the shins, a weapon
// holder in the right hand, a name plate above the head, a placed audio source, a view pivot at eye
// height and the probe point of the auto-jump. The player's controls are on it, switched off until
// the character turns out to be the local player's.

#include "engine/core/Handle.h"
#include "engine/render/CharacterSkin.h"

#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>
#include <string>

namespace engine {
class GameObject;
}

namespace game {

class BaseCharacterEntity;

class CharacterFactory {
public:
    static constexpr float kEyeHeight = 1.6f;
    static constexpr float kRadius = 0.35f;
    static constexpr float kHeight = 1.8f;
    static constexpr float kStepOffset = 0.35f;
    // The auto-jump probe: above a one-block step (a jump clears about 1.4 m), below a two-block wall.
    static constexpr float kAutoJumpProbeHeight = 1.25f;
    static constexpr float kNickHeight = 2.15f;

    // A person's character as a room shares it (the template factory of the player's prefab): the
    // body, its shared object with the replicated pose, and the PlayerCharacterEntity, which sets
    // the rest up once the session says whose it is.
    static engine::Handle<engine::GameObject> CreateNetworked(const glm::vec3& position,
                                                              const glm::quat& rotation);
    // The body and its parts on `root`, wired into `character` (its handles and hit zones).
    static void BuildBody(engine::GameObject& root, BaseCharacterEntity& character,
                          const engine::CharacterSkin& skin);
    // A skin picked by a number (the player's), so each player looks different before their own
    // skin texture arrives.
    static engine::CharacterSkin SkinFor(int number);
};

} // namespace game
