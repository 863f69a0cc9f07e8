#pragma once
// Counts entries into the lobby and tells whether this is the very first run.
//
// _IsGameLaunch is true from program start until the launch count is first written in this
// process; the lobby uses it with IsFirstLaunch() to grant the starting currencies only once.
// Main thread only.

#include <cstdint>
#include <string_view>

namespace game {

class LaunchManager {
public:
    static constexpr std::string_view LAUNCH_AMOUNT_KEY = "LAUNCH_AMOUNT_KEY";

    static inline bool _IsGameLaunch = true;

    static int32_t GetLaunchAmount();
    // Writes and flushes the count, and clears _IsGameLaunch.
    static void SetLaunchAmount(int32_t value);
    static void AddLaunchAmount();
    static bool IsFirstLaunch();
    static bool IsGameLaunch();
};

} // namespace game
