/*
 * Draws the fight's feedback and reports events as text through the callback given to Build, which
 * must run first to create the pieces. Other code pushes changes in by calls; timed effects only
 * store a deadline in unscaled time, and Update fades or hides them when it passes. The weapon bar
 * is rebuilt as one string from the entries, the selection and the grenade count at each change.
 * Pieces are held by handles and tested before use, so a call made without them still updates the
 * stored state.
 */
#include "game/hud/CombatHudView.h"

#include "engine/core/ComponentRegistry.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/render/TextureCache.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiFactory.h"
#include "engine/ui/UiImage.h"
#include "game/Scripts/Localization/LocalizationManager.h"
#include "game/audio/AudioManager.h"
#include "game/characters/BaseCharacterEntity.h"
#include "game/data/WeaponData.h"
#include "game/session/RemoteText.h"
#include "game/weapons/WeaponEntity.h"

#include <algorithm>
#include <fmt/format.h>

namespace game {

QUARRION_REGISTER_COMPONENT(CombatHudView)

namespace {

constexpr glm::vec4 kWhite{1.0f, 1.0f, 1.0f, 0.9f};
constexpr glm::vec4 kEnemyRed{1.0f, 0.22f, 0.18f, 1.0f};

double Now() {
    return engine::Time::Get().UnscaledTime();
}

} // namespace

void CombatHudView::Build(engine::Transform& canvas, std::function<void(const std::string&)> say) {
    m_say = std::move(say);
    auto& flash = engine::UiFactory::MakePanel(canvas, "DamageFlash", engine::UiPlacement::Fill(),
                                               glm::vec4(0.8f, 0.0f, 0.0f, 0.0f));
    // The panel covers the whole canvas, so as a raycast target it would catch input meant for
    // what lies under it.
    flash.raycastTarget = false;
    m_damageFlash = flash.GetHandleAs<engine::UiImage>();

    auto& scope = engine::UiFactory::MakePanel(canvas, "Scope", engine::UiPlacement::Fill(), glm::vec4(1.0f));
    scope.preserveAspect = false;
    scope.raycastTarget = false;
    // The scope's active flag is the only record of whether it is up; IsScopeShown reads it back.
    scope.GetGameObject().SetActive(false);
    m_scope = scope.GetHandleAs<engine::UiImage>();

    // The flash and the scope hang on the canvas, outside this group, so hiding the group for the
    // scope leaves those two alone.
    engine::RectTransform& group =
        engine::UiFactory::MakeRect(canvas, "PlayGroup", engine::UiPlacement::Fill());
    m_playGroup = group.GetGameObject().GetHandle();
    engine::Transform& play = group.GetGameObject().GetTransform();
    auto& crosshair = engine::UiFactory::MakeText(play, "Crosshair", "+",
                                                  engine::UiPlacement::Center({120, 120}), 64, kWhite);
    crosshair.alignment = engine::TextAnchor::MiddleCenter;
    m_crosshair = crosshair.GetHandleAs<engine::Text>();
    auto& marker = engine::UiFactory::MakeText(play, "HitMarker", "x",
                                               engine::UiPlacement::Center({120, 120}), 56, kWhite);
    marker.alignment = engine::TextAnchor::MiddleCenter;
    marker.GetGameObject().SetActive(false);
    m_hitMarker = marker.GetHandleAs<engine::Text>();
    auto& distance = engine::UiFactory::MakeText(play, "TargetDistance", "",
                                                 engine::UiPlacement::Center({300, 50}, {0, -70}), 30);
    distance.alignment = engine::TextAnchor::MiddleCenter;
    distance.GetGameObject().SetActive(false);
    m_distance = distance.GetHandleAs<engine::Text>();
    auto& number = engine::UiFactory::MakeText(play, "DamageNumber", "",
                                               engine::UiPlacement::Center({300, 60}, {90, 60}), 40,
                                               glm::vec4(1.0f, 0.85f, 0.2f, 1.0f));
    number.alignment = engine::TextAnchor::MiddleLeft;
    m_damageNumber = number.GetHandleAs<engine::Text>();
    auto& bar = engine::UiFactory::MakeText(play, "WeaponBar", "",
                                            engine::UiPlacement::At({1.0f, 0.0f}, {-30, 30}, {1500, 50}), 26);
    bar.alignment = engine::TextAnchor::LowerRight;
    m_weaponBar = bar.GetHandleAs<engine::Text>();
}

void CombatHudView::Say(const std::string& line) const {
    if (m_say)
        m_say(line);
}

void CombatHudView::SetVisible(bool visible) {
    // While the scope is up the group stays hidden even if visibility is asked for; lowering the
    // scope turns it on again.
    if (engine::GameObject* group = m_playGroup.Get())
        group->SetActive(visible && !IsScopeShown());
}

// --- The weapon bar ------------------------------------------------------------------------------------

void CombatHudView::ClearWeaponBar() {
    m_entries.clear();
    // The selection is an index into the entries, so it is dropped along with them.
    m_selected = -1;
    RefreshBar(false);
}

void CombatHudView::AddWeaponEntry(WeaponEntity& weapon) {
    Entry entry;
    entry.weapon = weapon.GetHandleAs<WeaponEntity>();
    // The title is translated once, when the entry is added; a later change of language shows only
    // after the bar is filled again.
    entry.title = weapon.data ? LocalizationManager::Localize(weapon.data->title) : std::string();
    m_entries.push_back(std::move(entry));
    RefreshBar(false);
}

void CombatHudView::SelectWeaponEntry(int index) {
    m_selected = index;
    RefreshBar();
}

void CombatHudView::UnSelectWeaponEntry(int index) {
    // Only the current selection is cleared, so the order of calls does not matter: selecting 2
    // and then unselecting 1 leaves 2 selected.
    if (m_selected == index)
        m_selected = -1;
    RefreshBar(false);
}

void CombatHudView::UpdateAmmo(const WeaponEntity& weapon) {
    (void)weapon;
    // The whole bar is rebuilt from the entries, which read each weapon's current ammunition, so
    // the argument is not needed.
    RefreshBar();
}

void CombatHudView::ShowMaxAmmoAllWeaponEntry() {
    RefreshBar();
}

void CombatHudView::UpdateGrenadeAmmo(int grenades) {
    m_grenades = std::max(grenades, 0);
    RefreshBar();
}

// Entries are numbered from 1 while m_selected counts from 0. A knife, a selected rifle and two
// grenades read like "1 Knife   [2 Rifle 30/90]   Grenade 2", with the bracketed part in yellow.
std::string CombatHudView::WeaponBarText() const {
    std::string line;
    for (std::size_t i = 0; i < m_entries.size(); ++i) {
        const WeaponEntity* weapon = m_entries[i].weapon.Get();
        std::string item = fmt::format("{} {}", i + 1, RemoteText::Message(m_entries[i].title));
        // Melee weapons show no ammunition, and neither does an entry whose weapon is gone; such
        // an entry keeps its number and title, so the others do not shift.
        if (weapon != nullptr && weapon->data && weapon->data->type != WeaponData::WeaponType::Melee)
            item += weapon->data->unlimitAmmo
                        ? " \u221e"
                        : fmt::format(" {}/{}", weapon->GetAmmoInClip(), weapon->GetAmmoInReserve());
        if (static_cast<int>(i) == m_selected)
            item = "<color=yellow>[" + item + "]</color>";
        line += (line.empty() ? "" : "   ") + item;
    }
    line += fmt::format("   {} {}", LocalizationManager::Localize("Grenade"), m_grenades);
    return line;
}

void CombatHudView::RefreshBar(bool report) {
    const std::string line = WeaponBarText();
    if (engine::Text* bar = m_weaponBar.Get())
        bar->text = line;
    // m_lastBar is the last line reported, not the last one shown. A silent refresh leaves it
    // alone, so unselecting a weapon and selecting it again with the same ammunition reports
    // nothing.
    if (report && line != m_lastBar) {
        m_lastBar = line;
        Say("weapons: " + line);
    }
}

// --- Feedback ------------------------------------------------------------------------------------------

void CombatHudView::ShowHitMarker() {
    // Another hit moves the deadline on, so quick hits keep one marker lit instead of making it
    // blink.
    m_hitMarkerUntil = Now() + kHitMarkerSeconds;
    if (engine::Text* marker = m_hitMarker.Get())
        marker->GetGameObject().SetActive(true);
    if (AudioManager* audio = AudioManager::Instance())
        audio->PlayHitMarkerSound();
}

void CombatHudView::GetDamage(int damage, glm::vec3 attackerPosition) {
    (void)attackerPosition;
    // Only the deadline is set here; Update works out the flash's opacity from it.
    m_flashUntil = Now() + kDamageFlashSeconds;
    Say(fmt::format("hit for {}", damage));
}

void CombatHudView::ShowDamageNumber(const BaseCharacterEntity& victim, int damage) {
    m_numberUntil = Now() + kDamageNumberSeconds;
    // A new hit replaces the number on show and restarts its time; damage is not added up.
    if (engine::Text* number = m_damageNumber.Get())
        number->text = fmt::format("-{}", damage);
    Say(fmt::format("you hit {} for {}", RemoteText::Nick(victim.GetNick()), damage));
}

void CombatHudView::ClearDamage() {
    // A deadline of zero means idle, and Update then leaves the number alone, so its text has to
    // be cleared here.
    m_flashUntil = 0.0;
    m_numberUntil = 0.0;
    if (engine::Text* number = m_damageNumber.Get())
        number->text.clear();
    if (engine::UiImage* flash = m_damageFlash.Get())
        flash->color.a = 0.0f;
}

void CombatHudView::KickCrosshair(float force) {
    // The cap limits how long rapid fire is felt: at a decay of 30 per second a full kick of 30 is
    // gone in one second.
    m_kick = std::min(m_kick + force, kMaxKick);
}

void CombatHudView::SetCrosshairEnemy(bool enemy) {
    m_enemy = enemy;
    if (engine::Text* crosshair = m_crosshair.Get())
        crosshair->color = enemy ? kEnemyRed : kWhite;
}

void CombatHudView::SetTargetDistance(std::optional<float> metres) {
    engine::Text* label = m_distance.Get();
    if (label == nullptr)
        return;
    // Without a distance the label is hidden and its old text stays, to be overwritten before it
    // is next seen.
    label->GetGameObject().SetActive(metres.has_value());
    if (metres)
        label->text = fmt::format("{:.1f}m", *metres);
}

bool CombatHudView::IsScopeShown() const {
    const engine::UiImage* scope = m_scope.Get();
    return scope != nullptr && scope->GetGameObject().ActiveSelf();
}

void CombatHudView::ShowScope(bool shown, const engine::ResourceRef& scopeSprite) {
    engine::UiImage* scope = m_scope.Get();
    if (scope == nullptr)
        return;
    // Without a sprite name the scope keeps the texture it had.
    if (shown && !scopeSprite.name.empty())
        scope->SetTexture(engine::TextureCache::Load(scopeSprite.name));
    // Has to be read before SetActive changes the flag; it lets a repeated call with the same
    // state go unreported.
    const bool was = IsScopeShown();
    scope->GetGameObject().SetActive(shown);
    if (engine::GameObject* group = m_playGroup.Get())
        group->SetActive(!shown);
    if (was != shown)
        Say(shown ? "scope up" : "scope down");
}

void CombatHudView::Update() {
    const double now = Now();
    const float dt = engine::Time::Get().UnscaledDeltaTime();
    // The decay stops at zero, where the crosshair is back at its built size of 64; a full kick of
    // 30 draws it at 124.
    m_kick = std::max(0.0f, m_kick - kKickDecayPerSecond * dt);
    if (engine::Text* crosshair = m_crosshair.Get())
        crosshair->fontSize = 64.0f + m_kick * 2.0f;
    // Resetting the deadline makes the hiding happen once and not on every later frame.
    if (m_hitMarkerUntil > 0.0 && now > m_hitMarkerUntil) {
        m_hitMarkerUntil = 0.0;
        if (engine::Text* marker = m_hitMarker.Get())
            marker->GetGameObject().SetActive(false);
    }
    // Opacity falls in a straight line from 0.35 to zero: with 0.2 of the 0.4 seconds left it is
    // 0.175. It is set every frame, so this deadline needs no reset.
    if (engine::UiImage* flash = m_damageFlash.Get())
        flash->color.a =
            m_flashUntil > now ? static_cast<float>(0.35 * (m_flashUntil - now) / kDamageFlashSeconds) : 0.0f;
    if (m_numberUntil > 0.0 && now > m_numberUntil) {
        m_numberUntil = 0.0;
        if (engine::Text* number = m_damageNumber.Get())
            number->text.clear();
    }
}

} // namespace game
