#pragma once
// The two music loops: a calm one for the lobby and a driving one for the match room. Each is a
// whole number of bars long and every note's tail wraps round to the loop's start, so the loop
// plays on without a seam.

#include "tools/sound-synth/Synth.h"

namespace soundsynth {

struct StereoTrack {
    Samples left;
    Samples right;
};

StereoTrack LobbyMusic(); // 4 bars at 90 beats per minute: about 10.7 s
StereoTrack RoomMusic();  // 8 bars at 120 beats per minute: 16 s

} // namespace soundsynth
