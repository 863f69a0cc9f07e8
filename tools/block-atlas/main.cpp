// block-atlas: paints the block face pictures (16 x 16 pixel art with a little noise) into one PNG
// atlas and writes the pixel rectangle of each picture as JSON beside it.
//
//   block-atlas OUTPUT_DIR      writes OUTPUT_DIR/BlockAtlas.png and OUTPUT_DIR/BlockAtlas.json
//
// Each picture sits in an 18 x 18 cell with its edge pixels repeated around it, so filtering never
// reads a neighbour's colours. Rectangles in the JSON are measured with y from the atlas's bottom
// edge (the PNG's last row), as engine::Sprite expects.

#include "tools/command-line/ToolCommandLine.h"

#include <CLI/CLI.hpp>
#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <nlohmann/json.hpp>
#include <stb_image_write.h>
#include <string>
#include <vector>

namespace {

constexpr int kTile = 16;
// The 2 is one border pixel on each side. The copy loops in main run from -1 to kTile and fill
// exactly this pitch.
constexpr int kPitch = kTile + 2;
// Fixes the atlas width at 8 * 18 = 144 pixels; more pictures add rows instead.
constexpr int kColumns = 8;

// Channels are ints, but main narrows them to bytes, so they must end up within 0 to 255. Shade
// clamps for that reason. A colour given without alpha is opaque.
struct Color {
    int r = 0, g = 0, b = 0, a = 255;
};

// Deterministic per-pixel noise in [0, 1).
float Hash(int x, int y, int seed) {
    // Unsigned arithmetic wraps on overflow, so the result is well defined and the same on every
    // run. Negative coordinates, such as the petal offsets in Flower, convert to unsigned and work
    // too.
    std::uint32_t h = static_cast<std::uint32_t>(x) * 374761393u +
                      static_cast<std::uint32_t>(y) * 668265263u +
                      static_cast<std::uint32_t>(seed) * 2246822519u;
    h = (h ^ (h >> 13)) * 1274126177u;
    h ^= h >> 16;
    // Keeps 24 bits, which a float holds exactly, and divides by 2^24, so the result stays below
    // 1. Callers rely on that: Hash * 3 cut to an int gives 0, 1 or 2, never 3.
    return static_cast<float>(h & 0xffffffu) / static_cast<float>(0x1000000u);
}

Color Shade(Color c, float factor) {
    auto f = [factor](int v) {
        return std::clamp(static_cast<int>(std::lround(static_cast<float>(v) * factor)), 0, 255);
    };
    return {f(c.r), f(c.g), f(c.b), c.a};
}

// Base colour varied by +-amount with the pixel's noise.
Color Noisy(Color base, int x, int y, int seed, float amount) {
    // Maps the noise from [0, 1) to [-1, 1): an amount of 0.12 gives factors from 0.88 to just
    // under 1.12. One factor serves all three channels, so the brightness varies and the hue
    // hardly does.
    return Shade(base, 1.0f + (Hash(x, y, seed) * 2.0f - 1.0f) * amount);
}

// Coordinates wrap around: x = 16 reads column 0 and x = -1 reads column 15. The mask 15 works
// because kTile is a power of two, and must change together with it.
class Tile {
public:
    Color& At(int x, int y) { return m_pixels[static_cast<std::size_t>((y & 15) * kTile + (x & 15))]; }
    const Color& At(int x, int y) const {
        return m_pixels[static_cast<std::size_t>((y & 15) * kTile + (x & 15))];
    }
    void Fill(const std::function<Color(int, int)>& paint) {
        for (int y = 0; y < kTile; ++y)
            for (int x = 0; x < kTile; ++x)
                At(x, y) = paint(x, y);
    }

private:
    std::array<Color, kTile * kTile> m_pixels{};
};

// y grows downwards inside a tile (row 0 is the picture's top).
Tile Stone(Color base, int seed) {
    Tile t;
    t.Fill([&](int x, int y) {
        Color c = Noisy(base, x, y, seed, 0.12f);
        // Halving the coordinates gives each 2 x 2 group one hash, so the dark patches are 2
        // pixels wide and cover about 15% of the picture. The other seed keeps them independent of
        // the fine noise.
        if (Hash(x / 2, y / 2, seed + 1) > 0.85f)
            c = Shade(c, 0.8f);
        return c;
    });
    return t;
}

Tile Dirt(int seed) {
    Tile t;
    const Color base{134, 96, 67};
    t.Fill([&](int x, int y) {
        Color c = Noisy(base, x, y, seed, 0.14f);
        // Full coordinates here make single dark specks, on about 8% of the pixels.
        if (Hash(x, y, seed + 7) > 0.92f)
            c = Shade(c, 0.7f);
        return c;
    });
    return t;
}

Tile GrassTop(int seed) {
    Tile t;
    const Color base{96, 158, 56};
    t.Fill([&](int x, int y) { return Noisy(base, x, y, seed, 0.15f); });
    return t;
}

Tile GrassSide(int seed) {
    // The dirt comes first because the grass fringe then overwrites its top rows.
    Tile t = Dirt(seed);
    const Color base{96, 158, 56};
    for (int x = 0; x < kTile; ++x) {
        // One hash per column gives a fringe 2 to 4 pixels deep: a hash of 0.7 gives 2 + 2 = 4
        // rows.
        const int depth = 2 + static_cast<int>(Hash(x, 0, seed + 3) * 3.0f);
        for (int y = 0; y < depth; ++y)
            t.At(x, y) = Noisy(base, x, y, seed + 5, 0.15f);
    }
    return t;
}

// Rounded stones: each pixel takes the shade of its nearest seed point; borders between stones are dark.
Tile Cobble(int seed) {
    Tile t;
    std::array<std::pair<float, float>, 7> points{};
    // The second argument only separates the uses of the hash: 1 for x, 2 for y and, further down,
    // 3 for the stone's shade. Points lie within [0, 16).
    for (std::size_t i = 0; i < points.size(); ++i)
        points[i] = {Hash(static_cast<int>(i), 1, seed) * kTile, Hash(static_cast<int>(i), 2, seed) * kTile};
    t.Fill([&](int x, int y) {
        float best = 1e9f, second = 1e9f;
        std::size_t nearest = 0;
        // Each point is also tried shifted by a whole tile in every direction, so stones continue
        // across the edges when the picture repeats. For a point at x = 15.5, pixel 0 (centre 0.5)
        // is 1 away through the copy at -0.5, not 15.
        for (std::size_t i = 0; i < points.size(); ++i)
            for (int ox = -1; ox <= 1; ++ox)
                for (int oy = -1; oy <= 1; ++oy) {
                    const float dx =
                        static_cast<float>(x) + 0.5f - (points[i].first + static_cast<float>(ox * kTile));
                    const float dy =
                        static_cast<float>(y) + 0.5f - (points[i].second + static_cast<float>(oy * kTile));
                    const float d = std::sqrt(dx * dx + dy * dy);
                    // The old best must move to `second` before it is replaced, or the border test
                    // below would compare against the wrong distance.
                    if (d < best) {
                        second = best;
                        best = d;
                        nearest = i;
                    } else if (d < second) {
                        second = d;
                    }
                }
        const Color base = Shade({122, 122, 122}, 0.85f + 0.3f * Hash(static_cast<int>(nearest), 3, seed));
        // Nearly equal distances mean the pixel lies between two stones: 3.0 and 3.9 differ by
        // 0.9, so it is darkened, while 3.0 and 5.0 leave it inside a stone.
        if (second - best < 1.2f)
            return Shade(base, 0.55f);
        return Noisy(base, x, y, seed, 0.08f);
    });
    return t;
}

Tile Sand(int seed) {
    Tile t;
    t.Fill([&](int x, int y) { return Noisy({219, 206, 160}, x, y, seed, 0.06f); });
    return t;
}

Tile Gravel(int seed) {
    Tile t;
    const std::array<Color, 3> tones{Color{136, 126, 122}, Color{104, 98, 96}, Color{160, 150, 140}};
    t.Fill([&](int x, int y) {
        // Each 2 x 2 group picks one of the three tones. The index cannot reach 3 because Hash
        // stays below 1.
        const auto tone = tones[static_cast<std::size_t>(Hash(x / 2, y / 2, seed) * 3.0f)];
        return Noisy(tone, x, y, seed + 1, 0.08f);
    });
    return t;
}

Tile Planks(Color base, int seed) {
    Tile t;
    t.Fill([&](int x, int y) {
        // Boards are 4 rows high, and the last row of each is a dark gap. The upright seam
        // alternates between columns 3 and 11, so y = 5 is on board 1 with its seam at x = 11.
        const int board = y / 4;
        const int seam = (board % 2 == 0) ? 3 : 11;
        Color c = Noisy(Shade(base, 0.95f + 0.1f * Hash(board, 0, seed)), x, y, seed, 0.06f);
        if (y % 4 == 3 || x == seam)
            c = Shade(c, 0.65f);
        return c;
    });
    return t;
}

Tile Bark(int seed) {
    Tile t;
    const Color base{104, 80, 48};
    t.Fill([&](int x, int y) {
        Color c = Noisy(base, x, y, seed, 0.1f);
        // The first hash ignores y and selects about 40% of the columns. The second changes every
        // third row and leaves gaps in these streaks.
        if (Hash(x, 0, seed) > 0.6f && Hash(x, y / 3, seed + 1) > 0.3f)
            c = Shade(c, 0.72f);
        return c;
    });
    return t;
}

Tile LogTop(int seed) {
    Tile t;
    t.Fill([&](int x, int y) {
        // The centre of 16 pixels lies between pixels 7 and 8, hence 7.5.
        const float dx = static_cast<float>(x) - 7.5f, dy = static_cast<float>(y) - 7.5f;
        const float r = std::sqrt(dx * dx + dy * dy);
        if (r > 6.8f)
            return Noisy({104, 80, 48}, x, y, seed, 0.1f);
        // Cutting the radius to a whole number gives rings one pixel wide: 2.5 is even and light,
        // 3.2 is odd and dark.
        const Color ring = (static_cast<int>(r) % 2 == 0) ? Color{180, 146, 92} : Color{158, 124, 74};
        return Noisy(ring, x, y, seed, 0.05f);
    });
    return t;
}

Tile Leaves(int seed) {
    Tile t;
    t.Fill([&](int x, int y) {
        // About 22% of the pixels become holes with alpha 0.
        if (Hash(x, y, seed + 2) < 0.22f)
            return Color{0, 0, 0, 0};
        Color c = Noisy({58, 128, 40}, x, y, seed, 0.2f);
        if (Hash(x / 2, y / 2, seed + 4) > 0.8f)
            c = Shade(c, 0.75f);
        return c;
    });
    return t;
}

// Bricks of `w` x `h` pixels (mortar included), every other row shifted by half a brick.
Tile Bricks(Color brick, Color mortar, int w, int h, int seed) {
    Tile t;
    t.Fill([&](int x, int y) {
        const int row = y / h;
        // Mortar takes the last row and last column of each brick. With w = 8 and h = 4, pixel x =
        // 3 in row 1 shifts to 7, and 7 % 8 = 7 makes it mortar.
        const int shifted = x + ((row % 2) ? w / 2 : 0);
        if (y % h == h - 1 || shifted % w == w - 1)
            return Noisy(mortar, x, y, seed + 1, 0.05f);
        // One id per brick gives all its pixels the same base shade. The factor 7 keeps the ids of
        // different rows apart, as a row of 8 pixel bricks uses only 0 to 2.
        const int id = shifted / w + row * 7;
        return Noisy(Shade(brick, 0.9f + 0.2f * Hash(id, 5, seed)), x, y, seed, 0.07f);
    });
    return t;
}

Tile Water(int seed) {
    Tile t;
    t.Fill([&](int x, int y) {
        Color c = Noisy({48, 96, 204}, x, y, seed, 0.06f);
        // The integer division comes first, so the phase jumps by 3 every four rows: y = 5 adds 3.
        // This bends the light lines, which are six rows apart.
        const int wave = static_cast<int>(std::lround(1.5 * std::sin((x + y / 4 * 3) * 0.8)));
        if ((y + wave) % 6 == 0)
            c = Shade(c, 1.25f);
        // Set last so that the whole picture, crests included, has the same partial transparency.
        c.a = 176;
        return c;
    });
    return t;
}

Tile Crate(int seed) {
    Tile t = Planks({176, 132, 74}, seed);
    for (int i = 0; i < kTile; ++i) {
        // The colour depends on `i` alone, so both pixels of the frame's thickness match at each
        // step.
        const Color frame = Noisy({120, 86, 44}, i, 0, seed + 3, 0.05f);
        for (int k = 0; k < 2; ++k) {
            t.At(i, k) = t.At(i, kTile - 1 - k) = frame;
            t.At(k, i) = t.At(kTile - 1 - k, i) = frame;
        }
        // The diagonal brace runs from 2 to 13, between the frame's sides, and is two pixels
        // thick.
        if (i > 1 && i < kTile - 2)
            t.At(i, i) = t.At(i, i + 1) = frame;
    }
    return t;
}

// A plant on a transparent background: a stem from the bottom, leaves and a blossom of `petal` colour.
Tile Flower(Color petal, int seed) {
    Tile t;
    t.Fill([](int, int) { return Color{0, 0, 0, 0}; });
    const Color stem{52, 120, 36};
    for (int y = 6; y < kTile; ++y)
        t.At(7, y) = Noisy(stem, 7, y, seed, 0.1f);
    // Two leaves rise outwards from the stem: the right one from (8, 11) to (10, 9), the left one
    // from (6, 13) to (4, 11).
    for (int i = 0; i < 3; ++i) {
        t.At(8 + i, 11 - i) = Noisy(stem, 8 + i, 11 - i, seed + 1, 0.1f);
        t.At(6 - i, 13 - i) = Noisy(stem, 6 - i, 13 - i, seed + 2, 0.1f);
    }
    // The limit of 3 removes just the four corners of a 5 x 5 square, where the sum is 4. The
    // blossom is painted after the stem and covers its top pixel in row 6.
    for (int dy = -2; dy <= 2; ++dy)
        for (int dx = -2; dx <= 2; ++dx)
            if (std::abs(dx) + std::abs(dy) <= 3)
                t.At(7 + dx, 4 + dy) = Noisy(petal, dx, dy, seed + 3, 0.1f);
    t.At(7, 4) = {240, 210, 60, 255};
    return t;
}

Tile GrassTuft(int seed) {
    Tile t;
    t.Fill([](int, int) { return Color{0, 0, 0, 0}; });
    for (int blade = 0; blade < 7; ++blade) {
        // Blades start two columns apart with a shift of 0 or 1, are 5 to 13 pixels high, and lean
        // one pixel sideways in their upper part. Where blades meet, the later one wins.
        const int x0 = 1 + blade * 2 + static_cast<int>(Hash(blade, 0, seed) * 2.0f);
        const int height = 5 + static_cast<int>(Hash(blade, 1, seed) * 9.0f);
        const int lean = Hash(blade, 2, seed) > 0.5f ? 1 : -1;
        for (int k = 0; k < height; ++k) {
            const int x = std::clamp(x0 + (k > height / 2 ? lean : 0), 0, kTile - 1);
            t.At(x, kTile - 1 - k) = Noisy({84, 150, 50}, x, k, seed + blade, 0.15f);
        }
    }
    return t;
}

// The name becomes the key in the JSON, so it must be unique: a second picture of the same name
// would replace the first one's rectangle.
struct Picture {
    const char* name;
    Tile tile;
};

// The position in this list decides the cell: index 8 opens the second row. Appending leaves
// existing rectangles in their columns and rows, while inserting moves all that follow.
std::vector<Picture> PaintAll() {
    return {
        {"grass_top", GrassTop(11)},
        {"grass_side", GrassSide(12)},
        {"dirt", Dirt(13)},
        {"stone", Stone({126, 126, 126}, 14)},
        {"cobble", Cobble(15)},
        {"sand", Sand(16)},
        {"gravel", Gravel(17)},
        {"planks", Planks({162, 130, 78}, 18)},
        {"wood_side", Bark(19)},
        {"wood_top", LogTop(20)},
        {"leaves", Leaves(21)},
        {"brick", Bricks({150, 68, 48}, {170, 160, 150}, 8, 4, 22)},
        {"stone_brick", Bricks({120, 120, 120}, {84, 84, 84}, 8, 8, 23)},
        {"water", Water(24)},
        {"crate", Crate(25)},
        {"flower_red", Flower({208, 40, 40}, 26)},
        {"flower_yellow", Flower({236, 204, 52}, 27)},
        {"grass_tuft", GrassTuft(28)},
        {"dark_stone", Stone({78, 78, 86}, 29)},
    };
}

} // namespace

