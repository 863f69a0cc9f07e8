#pragma once
// The waypoint graph file: a JSON object with three lists, one entry per waypoint in order,
//
//   {
//     "positions": [[4.5, 3.5, 4.5], [4.5, 3.5, 12.5]],   x, y, z of each waypoint
//     "links":     [[1], [0]],                            neighbour indices, in the order bots try them
//     "distances": [[8], [8]]                             the matching link lengths (32-bit floats)
//   }
//
// and, in the files stored beside an arena, "arena" (its name) and "ids" (the arena's id of each
// waypoint). Reading checks everything (WaypointGraph::Problem) and reports the first problem as one
// line; nothing throws.

#include "game/bots/WaypointGraph.h"

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace game {

class WaypointGraphFile {
public:
    static constexpr std::size_t kMaxFileBytes = 64u << 20;

    struct Contents {
        WaypointGraph graph;
        std::string arena;    // empty when the file names none
        std::vector<int> ids; // empty, or one per waypoint
    };
    struct Result {
        std::optional<Contents> contents; // set only when `error` is empty
        std::string error;
    };

    static Result Parse(std::string_view text);
    static Result Load(const std::string& path);

    // The file's text: one waypoint per line in each list, lengths written so that they read back
    // as the same 32-bit floats.
    static std::string Write(const Contents& contents);
    // Writes through a temporary file renamed over `path`; false with the reason in `error`.
    static bool Save(const std::string& path, const Contents& contents, std::string& error);
};

} // namespace game
