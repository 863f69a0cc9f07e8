#pragma once
// The states an Animator moves between: layers of named states, each playing a clip, with
// transitions on parameter conditions. Shared, read-only, by every Animator that uses it.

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
};

struct AnimatorState {
    std::string name;
    std::shared_ptr<const AnimationClip> clip; // none: the state holds no pose
    float speed = 1.0f;
};

struct AnimatorLayer {
    std::string name;
    std::vector<AnimatorState> states;
    std::string defaultState; // "" = the first state
    std::vector<AnimatorTransition> transitions;
    float weight = 1.0f; // how much this layer's pose replaces the layers below it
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
