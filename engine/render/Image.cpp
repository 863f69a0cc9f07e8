/*
 * Builds, decodes, edits and saves pictures held as tightly packed RGBA bytes. Loading runs from
 * file to bytes to stb_image, and the decoded pixels then pass through the same size and length
 * check as pixels handed in directly. Failures come back as an empty optional or false, with a
 * warning in the log. The pixel vector holds exactly width * height * 4 bytes, and the offsets in
 * At, Set and FlipRows depend on that, so code that edits the vector directly must keep its
 * length.
 */
#include "engine/render/Image.h"

#include "engine/core/Log.h"

#include <algorithm>
#include <climits>
#include <fstream>
#include <iterator>
#include <stb/stb_image.h>
#include <stb/stb_image_write.h>

namespace engine {

namespace {
constexpr const char* kChannel = "render";

// With both sides limited to 8192, the largest picture takes 268,435,456 bytes, so neither the
// sizes nor the int row stride in SavePng can overflow.
bool SizeOk(int w, int h) {
    return w > 0 && h > 0 && w <= Image::kMaxDimension && h <= Image::kMaxDimension;
}
} // namespace

Image::Image(int width, int height, glm::u8vec4 fill) {
    // Returning here leaves the members at their defaults, a 0x0 picture with no pixels, for which
    // Empty() is true.
    if (!SizeOk(width, height))
        return;
    m_width = width;
    m_height = height;
    m_pixels.resize(static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 4);
    for (std::size_t i = 0; i < m_pixels.size(); i += 4) {
        m_pixels[i] = fill.r;
        m_pixels[i + 1] = fill.g;
        m_pixels[i + 2] = fill.b;
        m_pixels[i + 3] = fill.a;
    }
}

std::optional<Image> Image::FromPixels(int width, int height, std::vector<std::uint8_t> rgba) {
    // SizeOk comes first so that a negative side is never converted to a huge size_t. A 2x3
    // picture needs exactly 24 bytes.
    if (!SizeOk(width, height) ||
        rgba.size() != static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 4) {
        log::Warning(kChannel, "pixel buffer of {} bytes does not fit a {}x{} RGBA picture", rgba.size(),
                     width, height);
        return std::nullopt;
    }
    Image img;
    img.m_width = width;
    img.m_height = height;
    img.m_pixels = std::move(rgba);
    return img;
}

std::optional<Image> Image::Decode(std::span<const std::byte> bytes) {
    // stb_image takes the length as an int, so a larger buffer has to be refused before the cast
    // below.
    if (bytes.empty() || bytes.size() > static_cast<std::size_t>(INT_MAX)) {
        log::Warning(kChannel, "cannot decode a picture of {} bytes", bytes.size());
        return std::nullopt;
    }
    const auto* data = reinterpret_cast<const stbi_uc*>(bytes.data());
    const int len = static_cast<int>(bytes.size());
    int w = 0, h = 0, comp = 0;
    // Check the header first so an absurd size is refused before any allocation.
    if (!stbi_info_from_memory(data, len, &w, &h, &comp) || !SizeOk(w, h)) {
        log::Warning(kChannel, "not a picture, or too large ({}x{})", w, h);
        return std::nullopt;
    }
    // The final 4 asks for RGBA output whatever the source holds; comp still receives the file's
    // own channel count.
    stbi_uc* pixels = stbi_load_from_memory(data, len, &w, &h, &comp, 4);
    if (pixels == nullptr) {
        log::Warning(kChannel, "picture decoding failed: {}", stbi_failure_reason());
        return std::nullopt;
    }
    // The pixels are copied because stb_image's buffer must be released with its own function and
    // cannot be handed to a vector.
    std::vector<std::uint8_t> rgba(pixels,
                                   pixels + static_cast<std::size_t>(w) * static_cast<std::size_t>(h) * 4);
    stbi_image_free(pixels);
    return FromPixels(w, h, std::move(rgba));
}

std::optional<Image> Image::Load(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        log::Warning(kChannel, "cannot open picture {}", path.string());
        return std::nullopt;
    }
    std::vector<char> raw((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // An empty file reaches Decode as zero bytes and is refused there. Decode logs the reason, and
    // the warning below adds the path.
    auto img = Decode(std::as_bytes(std::span(raw)));
    if (!img)
        log::Warning(kChannel, "cannot read picture {}", path.string());
    return img;
}

bool Image::SavePng(const std::filesystem::path& path) const {
    if (Empty()) {
        log::Warning(kChannel, "not saving an empty picture to {}", path.string());
        return false;
    }
    const std::string name = path.string();
    if (stbi_write_png(name.c_str(), m_width, m_height, 4, m_pixels.data(), m_width * 4) == 0) {
        log::Warning(kChannel, "cannot write picture {}", name);
        return false;
    }
    return true;
}

glm::u8vec4 Image::At(int x, int y) const {
    if (x < 0 || y < 0 || x >= m_width || y >= m_height)
        return {0, 0, 0, 0};
    // In a picture 10 wide, (3, 2) is pixel 2 * 10 + 3 = 23, so its red byte is at 92.
    const std::size_t i =
        (static_cast<std::size_t>(y) * static_cast<std::size_t>(m_width) + static_cast<std::size_t>(x)) * 4;
    return {m_pixels[i], m_pixels[i + 1], m_pixels[i + 2], m_pixels[i + 3]};
}

void Image::Set(int x, int y, glm::u8vec4 c) {
    if (x < 0 || y < 0 || x >= m_width || y >= m_height)
        return;
    const std::size_t i =
        (static_cast<std::size_t>(y) * static_cast<std::size_t>(m_width) + static_cast<std::size_t>(x)) * 4;
    m_pixels[i] = c.r;
    m_pixels[i + 1] = c.g;
    m_pixels[i + 2] = c.b;
    m_pixels[i + 3] = c.a;
}

void Image::FlipRows() {
    const std::size_t stride = static_cast<std::size_t>(m_width) * 4;
    // Swaps rows in place from the outside in. With 5 rows, 0 swaps with 4 and 1 with 3, while row
    // 2 stays.
    for (int y = 0; y < m_height / 2; ++y) {
        auto top = m_pixels.begin() + static_cast<std::ptrdiff_t>(static_cast<std::size_t>(y) * stride);
        auto bottom = m_pixels.begin() +
                      static_cast<std::ptrdiff_t>(static_cast<std::size_t>(m_height - 1 - y) * stride);
        std::swap_ranges(top, top + static_cast<std::ptrdiff_t>(stride), bottom);
    }
}

} // namespace engine
