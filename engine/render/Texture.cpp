/*
 * Creates textures from files or raw pixels and gives back their GPU copy. The upload itself
 * happens elsewhere through Gpu(); this code only deletes the id and resets the record.
 */
#include "engine/render/Texture.h"

#include "engine/core/Log.h"
#include "engine/render/Window.h"

#include <epoxy/gl.h>

namespace engine {

Texture::Texture(Image image, TextureOptions options) : m_image(std::move(image)), m_options(options) {}

Texture::~Texture() {
    ReleaseGpu();
}

std::shared_ptr<Texture> Texture::Load(const std::filesystem::path& path, TextureOptions options) {
    auto img = Image::Load(path);
    if (!img)
        return nullptr;
    auto tex = std::make_shared<Texture>(std::move(*img), options);
    tex->name = path.stem().string();
    return tex;
}

std::shared_ptr<Texture> Texture::FromPixels(int width, int height, std::vector<std::uint8_t> rgba,
                                             TextureOptions options) {
    auto img = Image::FromPixels(width, height, std::move(rgba));
    if (!img)
        return nullptr;
    return std::make_shared<Texture>(std::move(*img), options);
}

const std::shared_ptr<Texture>& Texture::White() {
    // Built on the first call and shared from then on; one pixel repeated gives white at any uv.
    static const std::shared_ptr<Texture> white = [] {
        auto t =
            std::make_shared<Texture>(Image(1, 1, {255, 255, 255, 255}),
                                      TextureOptions{TextureFilter::Nearest, TextureWrap::Repeat, false});
        t->name = "white";
        return t;
    }();
    return white;
}

void Texture::ReleaseGpu() const {
    // An id from a context that is gone is just forgotten, since the same number may name another
    // texture now.
    if (m_gpu.context != 0 && m_gpu.context == Window::LiveContext())
        glDeleteTextures(1, &m_gpu.id);
    // Back to context 0, so a second release deletes nothing.
    m_gpu = {};
}

} // namespace engine
