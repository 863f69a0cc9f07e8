#pragma once
// The game's command line: what a player or a test asks of one run of `quarrion`.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace quarrion {

struct ServerAddress {
    std::string host;
    std::uint16_t port = 0;
};

// Parses "HOST:PORT" (host name, IPv4 address or "[v6]" form); nullopt when it is not one.
std::optional<ServerAddress> ParseServerAddress(const std::string& text);

struct GameOptions {
    bool headless = false;
    std::optional<ServerAddress> connect; // join this session server instead of an embedded one
    std::string nick;                     // empty: the saved one, or a new guest name
    std::optional<double> seconds;        // headless: seconds to play in the room (none: one whole match)
    std::optional<int> matchTime;         // seconds of a match this game hosts (none: the mode's own)
    std::string screenshot;               // write frame `frames` to this PNG, then exit
    int frames = 60;
    std::string dataDir; // saved data; empty: the user's data folder
    std::string map;     // the map to play (empty: the map menu's first)
    std::string mode;    // the mode to play (empty: the map menu's first)
    int width = 1280;
    int height = 720;
    bool fullscreen = false;
    std::string logLevel = "warning";
};

struct ParseResult {
    GameOptions options;
    int exitCode = 0; // when `exit` is set: the status to exit with (0 for --help)
    bool exit = false;
    std::string message; // help text or the error to show
};

ParseResult ParseGameOptions(const std::vector<std::string>& args);

} // namespace quarrion
