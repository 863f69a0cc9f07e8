#pragma once
// The fight's part of the match interface: the crosshair (kicked out by shots, red over an enemy,
// the distance to one out of reach beneath it), the hit marker, the flash of damage taken and the
// numbers of damage dealt, the weapon bar with the ammunition and the grenade, and the sniper
// scope, which hides the bar and the crosshair while it is up.

#include "engine/core/Component.h"
#include "engine/core/FieldVisitor.h"
#include "engine/core/Handle.h"

#include <functional>
#include <glm/vec3.hpp>
#include <optional>
#include <string>
#include <vector>

namespace engine {
class GameObject;
class Text;
class Transform;
class UiImage;
} // namespace engine

namespace game {

class BaseCharacterEntity;
class WeaponEntity;

class CombatHudView : public engine::Component {
public:
    static constexpr float kKickDecayPerSecond = 30.0f;
    static constexpr float kMaxKick = 30.0f;
    static constexpr double kHitMarkerSeconds = 0.15;
    static constexpr double kDamageFlashSeconds = 0.4;
    static constexpr double kDamageNumberSeconds = 0.8;

    // Builds the pieces under `canvas`; `say` reports events as plain lines.
    void Build(engine::Transform& canvas, std::function<void(const std::string&)> say);

    void ClearWeaponBar();
    void AddWeaponEntry(WeaponEntity& weapon);
    void SelectWeaponEntry(int index);
    void UnSelectWeaponEntry(int index);
    void UpdateAmmo(const WeaponEntity& weapon);
    void ShowMaxAmmoAllWeaponEntry();
    void UpdateGrenadeAmmo(int grenades);
    void ShowHitMarker();
    void GetDamage(int damage, glm::vec3 attackerPosition);
    void ShowDamageNumber(const BaseCharacterEntity& victim, int damage);
    void ClearDamage();
    void KickCrosshair(float force);
    void SetCrosshairEnemy(bool enemy);
    void SetTargetDistance(std::optional<float> metres);
    void ShowScope(bool shown, const engine::ResourceRef& scopeSprite);
    // Shown with the play view, hidden under the menus.
    void SetVisible(bool visible);

    // What the bar shows (tests read it).
    std::string WeaponBarText() const;
    bool IsScopeShown() const;
    bool IsCrosshairEnemy() const { return m_enemy; }
    float CrosshairKick() const { return m_kick; }

    std::string_view TypeName() const override { return "CombatHudView"; }

protected:
    void Update() override;

private:
    struct Entry {
        engine::Handle<WeaponEntity> weapon;
        std::string title;
    };
    // Reports the bar when it changed and `report` (a selection or a change of ammunition).
    void RefreshBar(bool report = true);
    void Say(const std::string& line) const;

    std::function<void(const std::string&)> m_say;
    engine::Handle<engine::GameObject> m_playGroup; // everything the scope hides
    engine::Handle<engine::Text> m_crosshair;
    engine::Handle<engine::Text> m_distance;
    engine::Handle<engine::Text> m_hitMarker;
    engine::Handle<engine::Text> m_damageNumber;
    engine::Handle<engine::Text> m_weaponBar;
    engine::Handle<engine::UiImage> m_damageFlash;
    engine::Handle<engine::UiImage> m_scope;
    std::vector<Entry> m_entries;
    int m_selected = -1;
    int m_grenades = 0;
    bool m_enemy = false;
    float m_kick = 0.0f;
    double m_hitMarkerUntil = 0.0;
    double m_flashUntil = 0.0;
    double m_numberUntil = 0.0;
    std::string m_lastBar;
};

} // namespace game
