#pragma once
// Developer diagnostics: lines that start with the calling file's name and operation,
//   "UnityMainThread: Initialize() queue ready"
// The file (without folder and extension) and the operation are taken at the call site.
//
// Every producer has its own switch (a class's static isDebug, or a component's DLogValue), off in
// the shipped game. The switches map onto the engine log (engine/core/Log.h) like this:
//   - a line whose switch is on is written at Debug level, even though the engine's threshold
//     (Warning by default) would drop Debug lines: turning a switch on is the request to see it;
//   - an engine threshold of Debug or below (e.g. "--log debug") turns every switch on;
//   - an engine threshold of Off, or SetEnabled(false), silences every diagnostic line.
// Guard every call with Log::On(isDebug), or use Df, which formats only when the switch is on:
//   if (Log::On(isDebug)) Log::D(fmt::format("count {}", n));
//   Log::Df(isDebug, "count {}", n);

#include "game/Scripts/Util/Color.h"

#include <concepts>
#include <fmt/format.h>
#include <source_location>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>

namespace game {

class Log {
public:
    // A format string together with the place it was written.
    template <class... A> struct FormatAt {
        template <class S>
        requires std::convertible_to<const S&, std::string_view>
        consteval FormatAt(const S& text, std::source_location where = std::source_location::current())
            : format(text), location(where) {}
        fmt::format_string<A...> format;
        std::source_location location;
    };

    static constexpr std::string_view kChannel = "game";

    // Whether a producer with this switch writes lines now.
    static bool On(bool classSwitch);
    // Master switch for all diagnostics (on by default; the per-class switches still decide).
    static void SetEnabled(bool enabled);
    static bool Enabled();

    // file + ": " + method + "() " + message
    static void D(std::string_view message, std::source_location where = std::source_location::current());
    // "{file}: {method}() {message} ({prio})" when bit (prio - 1) of allowPrio is set.
    static void D(std::string_view message, int allowPrio, int prio,
                  std::source_location where = std::source_location::current());
    static void D(std::string_view message, const Color& color,
                  std::source_location where = std::source_location::current());
    // file + ": " + method + "()", coloured.
    static void D(const Color& color, std::source_location where = std::source_location::current());
    static void D(std::string_view message, const Color& color, int allowPrio, int prio,
                  std::source_location where = std::source_location::current());
    // "{file}: {method}() ({prio})", coloured, when bit (prio - 1) of allowPrio is set.
    static void D(const Color& color, int allowPrio, int prio,
                  std::source_location where = std::source_location::current());

    // Formats and writes the first form only when On(classSwitch).
    template <class... A>
    static void Df(bool classSwitch, FormatAt<std::type_identity_t<A>...> format, A&&... args) {
        if (On(classSwitch))
            WriteLine(Prefix(format.location) + " " + fmt::format(format.format, std::forward<A>(args)...));
    }
    // The same, coloured.
    template <class... A>
    static void Df(bool classSwitch, const Color& color, FormatAt<std::type_identity_t<A>...> format,
                   A&&... args) {
        if (On(classSwitch))
            WriteLine(
                Colored(Prefix(format.location) + " " + fmt::format(format.format, std::forward<A>(args)...),
                        color.ToHex()));
    }

    // True when bit (prio - 1) of allowPrio is set; false for prio outside 1..32.
    static bool PrioAllowed(int allowPrio, int prio);
    // "<color=" + color + ">" + text + "</color>"; color is a name ("red") or "#RRGGBB".
    static std::string Colored(std::string_view text, std::string_view color);
    // "/src/game/Foo.cpp" -> "Foo"
    static std::string_view FileName(std::string_view path);
    // "void game::Foo::Bar(int)" -> "Bar"
    static std::string_view OperationName(std::string_view function);
    // file + ": " + method + "()"
    static std::string Prefix(const std::source_location& where);
    // Writes a finished diagnostic line to the engine log (unless diagnostics are silenced).
    static void WriteLine(std::string_view line);
};

} // namespace game
