/*
 * Queues the entire walk up front as timed key and mouse events in rounds of four seconds, so
 * nothing has to be called again while it plays.
 */
#include "apps/quarrion/HeadlessScript.h"

#include "engine/input/ScriptedInputSource.h"

namespace quarrion {

void AddHeadlessWalk(engine::ScriptedInputSource& script, double from, double seconds, int variant) {
    using engine::Key;
    using engine::MouseButton;
    using When = engine::ScriptedInputSource::When;
    // Odd variants mirror the turn and the strafe, so two players with different parity move
    // apart.
    const float turn = variant % 2 == 0 ? 160.0f : -160.0f; // mouse pixels: about 24 degrees
    // The weapons a round of the walk fights with: rifle, pistol, knife, in turn.
    constexpr Key kSlots[] = {Key::Digit3, Key::Digit2, Key::Digit1};
    int round = 0;
    // Only the start of a round is held to the limit: from 0 for 10 seconds, rounds start at 0.5,
    // 4.5 and 8.5, and the last one's events run on to 12.2.
    for (double t = from + 0.5; t < from + seconds; t += 4.0, ++round) {
        script.HoldKey(When::AtTime(t), Key::W, 1.6)
            .TapKey(When::AtTime(t + 0.8), Key::Space)
            .TapKey(When::AtTime(t + 1.0), kSlots[round % 3])
            .MoveMouse(When::AtTime(t + 1.7), {turn, 0.0f})
            .PressMouseButton(When::AtTime(t + 1.8), MouseButton::Left)
            .ReleaseMouseButton(When::AtTime(t + 2.4), MouseButton::Left)
            .HoldKey(When::AtTime(t + 2.0), variant % 2 == 0 ? Key::D : Key::A, 0.8)
            .TapKey(When::AtTime(t + 2.6), Key::R)
            .HoldKey(When::AtTime(t + 3.0), Key::W, 0.6)
            .MoveMouse(When::AtTime(t + 3.7), {-turn * 0.5f, 0.0f});
        // Every third round, the one with the knife, also throws the grenade.
        if (round % 3 == 2)
            script.TapKey(When::AtTime(t + 3.2), Key::G);
    }
}

} // namespace quarrion
