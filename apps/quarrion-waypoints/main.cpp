// quarrion-waypoints: the bots' waypoint graphs. `table` prints the next-hop table of a graph file;
// `author` links an arena's waypoints by line of sight and writes its waypoint file.

#include "apps/quarrion-waypoints/ArenaSight.h"
#include "game/blocks/ArenaFile.h"
#include "game/blocks/BlockDataReader.h"
#include "game/bots/NextHopTable.h"
#include "game/bots/WaypointAuthoring.h"
#include "game/bots/WaypointGraphFile.h"
#include "tools/command-line/ToolCommandLine.h"

#include <CLI/CLI.hpp>
#include <charconv>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <string>

namespace {

// The table as JSON: one row per line, -1 where there is no next waypoint.
void PrintTable(const game::NextHopTable& table) {
    // Rows gather here and go out in pieces of about a megabyte, so a large table needs neither
    // one write per number nor all of its text in memory.
    std::string out = "[";
    char number[16];
    for (std::size_t from = 0; from < table.Count(); ++from) {
        // The comma goes in front of every row but the first, because JSON allows none after the
        // last.
        out += from == 0 ? "\n[" : ",\n[";
        for (std::size_t to = 0; to < table.Count(); ++to) {
            if (to != 0)
                out += ',';
            // to_chars writes no closing null, so the pointer it returns is what marks the end of
            // the digits.
            const auto end = std::to_chars(number, number + sizeof(number), table.Next(from, to)).ptr;
            out.append(number, end);
        }
        out += ']';
        // Checked after whole rows only, so the buffer can pass the limit by up to one row.
        if (out.size() > (1u << 20)) {
            std::fwrite(out.data(), 1, out.size(), stdout);
            out.clear();
        }
    }
    // An empty table prints as "[]"; otherwise the closing bracket gets a line of its own.
    out += table.Count() == 0 ? "]\n" : "\n]\n";
    std::fwrite(out.data(), 1, out.size(), stdout);
}

// Standard output carries nothing but the JSON, so it can be piped into another program; errors
// and the timing go to standard error.
int Table(const std::string& path, bool time) {
    const auto file = game::WaypointGraphFile::Load(path);
    if (!file.contents) {
        std::fprintf(stderr, "quarrion-waypoints: %s: %s\n", path.c_str(), file.error.c_str());
        return 1;
    }
    // Only Build lies between the two clock readings, so loading the file and printing the table
    // do not count. The steady clock is not moved by changes to the system time.
    const auto start = std::chrono::steady_clock::now();
    const auto table = game::NextHopTable::Build(file.contents->graph);
    const auto elapsed = std::chrono::steady_clock::now() - start;
    PrintTable(table);
    // Flushed first so that the table comes before the timing when both streams end in the same
    // place.
    std::fflush(stdout);
    if (time)
        std::fprintf(
            stderr, "%lld ms\n",
            static_cast<long long>(std::chrono::duration_cast<std::chrono::milliseconds>(elapsed).count()));
    return 0;
}

// The arena named NAME is assets/Arenas/NAME.txt; the Quarry is the test arena.
std::filesystem::path ArenaPath(const std::string& name) {
    const std::filesystem::path folder = std::filesystem::path(QUARRION_ASSETS_DIR) / "Arenas";
    return folder / ((name == "Quarry" ? std::string("TestArena") : name) + ".txt");
}

// Goes from the name to the saved file in one pass: find the arena, read the block definitions,
// load the arena, link its waypoints, save. A step that fails prints its reason and returns 1, and
// since saving comes last, an earlier failure leaves an existing waypoint file untouched.
int Author(const std::string& name, std::string output) {
    const std::filesystem::path arenaPath = ArenaPath(name);
    // Slashes are refused so that the name stays a file name inside the arena folder; an empty one
    // would look for ".txt".
    if (name.empty() || name.find_first_of("/\\") != std::string::npos ||
        !std::filesystem::exists(arenaPath)) {
        std::fprintf(stderr, "quarrion-waypoints: no arena named '%s' (%s)\n", name.c_str(),
                     arenaPath.c_str());
        return 1;
    }
    // Only which blocks are solid matters here: the definitions without their pictures.
    const std::string definitionsPath = game::BlockDataReader::DefaultDefinitionsPath();
    const auto definitions = game::BlockDataReader::ReadFile(definitionsPath);
    std::string error;
    // Unreadable definitions skip the parsing and leave blocks empty too, so one check below
    // covers both failures and picks the message by whether the file was read.
    const auto blocks =
        definitions ? game::BlockDataReader::Parse(*definitions, nullptr, error) : std::nullopt;
    if (!blocks) {
        std::fprintf(stderr, "quarrion-waypoints: %s: %s\n", definitionsPath.c_str(),
                     definitions ? error.c_str() : "cannot read");
        return 1;
    }
    const auto result = game::ArenaFile::Load(arenaPath.string(), *blocks);
    if (!result.arena) {
        for (const auto& e : result.errors)
            std::fprintf(stderr, "quarrion-waypoints: %s: %s\n", arenaPath.c_str(), e.ToString().c_str());
        return 1;
    }
    const game::BlockArena& arena = *result.arena;
    game::WaypointGraphFile::Contents contents;
    contents.arena = arena.name;
    std::vector<glm::vec3> positions;
    // Positions and ids are filled in step, so index i means the same waypoint in both. The links
    // use such indices, and the warning below turns one back into an id.
    for (const auto& waypoint : arena.waypoints) {
        positions.push_back(waypoint.position);
        contents.ids.push_back(waypoint.id);
    }
    const quarrion_waypoints::ArenaSight sight(arena, *blocks);
    contents.graph = game::WaypointAuthoring::LinkBySight(
        positions, [&](glm::vec3 from, glm::vec3 to) { return sight.LineIsClear(from, to); });
    // Counts the entries of every list, so two waypoints that each list the other add two links.
    std::size_t links = 0;
    for (std::size_t i = 0; i < contents.graph.Count(); ++i) {
        links += contents.graph.links[i].size();
        // Only a warning: the file is still written with this waypoint in it.
        if (contents.graph.links[i].empty())
            std::fprintf(stderr, "quarrion-waypoints: warning: waypoint %d sees no other waypoint\n",
                         contents.ids[i]);
    }
    // Only the last extension is replaced: Quarry, read from TestArena.txt, is written to
    // TestArena.waypoints.json in the same folder. The path is copied because replace_extension
    // changes the one it is called on.
    if (output.empty())
        output = std::filesystem::path(arenaPath).replace_extension(".waypoints.json").string();
    if (!game::WaypointGraphFile::Save(output, contents, error)) {
        std::fprintf(stderr, "quarrion-waypoints: %s\n", error.c_str());
        return 1;
    }
    std::printf("%s: %zu waypoints, %zu links -> %s\n", arena.name.c_str(), contents.graph.Count(), links,
                output.c_str());
    return 0;
}

} // namespace

