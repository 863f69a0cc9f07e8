#pragma once
// A texture drawn as is over its rectangle (camera pictures, generated previews): the part of the
// texture given by uvRect (x, y, width, height in uv units; (0, 0) is the bottom-left corner).
// `texture` names a picture resource; SetTexture gives one by code.

#include "engine/core/FieldVisitor.h"
#include "engine/render/Texture.h"
#include "engine/ui/Graphic.h"

#include <glm/vec4.hpp>
#include <memory>
#include <string>

namespace engine {

class RawImage : public Graphic {
public:
    ResourceRef texture;
    glm::vec4 uvRect{0.0f, 0.0f, 1.0f, 1.0f};

    void SetTexture(std::shared_ptr<Texture> value);
    const std::shared_ptr<Texture>& GetTexture();

    void Populate(UiBatchBuilder& out, const UiDrawContext& context) override;
    glm::vec2 PreferredSize(float width) override;
    void DeclareFields(FieldVisitor& v) override;
    std::string_view TypeName() const override { return "RawImage"; }

private:
    std::shared_ptr<Texture> texture_;
    std::string loadedName_;
    bool loadTried_ = false;
};

} // namespace engine
