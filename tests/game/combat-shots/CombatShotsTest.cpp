// Pictures of the fight in the Quarry arena, drawn by the GL renderer at 1280 x 720 and checked by
// their pixels: a fighter close up with the weapon in hand and the name plate over the head; a
// firefight with muzzle flashes and tracers along the lines of fire; a rocket's blast; a rag-doll
// lying on the floor. The pictures go to shots/combat-*.png in the build folder.
#include "CombatStage.h"
#include "ShotPixels.h"
#include "engine/core/GameObject.h"
#include "engine/physics/Ragdoll.h"
#include "engine/render/CharacterRig.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "game/characters/BaseCharacterEntity.h"
#include "game/data/WeaponData.h"
#include "game/weapons/ProjectileEntity.h"
#include "game/weapons/WeaponEntity.h"

#include <algorithm>
#include <cmath>
#include <glm/geometric.hpp>

using namespace combatshots;
using Part = engine::CharacterRig::Part;

namespace {

constexpr glm::vec3 kUp{0.0f, 1.0f, 0.0f};

// Weapons by slot (melee, pistol, assault rifle, sniper rifle, launcher), armour by slot (head,
// torso, hands, legs); an empty name leaves the slot empty.
const Loadout kRifleman{{"melee_combat_knife", "pistol_viper_p9", "ar_ranger"},
                        {"head_combat_helmet", "torso_kevlar_vest", "hand_tactical_gloves", "leg_knee_pads"},
                        2,
                        0,
                        1,
                        "Ben"};

glm::vec3 FeetOf(const game::BaseCharacterEntity& fighter) {
    return fighter.GetGameObject().GetTransform().Position();
}

engine::CharacterRig& RigOf(const game::BaseCharacterEntity& fighter) {
    return *fighter.GetGameObject().GetComponent<engine::CharacterRig>();
}

std::vector<engine::MeshRenderer*> BodyRenderersOf(const game::BaseCharacterEntity& fighter) {
    return RigOf(fighter).Renderers();
}

// The body and the armour: everything of the fighter but its weapons.
std::vector<engine::MeshRenderer*> FigureRenderersOf(const game::BaseCharacterEntity& fighter) {
    std::vector<engine::MeshRenderer*> figure = RenderersOf(fighter);
    std::vector<engine::MeshRenderer*> weapons;
    for (const auto& handle : fighter._weaponEntityList)
        if (const game::WeaponEntity* weapon = handle.Get())
            for (engine::MeshRenderer* renderer :
                 weapon->GetGameObject().GetComponentsInChildren<engine::MeshRenderer>(true))
                weapons.push_back(renderer);
    std::erase_if(figure, [&](engine::MeshRenderer* r) {
        return std::find(weapons.begin(), weapons.end(), r) != weapons.end();
    });
    return figure;
}

constexpr Part kBodyParts[] = {Part::Hips,          Part::Spine,        Part::Head,
                               Part::LeftUpperArm,  Part::LeftLowerArm, Part::RightUpperArm,
                               Part::RightLowerArm, Part::LeftUpperLeg, Part::LeftLowerLeg,
                               Part::RightUpperLeg, Part::RightLowerLeg};

class CombatShots : public CombatStage {
protected:
    struct Shot {
        const game::BaseCharacterEntity* from = nullptr;
        glm::vec3 start{0.0f};
        glm::vec3 direction{0.0f};
        engine::Handle<game::ProjectileEntity> projectile;
    };
    // A shot from the fighter's weapon in hand at `target`, as the launch call runs it on every peer.
    static Shot Fire(game::BaseCharacterEntity& from, glm::vec3 target) {
        Shot shot{&from, MuzzleOf(from), glm::normalize(target - MuzzleOf(from)), {}};
        const auto already = engine::FindObjectsOfType<game::ProjectileEntity>();
        from.LaunchProjectile(shot.start, shot.direction, from.GetSelectedWeaponData()->id, from.OwnerID());
        for (game::ProjectileEntity* p : engine::FindObjectsOfType<game::ProjectileEntity>())
            if (std::find(already.begin(), already.end(), p) == already.end() && p->IsFlying())
                shot.projectile = p->GetHandleAs<game::ProjectileEntity>();
        EXPECT_TRUE(shot.projectile) << from.Nick() << "'s shot is in flight";
        return shot;
    }
    // The world velocities of the fire of the muzzle flashes that stand at `muzzle`.
    static std::vector<glm::vec3> FlashFireAt(glm::vec3 muzzle) {
        std::vector<glm::vec3> velocities;
        for (const engine::ParticleSystem* system : engine::FindObjectsOfType<engine::ParticleSystem>())
            if (system->GetGameObject().GetName() == "Fire" &&
                glm::distance(system->GetTransform().Position(), muzzle) < 0.05f)
                for (const auto& particle : system->Particles())
                    velocities.push_back(system->SimulatesInWorld()
                                             ? particle.velocity
                                             : system->GetTransform().Rotation() * particle.velocity);
        return velocities;
    }
    // The velocities of the tracer's streaks riding on a bullet.
    static std::vector<glm::vec3> StreaksOf(const game::ProjectileEntity& bullet) {
        std::vector<glm::vec3> velocities;
        for (const engine::ParticleSystem* system :
             bullet.GetGameObject().GetComponentsInChildren<engine::ParticleSystem>())
            if (system->GetGameObject().GetName() == "Streak")
                for (const auto& particle : system->Particles())
                    velocities.push_back(particle.velocity);
        return velocities;
    }

