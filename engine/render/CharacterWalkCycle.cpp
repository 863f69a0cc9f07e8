/*
 * Turns a speed into joint angles for a walking body. Update passes the frame time to Step, which
 * eases the swing amplitude, advances the phase by the distance covered, then poses the rig's
 * parts from the sine and cosine of that phase. Amplitude and phase carry over between frames, and
 * they advance even when the object has no rig.
 */
#include "engine/render/CharacterWalkCycle.h"

#include "engine/core/ComponentRegistry.h"
#include "engine/core/FieldVisitor.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/render/CharacterRig.h"

#include <algorithm>
#include <cmath>
#include <glm/gtc/constants.hpp>
#include <glm/gtc/quaternion.hpp>

namespace engine {

QUARRION_REGISTER_COMPONENT(CharacterWalkCycle)

namespace {
void Pitch(Transform* t, float degrees) {
    if (t != nullptr)
        t->SetLocalRotation(glm::angleAxis(glm::radians(degrees), glm::vec3(1, 0, 0)));
}
// NaN or infinity would stick in m_phase and m_amplitude for good, so such inputs count as 0.
float Finite(float v) {
    return std::isfinite(v) ? v : 0.0f;
}
} // namespace

void CharacterWalkCycle::Update() {
    Step(Time::Get().DeltaTime());
}

void CharacterWalkCycle::Step(float dt) {
    dt = std::clamp(Finite(dt), 0.0f, 0.25f);
    const float v = std::max(Finite(speed), 0.0f);
    const float run = std::max(Finite(runSpeed), 0.1f);
    // At speed 3 with runSpeed 6 and 40 degrees: 0.35 + 0.325 = 0.675, a target of 27 degrees.
    const float target =
        v < 0.05f ? 0.0f : Finite(maxSwingDegrees) * std::clamp(0.35f + 0.65f * v / run, 0.0f, 1.0f);
    m_amplitude += (target - m_amplitude) * std::min(1.0f, dt * 10.0f);
    if (std::abs(m_amplitude) < 1e-3f && target == 0.0f)
        m_amplitude = 0.0f;
    // One cycle (2 pi) is two steps: left and right.
    const float step = std::max(Finite(stepLength), 0.05f);
    // At 1.5 m/s and 0.75 m steps the phase gains one full turn a second.
    m_phase = std::fmod(m_phase + v / (2.0f * step) * glm::two_pi<float>() * dt, glm::two_pi<float>());

    const CharacterRig* rig = GetGameObject().GetComponent<CharacterRig>();
    if (rig == nullptr)
        return;
    using P = CharacterRig::Part;
    const float s = std::sin(m_phase);
    const float a = m_amplitude;
    // On a hanging limb a positive pitch swings the far end backwards.
    Pitch(rig->GetPart(P::LeftUpperLeg), -s * a);
    Pitch(rig->GetPart(P::RightUpperLeg), s * a);
    // The cosine is positive while the sine rises, which is while this leg swings forward, so the
    // knee bends only then.
    Pitch(rig->GetPart(P::LeftLowerLeg), a * 0.9f * std::max(0.0f, std::cos(m_phase)));
    Pitch(rig->GetPart(P::RightLowerLeg), a * 0.9f * std::max(0.0f, -std::cos(m_phase)));
    Pitch(rig->GetPart(P::LeftUpperArm), s * a * 0.8f);
    Pitch(rig->GetPart(P::RightUpperArm), -s * a * 0.8f);
    Pitch(rig->GetPart(P::LeftLowerArm), -a * 0.5f);
    Pitch(rig->GetPart(P::RightLowerArm), -a * 0.5f);
    if (Transform* hips = rig->GetPart(P::Hips)) {
        // Highest, 3 cm at full swing, as the legs pass each other.
        const float bob =
            maxSwingDegrees > 0.0f ? 0.03f * std::abs(std::cos(m_phase)) * a / maxSwingDegrees : 0.0f;
        hips->SetLocalPosition(rig->RestPosition(P::Hips) + glm::vec3(0, bob, 0));
    }
}

void CharacterWalkCycle::DeclareFields(FieldVisitor& v) {
    v.Field("speed", speed);
    v.Field("stepLength", stepLength);
    v.Field("runSpeed", runSpeed);
    v.Field("maxSwingDegrees", maxSwingDegrees);
}

} // namespace engine
