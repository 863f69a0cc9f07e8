/*
 * Builds the play view as a tree of interface objects and writes handles to its parts into the
 * given PlayerUI, which drives them later. Build makes the GameView root and passes it, or its
 * UiGroup child, to one helper for each piece. Later siblings lie over earlier ones, so the order
 * of the calls matters: the damage effects go in first and the touch controls last. Pieces that
 * appear on demand, such as the scope, the chat entry and the touch controls, are built complete
 * and then switched off.
 */
#include "game/hud/GameViewBuilder.h"

#include "engine/core/GameObject.h"
#include "engine/render/Texture.h"
#include "engine/ui/Button.h"
#include "engine/ui/HorizontalLayoutGroup.h"
#include "engine/ui/InputField.h"
#include "engine/ui/LayoutElement.h"
#include "engine/ui/RawImage.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiFactory.h"
#include "engine/ui/UiImage.h"
#include "game/hud/BattleMessageViewUI.h"
#include "game/hud/CommonMessageViewUI.h"
#include "game/hud/CrossHireUI.h"
#include "game/hud/DamageViewUI.h"
#include "game/hud/GameLeaderboardManager.h"
#include "game/hud/GameViewUI.h"
#include "game/hud/HudStyle.h"
#include "game/hud/MiniMapPicture.h"
#include "game/hud/MiniMapView.h"
#include "game/hud/PlayerUI.h"
#include "game/hud/PrivateMessageViewUI.h"
#include "game/hud/ScoreViewUI.h"
#include "game/hud/TimerViewUI.h"
#include "game/hud/WeaponBarUI.h"
#include "game/hud/WeaponEntry.h"
#include "game/touch/JoystickTouch.h"
#include "game/touch/MobileFireButton.h"
#include "game/touch/TouchField.h"
#include "game/ui/BaseViewUI.h"
#include "game/ui/LocalizedText.h"

#include <memory>