    // Where the renderers' meshes fall on the picture: the corners of each mesh's own box, turned
    // with its object (tight for the box-built parts, unlike a box around the turned box).
    PixelBox ProjectedMeshes(const std::vector<engine::MeshRenderer*>& renderers) const {
        PixelBox box;
        for (const engine::MeshRenderer* renderer : renderers) {
            if (!renderer->IsActiveAndEnabled() || !renderer->GetMesh())
                continue;
            const engine::Bounds local = renderer->GetMesh()->LocalBounds();
            const glm::mat4 toWorld = renderer->GetTransform().LocalToWorld();
            for (int i = 0; i < 8; ++i) {
                const glm::vec4 corner((i & 1) ? local.max.x : local.min.x,
                                       (i & 2) ? local.max.y : local.min.y,
                                       (i & 4) ? local.max.z : local.min.z, 1.0f);
                const glm::vec2 p = OnScreen(glm::vec3(toWorld * corner));
                box.Add(static_cast<int>(std::lround(p.x)), static_cast<int>(std::lround(p.y)));
            }
        }
        return box;
    }
};

} // namespace

TEST_F(CombatShots, AFighterCloseUpHoldsItsWeaponAndShowsItsNamePlate) {
    game::BaseCharacterEntity& ben = AddFighter({20.0f, 4.5f}, {0.0f, 0.0f, 1.0f}, kRifleman);
    ASSERT_NE(ben.GetSelectedWeaponEntity(), nullptr);
    ASSERT_EQ(ben.GetSelectedWeaponData()->id, "ar_ranger");
    const glm::vec3 feet = FeetOf(ben);
    const glm::vec3 forward = ben.GetGameObject().GetTransform().Forward();
    const glm::vec3 right = glm::cross(kUp, forward);
    PlaceCamera(feet + forward * 2.1f + right * 1.0f + kUp * 1.45f, feet + kUp * 1.15f, 55.0f);

    const auto shot = Picture("combat-close-up", true);
    ASSERT_TRUE(shot);

    // The fighter, armour and all, is drawn where its body and armour stand.
    const auto figureless = PictureWithout("no-figure", FigureRenderersOf(ben));
    ASSERT_TRUE(figureless);
    const PixelMask figure(*figureless, *shot, Changed());
    const PixelBox expected = ProjectedMeshes(FigureRenderersOf(ben));
    ASSERT_GT(figure.Count(), 5000) << "the fighter is drawn";
    EXPECT_NEAR(figure.Box().minX, expected.minX, 10);
    EXPECT_NEAR(figure.Box().maxX, expected.maxX, 10);
    EXPECT_NEAR(figure.Box().minY, expected.minY, 10);
    EXPECT_NEAR(figure.Box().maxY, expected.maxY, 10);

    // Every armour piece is worn: drawn over the body, not beside it.
    std::vector<engine::MeshRenderer*> armour = FigureRenderersOf(ben);
    std::erase_if(armour, [&](engine::MeshRenderer* r) {
        const auto body = BodyRenderersOf(ben);
        return std::find(body.begin(), body.end(), r) != body.end();
    });
    ASSERT_GE(armour.size(), 6u) << "helmet, vest, two gloves, two knee pads";
    const auto bare = PictureWithout("no-armour", armour);
    ASSERT_TRUE(bare);
    const PixelMask worn(*bare, *shot, Changed());
    const PixelBox body = ProjectedMeshes(BodyRenderersOf(ben));
    EXPECT_GT(worn.Count(), 1500) << "the armour is drawn";
    // Helmets and greaves stand a few centimetres off the body's boxes, never a hand's breadth.
    const float margin = 0.1f * glm::distance(OnScreen(feet), OnScreen(feet + kUp));
    EXPECT_TRUE(
        body.Holds({static_cast<float>(worn.Box().minX), static_cast<float>(worn.Box().minY)}, margin) &&
        body.Holds({static_cast<float>(worn.Box().maxX), static_cast<float>(worn.Box().maxY)}, margin))
        << "the armour lies on the body";

    // The weapon is in the right hand, its muzzle ahead of the fighter.
    const auto unarmed = PictureWithout("no-weapon", WeaponRenderersOf(ben));
    ASSERT_TRUE(unarmed);
    const PixelMask weapon(*unarmed, *shot, Changed());
    const glm::vec3 hand = RigOf(ben).GetPart(Part::RightHand)->Position();
    EXPECT_GT(weapon.Count(), 800) << "the rifle is drawn";
    EXPECT_GT(weapon.CountNear(OnScreen(hand), 30.0f), 40) << "the rifle is drawn at the hand";
    EXPECT_GT(glm::dot(MuzzleOf(ben) - hand, forward), 0.4f) << "the barrel points forward";
    EXPECT_TRUE(weapon.Box().Holds(OnScreen(MuzzleOf(ben)), 6.0f)) << "the barrel reaches the muzzle";

    // The name plate: red letters of a readable size above the head.
    engine::GameObject* plate = ben.nickLabel.Get();
    ASSERT_NE(plate, nullptr);
    ASSERT_TRUE(plate->ActiveInHierarchy());
    const auto plateless = PictureWithout("no-plate", {}, {plate});
    ASSERT_TRUE(plateless);
    const PixelMask letters(*plateless, *shot, Changed());
    ASSERT_GT(letters.Count(), 80) << "the plate is drawn";
    const auto colours = letters.Colours(*shot);
    const auto red = std::count_if(colours.begin(), colours.end(),
                                   [](glm::u8vec4 p) { return p.r > p.g + 60 && p.r > p.b + 60; });
    EXPECT_GT(static_cast<double>(red) / static_cast<double>(colours.size()), 0.5) << "an enemy's red plate";
    EXPECT_LT(letters.Box().maxY, figure.Box().minY) << "over the head";
    EXPECT_NEAR(letters.Box().Centre().x, OnScreen(plate->GetTransform().Position()).x, 12.0f);
    EXPECT_GE(letters.Box().Height(), 14) << "tall enough to read";
    EXPECT_GT(letters.Box().Width(), letters.Box().Height()) << "a word, not a blot";
}

