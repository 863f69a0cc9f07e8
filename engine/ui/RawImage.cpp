/*
 * Draws one texture, or the part of it that uvRect selects, over the component's rectangle.
 * Drawing and measuring both fetch the texture through GetTexture, which loads a named resource on
 * first use; SetTexture replaces it by code.
 */
#include "engine/ui/RawImage.h"

#include "engine/core/ComponentRegistry.h"
#include "engine/render/TextureCache.h"
#include "engine/ui/UiBatchBuilder.h"

namespace engine {

void RawImage::SetTexture(std::shared_ptr<Texture> value) {
    texture_ = std::move(value);
    // With both names empty and the load marked as tried, GetTexture keeps this texture until a
    // new name is set.
    texture.name.clear();
    loadedName_.clear();
    loadTried_ = true;
}

const std::shared_ptr<Texture>& RawImage::GetTexture() {
    if (!loadTried_ || loadedName_ != texture.name) {
        loadTried_ = true;
        // Remembered before loading, so a name that yields no texture is not requested again on
        // each call.
        loadedName_ = texture.name;
        if (!texture.name.empty())
            texture_ = TextureCache::Load(texture.name, {TextureFilter::Linear, TextureWrap::Clamp, false});
    }
    return texture_;
}

glm::vec2 RawImage::PreferredSize(float) {
    const auto& t = GetTexture();
    if (!t)
        return {-1.0f, -1.0f};
    return {static_cast<float>(t->Width()) * uvRect.z, static_cast<float>(t->Height()) * uvRect.w};
}

void RawImage::Populate(UiBatchBuilder& out, const UiDrawContext& c) {
    const glm::vec4 colour = DrawColor(c.alpha);
    if (colour.a <= 0.0f)
        return;
    const glm::vec2 uvLo{uvRect.x, uvRect.y};
    const glm::vec2 uvHi{uvRect.x + uvRect.z, uvRect.y + uvRect.w};
    out.AddLocalRect(GetTexture(), c, c.rect.Min(), c.rect.Max(), uvLo, uvHi, colour);
}

void RawImage::DeclareFields(FieldVisitor& v) {
    Graphic::DeclareFields(v);
    v.Field("texture", texture);
    v.Field("uvRect", uvRect);
}

QUARRION_REGISTER_COMPONENT(RawImage)

} // namespace engine
