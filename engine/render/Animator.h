#pragma once
// Plays an AnimatorController on its object's hierarchy: parameters (float, int, bool, trigger),
// one current state per layer, transitions (cuts or cross-fades), named events, and a pose written
// to the child transforms the clips name. Layers are applied in order: an override layer replaces
// the tracks it has (within its mask), an additive layer turns and shifts the pose below it. It
// advances after every script's Update (in LateUpdate); Advance(0) applies a state change at once.

#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/render/AnimatorController.h"

#include <array>
#include <functional>
#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>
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
        float length = 0.0f; // seconds of one pass of the state at speed 1 (0 without a clip)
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

    // Jumps to a state (a cut: a cross-fade under way on that layer ends). layer -1: the first layer
    // that has it. Unknown states are ignored with a warning. normalizedTime: where to start
    // (0 = the beginning).
    void Play(std::string_view state, int layer = -1, float normalizedTime = 0.0f);
    StateInfo GetCurrentStateInfo(int layer) const;
    // True while the layer cross-fades into its current state.
    bool IsInTransition(int layer) const;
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
    struct Playing {
        const AnimatorState* state = nullptr;
        double time = 0.0; // normalised: 1 per pass
    };
    struct LayerState {
        Playing current;
        Playing previous;          // the state fading out while fadeDuration > 0
        float fadeElapsed = 0.0f;  // seconds
        float fadeDuration = 0.0f; // 0: no cross-fade under way
    };
    // A posed transform, found by path. For additive layers it remembers what they added to and
    // what they wrote, so an offset is added once to a fresh pose, never again to its own result.
    struct Target {
        Handle<GameObject> object;
        bool rotationAdded = false; // an additive layer has written the rotation
        bool positionAdded = false;
        glm::quat baseRotation{1.0f, 0.0f, 0.0f, 0.0f};
        glm::vec3 basePosition{0.0f};
        glm::quat addedRotation{1.0f, 0.0f, 0.0f, 0.0f};
        glm::vec3 addedPosition{0.0f};
    };
    // One layer's pose of one target, blended from the weighted clips that have a track for it.
    struct PoseEntry {
        Target* target = nullptr;
        glm::quat rotation{1.0f, 0.0f, 0.0f, 0.0f};
        float rotationWeight = 0.0f;
        glm::vec3 position{0.0f};
        float positionWeight = 0.0f;
    };
    struct MotionWeight {
        const AnimationClip* clip = nullptr;
        float weight = 0.0f;
        float timeScale = 1.0f;
    };
    // At most two clips play at once (a blend weighs the two around its parameter); held in place,
    // so a frame allocates nothing.
    struct MotionSet {
        std::array<MotionWeight, 2> items{};
        std::size_t count = 0;
        void Add(const AnimationClip* clip, float weight, float timeScale) {
            items[count++] = {clip, weight, timeScale};
        }
        const MotionWeight* begin() const { return items.data(); }
        const MotionWeight* end() const { return items.data() + count; }
    };

    float* Value(std::string_view name, bool warn) const;
    bool Holds(const AnimatorCondition& c) const;
    void Enter(LayerState& layer, const AnimatorState* state, double normalizedTime, float fade);
    // The clips a state plays now, with their blend weights (summing to 1).
    MotionSet Motions(const AnimatorState& state) const;
    double Rate(const AnimatorState& state) const; // normalised time per second
    float Length(const AnimatorState& state) const;
    void FireEvents(const AnimatorState& state, double before, double after);
    void Sample(const AnimatorLayer& layer, const Playing& playing, float weight);
    void Apply(const AnimatorLayer& layer);
    Target* Resolve(const std::string& path);

    // Parameter names are looked up by string_view without building a string.
    struct NameHash {
        using is_transparent = void;
        std::size_t operator()(std::string_view name) const { return std::hash<std::string_view>{}(name); }
    };

    std::shared_ptr<const AnimatorController> m_controller;
    mutable std::unordered_map<std::string, float, NameHash, std::equal_to<>> m_values;
    std::vector<LayerState> m_layers;
    std::unordered_map<std::string, Target> m_targets;
    std::vector<PoseEntry> m_pose; // the layer being posed
    mutable std::vector<std::string> m_warned;
};

} // namespace engine
