/*
 * Shows the players of one team as a scoreboard sorted by score. Build creates the panel, and
 * SetTitle places the header and list according to whether a heading is shown. While enabled, the
 * view listens to the network runner, and each join or leave leads to UpdateList, which rebuilds
 * the order from the roster. Row objects are kept in rankList and reused, with spare ones hidden
 * rather than destroyed.
 */
#include "game/hud/RankViewUI.h"

#include "engine/core/ComponentRegistry.h"
#include "engine/core/GameObject.h"
#include "engine/core/Template.h"
#include "engine/net/NetworkRunner.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiFactory.h"
#include "engine/ui/UiImage.h"
#include "engine/ui/VerticalLayoutGroup.h"
#include "game/characters/BaseCharacterEntity.h"
#include "game/hud/FeedbackStyle.h"
#include "game/hud/RankEntry.h"
#include "game/session/FusionManager.h"
#include "game/session/RoomPlayersManager.h"
#include "game/ui/LocalizedText.h"

#include <algorithm>

namespace game {

QUARRION_REGISTER_COMPONENT(RankViewUI)

namespace {

constexpr float kTitleHeight = 52.0f;
constexpr float kRowSpacing = 4.0f;
constexpr float kInset = 10.0f;

// A band across the top of the parent, `top` units down, `height` high.
engine::UiPlacement Band(float top, float height) {
    // The negative width leaves kInset free on each side: in a parent 600 wide the band is 580.
    return {{0.0f, 1.0f}, {1.0f, 1.0f}, {0.5f, 1.0f}, {0.0f, -top}, {-2.0f * kInset, height}};
}

void PlaceBelow(engine::GameObject* object, float top, bool fill) {
    auto* rect = object != nullptr ? object->GetComponent<engine::RectTransform>() : nullptr;
    if (rect == nullptr)
        return;
    // A filling object stretches from the parent's bottom edge up to `top` units below its upper
    // edge, inset at the sides. Any other object keeps its size and only moves down, which relies
    // on it being anchored to the top.
    if (fill) {
        rect->SetAnchors({0.0f, 0.0f}, {1.0f, 1.0f});
        rect->pivot = {0.5f, 0.5f};
        rect->SetOffsetMin({kInset, kInset});
        rect->SetOffsetMax({-kInset, -top});
    } else {
        rect->anchoredPosition = {0.0f, -top};
    }
}

} // namespace

RankViewUI& RankViewUI::Build(engine::Transform& parent) {
    engine::UiImage& background =
        FeedbackStyle::Picture(parent, "RankView", FeedbackStyle::kPanel, engine::UiPlacement::Fill());
    engine::GameObject& object = background.GetGameObject();
    engine::Transform& root = object.GetTransform();

    engine::Text& heading =
        FeedbackStyle::Label(root, "Title", "", Band(kInset, kTitleHeight), 34.0f, FeedbackStyle::kText,
                             engine::TextAnchor::MiddleCenter, true);
    heading.GetGameObject().SetActive(false);

    RankEntry::BuildHeader(root);
    // BuildHeader returns nothing, so the header is looked up by the name it was given there.
    engine::GameObject* header =
        root.Find("Header") != nullptr ? &root.Find("Header")->GetGameObject() : nullptr;

    engine::ScrollRect& scroll =
        engine::UiFactory::MakeScrollView(root, "List", engine::UiPlacement::Fill(), kRowSpacing);
    if (auto* image = scroll.GetGameObject().GetComponent<engine::UiImage>())
        image->color = glm::vec4(0.0f); // the panel shows through
    engine::RectTransform* content = scroll.content.Get();

    // Kept under the root and not in the scroll content, so the list holds only real rows.
    RankEntry& row = RankEntry::BuildTemplate(root);

    RankViewUI& view = object.AddComponent<RankViewUI>();
    // Without scroll content the handle stays empty, and UpdateList then returns without doing
    // anything.
    view.listViewTransform =
        content != nullptr ? content->GetGameObject().GetHandle() : engine::Handle<engine::GameObject>();
    view.rankEntryPrefab = row.GetGameObject().GetHandle();
    view.title = heading.GetHandleAs<engine::Text>();
    if (header != nullptr)
        view._header = header->GetHandle();
    view._scroll = scroll.GetGameObject().GetHandle();
    // Must come after the title, header and scroll handles are set, since it works through them.
    // It also does the first layout: the list was made to fill the whole panel and is moved below
    // the header here.
    view.SetTitle("", FeedbackStyle::kText);
    return view;
}

void RankViewUI::DeclareFields(engine::FieldVisitor& v) {
    v.Field("listViewTransform", listViewTransform);
    v.Field("rankEntryPrefab", rankEntryPrefab);
    v.Field("isAutoUpdate", isAutoUpdate);
    v.Field("teamFilter", teamFilter);
    v.Field("rankList", rankList);
    v.Field("title", title);
}

// An empty key hides the heading and gives its space to the list. With a title the header starts
// at 10 + 52 = 62 and the list at 62 + 44 = 106; without one they start at 10 and 54.
void RankViewUI::SetTitle(std::string_view key, glm::vec4 colour) {
    engine::Text* heading = title.Get();
    const bool shown = heading != nullptr && !key.empty();
    if (heading != nullptr) {
        heading->color = colour;
        heading->GetGameObject().SetActive(shown);
        if (shown)
            LocalizedText::Show(*heading, key);
    }
    const float top = kInset + (shown ? kTitleHeight : 0.0f);
    PlaceBelow(_header.Get(), top, false);
    PlaceBelow(_scroll.Get(), top + RankEntry::kHeight, true);
}

void RankViewUI::OnEnable() {
    Listen();
    // Joins and leaves are not heard while the view is disabled, so the list is brought up to date
    // on return.
    UpdateList();
}

void RankViewUI::OnDisable() {
    StopListening();
}

void RankViewUI::OnDestroy() {
    // The runner holds a pointer to this object, which must not outlive it. After OnDisable has
    // run, _runner is empty and this does nothing.
    StopListening();
}

void RankViewUI::Listen() {
    FusionManager* session = FusionManager::HasInstance() ? FusionManager::Existing() : nullptr;
    engine::net::NetworkRunner* runner = session != nullptr ? session->Runner() : nullptr;
    // Already registered with this runner, or there is none and there was none: returning here
    // keeps the view from being added twice.
    if (runner == _runner.Get())
        return;
    // Leaves the former runner before joining another, so events come from one session only.
    StopListening();
    if (runner != nullptr) {
        runner->AddListener(this);
        _runner = runner->GetHandleAs<engine::net::NetworkRunner>();
    }
}

void RankViewUI::StopListening() {
    if (engine::net::NetworkRunner* runner = _runner.Get())
        runner->RemoveListener(this);
    _runner = {};
}

void RankViewUI::OnPlayerJoined(engine::net::SessionRunner& runner, engine::net::PlayerId player) {
    (void)runner;
    (void)player;
    // The arguments are not needed, since the whole list is read again from the roster.
    UpdateList();
}

void RankViewUI::OnPlayerLeft(engine::net::SessionRunner& runner, engine::net::PlayerId player) {
    (void)runner;
    (void)player;
    UpdateList();
}

void RankViewUI::UpdateList() {
    engine::GameObject* container = listViewTransform.Get();
    RoomPlayersManager* roster = RoomPlayersManager::Instance();
    if (!isAutoUpdate || container == nullptr || roster == nullptr)
        return;

    using Player = RoomPlayersManager::Player;
    // These point into the roster's own entries, so they are good only within this call.
    std::vector<const Player*> rows;
    for (const Player& player : roster->players) {
        // Players without a character, or whose character object is inactive, get no row, and
        // neither do those of another team.
        const BaseCharacterEntity* character = player.baseEntity.Get();
        if (character == nullptr || !character->GetGameObject().ActiveSelf() ||
            player.GetTeam() != teamFilter)
            continue;
        rows.push_back(&player);
    }
    // The highest score comes first and equal scores keep the roster's order, so tied players do
    // not swap places between updates. Scores 10, 30, 10 become 30, then the first 10, then the
    // second.
    std::stable_sort(rows.begin(), rows.end(),
                     [](const Player* a, const Player* b) { return a->score > b->score; });
    const Player* self = roster->Self();

    engine::Transform& parent = container->GetTransform();
    // Rows destroyed elsewhere have to go first, because the loop below uses each stored handle
    // without checking it for null.
    std::erase_if(rankList, [](const engine::Handle<RankEntry>& h) { return !h; });
    for (std::size_t j = 0; j < rows.size(); ++j) {
        // Only the missing rows are made. Here j equals the size of rankList, so the new row lands
        // at index j, where it is read back below.
        if (j >= rankList.size()) {
            engine::GameObject* original = rankEntryPrefab.Get();
            engine::GameObject* copy =
                original != nullptr ? engine::Instantiate(*original, &parent).Get() : nullptr;
            RankEntry* entry = copy != nullptr ? copy->GetComponent<RankEntry>() : nullptr;
            if (entry == nullptr)
                return; // no template: the rows made so far stay
            rankList.push_back(entry->GetHandleAs<RankEntry>());
        }
        RankEntry* entry = rankList[j].Get();
        // Needed both for a fresh copy of the inactive template and for a row hidden by an
        // earlier, shorter list.
        entry->GetGameObject().SetActive(true);
        const Player& player = *rows[j];
        // The local player is recognised by address, which is why rows holds pointers to the
        // roster's entries and not copies of them.
        entry->Fill(static_cast<int>(j) + 1, player.nickname, player.kills, player.deaths, player.score,
                    &player == self);
    }
    // If five rows exist and three players remain, rows 3 and 4 are hidden and wait for the list
    // to grow again.
    for (std::size_t j = rows.size(); j < rankList.size(); ++j)
        if (RankEntry* entry = rankList[j].Get())
            entry->GetGameObject().SetActive(false);
}

// Follows the order of rankList, so after an UpdateList the first element is the row in first
// place. Destroyed and hidden rows are left out.
std::vector<RankEntry*> RankViewUI::VisibleRows() const {
    std::vector<RankEntry*> out;
    for (const engine::Handle<RankEntry>& handle : rankList)
        if (RankEntry* entry = handle.Get(); entry != nullptr && entry->GetGameObject().ActiveSelf())
            out.push_back(entry);
    return out;
}

} // namespace game
