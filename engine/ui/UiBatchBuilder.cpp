#include "engine/ui/UiBatchBuilder.h"

#include <algorithm>
#include <cmath>
#include <glm/common.hpp>

namespace engine {

namespace {
glm::ivec4 PixelClip(const UiRect& r) {
    const int x0 = static_cast<int>(std::floor(r.position.x));
    const int y0 = static_cast<int>(std::floor(r.position.y));
    const int x1 = static_cast<int>(std::ceil(r.position.x + r.size.x));
    const int y1 = static_cast<int>(std::ceil(r.position.y + r.size.y));
    return {x0, y0, std::max(0, x1 - x0), std::max(0, y1 - y0)};
}
} // namespace

bool UiBatchBuilder::Culled(std::span<const UiVertex> vertices) const {
    if (!clip_)
        return false;
    glm::vec2 lo = vertices[0].position, hi = vertices[0].position;
    for (const UiVertex& v : vertices) {
        lo = glm::min(lo, v.position);
        hi = glm::max(hi, v.position);
    }
    const UiRect& c = *clip_;
    return hi.x <= c.position.x || hi.y <= c.position.y || lo.x >= c.Max().x || lo.y >= c.Max().y;
}

void UiBatchBuilder::Reserve(const std::shared_ptr<Texture>& texture, std::size_t indexCount) {
    const glm::ivec4 clipRect = clip_ ? PixelClip(*clip_) : glm::ivec4(0);
    if (!batch_.commands.empty()) {
        UiDrawCommand& last = batch_.commands.back();
        const bool sameClip = last.clip == clip_.has_value() && (!last.clip || last.clipRect == clipRect);
        // Untextured shapes (no texture) go with any texture; a textured one joins a command that
        // so far held only untextured shapes by giving it its texture.
        if (sameClip && (texture == nullptr || last.texture == texture || last.texture == nullptr)) {
            if (last.texture == nullptr)
                last.texture = texture;
            last.indexCount += static_cast<std::uint32_t>(indexCount);
            return;
        }
    }
    UiDrawCommand c;
    c.texture = texture;
    c.clip = clip_.has_value();
    c.clipRect = clipRect;
    c.firstIndex = static_cast<std::uint32_t>(batch_.indices.size());
    c.indexCount = static_cast<std::uint32_t>(indexCount);
    batch_.commands.push_back(std::move(c));
}

void UiBatchBuilder::AddRect(const std::shared_ptr<Texture>& texture, glm::vec2 a, glm::vec2 b, glm::vec2 uvA,
                             glm::vec2 uvB, glm::vec4 color) {
    const UiVertex quad[4] = {{{a.x, a.y}, {uvA.x, uvA.y}, color},
                              {{b.x, a.y}, {uvB.x, uvA.y}, color},
                              {{b.x, b.y}, {uvB.x, uvB.y}, color},
                              {{a.x, b.y}, {uvA.x, uvB.y}, color}};
    AddPolygon(texture, quad);
}

void UiBatchBuilder::AddLocalRect(const std::shared_ptr<Texture>& texture, const UiDrawContext& c,
                                  glm::vec2 a, glm::vec2 b, glm::vec2 uvA, glm::vec2 uvB, glm::vec4 color) {
    const UiVertex quad[4] = {{c.ToScreen({a.x, a.y}), {uvA.x, uvA.y}, color},
                              {c.ToScreen({b.x, a.y}), {uvB.x, uvA.y}, color},
                              {c.ToScreen({b.x, b.y}), {uvB.x, uvB.y}, color},
                              {c.ToScreen({a.x, b.y}), {uvA.x, uvB.y}, color}};
    AddPolygon(texture, quad);
}

void UiBatchBuilder::AddPolygon(const std::shared_ptr<Texture>& texture, std::span<const UiVertex> vertices) {
    if (vertices.size() < 3 || Culled(vertices))
        return;
    for (const UiVertex& v : vertices)
        if (!std::isfinite(v.position.x) || !std::isfinite(v.position.y))
            return;
    const std::size_t triangles = vertices.size() - 2;
    Reserve(texture, triangles * 3);
    const auto base = static_cast<std::uint32_t>(batch_.vertices.size());
    batch_.vertices.insert(batch_.vertices.end(), vertices.begin(), vertices.end());
    if (texture == nullptr)
        for (std::size_t i = base; i < batch_.vertices.size(); ++i)
            batch_.vertices[i].uv = kUiUntexturedUv;
    for (std::uint32_t i = 1; i + 1 < vertices.size(); ++i) {
        batch_.indices.push_back(base);
        batch_.indices.push_back(base + i);
        batch_.indices.push_back(base + i + 1);
    }
}

} // namespace engine
