#pragma once
// An RGBA8 picture in memory, rows from the top down, with PNG reading and writing.

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <glm/vec4.hpp>
#include <optional>
#include <span>
#include <vector>

namespace engine {

class Image {
public:
    // Pictures larger than this on either side are refused when read from outside.
    static constexpr int kMaxDimension = 8192;

    Image() = default;
    // A picture of one colour; an empty picture when either size is out of 1..kMaxDimension.
    Image(int width, int height, glm::u8vec4 fill = {0, 0, 0, 255});
    // Takes `rgba` when it holds exactly width * height * 4 bytes; otherwise an empty picture.
    static std::optional<Image> FromPixels(int width, int height, std::vector<std::uint8_t> rgba);

    // PNG (or any format stb_image reads) from a file or from bytes; none (and a warning) on failure.
    static std::optional<Image> Load(const std::filesystem::path& path);
    static std::optional<Image> Decode(std::span<const std::byte> bytes);
    bool SavePng(const std::filesystem::path& path) const;

    int Width() const { return m_width; }
    int Height() const { return m_height; }
    bool Empty() const { return m_pixels.empty(); }
    const std::vector<std::uint8_t>& Pixels() const { return m_pixels; }
    std::vector<std::uint8_t>& Pixels() { return m_pixels; }

    // (x, y) from the top-left corner; out-of-range reads give transparent black.
    glm::u8vec4 At(int x, int y) const;
    void Set(int x, int y, glm::u8vec4 colour);
    void FlipRows();

private:
    int m_width = 0;
    int m_height = 0;
    std::vector<std::uint8_t> m_pixels;
};

} // namespace engine
