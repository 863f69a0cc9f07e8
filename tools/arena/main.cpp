// arena: checks and shows arena files.
//
//   arena check FILE [--blocks DEFINITIONS.json]   validate and print a summary (exit 1 when invalid)
//   arena print FILE [--blocks DEFINITIONS.json]   print a top view: the highest block of each column,
//                                                  with spawn areas, pick-ups and waypoints marked

#include "game/blocks/ArenaFile.h"
#include "game/blocks/BlockDataReader.h"
#include "tools/command-line/ToolCommandLine.h"

#include <CLI/CLI.hpp>
#include <cstdio>
#include <fmt/format.h>
#include <map>
#include <string>
#include <vector>

namespace {

// The three names must start with different letters, because TopView marks a spawn area with the
// first letter and explains B, R and N in its key line.
const char* TeamName(game::BlockArena::Team team) {
    switch (team) {
    case game::BlockArena::Team::Blue:
        return "Blue";
    case game::BlockArena::Team::Red:
        return "Red";
    default:
        return "None";
    }
}

// Cell values index both `blocks` and `arena.solid`, so `blocks` must be the same list the arena
// was loaded with.
void Summary(const game::BlockArena& arena, const std::vector<game::BlockData>& blocks) {
    const auto size = arena.Size();
    fmt::print("arena \"{}\": {} x {} x {} cells\n", arena.name, size.x, size.y, size.z);
    // The ordered map prints the blocks by ascending index. Cells holding 0 count as empty, and a
    // block that does not occur gets no line.
    std::map<int, long> counts;
    for (auto cell : arena.grid.Cells())
        if (cell != 0)
            ++counts[cell];
    long solid = 0;
    for (const auto& [index, count] : counts) {
        fmt::print("  {:<14} {:>6}\n", blocks[static_cast<std::size_t>(index)].title, count);
        if (arena.solid[static_cast<std::size_t>(index)])
            solid += count;
    }
    fmt::print("  solid blocks   {:>6}\n", solid);
    // None is listed as well, so areas without a team show up, and a team with no areas prints 0.
    for (auto team :
         {game::BlockArena::Team::Blue, game::BlockArena::Team::Red, game::BlockArena::Team::None})
        fmt::print("spawn areas {:<5} {}\n", TeamName(team), arena.SpawnAreasOf(team).size());
    int ammo = 0, health = 0, armor = 0;
    // The nested conditional yields one of the three counters itself, so the ++ changes that
    // variable. Whatever is neither AMMO nor HEALTH counts as armour.
    for (const auto& p : arena.pickUps)
        (p.type == game::BlockArena::PickUpType::AMMO     ? ammo
         : p.type == game::BlockArena::PickUpType::HEALTH ? health
                                                          : armor)++;
    fmt::print("pick-ups: {} health, {} armour, {} ammunition\n", health, armor, ammo);
    std::size_t links = 0;
    // Links are added up per waypoint, so a connection listed at both of its ends counts twice.
    for (const auto& w : arena.waypoints)
        links += w.links.size();
    fmt::print("waypoints: {} with {} links\n", arena.waypoints.size(), links);
    fmt::print("death zones: {}, water zones: {}\n", arena.deathZones.size(), arena.waterZones.size());
    const auto& cam = arena.overviewCamera;
    fmt::print("overview camera at ({}, {}, {}) looking at ({}, {}, {})\n", cam.position.x, cam.position.y,
               cam.position.z, cam.target.x, cam.target.y, cam.target.z);
    fmt::print("chunks with geometry: {}\n", arena.BuildChunks(blocks).size());
}

// Draws in layers on one character grid: blocks, then waypoints, pick-ups and spawn areas. A later
// mark replaces an earlier one in the same column, so the order of the loops decides what stays
// visible.
void TopView(const game::BlockArena& arena) {
    const auto size = arena.Size();
    // One string per z and one character per x. A column without blocks keeps its space.
    std::vector<std::string> rows(static_cast<std::size_t>(size.z),
                                  std::string(static_cast<std::size_t>(size.x), ' '));
    // Searches each column downwards and stops at the first filled cell. With size.y = 8 the
    // search starts at y = 7.
    for (int z = 0; z < size.z; ++z)
        for (int x = 0; x < size.x; ++x)
            for (int y = size.y - 1; y >= 0; --y)
                if (const auto cell = arena.grid.Get({x, y, z}); cell != 0) {
                    rows[static_cast<std::size_t>(z)][static_cast<std::size_t>(x)] = arena.legendChar[cell];
                    break;
                }
    // Drops the fraction and ignores the height: (3.5, 2, 7.9) marks character 3 of row 7. The
    // range test keeps the write inside `rows`.
    auto mark = [&](glm::vec3 p, char c) {
        const int x = static_cast<int>(p.x), z = static_cast<int>(p.z);
        if (x >= 0 && z >= 0 && x < size.x && z < size.z)
            rows[static_cast<std::size_t>(z)][static_cast<std::size_t>(x)] = c;
    };
    for (const auto& w : arena.waypoints)
        mark(w.position, 'o');
    for (const auto& p : arena.pickUps)
        mark(p.position, p.type == game::BlockArena::PickUpType::HEALTH  ? 'H'
                         : p.type == game::BlockArena::PickUpType::ARMOR ? 'A'
                                                                         : 'M');
    for (const auto& s : arena.spawnAreas)
        mark(s.centre, TeamName(s.team)[0]);
    fmt::print("{} (x to the right, z downwards)\n", arena.name);
    for (const auto& row : rows)
        fmt::print("{}\n", row);
    fmt::print("B/R/N spawn area of Blue/Red/no team, H health, A armour, M ammunition, o waypoint\n");
}

} // namespace

