#pragma once
// The fighters' animation: one controller, shared by every character, that moves the box rig
// (engine::CharacterRig) as the game drives it.
//
// Parameters: "Speed" (ground speed, m/s), "isGrounded", "Jump" (trigger), "SpineBlend" (the view's
// pitch: 0 looks 45 degrees up, 0.5 level, 1 45 degrees down; see SpineBlendFor) and "IdleIndex"
// (the lobby's idles: 0 weapon up, 1 weapon down, 2 looking around).
//
// Layers:
//   0 "Base"      whole body: "Idle" (breathing, by IdleIndex), "Locomotion" (walk and run blended
//                 by Speed, the cycle paced so the feet keep to the ground), "Jump" and "Fall"
//                 (legs tucked, back to Idle or Locomotion on landing).
//   1 "UpperBody" spine, arms, hands and head only: "Empty" (the base shows through), "Fire (Stay)",
//                 "Reload" (one cycle; the game may hold it at a normalised time), "changeWeapon",
//                 "Melee Attack", "Throw Grenade"; each one-shot returns to "Empty" at its end.
//   2 "Aim"       additive: bends the body with SpineBlend, two thirds in the spine and the rest at
//                 the shoulders and the neck, so the weapon and the eyes turn by the whole pitch.
//
// The arms hold the weapon forward at chest height in every state but the weapon change, the
// throw and the lowered idle. While they do, the right hand's +Z points where the character looks
// and its +Y up: a weapon model made facing +Z sits in "RightHand" with no rotation of its own.

#include <memory>
#include <string_view>

namespace engine {
class Animator;
class AnimatorController;
class GameObject;
} // namespace engine

namespace game {

class CharacterAnimation {
public:
    // Parameters.
    static constexpr std::string_view kSpeed = "Speed";
    static constexpr std::string_view kIsGrounded = "isGrounded";
    static constexpr std::string_view kJump = "Jump"; // the trigger, and the base state it starts
    static constexpr std::string_view kSpineBlend = "SpineBlend";
    static constexpr std::string_view kIdleIndex = "IdleIndex";

    // Layers.
    static constexpr int kBaseLayer = 0;
    static constexpr int kUpperBodyLayer = 1;
    static constexpr int kAimLayer = 2;

    // Base states.
    static constexpr std::string_view kIdle = "Idle";
    static constexpr std::string_view kLocomotion = "Locomotion";
    static constexpr std::string_view kFall = "Fall";

    // Upper-body states.
    static constexpr std::string_view kEmpty = "Empty";
    static constexpr std::string_view kFireStay = "Fire (Stay)";
    static constexpr std::string_view kReload = "Reload";
    static constexpr std::string_view kChangeWeapon = "changeWeapon";
    static constexpr std::string_view kMeleeAttack = "Melee Attack";
    static constexpr std::string_view kThrowGrenade = "Throw Grenade";

    // Seconds of one pass.
    static constexpr float kFireLength = 0.15f;
    static constexpr float kReloadLength = 1.4f;
    static constexpr float kChangeWeaponLength = 0.5f;
    static constexpr float kMeleeLength = 0.5f;
    static constexpr float kThrowLength = 0.9f;

    // Ground speeds (m/s) at which the walk and the run play alone; between them they blend.
    static constexpr float kWalkSpeed = 2.0f;
    static constexpr float kRunSpeed = 5.0f;

    // Adds an Animator to the character's root (or takes the one it has), gives it the shared
    // controller and poses the rig at once. A CharacterWalkCycle on the root is switched off: the
    // animator moves the limbs now. Without a CharacterRig on the root the animator poses nothing
    // (a warning says so).
    static engine::Animator& Build(engine::GameObject& root);

    // The controller every character shares (built on first use).
    static std::shared_ptr<const engine::AnimatorController> Controller();

    // "SpineBlend" for a view pitch in degrees (positive up): clamp((45 - pitch) / 90, 0, 1).
    static float SpineBlendFor(float pitchDegrees);
};

} // namespace game
