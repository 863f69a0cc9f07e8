// Projectiles in flight: where and when they end, shots from inside a wall, hits on the shooter's
// own body, which peer turns a contact into damage, a launch without a direction, and the pools
// that make every shot after the first few out of parked objects.
#include "../characters/FightWorld.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"
#include "game/blocks/BlockArena.h"
#include "game/data/GameSettings.h"
#include "game/pickups/ArenaHazards.h"
#include "game/weapons/ProjectileLauncher.h"

#include <cmath>
#include <limits>
#include <set>

using namespace fighttest;

namespace {

// Puts real projectiles into a simulated fight and checks where they stop, who gets hurt and what
// returns to the pool. A test arms our player with Hold, which can also tune the weapon's record,
// so it has to come before the launch helpers that read the weapon in hand. Launch goes through
// the player's own launch call, while LaunchAs fills in the projectile's data itself and can name
// another owner. The test then steps the clock with Frames, RunUntil or RunSeconds and reads the
// result from the same projectile object, even after it has been parked.
class ProjectileTest : public FightWorld {
protected:
    void SetUp() override {
        FightWorld::SetUp();
        Place(*Me(), glm::vec3(0.0f), 0.0f);
        // The settings object is shared by the whole process and some tests switch sniper mode on.
        // The old value is kept here and put back in TearDown, which GoogleTest also runs after a
        // failed ASSERT, so the change can't leak into the next test.
        sniperMode_ = game::GameSettings::Instance().isSniperMode;
    }
    void TearDown() override {
        game::GameSettings::Instance().isSniperMode = sniperMode_;
        FightWorld::TearDown();
    }

    // Our player's launch call for the weapon in hand; the projectile it put in flight.
    game::ProjectileEntity* Launch(glm::vec3 start, glm::vec3 direction) {
        // Remembers which projectiles are in flight, not which exist, because a shot may reuse a
        // parked object. With one bullet parked and none flying, this set is empty, and the same
        // bullet is recognised as the new one once it flies.
        std::set<const game::ProjectileEntity*> before;
        for (const game::ProjectileEntity* p : engine::FindObjectsOfType<game::ProjectileEntity>())
            if (p->IsFlying())
                before.insert(p);
        Me()->SpawnProjectileRPC(start, direction, Me()->GetSelectedWeaponData()->id, LocalId());
        for (game::ProjectileEntity* p : engine::FindObjectsOfType<game::ProjectileEntity>())
            if (p->IsFlying() && !before.contains(p))
                return p;
        // ADD_FAILURE marks the test as failed but does not stop it, so callers that use the
        // result check it for null first.
        ADD_FAILURE() << "nothing was launched";
        return nullptr;
    }
    // A projectile of the weapon in hand launched by hand, with the owner it names.
    game::ProjectileEntity* LaunchAs(int ownerId, glm::vec3 start, glm::vec3 direction) {
        const auto& record = Me()->GetSelectedWeaponEntity()->data;
        engine::GameObject* object = game::ProjectileLauncher::TakeProjectile(record->id, *record, start);
        if (object == nullptr) {
            ADD_FAILURE() << "no projectile object for " << record->id;
            return nullptr;
        }
        // Parked projectiles are inactive, so the object is switched on before Shoot starts the
        // flight.
        object->SetActive(true);
        auto* projectile = object->GetComponent<game::ProjectileEntity>();
        game::ProjectileEntityData data;
        data.weaponId = record->id;
        data.startPoint = start;
        // This is the stretch flown without gravity, not the range: a bullet with 15 here still
        // flies on, falling, to a wall almost 60 units away.
        data.maxDistance = record->GetNoPhysicDistance();
        data.direction = direction;
        data.weaponData = record;
        data.ownerId = ownerId;
        // Both owner fields get the same id, so the shot has one owner whichever of the two is
        // asked.
        data.projectileOwnerId = ownerId;
        projectile->Shoot(data);
        return projectile;
    }
    // Full strength is 100 health plus 100 armor, so a loss in either shows: 100 and 90 add up to
    // 190 and count as hurt. A test that reuses a target has to set both back to 100 first.
    static bool Hurt(const game::BaseCharacterEntity& c) { return c.health + c.armor < 200; }
    // The middle of a character's torso, and a point 1.5 units in front of it.
    static glm::vec3 Chest(const game::BaseCharacterEntity& c) {
        // Stays null if the character has no torso part; the character's own position then stands
        // in for the chest.
        const game::BodyPart* spine = nullptr;
        for (const auto& handle : c.bodyParts)
            if (handle && handle->bodyType == game::BodyPartType::Torso)
                spine = handle.Get(); // the last torso part: the chest
        return spine != nullptr ? PartCentre(*spine) : c.GetGameObject().GetTransform().Position();
    }

