#pragma once
// A picture being painted: straight-alpha float pixels, shapes composited over it with antialiased
// edges, written out as an 8-bit RGBA PNG.

#include "Color.h"
#include "Shapes.h"

#include <cstdint>
#include <filesystem>
#include <functional>
#include <glm/vec2.hpp>
#include <vector>

namespace uiart {

using Paint = std::function<Color(glm::vec2)>;

// Top-to-bottom gradient between rows y0 and y1.
Paint VerticalGradient(Color top, Color bottom, float y0, float y1);
Paint Solid(Color color);

class Canvas {
public:
    Canvas(int width, int height);

    int Width() const { return m_width; }
    int Height() const { return m_height; }
    glm::vec2 Size() const { return {static_cast<float>(m_width), static_cast<float>(m_height)}; }
    glm::vec2 Center() const { return Size() * 0.5f; }

    // Paints the inside of `shape`; `softness` widens the edge (for shadows and glows).
    void Fill(const Shape& shape, const Paint& paint, float softness = 1.0f);
    void Fill(const Shape& shape, Color color, float softness = 1.0f);

    Color At(int x, int y) const;
    std::vector<std::uint8_t> ToRgba8() const;
    bool SavePng(const std::filesystem::path& path) const;

private:
    void Blend(int x, int y, const Shape& shape, const Paint& paint, float softness);

    int m_width;
    int m_height;
    std::vector<Color> m_pixels;
};

} // namespace uiart
