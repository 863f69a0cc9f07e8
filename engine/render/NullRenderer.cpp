/*
 * Stores a framebuffer size for headless use, each side clamped to 1 to 16384.
 */
#include "engine/render/NullRenderer.h"

#include <algorithm>

namespace engine {

NullRenderer::NullRenderer(glm::ivec2 size) {
    SetFramebufferSize(size);
}

void NullRenderer::SetFramebufferSize(glm::ivec2 size) {
    m_size = {std::clamp(size.x, 1, 16384), std::clamp(size.y, 1, 16384)};
}

} // namespace engine
