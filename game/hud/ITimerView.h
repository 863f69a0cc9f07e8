#pragma once
// A view that shows the match clock: the play view's timer and the respawn menu's. Whichever one
// was enabled last registers itself as PlayerUI's timerView and receives the clock.

#include <string>

namespace game {

class ITimerView {
public:
    virtual ~ITimerView() = default;
    // The clock as "mm:ss".
    virtual void UpdateTimer(const std::string& timer) = 0;
    // Shows or hides the clock (hidden in matches without a time limit).
    virtual void SetActive(bool value) = 0;
};

} // namespace game
