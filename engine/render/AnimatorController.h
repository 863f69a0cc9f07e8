#pragma once
// The states an Animator moves between: layers of named states, each playing a clip or a blend of
// clips by a float parameter, with transitions on parameter conditions (instant or cross-faded).
// Layers can be limited to parts of the hierarchy (masks) and can add to the pose below them
// instead of replacing it. Shared, read-only, by every Animator that uses it.

#include "engine/render/AnimationClip.h"

#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

enum class AnimatorParameterType { Float, Int, Bool, Trigger };

struct AnimatorParameter {
    std::string name;
    AnimatorParameterType type = AnimatorParameterType::Float;
    float defaultValue = 0.0f; // bools and triggers: non-zero is true
};

struct AnimatorCondition {
    enum class Mode { If, IfNot, Greater, Less, Equals, NotEqual };
    std::string parameter;
    Mode mode = Mode::If; // If / IfNot for bools and triggers
    float threshold = 0.0f;
};

struct AnimatorTransition {
    std::string from; // "" = from any state (never back into the state it would leave)
    std::string to;
    std::vector<AnimatorCondition> conditions; // all must hold
    bool hasExitTime = false;                  // also wait until the state's normalised time reaches exitTime
    float exitTime = 1.0f;
    float duration = 0.0f; // seconds of cross-fade from the old state's pose (0 = a cut)
};

// One clip of a blended state: it plays alone where the blend parameter equals its threshold.
struct AnimatorBlendMotion {
    std::shared_ptr<const AnimationClip> clip;
    float threshold = 0.0f;
    float timeScale = 1.0f; // its playback rate, as a multiple of its clip's own
};

struct AnimatorState {
    std::string name;
    std::shared_ptr<const AnimationClip> clip; // none (and no motions): the state holds no pose
    float speed = 1.0f;
    // A 1D blend: with blendParameter set, the state plays `motions` (ascending thresholds) instead
    // of `clip`, weighting the two around the parameter's value (clamped to the first and last
    // thresholds). They share one normalised time; it advances at the weighted sum of their rates.
    std::string blendParameter{};
    std::vector<AnimatorBlendMotion> motions{};
    // When set, the state's speed is multiplied by this parameter's value (negative counts as 0).
    std::string speedParameter{};

    bool HasMotion() const;
    bool Loops() const; // the clip loops, or every blended clip does
};

struct AnimatorLayer {
    std::string name;
    std::vector<AnimatorState> states;
    std::string defaultState; // "" = the first state
    std::vector<AnimatorTransition> transitions;
    float weight = 1.0f; // how much this layer's pose replaces the layers below it
    // Paths the layer may pose, each with everything below it ("Hips/Spine" covers the arms and
    // the head); empty: every track of its clips.
    std::vector<std::string> mask{};
    // An additive layer's keys are offsets to the pose below it: rotations turn the part about its
    // parent's axes, positions are added. Where nothing rewrote a part since this layer last posed
    // it, the offset goes onto the pose it had before, never onto its own result.
    bool additive = false;

    bool Masks(std::string_view path) const; // true when a track on `path` is left out
};

class AnimatorController {
public:
    std::vector<AnimatorParameter> parameters;
    std::vector<AnimatorLayer> layers;

    const AnimatorParameter* FindParameter(std::string_view name) const;
    const AnimatorState* FindState(std::size_t layer, std::string_view name) const;
    int LayerIndex(std::string_view name) const; // -1 when missing
};

} // namespace engine
