/*
 * Turns a picture into rectangles or a triangle fan for the interface batch. Populate makes sure
 * the named sprite is loaded, then picks the plain, sliced or filled path, which hands positions
 * and uv to the builder. The getters load through the same LoadSprite, so measuring and drawing
 * agree on texture_ and border_. These two come from the sprite name or from SetTexture, whichever
 * was set last.
 */
#include "engine/ui/UiImage.h"

#include "engine/core/ComponentRegistry.h"
#include "engine/ui/UiBatchBuilder.h"
#include "engine/ui/UiSpriteLoader.h"

#include <algorithm>
#include <cmath>
#include <glm/common.hpp>
#include <glm/gtc/constants.hpp>
#include <vector>

namespace engine {

// With both names empty and the load marked as tried, LoadSprite returns at once, so the given
// picture stays until a sprite name is set. Negative borders become 0.
void UiImage::SetTexture(std::shared_ptr<Texture> texture, glm::vec4 border) {
    texture_ = std::move(texture);
    border_ = glm::max(border, glm::vec4(0.0f));
    sprite.name.clear();
    loadedName_.clear();
    loadTried_ = true;
}

// Loads once per name: a name that failed is remembered too and is not tried again until it
// changes.
void UiImage::LoadSprite() {
    if (loadTried_ && loadedName_ == sprite.name)
        return;
    loadTried_ = true;
    loadedName_ = sprite.name;
    if (sprite.name.empty())
        return; // keep a picture given by code
    const UiSprite loaded = UiSpriteLoader::Load(sprite.name);
    texture_ = loaded.texture;
    border_ = loaded.border;
}

const std::shared_ptr<Texture>& UiImage::GetTexture() {
    LoadSprite();
    return texture_;
}

glm::vec4 UiImage::Border() {
    LoadSprite();
    return border_;
}

// Loads the sprite if needed, so a layout that runs before the first draw already gets the size.
glm::vec2 UiImage::PreferredSize(float) {
    const auto& t = GetTexture();
    if (!t)
        return {-1.0f, -1.0f};
    return {static_cast<float>(t->Width()), static_cast<float>(t->Height())};
}

void UiImage::Populate(UiBatchBuilder& out, const UiDrawContext& context) {
    LoadSprite();
    const glm::vec4 colour = DrawColor(context.alpha);
    // AddSimple divides by the height, so an empty rectangle must stop here.
    if (colour.a <= 0.0f || context.rect.size.x <= 0.0f || context.rect.size.y <= 0.0f)
        return;
    switch (type) {
    case Type::Sliced:
        if (texture_ && border_ != glm::vec4(0.0f)) {
            AddSliced(out, context, colour);
            return;
        }
        break;
    case Type::Filled:
        AddFilled(out, context, colour);
        return;
    case Type::Simple:
        break;
    }
    AddSimple(out, context, colour);
}

void UiImage::AddSimple(UiBatchBuilder& out, const UiDrawContext& c, glm::vec4 colour) {
    glm::vec2 lo = c.rect.Min(), hi = c.rect.Max();
    if (preserveAspect && texture_ && texture_->Height() > 0) {
        const float aspect = static_cast<float>(texture_->Width()) / static_cast<float>(texture_->Height());
        glm::vec2 size = c.rect.size;
        // A 200x100 picture (aspect 2) in a 100x100 rectangle: 1 is not above 2, so the width
        // stays and the height becomes 50, centred.
        if (size.x / size.y > aspect)
            size.x = size.y * aspect;
        else
            size.y = size.x / aspect;
        const glm::vec2 centre = c.rect.Center();
        lo = centre - size * 0.5f;
        hi = centre + size * 0.5f;
    }
    out.AddLocalRect(texture_, c, lo, hi, {0, 0}, {1, 1}, colour);
}

void UiImage::AddSliced(UiBatchBuilder& out, const UiDrawContext& c, glm::vec4 colour) {
    const float w = static_cast<float>(texture_->Width());
    const float h = static_cast<float>(texture_->Height());
    // Borders in local units (one per pixel), shrunk together when the rectangle is too small.
    float left = border_.x, top = border_.y, right = border_.z, bottom = border_.w;
    const glm::vec2 size = c.rect.size;
    // Borders of 20 and 20 in a width of 30 give k = 0.75 and 15 each, which leaves no middle
    // column. The uv cuts below still use the full border_, so the corners are squeezed, not
    // cropped.
    if (left + right > size.x) {
        const float k = size.x / (left + right);
        left *= k;
        right *= k;
    }
    if (top + bottom > size.y) {
        const float k = size.y / (top + bottom);
        top *= k;
        bottom *= k;
    }
    const glm::vec2 lo = c.rect.Min(), hi = c.rect.Max();
    const float xs[4] = {lo.x, lo.x + left, hi.x - right, hi.x};
    // y and v grow upwards, so the bottom border comes first.
    const float ys[4] = {lo.y, lo.y + bottom, hi.y - top, hi.y};
    const float us[4] = {0.0f, border_.x / w, 1.0f - border_.z / w, 1.0f};
    const float vs[4] = {0.0f, border_.w / h, 1.0f - border_.y / h, 1.0f};
    for (int y = 0; y < 3; ++y)
        for (int x = 0; x < 3; ++x) {
            if (xs[x + 1] - xs[x] <= 0.0f || ys[y + 1] - ys[y] <= 0.0f)
                continue;
            out.AddLocalRect(texture_, c, {xs[x], ys[y]}, {xs[x + 1], ys[y + 1]}, {us[x], vs[y]},
                             {us[x + 1], vs[y + 1]}, colour);
        }
}

void UiImage::AddFilled(UiBatchBuilder& out, const UiDrawContext& c, glm::vec4 colour) {
    // NaN or infinity counts as 0 and draws nothing.
    const float amount = std::isfinite(fillAmount) ? std::clamp(fillAmount, 0.0f, 1.0f) : 0.0f;
    if (amount <= 0.0f)
        return;
    const glm::vec2 lo = c.rect.Min(), size = c.rect.size;
    if (fillMethod == FillMethod::Horizontal || fillMethod == FillMethod::Vertical) {
        const int axis = fillMethod == FillMethod::Horizontal ? 0 : 1;
        glm::vec2 uvLo{0.0f}, uvHi{1.0f};
        // The same fractions cut the rectangle and the uv, so the picture is cropped, not
        // squeezed. Amount 0.25 from origin 1 shows 0.75 to 1 along the axis.
        if (fillOrigin == 0)
            uvHi[axis] = amount;
        else
            uvLo[axis] = 1.0f - amount;
        out.AddLocalRect(texture_, c, lo + size * uvLo, lo + size * uvHi, uvLo, uvHi, colour);
        return;
    }
    // Radial: a fan from the centre along the square of uv space, mapped onto the rectangle.
    static constexpr float kOriginAngles[4] = {-90.0f, 0.0f, 90.0f, 180.0f}; // bottom, right, top, left
    const float start = glm::radians(kOriginAngles[std::clamp(fillOrigin, 0, 3)]);
    const float sweep = glm::two_pi<float>() * amount * (fillClockwise ? -1.0f : 1.0f);
    const auto pointAt = [&](float angle) {
        const glm::vec2 d{std::cos(angle), std::sin(angle)};
        // Dividing by the larger component pushes the unit vector out to the square: 45 degrees
        // gives uv (1, 1), 0 degrees gives (1, 0.5).
        const float m = std::max(std::abs(d.x), std::abs(d.y));
        const glm::vec2 uv = glm::vec2(0.5f) + d / m * 0.5f; // on the square's edge
        return UiVertex{c.ToScreen(lo + size * uv), uv, colour};
    };
    std::vector<UiVertex> fan;
    fan.push_back({c.ToScreen(lo + size * 0.5f), {0.5f, 0.5f}, colour});
    fan.push_back(pointAt(start));
    // A vertex at every square corner the sweep passes, so the edge stays straight.
    const float quarter = glm::half_pi<float>();
    const float direction = sweep < 0.0f ? -1.0f : 1.0f;
    // Corners lie at 45 degrees plus multiples of 90. From the bottom (-90) this gives -135,
    // already the first corner of a clockwise sweep; a counterclockwise one steps on to -45.
    float corner = std::floor((start - quarter * 0.5f) / quarter) * quarter + quarter * 0.5f;
    if (direction > 0.0f)
        while (corner <= start + 1e-5f)
            corner += quarter;
    else
        while (corner >= start - 1e-5f)
            corner -= quarter;
    // Half a turn clockwise from the bottom ends at -270 and passes -135 and -225. The tolerance
    // leaves out a corner that coincides with the end, which is added next.
    for (float a = corner; direction * (a - (start + sweep)) < -1e-5f; a += direction * quarter)
        fan.push_back(pointAt(a));
    fan.push_back(pointAt(start + sweep));
    // Not convex past half a turn, but a fan from the centre still covers it exactly.
    out.AddPolygon(texture_, fan);
}

// texture_ and border_ are not declared, so a picture given by SetTexture is not among the fields.
void UiImage::DeclareFields(FieldVisitor& v) {
    Graphic::DeclareFields(v);
    v.Field("sprite", sprite);
    v.Field("type", type);
    v.Field("fillMethod", fillMethod);
    v.Field("fillOrigin", fillOrigin);
    v.Field("fillAmount", fillAmount);
    v.Field("fillClockwise", fillClockwise);
    v.Field("preserveAspect", preserveAspect);
}

QUARRION_REGISTER_COMPONENT_AS(UiImage, "Image")

} // namespace engine
