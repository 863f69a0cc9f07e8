#pragma once
// Turns the labels a camera sees into world batch quads: labels with the depth test first, then
// those drawn over everything, each group back to front; neighbours sharing an atlas share a
// command. Memory is kept from frame to frame.

#include "engine/render/CameraView.h"
#include "engine/render/Frustum.h"
#include "engine/render/WorldBatch.h"

#include <cstddef>
#include <vector>

namespace engine {

class WorldLabel;

class WorldLabelBatcher {
public:
    // Appends every active and enabled label with visible text on a layer in `cullingMask` that
    // meets `frustum`; returns how many were appended.
    std::size_t Append(const CameraView& camera, const Frustum& frustum, int cullingMask, WorldBatch& batch);

private:
    struct Entry {
        WorldLabel* label = nullptr;
        float distance = 0.0f; // squared
        glm::vec3 right{1.0f, 0.0f, 0.0f};
        glm::vec3 up{0.0f, 1.0f, 0.0f};
        glm::vec3 centre{0.0f};
    };

    std::vector<Entry> m_visible;
};

} // namespace engine
