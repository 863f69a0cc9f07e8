/*
 * Turns the command line into a GameOptions, or into an exit status with a message. CLI11 writes
 * most options straight into their fields and checks them one by one; the log level, the two
 * durations and the server address arrive as text and are judged after the parse. The first
 * problem ends the work, and nothing is printed here, so the caller must look at exit before it
 * uses the options.
 */
#include "apps/quarrion/GameOptions.h"

#include "engine/core/Log.h"

#include <CLI/CLI.hpp>
#include <charconv>
#include <cmath>

namespace quarrion {

std::optional<ServerAddress> ParseServerAddress(const std::string& text) {
    std::string host;
    std::string portText;
    // An IPv6 address has colons of its own, so it needs brackets to set the port apart:
    // "[::1]:7000" gives host "::1" and port 7000.
    if (!text.empty() && text.front() == '[') {
        const auto close = text.find(']');
        // The length is tested before the character after the bracket is read, so "[::1]" with
        // nothing behind it is refused without reading past the end.
        if (close == std::string::npos || close + 1 >= text.size() || text[close + 1] != ':')
            return std::nullopt;
        host = text.substr(1, close - 1);
        portText = text.substr(close + 2);
    } else {
        const auto colon = text.rfind(':');
        // Without brackets there must be exactly one colon. "::1:7000" is refused, because where
        // its port starts would be a guess.
        if (colon == std::string::npos || text.find(':') != colon)
            return std::nullopt;
        host = text.substr(0, colon);
        portText = text.substr(colon + 1);
    }
    // Five characters are enough for 65535, the highest port.
    if (host.empty() || host.size() > 253 || portText.empty() || portText.size() > 5)
        return std::nullopt;
    // Only the characters are checked, not the form: "1..2" passes. A colon can get this far only
    // from the bracketed form.
    for (char c : host) {
        const bool ok = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ||
                        c == '.' || c == '-' || c == ':';
        if (!ok)
            return std::nullopt;
    }
    unsigned port = 0;
    const auto [end, error] = std::from_chars(portText.data(), portText.data() + portText.size(), port);
    // from_chars stops at the first character it cannot use, so the end is compared as well: "80x"
    // would otherwise count as 80. An unsigned target also rules out a minus sign.
    if (error != std::errc() || end != portText.data() + portText.size() || port == 0 || port > 65535)
        return std::nullopt;
    return ServerAddress{host, static_cast<std::uint16_t>(port)};
}

namespace {

// Follows the convention of CLI11 checks: an empty result accepts the value, any other text is the
// error shown. An empty name passes the loop untested and is refused at the end.
std::string PlainName(const std::string& s) {
    for (char c : s)
        if (!((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_' ||
              c == '-'))
            return "letters, digits, '_' and '-' only";
    return s.empty() ? std::string("must not be empty") : std::string();
}

// A decimal number, all of the text; none otherwise.
std::optional<double> ParseNumber(const std::string& text) {
    double value = 0.0;
    // from_chars ignores the locale, so the decimal sign is always a point. It also reads "inf"
    // and "nan", which isfinite turns away, and "1e3" as 1000.
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (error != std::errc() || end != text.data() + text.size() || !std::isfinite(value))
        return std::nullopt;
    return value;
}

} // namespace

ParseResult ParseGameOptions(const std::vector<std::string>& args) {
    ParseResult result;
    // The options below are bound to these fields by reference, so the parse writes into the
    // result itself, and a failed parse may leave some of them changed.
    GameOptions& o = result.options;
    CLI::App app{"Quarrion: a networked first-person shooter in block-built arenas.\n"
                 "With no server named, the game hosts its own rooms in-process.",
                 "quarrion"};
    std::string connect;
    std::string secondsText;
    std::string matchTimeText;
    app.add_flag(
        "--headless", o.headless,
        "Play without a window: accept the terms, go from the lobby into a room, play it, print what "
        "happens, leave and exit");
    app.add_option("--connect", connect,
                   "Play on the session server at HOST:PORT instead of hosting in-process");
    app.add_option("--map", o.map, "The map of the room (default: the map menu's first)")
        ->check([](const std::string& s) { return PlainName(s); });
    app.add_option("--arena", o.map, "Another name for --map")->check([](const std::string& s) {
        return PlainName(s);
    });
    app.add_option("--mode", o.mode, "The mode of the room, e.g. DeathMatch, TeamMatch, FreePlay")
        ->check([](const std::string& s) { return PlainName(s); });
    app.add_option("--nick", o.nick, "Player name shown to the others")->check([](const std::string& s) {
        return s.size() > 32 ? std::string("must be at most 32 characters") : std::string();
    });
    app.add_option("--seconds", secondsText,
                   "Headless: seconds to play in the room (default: one whole match)");
    app.add_option("--match-time", matchTimeText, "Seconds of a match this game hosts (default: the mode's)");
    app.add_option(
        "--screenshot", o.screenshot,
        "Write a PNG of frame N (see --frames) and exit; with --headless, of the scripted player's run");
    app.add_option("--frames", o.frames, "Frame number for --screenshot")->check(CLI::Range(1, 100000));
    app.add_option("--data-dir", o.dataDir, "Folder for saved data (default: the user's data folder)");
    app.add_option("--width", o.width, "Window width in pixels")->check(CLI::Range(320, 7680));
    app.add_option("--height", o.height, "Window height in pixels")->check(CLI::Range(240, 4320));
    app.add_flag("--fullscreen", o.fullscreen, "Open a full-screen window");
    app.add_option("--log-level", o.logLevel, "trace, debug, info, warning (default), error or off");

    // This overload of parse takes its arguments from the back of the vector, so they go in
    // reversed: --nick Ada is passed as Ada, --nick.
    std::vector<std::string> reversed(args.rbegin(), args.rend());
    try {
        app.parse(reversed);
    } catch (const CLI::ParseError& error) {
        result.exit = true;
        // --help is thrown as an error too, with exit code 0; that code decides between the full
        // help and the error text.
        result.exitCode = error.get_exit_code();
        result.message = error.get_exit_code() == 0 ? app.help() : std::string(error.what());
        return result;
    }
    auto fail = [&](std::string message) {
        result.exit = true;
        result.exitCode = 2;
        result.message = std::move(message);
        return result;
    };
    engine::log::Level level;
    if (!engine::log::ParseLevel(o.logLevel, level))
        return fail(engine::log::UnknownLevelMessage(o.logLevel));
    // Empty text means the option was not given, and the field stays unset, which stands for one
    // whole match.
    if (!secondsText.empty()) {
        const auto seconds = ParseNumber(secondsText);
        if (!seconds)
            return fail("--seconds: '" + secondsText + "' is not a number");
        if (!(*seconds >= 0.1 && *seconds <= 86400.0))
            return fail("--seconds: " + secondsText + " is not between 0.1 and 86400");
        o.seconds = *seconds;
    }
    if (!matchTimeText.empty()) {
        const auto seconds = ParseNumber(matchTimeText);
        if (!seconds || *seconds != static_cast<double>(static_cast<int>(*seconds)))
            return fail("--match-time: '" + matchTimeText + "' is not a whole number of seconds");
        if (*seconds < 0 || *seconds > 86400)
            return fail("--match-time: " + matchTimeText + " is not between 0 and 86400");
        // 0 is a value of its own here, different from an unset matchTime, which keeps the time of
        // the mode.
        o.matchTime = static_cast<int>(*seconds);
    }
    if (!connect.empty()) {
        o.connect = ParseServerAddress(connect);
        // A bad address ends the run; an unset connect would otherwise look like a wish to host
        // in-process.
        if (!o.connect) {
            result.exit = true;
            result.exitCode = 2;
            result.message = "--connect: expected HOST:PORT, got '" + connect + "'";
        }
    }
    return result;
}

} // namespace quarrion
