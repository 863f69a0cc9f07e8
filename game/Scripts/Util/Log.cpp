/*
 * Builds diagnostic lines from a call site and a message and passes them to the engine log. The
 * D() overloads differ in colour and priority filter, but they share Prefix() for the start of the
 * line and WriteLine() for the output. They do not look at a producer's switch, which is why
 * callers ask On() first. The master switch is checked in both On() and WriteLine().
 */
#include "game/Scripts/Util/Log.h"

#include "engine/core/Log.h"

#include <atomic>

namespace game {
namespace {

// Relaxed access is enough because the flag stands alone: no other data is published through it.
std::atomic<bool> g_enabled{true};

} // namespace

bool Log::On(bool classSwitch) {
    if (!g_enabled.load(std::memory_order_relaxed))
        return false;
    const engine::log::Level threshold = engine::log::Threshold();
    // Off is tested before the class switch, so a switch that is on cannot override it.
    if (threshold == engine::log::Level::Off)
        return false;
    return classSwitch || threshold <= engine::log::Level::Debug;
}

void Log::SetEnabled(bool enabled) {
    g_enabled.store(enabled, std::memory_order_relaxed);
}
bool Log::Enabled() {
    return g_enabled.load(std::memory_order_relaxed);
}

void Log::D(std::string_view message, std::source_location where) {
    WriteLine(Prefix(where) + " " + std::string(message));
}

void Log::D(std::string_view message, int allowPrio, int prio, std::source_location where) {
    // The filter comes first, so a rejected priority costs no formatting.
    if (PrioAllowed(allowPrio, prio))
        WriteLine(fmt::format("{} {} ({})", Prefix(where), message, prio));
}

void Log::D(std::string_view message, const Color& color, std::source_location where) {
    WriteLine(Colored(Prefix(where) + " " + std::string(message), color.ToHex()));
}

void Log::D(const Color& color, std::source_location where) {
    WriteLine(Colored(Prefix(where), color.ToHex()));
}

void Log::D(std::string_view message, const Color& color, int allowPrio, int prio,
            std::source_location where) {
    if (PrioAllowed(allowPrio, prio))
        WriteLine(Colored(fmt::format("{} {} ({})", Prefix(where), message, prio), color.ToHex()));
}

void Log::D(const Color& color, int allowPrio, int prio, std::source_location where) {
    if (PrioAllowed(allowPrio, prio))
        WriteLine(Colored(fmt::format("{} ({})", Prefix(where), prio), color.ToHex()));
}

bool Log::PrioAllowed(int allowPrio, int prio) {
    // The range check keeps the shift below within 0 to 31, which is valid for a 32-bit value.
    if (prio < 1 || prio > 32)
        return false;
    // With allowPrio 5 (binary 101), priorities 1 and 3 pass and 2 does not. The unsigned cast
    // keeps bit 32 usable when allowPrio is negative.
    return ((static_cast<unsigned>(allowPrio) >> static_cast<unsigned>(prio - 1)) & 1u) != 0;
}

std::string Log::Colored(std::string_view text, std::string_view color) {
    std::string out;
    // The 16 covers the fixed markup: 7 characters for the opening, 1 for the bracket that closes
    // it and 8 for the end tag.
    out.reserve(text.size() + color.size() + 16);
    out += "<color=";
    out += color;
    out += '>';
    out += text;
    out += "</color>";
    return out;
}

std::string_view Log::FileName(std::string_view path) {
    const std::size_t slash = path.find_last_of("/\\");
    if (slash != std::string_view::npos)
        path.remove_prefix(slash + 1);
    // Cuts at the first dot, so "Foo.test.cpp" gives "Foo". The result is a view into the caller's
    // path and must not outlive it.
    const std::size_t dot = path.find('.');
    if (dot != std::string_view::npos)
        path = path.substr(0, dot);
    return path;
}

std::string_view Log::OperationName(std::string_view function) {
    // Parameters, template arguments of the enclosing class and the return type go; the last
    // qualified name remains. "void game::Singleton<T>::Enable() [with T = X]" -> "Enable".
    const std::size_t paren = function.find('(');
    if (paren != std::string_view::npos)
        function = function.substr(0, paren);
    int depth = 0;
    std::size_t start = 0;
    // For "void game::Singleton<T>::Enable" start moves to 5 after the space, to 11 after the
    // first "::" and to 25 after the second, leaving "Enable". Spaces and colons inside angle
    // brackets are skipped, so template arguments cannot move it.
    for (std::size_t i = 0; i < function.size(); ++i) {
        const char c = function[i];
        if (c == '<')
            ++depth;
        else if (c == '>')
            depth = depth > 0 ? depth - 1 : 0;
        else if (depth == 0 && (c == ' ' || (c == ':' && i + 1 < function.size() && function[i + 1] == ':')))
            start = c == ' ' ? i + 1 : i + 2;
    }
    return function.substr(std::min(start, function.size()));
}

std::string Log::Prefix(const std::source_location& where) {
    std::string out(FileName(where.file_name()));
    out += ": ";
    out += OperationName(where.function_name());
    out += "()";
    return out;
}

void Log::WriteLine(std::string_view line) {
    // Repeated here because D() can be called without On(). The line is then written at Debug
    // level whatever the threshold, short of Off.
    if (!g_enabled.load(std::memory_order_relaxed) || engine::log::Threshold() == engine::log::Level::Off)
        return;
    engine::log::Write(engine::log::Level::Debug, kChannel, line);
}

} // namespace game