int main(int argc, char** argv) {
    CLI::App app{"Checks and shows arena text files.", "arena"};
    // Exactly one subcommand must be given, which is why `checking` being false further down can
    // only mean print.
    app.require_subcommand(1);
    std::string path;
    // This default must be set before parsing, since CLI11 leaves the variable alone when --blocks
    // is not given.
    std::string definitionsPath = game::BlockDataReader::DefaultDefinitionsPath();
    CLI::App* check = app.add_subcommand("check", "validate FILE and print a summary (exit 1 when invalid)");
    CLI::App* print = app.add_subcommand(
        "print", "print a top view of FILE: the highest block of each column, with spawn areas, pick-ups and "
                 "waypoints marked");
    // Both subcommands write into the same two variables, so the code after parsing need not ask
    // which one was chosen.
    for (CLI::App* command : {check, print}) {
        command->add_option("FILE", path, "the arena text file")->required();
        command->add_option("--blocks", definitionsPath, "block definitions (default: the game's own)");
    }
    if (const auto status = tools::ParseToolCommandLine(app, argc, argv))
        return *status;
    const bool checking = check->parsed();
    const auto definitions = game::BlockDataReader::ReadFile(definitionsPath);
    std::string error;
    // Parsing is skipped when the file could not be read, so an empty `blocks` covers both
    // failures. `definitions` then tells which message fits, as `error` is filled in by Parse
    // alone.
    const auto blocks =
        definitions ? game::BlockDataReader::Parse(*definitions, nullptr, error) : std::nullopt;
    if (!blocks) {
        std::fprintf(stderr, "%s: %s\n", definitionsPath.c_str(),
                     definitions ? error.c_str() : "cannot read");
        return 1;
    }
    const auto result = game::ArenaFile::Load(path, *blocks);
    // Warnings go to stderr and leave the exit status as it is.
    for (const auto& warning : result.warnings)
        std::fprintf(stderr, "%s: warning: %s\n", path.c_str(), warning.ToString().c_str());
    for (const auto& e : result.errors)
        std::fprintf(stderr, "%s: %s\n", path.c_str(), e.ToString().c_str());
    // The missing arena decides the failure, not the number of errors, and is tested after all
    // messages have been printed.
    if (!result.arena)
        return 1;
    if (checking)
        Summary(*result.arena, *blocks);
    else
        TopView(*result.arena);
    return 0;
}
