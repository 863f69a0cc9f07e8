#pragma once
// Fills a UiBatch: quads and polygons in window pixels, merged into as few draw commands as the
// drawing order allows: consecutive shapes with the same texture and clip share one, and shapes
// without a texture (plain rectangles, marked with kUiUntexturedUv) join whatever command is
// open. Shapes entirely outside the clip rectangle are left out.

#include "engine/render/UiBatch.h"
#include "engine/ui/UiDrawContext.h"
#include "engine/ui/UiRect.h"

#include <memory>
#include <optional>
#include <span>

namespace engine {

class UiBatchBuilder {
public:
    explicit UiBatchBuilder(UiBatch& batch) : batch_(batch) {}

    // Screen-space clip for the shapes that follow (none: the whole screen).
    void SetClip(std::optional<UiRect> clip) { clip_ = clip; }
    const std::optional<UiRect>& Clip() const { return clip_; }

    // An axis-aligned quad from screen corners a (first uv) to b (second uv).
    void AddRect(const std::shared_ptr<Texture>& texture, glm::vec2 a, glm::vec2 b, glm::vec2 uvA,
                 glm::vec2 uvB, glm::vec4 color);
    // A rectangle of a graphic's local space from corner a (first uv) to b (second uv), mapped to the
    // screen by the context (turned graphics stay turned).
    void AddLocalRect(const std::shared_ptr<Texture>& texture, const UiDrawContext& context, glm::vec2 a,
                      glm::vec2 b, glm::vec2 uvA, glm::vec2 uvB, glm::vec4 color);
    // A polygon fanned from its first vertex (convex, or star-shaped about the first vertex), its
    // vertices in order round the edge (either way).
    void AddPolygon(const std::shared_ptr<Texture>& texture, std::span<const UiVertex> vertices);

private:
    bool Culled(std::span<const UiVertex> vertices) const;
    void Reserve(const std::shared_ptr<Texture>& texture, std::size_t indexCount);

    UiBatch& batch_;
    std::optional<UiRect> clip_;
};

} // namespace engine
