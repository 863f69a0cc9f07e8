#include "engine/render/Animator.h"

#include "engine/core/ComponentRegistry.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"

#include <algorithm>
#include <cmath>

namespace engine {

QUARRION_REGISTER_COMPONENT(Animator)

void Animator::SetController(std::shared_ptr<const AnimatorController> controller) {
    m_controller = std::move(controller);
    m_values.clear();
    m_layers.clear();
    m_targets.clear();
    if (!m_controller)
        return;
    for (const auto& p : m_controller->parameters)
        m_values[p.name] = p.defaultValue;
    m_layers.resize(m_controller->layers.size());
    for (std::size_t i = 0; i < m_layers.size(); ++i) {
        const AnimatorLayer& layer = m_controller->layers[i];
        const AnimatorState* first =
            layer.defaultState.empty() ? nullptr : m_controller->FindState(i, layer.defaultState);
        if (first == nullptr && !layer.states.empty())
            first = &layer.states.front();
        Enter(m_layers[i], first, 0.0f);
    }
}

float* Animator::Value(std::string_view name, bool warn) const {
    auto it = m_values.find(std::string(name));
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

void Animator::Enter(LayerState& layer, const AnimatorState* state, float time) {
    layer.state = state;
    layer.time = std::isfinite(time) ? std::max(time, 0.0f) : 0.0f;
}

void Animator::Play(std::string_view state, int layer, float normalizedTime) {
    if (!m_controller)
        return;
    for (std::size_t i = 0; i < m_layers.size(); ++i) {
        if (layer >= 0 && static_cast<std::size_t>(layer) != i)
            continue;
        if (const AnimatorState* s = m_controller->FindState(i, state)) {
            const float len = s->clip ? s->clip->SafeLength() : 0.0f;
            Enter(m_layers[i], s, normalizedTime * len);
            return;
        }
    }
    log::Warning("render", "{}: animator has no state '{}' (layer {})", GetGameObject().GetName(), state,
                 layer);
}

Animator::StateInfo Animator::GetCurrentStateInfo(int layer) const {
    StateInfo info;
    if (layer < 0 || static_cast<std::size_t>(layer) >= m_layers.size() ||
        m_layers[static_cast<std::size_t>(layer)].state == nullptr)
        return info;
    const LayerState& l = m_layers[static_cast<std::size_t>(layer)];
    info.name = l.state->name;
    if (l.state->clip) {
        info.length = l.state->clip->length;
        info.loop = l.state->clip->loop;
        info.normalizedTime = l.time / l.state->clip->SafeLength();
    }
    return info;
}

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

void Animator::Advance(float dt) {
    if (!m_controller)
        return;
    dt = std::isfinite(dt) ? std::clamp(dt, 0.0f, 60.0f) : 0.0f;
    for (std::size_t i = 0; i < m_layers.size(); ++i) {
        const AnimatorLayer& def = m_controller->layers[i];
        LayerState& layer = m_layers[i];
        // At most one transition per layer per advance.
        for (const AnimatorTransition& t : def.transitions) {
            const bool fromHere =
                t.from.empty() ? true : (layer.state != nullptr && layer.state->name == t.from);
            if (!fromHere || (t.from.empty() && layer.state != nullptr && layer.state->name == t.to))
                continue;
            if (t.hasExitTime) {
                const float len = layer.state && layer.state->clip ? layer.state->clip->SafeLength() : 0.0f;
                if (len > 0.0f && layer.time / len < t.exitTime)
                    continue;
            }
            if (!std::all_of(t.conditions.begin(), t.conditions.end(),
                             [&](const auto& c) { return Holds(c); }))
                continue;
            const AnimatorState* to = m_controller->FindState(i, t.to);
            if (to == nullptr)
                continue;
            for (const auto& c : t.conditions) // triggers are used up by the transition they fire
                if (const AnimatorParameter* p = m_controller->FindParameter(c.parameter))
                    if (p->type == AnimatorParameterType::Trigger)
                        m_values[p->name] = 0.0f;
            Enter(layer, to, 0.0f);
            break;
        }
        if (layer.state == nullptr || !layer.state->clip)
            continue;
        const AnimationClip& clip = *layer.state->clip;
        const float before = layer.time;
        layer.time += dt * std::max(layer.state->speed, 0.0f);
        // Events between the old and new time, each pass of a looping clip counted.
        if (onEvent && !clip.events.empty() && layer.time > before) {
            const float len = clip.SafeLength();
            const float start = clip.loop ? before : std::min(before, len);
            const float end = clip.loop ? layer.time : std::min(layer.time, len);
            const auto firstPass = static_cast<long>(std::floor(start / len));
            const auto lastPass = static_cast<long>(std::floor(end / len));
            for (long pass = firstPass; pass <= lastPass && pass - firstPass < 8; ++pass)
                for (const AnimationEvent& e : clip.events) {
                    const float at = static_cast<float>(pass) * len + e.time;
                    if ((at > start || (before == 0.0f && at == 0.0f)) && at <= end)
                        onEvent(e.name);
                }
        }
        const float sampleAt =
            clip.loop ? std::fmod(layer.time, clip.SafeLength()) : std::min(layer.time, clip.length);
        Pose(clip, sampleAt, std::clamp(def.weight, 0.0f, 1.0f));
    }
}

Transform* Animator::Resolve(const std::string& path) {
    if (path.empty())
        return &GetTransform();
    auto it = m_targets.find(path);
    if (it != m_targets.end())
        if (GameObject* go = it->second.Get())
            return &go->GetTransform();
    Transform* t = GetTransform().Find(path);
    m_targets[path] = t ? t->GetGameObject().GetHandle() : Handle<GameObject>{};
    return t;
}

void Animator::Pose(const AnimationClip& clip, float time, float weight) {
    if (weight <= 0.0f)
        return;
    for (const AnimationTrack& track : clip.tracks) {
        Transform* t = Resolve(track.path);
        if (t == nullptr)
            continue;
        if (auto r = AnimationClip::SampleRotation(track, time))
            t->SetLocalRotation(weight >= 1.0f ? *r : glm::slerp(t->LocalRotation(), *r, weight));
        if (auto p = AnimationClip::SamplePosition(track, time))
            t->SetLocalPosition(weight >= 1.0f ? *p : glm::mix(t->LocalPosition(), *p, weight));
    }
}

} // namespace engine
