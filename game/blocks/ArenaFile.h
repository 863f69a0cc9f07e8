#pragma once
// The arena text form (assets/Arenas/*.txt). One statement per line; `//` starts a comment line.
//
//   arena Quarry                    the arena's name
//   size 48 12 48                   cells along x, y (up) and z; 1..256 each
//   legend                          one "CHAR Title" per line: a grid character and the title of a
//   . Air                           block definition; ends with "end"
//   # Stone
//   end
//   layer 0                         the cells of one y level: `size z` rows (z = 0 first) of
//   ####...                         `size x` characters (x = 0 first), taken literally; ends with
//   end                             "end". Levels left out are air.
//   spawn Blue 8 1 8 6 6            team (None, Blue, Red), centre x y z, size along x and z
//   pickup HEALTH 24.5 1 24.5 20    AMMO, HEALTH or ARMOR, position, optional respawn seconds
//   waypoint 1 5.5 1 5.5 -> 2 3     id, position, then the ids it links to
//   deathzone -16 -12 -16 64 -4 64  box: min x y z, max x y z
//   waterzone 10 1 10 14 2 14
//   camera 24 30 -12 look 24 0 24   overview camera position and the point it looks at
//
// Parsing checks everything and reports each problem with its line number; it never throws.

#include "game/blocks/BlockArena.h"
#include "game/blocks/BlockData.h"

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace game {

class ArenaFile {
public:
    static constexpr int kMaxSide = 256;
    static constexpr std::size_t kMaxFileBytes = 8u << 20;
    static constexpr std::size_t kMaxErrors = 50;

    struct Problem {
        int line = 0; // 1-based; 0 for the file as a whole
        std::string message;
        std::string ToString() const;
    };
    struct Result {
        std::optional<BlockArena> arena; // set only when there are no errors
        std::vector<Problem> errors;
        std::vector<Problem> warnings; // content that loads but looks wrong (a spawn inside a wall)
    };

    // `blocks` are the block definitions legend titles refer to (index = grid cell value).
    static Result Parse(std::string_view text, const std::vector<BlockData>& blocks);
    static Result Load(const std::string& path, const std::vector<BlockData>& blocks);
};

} // namespace game
