/*
 * Assembles PlayerUI's pause, respawn and end menus and the exit dialog as object trees under one
 * canvas. Each builder lays a full-screen veil, puts a window on it, fills the window with labels
 * and buttons, hands handles to the view components or to PlayerUI, and switches the veil off at
 * the end. Small helpers carry the shared shapes: localized captions, layout-driven buttons, the
 * level bar and the reward badge. Object names are part of the contract with PlayerUI, so a
 * renamed object is a lost binding. No click handlers are attached here.
 */
#include "game/hud/RoomMenusBuilder.h"

#include "engine/core/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/HorizontalLayoutGroup.h"
#include "engine/ui/LayoutElement.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiFactory.h"
#include "engine/ui/UiImage.h"
#include "engine/ui/VerticalLayoutGroup.h"
#include "game/hud/ExitMatchDialog.h"
#include "game/hud/HudStyle.h"
#include "game/hud/ParameterWeaponEntry.h"
#include "game/hud/PlayerUI.h"
#include "game/hud/RespawnViewUI.h"
#include "game/ui/LocalizedText.h"
#include "game/ui/PlayerInfoView.h"
#include "game/ui/RewardBuilder.h"

namespace game {
namespace {

using engine::TextAnchor;
using engine::UiPlacement;

// The row height in ButtonRow and the preferred size in RowButton both come from this, so a change
// here keeps a row and its buttons in step.
constexpr glm::vec2 kButtonSize{360.0f, 96.0f};

// The veil over the arena that holds one menu; the menu's panel object.
engine::UiImage& Veil(engine::Transform& canvas, const std::string& name) {
    // The veil is the root of its menu: switching its object off hides the window and everything
    // else below it too.
    engine::UiImage& veil = engine::UiFactory::MakePanel(canvas, name, UiPlacement::Fill(), HudStyle::kVeil);
    return veil;
}

// Sets the text by localization key through LocalizedText instead of writing a fixed string into
// the label.
engine::Text& Localized(engine::Text& label, std::string_view key) {
    LocalizedText::Show(label, key);
    return label;
}

engine::Button& Action(engine::Transform& parent, const std::string& name, std::string_view sprite,
                       std::string_view key, const UiPlacement& place) {
    // The caption starts empty because the real one is set by key just below.
    engine::Button& button = HudStyle::MakeButton(parent, name, sprite, "", place);
    // Relies on MakeButton creating a child named "Label", since the result of Find is used
    // directly.
    if (engine::Text* label =
            button.GetGameObject().GetTransform().Find("Label")->GetGameObject().GetComponent<engine::Text>())
        Localized(*label, key);
    return button;
}

// A row of buttons along the bottom of a window, centred; hidden buttons give their place away.
engine::Transform& ButtonRow(engine::Transform& window, float y) {
    // Anchored to the window's bottom edge, y above it, and 80 narrower than the window: in the
    // 1320 wide respawn window the row is 1240 wide, with 40 free at each side.
    engine::RectTransform& row = engine::UiFactory::MakeRect(
        window, "Buttons", {{0, 0}, {1, 0}, {0.5f, 0}, {0, y}, {-80.0f, kButtonSize.y}});
    auto& layout = row.GetGameObject().AddComponent<engine::HorizontalLayoutGroup>();
    layout.spacing = 28.0f;
    layout.childAlignment = TextAnchor::MiddleCenter;
    // The group sets the children's sizes. Width is not force-expanded, so the buttons stay
    // together in the middle instead of spreading over the row, while their height fills it.
    layout.childControlWidth = true;
    layout.childControlHeight = true;
    layout.childForceExpandWidth = false;
    layout.childForceExpandHeight = true;
    return row.GetGameObject().GetTransform();
}

engine::Button& RowButton(engine::Transform& row, const std::string& name, std::string_view sprite,
                          std::string_view key) {
    // Also used for the pause menu's column, so the parent may be any transform whose layout group
    // places its children.
    engine::Button& button = Action(row, name, sprite, key, UiPlacement::Center(kButtonSize));
    // The parent's layout group controls child sizes, so the size in the placement above would not
    // hold by itself; the group works from these preferred sizes.
    auto& element = button.GetGameObject().AddComponent<engine::LayoutElement>();
    element.preferredWidth = kButtonSize.x;
    element.preferredHeight = kButtonSize.y;
    return button;
}

// The player's level and experience (the lobby's level bar): the level on a star, the bar, and
// "{0} / {1}" on it.
void LevelBar(engine::Transform& parent, const UiPlacement& place) {
    engine::RectTransform& root = engine::UiFactory::MakeRect(parent, "LevelBar", place);
    engine::Transform& r = root.GetTransform();
    HudStyle::MakeIcon(r, "Star", "Sprites/UI/Star", UiPlacement::At({0, 0.5f}, {0, 0}, {60, 60}));
    engine::Text& level =
        HudStyle::MakeLabel(r, "LevelText", UiPlacement::At({0, 0.5f}, {0, -2}, {60, 60}), 24.0f,
                            TextAnchor::MiddleCenter, glm::vec4(0.25f, 0.16f, 0.02f, 1.0f));
    // Starts 72 from the left, past the 60 wide star and a gap of 12, and is 72 narrower than the
    // root so that it ends flush at the right. In the pause menu's 460 wide root that makes a bar
    // of 388.
    engine::Slider& bar = HudStyle::MakeBar(
        r, "ExperienceSlider", {{0, 0.5f}, {1, 0.5f}, {0, 0.5f}, {72, 0}, {-72, 36}}, HudStyle::kGold);
    // A child of the bar that fills it, so the text stays centred on the bar at whatever width the
    // caller's placement gives.
    engine::Text& experience = HudStyle::MakeLabel(bar.GetGameObject().GetTransform(), "ExperienceText",
                                                   UiPlacement::Fill(), 24.0f, TextAnchor::MiddleCenter);
    // The view sits on the root and gets handles to the three parts that change; the star needs
    // none.
    auto& view = root.GetGameObject().AddComponent<PlayerInfoView>();
    view.levelText = level.GetHandleAs<engine::Text>();
    view.experienceText = experience.GetHandleAs<engine::Text>();
    view.experienceSlider = bar.GetHandleAs<engine::Slider>();
}

// --- Pause -------------------------------------------------------------------------------------------

void BuildPause(PlayerUI& ui, engine::Transform& canvas) {
    // The object's name is read from PlayerUI instead of being written here, so the name the panel
    // is built with and the one PlayerUI holds cannot drift apart.
    engine::UiImage& veil = Veil(canvas, ui._roomMenuPausePanel);
    engine::Text* title = nullptr;
    // MakeWindow hands back its title label through the last argument, which is dereferenced right
    // after the call.
    engine::UiImage& window =
        HudStyle::MakeWindow(veil.GetTransform(), "Window", UiPlacement::Center({760.0f, 520.0f}), &title);
    Localized(*title, "Pause");
    engine::Transform& w = window.GetTransform();
    HudStyle::MakeLabel(w, "RoomNameText", UiPlacement::At({0.5f, 1.0f}, {0, -80}, {680, 56}),
                        HudStyle::kTextSize, TextAnchor::MiddleCenter, HudStyle::kGold);
    LevelBar(w, UiPlacement::At({0.5f, 1.0f}, {0, -124}, {460, 60}));
    // The buttons stacked from the top; hidden ones give their place away.
    engine::RectTransform& column =
        engine::UiFactory::MakeRect(w, "Buttons", {{0, 0}, {1, 1}, {0.5f, 1}, {0, -216}, {-200, -256}});
    auto& layout = column.GetGameObject().AddComponent<engine::VerticalLayoutGroup>();
    layout.spacing = 24.0f;
    layout.childAlignment = TextAnchor::UpperCenter;
    layout.childControlWidth = true;
    layout.childControlHeight = true;
    // The reverse of ButtonRow: width is expanded so the buttons span the column, height is not,
    // so they pack together from the top.
    layout.childForceExpandWidth = true;
    layout.childForceExpandHeight = false;
    engine::Transform& c = column.GetTransform();
    RowButton(c, "ResumeButton", HudStyle::kButtonGreen, "Resume");
    RowButton(c, "SettingsButton", HudStyle::kButtonBlue, "Settings");
    RowButton(c, "ShopButton", HudStyle::kButtonGold, "Shop");
    RowButton(c, "QuitButton", HudStyle::kButtonRed, "Leave match");
    // The handle is to the veil, not the window, so showing or hiding it takes the dimmed
    // background along.
    ui.pausePanel = veil.GetGameObject().GetHandle();
    veil.GetGameObject().SetActive(false);
}

// --- Respawn -----------------------------------------------------------------------------------------

void BuildRespawn(PlayerUI& ui, engine::Transform& canvas) {
    engine::UiImage& veil = Veil(canvas, ui._roomMenuRespawnPanel);
    // The view sits on the veil itself, so activating the veil is what enables the view and makes
    // it refresh. Its handles are filled in below as each part is made.
    auto& view = veil.GetGameObject().AddComponent<RespawnViewUI>();
    engine::Text* title = nullptr;
    engine::UiImage& window =
        HudStyle::MakeWindow(veil.GetTransform(), "Window", UiPlacement::Center({1320.0f, 640.0f}), &title);
    // Here the window's own title serves as the room name, so it is renamed for the lookup and
    // gets no localization key; the pause menu has a separate label for it.
    title->GetGameObject().SetName("RoomNameText");
    engine::Transform& w = window.GetTransform();

    // The clock, at the right of the header band.
    engine::Text& timer =
        HudStyle::MakeLabel(w, "TimerText", UiPlacement::At({1.0f, 1.0f}, {-36, -4}, {200, 44}), 34.0f,
                            TextAnchor::MiddleRight, HudStyle::kWhite);
    view.timerTextText = timer.GetHandleAs<engine::Text>();

    // Who killed the player, with what.
    engine::RectTransform& left =
        engine::UiFactory::MakeRect(w, "Killer", {{0, 1}, {0.55f, 1}, {0.5f, 1}, {20, -64}, {-60, 360}});
    // Placements under this transform are relative to the left column, 0.55 * 1320 - 60 = 666
    // wide, and not to the window.
    engine::Transform& k = left.GetTransform();
    Localized(HudStyle::MakeLabel(k, "RespawnText", UiPlacement::At({0.5f, 1.0f}, {0, -10}, {640, 50}),
                                  HudStyle::kTextSize, TextAnchor::MiddleCenter, HudStyle::kMuted),
              "You are killed by");
    engine::Text& enemy =
        HudStyle::MakeLabel(k, "EnemyNameText", UiPlacement::At({0.5f, 1.0f}, {0, -70}, {680, 90}), 68.0f,
                            TextAnchor::MiddleCenter, HudStyle::kGold);
    view.enemyText = enemy.GetHandleAs<engine::Text>();
    engine::UiImage& weaponBadge = HudStyle::MakeSliced(k, "WeaponBadge", HudStyle::kPanelLight,
                                                        UiPlacement::At({0.5f, 1.0f}, {0, -180}, {520, 76}));
    engine::Text& weapon =
        HudStyle::MakeLabel(weaponBadge.GetTransform(), "WeaponNameText", UiPlacement::Fill(8.0f), 40.0f,
                            TextAnchor::MiddleCenter, HudStyle::kWhite);
    view.weaponText = weapon.GetHandleAs<engine::Text>();
    // Two bare rectangles without a graphic, 240 wide and centred 140 to either side of the
    // middle, which leaves 40 between them.
    engine::UiFactory::MakeRect(k, "EnemyCharacterModelArea",
                                UiPlacement::At({0.5f, 0.0f}, {-140, 0}, {240, 200}));
    engine::UiFactory::MakeRect(k, "EnemyWeaponModelArea",
                                UiPlacement::At({0.5f, 0.0f}, {140, 0}, {240, 200}));

    // The team scores (a team match only).
    engine::UiImage& scores = HudStyle::MakeSliced(k, "TeamScorePanel", HudStyle::kPanelLight,
                                                   UiPlacement::At({0.5f, 1.0f}, {0, -276}, {360, 84}));
    // Red takes the left 45 percent of the panel and blue the right 45 percent: 162 each of 360,
    // with the 36 between them left for the colon.
    engine::Text& red = HudStyle::MakeLabel(scores.GetTransform(), "RedTeamScore",
                                            {{0, 0}, {0.45f, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0}}, 48.0f,
                                            TextAnchor::MiddleCenter, HudStyle::kRedTeam);
    HudStyle::MakeLabel(scores.GetTransform(), "Colon", UiPlacement::Center({40, 60}), 44.0f,
                        TextAnchor::MiddleCenter)
        .text = ":";
    engine::Text& blue = HudStyle::MakeLabel(scores.GetTransform(), "BlueTeamScore",
                                             {{0.55f, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0}}, 48.0f,
                                             TextAnchor::MiddleCenter, HudStyle::kBlueTeam);
    // The view gets the whole panel as well as the two numbers, so outside a team match it can
    // hide scores, colon and backing together.
    view._teamScorePanel = scores.GetGameObject().GetHandle();
    view._redTeamScoreText = red.GetHandleAs<engine::Text>();
    view._blueTeamScoreText = blue.GetHandleAs<engine::Text>();

    // The parameters of the player's own weapon.
    engine::UiImage& parameters =
        HudStyle::MakeSliced(w, "WeaponParameters", HudStyle::kPanelLight,
                             {{0.58f, 1}, {1, 1}, {0.5f, 1}, {-20, -84}, {-80, 252}});
    engine::Transform& p = parameters.GetTransform();
    // One row for each entry of RespawnViewUI::kWeaponParameterNames; the two counts belong
    // together.
    for (int i = 0; i < 4; ++i) {
        // Rows are 64 high at a step of 76, starting 24 down: 24, 100, 176 and 252. The third ends
        // at 240, inside the panel's 252; the fourth would start at its lower edge, but the view
        // keeps that one hidden for a weapon with four values.
        const float rowY = -24.0f - static_cast<float>(i) * 76.0f;
        engine::UiImage& row =
            HudStyle::MakeSliced(p, "ParameterWeaponEntry (" + std::to_string(i) + ")", HudStyle::kListEntry,
                                 {{0, 1}, {1, 1}, {0.5f, 1}, {0, rowY}, {-40, 64}});
        auto& entry = row.GetGameObject().AddComponent<ParameterWeaponEntry>();
        // The name takes the left 60 percent of the row and the value the rest, so a long name
        // does not run under the number.
        entry.parameterName =
            HudStyle::MakeLabel(row.GetTransform(), "ParameterName",
                                {{0, 0}, {0.6f, 1}, {0, 0.5f}, {20, 0}, {-20, 0}}, HudStyle::kSmallSize,
                                TextAnchor::MiddleLeft, HudStyle::kMuted)
                .GetHandleAs<engine::Text>();
        entry.parameterValue =
            HudStyle::MakeLabel(row.GetTransform(), "ParameterValue",
                                {{0.6f, 0}, {1, 1}, {1, 0.5f}, {-20, 0}, {-20, 0}}, HudStyle::kTextSize,
                                TextAnchor::MiddleRight, HudStyle::kWhite)
                .GetHandleAs<engine::Text>();
        // The order of insertion is the order of meaning: ShowWeaponParameters pairs entry i with
        // name i and value i, so rows have to be added from top to bottom.
        view.parameterWeaponEntries.push_back(entry.GetHandleAs<ParameterWeaponEntry>());
    }

    // Shares the parameter panel's column. That panel ends at 84 + 252 = 336, so the bar at 356
    // sits 20 below it.
    LevelBar(w, {{0.58f, 1}, {1, 1}, {0.5f, 1}, {-20, -356}, {-80, 60}});

    engine::Transform& row = ButtonRow(w, 44.0f);
    RowButton(row, "RespawnButton", HudStyle::kButtonGreen, "Respawn");
    RowButton(row, "SettingsButton", HudStyle::kButtonBlue, "Settings");
    RowButton(row, "ShopButton", HudStyle::kButtonGold, "Shop");
    RowButton(row, "QuitButton", HudStyle::kButtonRed, "Leave match");

    ui.respawnMenu = view.GetHandleAs<RespawnViewUI>();
    veil.GetGameObject().SetActive(false);
}

// --- End of the match ----------------------------------------------------------------------------------

void RewardLine(RewardBuilder::RewardArea& area, engine::Transform& parent, const std::string& name,
                std::string_view icon) {
    // area is a field of the builder taken by reference, so the handles stored at the end land in
    // the RewardBuilder itself.
    engine::UiImage& badge =
        HudStyle::MakeSliced(parent, name, HudStyle::kPanelLight, UiPlacement::Center({260, 100}));
    auto& element = badge.GetGameObject().AddComponent<engine::LayoutElement>();
    // Three badges and two gaps take 3 * 260 + 2 * 28 = 836, which fits the 1000 wide reward row.
    element.preferredWidth = 260.0f;
    element.preferredHeight = 100.0f;
    HudStyle::MakeIcon(badge.GetTransform(), "Icon", icon, UiPlacement::At({0.0f, 0.5f}, {14, 0}, {72, 72}));
    // 260 - 110 = 150 wide and shifted 44 to the right, so the text runs from 99 to 249 and clears
    // the icon, which ends at 14 + 72 = 86.
    engine::Text& text =
        HudStyle::MakeLabel(badge.GetTransform(), "Text", {{0, 0}, {1, 1}, {0.5f, 0.5f}, {44, 0}, {-110, 0}},
                            44.0f, TextAnchor::MiddleCenter, HudStyle::kWhite);
    area.object = badge.GetGameObject().GetHandle();
    area.text = text.GetHandleAs<engine::Text>();
}

void BuildEnd(PlayerUI& ui, engine::Transform& canvas) {
    engine::UiImage& veil = Veil(canvas, ui._roomMenuEndPanel);
    engine::Text* title = nullptr;
    engine::UiImage& window =
        HudStyle::MakeWindow(veil.GetTransform(), "Window", UiPlacement::Center({1200.0f, 600.0f}), &title);
    // Keep this spelling: the object is looked up by name.
    title->GetGameObject().SetName("TittleText");
    Localized(*title, "Match over");
    engine::Transform& w = window.GetTransform();
    HudStyle::MakeLabel(w, "GameResultText", UiPlacement::At({0.5f, 1.0f}, {0, -90}, {1000, 110}), 84.0f,
                        TextAnchor::MiddleCenter, HudStyle::kWhite);
    Localized(HudStyle::MakeLabel(w, "RewardText", UiPlacement::At({0.5f, 1.0f}, {0, -230}, {800, 56}),
                                  HudStyle::kTextSize, TextAnchor::MiddleCenter, HudStyle::kMuted),
              "Rewards");
    engine::RectTransform& rewards = engine::UiFactory::MakeRect(
        w, "RewardBuilder", UiPlacement::At({0.5f, 1.0f}, {0, -300}, {1000, 100}));
    // Centred and not expanded in width, so badges left visible close up around the middle.
    auto& layout = rewards.GetGameObject().AddComponent<engine::HorizontalLayoutGroup>();
    layout.spacing = 28.0f;
    layout.childAlignment = TextAnchor::MiddleCenter;
    layout.childControlWidth = true;
    layout.childControlHeight = true;
    layout.childForceExpandWidth = false;
    layout.childForceExpandHeight = true;
    auto& builder = rewards.GetGameObject().AddComponent<RewardBuilder>();
    RewardLine(builder.money, rewards.GetTransform(), "Money", "Sprites/Icons/currency_gold");
    RewardLine(builder.diamond, rewards.GetTransform(), "Diamond", "Sprites/Icons/currency_diamond");
    RewardLine(builder.experience, rewards.GetTransform(), "Experience", "Sprites/UI/Star");
    // Has to follow the RewardLine calls, which give the builder the objects it is to hide.
    builder.HideAll();
    ui.endMatchRewardBuilder = builder.GetHandleAs<RewardBuilder>();
    engine::UiFactory::MakeRect(w, "PlayerInfoArea", UiPlacement::At({0.5f, 1.0f}, {0, -420}, {1000, 80}));

    engine::Transform& row = ButtonRow(w, 44.0f);
    RowButton(row, "PlayButton", HudStyle::kButtonGreen, "Play");
    RowButton(row, "WatchVideoButton", HudStyle::kButtonBlue, "Watch video");
    RowButton(row, "ShopButton", HudStyle::kButtonGold, "Shop");
    RowButton(row, "QuitButton", HudStyle::kButtonRed, "Leave match");
    veil.GetGameObject().SetActive(false);
}

// --- Leaving -------------------------------------------------------------------------------------------

void BuildExitDialog(PlayerUI& ui, engine::Transform& canvas) {
    // Has a fixed name and its own black tint at 0.55 opacity, so it does not go through Veil.
    engine::UiImage& veil = engine::UiFactory::MakePanel(canvas, "ExitDialog", UiPlacement::Fill(),
                                                         glm::vec4(0.0f, 0.0f, 0.0f, 0.55f));
    engine::Text* title = nullptr;
    engine::UiImage& window =
        HudStyle::MakeWindow(veil.GetTransform(), "Window", UiPlacement::Center({900.0f, 420.0f}), &title);
    Localized(*title, "Leave match");
    Localized(HudStyle::MakeLabel(window.GetTransform(), "Question", UiPlacement::Center({800, 110}, {0, 50}),
                                  48.0f, TextAnchor::MiddleCenter),
              "Leave the match?");
    // The two buttons are 320 wide and centred 190 either side of the middle, so each begins 30
    // from it and 60 lies between them.
    engine::Button& yes = Action(window.GetTransform(), "ExitMatchButton", HudStyle::kButtonRed, "Yes",
                                 UiPlacement::At({0.5f, 0.0f}, {-190, 50}, {320, 96}));
    engine::Button& no = Action(window.GetTransform(), "CancelButton", HudStyle::kButtonBlue, "No",
                                UiPlacement::At({0.5f, 0.0f}, {190, 50}, {320, 96}));
    // The dialog component sits on the veil and gets both buttons by handle, so their object names
    // play no part in that link.
    auto& dialog = veil.GetGameObject().AddComponent<ExitMatchDialog>();
    dialog.exitButton = yes.GetHandleAs<engine::Button>();
    dialog.cancelButton = no.GetHandleAs<engine::Button>();
    ui.exitConfirmationsDialog = dialog.GetHandleAs<ExitMatchDialog>();
    veil.GetGameObject().SetActive(false);
}

} // namespace

// ui must already hold its three panel names, as the veils are named from them. Call it once for a
// canvas: nothing checks for earlier menus, so a second call would add another set and point ui's
// handles at it.
void RoomMenusBuilder::Build(PlayerUI& ui, engine::Transform& canvas) {
    BuildPause(ui, canvas);
    BuildRespawn(ui, canvas);
    BuildEnd(ui, canvas);
    BuildExitDialog(ui, canvas);
}

} // namespace game
