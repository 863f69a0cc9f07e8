/*
 * Draws a fresh random blend value at each enable, so that objects sharing an animation do not
 * move in step; an object without an Animator is left alone.
 */
#include "game/Scripts/Util/AnimatorBlend.h"

#include "engine/core/ComponentRegistry.h"
#include "engine/core/GameObject.h"
#include "engine/render/Animator.h"

#include <random>

namespace game {

QUARRION_REGISTER_COMPONENT(AnimatorBlend)

void AnimatorBlend::OnEnable() {
    // Static, so it is seeded once and all instances draw from one sequence.
    static std::mt19937 generator{std::random_device{}()};
    if (auto* animator = GetGameObject().GetComponent<engine::Animator>())
        animator->SetFloat(kParameter, std::uniform_real_distribution<float>(0.0f, 1.0f)(generator));
}

} // namespace game
