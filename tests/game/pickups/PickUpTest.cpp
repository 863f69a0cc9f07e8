// The arena's objects that act by contact, placed as an arena places them (ArenaHazards): health,
// armour and ammunition pick-ups that hide and come back, the registry that finds the nearest one,
// the death zone that only takes the local player's own character, and water that splashes.
#include "../characters/FightWorld.h"
#include "game/blocks/BlockArena.h"
#include "game/pickups/ArenaHazards.h"
#include "game/pickups/PickUpEntity.h"
#include "game/pickups/PickUpManager.h"
#include "game/pickups/TriggerWaterZone.h"

using namespace fighttest;
using Kind = game::BlockArena::PickUpType;
using Type = game::PickUpEntity::PickUpType;

namespace {

// The tests lay out a small arena with PlaceHazards, set characters down by position and run
// frames, so that contact does the work. Results are then read from the character, the roster, the
// pick-up or the splash pool. PlaceHazards has to run first, because it sets the manager that
// Nearest asks. WalkOnto returns the game time at which a pick-up went, and respawn waits are
// measured from that. Where contact is not the point, a test calls Take itself.
class PickUpTest : public FightWorld {
protected:
    static constexpr float kRespawn = 5.0f;

    // Places the arena's hazards: the pick-ups given, a death zone and a water zone.
    void PlaceHazards(std::vector<game::BlockArena::PickUp> pickUps) {
        game::BlockArena arena;
        arena.pickUps = std::move(pickUps);
        // Zones are given as two opposite corners. This one spans 30 to 34 in x and z, far from
        // the pick-ups near the origin, so no test enters it by accident.
        arena.deathZones.push_back({{30.0f, 0.0f, 30.0f}, {34.0f, 3.0f, 34.0f}});
        // The upper corner's y, 0.5, is the water's surface, and the splash test expects that
        // height.
        arena.waterZones.push_back({{-34.0f, -1.0f, 30.0f}, {-30.0f, 0.5f, 34.0f}});
        game::ArenaHazards::Place(arena);
        Frames(2);
        manager = game::PickUpManager::Instance();
        ASSERT_NE(manager, nullptr);
    }
    // Distances are measured from the world's origin unless a point is given, not from the player,
    // so they can be read straight off the coordinates in a test. Null means that no pick-up of
    // that kind is available.
    game::PickUpEntity* Nearest(Type type, glm::vec3 from = glm::vec3(0.0f)) const {
        return manager->GetAnyActiveNearestPickUp(type, from);
    }
    static glm::vec3 At(const game::PickUpEntity* p) { return p->GetGameObject().GetTransform().Position(); }
    // Our player walks onto a pick-up and stays until it is taken; when that was.
    double WalkOnto(const game::PickUpEntity* pickUp) {
        Place(*Me(), At(pickUp) + glm::vec3(0.0f, 0.1f, 0.0f));
        EXPECT_TRUE(RunUntil([&] { return !pickUp->IsAvailable(); }, 0.5)) << "taken";
        // Read before the two extra frames, so that they do not count towards the respawn time
        // measured from here.
        const double taken = Now();
        Frames(2);
        return taken;
    }

