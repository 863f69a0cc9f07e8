#pragma once
// The kill feed: a stacked feed (PrivateMessageViewUI) of one line per kill, "A [weapon] B",
// in the top right corner, four slots from the top down; the oldest leaves upward.
//
//   BattleMessageViewUI& kills = BattleMessageViewUI::Build(playView);
//   kills.ShowMessage("Ana [Rifle] Ben");
//
// Main thread only.

#include "game/hud/PrivateMessageViewUI.h"

namespace game {

class BattleMessageViewUI : public PrivateMessageViewUI {
public:
    static constexpr int kSlots = 4;

    static BattleMessageViewUI& Build(engine::Transform& parent);
};

} // namespace game
