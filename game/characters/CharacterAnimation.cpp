#include "game/characters/CharacterAnimation.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/render/Animator.h"
#include "engine/render/AnimatorController.h"
#include "engine/render/CharacterRig.h"
#include "engine/render/CharacterWalkCycle.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <functional>
#include <glm/geometric.hpp>
#include <glm/gtc/constants.hpp>
#include <glm/gtc/quaternion.hpp>
#include <glm/mat3x3.hpp>
#include <string>
#include <vector>

namespace game {

namespace {

// The clips are made here, from the rig's own measures: the legs and arms are placed by where the
// feet and hands should be (two-bone reaches), so the soles stay on the ground and the hands on
// the weapon whatever the timing.

using Part = engine::CharacterRig::Part;
using engine::CharacterRig;
constexpr std::size_t kPartCount = CharacterRig::kPartCount;
constexpr float kTwoPi = glm::two_pi<float>();

// ---------------------------------------------------------------------------------------------
// The rig.

// Each part's parent, in part order, as CharacterRig.h draws the tree (-1: the root).
constexpr std::array<int, kPartCount> kParent = {-1, 0, 1, 1, 3, 4, 1, 6, 7, 0, 9, 0, 11};

std::string PathOf(Part part) {
    std::string path;
    for (int i = static_cast<int>(part); i >= 0; i = kParent[static_cast<std::size_t>(i)]) {
        const std::string name(CharacterRig::PartName(static_cast<Part>(i)));
        path = path.empty() ? name : name + "/" + path;
    }
    return path;
}

std::size_t Index(Part part) {
    return static_cast<std::size_t>(part);
}

glm::vec3 Rest(Part part) {
    return CharacterRig::RestPosition(part);
}

float UpperArm() {
    return glm::length(Rest(Part::RightLowerArm));
}
float LowerArm() {
    return glm::length(Rest(Part::RightHand));
}
float UpperLeg() {
    return glm::length(Rest(Part::RightLowerLeg));
}
float LowerLeg() { // knee to sole
    return -CharacterRig::PartBox(Part::RightLowerLeg).min.y;
}
// Height of the upper legs' joints over the soles when standing.
float LegJointHeight() {
    return Rest(Part::Hips).y + Rest(Part::RightUpperLeg).y;
}

glm::quat Euler(glm::vec3 degrees) {
    return engine::Transform::EulerToQuat(degrees);
}

// The local pose of every part; identity rotations are the rest pose.
struct BodyPose {
    std::array<glm::quat, kPartCount> rotation;
    glm::vec3 hips = Rest(Part::Hips);

