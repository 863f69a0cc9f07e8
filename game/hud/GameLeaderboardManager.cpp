/*
 * Builds the scoreboard window with three ranked lists side by side and decides which of them
 * show. All three exist from the start; ArrangeLists switches them on or off by the room's mode,
 * so a change of mode needs no rebuilding. Show arranges the lists, opens the panel and refreshes
 * them, while Hide only closes the panel. The component sits on the panel's parent and therefore
 * stays active when the panel is closed.
 */
#include "game/hud/GameLeaderboardManager.h"

#include "engine/core/ComponentRegistry.h"
#include "engine/core/GameObject.h"
#include "engine/ui/HorizontalLayoutGroup.h"
#include "engine/ui/LayoutElement.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiFactory.h"
#include "engine/ui/UiImage.h"
#include "game/characters/PlayerCharacterEntity.h"
#include "game/hud/FeedbackStyle.h"
#include "game/hud/RankViewUI.h"
#include "game/session/FusionManager.h"
#include "game/session/MatchHud.h"
#include "game/session/PhotonTeamUtil.h"
#include "game/ui/LocalizedText.h"

namespace game {

QUARRION_REGISTER_COMPONENT(GameLeaderboardManager)

namespace {

constexpr glm::vec2 kPanelSize{1520.0f, 840.0f};
constexpr float kTitleBand = 48.0f; // the dialog picture's header band
constexpr float kMargin = 28.0f;

// Makes one column of the board. A preferred width of 0 with a flexible width of 1 makes the row
// share its width by flexibility alone, so the content of a list cannot make it wider than its
// neighbour.
RankViewUI& List(engine::Transform& parent, PlayerTeam team, std::string_view key, glm::vec4 colour) {
    RankViewUI& list = RankViewUI::Build(parent);
    engine::LayoutElement& element = list.GetGameObject().AddComponent<engine::LayoutElement>();
    element.preferredWidth = 0.0f;
    element.flexibleWidth = 1.0f;
    list.teamFilter = team;
    list.SetTitle(key, colour);
    return list;
}

} // namespace

GameLeaderboardManager& GameLeaderboardManager::Build(engine::Transform& parent) {
    engine::RectTransform& rect =
        engine::UiFactory::MakeRect(parent, "Leaderboard", engine::UiPlacement::Fill());
    engine::GameObject& object = rect.GetGameObject();

    engine::UiImage& window = FeedbackStyle::Picture(object.GetTransform(), "Panel", FeedbackStyle::kDialog,
                                                     engine::UiPlacement::Center(kPanelSize));
    engine::Transform& frame = window.GetGameObject().GetTransform();
    // The heading is stretched across the top of the window, 2 units down and 48 - 4 = 44 high,
    // which leaves 2 units of the header band free above and below it.
    engine::Text& heading =
        FeedbackStyle::Label(frame, "Title", "", {{0, 1}, {1, 1}, {0.5f, 1}, {0, -2}, {0, kTitleBand - 4}},
                             34.0f, FeedbackStyle::kText, engine::TextAnchor::MiddleCenter, true);
    LocalizedText::Show(heading, "Leaderboard");

    engine::RectTransform& lists = engine::UiFactory::MakeRect(frame, "Lists", engine::UiPlacement::Fill());
    // The offsets keep 28 units free at the left, right and bottom, and 48 + 28 * 0.6 = 64.8 at
    // the top, below the header band. That leaves 1464 units of width, so two team lists with the
    // 24 unit gap get 720 each.
    lists.SetOffsetMin({kMargin, kMargin});
    lists.SetOffsetMax({-kMargin, -(kTitleBand + kMargin * 0.6f)});
    auto& row = lists.GetGameObject().AddComponent<engine::HorizontalLayoutGroup>();
    row.spacing = 24.0f;
    row.childControlWidth = true;
    row.childControlHeight = true;
    row.childForceExpandWidth = true;
    row.childForceExpandHeight = true;
    engine::Transform& area = lists.GetGameObject().GetTransform();
    RankViewUI& common = List(area, PlayerTeam::None, "", FeedbackStyle::kText);
    RankViewUI& red = List(area, PlayerTeam::Red, "Red Team", FeedbackStyle::kRedTeam);
    RankViewUI& blue = List(area, PlayerTeam::Blue, "Blue Team", FeedbackStyle::kBlueTeam);

    GameLeaderboardManager& board = object.AddComponent<GameLeaderboardManager>();
    board.commonRankView = common.GetHandleAs<RankViewUI>();
    board.redTeamRankView = red.GetHandleAs<RankViewUI>();
    board.blueTeamRankView = blue.GetHandleAs<RankViewUI>();
    board.panel = window.GetGameObject().GetHandle();
    // The handles have to be filled before this call, since ArrangeLists skips an empty one and
    // would leave all three lists showing.
    board.ArrangeLists();
    board.Hide();
    return board;
}

void GameLeaderboardManager::DeclareFields(engine::FieldVisitor& v) {
    v.Field("commonRankView", commonRankView);
    v.Field("redTeamRankView", redTeamRankView);
    v.Field("blueTeamRankView", blueTeamRankView);
    v.Field("panel", panel);
}

void GameLeaderboardManager::OnEnable() {
    onEnabled.Invoke();
    ArrangeLists();
}

// Safe to repeat: it sets the state of each list from the current mode and team rather than
// toggling it, and skips lists whose handle is empty.
void GameLeaderboardManager::ArrangeLists() {
    const bool teams = FusionManager::CurrentModeType() == ModeData::ModeType::TeamMatch;
    const auto show = [](const engine::Handle<RankViewUI>& list, bool shown) {
        if (RankViewUI* view = list.Get())
            view->GetGameObject().SetActive(shown);
    };
    show(redTeamRankView, teams);
    show(blueTeamRankView, teams);
    show(commonRankView, !teams);

    // The local character's team first (anything but Blue counts as Red).
    MatchHud* hud = MatchHud::Current();
    const PlayerCharacterEntity* me = hud != nullptr ? hud->Character() : nullptr;
    // Before the local character exists, the team chosen in PhotonTeamUtil stands in for the
    // character's own.
    const PlayerTeam team = me != nullptr ? me->GetTeam() : PhotonTeamUtil::CurrentTeam;
    const engine::Handle<RankViewUI>& first = team == PlayerTeam::Blue ? blueTeamRankView : redTeamRankView;
    // Sibling order is the order in the row. For a Blue player the children become blue, common,
    // red; with the common list off, blue is on the left and red on the right. In a free-for-all
    // this only moves a hidden list.
    if (RankViewUI* view = first.Get())
        SetFirst(view->GetGameObject().GetTransform());
}

void GameLeaderboardManager::SetFirst(engine::Transform& transform) {
    transform.SetAsFirstSibling();
}

void GameLeaderboardManager::UpdateView() {
    for (const engine::Handle<RankViewUI>* list : {&commonRankView, &redTeamRankView, &blueTeamRankView})
        if (RankViewUI* view = list->Get())
            view->UpdateList();
}

void GameLeaderboardManager::SetAutoUpdate(bool value) {
    for (const engine::Handle<RankViewUI>* list : {&commonRankView, &redTeamRankView, &blueTeamRankView})
        if (RankViewUI* view = list->Get())
            view->isAutoUpdate = value;
}

// The lists are arranged before the window opens, so a mode or team that changed while it was
// closed does not show in the old layout.
void GameLeaderboardManager::Show() {
    ArrangeLists();
    if (engine::GameObject* window = panel.Get())
        window->SetActive(true);
    UpdateView();
}

void GameLeaderboardManager::Hide() {
    if (engine::GameObject* window = panel.Get())
        window->SetActive(false);
}

// Asks for the state in the hierarchy, so the answer is also false when the panel itself is on but
// one of its parents is off.
bool GameLeaderboardManager::IsShown() const {
    const engine::GameObject* window = panel.Get();
    return window != nullptr && window->ActiveInHierarchy();
}

} // namespace game
