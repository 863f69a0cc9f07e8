#pragma once
// The walk a headless player takes: forward, a jump, a turn, some strafing, again and again, so a
// headless run moves through the arena as a player would.

#include <memory>

namespace engine {
class ScriptedInputSource;
}

namespace quarrion {

std::unique_ptr<engine::ScriptedInputSource> MakeHeadlessWalk(double seconds, int variant);

} // namespace quarrion
