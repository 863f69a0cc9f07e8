#pragma once
// A player without a window: goes the way a player goes, with the pointer and the keys of a
// scripted input source. It accepts the terms of use (on a first start), waits for the lobby and
// reports it, chooses the map and the mode in the map menu, presses battle, plays the room for its
// time (walking, jumping, turning, fighting the nearest enemy, respawning after a death, playing on
// after the end of a match),
// opens the pause menu with Escape and leaves through its leave button and the confirmation, reports the
// lobby again, and ends the run. A join that fails, a lost room or a phase that never comes ends the run with
// a failure.
//
// It lives on a kept object for the whole run.

#include "apps/quarrion/HeadlessFighter.h"
#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "game/data/MapData.h"
#include "game/data/ModeData.h"

#include <functional>
#include <memory>
#include <optional>
#include <string>

namespace engine {
class RectTransform;
class ScriptedInputSource;
} // namespace engine

namespace quarrion {

class HeadlessPlayer : public engine::Component {
public:
    using Report = std::function<void(const std::string& line)>;

    // Set before the first frame.
    engine::ScriptedInputSource* script = nullptr;
    Report report;
    std::shared_ptr<game::MapData> map;   // null: the menu's own choice
    std::shared_ptr<game::ModeData> mode; // null: the menu's own choice
    std::optional<double> roomSeconds;    // null: one whole match (a short while in free play)
    double phaseTimeout = 120.0;          // seconds any one phase may take
    int walkVariant = 0;

    bool Finished() const { return m_phase == Phase::Done; }
    // The run's exit status: 0 when every phase passed.
    int Status() const { return m_status; }

    std::string_view TypeName() const override { return "HeadlessPlayer"; }

protected:
    void Update() override;

private:
    enum class Phase { Start, Lobby, Choosing, Joining, Room, Leaving, BackInLobby, Done };

    void Enter(Phase phase);
    void Fail(const std::string& why);
    void Finish();
    bool Click(engine::RectTransform* widget);
    bool ClickNamed(std::string_view name);
    bool CheckFailureView();
    void ReportLobby(const char* where);
    void StartWalking(double seconds);
    double PhaseTime() const;
    double RoomLength() const;

    Phase m_phase = Phase::Start;
    double m_phaseStart = 0.0;
    double m_nextAction = 0.0;
    double m_menuShownSince = 0.0; // a respawn or end menu is up since then
    int m_step = 0;
    int m_status = 0;
    bool m_accepted = false;
    HeadlessFighter m_fighter;
};

} // namespace quarrion
