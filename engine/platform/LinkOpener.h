#pragma once
// Opens a web address in the desktop's browser, as a phone's URL opener would.
//
// Only safe addresses are opened: "http://" or "https://" (any letter case) followed by a host,
// at most kMaxLength bytes, with no control characters (below 0x20, and 0x7f) and no blanks.
// Anything else is refused with a warning and nothing is started.
//
// The default opener starts `xdg-open` with the address as its one argument (posix_spawnp, never
// through a shell) and reaps it when it ends, so no finished child is left behind. Tests and
// tools replace the opener (SetOpener) to record the addresses instead; the address a replaced
// opener gets has passed the same check.
//
//   engine::LinkOpener::Open("https://quarrion.game/support/");
//
// Main thread only (the reaping of started programs happens on a thread of its own).

#include <cstddef>
#include <functional>
#include <string>
#include <string_view>

namespace engine {

class LinkOpener {
public:
    static constexpr std::size_t kMaxLength = 2048;
    static constexpr const char* kBrowserProgram = "xdg-open";

    // Takes a checked address; true when it was handed on.
    using Opener = std::function<bool(const std::string& address)>;

    // Checks the address, then hands it to the opener. False when refused or when the opener failed.
    static bool Open(std::string_view address);
    static bool IsSafeAddress(std::string_view address);

    // Replaces the opener; an empty one restores the default (the browser).
    static void SetOpener(Opener opener);
    static void Reset() { SetOpener({}); }

    // Starts `program` with `address` as its only argument, searched on PATH, and reaps it when it
    // ends. False (logged) when it could not be started.
    static bool Spawn(const char* program, const std::string& address);
};

} // namespace engine
