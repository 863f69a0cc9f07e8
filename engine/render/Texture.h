#pragma once
// A picture the renderer samples: RGBA8 pixels kept on the CPU and uploaded to the GPU on first use
// (and again after each edit). Without a GL renderer it is only the pixels.

#include "engine/render/Image.h"

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>

namespace engine {

enum class TextureFilter { Linear, Nearest }; // Nearest keeps block-atlas texels crisp
enum class TextureWrap { Repeat, Clamp };

struct TextureOptions {
    TextureFilter filter = TextureFilter::Linear;
    TextureWrap wrap = TextureWrap::Repeat;
    bool mipmaps = true;
};

class Texture {
public:
    explicit Texture(Image image, TextureOptions options = {});
    ~Texture();
    Texture(const Texture&) = delete;
    Texture& operator=(const Texture&) = delete;

    // None (and a warning) when the file cannot be read or the pixels do not match the size.
    static std::shared_ptr<Texture> Load(const std::filesystem::path& path, TextureOptions options = {});
    static std::shared_ptr<Texture> FromPixels(int width, int height, std::vector<std::uint8_t> rgba,
                                               TextureOptions options = {});
    // A shared 1x1 white texture: what an untextured material samples.
    static const std::shared_ptr<Texture>& White();

    std::string name;

    int Width() const { return m_image.Width(); }
    int Height() const { return m_image.Height(); }
    const Image& GetImage() const { return m_image; }
    // Edits the pixels; the GPU copy is refreshed before the next draw.
    Image& EditImage() {
        ++m_version;
        return m_image;
    }
    const TextureOptions& Options() const { return m_options; }
    void SetOptions(const TextureOptions& options) {
        m_options = options;
        ++m_version;
    }
    std::uint64_t Version() const { return m_version; }

    // GPU side, managed by the GL renderer.
    struct GpuState {
        std::uint32_t id = 0;
        std::uint64_t context = 0; // the GL context that owns `id`
        std::uint64_t version = 0; // Version() that was uploaded
    };
    GpuState& Gpu() const { return m_gpu; }
    void ReleaseGpu() const;

private:
    Image m_image;
    TextureOptions m_options;
    std::uint64_t m_version = 1;
    mutable GpuState m_gpu;
};

} // namespace engine