TEST_F(CombatShots, AFirefightShowsMuzzleFlashesAndTracersAlongEveryLineOfFire) {
    Loadout rifle = kRifleman;
    rifle.nick = "Ada";
    rifle.skinIndex = 2;
    Loadout pistol{
        {"melee_machete", "pistol_warden_45"}, {"head_field_cap", "torso_light_vest"}, 1, 1, 0, "Ben"};
    Loadout sniper{{"melee_combat_knife", "pistol_viper_p9", "ar_scout_carbine", "sr_longshot"},
                   {"head_tactical_helmet", "torso_plate_carrier", "", "leg_armored_greaves"},
                   3,
                   2,
                   1,
                   "Cleo"};
    const glm::vec2 adaAt{7.0f, 5.0f}, benAt{23.0f, 5.5f}, cleoAt{21.0f, 2.0f};
    game::BaseCharacterEntity& ada = AddFighter(adaAt, {1.0f, 0.0f, 0.0f}, rifle);
    game::BaseCharacterEntity& ben = AddFighter(benAt, {-1.0f, 0.0f, 0.0f}, pistol);
    game::BaseCharacterEntity& cleo =
        AddFighter(cleoAt, glm::vec3(adaAt.x - cleoAt.x, 0.0f, adaAt.y - cleoAt.y), sniper);
    const float ground = FeetOf(ada).y;
    PlaceCamera({15.0f, ground + 3.2f, 14.5f}, {15.0f, ground + 0.6f, 4.5f});
    const auto before = Picture("firefight-before", false);
    ASSERT_TRUE(before);

    // Ada fires first; a frame later Ben and Cleo answer, and the picture is the frame after that.
    Shot first = Fire(ada, FeetOf(ben) + kUp * 1.3f);
    Frames(1);
    ASSERT_TRUE(first.projectile);
    const glm::vec3 firstStep = first.projectile->GetGameObject().GetTransform().Position();
    const std::vector<Shot> answers = {Fire(ben, FeetOf(ada) + kUp * 1.55f),
                                       Fire(cleo, FeetOf(ada) + kUp * 1.2f)};
    const auto after = NextFrame("combat-firefight", true);
    ASSERT_TRUE(after);

    const PixelMask bright(*before, *after, Brightened(50, 170));
    std::vector<std::pair<glm::vec2, glm::vec2>> lines;
    std::vector<Shot> shots = answers;
    shots.push_back(first);
    for (const Shot& shot : shots) {
        SCOPED_TRACE(shot.from->Nick());
        const game::ProjectileEntity* bullet = shot.projectile.Get();
        ASSERT_NE(bullet, nullptr);
        ASSERT_TRUE(bullet->IsFlying()) << "still on its way";
        const glm::vec3 now = bullet->GetGameObject().GetTransform().Position();
        EXPECT_GT(glm::dot(now - shot.start, shot.direction), 3.0f) << "it flew along its line";
        // A fresh shot's streaks may run up to a frame's worth (2.4 m) ahead of the bullet.
        lines.emplace_back(OnScreen(shot.start), OnScreen(now + shot.direction * 2.6f));
        const auto streaks = StreaksOf(*bullet);
        ASSERT_FALSE(streaks.empty()) << "the tracer flies with the bullet";
        EXPECT_TRUE(std::all_of(streaks.begin(), streaks.end(), [&](glm::vec3 v) {
            return glm::dot(glm::normalize(v), shot.direction) > 0.95f;
        })) << "the streaks fly along the shot";
    }
    for (const Shot& shot : answers) {
        SCOPED_TRACE(shot.from->Nick());
        const glm::vec2 muzzle = OnScreen(shot.start);
        EXPECT_GE(bright.CountNear(muzzle, 16.0f), 20) << "a flash at the muzzle";
        const auto fire = FlashFireAt(shot.start);
        ASSERT_FALSE(fire.empty()) << "the flash's fire is burning";
        EXPECT_TRUE(std::all_of(fire.begin(), fire.end(), [&](glm::vec3 v) {
            return glm::dot(glm::normalize(v), shot.direction) > 0.9f;
        })) << "the flash blows out of the barrel, not back into the shooter";
    }
    // Ada's tracer: the streaks of the second frame, born along the way the bullet flew in it.
    const glm::vec3 now = first.projectile->GetGameObject().GetTransform().Position();
    // A thin line fading as it goes: lit up, if not to a flash's brightness.
    const PixelMask lit(*before, *after, Brightened(40, 70));
    EXPECT_GE(lit.CoverageAlong(OnScreen(firstStep + first.direction * 1.2f),
                                OnScreen(now - first.direction * 0.2f), 5.0f),
              0.7)
        << "a line of light behind the bullet";
    EXPECT_LT(bright.CountOutside(lines, 24.0f), bright.Count() / 20)
        << "nothing bright off the lines of fire";
}

