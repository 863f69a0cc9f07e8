#pragma once
// How a headless player fights: it picks the nearest living enemy in the room, turns its view onto
// the enemy's chest with the mouse, holds fire while the enemy is in its sights and in view, and
// walks closer while it is not. Everything goes through the scripted pointer and keys, as a
// player's hands would; the walk of HeadlessScript goes on around it.

#include "engine/core/Handle.h"

namespace engine {
class ScriptedInputSource;
}

namespace game {
class BaseCharacterEntity;
}

namespace quarrion {

class HeadlessFighter {
public:
    static constexpr float kOnTargetDegrees = 2.5f;
    static constexpr float kMaxTurnPerFrame = 12.0f; // degrees of view a frame's mouse motion turns
    static constexpr float kCloseEnough = 14.0f;     // metres: no need to walk closer

    // One frame of the fight (while the player's character is alive and in play).
    void Step(engine::ScriptedInputSource& script);
    // Lets go of whatever it holds (leaving the room, a menu opening).
    void Release(engine::ScriptedInputSource& script);

private:
    void Hold(engine::ScriptedInputSource& script, bool fire, bool walk);

    engine::Handle<game::BaseCharacterEntity> m_target;
    bool m_firing = false;
    bool m_walking = false;
};

} // namespace quarrion
