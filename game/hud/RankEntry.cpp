/*
 * Builds and fills the rows of a scoreboard. BuildTemplate makes one inactive row whose text cells
 * are found through handles, and BuildHeader lays captions over the same column shares. Fill then
 * writes one player's numbers into a copy of the row and can be called again on the same row for
 * another player.
 */
#include "game/hud/RankEntry.h"

#include "engine/core/ComponentRegistry.h"
#include "engine/core/GameObject.h"
#include "engine/ui/LayoutElement.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiFactory.h"
#include "engine/ui/UiImage.h"
#include "game/hud/FeedbackStyle.h"
#include "game/session/RemoteText.h"
#include "game/ui/LocalizedText.h"

#include <fmt/format.h>
#include <string_view>

namespace game {

QUARRION_REGISTER_COMPONENT(RankEntry)

namespace {

constexpr float kFontSize = 28.0f;
constexpr float kPadding = 14.0f;

// A column between two shares of the row's width.
engine::UiPlacement Column(float from, float to) {
    // The anchors span the column's share of the width and the negative size takes the padding off
    // both sides. In a row 600 wide, the nick column from 0.1 to 0.55 is 270 wide, less 28, which
    // leaves 242 for the text.
    return {{from, 0.0f}, {to, 1.0f}, {0.5f, 0.5f}, {0.0f, 0.0f}, {-2.0f * kPadding, 0.0f}};
}

engine::Text& Cell(engine::Transform& row, const char* name, float from, float to,
                   engine::TextAnchor alignment, glm::vec4 colour, bool bold) {
    // Cells start empty; Fill writes their text.
    return FeedbackStyle::Label(row, name, "", Column(from, to), kFontSize, colour, alignment, bold);
}

} // namespace

RankEntry& RankEntry::BuildTemplate(engine::Transform& parent) {
    engine::UiImage& background =
        FeedbackStyle::Picture(parent, "RankEntryTemplate", FeedbackStyle::kListEntry,
                               engine::UiPlacement::At({0.0f, 1.0f}, {0.0f, 0.0f}, {600.0f, kHeight}));
    engine::GameObject& object = background.GetGameObject();
    // The height is given to the layout element as well as to the rectangle, so a layout group
    // that stacks the rows has a preferred height to work with.
    object.AddComponent<engine::LayoutElement>().preferredHeight = kHeight;
    engine::Transform& row = object.GetTransform();
    engine::Text& rankText =
        Cell(row, "Rank", 0.0f, kRankEnd, engine::TextAnchor::MiddleCenter, FeedbackStyle::kGold, true);
    engine::Text& nickText =
        Cell(row, "Nick", kRankEnd, kNickEnd, engine::TextAnchor::MiddleLeft, FeedbackStyle::kText, true);
    engine::Text& killText =
        Cell(row, "Kills", kNickEnd, kKillEnd, engine::TextAnchor::MiddleCenter, FeedbackStyle::kText, false);
    engine::Text& deathText = Cell(row, "Deaths", kKillEnd, kDeathEnd, engine::TextAnchor::MiddleCenter,
                                   FeedbackStyle::kText, false);
    engine::Text& scoreText =
        Cell(row, "Score", kDeathEnd, 1.0f, engine::TextAnchor::MiddleCenter, FeedbackStyle::kGold, true);

    RankEntry& entry = object.AddComponent<RankEntry>();
    entry.rank = rankText.GetHandleAs<engine::Text>();
    entry.nick = nickText.GetHandleAs<engine::Text>();
    entry.kill = killText.GetHandleAs<engine::Text>();
    entry.death = deathText.GetHandleAs<engine::Text>();
    entry.score = scoreText.GetHandleAs<engine::Text>();
    entry.image = background.GetHandleAs<engine::UiImage>();
    // The template itself is not a row to be seen. Whoever copies it has to activate the copy, as
    // RankViewUI::UpdateList does.
    object.SetActive(false);
    return entry;
}

void RankEntry::BuildHeader(engine::Transform& parent) {
    // Stretched over the parent's full width at its top edge, one row high. RankViewUI moves it
    // down later when a title is shown.
    engine::RectTransform& header = engine::UiFactory::MakeRect(
        parent, "Header", {{0.0f, 1.0f}, {1.0f, 1.0f}, {0.5f, 1.0f}, {0.0f, 0.0f}, {0.0f, kHeight}});
    engine::Transform& row = header.GetGameObject().GetTransform();
    // Captions are keys, kept in the current language.
    const auto caption = [&](const char* name, std::string_view key, float from, float to,
                             engine::TextAnchor alignment) {
        // The rank column has no key, so it gets a fixed "#". The other captions start empty and
        // are filled by LocalizedText from their key.
        engine::Text& label = FeedbackStyle::Label(row, name, key.empty() ? "#" : "", Column(from, to), 24.0f,
                                                   FeedbackStyle::kDimText, alignment, true);
        if (!key.empty())
            LocalizedText::Show(label, key);
    };
    caption("Rank", "", 0.0f, kRankEnd, engine::TextAnchor::MiddleCenter);
    caption("Nick", "Nickname", kRankEnd, kNickEnd, engine::TextAnchor::MiddleLeft);
    caption("Kills", "Kills", kNickEnd, kKillEnd, engine::TextAnchor::MiddleCenter);
    caption("Deaths", "Deaths", kKillEnd, kDeathEnd, engine::TextAnchor::MiddleCenter);
    caption("Score", "Score", kDeathEnd, 1.0f, engine::TextAnchor::MiddleCenter);
}

// Each cell is written only if its handle still resolves, so a row that lacks a cell shows the
// rest. The place is printed as given, so the caller has to count from 1.
void RankEntry::Fill(int place, const std::string& nickname, int kills, int deaths, int points,
                     bool isLocalPlayer) {
    if (engine::Text* t = rank.Get())
        t->text = fmt::format("{}", place);
    if (engine::Text* t = nick.Get())
        t->text = RemoteText::Nick(nickname);
    if (engine::Text* t = kill.Get())
        t->text = fmt::format("{}", kills);
    if (engine::Text* t = death.Get())
        t->text = fmt::format("{}", deaths);
    if (engine::Text* t = score.Get())
        t->text = fmt::format("{}", points);
    // The picture is set in both cases because rows are reused: one that showed the local player
    // may show someone else after the next sort, and would otherwise stay highlighted.
    if (engine::UiImage* picture = image.Get())
        picture->sprite.name =
            std::string(isLocalPlayer ? FeedbackStyle::kListEntrySelected : FeedbackStyle::kListEntry);
}

void RankEntry::DeclareFields(engine::FieldVisitor& v) {
    v.Field("rank", rank);
    v.Field("nick", nick);
    v.Field("kill", kill);
    v.Field("death", death);
    v.Field("score", score);
    v.Field("image", image);
}

} // namespace game