TEST_F(CombatShots, ARocketBlastFlashesAndThrowsDebris) {
    Loadout rocketeer{{"melee_fire_axe", "pistol_viper_p9", "", "", "rl_bazooka"},
                      {"head_juggernaut_helm", "torso_juggernaut_armor", "hand_juggernaut_gauntlets",
                       "leg_juggernaut_greaves"},
                      2,
                      2,
                      3,
                      "Rex"};
    game::BaseCharacterEntity& rex = AddFighter({9.0f, 4.0f}, {1.0f, 0.0f, 0.0f}, rocketeer);
    ASSERT_EQ(rex.GetSelectedWeaponData()->type, game::WeaponData::WeaponType::RocketLauncher);
    const float ground = FeetOf(rex).y;
    const glm::vec3 aim{16.5f, ground, 4.5f};
    PlaceCamera({20.5f, ground + 1.4f, 1.8f}, {15.5f, ground + 1.0f, 5.5f});
    const auto before = Picture("explosion-before", false);
    ASSERT_TRUE(before);

    const glm::vec3 start = MuzzleOf(rex);
    rex.LaunchProjectile(start, glm::normalize(aim - start), rex.GetSelectedWeaponData()->id, rex.OwnerID());
    auto* rocket = engine::FindFirstObjectOfType<game::ProjectileEntity>();
    ASSERT_NE(rocket, nullptr);
    ASSERT_TRUE(rocket->IsFlying());
    const auto handle = rocket->GetHandleAs<game::ProjectileEntity>();
    ASSERT_TRUE(RunUntil([&] { return handle.Get() == nullptr || !handle->IsFlying(); }, 2.0));
    ASSERT_TRUE(handle);
    const glm::vec3 blast = handle->GetGameObject().GetTransform().Position();
    EXPECT_LT(glm::distance(blast, aim), 1.0f) << "it went off where it struck";
    const auto flash = NextFrame("combat-explosion", true);
    ASSERT_TRUE(flash);

    // The flash lights up the air over the blast, not a dome half sunk into the floor.
    const float metre = glm::distance(OnScreen(blast), OnScreen(blast + kUp));
    const PixelMask brighter(*before, *flash, Brightened(40, 150));
    const float radius = 0.6f * metre;
    EXPECT_GT(static_cast<float>(brighter.CountNear(OnScreen(blast + kUp * 1.2f), radius)),
              0.6f * 3.14159f * radius * radius)
        << "the shock flash fills the air over the blast";

    // A moment later the debris is up in the air, and it and the smoke darken the sky over the blast.
    Seconds(0.3);
    const auto debris = NextFrame("combat-explosion-debris", true);
    ASSERT_TRUE(debris);
    std::vector<glm::vec3> chunks;
    for (const engine::ParticleSystem* system : engine::FindObjectsOfType<engine::ParticleSystem>())
        if (system->GetGameObject().GetName() == "Debris")
            for (const auto& particle : system->Particles())
                chunks.push_back(particle.position);
    ASSERT_GT(chunks.size(), 5u) << "debris is thrown";
    float height = 0.0f;
    for (const glm::vec3& chunk : chunks)
        height += (chunk.y - ground) / static_cast<float>(chunks.size());
    EXPECT_GT(height, 0.6f) << "thrown up, not along or into the floor";
    const PixelMask darker(*before, *debris,
                           [](glm::u8vec4 a, glm::u8vec4 b) { return Luma(a) - Luma(b) >= 30; });
    int above = 0;
    for (const glm::vec3& chunk : chunks)
        above += chunk.y > ground + 1.5f && darker.AnyNear(OnScreen(chunk), 3.0f) ? 1 : 0;
    EXPECT_GT(above, 0) << "chunks high in the air are seen";
}

