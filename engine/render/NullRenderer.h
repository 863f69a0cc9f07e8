#pragma once
// The headless renderer: the same frame calls and figures as the GL renderer, no window, no GL.

#include "engine/render/Renderer.h"

namespace engine {

class NullRenderer final : public Renderer {
public:
    explicit NullRenderer(glm::ivec2 size = {1280, 720});

    bool IsHeadless() const override { return true; }
    glm::ivec2 FramebufferSize() const override { return m_size; }
    void SetFramebufferSize(glm::ivec2 size);
    std::optional<Image> ReadPixels() override { return std::nullopt; }

protected:
    void OnBeginView(const RenderView&) override {}
    void OnDrawSubmesh(const Mesh&, std::size_t, const Material&, const glm::mat4&) override {}
    void OnPresent() override {}

private:
    glm::ivec2 m_size;
};

} // namespace engine
