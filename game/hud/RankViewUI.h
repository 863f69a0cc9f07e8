#pragma once
// One ranked list of the scoreboard: the roster's entries of one team (None: the free-for-all
// list) whose character's object is active, by score from high to low, ties in roster order; rows
// are made from the template once and reused, rows beyond the list are hidden. It refreshes when
// enabled, when asked (UpdateList), and when a player joins or leaves the session, but only while
// isAutoUpdate is set (the end of a match freezes the final standings).
//
//   RankViewUI& list = RankViewUI::Build(panel);   // stretched over its parent
//   list.teamFilter = PlayerTeam::Red;
//   list.SetTitle("Red Team", FeedbackStyle::kRedTeam);
//
// Main thread only.

#include "engine/core/Component.h"
#include "engine/core/FieldVisitor.h"
#include "engine/core/Handle.h"
#include "engine/net/SessionListener.h"
#include "game/session/PlayerTeam.h"

#include <glm/vec4.hpp>
#include <string_view>
#include <vector>

namespace engine {
class GameObject;
class Text;
class Transform;
namespace net {
class NetworkRunner;
}
} // namespace engine

namespace game {

class RankEntry;

class RankViewUI : public engine::Component, public engine::net::SessionListener {
public:
    static RankViewUI& Build(engine::Transform& parent);

    engine::Handle<engine::GameObject> listViewTransform;
    engine::Handle<engine::GameObject> rankEntryPrefab;
    bool isAutoUpdate = true;
    PlayerTeam teamFilter = PlayerTeam::None;
    std::vector<engine::Handle<RankEntry>> rankList;
    // The list's heading (a team's name); hidden while empty.
    engine::Handle<engine::Text> title;

    void UpdateList();
    // Shows a localized heading in a colour above the columns (an empty key hides it).
    void SetTitle(std::string_view key, glm::vec4 colour);

    // The rows shown, top to bottom (tests read them).
    std::vector<RankEntry*> VisibleRows() const;

    // Session events: a player joined or left.
    void OnPlayerJoined(engine::net::SessionRunner& runner, engine::net::PlayerId player) override;
    void OnPlayerLeft(engine::net::SessionRunner& runner, engine::net::PlayerId player) override;

    void DeclareFields(engine::FieldVisitor& v) override;

protected:
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

private:
    void Listen();
    void StopListening();

    engine::Handle<engine::GameObject> _header;
    engine::Handle<engine::GameObject> _scroll;
    engine::Handle<engine::net::NetworkRunner> _runner;
};

} // namespace game
