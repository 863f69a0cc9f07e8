/*
 * Collects the labels one camera sees and writes them as textured quads into a batch. A first pass
 * drops labels by cheap tests, then by layout and frustum; a sort fixes the draw order; a second
 * pass writes the vertices and opens or extends draw commands. The entries hold raw label pointers
 * between the passes, so no label may be destroyed while Append runs.
 */
#include "engine/render/WorldLabelBatcher.h"

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/render/WorldLabel.h"

#include <algorithm>
#include <cmath>
#include <glm/common.hpp>
#include <glm/geometric.hpp>
#include <glm/mat4x4.hpp>

namespace engine {

namespace {

glm::u8vec4 ToBytes(glm::vec4 c) {
    // The clamp keeps the cast within a byte's range, and adding 0.5 before truncation rounds to
    // nearest: 0.5 gives 127.5 + 0.5 = 128.
    c = glm::clamp(c, glm::vec4(0.0f), glm::vec4(1.0f)) * 255.0f + 0.5f;
    return {static_cast<std::uint8_t>(c.r), static_cast<std::uint8_t>(c.g), static_cast<std::uint8_t>(c.b),
            static_cast<std::uint8_t>(c.a)};
}

// The label's right and up axes in the world for one camera.
void Axes(const WorldLabel& label, const CameraView& camera, glm::vec3& right, glm::vec3& up) {
    // facing is a plain int, so a value outside the enum falls through to the upright case.
    switch (label.facing) {
    case WorldLabel::kFaceCamera:
        right = camera.Right();
        up = camera.Up();
        return;
    case WorldLabel::kObjectOrientation: {
        // The matrix columns are not normalised, so the object's scale carries over to the glyphs:
        // a scale of 2 doubles the label.
        const glm::mat4 m = label.GetTransform().LocalToWorld();
        right = glm::vec3(m[0]);
        up = glm::vec3(m[1]);
        return;
    }
    default: {
        // Upright, turned about the vertical axis; looking straight down, the camera's up decides.
        glm::vec3 forward = camera.Forward();
        forward.y = 0.0f;
        if (glm::dot(forward, forward) < 1e-8f) {
            forward = camera.Up();
            forward.y = 0.0f;
        }
        const float length = glm::length(forward);
        // If both candidates have no horizontal part, +Z stands in and no division by zero
        // happens.
        forward = length > 1e-6f ? forward / length : glm::vec3(0.0f, 0.0f, 1.0f);
        up = {0.0f, 1.0f, 0.0f};
        // Unit length, as both inputs are unit vectors at right angles: up (0, 1, 0) and forward
        // (0, 0, 1) give right (1, 0, 0).
        right = glm::cross(up, forward);
        return;
    }
    }
}

} // namespace

std::size_t WorldLabelBatcher::Append(const CameraView& camera, const Frustum& frustum, int cullingMask,
                                      WorldBatch& batch) {
    m_visible.clear();
    for (WorldLabel* label : WorldLabel::All()) {
        if (label->text.empty() || !label->IsActiveAndEnabled())
            continue;
        const int layer = label->GetGameObject().GetLayer();
        // The range test must come first, since shifting by a negative count or by 32 is
        // undefined. Mask 5 (binary 101) admits layers 0 and 2 but not 1.
        if (layer < 0 || layer >= 32 || (static_cast<unsigned>(cullingMask) >> layer & 1u) == 0)
            continue;
        // Tested before GetLayout, so a fully faded label costs no layout.
        if (!std::isfinite(label->color.a) || label->color.a <= 0.0f)
            continue;
        const WorldLabel::Layout& layout = label->GetLayout();
        if (layout.quads.empty())
            continue;
        Entry e;
        e.label = label;
        Axes(*label, camera, e.right, e.up);
        e.centre = label->GetTransform().Position();
        // Half the longer side in world units: a block of 2 by 0.25 metres with unit axes gives a
        // reach of 1.
        const float reach =
            0.5f * std::max(layout.size.x * glm::length(e.right), layout.size.y * glm::length(e.up));
        if (!std::isfinite(reach) ||
            !frustum.Intersects(Bounds::FromMinMax(e.centre - glm::vec3(reach), e.centre + glm::vec3(reach))))
            continue;
        const glm::vec3 d = e.centre - camera.position;
        e.distance = glm::dot(d, d);
        m_visible.push_back(e);
    }
    // Blending without depth writes needs far labels first. The pointer comparison breaks ties, so
    // labels at equal distance keep their order from frame to frame.
    std::sort(m_visible.begin(), m_visible.end(), [](const Entry& a, const Entry& b) {
        if (a.label->depthTest != b.label->depthTest)
            return a.label->depthTest;
        if (a.distance != b.distance)
            return a.distance > b.distance;
        return a.label < b.label;
    });

    // Commands from before this call are not extended, as their blend mode is not compared below.
    const std::size_t firstCommand = batch.commands.size();
    for (const Entry& e : m_visible) {
        const WorldLabel::Layout& layout = e.label->GetLayout();
        const float alpha = std::clamp(e.label->color.a, 0.0f, 1.0f);
        const std::size_t firstQuad = batch.QuadCount();
        batch.vertices.resize(batch.vertices.size() + layout.quads.size() * 4);
        // Taken after the resize, which may move the storage.
        WorldVertex* out = batch.vertices.data() + firstQuad * 4;
        for (const WorldLabel::Quad& q : layout.quads) {
            const glm::u8vec4 colour = ToBytes({glm::vec3(q.color), q.color.a * alpha});
            const glm::vec3 x0 = e.right * q.min.x, x1 = e.right * q.max.x;
            const glm::vec3 y0 = e.up * q.min.y, y1 = e.up * q.max.y;
            out[0] = {e.centre + x0 + y0, {q.uvMin.x, q.uvMin.y}, colour};
            out[1] = {e.centre + x1 + y0, {q.uvMax.x, q.uvMin.y}, colour};
            out[2] = {e.centre + x1 + y1, {q.uvMax.x, q.uvMax.y}, colour};
            out[3] = {e.centre + x0 + y1, {q.uvMin.x, q.uvMax.y}, colour};
            out += 4;
        }
        const auto count = static_cast<std::uint32_t>(layout.quads.size());
        WorldDrawCommand* last = batch.commands.size() > firstCommand ? &batch.commands.back() : nullptr;
        // Quads of successive labels lie next to each other, so merging only raises the count:
        // quads 0 to 4 followed by 5 to 7 become one command of 8.
        if (last && last->texture == layout.atlas && last->depthTest == e.label->depthTest) {
            last->quadCount += count;
        } else {
            WorldDrawCommand c;
            c.texture = layout.atlas;
            c.blend = WorldBlend::Alpha;
            c.depthTest = e.label->depthTest;
            c.firstQuad = static_cast<std::uint32_t>(firstQuad);
            c.quadCount = count;
            batch.commands.push_back(std::move(c));
        }
    }
    return m_visible.size();
}

} // namespace engine
