#pragma once
// Swings the arms and legs of a CharacterRig (on the same object) by a speed: legs opposite each
// other, each arm against its leg, knees and elbows bent in step. At speed 0 the limbs ease back
// to the rest pose.

#include "engine/core/Component.h"

#include <string_view>

namespace engine {

class CharacterWalkCycle : public Component {
public:
    float speed = 0.0f;       // metres per second over the ground; set by whoever moves the character
    float stepLength = 0.75f; // metres per step
    float runSpeed = 6.0f;    // speed of the widest swing
    float maxSwingDegrees = 40.0f;

    float Phase() const { return m_phase; }         // radians, grows with distance walked
    float Amplitude() const { return m_amplitude; } // current swing, degrees

    void DeclareFields(FieldVisitor& visitor) override;
    std::string_view TypeName() const override { return "CharacterWalkCycle"; }

    // Advances the cycle by `dt` seconds and poses the rig (Update calls it with the frame time).
    void Step(float dt);

protected:
    void Update() override;

private:
    float m_phase = 0.0f;
    float m_amplitude = 0.0f;
};

} // namespace engine
