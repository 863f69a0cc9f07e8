#pragma once
// What the local player feels of a fight, over the whole screen: a red flash whose strength follows
// the damage taken (1.0 per 100 damage, fading at _multiply per second; hits add up), floating
// "-{0}" numbers over the characters the player hits (pooled under "DamageText", back after 0.7 s;
// off screen while behind the camera), and arrows toward whoever hit the player (pooled under
// "DamageDirectionIndicator", 1.5 s), which sit on a circle of radius 0.35 x the screen height
// around its centre and turn as the camera turns.
//
//   DamageViewUI& damage = DamageViewUI::Build(playView);   // full-screen, with its templates
//   damage.GetDamage(25);
//   damage.IndicateDamageDirection(attackerPosition);
//   damage.ShowDamageOnPosition(victimHead, 25);
//
// Placement uses the main camera (engine::Camera::Main()) and the local character: `character`
// when set, else the room's MatchHud character. Main thread only.

#include "engine/core/Component.h"
#include "engine/core/FieldVisitor.h"
#include "engine/core/Handle.h"
#include "engine/core/Routine.h"

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace engine {
class GameObject;
class Transform;
class UiImage;
} // namespace engine

namespace game {

class DamageViewUI : public engine::Component {
public:
    static constexpr std::string_view kDamageTextPool = "DamageText";
    static constexpr std::string_view kIndicatorPool = "DamageDirectionIndicator";
    static constexpr float kDamageTextSeconds = 0.7f;
    static constexpr float kIndicatorSeconds = 1.5f;
    static constexpr float kIndicatorRadius = 0.35f; // of the screen height

    // A full-screen view under `parent` (stretched over it) with the flash, the two templates
    // (inactive children) and a few of each parked in the pool.
    static DamageViewUI& Build(engine::Transform& parent);

    engine::Handle<engine::GameObject> damageDirectionIndicatorPrefab;
    engine::Handle<engine::GameObject> damageTextPrefab;
    float _multiply = 0.5f;
    // A scene transform AttackFromPosition points at.
    engine::Handle<engine::GameObject> transformOfAttacker;
    // The local character; empty: MatchHud::Current()->Character().
    engine::Handle<engine::GameObject> character;

    // The red flash.
    void GetDamage(float value);
    void ResetDamage();
    float FlashStrength() const { return _damage; }
    float FlashAlpha() const;

    // A number over a world position (the local player hit someone).
    void ShowDamageOnPosition(glm::vec3 position, int damage);
    // An arrow toward the attacker (the local player was hit).
    void IndicateDamageDirection(glm::vec3 enemyPosition);
    void AttackFromPosition();
    void DeactivateAllIndicators();

    // Where an arrow goes for an enemy at `signedAngle` degrees from the camera's horizontal
    // forward (counter-clockwise, so positive is to the left), on a screen of `screen` pixels;
    // points in screen pixels from the bottom-left corner.
    struct IndicatorPlacement {
        glm::vec2 edgePoint{0.0f};
        glm::vec2 position{0.0f};
        float rotation = 0.0f; // degrees about the screen normal, counter-clockwise
    };
    static IndicatorPlacement PlaceIndicator(float signedAngle, glm::vec2 screen);
    // The signed angle in degrees from one direction to another, counter-clockwise positive.
    static float SignedAngle(glm::vec2 from, glm::vec2 to);

    // What is on screen (tests read it).
    const std::vector<engine::Handle<engine::GameObject>>& DamageTexts() const { return _damageTextList; }
    std::vector<engine::GameObject*> Indicators() const;

    void DeclareFields(engine::FieldVisitor& v) override;

protected:
    void Start() override;
    void Update() override;
    void LateUpdate() override;

private:
    struct Indicator {
        engine::Handle<engine::GameObject> object;
        glm::vec3 enemyPosition{0.0f};
        float timer = 0.0f;
    };

    engine::Routine AlphaColor();
    void SetFlashAlpha(float alpha);
    engine::GameObject* TakeFromPool(std::string_view pool, const engine::Handle<engine::GameObject>& prefab,
                                     glm::vec2 anchoredPosition);
    void ControllIndicator(engine::GameObject& indicator, glm::vec3 enemyPosition);
    void ReturnIndicator(engine::GameObject& indicator);
    // Screen pixels per unit of the view's canvas, and the screen size in pixels.
    float ScaleFactor() const;
    glm::vec2 ScreenSize() const;
    void SetScreenPosition(engine::GameObject& object, glm::vec2 screenPixels) const;
    const engine::Transform* LocalCharacter() const;

    std::vector<Indicator> _damageDirectionIndicatorList;
    std::vector<engine::Handle<engine::GameObject>> _damageTextList;
    std::unordered_map<engine::Handle<engine::GameObject>, glm::vec3> _damageTextPosList;
    engine::Handle<engine::UiImage> _image;
    float _damage = 0.0f;
    unsigned char _alpha = 0;
    engine::RoutineHandle _alphaColor;
};

} // namespace game
