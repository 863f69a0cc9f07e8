#pragma once
// Turns the particle systems a camera sees into world batch quads, in as few commands as it can:
// systems that share a texture and a blend mode go into one command. Alpha-blended systems are drawn
// back to front (whole systems by the distance of their centres, not particle by particle), then the
// additive ones, grouped by texture. Memory is kept from frame to frame, so a steady scene allocates
// nothing here.

#include "engine/render/CameraView.h"
#include "engine/render/Frustum.h"
#include "engine/render/Texture.h"
#include "engine/render/WorldBatch.h"

#include <cstddef>
#include <memory>
#include <vector>

namespace engine {

class ParticleSystem;

class ParticleBatcher {
public:
    // The picture of systems without a texture: a soft round white dot (64 x 64, alpha falling off
    // smoothly from the centre to the rim).
    static const std::shared_ptr<Texture>& DefaultTexture();

    struct Figures {
        std::size_t systems = 0;   // systems that passed culling and drew something
        std::size_t particles = 0; // quads appended
    };

    // Appends every active and enabled system with live particles whose object's layer is in
    // `cullingMask` and whose particles meet `frustum`.
    Figures Append(const CameraView& camera, const Frustum& frustum, int cullingMask, WorldBatch& batch);

private:
    struct Entry {
        ParticleSystem* system = nullptr;
        const std::shared_ptr<Texture>* texture = nullptr;
        float distance = 0.0f; // squared, camera to the centre of the system's particles
        WorldBlend blend = WorldBlend::Alpha;
    };
    static void AppendSystem(const CameraView& camera, ParticleSystem& system, WorldVertex* out);

    std::vector<Entry> m_visible;
};

} // namespace engine
