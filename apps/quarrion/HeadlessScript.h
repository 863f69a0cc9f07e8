#pragma once
// The walk a headless player takes in a room: forward, a jump, a weapon chosen, a turn, a burst of
// fire, some strafing, a reload, now and then a grenade, again and again, so a headless run moves
// and fights through the arena as a player would.

namespace engine {
class ScriptedInputSource;
}

namespace quarrion {

// Adds the walk to the script, from `from` (unscaled seconds) for `seconds`.
void AddHeadlessWalk(engine::ScriptedInputSource& script, double from, double seconds, int variant);

} // namespace quarrion
