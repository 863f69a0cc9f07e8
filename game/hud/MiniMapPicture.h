#pragma once
// The mini-map's pictures, drawn once in code: the arena seen from above (each block column in the
// colour of its highest visible block's top picture, lighter the higher it stands, with a darker
// edge where a column meets a higher one) and the two marker shapes.
//
// The arena picture has pixelsPerBlock pixels per block; its rows run from the arena's far edge
// (largest z) at the top to z = 0 at the bottom, its columns from x = 0 on the left, so world
// (x, z) sits at uv (x / size.x, z / size.z).

#include "engine/render/Image.h"

#include <glm/vec4.hpp>
#include <vector>

namespace game {

struct BlockArena;
struct BlockData;

class MiniMapPicture {
public:
    static constexpr int kMaxPixels = 1024;

    // The top view; an empty picture for an empty arena. Block pictures whose texture is not
    // loaded are coloured by the block's kind.
    static engine::Image Draw(const BlockArena& arena, const std::vector<BlockData>& blocks,
                              int pixelsPerBlock);
    // The colour a block shows from above (the average of its top picture, else by its kind).
    static glm::u8vec4 TopColour(const BlockData& block);
    // A filled round dot, white, with soft edges.
    static engine::Image Dot(int size);
    // A white arrow head pointing up, with soft edges.
    static engine::Image Arrow(int size);
};

} // namespace game