namespace game {
namespace {

using engine::TextAnchor;
using engine::UiPlacement;

constexpr float kEdge = 24.0f; // the play view's margin
constexpr float kMiniMapSize = 300.0f;
// Besides the slot itself, this sets the height of the weapon bar and how high BuildGrenade puts
// its badge, so a taller slot moves the grenade counter up with it.
constexpr glm::vec2 kEntrySize{176.0f, 128.0f};

// Wraps a picture made in code as a texture. Clamping keeps filtering at the border from mixing in
// pixels of the opposite edge, which would show as a faint line around a marker.
std::shared_ptr<engine::Texture> MadeTexture(engine::Image image, const char* name) {
    engine::TextureOptions options;
    options.mipmaps = false;
    options.wrap = engine::TextureWrap::Clamp;
    auto texture = std::make_shared<engine::Texture>(std::move(image), options);
    texture->name = name;
    return texture;
}

// Raw images made here ignore pointers, so the map and its markers do not take clicks or touches.
engine::RawImage& MakeRawImage(engine::Transform& parent, const std::string& name, const UiPlacement& place) {
    engine::RectTransform& rect = engine::UiFactory::MakeRect(parent, name, place);
    auto& image = rect.GetGameObject().AddComponent<engine::RawImage>();
    image.raycastTarget = false;
    return image;
}

// --- Pieces of the play view -------------------------------------------------------------------------------

void BuildScope(PlayerUI& ui, engine::Transform& view) {
    engine::RectTransform& scope = engine::UiFactory::MakeRect(view, "Scope", UiPlacement::Fill());
    // The sight: a round picture as tall as the reference canvas (its edge may pass the screen's
    // top and bottom on a wide phone), with black to either side of it.
    engine::UiImage& sight = engine::UiFactory::MakePanel(scope.GetTransform(), "ScopeSprite",
                                                          UiPlacement::Center({1080, 1080}), glm::vec4(1.0f));
    sight.raycastTarget = false;
    for (const float side : {-1.0f, 1.0f}) {
        const float anchor = side < 0.0f ? 0.0f : 1.0f;
        // Each black side hangs on the sight's edge and grows outwards. For the left one the
        // anchor is 0 and the pivot 1, so its right edge meets the sight's left edge and it
        // reaches 2400 units further left; the right one mirrors this. As children of the sight
        // they share its height and follow it.
        engine::UiImage& black = engine::UiFactory::MakePanel(
            sight.GetTransform(), side < 0.0f ? "Left" : "Right",
            {{anchor, 0}, {anchor, 1}, {1.0f - anchor, 0.5f}, {0, 0}, {2400, 0}}, glm::vec4(0, 0, 0, 1));
        black.raycastTarget = false;
    }
    ui.scope = scope.GetGameObject().GetHandle();
    ui.scopeSprite = sight.GetHandleAs<engine::UiImage>();
    scope.GetGameObject().SetActive(false);
}

void BuildMiniMap(PlayerUI& ui, engine::Transform& group) {
    engine::UiImage& frame = HudStyle::MakeSliced(
        group, "MiniMap", HudStyle::kPanel,
        UiPlacement::At({1, 1}, {-kEdge, -kEdge}, {kMiniMapSize, kMiniMapSize}), HudStyle::kHudPanel);
    frame.raycastTarget = false;
    engine::Transform& f = frame.GetTransform();
    // The inset of 10 leaves a map of 280 by 280 inside the 300 unit frame. The markers are
    // children of the map, so their positions are relative to it and not to the frame.
    engine::RawImage& map = MakeRawImage(f, "MapImage", UiPlacement::Fill(10.0f));
    engine::Transform& m = map.GetGameObject().GetTransform();
    engine::RawImage& dot = MakeRawImage(m, "AllyMarker", UiPlacement::Center({18, 18}));
    dot.SetTexture(MadeTexture(MiniMapPicture::Dot(32), "MiniMapDot"));
    dot.color = HudStyle::kBlueTeam;
    // The dot is only a template: the map view gets it as its ally marker prefab, and it stays off
    // so that no stray ally shows in the middle of the map.
    dot.GetGameObject().SetActive(false);
    engine::RawImage& arrow = MakeRawImage(m, "PlayerMarker", UiPlacement::Center({30, 30}));
    arrow.SetTexture(MadeTexture(MiniMapPicture::Arrow(48), "MiniMapArrow"));
    arrow.color = HudStyle::kGold;
    auto& view = frame.GetGameObject().AddComponent<MiniMapView>();
    view.mapImage = map.GetHandleAs<engine::RawImage>();
    view.playerMarker =
        arrow.GetGameObject().GetComponent<engine::RectTransform>()->GetHandleAs<engine::RectTransform>();
    view.allyMarkerPrefab = dot.GetGameObject().GetHandle();
    ui.miniMap = view.GetHandleAs<MiniMapView>();
}

void BuildTimer(PlayerUI& ui, GameViewUI& gameView, engine::Transform& group) {
    engine::UiImage& badge =
        HudStyle::MakeSliced(group, "Timer", HudStyle::kPanel,
                             UiPlacement::At({0.5f, 1}, {0, -kEdge}, {220, 76}), HudStyle::kHudPanel);
    badge.raycastTarget = false;
    engine::Text& text = HudStyle::MakeLabel(badge.GetTransform(), "TimerText", UiPlacement::Fill(4.0f),
                                             46.0f, TextAnchor::MiddleCenter, HudStyle::kWhite);
    text.text = "00:00";
    auto& holder = badge.GetGameObject().AddComponent<TimerViewUI>();
    holder.timerText = text.GetHandleAs<engine::Text>();
    // The play view gets the badge as its timer object, so GameViewUI::SetActive hides the clock
    // alone. The pause and chat buttons are siblings of the badge and stay.
    gameView._timerView = badge.GetGameObject().GetHandle();
    gameView._timerText = text.GetHandleAs<engine::Text>();

    // The pause and chat buttons beside the clock.
    engine::Button& pause = HudStyle::MakeRoundButton(
        group, "PauseButton", "Sprites/UI/Pause", UiPlacement::At({0.5f, 1}, {150, -kEdge + 2}, {80, 80}));
    ui.pauseButton = pause.GetHandleAs<engine::Button>();
    engine::Button& chat = HudStyle::MakeButton(group, "ChatButton", HudStyle::kButtonBlue, "",
                                                UiPlacement::At({0.5f, 1}, {-190, -kEdge}, {150, 76}), 30.0f);
    // The button is made with an empty caption, and the text is then shown through LocalizedText
    // on the label found by name. If no child is called Label, the button simply stays without a
    // caption.
    if (engine::Transform* label = chat.GetGameObject().GetTransform().Find("Label"))
        if (auto* caption = label->GetGameObject().GetComponent<engine::Text>())
            LocalizedText::Show(*caption, "Chat");
    ui.chatButton = chat.GetHandleAs<engine::Button>();
}

void BuildVitals(PlayerUI& ui, engine::Transform& group) {
    engine::UiImage& panel =
        HudStyle::MakeSliced(group, "Vitals", HudStyle::kPanel,
                             UiPlacement::At({0, 0}, {kEdge, kEdge}, {460, 132}), HudStyle::kHudPanel);
    panel.raycastTarget = false;
    engine::Transform& p = panel.GetTransform();
    // Builds one line of the panel and writes its slider and text handles straight into the
    // PlayerUI fields passed by reference. The y is the top of the 48 unit icon; the 32 unit bar
    // starts 8 lower to be centred on it. The bar ends at 76 + 270 = 346 and the number's box
    // begins at 460 - 16 - 90 = 354.
    const auto row = [&](const char* name, std::string_view icon, float y, glm::vec4 fill,
                         engine::Handle<engine::Slider>& slider, engine::Handle<engine::Text>& text) {
        HudStyle::MakeIcon(p, std::string(name) + "Icon", icon, UiPlacement::At({0, 1}, {16, y}, {48, 48}));
        engine::Slider& bar = HudStyle::MakeBar(p, std::string(name) + "Slider",
                                                UiPlacement::At({0, 1}, {76, y - 8}, {270, 32}), fill);
        engine::Text& value =
            HudStyle::MakeLabel(p, std::string(name) + "Text", UiPlacement::At({1, 1}, {-16, y}, {90, 48}),
                                38.0f, TextAnchor::MiddleRight, HudStyle::kWhite);
        value.text = "100";
        slider = bar.GetHandleAs<engine::Slider>();
        text = value.GetHandleAs<engine::Text>();
    };
    // The rows start 14 and 70 units from the top. The second ends at 70 + 48 = 118, leaving the
    // same 14 units at the bottom of the 132 unit panel.
    row("Health", "Sprites/UI/Plus", -14.0f, HudStyle::kHealth, ui.healthSlider, ui.healthText);
    row("Armor", "Sprites/Icons/torso_kevlar_vest", -70.0f, HudStyle::kArmour, ui.armorSlider, ui.armorText);
}

// Moves a view made by its own builder to where the play view wants it, keeping its size.
void Place(engine::Component& view, glm::vec2 anchor, glm::vec2 position) {
    // The size is read back from the view's own rectangle because At sets position and size
    // together. A view without a RectTransform is left where it is.
    if (auto* rect = view.GetGameObject().GetComponent<engine::RectTransform>())
        UiPlacement::At(anchor, position, rect->sizeDelta).ApplyTo(*rect);
}

void BuildMessages(PlayerUI& ui, engine::Transform& group) {
    // The room's messages and chat on the left under the score (clear of the stick), the kill
    // feed under the mini-map, the player's own news under the clock.
    CommonMessageViewUI& common = CommonMessageViewUI::Build(group);
    Place(common, {0, 1}, {kEdge, -230});
    ui.commonMessageView = common.GetHandleAs<CommonMessageViewUI>();
    BattleMessageViewUI& feed = BattleMessageViewUI::Build(group);
    // The feed starts at 24 + 300 + 12 = 336 units from the top, 12 below the mini-map. It is
    // computed from the same constants, so it follows a change to the map's size.
    Place(feed, {1, 1}, {-kEdge, -(kEdge + kMiniMapSize + 12)});
    ui.battleMessageView = feed.GetHandleAs<BattleMessageViewUI>();
    PrivateMessageViewUI& own = PrivateMessageViewUI::Build(group);
    // At 220 down, the player's own news clears the chat entry, which reaches from 112 to 208 when
    // it is open.
    Place(own, {0.5f, 1}, {0, -220});
    ui.privateMessageView = own.GetHandleAs<PrivateMessageViewUI>();
}

void BuildChat(PlayerUI& ui, engine::Transform& group) {
    engine::UiImage& panel =
        HudStyle::MakeSliced(group, "ChatView", HudStyle::kPanel,
                             UiPlacement::At({0.5f, 1}, {0, -112}, {1000, 96}), HudStyle::kHudPanel);
    auto& view = panel.GetGameObject().AddComponent<BaseViewUI>();
    // The field is stretched over the panel and then narrowed by 200, so it runs from 12 to 812 of
    // the 1000 units. The send button takes 820 to 990, which leaves 8 units between them.
    engine::InputField& field = engine::UiFactory::MakeInputField(
        panel.GetTransform(), "ChatInputField", "", {{0, 0}, {1, 1}, {0, 0.5f}, {12, 0}, {-200, -20}});
    field.characterLimit = 120;
    field.caretColor = HudStyle::kWhite;
    if (engine::Text* typed = field.textComponent.Get()) {
        typed->color = HudStyle::kWhite;
        // With rich text off, markup that a player types appears as plain characters instead of
        // changing the look of the entry.
        typed->richText = false;
    }
    if (auto* image = field.GetGameObject().GetComponent<engine::UiImage>()) {
        image->sprite.name = std::string(HudStyle::kInputField);
        image->type = engine::UiImage::Type::Sliced;
        image->color = glm::vec4(1.0f);
    }
    engine::Button& send = HudStyle::MakeButton(panel.GetTransform(), "SendButton", HudStyle::kButtonGreen,
                                                "", UiPlacement::At({1, 0.5f}, {-10, 0}, {170, 76}), 30.0f);
    if (engine::Transform* label = send.GetGameObject().GetTransform().Find("Label"))
        if (auto* text = label->GetGameObject().GetComponent<engine::Text>())
            LocalizedText::Show(*text, "Send");
    const auto self = ui.GetHandleAs<PlayerUI>();
    // The listener keeps a handle rather than a reference to the interface, so a click after the
    // PlayerUI is gone does nothing.
    send.onClick.AddListener([self] {
        if (PlayerUI* hud = self.Get())
            hud->OnClickSendButton();
    });
    ui.chatView = view.GetHandleAs<BaseViewUI>();
    ui.chatInputField = field.GetHandleAs<engine::InputField>();
    panel.GetGameObject().SetActive(false);
}

void BuildGrenade(PlayerUI& ui, engine::Transform& group) {
    // The badge stands 24 + 128 + 14 = 166 units above the bottom edge, which is 14 above the
    // weapon slots.
    engine::UiImage& badge = HudStyle::MakeSliced(
        group, "Grenades", HudStyle::kPanel,
        UiPlacement::At({0.5f, 0}, {0, kEdge + kEntrySize.y + 14}, {150, 60}), HudStyle::kHudPanel);
    badge.raycastTarget = false;
    HudStyle::MakeIcon(badge.GetTransform(), "Icon", HudStyle::kGrenade,
                       UiPlacement::At({0, 0.5f}, {10, 0}, {48, 48}));
    // The count is centred in the space right of the icon, not in the whole badge: it is 150 - 70
    // = 80 wide and shifted by 28, so it covers 63 to 143, while the icon ends at 58.
    engine::Text& text = HudStyle::MakeLabel(badge.GetTransform(), "GrenadeText",
                                             {{0, 0}, {1, 1}, {0.5f, 0.5f}, {28, 0}, {-70, 0}}, 36.0f,
                                             TextAnchor::MiddleCenter, HudStyle::kWhite);
    text.text = "0";
    ui.grenadeText = text.GetHandleAs<engine::Text>();
}

void BuildCrosshair(PlayerUI& ui, engine::Transform& view) {
    engine::RectTransform& group =
        engine::UiFactory::MakeRect(view, "ScopeEnabledGroup", UiPlacement::Fill());
    CrossHireUI& crosshair = CrossHireUI::Build(group.GetTransform());
    ui.crossHire = crosshair.GetHandleAs<CrossHireUI>();
    engine::Text& distance =
        HudStyle::MakeLabel(group.GetTransform(), "TargetDistance", UiPlacement::Center({300, 44}, {0, -90}),
                            HudStyle::kSmallSize, TextAnchor::MiddleCenter, HudStyle::kMuted);
    // The distance starts hidden. It shares the group with the crosshair, so hiding the group for
    // the scope hides both, whatever the label's own state.
    distance.GetGameObject().SetActive(false);
    ui.targetDistanceText = distance.GetHandleAs<engine::Text>();
    ui.scopeEnabledGroup = group.GetGameObject().GetHandle();
}

// One slot of the weapon bar, kept inactive as the template the bar copies.
engine::GameObject& BuildEntryTemplate(engine::Transform& container) {
    engine::UiImage& slot = HudStyle::MakeSliced(container, "WeaponEntry", HudStyle::kListEntry,
                                                 UiPlacement::Center(kEntrySize), HudStyle::kHudPanel);
    // The container's layout takes each slot's size from these preferred values, as it controls
    // the width and height of its children without stretching them.
    auto& element = slot.GetGameObject().AddComponent<engine::LayoutElement>();
    element.preferredWidth = kEntrySize.x;
    element.preferredHeight = kEntrySize.y;
    engine::Transform& s = slot.GetTransform();
    auto& button = slot.GetGameObject().AddComponent<engine::Button>();
    // The slot's background is the graphic the button works with, so the whole slot answers to a
    // press.
    button.targetGraphic = slot.GetHandleAs<engine::Graphic>();
    engine::UiImage& icon = HudStyle::MakeIcon(s, "Icon", "", UiPlacement::At({0.5f, 1}, {0, -6}, {120, 76}));
    engine::Text& ammo =
        HudStyle::MakeLabel(s, "AmmoText", UiPlacement::At({0.5f, 0}, {0, 18}, {164, 36}),
                            HudStyle::kSmallSize, TextAnchor::MiddleCenter, HudStyle::kWhite);
    engine::Slider& reload =
        HudStyle::MakeBar(s, "ReloadSlider", UiPlacement::At({0.5f, 0}, {0, 8}, {140, 12}), HudStyle::kGold);
    // Empties the bar without raising its change event.
    reload.SetValueWithoutNotify(0.0f);
    // The negative inset makes the selection frame 4 units larger than the slot on each side. With
    // 12 units between slots it still stays clear of the neighbouring slot. It ignores pointers so
    // that it does not cover the button.
    engine::UiImage& frame =
        HudStyle::MakeSliced(s, "Frame", HudStyle::kFrameSelected, UiPlacement::Fill(-4.0f));
    frame.raycastTarget = false;
    frame.GetGameObject().SetActive(false);
    auto& entry = slot.GetGameObject().AddComponent<WeaponEntry>();
    entry.iconImage = icon.GetHandleAs<engine::UiImage>();
    entry.frameImage = frame.GetHandleAs<engine::UiImage>();
    entry.ammoText = ammo.GetHandleAs<engine::Text>();
    entry.button = button.GetHandleAs<engine::Button>();
    entry.reloadSlider = reload.GetHandleAs<engine::Slider>();
    slot.GetGameObject().SetActive(false);
    return slot.GetGameObject();
}

void BuildWeaponBar(PlayerUI& ui, engine::Transform& view) {
    // Slots are centred in a width of 1000. Five of them need 5 * 176 + 4 * 12 = 928 and fit; six
    // would need 1116 and run past both ends.
    engine::RectTransform& bar = engine::UiFactory::MakeRect(
        view, "WeaponBar", UiPlacement::At({0.5f, 0}, {0, kEdge}, {1000, kEntrySize.y}));
    engine::RectTransform& container =
        engine::UiFactory::MakeRect(bar.GetTransform(), "Container", UiPlacement::Fill());
    auto& layout = container.GetGameObject().AddComponent<engine::HorizontalLayoutGroup>();
    layout.spacing = 12.0f;
    layout.childAlignment = TextAnchor::MiddleCenter;
    layout.childControlWidth = true;
    layout.childControlHeight = true;
    layout.childForceExpandWidth = false;
    layout.childForceExpandHeight = false;
    // The template sits outside the laid-out container.
    engine::GameObject& prefab = BuildEntryTemplate(bar.GetTransform());
    auto& weaponBar = bar.GetGameObject().AddComponent<WeaponBarUI>();
    weaponBar.weaponBarEntryPrefab = prefab.GetHandle();
    weaponBar.containerTr = container.GetGameObject().GetHandle();
    ui.weaponBar = weaponBar.GetHandleAs<WeaponBarUI>();
}

void BuildTouchControls(PlayerUI& ui, engine::Transform& view) {
    engine::RectTransform& group = engine::UiFactory::MakeRect(view, "MobileInput", UiPlacement::Fill());
    engine::Transform& g = group.GetTransform();
    // The look area first (the buttons lie over it), the stick, the fire button.
    MobileTouch::TouchField::Build(g);
    MobileTouch::JoystickTouch::Build(g);
    MobileTouch::MobileFireButton::Build(g);
    // Positions count from the bottom right corner to the button's nearest corner. The jump button
    // covers 60 to 230 both ways, so reload at 270 leaves 40 units beside it and grenade at 280
    // leaves 50 above it.
    const auto button = [&](const char* name, const char* sprite, glm::vec2 position, float size) {
        return HudStyle::MakeRoundButton(g, name, sprite, UiPlacement::At({1, 0}, position, {size, size}))
            .GetHandleAs<engine::Button>();
    };
    ui.jumpButton = button("JumpButton", "Sprites/UI/Jump", {-60, 60}, 170);
    ui.aimButton = button("AimButton", "Sprites/UI/Aim", {-470, 330}, 130);
    ui.reloadButton = button("ReloadButton", "Sprites/UI/Reload", {-270, 60}, 130);
    ui.grenadeButton = button("GrenadeButton", "Sprites/UI/GrenadeThrow", {-60, 280}, 130);
    ui.mobileInput = group.GetGameObject().GetHandle();
    // Switching off the group is enough to hide all touch controls at once, the buttons included.
    group.GetGameObject().SetActive(false);
}

} // namespace

void GameViewBuilder::Build(PlayerUI& ui, engine::Transform& canvas) {
    engine::RectTransform& root = engine::UiFactory::MakeRect(canvas, "GameView", UiPlacement::Fill());
    auto& gameView = root.GetGameObject().AddComponent<GameViewUI>();
    engine::Transform& view = root.GetTransform();

    DamageViewUI& damage = DamageViewUI::Build(view);
    ui.damageView = damage.GetHandleAs<DamageViewUI>();
    // The scope goes in before UiGroup and the crosshair group, so it lies under them; both are
    // hidden while scoped. The weapon bar and touch controls are outside those groups and stay
    // usable over the scope.
    BuildScope(ui, view);

    engine::RectTransform& group = engine::UiFactory::MakeRect(view, "UiGroup", UiPlacement::Fill());
    engine::Transform& g = group.GetTransform();
    ui.uiGroup = group.GetGameObject().GetHandle();
    BuildMiniMap(ui, g);
    BuildVitals(ui, g);
    BuildTimer(ui, gameView, g);
    ScoreViewUI& score = ScoreViewUI::Build(g);
    const auto self = ui.GetHandleAs<PlayerUI>();
    const auto scoreHandle = score.GetHandleAs<ScoreViewUI>();
    // Each time the score view is enabled again it registers itself anew. Both sides are held as
    // handles and checked, so the event is harmless once either is gone.
    score.onEnabled.AddListener([self, scoreHandle] {
        if (PlayerUI* hud = self.Get(); hud != nullptr && scoreHandle)
            hud->SetScoreView(*scoreHandle.Get());
    });
    // The listener was added only after the view had been built, so the first registration is made
    // directly instead of relying on an event that may already have passed.
    ui.SetScoreView(score);
    BuildMessages(ui, g);
    BuildGrenade(ui, g);
    BuildChat(ui, g);

    BuildCrosshair(ui, view);
    BuildWeaponBar(ui, view);
    BuildTouchControls(ui, view);

    // The scoreboard over everything of the play view (Tab).
    GameLeaderboardManager& board = GameLeaderboardManager::Build(canvas);
    // The board is a child of the canvas, not of GameView, so hiding the play view does not hide
    // it.
    ui.leaderboardManager = board.GetHandleAs<GameLeaderboardManager>();
    ui.gameView = gameView.GetHandleAs<GameViewUI>();
}

} // namespace game