// The two cases below wait for changes outside this folder (see README.md): the first frame of a
// tracer is drawn only around its bullet, and a shot that strikes within its first physics step
// never shows a tracer at all.
TEST_F(CombatShots, ATracerReachesBackToTheMuzzleInItsFirstFrame) {
    Loadout rifle = kRifleman;
    rifle.nick = "Ada";
    game::BaseCharacterEntity& ada = AddFighter({7.0f, 5.0f}, {1.0f, 0.0f, 0.0f}, rifle);
    game::BaseCharacterEntity& ben = AddFighter({23.0f, 5.0f}, {-1.0f, 0.0f, 0.0f}, kRifleman);
    const float ground = FeetOf(ada).y;
    PlaceCamera({15.0f, ground + 3.2f, 14.5f}, {15.0f, ground + 0.6f, 4.5f});
    const auto before = Picture("first-frame-before", false);
    ASSERT_TRUE(before);
    const Shot shot = Fire(ada, FeetOf(ben) + kUp * 1.3f);
    const auto after = NextFrame("combat-tracer-first-frame", true);
    ASSERT_TRUE(after && shot.projectile && shot.projectile->IsFlying());
    const glm::vec3 now = shot.projectile->GetGameObject().GetTransform().Position();
    const PixelMask lit(*before, *after, Brightened(40, 70));
    // The streaks themselves fly on at their own speed, so those born at the muzzle are a couple of
    // metres out by the time the frame is drawn.
    EXPECT_GE(lit.CoverageAlong(OnScreen(shot.start + shot.direction * 2.0f),
                                OnScreen(now - shot.direction * 0.3f), 5.0f),
              0.7)
        << "the streaks of the first frame are born along the way the bullet flew, from the muzzle on";
}

