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

// The box lies within the pixel rectangle (x, y, width, height). Rasterized pixels have their
// centres inside the shape, so a shape inside the rectangle loses nothing to it.
bool Inside(glm::vec2 lo, glm::vec2 hi, const glm::ivec4& r) {
    return lo.x >= static_cast<float>(r.x) && lo.y >= static_cast<float>(r.y) &&
           hi.x <= static_cast<float>(r.x + r.z) && hi.y <= static_cast<float>(r.y + r.w);
}

// The boxes might share a pixel: closer than a pixel apart counts (snapping, edge rules).
bool MayOverlap(glm::vec2 aLo, glm::vec2 aHi, glm::vec2 bLo, glm::vec2 bHi) {
    constexpr float kMargin = 1.0f;
    return aLo.x < bHi.x + kMargin && bLo.x < aHi.x + kMargin && aLo.y < bHi.y + kMargin &&
           bLo.y < aHi.y + kMargin;
}
} // namespace

void UiBatchBuilder::Begin(UiBatch& batch) {
    batch_ = &batch;
    clip_.reset();
    first_ = batch.commands.size();
    boxes_.clear();
}

bool UiBatchBuilder::Culled(const Box& box) const {
    if (!clip_)
        return false;
    const UiRect& c = *clip_;
    return box.hi.x <= c.position.x || box.hi.y <= c.position.y || box.lo.x >= c.Max().x ||
           box.lo.y >= c.Max().y;
}

std::size_t UiBatchBuilder::Place(const std::shared_ptr<Texture>& texture, const Box& box) {
    std::vector<UiDrawCommand>& commands = batch_->commands;
    const glm::ivec4 clipRect = clip_ ? PixelClip(*clip_) : glm::ivec4(0);
    const bool needsClip = clip_.has_value() && !Inside(box.lo, box.hi, clipRect);
    // From the last command back: join the first that takes this shape, unless a command drawn
    // in between may cover a pixel of it.
    const std::size_t stop = commands.size() - std::min(commands.size() - first_, kLookBack);
    for (std::size_t k = commands.size(); k-- > stop;) {
        UiDrawCommand& c = commands[k];
        Box& held = boxes_[k - first_];
        // Untextured shapes go with any texture; a textured one joins a command that so far held
        // only untextured shapes by giving it its texture.
        const bool sameTexture = texture == nullptr || c.texture == texture || c.texture == nullptr;
        bool fits = false;
        if (!needsClip)
            fits = !c.clip || Inside(box.lo, box.hi, c.clipRect);
        else if (c.clip)
            fits = c.clipRect == clipRect;
        else
            fits = Inside(held.lo, held.hi, clipRect); // the command takes this clip on
        if (sameTexture && fits) {
            if (c.texture == nullptr)
                c.texture = texture;
            if (needsClip && !c.clip) {
                c.clip = true;
                c.clipRect = clipRect;
            }
            held.lo = glm::min(held.lo, box.lo);
            held.hi = glm::max(held.hi, box.hi);
            return k;
        }
        if (MayOverlap(box.lo, box.hi, held.lo, held.hi))
            break;
    }
    UiDrawCommand c;
    c.texture = texture;
    c.clip = needsClip;
    c.clipRect = needsClip ? clipRect : glm::ivec4(0);
    c.firstIndex = static_cast<std::uint32_t>(batch_->indices.size());
    c.indexCount = 0;
    commands.push_back(std::move(c));
    boxes_.push_back(box);
    return commands.size() - 1;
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
    if (batch_ == nullptr || vertices.size() < 3)
        return;
    Box box{vertices[0].position, vertices[0].position};
    for (const UiVertex& v : vertices) {
        if (!std::isfinite(v.position.x) || !std::isfinite(v.position.y))
            return;
        box.lo = glm::min(box.lo, v.position);
        box.hi = glm::max(box.hi, v.position);
    }
    if (Culled(box))
        return;
    UiBatch& batch = *batch_;
    const std::size_t indexCount = (vertices.size() - 2) * 3;
    const std::size_t k = Place(texture, box);
    const auto base = static_cast<std::uint32_t>(batch.vertices.size());
    batch.vertices.insert(batch.vertices.end(), vertices.begin(), vertices.end());
    if (texture == nullptr)
        for (std::size_t i = base; i < batch.vertices.size(); ++i)
            batch.vertices[i].uv = kUiUntexturedUv;

    // The fan goes at the end of its command's indices; the commands after it move along.
    UiDrawCommand& command = batch.commands[k];
    const std::size_t at = static_cast<std::size_t>(command.firstIndex) + command.indexCount;
    auto out = batch.indices.insert(batch.indices.begin() + static_cast<std::ptrdiff_t>(at), indexCount, 0u);
    for (std::uint32_t i = 1; i + 1 < vertices.size(); ++i) {
        *out++ = base;
        *out++ = base + i;
        *out++ = base + i + 1;
    }
    command.indexCount += static_cast<std::uint32_t>(indexCount);
    for (std::size_t later = k + 1; later < batch.commands.size(); ++later)
        batch.commands[later].firstIndex += static_cast<std::uint32_t>(indexCount);
}

} // namespace engine
