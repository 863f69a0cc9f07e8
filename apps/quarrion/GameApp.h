#pragma once
// One run of the game: the engine with its subsystems, the saved data, the arena, the session
// (an embedded session server unless one is named) and the loop (a window, or headless).

#include "apps/quarrion/GameOptions.h"

namespace quarrion {

// Returns the process exit status.
int RunGame(const GameOptions& options);

} // namespace quarrion
