#pragma once
// The play view's score panel: the local player's place and score ("#{0} Score: {1}"), kills and
// deaths; in a team match also the two team scores with the balance bar between them, the red share
// (red + 0.01) / (red + 0.01 + blue), or 0.5 when the scores are equal.
//
//   ScoreViewUI& score = ScoreViewUI::Build(playView);   // top-left of its parent
//   score.UpdateScoreText();                             // the score changed
//
// It is the interface's score view (IScoreUpdateView) while it is the last one enabled: onEnabled is
// raised whenever it is enabled. A missing local roster entry logs "Player not loaded" and leaves
// the texts as they were. Main thread only.

#include "engine/core/FieldVisitor.h"
#include "engine/core/Handle.h"
#include "engine/ui/UiEvent.h"
#include "game/hud/IScoreUpdateView.h"
#include "game/session/RoomPlayersManager.h"
#include "game/ui/BaseViewUI.h"

#include <vector>

namespace engine {
class GameObject;
class Slider;
class Text;
class Transform;
} // namespace engine

namespace game {

class ScoreViewUI : public BaseViewUI, public IScoreUpdateView {
public:
    static ScoreViewUI& Build(engine::Transform& parent);

    engine::Handle<engine::GameObject> _individualScorePanel;
    engine::Handle<engine::GameObject> _teamScorePanel;
    engine::Handle<engine::Text> _individualScoreText;
    engine::Handle<engine::Text> _individualDeathText;
    engine::Handle<engine::Text> _individualKillsText;
    engine::Handle<engine::Text> _redTeamScoreText;
    engine::Handle<engine::Text> _blueTeamScoreText;
    engine::Handle<engine::Slider> _powerDiffSlider;

    engine::UiEvent<> onEnabled;

    // The local roster entry's numbers (roster->Self()); "Player not loaded" when there is none.
    void UpdateScoreText() override;
    // The texts for `self`, one of the roster's entries, placed among them by score.
    void ShowScore(const std::vector<RoomPlayersManager::Player>& players,
                   const RoomPlayersManager::Player& self);
    // The balance bar's value for two team scores.
    static float PowerDiff(int red, int blue);

    void DeclareFields(engine::FieldVisitor& v) override;

protected:
    void Start() override;
    void OnEnable() override;

private:
    bool _reportedMissing = false;
};

} // namespace game
