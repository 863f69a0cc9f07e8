#pragma once
// A view that shows the score: the play view's score panel and the respawn menu's team scores.
// Whichever one was enabled last registers itself as PlayerUI's scoreView and is refreshed when the
// score changes.

namespace game {

class IScoreUpdateView {
public:
    virtual ~IScoreUpdateView() = default;
    virtual void UpdateScoreText() = 0;
};

} // namespace game