    game::PickUpManager* manager = nullptr;
};

TEST_F(PickUpTest, HealthFillsUpHidesAndComesBackAfterItsTime) {
    PlaceHazards({{Kind::HEALTH, {10.0f, 0.0f, 0.0f}, kRespawn}});
    game::PickUpEntity* health = Nearest(Type::HEALTH);
    ASSERT_NE(health, nullptr);
    Me()->health = 40;
    const double taken = WalkOnto(health);
    EXPECT_EQ(Me()->health, 100);
    EXPECT_FALSE(health->collider->IsEnabled());
    // The player leaves, or the pick-up would be taken again as soon as it came back and never be
    // seen available.
    Place(*Me(), glm::vec3(0.0f));
    // With a respawn of 5 s the pick-up must still be away about 4.9 s after it was taken, and be
    // back within the next 0.2 s.
    ASSERT_TRUE(RunUntil([&] { return Now() >= taken + static_cast<double>(kRespawn) - 0.1; }));
    EXPECT_FALSE(health->IsAvailable());
    ASSERT_TRUE(RunUntil([&] { return health->IsAvailable(); }, 0.2));
    EXPECT_TRUE(health->collider->IsEnabled());
    // Taken again once back.
    Me()->health = 70;
    WalkOnto(health);
    EXPECT_EQ(Me()->health, 100);
}

TEST_F(PickUpTest, ArmourGivesFullArmourWhateverItWas) {
    PlaceHazards({{Kind::ARMOR, {10.0f, 0.0f, 0.0f}, 0.5f}});
    game::PickUpEntity* armour = Nearest(Type::ARMOR);
    ASSERT_NE(armour, nullptr);
    // Empty, partly worn and full: the last case shows that armour is taken even when there is
    // nothing to gain, since WalkOnto expects it to go.
    for (int before : {0, 70, 100}) {
        Place(*Me(), glm::vec3(0.0f));
        ASSERT_TRUE(RunUntil([&] { return armour->IsAvailable(); }, 1.0));
        Me()->armor = before;
        WalkOnto(armour);
        EXPECT_EQ(Me()->armor, Me()->maxArmor) << "from " << before;
        EXPECT_EQ(Me()->health, 100);
    }
}

TEST_F(PickUpTest, AmmunitionRefillsTheReservesNotTheMagazinesAndGivesTheGrenadeBack) {
    PlaceHazards({{Kind::AMMO, {10.0f, 0.0f, 0.0f}, kRespawn}});
    Equip(*Me(), {"pistol_viper_p9", "ar_scout_carbine"}, {}, 1);
    // Three rounds in the magazine and none in reserve, so a refill that went to the wrong place
    // would show in either count.
    for (const auto& weapon : Me()->_weaponEntityList)
        weapon->SetAmmo(3, 0);
    Me()->isHaveGrenade = false;
    WalkOnto(Nearest(Type::AMMO));
    for (const auto& weapon : Me()->_weaponEntityList) {
        EXPECT_EQ(weapon->GetAmmoInClip(), 3) << weapon->data->id;
        EXPECT_EQ(weapon->GetAmmoInReserve(), weapon->data->maxReserveAmmo) << weapon->data->id;
    }
    EXPECT_TRUE(Me()->isHaveGrenade);
}

TEST_F(PickUpTest, TheNearestAvailablePickUpOfAKind) {
    PlaceHazards({{Kind::AMMO, {0.0f, 0.0f, 8.0f}, 60.0f},
                  {Kind::AMMO, {5.0f, 0.0f, 0.0f}, 60.0f},
                  {Kind::HEALTH, {1.0f, 0.0f, 0.0f}, 60.0f},
                  {Kind::ARMOR, {0.0f, 0.0f, -3.0f}, 60.0f},
                  {Kind::ARMOR, {3.0f, 0.0f, 0.0f}, 60.0f}});
    // Kept away from all five pick-ups, so only the direct calls to Take below use them up.
    Place(*Me(), {-20.0f, 0.0f, -20.0f});
    game::PickUpEntity* nearer = Nearest(Type::AMMO);
    ASSERT_NE(nearer, nullptr);
    EXPECT_EQ(At(nearer), glm::vec3(5.0f, 0.0f, 0.0f)) << "5 away, not 8, and no health pick-up";
    // The respawn time of 60 s keeps a taken pick-up out of the search for the rest of the test.
    nearer->Take(Me()->GetGameObject());
    game::PickUpEntity* farther = Nearest(Type::AMMO);
    ASSERT_NE(farther, nullptr);
    EXPECT_EQ(At(farther), glm::vec3(0.0f, 0.0f, 8.0f));
    farther->Take(Me()->GetGameObject());
    EXPECT_EQ(Nearest(Type::AMMO), nullptr) << "both taken";
    // Equal distances keep the order of registration.
    game::PickUpEntity* tie = Nearest(Type::ARMOR);
    ASSERT_NE(tie, nullptr);
    // Both armour pick-ups are 3 from the origin, and this one comes first in the list above.
    EXPECT_EQ(At(tie), glm::vec3(0.0f, 0.0f, -3.0f));
    EXPECT_EQ(At(Nearest(Type::HEALTH, {10.0f, 0.0f, 10.0f})), glm::vec3(1.0f, 0.0f, 0.0f));
}

TEST_F(PickUpTest, SomethingThatIsNoCharacterTakesNothing) {
    PlaceHazards({{Kind::HEALTH, {10.0f, 0.0f, 0.0f}, kRespawn}});
    game::PickUpEntity* health = Nearest(Type::HEALTH);
    ASSERT_NE(health, nullptr);
    engine::GameObject& crate = Wall(At(health) + glm::vec3(0.0f, 0.5f, 0.0f), glm::vec3(0.4f));
    // The crate both stands at the pick-up and is handed to Take, so contact and the direct call
    // are tried together.
    health->Take(crate);
    Frames(3);
    EXPECT_TRUE(health->IsAvailable());
}

TEST_F(PickUpTest, TheDeathZoneTakesOnlyOurOwnCharacterAsASuicide) {
    PlaceHazards({});
    game::PlayerCharacterEntity* other = SpawnOther(7, {0.0f, 0.0f, 10.0f});
    ASSERT_NE(other, nullptr);
    // The middle of the zone, where our own player later dies too, so position cannot explain why
    // this character lives.
    Place(*other, {32.0f, 0.5f, 32.0f});
    Frames(6);
    EXPECT_FALSE(other->isDead) << "another player's character is not ours to kill";

    Place(*Me(), {31.0f, 0.5f, 31.0f});
    ASSERT_TRUE(RunUntil([] { return Me()->isDead; }, 1.0));
    EXPECT_EQ(CountLines("[suicide]"), 1u) << "the kill feed";
    const auto* self = Roster()->Self();
    EXPECT_EQ(self->deaths, 1);
    // A suicide counts as a death but earns no kill.
    EXPECT_EQ(self->kills, 0);
    Frames(10);
    EXPECT_EQ(self->deaths, 1) << "one death, however long it lies there";
    EXPECT_FALSE(other->isDead);
}

TEST_F(PickUpTest, WaterSplashesAtItsSurfaceFromThePool) {
    PlaceHazards({});
    // A splash parked in the pool is the one used.
    auto parked = engine::CreateGameObject("ParkedSplash");
    game::PoolManager::Instance().Pool(game::TriggerWaterZone::kPoolKey, *parked);
    // Parking switches the object off, so finding it active later shows that the zone took it out.
    ASSERT_FALSE(parked->ActiveSelf());
    Place(*Me(), {-32.0f, 0.0f, 32.5f});
    Frames(4);
    // The body splashes once (its capsule and its hit zones enter together): the parked splash, at
    // the water's top where it came in.
    EXPECT_TRUE(parked->ActiveSelf());
    const glm::vec3 splash = parked->GetTransform().Position();
    EXPECT_NEAR(splash.x, -32.0f, 0.5f);
    EXPECT_NEAR(splash.z, 32.5f, 0.5f);
    // The player was set down at y 0, so 0.5 can only come from the zone's upper corner.
    EXPECT_NEAR(splash.y, 0.5f, 1e-3f) << "at the top of the water";
    RunSeconds(1.05);
    EXPECT_FALSE(parked->ActiveSelf()) << "back in the pool after 1 s";
    EXPECT_EQ(game::PoolManager::Instance().HandedOutCount(game::TriggerWaterZone::kPoolKey), 0u);
    const std::size_t splashes = game::PoolManager::Instance().ParkedCount(game::TriggerWaterZone::kPoolKey);
    // A second splash for the same body would have been parked as well, making this 2.
    EXPECT_EQ(splashes, 1u) << "one splash for one body";
    // Warm now: walking in again makes no new splash objects.
    Place(*Me(), {-20.0f, 0.0f, 20.0f});
    // These frames let the exit register, so that the next placement counts as a new entry.
    Frames(4);
    Place(*Me(), {-32.0f, 0.0f, 32.5f});
    Frames(4);
    RunSeconds(1.05);
    EXPECT_EQ(game::PoolManager::Instance().ParkedCount(game::TriggerWaterZone::kPoolKey), splashes);
    EXPECT_FALSE(Me()->isDead) << "water does nothing else";
    EXPECT_EQ(Me()->health, 100);
}

} // namespace
