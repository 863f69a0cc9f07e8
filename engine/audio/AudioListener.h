#pragma once
// The ears of the scene, usually on the camera. Placed sources are attenuated and panned from the
// pose of the current listener: the most recently enabled one that is active and enabled. With
// no listener, placed sources are heard at full volume, centred.

#include "engine/audio/SpatialMix.h"
#include "engine/core/Component.h"

#include <optional>

namespace engine {

class AudioListener : public Component {
public:
    AudioListener();
    ~AudioListener() override;

    std::string_view TypeName() const override { return "AudioListener"; }

    static AudioListener* Current();
    static std::optional<ListenerPose> CurrentPose();

protected:
    void OnEnable() override;
    void OnDisable() override;
};

} // namespace engine
