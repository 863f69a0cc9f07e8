/*
 * Turns live particles into camera-facing quads in a shared world batch. Append first collects the
 * systems that pass the layer and frustum tests, then sorts them so that blending comes out right
 * and equal textures lie side by side. It then reserves four vertices per particle, lets
 * AppendSystem fill them, and either lengthens the last draw command or adds a new one. The list
 * of visible systems is a member only to reuse its memory; its pointers are meant for one call.
 */
#include "engine/render/ParticleBatcher.h"

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/render/ParticleSystem.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <glm/common.hpp>
#include <glm/geometric.hpp>
#include <glm/mat3x3.hpp>
#include <glm/mat4x4.hpp>

namespace engine {

namespace {

std::shared_ptr<Texture> MakeSoftDot() {
    constexpr int kSize = 64;
    std::vector<std::uint8_t> rgba(static_cast<std::size_t>(kSize * kSize * 4), 255);
    for (int y = 0; y < kSize; ++y)
        for (int x = 0; x < kSize; ++x) {
            // Maps texel centres to -1..1 (x = 0 gives about -0.98), so the dot is symmetric. The
            // distance is capped at 1 below, which leaves the corners fully transparent.
            const float dx = (static_cast<float>(x) + 0.5f) / (kSize * 0.5f) - 1.0f;
            const float dy = (static_cast<float>(y) + 0.5f) / (kSize * 0.5f) - 1.0f;
            const float r = std::min(1.0f, std::sqrt(dx * dx + dy * dy));
            const float fall = 1.0f - r * r * (3.0f - 2.0f * r); // smoothstep from the centre to the rim
            rgba[static_cast<std::size_t>((y * kSize + x) * 4 + 3)] =
                static_cast<std::uint8_t>(std::lround(255.0f * fall));
        }
    auto tex =
        Texture::FromPixels(kSize, kSize, std::move(rgba), {TextureFilter::Linear, TextureWrap::Clamp, true});
    if (tex)
        tex->name = "ParticleDot";
    return tex;
}

glm::u8vec4 ToBytes(glm::vec4 c) {
    // Adding 0.5 before the cast rounds to nearest: 0.5 becomes 128, and 1.0 gives 255.5, cut to
    // 255. Clamping first keeps the value within a byte.
    c = glm::clamp(c, glm::vec4(0.0f), glm::vec4(1.0f)) * 255.0f + 0.5f;
    return {static_cast<std::uint8_t>(c.r), static_cast<std::uint8_t>(c.g), static_cast<std::uint8_t>(c.b),
            static_cast<std::uint8_t>(c.a)};
}

} // namespace

const std::shared_ptr<Texture>& ParticleBatcher::DefaultTexture() {
    // Built on the first call and kept, so Append can hold a pointer to this shared_ptr.
    static const std::shared_ptr<Texture> dot = MakeSoftDot();
    return dot;
}

ParticleBatcher::Figures ParticleBatcher::Append(const CameraView& camera, const Frustum& frustum,
                                                 int cullingMask, WorldBatch& batch) {
    Figures figures;
    m_visible.clear();
    for (ParticleSystem* ps : ParticleSystem::All()) {
        if (ps->ParticleCount() == 0 || !ps->IsActiveAndEnabled())
            continue;
        const int layer = ps->GetGameObject().GetLayer();
        // The range test must come before the shift, as shifting a 32-bit value by 32 or more is
        // undefined. Mask 5 accepts layers 0 and 2.
        if (layer < 0 || layer >= 32 || (static_cast<unsigned>(cullingMask) >> layer & 1u) == 0)
            continue;
        const Bounds bounds = ps->WorldBounds();
        if (!frustum.Intersects(bounds))
            continue;
        const glm::vec3 d = bounds.Center() - camera.position;
        Entry e;
        e.system = ps;
        const std::shared_ptr<Texture>& own = ps->LoadedTexture();
        // Points at the system's or the static shared_ptr, which spares a reference count change
        // for each entry while sorting.
        e.texture = own ? &own : &DefaultTexture();
        e.distance = glm::dot(d, d);
        e.blend = ps->blend == ParticleSystem::kAdditive ? WorldBlend::Additive : WorldBlend::Alpha;
        m_visible.push_back(e);
    }
    // Alpha systems far to near; then the additive ones, whose order does not matter, by texture.
    std::sort(m_visible.begin(), m_visible.end(), [](const Entry& a, const Entry& b) {
        if (a.blend != b.blend)
            return a.blend == WorldBlend::Alpha;
        // std::less gives a total order even for pointers to unrelated objects. Grouping by
        // texture lets neighbouring systems share a command.
        if (a.blend == WorldBlend::Additive && a.texture->get() != b.texture->get())
            return std::less<const Texture*>()(a.texture->get(), b.texture->get());
        if (a.distance != b.distance)
            return a.distance > b.distance;
        // std::sort does not keep the order of equal items, so systems at the same distance are
        // ordered by address and do not swap from frame to frame.
        return a.system < b.system;
    });

    // Commands already in the batch are left alone: merging below only looks at those added from
    // here on.
    const std::size_t firstCommand = batch.commands.size();
    for (const Entry& e : m_visible) {
        const std::size_t count = e.system->ParticleCount();
        const std::size_t firstQuad = batch.QuadCount();
        batch.vertices.resize(batch.vertices.size() + count * 4);
        // The pointer is taken after the resize, which may move the vertices to new storage.
        AppendSystem(camera, *e.system, batch.vertices.data() + firstQuad * 4);
        WorldDrawCommand* last = batch.commands.size() > firstCommand ? &batch.commands.back() : nullptr;
        if (last && last->blend == e.blend && last->texture == *e.texture && last->depthTest) {
            // The new quads directly follow those of the last command, so a longer count covers
            // them: systems of 10 and 5 particles become one command of 15 quads.
            last->quadCount += static_cast<std::uint32_t>(count);
        } else {
            WorldDrawCommand c;
            c.texture = *e.texture;
            c.blend = e.blend;
            c.firstQuad = static_cast<std::uint32_t>(firstQuad);
            c.quadCount = static_cast<std::uint32_t>(count);
            batch.commands.push_back(std::move(c));
        }
        ++figures.systems;
        figures.particles += count;
    }
    return figures;
}

void ParticleBatcher::AppendSystem(const CameraView& camera, ParticleSystem& ps, WorldVertex* out) {
    const bool local = !ps.SimulatesInWorld();
    const glm::mat4 toWorld = local ? ps.GetTransform().LocalToWorld() : glm::mat4(1.0f);
    const glm::mat3 turn(toWorld);
    const glm::vec3 right = camera.Right();
    const glm::vec3 up = camera.Up();
    const glm::vec3 eye = camera.position;
    const bool stretched = ps.renderMode == ParticleSystem::kStretched;
    const float stretch = std::isfinite(ps.stretch) ? std::max(0.0f, ps.stretch) : 0.0f;
    // Colour and size change linearly with age, so sampling both ends once per system is enough;
    // each particle then needs just a multiply and an add.
    const glm::vec4 startColor = ps.ColorAt(0.0f);
    const glm::vec4 colorChange = ps.ColorAt(1.0f) - startColor;
    const float startFactor = ps.SizeFactorAt(0.0f);
    const float factorChange = ps.SizeFactorAt(1.0f) - startFactor;

    for (const ParticleSystem::Particle& p : ps.Particles()) {
        // Spawn rejects a particle whose age has reached its lifetime, so the lifetime is above
        // zero here.
        const float t = std::clamp(p.age / p.lifetime, 0.0f, 1.0f);
        const float half = 0.5f * p.size * (startFactor + factorChange * t);
        const glm::u8vec4 colour = ToBytes(startColor + colorChange * t);
        const glm::vec3 centre = local ? glm::vec3(toWorld * glm::vec4(p.position, 1.0f)) : p.position;
        glm::vec3 a, b, c, d;
        bool drawn = false;
        if (stretched) {
            // The full 3x3 part is used, so the object's scale lengthens or shortens the streak as
            // well as turning it.
            const glm::vec3 v = local ? turn * p.velocity : p.velocity;
            const float speed = glm::length(v);
            if (speed > 1e-4f) {
                const glm::vec3 axis = v / speed;
                // Perpendicular to both the motion and the line to the eye, so the streak shows
                // its broad side to the camera. It shrinks to nothing when the particle flies
                // straight at or away from the eye; that case, like a nearly still particle, falls
                // back to the plain billboard.
                glm::vec3 side = glm::cross(axis, eye - centre);
                const float sideLength = glm::length(side);
                if (sideLength > 1e-6f) {
                    side *= half / sideLength;
                    // The head stays at the particle; the tail trails behind it.
                    const glm::vec3 head = centre + axis * half;
                    // With half 0.05, stretch 0.1 and speed 10, the tail ends 1.05 behind the
                    // centre and the head 0.05 ahead.
                    const glm::vec3 tail = centre - axis * (half + stretch * speed);
                    a = tail - side;
                    b = tail + side;
                    c = head + side;
                    d = head - side;
                    drawn = true;
                }
            }
        }
        if (!drawn) {
            const glm::vec3 r = right * half, u = up * half;
            a = centre - r - u;
            b = centre + r - u;
            c = centre + r + u;
            d = centre - r + u;
        }
        // Corners go round the quad from the lower left; for a streak, v runs from tail to head.
        out[0] = {a, {0.0f, 0.0f}, colour};
        out[1] = {b, {1.0f, 0.0f}, colour};
        out[2] = {c, {1.0f, 1.0f}, colour};
        out[3] = {d, {0.0f, 1.0f}, colour};
        out += 4;
    }
}

} // namespace engine
