#pragma once
// Plays an AnimatorController on its object's hierarchy: parameters (float, int, bool, trigger),
// one current state per layer, transitions, named events, and a pose written to the child
// transforms the clips name. Layers are applied in order, so an upper-body layer overrides the
// tracks it has. It advances after every script's Update (in LateUpdate); Advance(0) applies a
// state change at once.

#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/render/AnimatorController.h"

#include <functional>
#include <limits>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace engine {

class GameObject;
class Transform;

class Animator : public Component {
public:
    struct StateInfo {
        std::string name; // empty when the layer has no state
        float normalizedTime =
            0.0f; // passes whole numbers as a looping state repeats; above 1 once a single pass ends
        float length = 0.0f; // seconds of the state's clip (0 without a clip)
        bool loop = false;
        bool IsName(std::string_view n) const { return name == n; }
    };

    void SetController(std::shared_ptr<const AnimatorController> controller);
    const std::shared_ptr<const AnimatorController>& Controller() const { return m_controller; }

    // Unknown names are ignored (setting) or read as 0 / false, with one warning per name.
    void SetFloat(std::string_view name, float value);
    void SetInteger(std::string_view name, int value);
    void SetBool(std::string_view name, bool value);
    void SetTrigger(std::string_view name);
    void ResetTrigger(std::string_view name);
    float GetFloat(std::string_view name) const;
    int GetInteger(std::string_view name) const;
    bool GetBool(std::string_view name) const;

    // Jumps to a state. layer -1: the first layer that has it. Unknown states are ignored with a
    // warning. normalizedTime: where to start (0 = the beginning).
    void Play(std::string_view state, int layer = -1, float normalizedTime = 0.0f);
    StateInfo GetCurrentStateInfo(int layer) const;
    int LayerCount() const;
    int GetLayerIndex(std::string_view name) const;

    // Runs transitions, moves time on by dt seconds (scaled by each state's speed), fires events and
    // poses the hierarchy.
    void Advance(float dt);

    // Called with the name of every event a playing clip passes.
    std::function<void(const std::string&)> onEvent;

    std::string_view TypeName() const override { return "Animator"; }

protected:
    void LateUpdate() override;

private:
    struct LayerState {
        const AnimatorState* state = nullptr;
        float time = 0.0f; // seconds into the state
    };
    float* Value(std::string_view name, bool warn) const;
    bool Holds(const AnimatorCondition& c) const;
    void Enter(LayerState& layer, const AnimatorState* state, float time);
    void Pose(const AnimationClip& clip, float time, float weight);
    Transform* Resolve(const std::string& path);

    std::shared_ptr<const AnimatorController> m_controller;
    mutable std::unordered_map<std::string, float> m_values;
    std::vector<LayerState> m_layers;
    std::unordered_map<std::string, Handle<GameObject>> m_targets;
    mutable std::vector<std::string> m_warned;
};

} // namespace engine
