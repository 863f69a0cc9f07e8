#pragma once
// The room-wide team state of this peer: the two team scores of the match (enemy kills by team Red,
// and by every other team), the team chosen for the local player (the character takes it as it is
// created), and the friendly-fire switch (off; nothing switches it on).
//
// The scores are reset at the end of every match and whenever a room scene starts, so a match left
// half-way never leaks into the next room. Main thread only.

#include "game/session/PlayerTeam.h"

#include <cstdint>

namespace game {

class PhotonTeamUtil {
public:
    static inline int32_t redTeamScore = 0;
    static inline int32_t blueTeamScore = 0;
    static inline PlayerTeam CurrentTeam = PlayerTeam::None;
    static inline bool CurrentFriendlyFire = false;

    static void ResetScores() {
        redTeamScore = 0;
        blueTeamScore = 0;
    }
};

} // namespace game
