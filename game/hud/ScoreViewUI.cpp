/*
 * Builds and updates the score corner of the HUD: the player's own place, score, kills and deaths,
 * and in a team match both team scores with a balance bar. Build creates the objects first and
 * then hands their handles to the component. Start decides which panels show, and each
 * UpdateScoreText call finds the local player in the roster and passes it on to ShowScore, which
 * writes the numbers. Team scores come from PhotonTeamUtil, the personal ones from the roster
 * entry.
 */
#include "game/hud/ScoreViewUI.h"

#include "engine/core/ComponentRegistry.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiFactory.h"
#include "engine/ui/UiImage.h"
#include "game/hud/FeedbackStyle.h"
#include "game/session/FusionManager.h"
#include "game/session/PhotonTeamUtil.h"
#include "game/session/RoomPlayersManager.h"
#include "game/ui/LocalizedText.h"

#include <algorithm>
#include <fmt/format.h>

namespace game {

QUARRION_REGISTER_COMPONENT(ScoreViewUI)

namespace {

constexpr float kWidth = 460.0f;
constexpr float kIndividualHeight = 104.0f;
constexpr float kTeamHeight = 72.0f;
constexpr float kGap = 10.0f;

// Anchors to the parent's top left corner, where y grows upwards, so offsets down into the panel
// are negative.
engine::UiPlacement TopLeft(glm::vec2 position, glm::vec2 size) {
    return engine::UiPlacement::At({0.0f, 1.0f}, position, size);
}

// A caption (a key) with its number to the right.
engine::Text& Counter(engine::Transform& parent, const char* name, std::string_view key, float x) {
    // The caption runs from x to x + 120 and the number from x + 118 to x + 208. With x at 18 and
    // 240 the pairs end at 226 and 448, so they stay apart and inside the 460 wide panel.
    engine::Text& caption =
        FeedbackStyle::Label(parent, std::string(name) + "Caption", "", TopLeft({x, -58.0f}, {120.0f, 36.0f}),
                             26.0f, FeedbackStyle::kDimText, engine::TextAnchor::MiddleLeft, false);
    LocalizedText::Show(caption, key);
    return FeedbackStyle::Label(parent, name, "0", TopLeft({x + 118.0f, -58.0f}, {90.0f, 36.0f}), 28.0f,
                                FeedbackStyle::kText, engine::TextAnchor::MiddleLeft, true);
}

} // namespace

ScoreViewUI& ScoreViewUI::Build(engine::Transform& parent) {
    // Tall enough for both panels and the gap, 104 + 10 + 72 = 186, whether or not the team panel
    // is shown.
    engine::RectTransform& rect = engine::UiFactory::MakeRect(
        parent, "ScoreView", TopLeft({24.0f, -24.0f}, {kWidth, kIndividualHeight + kGap + kTeamHeight}));
    engine::GameObject& object = rect.GetGameObject();
    engine::Transform& root = object.GetTransform();

    engine::UiImage& individual = FeedbackStyle::Picture(root, "IndividualScorePanel", FeedbackStyle::kPanel,
                                                         TopLeft({0.0f, 0.0f}, {kWidth, kIndividualHeight}),
                                                         FeedbackStyle::kFeedBackground);
    engine::Transform& own = individual.GetGameObject().GetTransform();
    engine::Text& score =
        FeedbackStyle::Label(own, "ScoreText", "", TopLeft({18.0f, -8.0f}, {kWidth - 36.0f, 46.0f}), 34.0f,
                             FeedbackStyle::kGold, engine::TextAnchor::MiddleLeft, true);
    engine::Text& kills = Counter(own, "KillsText", "Kills", 18.0f);
    engine::Text& deaths = Counter(own, "DeathsText", "Deaths", 240.0f);

    engine::UiImage& team = FeedbackStyle::Picture(
        root, "TeamScorePanel", FeedbackStyle::kPanel,
        TopLeft({0.0f, -(kIndividualHeight + kGap)}, {kWidth, kTeamHeight}), FeedbackStyle::kFeedBackground);
    engine::Transform& sides = team.GetGameObject().GetTransform();
    engine::Text& red = FeedbackStyle::Label(
        sides, "RedTeamScore", "0", engine::UiPlacement::At({0.0f, 0.5f}, {14.0f, 0.0f}, {90.0f, 50.0f}),
        38.0f, FeedbackStyle::kRedTeam, engine::TextAnchor::MiddleCenter, true);
    engine::Text& blue = FeedbackStyle::Label(
        sides, "BlueTeamScore", "0", engine::UiPlacement::At({1.0f, 0.5f}, {-14.0f, 0.0f}, {90.0f, 50.0f}),
        38.0f, FeedbackStyle::kBlueTeam, engine::TextAnchor::MiddleCenter, true);

    // The balance bar: red from the left over blue, inside a dark frame.
    const float barWidth = kWidth - 2.0f * (14.0f + 90.0f + 12.0f);
    engine::UiImage& frame =
        FeedbackStyle::Picture(sides, "PowerDiff", FeedbackStyle::kSliderTrack,
                               engine::UiPlacement::Center({barWidth, 26.0f}), glm::vec4(1.0f));
    engine::Transform& bar = frame.GetGameObject().GetTransform();
    // Blue covers the whole track and keeps its size; only the red fill on top moves, so whatever
    // red leaves uncovered reads as blue's share.
    engine::UiImage& back = engine::UiFactory::MakePanel(bar, "Background", engine::UiPlacement::Fill(4.0f),
                                                         FeedbackStyle::kBlueFill);
    back.raycastTarget = false;
    // The same inset of 4 as the background, so a full red bar covers the blue exactly.
    engine::RectTransform& area =
        engine::UiFactory::MakeRect(bar, "Fill Area", engine::UiPlacement::Fill(4.0f));
    engine::UiImage& fill = engine::UiFactory::MakePanel(
        area.GetGameObject().GetTransform(), "Fill", engine::UiPlacement::Fill(), FeedbackStyle::kRedFill);
    fill.raycastTarget = false;
    engine::Slider& slider = frame.GetGameObject().AddComponent<engine::Slider>();
    slider.fillRect =
        fill.GetGameObject().GetComponent<engine::RectTransform>()->GetHandleAs<engine::RectTransform>();
    // The slider only displays a value; together with the raycast flags switched off above, this
    // keeps it from being dragged.
    slider.interactable = false;
    slider.minValue = 0.0f;
    slider.maxValue = 1.0f;
    // The middle is also what PowerDiff gives for 0 to 0, so the bar does not jump on the first
    // update of a level match.
    slider.SetValueWithoutNotify(0.5f);

    // Added after all the parts exist, so the handles can be filled in one go.
    ScoreViewUI& view = object.AddComponent<ScoreViewUI>();
    view._individualScorePanel = individual.GetGameObject().GetHandle();
    view._teamScorePanel = team.GetGameObject().GetHandle();
    view._individualScoreText = score.GetHandleAs<engine::Text>();
    view._individualKillsText = kills.GetHandleAs<engine::Text>();
    view._individualDeathText = deaths.GetHandleAs<engine::Text>();
    view._redTeamScoreText = red.GetHandleAs<engine::Text>();
    view._blueTeamScoreText = blue.GetHandleAs<engine::Text>();
    view._powerDiffSlider = slider.GetHandleAs<engine::Slider>();
    return view;
}

void ScoreViewUI::DeclareFields(engine::FieldVisitor& v) {
    v.Field("_individualScorePanel", _individualScorePanel);
    v.Field("_teamScorePanel", _teamScorePanel);
    v.Field("_individualScoreText", _individualScoreText);
    v.Field("_individualDeathText", _individualDeathText);
    v.Field("_individualKillsText", _individualKillsText);
    v.Field("_redTeamScoreText", _redTeamScoreText);
    v.Field("_blueTeamScoreText", _blueTeamScoreText);
    v.Field("_powerDiffSlider", _powerDiffSlider);
}

void ScoreViewUI::Start() {
    if (engine::GameObject* panel = _individualScorePanel.Get())
        panel->SetActive(true);
    // Affects visibility only; ShowScore checks the mode again before it writes team numbers.
    if (engine::GameObject* panel = _teamScorePanel.Get())
        panel->SetActive(FusionManager::CurrentModeType() == ModeData::ModeType::TeamMatch);
}

// Refreshes nothing itself; whoever listens to onEnabled has to call UpdateScoreText if numbers
// are wanted at that moment.
void ScoreViewUI::OnEnable() {
    onEnabled.Invoke();
}

// Red's share of both scores, used as the bar's fill from the left: 3 to 1 gives 3.01 / 4.01,
// about 0.75, and 0 to 5 gives 0.01 / 5.01, about 0.002.
float ScoreViewUI::PowerDiff(int red, int blue) {
    // A tie needs its own case because of the 0.01 added below: 0 to 0 would otherwise give 0.01 /
    // 0.01 = 1, a bar full of red.
    if (red == blue)
        return 0.5f;
    const float r = static_cast<float>(red) + 0.01f;
    return r / (r + static_cast<float>(blue));
}

void ScoreViewUI::UpdateScoreText() {
    RoomPlayersManager* roster = RoomPlayersManager::Instance();
    const RoomPlayersManager::Player* self = roster != nullptr ? roster->Self() : nullptr;
    // Without a roster or a local player the old numbers stay on screen. The flag limits the error
    // to one line per gap, however often updates arrive, and is cleared once the player is found,
    // so a later gap is reported again.
    if (self == nullptr) {
        if (!_reportedMissing)
            engine::log::Error("hud", "ScoreViewUI: UpdateScoreText() Player not loaded");
        _reportedMissing = true;
        return;
    }
    _reportedMissing = false;
    ShowScore(roster->players, *self);
}

void ScoreViewUI::ShowScore(const std::vector<RoomPlayersManager::Player>& players,
                            const RoomPlayersManager::Player& self) {
    // The place: the position in the roster ordered by score, ties in roster order.
    std::vector<const RoomPlayersManager::Player*> order;
    // Pointers are sorted, not the entries, so the roster keeps its order and &self can still be
    // found by address.
    for (const RoomPlayersManager::Player& player : players)
        order.push_back(&player);
    // Stability is what settles ties: scores 5, 9, 5 give the places 2, 1, 3.
    std::stable_sort(order.begin(), order.end(),
                     [](const auto* a, const auto* b) { return a->score > b->score; });
    // Compares addresses, so self must be an element of players and not a copy; a copy would come
    // out one past the last place. The index counts from 0, hence the + 1 when it is shown.
    const auto place = std::find(order.begin(), order.end(), &self) - order.begin();

    if (FusionManager::CurrentModeType() == ModeData::ModeType::TeamMatch) {
        const int red = PhotonTeamUtil::redTeamScore;
        const int blue = PhotonTeamUtil::blueTeamScore;
        if (engine::Text* text = _redTeamScoreText.Get())
            text->text = fmt::format("{}", red);
        if (engine::Text* text = _blueTeamScoreText.Get())
            text->text = fmt::format("{}", blue);
        // Set without notifying, as this is a display update and not a user's change.
        if (engine::Slider* slider = _powerDiffSlider.Get())
            slider->SetValueWithoutNotify(PowerDiff(red, blue));
    }
    // The player's own numbers, in every mode (the panel is shown in a team match too).
    if (engine::Text* text = _individualScoreText.Get())
        text->text = fmt::format("#{} Score: {}", place + 1, self.score);
    if (engine::Text* text = _individualDeathText.Get())
        text->text = fmt::format("{}", self.deaths);
    if (engine::Text* text = _individualKillsText.Get())
        text->text = fmt::format("{}", self.kills);
}

} // namespace game
