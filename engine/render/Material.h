#pragma once
// How a surface looks: a colour, a main texture and whether the mesh's vertex colours tint it.

#include "engine/render/Texture.h"

#include <glm/vec4.hpp>
#include <memory>
#include <string>

namespace engine {

struct Material {
    std::string name;
    glm::vec4 color{1.0f};                // multiplies the texture; alpha below 1 blends
    std::shared_ptr<Texture> mainTexture; // none draws as white
    bool vertexColors = true;             // multiply by the mesh's vertex colours when it has them
    bool lit = true;                      // false: colour as is, no light or shade (fog still applies)
    bool doubleSided = false;             // draw back faces too
    float alphaCutoff = 0.0f;             // texels whose alpha falls below are not drawn (cut-outs)

    static std::shared_ptr<Material> Create(glm::vec4 colour, std::shared_ptr<Texture> texture = nullptr) {
        auto m = std::make_shared<Material>();
        m->color = colour;
        m->mainTexture = std::move(texture);
        return m;
    }
    void SetMainTexture(std::shared_ptr<Texture> texture) { mainTexture = std::move(texture); }
    const std::shared_ptr<Texture>& GetMainTexture() const { return mainTexture; }
    bool Transparent() const { return color.a < 1.0f; }
};

} // namespace engine