    // Adds up the objects of the loaded scenes. The pool test compares two such totals, so an
    // extra instance of whatever kind, projectile or effect, shows up.
    static std::size_t CountObjects(engine::Engine& engine) {
        std::size_t count = 0;
        engine.Scenes().ForEachLoadedScene([&](engine::Scene& scene) { count += scene.Objects().size(); });
        return count;
    }

    bool sniperMode_ = false;
};

TEST_F(ProjectileTest, ABulletEndsBelowTheLowestHeight) {
    ASSERT_NE(Hold("ar_scout_carbine"), nullptr);
    game::ProjectileEntity* bullet = Launch({50.0f, -30.0f, 0.0f}, {0.0f, -1.0f, 0.0f});
    ASSERT_NE(bullet, nullptr);
    ASSERT_TRUE(RunUntil([&] { return !bullet->IsFlying(); }, 1.0));
    // Parking leaves the transform where the flight ended, so the end point can still be read
    // afterwards. Many tests here depend on that.
    const float y = bullet->GetGameObject().GetTransform().Position().y;
    EXPECT_LT(y, game::ProjectileEntity::kLowestHeight);
    // The height is checked step by step, so the bullet ends somewhat below the limit. The 7 units
    // leave room for the distance covered in one step.
    EXPECT_GT(y, game::ProjectileEntity::kLowestHeight - 7.0f) << "at the first step below";
    EXPECT_LT(bullet->CrossedDistance(), 20.0f);
    EXPECT_FALSE(bullet->GetGameObject().ActiveSelf()) << "parked again";
}

TEST_F(ProjectileTest, ABulletFliesStraightForItsWeaponsDistanceThenFalls) {
    ASSERT_NE(Hold("ar_scout_carbine",
                   [](game::WeaponData& r) {
                       // At 100 units per second the straight 20 units last 0.2 s, and the 40
                       // units after them, up to the loop's end, about 0.4 s in which to fall.
                       r.speed = 100;
                       r.SetDistance(20);
                   }),
              nullptr);
    game::ProjectileEntity* bullet = Launch({0.0f, 50.0f, 0.0f}, {0.0f, 0.0f, 1.0f});
    ASSERT_NE(bullet, nullptr);
    float lowestStraight = 50.0f;
    // Stops at 60 units, since nothing is placed in the way to end the flight.
    while (bullet->IsFlying() && bullet->CrossedDistance() < 60.0f) {
        Frames(1);
        const glm::vec3 at = bullet->GetGameObject().GetTransform().Position();
        // Positions past 20 units are left out, because there the bullet may already be falling.
        if (bullet->CrossedDistance() <= 20.0f)
            lowestStraight = std::min(lowestStraight, at.y);
    }
    EXPECT_NEAR(lowestStraight, 50.0f, 1e-3f) << "no gravity within the weapon's distance";
    EXPECT_LT(bullet->GetGameObject().GetTransform().Position().y, 49.5f) << "falling after it";
}

TEST_F(ProjectileTest, ABulletWithoutABodyFliesFallsAndEndsAsOneWithABody) {
    ASSERT_NE(Hold("ar_scout_carbine",
                   [](game::WeaponData& r) {
                       r.speed = 80;
                       r.SetDistance(15);
                   }),
              nullptr);
    Wall({0.0f, 20.0f, 60.0f}, {20.0f, 40.0f, 1.0f}); // where both end, well after they start falling
    // The template's bullet flies without a body or a collider; its twin beside it carries both,
    // as bullets used to.
    game::ProjectileEntity* plain = LaunchAs(LocalId(), {0.0f, 10.0f, 0.0f}, {0.0f, 0.0f, 1.0f});
    ASSERT_NE(plain, nullptr);
    // Without a body there is nothing for the physics engine to move, so the fall seen below comes
    // from the projectile's own code.
    EXPECT_EQ(plain->GetGameObject().GetComponent<engine::Rigidbody>(), nullptr);
    EXPECT_EQ(plain->GetGameObject().GetComponent<engine::SphereCollider>(), nullptr);
    EXPECT_FLOAT_EQ(plain->Radius(), 0.05f) << "the template's radius";

    engine::GameObject& twinObject = *engine::CreateGameObject("BodiedBullet").Get();
    auto& body = twinObject.AddComponent<engine::Rigidbody>();
    body.SetMass(0.05f);
    // The projectile's code already makes it fall; gravity on the body would pull the twin down a
    // second time.
    body.SetUseGravity(false);
    auto& sphere = twinObject.AddComponent<engine::SphereCollider>();
    sphere.SetRadius(0.05f);
    sphere.SetIsTrigger(true);
    // Added after the body and the collider, so both are already there when the projectile
    // component arrives.
    auto& twin = twinObject.AddComponent<game::ProjectileEntity>();
    // Keeps the two flights 4 units apart while both still meet the wall, which reaches from x =
    // -10 to 10. The offset is taken off again before positions are compared.
    const glm::vec3 beside(4.0f, 0.0f, 0.0f);
    const auto& record = Me()->GetSelectedWeaponEntity()->data;
    // The same values LaunchAs would fill in. They are repeated because LaunchAs takes the
    // template's projectile, which has no body.
    game::ProjectileEntityData data;
    data.weaponId = record->id;
    data.startPoint = glm::vec3(0.0f, 10.0f, 0.0f) + beside;
    data.maxDistance = record->GetNoPhysicDistance();
    data.direction = {0.0f, 0.0f, 1.0f};
    data.weaponData = record;
    data.ownerId = data.projectileOwnerId = LocalId();
    twin.Shoot(data);

    int steps = 0;
    float lowest = 10.0f;
    // The limit of 200 steps keeps a flight that does not end from hanging the test; the check for
    // a parked bullet at the end would then fail.
    while ((plain->IsFlying() || twin.IsFlying()) && steps < 200) {
        Frames(1);
        ++steps;
        // Stops the test at the first difference, since comparing a parked bullet with a flying
        // one would only add misleading failures.
        ASSERT_EQ(plain->IsFlying(), twin.IsFlying()) << "they end in the same step (" << steps << ")";
        const glm::vec3 a = plain->GetGameObject().GetTransform().Position();
        const glm::vec3 b = twinObject.GetTransform().Position() - beside;
        EXPECT_NEAR(glm::distance(a, b), 0.0f, 1e-3f) << "step " << steps;
        EXPECT_NEAR(plain->CrossedDistance(), twin.CrossedDistance(), 1e-3f);
        lowest = std::min(lowest, a.y);
    }
    EXPECT_LT(lowest, 9.0f) << "it fell after its straight 15 units";
    // The wall is 1 unit thick and centred at z = 60, so its near face is at 59.5. The bullet
    // rests kContactLift in front of that face.
    EXPECT_NEAR(plain->GetGameObject().GetTransform().Position().z,
                59.5f - game::ProjectileEntity::kContactLift, 0.05f)
        << "it ended at the wall, lifted out of it";
    EXPECT_FALSE(plain->GetGameObject().ActiveSelf()) << "parked again";
}

TEST_F(ProjectileTest, AGrenadeLeavesTurnedUpByItsThrowAngle) {
    ASSERT_NE(Hold("ar_scout_carbine"), nullptr);
    Me()->LaunchGrenade({0.0f, 1.5f, 0.5f}, {0.0f, 0.0f, 1.0f}, "grenade_data_f1");
    game::ProjectileEntity* grenade = nullptr;
    // Nothing else has been fired in this test, so the projectile found in flight is the grenade.
    for (game::ProjectileEntity* p : engine::FindObjectsOfType<game::ProjectileEntity>())
        if (p->IsFlying())
            grenade = p;
    ASSERT_NE(grenade, nullptr);
    const glm::vec3 d = glm::normalize(grenade->Direction());
    const auto grenadeRecord = game::GameDataBase::Instance().GetGrenade();
    ASSERT_NE(grenadeRecord, nullptr);
    // The throw was level, so the whole upward slope comes from the throw angle. For a unit vector
    // the arcsine of y is that slope: a y of 0.5 would mean 30 degrees.
    EXPECT_NEAR(glm::degrees(std::asin(d.y)), grenadeRecord->projectile->throwAngle, 0.01f);
    EXPECT_NEAR(d.x, 0.0f, 1e-5f) << "the same heading";
    // It falls from the start.
    Frames(6);
    // Compares the height gained with that of a straight line along the launch direction. With a
    // d.y of 0.5 and 4 units flown, the line would be 2 units up and the grenade has to be lower.
    EXPECT_LT(grenade->GetGameObject().GetTransform().Position().y - 1.5f,
              grenade->CrossedDistance() * d.y - 1e-3f);
}

TEST_F(ProjectileTest, ARocketThatHitsNothingExplodesAfter500Units) {
    ASSERT_NE(Hold("rl_bazooka",
                   [](game::WeaponData& r) {
                       r.speed = 50;
                       r.SetDistance(1000); // no gravity on the way
                       // The projectile record is held through a shared pointer, so a copy is
                       // changed and swapped in. Writing to the original would change it for
                       // whoever else holds it.
                       auto record = std::make_shared<game::ProjectileData>(*r.projectile);
                       // 500 units at 50 units per second take 10 s. A lifetime of 100 s makes
                       // sure that the distance ends the flight and not the clock.
                       record->lifeTime = 100.0f;
                       r.projectile = record;
                   }),
              nullptr);
    // Someone stands just past where 500 units end, on the line of flight.
    game::PlayerCharacterEntity* waiting = SpawnOther(7, {0.0f, 0.0f, 503.0f});
    ASSERT_NE(waiting, nullptr);
    const double start = Now();
    game::ProjectileEntity* rocket = Launch({0.0f, 1.0f, 1.0f}, {0.0f, 0.0f, 1.0f});
    ASSERT_NE(rocket, nullptr);
    ASSERT_TRUE(RunUntil([&] { return !rocket->IsFlying(); }, 12.0));
    EXPECT_GT(rocket->CrossedDistance(), 500.0f);
    // Distance is checked in steps too, so the rocket may overshoot by about a unit, which is what
    // it covers in 0.02 s.
    EXPECT_LE(rocket->CrossedDistance(), 501.01f);
    EXPECT_NEAR(Now() - start, 10.0, 0.1);
    const glm::vec3 end = rocket->GetGameObject().GetTransform().Position();
    EXPECT_GT(end.z, 498.0f);
    EXPECT_LT(end.z, 501.5f);
    Frames(2);
    EXPECT_TRUE(Hurt(*waiting)) << "the blast at the end of the flight";
    EXPECT_FALSE(Hurt(*Me()));
}

TEST_F(ProjectileTest, ARocketEndsAtItsLifetime) {
    ASSERT_NE(Hold("rl_bazooka",
                   [](game::WeaponData& r) {
                       r.speed = 20;
                       r.SetDistance(1000);
                       auto record = std::make_shared<game::ProjectileData>(*r.projectile);
                       // At 20 units per second 1.5 s is 30 units, far short of the 500 at which a
                       // rocket would end anyway.
                       record->lifeTime = 1.5f;
                       r.projectile = record;
                   }),
              nullptr);
    const double start = Now();
    game::ProjectileEntity* rocket = Launch({0.0f, 3.0f, 2.0f}, {0.0f, 1.0f, 0.0f});
    ASSERT_NE(rocket, nullptr);
    // Brackets the end of the flight: still flying at 1.45 s, gone no more than about 0.1 s later.
    ASSERT_TRUE(RunUntil([&] { return Now() >= start + 1.45; }));
    EXPECT_TRUE(rocket->IsFlying());
    ASSERT_TRUE(RunUntil([&] { return !rocket->IsFlying(); }, 0.1));
    EXPECT_NEAR(rocket->CrossedDistance(), 30.0f, 1.0f);
}

TEST_F(ProjectileTest, AShotFromInsideAWallEndsAtTheNextPhysicsStep) {
    game::GameSettings::Instance().isSniperMode = true; // no spread: the shot goes where we look
    game::PlayerCharacterEntity* target = SpawnOther(7, {0.0f, 0.0f, 4.0f});
    ASSERT_NE(target, nullptr);
    game::WeaponEntity* rifle = Hold("ar_scout_carbine");
    ASSERT_NE(rifle, nullptr);
    LookAt(Chest(*target));

    // In the open the bullet reaches the target.
    Me()->OnClickAttack();
    // This first shot is the control. Without it, an unhurt target behind the wall could just as
    // well mean poor aim.
    ASSERT_TRUE(RunUntil([] { return Flying() == 0; }, 1.0));
    Frames(2);
    ASSERT_TRUE(Hurt(*target)) << "the shot is aimed at the target";
    target->health = target->armor = 100;

    // With the muzzle inside a wall it ends where it starts and hurts nobody.
    engine::GameObject& wall = Wall(rifle->Muzzle().GetTransform().Position(), glm::vec3(0.3f));
    Frames(2);
    // Waits out the delay between shots; otherwise the next attack would be ignored and nothing
    // would be launched.
    RunSeconds(rifle->data->fireRate);
    game::ProjectileEntity* bullet = nullptr;
    const int flying = Flying();
    Me()->OnClickAttack();
    // The bullet is still in flight right after the attack call, even with the muzzle in the wall.
    // It takes a physics step to end it.
    ASSERT_EQ(Flying(), flying + 1);
    for (game::ProjectileEntity* p : engine::FindObjectsOfType<game::ProjectileEntity>())
        if (p->IsFlying())
            bullet = p;
    ASSERT_NE(bullet, nullptr);
    // Lifetime() is a moment on the game clock, unlike the record's lifeTime, which is a length in
    // seconds. A value no later than now means the flight is due to end.
    EXPECT_LE(bullet->Lifetime(), Now()) << "its lifetime is now";
    ASSERT_TRUE(RunUntil([&] { return !bullet->IsFlying(); }, 0.03)) << "one physics step";
    EXPECT_LT(bullet->CrossedDistance(), 7.0f);
    Frames(2);
    EXPECT_FALSE(Hurt(*target));
    engine::Destroy(wall);
}

TEST_F(ProjectileTest, ARocketFromInsideAWallExplodesWhereItIs) {
    game::GameSettings::Instance().isSniperMode = true;
    // The two targets bracket the blast: one 2.5 units away that it has to reach, one at 30 units
    // that it must not.
    game::PlayerCharacterEntity* near = SpawnOther(7, {0.0f, 0.0f, 2.5f});
    game::PlayerCharacterEntity* far = SpawnOther(8, {0.0f, 0.0f, 30.0f});
    ASSERT_TRUE(near && far);
    game::WeaponEntity* launcher = Hold("rl_bazooka");
    ASSERT_NE(launcher, nullptr);
    LookAt(Chest(*far));
    Wall(launcher->Muzzle().GetTransform().Position(), glm::vec3(0.3f));
    Frames(2);
    Me()->OnClickAttack();
    ASSERT_TRUE(RunUntil([] { return Flying() == 0; }, 0.03)) << "one physics step";
    Frames(2);
    EXPECT_TRUE(Hurt(*near)) << "within the blast of the muzzle";
    EXPECT_TRUE(Hurt(*Me())) << "the blast hurts the one who fired too";
    EXPECT_FALSE(Hurt(*far));
}

TEST_F(ProjectileTest, ADetonatingRocketGoesOffAtTheWallNotOnTheShooter) {
    ASSERT_NE(Hold("rl_bazooka"), nullptr);
    Wall({0.0f, 1.5f, 12.0f}, {6.0f, 3.0f, 0.5f});
    Frames(2);
    // Launched from inside our own chest, toward the wall.
    game::ProjectileEntity* rocket = Launch(Chest(*Me()), {0.0f, 0.0f, 1.0f});
    ASSERT_NE(rocket, nullptr);
    ASSERT_TRUE(RunUntil([&] { return !rocket->IsFlying(); }, 2.0));
    // The wall's near face is at z = 11.75 and we stand at 0, so an end past 11 shows that the
    // rocket left our body without going off.
    EXPECT_GT(rocket->GetGameObject().GetTransform().Position().z, 11.0f);
    Frames(2);
    EXPECT_FALSE(Hurt(*Me()));
}

TEST_F(ProjectileTest, ADetonatingRocketFliesThroughTheArenasTriggerVolumes) {
    ASSERT_NE(Hold("rl_bazooka"), nullptr);
    // A health pick-up, a death zone and a water zone on the way to a wall: none of them is a
    // surface, none sets the rocket off.
    game::BlockArena arena;
    arena.pickUps.push_back({game::BlockArena::PickUpType::HEALTH, {0.0f, 0.0f, 5.0f}, 10.0f});
    arena.deathZones.push_back({{-1.0f, 0.5f, 8.0f}, {1.0f, 1.5f, 9.0f}});
    arena.waterZones.push_back({{-1.0f, 0.0f, 11.0f}, {1.0f, 1.5f, 12.0f}});
    game::ArenaHazards::Place(arena);
    // Placed behind the three volumes, which end at z = 12. Its near face is at 19.75, so a rocket
    // that ends past 19 has crossed them all.
    Wall({0.0f, 1.5f, 20.0f}, {6.0f, 3.0f, 0.5f});
    Frames(2);
    game::ProjectileEntity* rocket = Launch({0.0f, 1.0f, 1.5f}, {0.0f, 0.0f, 1.0f});
    ASSERT_NE(rocket, nullptr);
    ASSERT_TRUE(RunUntil([&] { return !rocket->IsFlying(); }, 2.0));
    EXPECT_GT(rocket->GetGameObject().GetTransform().Position().z, 19.0f) << "it went off at the wall";
}

TEST_F(ProjectileTest, ABulletDoesNoDamageOnTheShootersOwnBody) {
    ASSERT_NE(Hold("ar_scout_carbine"), nullptr);
    const glm::vec3 chest = Chest(*Me());
    // Our own shot through our own body.
    Launch(chest - glm::vec3(0.0f, 0.0f, 1.5f), {0.0f, 0.0f, 1.0f});
    // The first shot has to be over before the second starts, so that the checks below cover both.
    ASSERT_TRUE(RunUntil([] { return Flying() == 0; }, 3.0));
    // A shot in our name that strikes our body (nothing told it whose body to fly through).
    game::ProjectileEntity* own =
        LaunchAs(LocalId(), chest + glm::vec3(0.0f, 0.0f, 1.5f), {0.0f, 0.0f, -1.0f});
    ASSERT_NE(own, nullptr);
    ASSERT_TRUE(RunUntil([&] { return !own->IsFlying(); }, 1.0));
    EXPECT_LT(own->GetGameObject().GetTransform().Position().z, 1.5f) << "it struck us";
    Frames(2);
    EXPECT_EQ(Me()->health, 100);
    EXPECT_EQ(Me()->armor, 100);
}

TEST_F(ProjectileTest, OnlyTheShootersPeerOrTheHostForABotTurnsAHitIntoDamage) {
    constexpr int kBot = 1001;
    game::RoomPlayersManager::Player bot;
    bot.isBot = true;
    bot.nickname = "Bot";
    bot.ID = kBot;
    // The roster entry marked as a bot is what sets id 1001 apart from 999, which belongs to
    // nobody.
    Roster()->players.push_back(bot);
    // Stands well away from the line of fire; this player is here to own shots, not to be hit.
    game::PlayerCharacterEntity* other = SpawnOther(7, {10.0f, 0.0f, 10.0f}, 0.0f, "Seven");
    game::PlayerCharacterEntity* target = SpawnOther(8, {0.0f, 0.0f, 6.0f});
    ASSERT_TRUE(other && target);
    ASSERT_NE(Hold("ar_scout_carbine"), nullptr);
    struct Case {
        const char* who;
        int owner;
        bool deals;
    };
    for (const Case c : {Case{"our player", LocalId(), true}, Case{"another player", 7, false},
                         Case{"a bot, and we host", kBot, true}, Case{"nobody known", 999, false},
                         Case{"no owner", -1, false}}) {
        // Asks the rule directly first; the shot below then shows that a real contact obeys it.
        EXPECT_EQ(game::ProjectileEntity::DealsDamageHere(c.owner), c.deals) << c.who;
        target->health = target->armor = 100;
        const glm::vec3 chest = Chest(*target);
        game::ProjectileEntity* bullet =
            LaunchAs(c.owner, chest - glm::vec3(0.0f, 0.0f, 1.5f), {0.0f, 0.0f, 1.0f});
        ASSERT_NE(bullet, nullptr);
        // The bullet has to end whoever owns it. Ownership decides the damage, not whether the
        // flight stops.
        ASSERT_TRUE(RunUntil([&] { return !bullet->IsFlying(); }, 1.0)) << c.who;
        Frames(2);
        EXPECT_EQ(Hurt(*target), c.deals) << c.who;
    }
    // Blasts follow the same rule.
    ASSERT_NE(Hold("rl_bazooka"), nullptr);
    for (const Case c :
         {Case{"another player's blast", 7, false}, Case{"a bot's blast, and we host", kBot, true}}) {
        // Restored for each case, or damage from an earlier one would still count as a hit.
        target->health = target->armor = 100;
        game::ProjectileEntity* rocket =
            LaunchAs(c.owner, target->GetGameObject().GetTransform().Position() + glm::vec3(1.0f, 0.5f, 0.0f),
                     {0.0f, 1.0f, 0.0f});
        ASSERT_NE(rocket, nullptr);
        // Sets the end of the flight to the present moment, so the rocket goes off about a unit
        // beside the target. It points upwards, so the harm comes from the blast and not from a
        // direct hit.
        rocket->SetLifetime(Now());
        ASSERT_TRUE(RunUntil([&] { return !rocket->IsFlying(); }, 0.05)) << c.who;
        Frames(2);
        EXPECT_EQ(Hurt(*target), c.deals) << c.who;
    }
}

TEST_F(ProjectileTest, ALaunchWithoutADirectionParksTheProjectile) {
    ASSERT_NE(Hold("ar_scout_carbine"), nullptr);
    // Pools are looked up by name: the prefix followed by the weapon's id.
    const std::string key = "Projectile_ar_scout_carbine";
    const float nan = std::nanf("");
    const float inf = std::numeric_limits<float>::infinity();
    // The largest finite float. Both parts of such a direction pass as numbers, but squaring them
    // for the length overflows to infinity.
    const float huge = std::numeric_limits<float>::max();
    struct Case {
        const char* what;
        glm::vec3 start;
        glm::vec3 direction;
    };
    // A bullet without a direction would otherwise hang where it starts for its lifetime (days).
    for (const Case c : {Case{"not a number", {0.0f, 1.5f, 1.0f}, {nan, 0.0f, 1.0f}},
                         Case{"no length", {0.0f, 1.5f, 1.0f}, {0.0f, 0.0f, 0.0f}},
                         Case{"endless", {0.0f, 1.5f, 1.0f}, {0.0f, inf, 1.0f}},
                         Case{"too long to measure", {0.0f, 1.5f, 1.0f}, {huge, huge, 0.0f}},
                         Case{"from nowhere", {nan, 1.5f, 1.0f}, {0.0f, 0.0f, 1.0f}}}) {
        // Calls the launch step directly, because SpawnProjectileRPC turns away a direction that
        // is not a number and the parking would not be reached.
        Me()->LaunchProjectile(c.start, c.direction, "ar_scout_carbine", LocalId());
        EXPECT_EQ(Flying(), 0) << c.what;
        // One projectile object, made for the first and taken from the pool for the others,
        // parked again each time.
        EXPECT_EQ(game::PoolManager::Instance().ParkedCount(key), 1u) << c.what;
        // The argument true includes inactive objects; without it a parked projectile would not be
        // found.
        const auto all = engine::FindObjectsOfType<game::ProjectileEntity>(true);
        ASSERT_EQ(all.size(), 1u) << c.what;
        EXPECT_FALSE(all.front()->GetGameObject().ActiveSelf()) << c.what;
    }
    // The launch call itself refuses what is not a number before anything is taken.
    Me()->SpawnProjectileRPC({0.0f, 1.5f, 1.0f}, glm::vec3(0.0f, nan, 1.0f), "ar_scout_carbine", LocalId());
    EXPECT_EQ(Flying(), 0);
    EXPECT_EQ(game::PoolManager::Instance().ParkedCount(key), 1u);
    // A grenade thrown without a direction is parked as well.
    Me()->LaunchGrenade({0.0f, 1.5f, 1.0f}, glm::vec3(0.0f), "grenade_data_f1");
    EXPECT_EQ(Flying(), 0);
}

TEST_F(ProjectileTest, OnceWarmShotsAndTheirEffectsComeFromThePools) {
    game::WeaponEntity* rifle = Hold("ar_scout_carbine");
    ASSERT_NE(rifle, nullptr);
    Wall({0.0f, 1.5f, 10.0f}, {6.0f, 3.0f, 0.5f});
    Frames(2);
    // Fires three shots, each after the one before has ended, so a single projectile can serve
    // them all. The wait at the end lets the effects return to their pools before objects are
    // counted.
    auto volley = [&] {
        for (int i = 0; i < 3; ++i) {
            Launch(rifle->Muzzle().GetTransform().Position(), {0.0f, 0.0f, 1.0f});
            EXPECT_TRUE(RunUntil([] { return Flying() == 0; }, 1.0));
        }
        RunSeconds(1.6); // impacts and flashes go back after 1 s
    };
    // The first volley may create whatever the pools lack. The counts taken after it are what the
    // next two volleys, six more shots, must not exceed.
    volley();
    const std::size_t objects = CountObjects(engine_);
    const std::size_t projectiles = engine::FindObjectsOfType<game::ProjectileEntity>(true).size();
    EXPECT_EQ(projectiles, 1u) << "one shot at a time: one projectile";
    volley();
    volley();
    EXPECT_EQ(engine::FindObjectsOfType<game::ProjectileEntity>(true).size(), projectiles);
    EXPECT_EQ(CountObjects(engine_), objects) << "no new instances once warm";
    // Shows that impacts were really made and parked. Otherwise the object count could stay level
    // simply because no effect appeared.
    EXPECT_GT(game::PoolManager::Instance().ParkedCount("Impact_bullet_rifle"), 0u);
}

} // namespace
