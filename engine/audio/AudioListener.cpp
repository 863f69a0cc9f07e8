/*
 * Keeps the enabled listeners in one shared list and picks the current one from its end. Enabling
 * appends, disabling and destruction remove, and CurrentPose() reads the transform of the listener
 * Current() finds.
 */
#include "engine/audio/AudioListener.h"

#include "engine/core/ComponentRegistry.h"
#include "engine/core/Transform.h"

#include <algorithm>
#include <vector>

namespace engine {

QUARRION_REGISTER_COMPONENT(AudioListener)

namespace {
// Enabled listeners, oldest first.
std::vector<AudioListener*>& Enabled() {
    static std::vector<AudioListener*> listeners;
    return listeners;
}
} // namespace

AudioListener::AudioListener() = default;

AudioListener::~AudioListener() {
    // The list holds plain pointers, so a destroyed listener must not stay in it.
    std::erase(Enabled(), this);
}

void AudioListener::OnEnable() {
    // Erasing first keeps a listener from being listed twice and moves it to the newest place.
    std::erase(Enabled(), this);
    Enabled().push_back(this);
}

void AudioListener::OnDisable() {
    std::erase(Enabled(), this);
}

AudioListener* AudioListener::Current() {
    auto& listeners = Enabled();
    for (auto it = listeners.rbegin(); it != listeners.rend(); ++it)
        if ((*it)->IsActiveAndEnabled())
            return *it;
    return nullptr;
}

std::optional<ListenerPose> AudioListener::CurrentPose() {
    const AudioListener* listener = Current();
    if (listener == nullptr)
        return std::nullopt;
    const Transform& transform = listener->GetTransform();
    return ListenerPose{transform.Position(), transform.Rotation()};
}

} // namespace engine