int main(int argc, char** argv) {
    CLI::App app{"Quarrion waypoint graphs: the bots' next-hop table and the authoring of an arena's links."};
    // Exactly one subcommand must be given, so when it is not table at the end of main it can only
    // be author.
    app.require_subcommand(1);
    std::string graphPath;
    bool time = false;
    std::string arenaName;
    std::string output;
    CLI::App* table = app.add_subcommand(
        "table",
        "print the next-hop table of GRAPH as JSON (an N x N array of waypoint indices, -1 for none)");
    table->add_option("GRAPH", graphPath, "the waypoint graph file (JSON: positions, links, distances)")
        ->required();
    table->add_flag("--time", time, "also print the time the table took on standard error, as \"N ms\"");
    CLI::App* author = app.add_subcommand(
        "author", "link the waypoints of an arena by line casts and write them to the arena's waypoint file");
    author
        ->add_option("--arena", arenaName,
                     "the arena's name (Quarry, or the name of a file in assets/Arenas)")
        ->required();
    author->add_option("--output", output, "write here instead of beside the arena");
    // A value means the run ends here with that status; without one the options are filled in.
    if (const auto status = tools::ParseToolCommandLine(app, argc, argv))
        return *status;
    if (table->parsed())
        return Table(graphPath, time);
    return Author(arenaName, output);
}
