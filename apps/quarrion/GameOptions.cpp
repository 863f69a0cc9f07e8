#include "apps/quarrion/GameOptions.h"

#include "engine/core/Log.h"

#include <CLI/CLI.hpp>
#include <charconv>

namespace quarrion {

std::optional<ServerAddress> ParseServerAddress(const std::string& text) {
    std::string host;
    std::string portText;
    if (!text.empty() && text.front() == '[') {
        const auto close = text.find(']');
        if (close == std::string::npos || close + 1 >= text.size() || text[close + 1] != ':')
            return std::nullopt;
        host = text.substr(1, close - 1);
        portText = text.substr(close + 2);
    } else {
        const auto colon = text.rfind(':');
        if (colon == std::string::npos || text.find(':') != colon)
            return std::nullopt;
        host = text.substr(0, colon);
        portText = text.substr(colon + 1);
    }
    if (host.empty() || host.size() > 253 || portText.empty() || portText.size() > 5)
        return std::nullopt;
    for (char c : host) {
        const bool ok = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ||
                        c == '.' || c == '-' || c == ':';
        if (!ok)
            return std::nullopt;
    }
    unsigned port = 0;
    const auto [end, error] = std::from_chars(portText.data(), portText.data() + portText.size(), port);
    if (error != std::errc() || end != portText.data() + portText.size() || port == 0 || port > 65535)
        return std::nullopt;
    return ServerAddress{host, static_cast<std::uint16_t>(port)};
}

ParseResult ParseGameOptions(const std::vector<std::string>& args) {
    ParseResult result;
    GameOptions& o = result.options;
    CLI::App app{"Quarrion: a networked first-person shooter in block-built arenas.\n"
                 "With no server named, the game hosts its own session in-process.",
                 "quarrion"};
    std::string connect;
    app.add_flag("--headless", o.headless, "Run without a window: scripted movement, printed events");
    app.add_option("--connect", connect, "Join the session server at HOST:PORT");
    app.add_option("--session", o.session, "Name of the shared session to join or create")
        ->check([](const std::string& s) {
            return s.empty() || s.size() > 128 ? std::string("must be 1 to 128 characters") : std::string();
        });
    app.add_option("--nick", o.nick, "Player name shown to the others")->check([](const std::string& s) {
        return s.size() > 32 ? std::string("must be at most 32 characters") : std::string();
    });
    app.add_option("--seconds", o.seconds, "Headless: game seconds to play before exiting")
        ->check(CLI::Range(0.1, 86400.0));
    app.add_option("--screenshot", o.screenshot, "Write a PNG of frame N (see --frames) and exit");
    app.add_option("--frames", o.frames, "Frame number for --screenshot")->check(CLI::Range(1, 100000));
    app.add_option("--data-dir", o.dataDir, "Folder for saved data (default: the user's data folder)");
    app.add_option("--arena", o.arena, "Arena to play in")->check([](const std::string& s) {
        for (char c : s)
            if (!((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_' ||
                  c == '-'))
                return std::string("letters, digits, '_' and '-' only");
        return s.empty() ? std::string("must not be empty") : std::string();
    });
    app.add_option("--width", o.width, "Window width in pixels")->check(CLI::Range(320, 7680));
    app.add_option("--height", o.height, "Window height in pixels")->check(CLI::Range(240, 4320));
    app.add_flag("--fullscreen", o.fullscreen, "Open a full-screen window");
    app.add_option("--log-level", o.logLevel, "trace, debug, info, warning (default), error or off")
        ->check([](const std::string& s) {
            engine::log::Level level;
            return engine::log::ParseLevel(s, level) ? std::string() : std::string("unknown log level");
        });

    std::vector<std::string> reversed(args.rbegin(), args.rend());
    try {
        app.parse(reversed);
    } catch (const CLI::ParseError& error) {
        result.exit = true;
        result.exitCode = error.get_exit_code();
        result.message = error.get_exit_code() == 0 ? app.help() : std::string(error.what());
        return result;
    }
    if (!connect.empty()) {
        o.connect = ParseServerAddress(connect);
        if (!o.connect) {
            result.exit = true;
            result.exitCode = 2;
            result.message = "--connect: expected HOST:PORT, got '" + connect + "'";
        }
    }
    return result;
}

} // namespace quarrion
