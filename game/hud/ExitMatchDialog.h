#pragma once
// The match's "Leave the match?" confirmation. Its exit button leaves the room the way a player
// leaves: in a free-play match the local player's deaths and score go to the lifetime counters and
// the lifetime score to the leaderboard, then the room is left, its map and mode forgotten, and the
// start scene loaded (RoomSceneManager::ExitMatch). The cancel button and the Escape key hide it.

#include "engine/core/Handle.h"
#include "engine/ui/Button.h"
#include "engine/ui/UiEvent.h"
#include "game/ui/BaseViewUI.h"

#include <cstdint>

namespace game {

class ExitMatchDialog : public BaseViewUI {
public:
    engine::Handle<engine::Button> exitButton;
    engine::Handle<engine::Button> cancelButton;

    void ExitGame();

    void DeclareFields(engine::FieldVisitor& visitor) override;
    std::string_view TypeName() const override { return "ExitMatchDialog"; }

protected:
    void Start() override;
    void OnEnable() override;
    void Update() override;

private:
    bool m_wired = false;
    std::int64_t m_shownFrame = -1; // the Escape that opened it does not close it
};

} // namespace game
