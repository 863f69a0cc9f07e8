#pragma once
// Fills a UiBatch: quads and polygons in window pixels, merged into as few draw commands as the
// drawing order allows, without changing a pixel of what is drawn:
//  - shapes with the same texture share a command, and shapes without a texture (plain
//    rectangles, marked with kUiUntexturedUv) join whatever command they meet;
//  - a shape may join an earlier command than the last when it overlaps nothing drawn since (the
//    order of shapes that share no pixel does not show), looking back a few commands;
//  - a clip only counts for a shape that reaches past it: a shape wholly inside its clip
//    rectangle draws the same pixels with or without it, so it joins a command whatever that one
//    clips to (as long as it lies inside that clip too), and a command gets a clip rectangle only
//    once a shape needs it.
// Shapes entirely outside the clip rectangle are left out. Within a command shapes keep their order.
//
// A builder knows what the commands it opened hold; those opened before it began are left as they
// are. Kept in a pass and begun again each frame, it allocates nothing once warm.

#include "engine/render/UiBatch.h"
#include "engine/ui/UiDrawContext.h"
#include "engine/ui/UiRect.h"

#include <cstddef>
#include <memory>
#include <optional>
#include <span>
#include <vector>

namespace engine {

class UiBatchBuilder {
public:
    UiBatchBuilder() = default;
    explicit UiBatchBuilder(UiBatch& batch) { Begin(batch); }

    // Appends to `batch` from now on (its commands so far are left alone); the clip is reset.
    void Begin(UiBatch& batch);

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

    // How many commands back a shape may look for one to join.
    static constexpr std::size_t kLookBack = 12;

private:
    struct Box {
        glm::vec2 lo{0.0f}, hi{0.0f}; // window pixels
    };

    bool Culled(const Box& box) const;
    // The command the shape joins (taking on its texture or clip), or a new one; its index.
    std::size_t Place(const std::shared_ptr<Texture>& texture, const Box& box);

    UiBatch* batch_ = nullptr;
    std::optional<UiRect> clip_;
    std::size_t first_ = 0;  // the first command this builder opened
    std::vector<Box> boxes_; // per command from first_: the bounding box of its shapes
};

} // namespace engine
