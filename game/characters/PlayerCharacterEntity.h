#pragma once
// A person's character in a room. On the peer whose player it is (its input authority) it takes the
// player's controls and the scene's main camera, registers in the roster, announces itself to the
// room, and falls back to a spawn point after a death. On every other peer it is a copy that follows
// the owner's replicated pose, learns the nick and team from its spawn record, and asks the others
// for their roster entries when it is the newcomer's first sight of the room.
//
// A character that falls out of the arena (below kFallDeathHeight) dies by itself: a death in a
// hazard, which counts as a suicide. Main thread only.

#include "engine/core/Handle.h"
#include "game/characters/BaseCharacterEntity.h"

#include <glm/vec3.hpp>

namespace engine {
class GameObject;
}

namespace game {

class PlayerCharacterEntity : public BaseCharacterEntity {
public:
    static constexpr float kFallDeathHeight = -20.0f;

    // The owner's before-spawn hook: nick, the room's current team, the spawn record's payload.
    void OnBeforeSpawned();
    // The owner: the scene's main camera rides on the view pivot again.
    void InitCamera();
    // Is this the local player's own character?
    bool IsLocal() const { return HasInputAuthority(); }
    // Where the character's eyes are (its view pivot), or null.
    engine::GameObject* CameraParent() const;

    std::string_view TypeName() const override { return "PlayerCharacterEntity"; }

protected:
    void Spawned() override;
    void Despawned() override;
    void Update() override;
    void OnDied(int32_t attackerPID) override;
    void OnRespawned() override;

private:
    void SetUpOwner();
    void SetUpCopy();
    void MoveTo(const glm::vec3& position);

    glm::vec3 m_lastPosition{0.0f};
    bool m_setUp = false;
};

} // namespace game