TEST_F(CombatShots, AShotThatStrikesWithinOneStepStillDrawsItsTracer) {
    Loadout rifle = kRifleman;
    rifle.nick = "Ada";
    game::BaseCharacterEntity& ada = AddFighter({13.0f, 5.0f}, {1.0f, 0.0f, 0.0f}, rifle);
    game::BaseCharacterEntity& ben = AddFighter({17.5f, 5.0f}, {-1.0f, 0.0f, 0.0f}, kRifleman);
    const float ground = FeetOf(ada).y;
    PlaceCamera({15.2f, ground + 2.2f, 10.5f}, {15.2f, ground + 1.1f, 5.0f});
    const auto before = Picture("close-range-before", false);
    ASSERT_TRUE(before);
    const glm::vec3 chest = FeetOf(ben) + kUp * 1.3f;
    const Shot shot = Fire(ada, chest);
    const auto after = NextFrame("combat-close-range-shot", true);
    ASSERT_TRUE(after && shot.projectile);
    EXPECT_FALSE(shot.projectile->IsFlying()) << "the bullet struck Ben within its first step";
    const PixelMask lit(*before, *after, Brightened(40, 70));
    const float reach = glm::dot(chest - shot.start, shot.direction);
    EXPECT_GE(lit.CoverageAlong(OnScreen(shot.start + shot.direction * 0.6f),
                                OnScreen(shot.start + shot.direction * (reach - 0.5f)), 5.0f),
              0.5)
        << "a line of light from the muzzle to the hit";
}

TEST_F(CombatShots, AKilledFighterLiesOnTheFloorAsARagdoll) {
    game::BaseCharacterEntity& ben = AddFighter({22.0f, 5.0f}, {0.0f, 0.0f, 1.0f}, kRifleman);
    const float ground = FeetOf(ben).y;
    const float knee = RigOf(ben).GetPart(Part::LeftLowerLeg)->Position().y - ground;
    ASSERT_GT(knee, 0.3f);
    ASSERT_LT(knee, 0.7f);

    // The death as every peer runs it; its rag-doll call runs here at once.
    ben.Die(-1, false, glm::vec3(0.0f), false);
    engine::Ragdoll* doll = ben.Ragdoll();
    ASSERT_NE(doll, nullptr);
    ASSERT_TRUE(doll->IsSimulated()) << "the dead fighter falls as a rag-doll";
    ben.SetRigidbodyForce(glm::vec3(0.0f, 0.5f, 1.5f));
    EXPECT_TRUE(RunUntil([&] { return doll->IsAsleep(); }, 8.0)) << "the rag-doll comes to rest";

    for (Part part : kBodyParts) {
        const engine::Transform& transform = *RigOf(ben).GetPart(part);
        const engine::Bounds box = engine::CharacterRig::PartBox(part);
        float lowest = transform.TransformPoint(box.Center()).y;
        for (int i = 0; i < 8; ++i)
            lowest = std::min(
                lowest, transform
                            .TransformPoint({(i & 1) ? box.max.x : box.min.x, (i & 2) ? box.max.y : box.min.y,
                                             (i & 4) ? box.max.z : box.min.z})
                            .y);
        SCOPED_TRACE(std::string(engine::CharacterRig::PartName(part)));
        EXPECT_LT(transform.TransformPoint(box.Center()).y, ground + knee) << "below knee height";
        EXPECT_GT(lowest, ground - 0.04f) << "on the floor, not in it";
    }

    // Seen from knee height, looking level, the body lies wholly below the horizon.
    const glm::vec3 body = RigOf(ben).GetPart(Part::Spine)->Position();
    PlaceCamera({body.x + 2.4f, ground + knee, body.z + 2.4f}, {body.x, ground + knee, body.z});
    const auto shot = Picture("combat-ragdoll", true);
    ASSERT_TRUE(shot);
    const auto bodyless = PictureWithout("ragdoll-no-body", BodyRenderersOf(ben));
    ASSERT_TRUE(bodyless);
    const PixelMask drawn(*bodyless, *shot, Changed());
    EXPECT_GT(drawn.Count(), 1500) << "the body is drawn, not sunk into the floor";
    EXPECT_GE(drawn.Box().minY, kHeight / 2 - 1) << "nothing of it above knee height";
}
