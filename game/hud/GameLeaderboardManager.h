#pragma once
// The scoreboard: one ranked list for free-for-all modes, or the red and the blue team's lists side
// by side in a team match, the local player's team first. It stays up to date while hidden and is
// shown over the play view on request (the Tab key).
//
//   GameLeaderboardManager& board = GameLeaderboardManager::Build(playView);  // hidden at first
//   board.Show();  board.Hide();
//   board.UpdateView();          // scores, the roster or the screen changed
//   board.SetAutoUpdate(false);  // the end of the match: keep the final standings
//
// onEnabled is raised whenever it is enabled (the interface takes it as its scoreboard). Main
// thread only.

#include "engine/core/Component.h"
#include "engine/core/FieldVisitor.h"
#include "engine/core/Handle.h"
#include "engine/ui/UiEvent.h"

namespace engine {
class GameObject;
class Transform;
} // namespace engine

namespace game {

class RankViewUI;

class GameLeaderboardManager : public engine::Component {
public:
    static GameLeaderboardManager& Build(engine::Transform& parent);

    engine::Handle<RankViewUI> commonRankView;
    engine::Handle<RankViewUI> redTeamRankView;
    engine::Handle<RankViewUI> blueTeamRankView;
    // The panel Show and Hide open and close.
    engine::Handle<engine::GameObject> panel;

    engine::UiEvent<> onEnabled;

    void UpdateView();
    void SetAutoUpdate(bool value);
    // Makes the transform the first among its siblings.
    static void SetFirst(engine::Transform& transform);

    void Show();
    void Hide();
    bool IsShown() const;

    void DeclareFields(engine::FieldVisitor& v) override;

protected:
    void OnEnable() override;

private:
    // The lists of the room's mode, the local player's team first.
    void ArrangeLists();
};

} // namespace game