    BodyPose() { rotation.fill(glm::quat(1.0f, 0.0f, 0.0f, 0.0f)); }
    glm::quat& operator[](Part part) { return rotation[Index(part)]; }
    const glm::quat& operator[](Part part) const { return rotation[Index(part)]; }
};

// A frame from its x and y axes (orthonormal).
glm::quat Frame(const glm::vec3& x, const glm::vec3& y) {
    return glm::normalize(glm::quat_cast(glm::mat3(x, y, glm::cross(x, y))));
}

struct TwoBones {
    glm::quat upper; // both in the chain's parent space
    glm::quat lower;
};

// Turns a chain that hangs along -Y from `root` (bones of length a and b) so that its end reaches
// `target`, bending in the plane that holds `pole` (where the middle joint points). bendSign picks
// the bend: +1 swings the lower bone backwards as knees do, -1 forwards as elbows do.
TwoBones Reach(const glm::vec3& root, const glm::vec3& target, const glm::vec3& pole, float a, float b,
               float bendSign) {
    const glm::vec3 v = target - root;
    float d = glm::length(v);
    const glm::vec3 dir = d > 1e-5f ? v / d : glm::vec3(0.0f, -1.0f, 0.0f);
    d = std::clamp(d, std::abs(a - b) + 1e-3f, (a + b) * 0.999f);
    glm::vec3 n = pole - dir * glm::dot(pole, dir);
    if (glm::length(n) < 1e-5f)
        n = std::abs(dir.z) < 0.9f ? glm::cross(dir, glm::vec3(0, 0, 1))
                                   : glm::cross(dir, glm::vec3(1, 0, 0));
    n = glm::normalize(n);
    const float cosA = std::clamp((a * a + d * d - b * b) / (2.0f * a * d), -1.0f, 1.0f);
    const float sinA = std::sqrt(1.0f - cosA * cosA);
    const glm::vec3 middle = root + a * (cosA * dir + sinA * n);
    const glm::vec3 end = root + d * dir;
    const glm::vec3 x = bendSign * glm::normalize(glm::cross(n, dir));
    return {Frame(x, glm::normalize(root - middle)), Frame(x, glm::normalize(middle - end))};
}

// ---------------------------------------------------------------------------------------------
// Arms: where the hands are, in the spine's space (its joint at the origin).

struct ArmPose {
    glm::vec3 right;
    glm::vec3 rightAim{0.0f}; // Euler degrees of the right hand in the spine's space: +Z the weapon
    glm::vec3 rightPole;
    glm::vec3 left;
    glm::vec3 leftPole;
};

// The weapon held forward at chest height, the left hand under its fore end.
constexpr ArmPose kHold{
    {0.15f, 0.2f, 0.24f}, {0, 0, 0}, {1.0f, -0.6f, -0.3f}, {0.05f, 0.21f, 0.4f}, {-0.6f, -1.0f, 0.0f}};
// The weapon lowered in the right hand, pointing at the ground ahead; the left arm hangs.
constexpr ArmPose kLowered{
    {0.25f, -0.04f, 0.1f}, {60, 0, 0}, {1.0f, 0.0f, -0.6f}, {-0.27f, -0.1f, 0.05f}, {-0.3f, 0.0f, -1.0f}};

void PlaceArms(BodyPose& pose, const ArmPose& arms) {
    const float a = UpperArm();
    const float b = LowerArm();
    const TwoBones right = Reach(Rest(Part::RightUpperArm), arms.right, arms.rightPole, a, b, -1.0f);
    const TwoBones left = Reach(Rest(Part::LeftUpperArm), arms.left, arms.leftPole, a, b, -1.0f);
    pose[Part::RightUpperArm] = right.upper;
    pose[Part::RightLowerArm] = glm::inverse(right.upper) * right.lower;
    pose[Part::RightHand] = glm::inverse(right.lower) * Euler(arms.rightAim);
    pose[Part::LeftUpperArm] = left.upper;
    pose[Part::LeftLowerArm] = glm::inverse(left.upper) * left.lower;
}

ArmPose Offset(ArmPose arms, const glm::vec3& by) {
    arms.right += by;
    arms.left += by;
    return arms;
}

// ---------------------------------------------------------------------------------------------
// Legs: where the soles are, in the root's space (the ground at y = 0).

void PlaceLeg(BodyPose& pose, Part upper, Part lower, glm::vec3 sole) {
    const glm::quat hips = pose[Part::Hips];
    const glm::quat toHips = glm::inverse(hips);
    const glm::vec3 joint = Rest(upper);
    const glm::vec3 pole = toHips * glm::vec3(0.0f, 0.0f, 1.0f); // knees forward
    const engine::Bounds box = CharacterRig::PartBox(lower);
    // The foot is a rigid box (no ankle): where the leg tips it, a toe or heel would sink, so lift
    // the sole once by what sinks beyond a little (a heel raised pushing off, a toe raised landing).
    // Once only, and not for a small tip: each lift bends the knee, so tips the foot, further.
    TwoBones bones = Reach(joint, toHips * (sole - pose.hips), pole, UpperLeg(), LowerLeg(), 1.0f);
    const glm::quat world = hips * bones.lower;
    float lowest = 0.0f;
    for (float x : {box.min.x, box.max.x})
        for (float z : {box.min.z, box.max.z})
            lowest = std::min(lowest, (world * glm::vec3(x, 0.0f, z)).y);
    constexpr float kSink = 0.025f;
    if (sole.y + lowest < -kSink) {
        sole.y = -lowest - kSink;
        bones = Reach(joint, toHips * (sole - pose.hips), pole, UpperLeg(), LowerLeg(), 1.0f);
    }
    pose[upper] = bones.upper;
    pose[lower] = glm::inverse(bones.upper) * bones.lower;
}

void PlaceLegs(BodyPose& pose, const glm::vec3& leftSole, const glm::vec3& rightSole) {
    PlaceLeg(pose, Part::LeftUpperLeg, Part::LeftLowerLeg, leftSole);
    PlaceLeg(pose, Part::RightUpperLeg, Part::RightLowerLeg, rightSole);
}

// How far above standing the hips may ride for the leg to reach, nearly straight, a sole `lift`
// over the ground and `offset` (sideways, forwards) away from under its joint.
float ReachableHipsHeight(glm::vec2 offset, float lift) {
    const float reach = (UpperLeg() + LowerLeg()) * 0.985f;
    const float flat = std::min(glm::length(offset), reach * 0.95f);
    return std::sqrt(reach * reach - flat * flat) + lift - LegJointHeight();
}

// ---------------------------------------------------------------------------------------------
// Clips.

using PoseAt = std::function<BodyPose(float seconds)>;

std::vector<Part> BodyParts() {
    return {Part::Hips,         Part::Spine,         Part::Head,          Part::LeftUpperArm,
            Part::LeftLowerArm, Part::RightUpperArm, Part::RightLowerArm, Part::RightHand,
            Part::LeftUpperLeg, Part::LeftLowerLeg,  Part::RightUpperLeg, Part::RightLowerLeg};
}

std::vector<Part> UpperParts(bool spine) {
    std::vector<Part> parts = {Part::Head,          Part::LeftUpperArm,  Part::LeftLowerArm,
                               Part::RightUpperArm, Part::RightLowerArm, Part::RightHand};
    if (spine)
        parts.push_back(Part::Spine);
    return parts;
}

// Samples `at` into keys: `perSecond` keys a second (at least 2 in all) over [0, length].
std::shared_ptr<engine::AnimationClip> MakeClip(std::string_view name, float length, bool loop,
                                                const std::vector<Part>& parts, bool hipsPosition,
                                                const PoseAt& at, float perSecond = 30.0f) {
    auto clip = std::make_shared<engine::AnimationClip>();
    clip->name = std::string(name);
    clip->length = length;
    clip->loop = loop;
    const int keys = std::max(2, static_cast<int>(std::ceil(length * perSecond)) + 1);
    std::vector<BodyPose> poses;
    for (int k = 0; k < keys; ++k)
        poses.push_back(at(length * static_cast<float>(k) / static_cast<float>(keys - 1)));
    for (Part part : parts) {
        engine::AnimationTrack track;
        track.path = PathOf(part);
        for (int k = 0; k < keys; ++k) {
            const float t = length * static_cast<float>(k) / static_cast<float>(keys - 1);
            track.rotation.push_back(
                {t, engine::Transform::QuatToEuler(poses[static_cast<std::size_t>(k)][part])});
            if (part == Part::Hips && hipsPosition)
                track.position.push_back({t, poses[static_cast<std::size_t>(k)].hips});
        }
        clip->tracks.push_back(std::move(track));
    }
    return clip;
}

// The view's pitch taken up by the body, for the additive aim layer: two thirds by the spine, the
// rest by the shoulders (both arms together, so the hands stay on the weapon) and the neck. The
// weapon and the eyes turn by the whole of it.
std::shared_ptr<engine::AnimationClip> AimPitch(std::string_view name, float degrees) {
    auto clip = std::make_shared<engine::AnimationClip>();
    clip->name = std::string(name);
    clip->loop = true;
    const auto pitch = [&](Part part, float share) {
        clip->tracks.push_back({PathOf(part), {{0.0f, {degrees * share, 0.0f, 0.0f}}}, {}});
    };
    pitch(Part::Spine, 2.0f / 3.0f);
    pitch(Part::LeftUpperArm, 1.0f / 3.0f);
    pitch(Part::RightUpperArm, 1.0f / 3.0f);
    pitch(Part::Head, 1.0f / 3.0f);
    return clip;
}

// ---------------------------------------------------------------------------------------------
// Idle: breathing, with the stance the lobby asks for.

std::shared_ptr<engine::AnimationClip> IdleClip(std::string_view name, int variant) {
    constexpr float kLength = 3.0f;
    return MakeClip(name, kLength, true, BodyParts(), true, [variant](float t) {
        const float breath = std::sin(kTwoPi * t / kLength);
        BodyPose pose;
        pose.hips.y -= 0.004f + 0.002f * breath;
        glm::vec3 spine{-1.2f * breath, 0.0f, 0.0f};
        ArmPose arms = kHold;
        glm::vec3 leftSole{-0.12f, 0.0f, 0.04f};
        glm::vec3 rightSole{0.12f, 0.0f, -0.03f};
        if (variant == 1) {
            arms = kLowered;
            leftSole = {-0.13f, 0.0f, 0.02f};
            rightSole = {0.13f, 0.0f, 0.0f};
        } else if (variant == 2) {
            // Looking around, the weight shifting from foot to foot.
            pose.hips.x += 0.025f * std::sin(kTwoPi * t / kLength + 0.8f);
            pose[Part::Head] = Euler({4.0f, 30.0f * breath, 0.0f});
            spine.y = 6.0f * breath;
        }
        pose[Part::Spine] = Euler(spine);
        PlaceArms(pose, arms);
        PlaceLegs(pose, leftSole, rightSole);
        return pose;
    });
}

// ---------------------------------------------------------------------------------------------
// Walk and run: each sole rests on the ground moving back at the clip's speed for `stance` of the
// cycle, then swings forward lifted; the hips ride as high as the legs allow.

struct Gait {
    float speed;  // m/s the clip is made for
    float cycle;  // seconds of two steps
    float stance; // share of the cycle each foot is on the ground
    float lift;   // metres the swinging foot rises
    float hips;   // height of the hips over a foot in mid-stance, relative to standing
    float bob;    // their rise from there to the middle of the stride
    float sway;   // degrees the chest rolls toward the supporting leg
    float lean;   // degrees the pelvis tips forward
    float width;  // each sole's distance from the middle
};

constexpr Gait kWalk{CharacterAnimation::kWalkSpeed, 0.6f, 0.52f, 0.11f, -0.02f, 0.0f, 2.0f, 0.0f, 0.1f};
constexpr Gait kRun{CharacterAnimation::kRunSpeed, 0.56f, 0.22f, 0.3f, -0.04f, 0.035f, 3.0f, 6.0f, 0.09f};

// A gait part of the way from the walk to the run. Blending two clips mixes their poses at the same
// point of the cycle; far-apart gaits (a foot down in one, already up in the other) would slide.
Gait Toward(float f) {
    const auto mix = [f](float a, float b) { return a + (b - a) * f; };
    return {mix(kWalk.speed, kRun.speed), mix(kWalk.cycle, kRun.cycle), mix(kWalk.stance, kRun.stance),
            mix(kWalk.lift, kRun.lift),   mix(kWalk.hips, kRun.hips),   mix(kWalk.bob, kRun.bob),
            mix(kWalk.sway, kRun.sway),   mix(kWalk.lean, kRun.lean),   mix(kWalk.width, kRun.width)};
}

// The sole of a foot at `phase` (0 = touching down) of its own cycle, relative to the hips' spot:
// (forwards, up). On the ground it moves back at the clip's speed; in the air it swings forward,
// leaving and meeting the ground at that same speed, so it neither skids on landing nor on lifting.
glm::vec2 SoleAt(const Gait& g, float phase) {
    const float travel = g.speed * g.cycle * g.stance; // ground covered while the foot is down
    if (phase < g.stance)
        return {travel * (0.5f - phase / g.stance), 0.0f};
    const float s = (phase - g.stance) / (1.0f - g.stance);
    const float pace = -g.speed * g.cycle * (1.0f - g.stance); // d(forwards)/ds at both ends
    const float s2 = s * s;
    const float s3 = s2 * s;
    const float forwards = (2.0f * s3 - 3.0f * s2 + 1.0f) * (-0.5f * travel) +
                           (-2.0f * s3 + 3.0f * s2) * 0.5f * travel + (2.0f * s3 - 3.0f * s2 + s) * pace;
    return {forwards, g.lift * std::pow(std::max(0.0f, std::sin(glm::pi<float>() * s)), 1.5f)};
}

std::shared_ptr<engine::AnimationClip> GaitClip(std::string_view name, const Gait& g) {
    return MakeClip(name, g.cycle, true, BodyParts(), true, [g](float t) {
        const float u = t / g.cycle;
        const float left = u - std::floor(u);
        const float right = left + 0.5f - std::floor(left + 0.5f);
        const glm::vec2 l = SoleAt(g, left);
        const glm::vec2 r = SoleAt(g, right);
        BodyPose pose;
        // Rising by `bob` from each foot's middle of stance to the middle of the stride, never higher
        // than both legs reach.
        const float side = g.width + Rest(Part::LeftUpperLeg).x;
        float height = g.hips + g.bob * 0.5f * (1.0f - std::cos(2.0f * kTwoPi * (u - g.stance * 0.5f)));
        height = std::min(height, ReachableHipsHeight({side, l.x}, l.y));
        height = std::min(height, ReachableHipsHeight({side, r.x}, r.y));
        pose.hips.y += height;
        pose[Part::Hips] = Euler({g.lean, 0.0f, 0.0f});
        // The chest stays upright and square to the view: the weapon keeps pointing ahead.
        pose[Part::Spine] =
            Euler({-g.lean + 0.8f * std::cos(2.0f * kTwoPi * u), 0.0f, g.sway * std::cos(kTwoPi * u)});
        PlaceArms(pose, Offset(kHold, {0.0f, 0.006f * std::cos(2.0f * kTwoPi * u), 0.0f}));
        PlaceLegs(pose, {-g.width, l.y, l.x}, {g.width, r.y, r.x});
        return pose;
    });
}

// ---------------------------------------------------------------------------------------------
// Jump and fall: the legs tuck up under the body.

std::shared_ptr<engine::AnimationClip> JumpClip() {
    constexpr float kLength = 0.45f;
    return MakeClip(CharacterAnimation::kJump, kLength, false, BodyParts(), true, [](float t) {
        const float tuck = glm::smoothstep(0.05f, 0.3f, t);
        BodyPose pose;
        pose.hips.y -= 0.02f * (1.0f - tuck);
        pose[Part::Spine] = Euler({3.0f * tuck, 0.0f, 0.0f});
        PlaceArms(pose, Offset(kHold, {0.0f, 0.03f * tuck, 0.0f}));
        const float lift = 0.42f * tuck;
        PlaceLegs(pose, {-0.11f, lift, 0.04f * tuck}, {0.11f, lift * 0.85f, -0.02f * tuck});
        return pose;
    });
}

std::shared_ptr<engine::AnimationClip> FallClip() {
    constexpr float kLength = 0.8f;
    return MakeClip(CharacterAnimation::kFall, kLength, true, BodyParts(), true, [](float t) {
        const float s = std::sin(kTwoPi * t / kLength);
        BodyPose pose;
        pose[Part::Spine] = Euler({2.0f, 0.0f, 0.0f});
        PlaceArms(pose, Offset(kHold, {0.0f, 0.02f + 0.01f * s, 0.0f}));
        PlaceLegs(pose, {-0.11f, 0.24f + 0.04f * s, 0.06f - 0.04f * s},
                  {0.11f, 0.24f - 0.04f * s, 0.06f + 0.04f * s});
        return pose;
    });
}

// ---------------------------------------------------------------------------------------------
// Upper-body moves, made of key poses joined by smooth curves.

struct UpperKey {
    float time;
    ArmPose arms;
    glm::vec3 spine{0.0f}; // Euler degrees (used by clips that turn the chest)
    glm::vec3 head{0.0f};
};

glm::vec3 CatmullRom(const glm::vec3& p0, const glm::vec3& p1, const glm::vec3& p2, const glm::vec3& p3,
                     float s) {
    const float s2 = s * s;
    const float s3 = s2 * s;
    return 0.5f * (2.0f * p1 + (p2 - p0) * s + (2.0f * p0 - 5.0f * p1 + 4.0f * p2 - p3) * s2 +
                   (3.0f * p1 - p0 - 3.0f * p2 + p3) * s3);
}

UpperKey Between(const std::vector<UpperKey>& keys, float t) {
    std::size_t i = 0;
    while (i + 2 < keys.size() && t >= keys[i + 1].time)
        ++i;
    const UpperKey& k1 = keys[i];
    const UpperKey& k2 = keys[i + 1];
    const UpperKey& k0 = keys[i > 0 ? i - 1 : i];
    const UpperKey& k3 = keys[i + 2 < keys.size() ? i + 2 : i + 1];
    const float span = k2.time - k1.time;
    const float s = span > 0.0f ? std::clamp((t - k1.time) / span, 0.0f, 1.0f) : 1.0f;
    const auto curve = [&](auto field) { return CatmullRom(field(k0), field(k1), field(k2), field(k3), s); };
    UpperKey out{t, {}};
    out.arms.right = curve([](const UpperKey& k) { return k.arms.right; });
    out.arms.rightAim = curve([](const UpperKey& k) { return k.arms.rightAim; });
    out.arms.rightPole = curve([](const UpperKey& k) { return k.arms.rightPole; });
    out.arms.left = curve([](const UpperKey& k) { return k.arms.left; });
    out.arms.leftPole = curve([](const UpperKey& k) { return k.arms.leftPole; });
    out.spine = curve([](const UpperKey& k) { return k.spine; });
    out.head = curve([](const UpperKey& k) { return k.head; });
    return out;
}

std::shared_ptr<engine::AnimationClip> UpperClip(std::string_view name, float length, bool spine,
                                                 std::vector<UpperKey> keys) {
    return MakeClip(name, length, false, UpperParts(spine), false, [keys = std::move(keys)](float t) {
        const UpperKey k = Between(keys, t);
        BodyPose pose;
        pose[Part::Spine] = Euler(k.spine);
        pose[Part::Head] = Euler(k.head);
        PlaceArms(pose, k.arms);
        return pose;
    });
}

ArmPose With(ArmPose arms, const glm::vec3& right, const glm::vec3& rightAim, const glm::vec3& left) {
    arms.right = right;
    arms.rightAim = rightAim;
    arms.left = left;
    return arms;
}

std::shared_ptr<engine::AnimationClip> FireClip() {
    // The muzzle kicks up and the weapon back into the shoulder, then settles.
    const ArmPose kick = With(kHold, {0.15f, 0.225f, 0.195f}, {-8, 0, 0}, {0.05f, 0.24f, 0.36f});
    return UpperClip(CharacterAnimation::kFireStay, CharacterAnimation::kFireLength, false,
                     {{0.0f, kHold}, {0.035f, kick}, {0.15f, kHold}});
}

std::shared_ptr<engine::AnimationClip> ReloadClip() {
    // The weapon tips over; the left hand takes the magazine out, down to the belt, back in, gives
    // it a push and returns to the fore end.
    const glm::vec3 right{0.13f, 0.16f, 0.24f};
    const glm::vec3 tipped{-10, 0, 35};
    const ArmPose atWell = With(kHold, right, tipped, {0.1f, 0.07f, 0.3f});
    const ArmPose atBelt = With(kHold, right, tipped, {-0.1f, -0.02f, 0.17f});
    const ArmPose push = With(kHold, right, tipped, {0.1f, 0.12f, 0.3f});
    const ArmPose back = With(kHold, {0.14f, 0.19f, 0.24f}, {-4, 0, 10}, {0.07f, 0.2f, 0.3f});
    const glm::vec3 look{18, 0, 0};
    return UpperClip(CharacterAnimation::kReload, CharacterAnimation::kReloadLength, false,
                     {{0.0f, kHold},
                      {0.25f, atWell, {}, look},
                      {0.5f, atBelt, {}, look},
                      {0.8f, atWell, {}, look},
                      {1.0f, push, {}, look},
                      {1.15f, back, {}, {8, 0, 0}},
                      {1.4f, kHold}});
}

std::shared_ptr<engine::AnimationClip> ChangeWeaponClip() {
    // Both arms drop (the old weapon put away), then the new one comes up.
    return UpperClip(CharacterAnimation::kChangeWeapon, CharacterAnimation::kChangeWeaponLength, false,
                     {{0.0f, kHold}, {0.2f, kLowered}, {0.3f, kLowered}, {0.5f, kHold}});
}

std::shared_ptr<engine::AnimationClip> MeleeClip() {
    // The right arm draws back past the ear and strikes forward and across; the left hand guards.
    ArmPose windUp = With(kHold, {0.34f, 0.5f, -0.06f}, {-50, 30, 0}, {-0.04f, 0.26f, 0.28f});
    windUp.rightPole = {1.0f, 0.2f, -0.6f};
    windUp.leftPole = {-1.0f, -0.8f, 0.0f};
    ArmPose strike = With(kHold, {-0.02f, 0.26f, 0.48f}, {20, -35, 0}, {-0.06f, 0.24f, 0.26f});
    strike.rightPole = {1.0f, -0.5f, 0.0f};
    strike.leftPole = {-1.0f, -0.8f, 0.0f};
    return UpperClip(
        CharacterAnimation::kMeleeAttack, CharacterAnimation::kMeleeLength, true,
        {{0.0f, kHold}, {0.16f, windUp, {-4, 18, 0}}, {0.28f, strike, {6, -14, 0}}, {0.5f, kHold}});
}

std::shared_ptr<engine::AnimationClip> ThrowClip() {
    // The weapon drops to the right side; the left hand pulls the pin at the chest, winds up behind
    // the head and throws forward over the shoulder, following through.
    const glm::vec3 low{0.25f, -0.03f, 0.11f};
    const glm::vec3 lowAim{55, 0, 0};
    ArmPose pin = With(kLowered, low, lowAim, {-0.05f, 0.28f, 0.22f});
    pin.leftPole = {-1.0f, -0.6f, 0.0f};
    ArmPose windUp = With(kLowered, low, lowAim, {-0.42f, 0.68f, -0.14f});
    windUp.leftPole = {-1.0f, 0.2f, 0.5f};
    ArmPose release = With(kLowered, low, lowAim, {-0.24f, 0.66f, 0.44f});
    release.leftPole = {-1.0f, -0.4f, 0.0f};
    ArmPose follow = With(kLowered, low, lowAim, {0.0f, 0.18f, 0.4f});
    follow.leftPole = {-1.0f, -0.8f, 0.0f};
    return UpperClip(CharacterAnimation::kThrowGrenade, CharacterAnimation::kThrowLength, true,
                     {{0.0f, kHold},
                      {0.15f, pin},
                      {0.4f, windUp, {-8, -25, 0}},
                      {0.58f, release, {8, 20, 0}},
                      {0.72f, follow, {6, 10, 0}},
                      {0.9f, kHold}});
}

// ---------------------------------------------------------------------------------------------
// The controller.

using engine::AnimatorCondition;
using engine::AnimatorParameterType;
using Mode = AnimatorCondition::Mode;

constexpr float kStartMoving = 0.35f; // m/s: idle to locomotion above, back below kStopMoving
constexpr float kStopMoving = 0.25f;

engine::AnimatorState BlendState(std::string_view name, std::string_view parameter,
                                 std::vector<engine::AnimatorBlendMotion> motions) {
    engine::AnimatorState state;
    state.name = std::string(name);
    state.blendParameter = std::string(parameter);
    state.motions = std::move(motions);
    return state;
}

engine::AnimatorLayer BaseLayer() {
    using C = CharacterAnimation;
    engine::AnimatorLayer layer;
    layer.name = "Base";
    layer.defaultState = std::string(C::kIdle);
    layer.states.push_back(BlendState(C::kIdle, C::kIdleIndex,
                                      {{IdleClip("IdleHandUp", 0), 0.0f},
                                       {IdleClip("IdleHandDown", 1), 1.0f},
                                       {IdleClip("IdleLookAround", 2), 2.0f}}));
    // The walk, two gaits between and the run. Each clip plays at its own pace at the speed it was
    // made for, and in proportion to Speed elsewhere, so a foot on the ground moves back as fast as
    // the body goes forward.
    engine::AnimatorState locomotion = BlendState(C::kLocomotion, C::kSpeed, {});
    locomotion.speedParameter = std::string(C::kSpeed);
    constexpr int kGaits = 4;
    for (int i = 0; i < kGaits; ++i) {
        const float f = static_cast<float>(i) / (kGaits - 1);
        const Gait g = Toward(f);
        const std::string name = i == 0 ? "Walk" : i == kGaits - 1 ? "Run" : "Stride" + std::to_string(i);
        locomotion.motions.push_back({GaitClip(name, g), g.speed, 1.0f / g.speed});
    }
    layer.states.push_back(std::move(locomotion));
    layer.states.push_back({std::string(C::kJump), JumpClip()});
    layer.states.push_back({std::string(C::kFall), FallClip()});

    const std::string idle(C::kIdle), move(C::kLocomotion), jump(C::kJump), fall(C::kFall);
    const AnimatorCondition grounded{std::string(C::kIsGrounded), Mode::If};
    const AnimatorCondition still{std::string(C::kSpeed), Mode::Less, kStopMoving};
    layer.transitions = {
        {"", jump, {{jump, Mode::If}}, false, 1.0f, 0.08f},
        // Landing: not before the take-off is under way.
        {jump, idle, {grounded, still}, true, 0.3f, 0.12f},
        {jump, move, {grounded}, true, 0.3f, 0.12f},
        {jump, fall, {}, true, 1.0f, 0.2f},
        {fall, idle, {grounded, still}, false, 1.0f, 0.12f},
        {fall, move, {grounded}, false, 1.0f, 0.12f},
        {idle, move, {{std::string(C::kSpeed), Mode::Greater, kStartMoving}}, false, 1.0f, 0.2f},
        {move, idle, {still}, false, 1.0f, 0.25f},
    };
    return layer;
}

engine::AnimatorLayer UpperBodyLayer() {
    using C = CharacterAnimation;
    engine::AnimatorLayer layer;
    layer.name = "UpperBody";
    layer.defaultState = std::string(C::kEmpty);
    layer.mask = {PathOf(Part::Spine)};
    layer.states = {
        {std::string(C::kEmpty), nullptr},           {std::string(C::kFireStay), FireClip()},
        {std::string(C::kReload), ReloadClip()},     {std::string(C::kChangeWeapon), ChangeWeaponClip()},
        {std::string(C::kMeleeAttack), MeleeClip()}, {std::string(C::kThrowGrenade), ThrowClip()}};
    const std::string empty(C::kEmpty);
    for (std::string_view oneShot :
         {C::kFireStay, C::kReload, C::kChangeWeapon, C::kMeleeAttack, C::kThrowGrenade})
        layer.transitions.push_back(
            {std::string(oneShot), empty, {}, true, 1.0f, oneShot == C::kFireStay ? 0.05f : 0.1f});
    return layer;
}

engine::AnimatorLayer AimLayer() {
    engine::AnimatorLayer layer;
    layer.name = "Aim";
    layer.additive = true;
    layer.states.push_back(BlendState("Aim", CharacterAnimation::kSpineBlend,
                                      {{AimPitch("LookUp", -45.0f), 0.0f},
                                       {AimPitch("LookAhead", 0.0f), 0.5f},
                                       {AimPitch("LookDown", 45.0f), 1.0f}}));
    return layer;
}

std::shared_ptr<const engine::AnimatorController> MakeController() {
    using C = CharacterAnimation;
    auto controller = std::make_shared<engine::AnimatorController>();
    controller->parameters = {{std::string(C::kSpeed), AnimatorParameterType::Float, 0.0f},
                              {std::string(C::kIsGrounded), AnimatorParameterType::Bool, 1.0f},
                              {std::string(C::kJump), AnimatorParameterType::Trigger, 0.0f},
                              {std::string(C::kSpineBlend), AnimatorParameterType::Float, 0.5f},
                              {std::string(C::kIdleIndex), AnimatorParameterType::Int, 0.0f}};
    controller->layers = {BaseLayer(), UpperBodyLayer(), AimLayer()};
    return controller;
}

} // namespace

std::shared_ptr<const engine::AnimatorController> CharacterAnimation::Controller() {
    static const std::shared_ptr<const engine::AnimatorController> shared = MakeController();
    return shared;
}

float CharacterAnimation::SpineBlendFor(float pitchDegrees) {
    if (!std::isfinite(pitchDegrees))
        return 0.5f;
    return std::clamp((45.0f - pitchDegrees) / 90.0f, 0.0f, 1.0f);
}

engine::Animator& CharacterAnimation::Build(engine::GameObject& root) {
    if (root.GetComponent<CharacterRig>() == nullptr)
        engine::log::Warning("characters", "{}: no character rig to animate", root.GetName());
    if (auto* walk = root.GetComponent<engine::CharacterWalkCycle>())
        walk->SetEnabled(false);
    engine::Animator* animator = root.GetComponent<engine::Animator>();
    if (animator == nullptr)
        animator = &root.AddComponent<engine::Animator>();
    animator->SetController(Controller());
    animator->Advance(0.0f);
    return *animator;
}

} // namespace game
