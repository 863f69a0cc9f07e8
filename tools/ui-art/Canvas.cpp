/*
 * Rasterizes shapes given as signed distance functions. Fill walks the canvas in tiles and passes
 * each pixel that may be touched to Blend, which turns distance into coverage and composites the
 * paint over the stored pixel. Later fills therefore cover earlier ones. ToRgba8 and SavePng only
 * read the result.
 */
#include "Canvas.h"

#include <algorithm>
#include <cmath>
#include <stb_image_write.h>
#include <system_error>

namespace uiart {

// Captures by value, so the paint may outlive this call. An empty or reversed range gives the top
// colour; rows outside y0 to y1 hand Mix a factor outside 0 to 1.
Paint VerticalGradient(Color top, Color bottom, float y0, float y1) {
    return [=](glm::vec2 p) { return Mix(top, bottom, y1 > y0 ? (p.y - y0) / (y1 - y0) : 0.0f); };
}

Paint Solid(Color color) {
    return [color](glm::vec2) { return color; };
}

Canvas::Canvas(int width, int height)
    : m_width(width), m_height(height),
      m_pixels(static_cast<std::size_t>(width) * static_cast<std::size_t>(height), Color{0, 0, 0, 0}) {}

void Canvas::Fill(const Shape& shape, const Paint& paint, float softness) {
    // Blend divides by the softness, so it must stay above zero.
    softness = std::max(softness, 0.01f);
    // Tiles whose centre lies farther outside than the tile's half-diagonal cannot be touched
    // (the shapes' distances never overstate how far away they are), so they are skipped whole.
    constexpr int kTile = 8;
    // For softness 1 this is 5.66 + 0.5 + 0.5, about 6.66 pixels from the tile's centre. A wider
    // soft edge reaches further, so it has to be part of the sum.
    const float reach = static_cast<float>(kTile) * 0.7072f + 0.5f * softness + 0.5f;
    for (int ty = 0; ty < m_height; ty += kTile)
        for (int tx = 0; tx < m_width; tx += kTile) {
            const glm::vec2 tileCenter{static_cast<float>(tx) + kTile * 0.5f,
                                       static_cast<float>(ty) + kTile * 0.5f};
            if (shape(tileCenter) > reach)
                continue;
            for (int y = ty; y < std::min(ty + kTile, m_height); ++y)
                for (int x = tx; x < std::min(tx + kTile, m_width); ++x)
                    Blend(x, y, shape, paint, softness);
        }
}

void Canvas::Blend(int x, int y, const Shape& shape, const Paint& paint, float softness) {
    const glm::vec2 p{static_cast<float>(x) + 0.5f, static_cast<float>(y) + 0.5f};
    const float d = shape(p);
    // The distance is negative inside. With softness 1, a pixel centre on the edge gets 0.5, half
    // a pixel inside gets 1 and half a pixel outside gets 0.
    const float coverage = std::clamp(0.5f - d / softness, 0.0f, 1.0f);
    if (coverage <= 0.0f)
        return;
    const Color src = paint(p);
    const float a = src.a * coverage;
    Color& dst = m_pixels[static_cast<std::size_t>(y) * static_cast<std::size_t>(m_width) +
                          static_cast<std::size_t>(x)];
    // Straight alpha needs the division by outA: alpha 0.5 over 0.5 gives 0.75, and the new colour
    // weighs 0.5 / 0.75, or two thirds. A zero outA returns before that division.
    const float outA = a + dst.a * (1.0f - a);
    if (outA <= 0.0f)
        return;
    auto blend = [&](float s, float t) { return (s * a + t * dst.a * (1.0f - a)) / outA; };
    dst = {blend(src.r, dst.r), blend(src.g, dst.g), blend(src.b, dst.b), outA};
}

void Canvas::Fill(const Shape& shape, Color color, float softness) {
    Fill(shape, Solid(color), softness);
}

// Reading outside the canvas gives transparent black, so callers need no bounds check.
Color Canvas::At(int x, int y) const {
    if (x < 0 || y < 0 || x >= m_width || y >= m_height)
        return {0, 0, 0, 0};
    return m_pixels[static_cast<std::size_t>(y) * static_cast<std::size_t>(m_width) +
                    static_cast<std::size_t>(x)];
}

std::vector<std::uint8_t> Canvas::ToRgba8() const {
    std::vector<std::uint8_t> out;
    out.reserve(m_pixels.size() * 4);
    auto byte = [](float v) {
        return static_cast<std::uint8_t>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255.0f));
    };
    for (const Color& c : m_pixels) {
        out.push_back(byte(c.r));
        out.push_back(byte(c.g));
        out.push_back(byte(c.b));
        out.push_back(byte(c.a));
    }
    return out;
}

bool Canvas::SavePng(const std::filesystem::path& path) const {
    std::error_code error;
    std::filesystem::create_directories(path.parent_path(), error);
    const auto rgba = ToRgba8();
    // The last argument is the row stride in bytes, four per pixel with no padding. A return of
    // zero means the write failed.
    return stbi_write_png(path.c_str(), m_width, m_height, 4, rgba.data(), m_width * 4) != 0;
}

} // namespace uiart
