#pragma once
// A picture in the interface (registered for documents as "Image"; engine::Image is the pixel
// buffer of engine/render). Without a sprite it is a plain rectangle of its colour (panels).
//
// - sprite: a picture resource by name ("UI/Frame" finds UI/Frame.png). A JSON file next to it
//   ("UI/Frame.json": {"border": [left, top, right, bottom]}, in pixels) gives the 9-slice
//   borders that the Sliced type keeps unstretched.
// - type Simple (stretched, or fitted when preserveAspect), Sliced, or Filled: fillAmount (0..1)
//   of the picture shown, cut Horizontal (from fillOrigin Left 0 / Right 1), Vertical (Bottom 0 /
//   Top 1) or Radial360 (a sweep from fillOrigin Bottom 0 / Right 1 / Top 2 / Left 3, clockwise or not).
// One canvas unit draws one sprite pixel.

#include "engine/core/FieldVisitor.h"
#include "engine/render/Texture.h"
#include "engine/ui/Graphic.h"

#include <glm/vec2.hpp>
#include <glm/vec4.hpp>
#include <memory>
#include <string>

namespace engine {

class UiImage : public Graphic {
public:
    enum class Type { Simple = 0, Sliced = 1, Filled = 2 };
    enum class FillMethod { Horizontal = 0, Vertical = 1, Radial360 = 2 };

    ResourceRef sprite;
    Type type = Type::Simple;
    FillMethod fillMethod = FillMethod::Horizontal;
    int fillOrigin = 0;
    float fillAmount = 1.0f;
    bool fillClockwise = true;
    bool preserveAspect = false;

    // A picture given by code; the sprite name is cleared. Borders: left, top, right, bottom pixels.
    void SetTexture(std::shared_ptr<Texture> texture, glm::vec4 border = glm::vec4(0.0f));
    // The picture in use (loaded from `sprite` on first need); null draws a plain rectangle.
    const std::shared_ptr<Texture>& GetTexture();
    glm::vec4 Border(); // left, top, right, bottom

    void Populate(UiBatchBuilder& out, const UiDrawContext& context) override;
    glm::vec2 PreferredSize(float width) override; // the picture's size in pixels
    void DeclareFields(FieldVisitor& v) override;
    std::string_view TypeName() const override { return "Image"; }

private:
    void LoadSprite();
    void AddSimple(UiBatchBuilder& out, const UiDrawContext& c, glm::vec4 colour);
    void AddSliced(UiBatchBuilder& out, const UiDrawContext& c, glm::vec4 colour);
    void AddFilled(UiBatchBuilder& out, const UiDrawContext& c, glm::vec4 colour);

    std::shared_ptr<Texture> texture_;
    glm::vec4 border_{0.0f};
    std::string loadedName_;
    bool loadTried_ = false;
};

} // namespace engine
