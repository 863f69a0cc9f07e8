/*
 * Moves a controller's layers through their states and writes the resulting pose to the hierarchy.
 * SetController comes first: it fills the parameter table and gives the layers their starting
 * states. Advance then takes the layers in order, testing transitions, moving time on, firing
 * events, sampling clips into a shared pose list and applying that list. A layer is applied before
 * the next is sampled, so later layers build on what earlier ones wrote. States and clips are
 * plain pointers into the controller, which the shared pointer keeps alive.
 */
#include "engine/render/Animator.h"

#include "engine/core/ComponentRegistry.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"

#include <algorithm>
#include <cmath>

namespace engine {

QUARRION_REGISTER_COMPONENT(Animator)

namespace {
// Normalised times stay below this; a looping state wraps to its first pass there.
constexpr double kMaxNormalizedTime = 1e7;
// A speed parameter multiplies a state's rate by at most this.
constexpr float kMaxSpeedFactor = 1e4f;

// Times that are not finite become 0, so a stored time can be floored and compared without further
// checks.
double Sanitized(double normalizedTime) {
    return std::isfinite(normalizedTime) ? std::clamp(normalizedTime, 0.0, kMaxNormalizedTime) : 0.0;
}
} // namespace

void Animator::SetController(std::shared_ptr<const AnimatorController> controller) {
    m_controller = std::move(controller);
    // The layers point into the old controller and pose entries point into m_targets, so all of
    // them are cleared together. Parameter values set earlier are lost too.
    m_values.clear();
    m_layers.clear();
    m_targets.clear();
    m_pose.clear();
    if (!m_controller)
        return;
    for (const auto& p : m_controller->parameters)
        m_values[p.name] = p.defaultValue;
    m_layers.resize(m_controller->layers.size());
    for (std::size_t i = 0; i < m_layers.size(); ++i) {
        const AnimatorLayer& layer = m_controller->layers[i];
        // A default state that is unset or not found gives way to the first in the list; a layer
        // without states starts with none.
        const AnimatorState* first =
            layer.defaultState.empty() ? nullptr : m_controller->FindState(i, layer.defaultState);
        if (first == nullptr && !layer.states.empty())
            first = &layer.states.front();
        Enter(m_layers[i], first, 0.0, 0.0f);
    }
}

// Returns the stored number, or null for an unknown name. Checks made on each advance pass warn =
// false. m_warned outlives a change of controller, so a name once reported stays quiet.
float* Animator::Value(std::string_view name, bool warn) const {
    auto it = m_values.find(name);
    if (it != m_values.end())
        return &it->second;
    if (warn && std::find(m_warned.begin(), m_warned.end(), name) == m_warned.end()) {
        m_warned.emplace_back(name);
        log::Warning("render", "{}: animator has no parameter '{}'", GetGameObject().GetName(), name);
    }
    return nullptr;
}

void Animator::SetFloat(std::string_view name, float value) {
    if (float* v = Value(name, true))
        *v = std::isfinite(value) ? value : 0.0f;
}
void Animator::SetInteger(std::string_view name, int value) {
    if (float* v = Value(name, true))
        *v = static_cast<float>(value);
}
void Animator::SetBool(std::string_view name, bool value) {
    if (float* v = Value(name, true))
        *v = value ? 1.0f : 0.0f;
}
// Stored like a bool; the difference is that Advance sets a trigger back to 0 when a transition
// testing it is taken.
void Animator::SetTrigger(std::string_view name) {
    SetBool(name, true);
}
void Animator::ResetTrigger(std::string_view name) {
    SetBool(name, false);
}
float Animator::GetFloat(std::string_view name) const {
    const float* v = Value(name, true);
    return v ? *v : 0.0f;
}
int Animator::GetInteger(std::string_view name) const {
    return static_cast<int>(std::lround(GetFloat(name)));
}
bool Animator::GetBool(std::string_view name) const {
    return GetFloat(name) != 0.0f;
}

int Animator::LayerCount() const {
    return static_cast<int>(m_layers.size());
}

int Animator::GetLayerIndex(std::string_view name) const {
    return m_controller ? m_controller->LayerIndex(name) : -1;
}

// With a positive fade and a state to fade from, the old current state becomes previous, and one
// still fading out from before is dropped. Otherwise this is a cut, and fadeDuration 0 marks that
// no fade is under way.
void Animator::Enter(LayerState& layer, const AnimatorState* state, double normalizedTime, float fade) {
    if (std::isfinite(fade) && fade > 0.0f && layer.current.state != nullptr) {
        layer.previous = layer.current;
        layer.fadeElapsed = 0.0f;
        layer.fadeDuration = fade;
    } else {
        layer.previous = {};
        layer.fadeElapsed = 0.0f;
        layer.fadeDuration = 0.0f;
    }
    layer.current = {state, Sanitized(normalizedTime)};
}

void Animator::Play(std::string_view state, int layer, float normalizedTime) {
    if (!m_controller)
        return;
    for (std::size_t i = 0; i < m_layers.size(); ++i) {
        if (layer >= 0 && static_cast<std::size_t>(layer) != i)
            continue;
        if (const AnimatorState* s = m_controller->FindState(i, state)) {
            Enter(m_layers[i], s, normalizedTime, 0.0f);
            return;
        }
    }
    log::Warning("render", "{}: animator has no state '{}' (layer {})", GetGameObject().GetName(), state,
                 layer);
}

Animator::MotionSet Animator::Motions(const AnimatorState& state) const {
    MotionSet out;
    if (state.blendParameter.empty()) {
        if (state.clip)
            out.Add(state.clip.get(), 1.0f, 1.0f);
        return out;
    }
    // In the order of their thresholds (ties in list order), the motions' first and last, and the
    // two around the parameter: the last at or below it and the first above it.
    const float* v = Value(state.blendParameter, false);
    const float x = v ? *v : 0.0f;
    const AnimatorBlendMotion* first = nullptr;
    const AnimatorBlendMotion* last = nullptr;
    const AnimatorBlendMotion* below = nullptr;
    const AnimatorBlendMotion* above = nullptr;
    for (const AnimatorBlendMotion& m : state.motions) {
        if (!m.clip)
            continue;
        if (first == nullptr || m.threshold < first->threshold)
            first = &m;
        if (last == nullptr || m.threshold >= last->threshold)
            last = &m;
        if (m.threshold <= x && (below == nullptr || m.threshold >= below->threshold))
            below = &m;
        if (m.threshold > x && (above == nullptr || m.threshold < above->threshold))
            above = &m;
    }
    if (first == nullptr)
        return out;
    const auto alone = [&](const AnimatorBlendMotion* m) { out.Add(m->clip.get(), 1.0f, m->timeScale); };
    if (x <= first->threshold) {
        alone(first);
        return out;
    }
    if (x >= last->threshold || below == nullptr || above == nullptr) {
        alone(last); // (x not a number lands here too: it compares false with every threshold)
        return out;
    }
    // With thresholds 0, 1 and 2 and a parameter of 1.25, f is 0.25 and the weights are 0.75 and
    // 0.25. A share of 0 is left out, so a parameter right on a threshold plays one clip.
    const float f = (x - below->threshold) / (above->threshold - below->threshold); // above > x >= below
    if (f < 1.0f)
        out.Add(below->clip.get(), 1.0f - f, below->timeScale);
    if (f > 0.0f)
        out.Add(above->clip.get(), f, above->timeScale);
    return out;
}

// Averages passes per second, not lengths, so blended clips share one normalised time and stay in
// step. Weights 0.75 and 0.25 on clips of 1 s and 2 s give 0.75 + 0.125 = 0.875 at time scale 1,
// before the speed factors.
double Animator::Rate(const AnimatorState& state) const {
    double rate = 0.0;
    for (const MotionWeight& m : Motions(state))
        rate += static_cast<double>(m.weight) * std::max(static_cast<double>(m.timeScale), 0.0) /
                static_cast<double>(m.clip->SafeLength());
    double factor = std::max(static_cast<double>(state.speed), 0.0);
    if (!state.speedParameter.empty()) {
        const float* v = Value(state.speedParameter, false);
        // A speed parameter that does not exist reads as 0 and holds the state still.
        factor *= std::clamp(static_cast<double>(v ? *v : 0.0f), 0.0, static_cast<double>(kMaxSpeedFactor));
    }
    return rate * factor;
}

float Animator::Length(const AnimatorState& state) const {
    if (state.blendParameter.empty())
        return state.clip ? state.clip->length : 0.0f;
    double rate = 0.0;
    for (const MotionWeight& m : Motions(state))
        rate += static_cast<double>(m.weight) * std::max(static_cast<double>(m.timeScale), 0.0) /
                static_cast<double>(m.clip->SafeLength());
    // The inverse of the blended rate, without the state's speed: 0.875 passes per second make a
    // pass of about 1.14 s.
    return rate > 0.0 ? static_cast<float>(1.0 / rate) : 0.0f;
}

Animator::StateInfo Animator::GetCurrentStateInfo(int layer) const {
    StateInfo info;
    if (layer < 0 || static_cast<std::size_t>(layer) >= m_layers.size() ||
        m_layers[static_cast<std::size_t>(layer)].current.state == nullptr)
        return info;
    const Playing& playing = m_layers[static_cast<std::size_t>(layer)].current;
    info.name = playing.state->name;
    if (playing.state->HasMotion()) {
        info.length = Length(*playing.state);
        info.loop = playing.state->Loops();
        info.normalizedTime = static_cast<float>(playing.time);
    }
    return info;
}

bool Animator::IsInTransition(int layer) const {
    return layer >= 0 && static_cast<std::size_t>(layer) < m_layers.size() &&
           m_layers[static_cast<std::size_t>(layer)].fadeDuration > 0.0f;
}

// An unknown parameter reads as 0, so IfNot holds for it and If does not.
bool Animator::Holds(const AnimatorCondition& c) const {
    const float* v = Value(c.parameter, false);
    const float x = v ? *v : 0.0f;
    switch (c.mode) {
    case AnimatorCondition::Mode::If:
        return x != 0.0f;
    case AnimatorCondition::Mode::IfNot:
        return x == 0.0f;
    case AnimatorCondition::Mode::Greater:
        return x > c.threshold;
    case AnimatorCondition::Mode::Less:
        return x < c.threshold;
    case AnimatorCondition::Mode::Equals:
        return x == c.threshold;
    case AnimatorCondition::Mode::NotEqual:
        return x != c.threshold;
    }
    return false;
}

void Animator::LateUpdate() {
    Advance(Time::Get().DeltaTime());
}

void Animator::FireEvents(const AnimatorState& state, double before, double after) {
    if (!onEvent || after <= before)
        return;
    // A blend fires the events of its heaviest clip.
    const AnimationClip* clip = nullptr;
    float heaviest = -1.0f;
    for (const MotionWeight& m : Motions(state))
        if (m.weight > heaviest) {
            heaviest = m.weight;
            clip = m.clip;
        }
    if (clip == nullptr || clip->events.empty())
        return;
    // Events between the old and new time, each pass of a looping clip counted.
    const double len = clip->SafeLength();
    // A clip that does not loop has its time held at its end, so once past it start equals end and
    // no event lies between.
    const double start = clip->loop ? before * len : std::min(before, 1.0) * len;
    const double end = clip->loop ? after * len : std::min(after, 1.0) * len;
    const auto firstPass = static_cast<long>(std::floor(start / len));
    const auto lastPass = static_cast<long>(std::floor(end / len));
    // At most eight passes are scanned per call, which bounds the work when a short clip gets a
    // long step.
    for (long pass = firstPass; pass <= lastPass && pass - firstPass < 8; ++pass)
        for (const AnimationEvent& e : clip->events) {
            const double at = static_cast<double>(pass) * len + static_cast<double>(e.time);
            // The start is left out and the end included, so an event exactly on the end of one
            // step is not fired again by the next. A looping 2 s clip going from 0.9 to 1.2 has
            // start 1.8 and end 2.4: events at 1.9 s (pass 0) and 0.1 s (2.1 in pass 1) fire.
            if ((at > start || (before == 0.0 && at == 0.0)) && at <= end)
                onEvent(e.name);
        }
}

void Animator::Advance(float dt) {
    if (!m_controller)
        return;
    // A negative or non-finite step counts as 0, and a long stall moves time on by at most 60 s.
    dt = std::isfinite(dt) ? std::clamp(dt, 0.0f, 60.0f) : 0.0f;
    for (std::size_t i = 0; i < m_layers.size(); ++i) {
        const AnimatorLayer& def = m_controller->layers[i];
        LayerState& layer = m_layers[i];
        // At most one transition per layer per advance.
        for (const AnimatorTransition& t : def.transitions) {
            const AnimatorState* here = layer.current.state;
            // An empty `from` matches any state but the transition's own target, which would
            // otherwise restart on each advance while the conditions hold.
            const bool fromHere = t.from.empty() ? true : (here != nullptr && here->name == t.from);
            if (!fromHere || (t.from.empty() && here != nullptr && here->name == t.to))
                continue;
            // The exit time is compared with the time the previous advance reached and may exceed
            // one pass: 1.5 is halfway through the second. A state without a clip does not wait.
            if (t.hasExitTime && here != nullptr && here->HasMotion() &&
                layer.current.time < static_cast<double>(t.exitTime))
                continue;
            if (!std::all_of(t.conditions.begin(), t.conditions.end(),
                             [&](const auto& c) { return Holds(c); }))
                continue;
            const AnimatorState* to = m_controller->FindState(i, t.to);
            if (to == nullptr)
                continue;
            // Done after the target state is found, so a transition that leads nowhere leaves its
            // triggers set. Layers later in the order already read 0.
            for (const auto& c : t.conditions) // triggers are used up by the transition they fire
                if (const AnimatorParameter* p = m_controller->FindParameter(c.parameter))
                    if (p->type == AnimatorParameterType::Trigger)
                        m_values[p->name] = 0.0f;
            Enter(layer, to, 0.0, t.duration);
            break;
        }

        if (layer.current.state != nullptr) {
            const AnimatorState& state = *layer.current.state;
            const double before = layer.current.time;
            double after = before + static_cast<double>(dt) * Rate(state);
            if (!std::isfinite(after))
                after = before;
            // Dropping whole passes keeps the place in the loop: 10000000.25 becomes 0.25.
            if (after > kMaxNormalizedTime)
                after = state.Loops() ? std::fmod(after, 1.0) : kMaxNormalizedTime;
            layer.current.time = after;
            FireEvents(state, before, after);
        }
        if (layer.fadeDuration > 0.0f) {
            layer.fadeElapsed += dt;
            if (layer.fadeElapsed >= layer.fadeDuration || layer.previous.state == nullptr) {
                layer.previous = {};
                layer.fadeDuration = 0.0f;
            } else {
                // The outgoing state keeps moving while it fades, but fires no events.
                const double t = layer.previous.time + static_cast<double>(dt) * Rate(*layer.previous.state);
                layer.previous.time = Sanitized(t);
            }
        }

        // Transitions, time and events have already run for a layer of weight 0; just its posing
        // is skipped.
        if (std::clamp(def.weight, 0.0f, 1.0f) <= 0.0f)
            continue;
        m_pose.clear();
        if (layer.fadeDuration > 0.0f) {
            // At 0.1 s into a fade of 0.25 s, f is 0.4: the outgoing state weighs 0.6 and the
            // current one 0.4.
            const float f = std::clamp(layer.fadeElapsed / layer.fadeDuration, 0.0f, 1.0f);
            Sample(def, layer.previous, 1.0f - f);
            Sample(def, layer.current, f);
        } else {
            Sample(def, layer.current, 1.0f);
        }
        Apply(def);
    }
}

// Remembers a path's object for as long as it lives, then searches again. Resetting the entry also
// forgets what additive layers wrote to the old object. Map entries keep their address as the map
// grows, which the pointers in m_pose rely on.
Animator::Target* Animator::Resolve(const std::string& path) {
    auto it = m_targets.find(path);
    if (it != m_targets.end() && it->second.object.Get() != nullptr)
        return &it->second;
    Transform* t = path.empty() ? &GetTransform() : GetTransform().Find(path);
    Target& target = m_targets[path];
    target = Target{};
    if (t == nullptr)
        return nullptr;
    target.object = t->GetGameObject().GetHandle();
    return &target;
}

void Animator::Sample(const AnimatorLayer& layer, const Playing& playing, float weight) {
    if (playing.state == nullptr || !(weight > 0.0f))
        return;
    for (const MotionWeight& m : Motions(*playing.state)) {
        const AnimationClip& clip = *m.clip;
        // Time 2.25 in a looping 2 s clip is 0.25 of a pass, so 0.5 s; without looping the clip
        // holds its end after one pass.
        const double n = clip.loop ? playing.time - std::floor(playing.time) : std::min(playing.time, 1.0);
        const float time = static_cast<float>(n) * (clip.loop ? clip.SafeLength() : clip.length);
        const float w = weight * m.weight;
        for (const AnimationTrack& track : clip.tracks) {
            if (layer.Masks(track.path))
                continue;
            const auto r = AnimationClip::SampleRotation(track, time);
            const auto p = AnimationClip::SamplePosition(track, time);
            if (!r && !p)
                continue;
            Target* target = Resolve(track.path);
            if (target == nullptr)
                continue;
            auto entry = std::find_if(m_pose.begin(), m_pose.end(),
                                      [&](const PoseEntry& e) { return e.target == target; });
            if (entry == m_pose.end()) {
                m_pose.push_back({target});
                entry = m_pose.end() - 1;
            }
            // Running weighted averages: each clip pulls the pose by its share of the weight so far.
            if (r) {
                // A first clip of weight 0.6 sets the value; a second of 0.4 brings the total to 1
                // and pulls by 0.4. Rotation and position keep separate totals, as a track may
                // have keys for just one.
                const float total = entry->rotationWeight + w;
                entry->rotation =
                    entry->rotationWeight > 0.0f ? glm::slerp(entry->rotation, *r, w / total) : *r;
                entry->rotationWeight = total;
            }
            if (p) {
                const float total = entry->positionWeight + w;
                entry->position =
                    entry->positionWeight > 0.0f ? glm::mix(entry->position, *p, w / total) : *p;
                entry->positionWeight = total;
            }
        }
    }
}

void Animator::Apply(const AnimatorLayer& layer) {
    const float layerWeight = std::clamp(layer.weight, 0.0f, 1.0f);
    constexpr glm::quat kIdentity{1.0f, 0.0f, 0.0f, 0.0f};
    for (const PoseEntry& e : m_pose) {
        GameObject* object = e.target->object.Get();
        if (object == nullptr)
            continue;
        Transform& t = object->GetTransform();
        // A transform posed by just one side of a fade has a weight below 1, so an override layer
        // mixes it with what the transform already holds.
        const float rw = std::min(e.rotationWeight, 1.0f) * layerWeight;
        const float pw = std::min(e.positionWeight, 1.0f) * layerWeight;
        if (!layer.additive) {
            if (rw > 0.0f)
                t.SetLocalRotation(rw >= 1.0f ? e.rotation : glm::slerp(t.LocalRotation(), e.rotation, rw));
            if (pw > 0.0f)
                t.SetLocalPosition(pw >= 1.0f ? e.position : glm::mix(t.LocalPosition(), e.position, pw));
            continue;
        }
        Target& target = *e.target;
        if (rw > 0.0f) {
            // Unchanged since this layer wrote it: nothing below posed it afresh.
            const glm::quat& now = t.LocalRotation();
            const glm::quat base =
                target.rotationAdded && now == target.addedRotation ? target.baseRotation : now;
            // The offset stands on the left, so it turns about the parent's axes; a partial weight
            // scales it from no rotation.
            t.SetLocalRotation((rw >= 1.0f ? e.rotation : glm::slerp(kIdentity, e.rotation, rw)) * base);
            target.baseRotation = base;
            // Read back from the transform, so the exact comparison next time is made against what
            // it really stores.
            target.addedRotation = t.LocalRotation();
            target.rotationAdded = true;
        }
        if (pw > 0.0f) {
            const glm::vec3& now = t.LocalPosition();
            // With base 1 and offset 0.5 this writes 1.5. If 1.5 is still there next time, the
            // base is 1 again and the result stays 1.5 instead of growing to 2.
            const glm::vec3 base =
                target.positionAdded && now == target.addedPosition ? target.basePosition : now;
            t.SetLocalPosition(base + e.position * pw);
            target.basePosition = base;
            target.addedPosition = t.LocalPosition();
            target.positionAdded = true;
        }
    }
}

} // namespace engine