int main(int argc, char** argv) {
    CLI::App app{"Paints the block face pictures into OUTPUT_DIR/BlockAtlas.png and writes each picture's "
                 "rectangle to OUTPUT_DIR/BlockAtlas.json.",
                 "block-atlas"};
    std::string output;
    app.add_option("OUTPUT_DIR", output, "folder to write into (made when missing)")->required();
    if (const auto status = tools::ParseToolCommandLine(app, argc, argv))
        return *status;
    const std::filesystem::path dir = output;
    std::error_code ec;
    std::filesystem::create_directories(dir, ec);
    // An existing folder is no error, so `ec` is tested and not the return value, which is false
    // in that case.
    if (ec) {
        std::fprintf(stderr, "block-atlas: cannot create %s: %s\n", dir.c_str(), ec.message().c_str());
        return 1;
    }

    const auto pictures = PaintAll();
    // Rounds up so that a partly filled row still gets its space: 19 pictures give (19 + 7) / 8 =
    // 3 rows, an atlas of 144 x 54 pixels.
    const int rows = static_cast<int>((pictures.size() + kColumns - 1) / kColumns);
    const int width = kColumns * kPitch, height = rows * kPitch;
    // Zero filled, so cells without a picture stay transparent.
    std::vector<std::uint8_t> rgba(static_cast<std::size_t>(width * height * 4), 0);
    nlohmann::json rects = nlohmann::json::object();
    for (std::size_t i = 0; i < pictures.size(); ++i) {
        const int cellX = static_cast<int>(i % kColumns) * kPitch,
                  cellY = static_cast<int>(i / kColumns) * kPitch;
        for (int y = -1; y <= kTile; ++y)
            for (int x = -1; x <= kTile; ++x) {
                // Clamping makes the border repeat the nearest edge pixel. Without it, At would
                // wrap and put the opposite edge there.
                const Color& c =
                    pictures[i].tile.At(std::clamp(x, 0, kTile - 1), std::clamp(y, 0, kTile - 1));
                // The + 1 skips the border, so x = -1 lands on the cell's first column and x = 16
                // on its last.
                const auto at = static_cast<std::size_t>(((cellY + 1 + y) * width + (cellX + 1 + x)) * 4);
                rgba[at] = static_cast<std::uint8_t>(c.r);
                rgba[at + 1] = static_cast<std::uint8_t>(c.g);
                rgba[at + 2] = static_cast<std::uint8_t>(c.b);
                rgba[at + 3] = static_cast<std::uint8_t>(c.a);
            }
        const int topRow = cellY + 1;
        // Turns the top-based row into a distance from the bottom: with a height of 54, the first
        // picture has topRow 1 and gets y = 54 - 17 = 37. The border is left out of the rectangle.
        rects[pictures[i].name] = {
            {"x", cellX + 1}, {"y", height - (topRow + kTile)}, {"width", kTile}, {"height", kTile}};
    }

    const auto png = dir / "BlockAtlas.png";
    // The call returns 0 on failure. The JSON is written only after the PNG succeeded.
    if (!stbi_write_png(png.c_str(), width, height, 4, rgba.data(), width * 4)) {
        std::fprintf(stderr, "block-atlas: cannot write %s\n", png.c_str());
        return 1;
    }
    const nlohmann::json doc = {
        {"texture", "Blocks/BlockAtlas"}, {"width", width}, {"height", height}, {"pictures", rects}};
    const auto jsonPath = dir / "BlockAtlas.json";
    std::ofstream out(jsonPath);
    out << doc.dump(2) << '\n';
    // A failed open also leaves the stream in its failed state, so this one test covers it.
    if (!out) {
        std::fprintf(stderr, "block-atlas: cannot write %s\n", jsonPath.c_str());
        return 1;
    }
    return 0;
}
