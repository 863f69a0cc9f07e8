// The damage chain as one table: a fighter of another player takes a bullet on a body part, a
// melee strike or a blast from our player, through the real weapons, projectiles and calls, and
// ends with the health and armour (and the death) each row names. The numbers are worked out by
// hand from the catalogue's body-part tuning: base head 2.0 (cap 1.0-2.6), torso 1.0 (0.5-1.4),
// arm 0.8 (0.4-1.1), leg 0.75 (0.4-1.0); a hit's multiplier is base + penetration - defense within
// the cap, a blast's the average of the four, and damage is rounded half to even.
#include "game/characters/DamageModel.h"

#include "FightWorld.h"
#include "game/data/ProjectileData.h"
#include "game/weapons/ProjectileEntity.h"

#include <ostream>

using namespace fighttest;
using game::BodyPartType;

namespace {

enum class Source { Bullet, Melee, Blast };

struct DamageCase {
    const char* name;
    Source source;
    int damage;        // the weapon's damage
    float penetration; // the weapon's penetration
    BodyPartType part; // where a bullet strikes
    float distance;    // how far from the victim's feet a blast goes off
    std::vector<std::string> armour;
    int health; // before
    int armor;
    int expectedHealth;
    int expectedArmor;
    bool dies;
};

std::ostream& operator<<(std::ostream& out, const DamageCase& c) {
    return out << c.name;
}

constexpr BodyPartType kHead = BodyPartType::Head;
constexpr BodyPartType kTorso = BodyPartType::Torso;
constexpr BodyPartType kHand = BodyPartType::Hand;
constexpr BodyPartType kLeg = BodyPartType::Leg;

// clang-format off
const DamageCase kCases[] = {
    // name                                 source          dmg   pen    part   dist armour                      hp  ar   hp' ar'  dies
    // A bullet: damage x (base + penetration - defense), bounded by the part's cap.
    {"HeadBare",                            Source::Bullet,  20, 0.0f,  kHead,  0, {},                          100,  0,  60, 0, false},
    {"HeadUnderJuggernautHelm",             Source::Bullet,  20, 0.0f,  kHead,  0, {"head_juggernaut_helm"},    100,  0,  66, 0, false},
    {"TorsoBare",                           Source::Bullet,  20, 0.0f,  kTorso, 0, {},                          100,  0,  80, 0, false},
    {"TorsoUnderPlateCarrier",              Source::Bullet,  20, 0.0f,  kTorso, 0, {"torso_plate_carrier"},     100,  0,  84, 0, false},
    {"HandBare",                            Source::Bullet,  20, 0.0f,  kHand,  0, {},                          100,  0,  84, 0, false},
    {"HandUnderBracers",                    Source::Bullet,  20, 0.0f,  kHand,  0, {"hand_combat_bracers"},     100,  0,  87, 0, false},
    {"LegBare",                             Source::Bullet,  20, 0.0f,  kLeg,   0, {},                          100,  0,  85, 0, false},
    {"LegUnderGreaves",                     Source::Bullet,  20, 0.0f,  kLeg,   0, {"leg_armored_greaves"},     100,  0,  88, 0, false},
    {"ArmourElsewhereDoesNotProtectTheHead",Source::Bullet,  20, 0.0f,  kHead,  0, {"torso_juggernaut_armor"},  100,  0,  60, 0, false},
    {"PenetrationAddsToTheMultiplier",      Source::Bullet,  20, 0.2f,  kTorso, 0, {"torso_plate_carrier"},     100,  0,  80, 0, false},
    {"HeadCappedAtItsMaximum",              Source::Bullet,  10, 1.0f,  kHead,  0, {},                          100,  0,  74, 0, false},
    {"HandCappedAtItsMaximum",              Source::Bullet,  10, 1.0f,  kHand,  0, {},                          100,  0,  89, 0, false},
    {"TorsoHeldAtItsMinimum",               Source::Bullet,  20, -1.0f, kTorso, 0, {},                          100,  0,  90, 0, false},
    {"LegHeldAtItsMinimum",                 Source::Bullet,  10, -1.0f, kLeg,   0, {"leg_armored_greaves"},     100,  0,  96, 0, false},
    // Halves go to the even neighbour: 5 x 2.5 = 12.5, 7 x 2.5 = 17.5, 6 x 0.75 = 4.5.
    {"TwelveAndAHalfRoundsToTwelve",        Source::Bullet,   5, 0.5f,  kHead,  0, {},                          100,  0,  88, 0, false},
    {"SeventeenAndAHalfRoundsToEighteen",   Source::Bullet,   7, 0.5f,  kHead,  0, {},                          100,  0,  82, 0, false},
    {"FourAndAHalfRoundsToFour",            Source::Bullet,   6, 0.0f,  kLeg,   0, {},                          100,  0,  96, 0, false},
    // Armour absorbs point for point; only the overflow of the hit that empties it reaches health.
    {"ArmourRunsOutMidHit",                 Source::Bullet,  50, 0.0f,  kTorso, 0, {},                          100, 30,  80, 0, false},
    {"ArmourAbsorbsASmallerHit",            Source::Bullet,  20, 0.0f,  kTorso, 0, {},                          100, 30, 100, 10, false},
    {"AHitOfExactlyTheArmour",              Source::Bullet,  30, 0.0f,  kTorso, 0, {},                          100, 30, 100, 0, false},
    {"OutOfHealthAndArmourDies",            Source::Bullet,  50, 0.0f,  kTorso, 0, {},                           10,  0,   0, 0, true},
    // A melee strike deals the weapon's damage, whatever the armour pieces.
    {"MeleeIgnoresBodyParts",               Source::Melee,   35, 0.0f,  kTorso, 0, {"head_juggernaut_helm", "torso_juggernaut_armor"}, 100, 0, 65, 0, false},
    {"MeleeThroughArmourFirst",             Source::Melee,   35, 0.0f,  kTorso, 0, {},                          100, 20,  85, 0, false},
    {"NegativeDamageCountsAsNothing",       Source::Melee,  -20, 0.0f,  kTorso, 0, {},                           50, 20,  50, 20, false},
    {"AnOverwhelmingStrikeStopsAtZero",     Source::Melee,  1000, 0.0f, kTorso, 0, {},                          100, 100,  0, 0, true},
    // A blast: damage 100 x the curve (1 at the centre falling straight to 0.2 at radius 5) x the
    // average multiplier (2.0 + 1.0 + 0.8 + 0.75) / 4 = 1.1375.
    {"BlastAtTheCentre",                    Source::Blast,  100, 0.0f,  kTorso, 0.0f, {},                       100, 100, 86, 0, false},
    {"BlastAtHalfTheRadius",                Source::Blast,  100, 0.0f,  kTorso, 2.5f, {},                       100,  0,  32, 0, false},
    {"BlastAtFourFifthsOfTheRadius",        Source::Blast,  100, 0.0f,  kTorso, 4.0f, {},                       100,  0,  59, 0, false},
    {"BlastJustInsideTheRadius",            Source::Blast,  100, 0.0f,  kTorso, 4.9f, {},                       100,  0,  75, 0, false},
    {"BlastExactlyAtTheRadiusHurtsNobody",  Source::Blast,  100, 0.0f,  kTorso, 5.0f, {},                       100, 40, 100, 40, false},
    // Torso armour 0.3 lowers the average to (2.0 + 0.7 + 0.8 + 0.75) / 4 = 1.0625: 106.25.
    {"BlastUnderJuggernautArmour",          Source::Blast,  100, 0.0f,  kTorso, 0.0f, {"torso_juggernaut_armor"}, 100, 50, 44, 0, false},
    {"BlastKillsWithoutGoingBelowZero",     Source::Blast,  100, 0.0f,  kTorso, 0.0f, {},                        50,  0,   0, 0, true},
};
// clang-format on

class DamageTable : public FightWorld, public ::testing::WithParamInterface<DamageCase> {
protected:
    static constexpr PlayerId kVictimOwner = 7;
    static constexpr glm::vec3 kVictimAt{0.0f, 0.0f, 20.0f};

    // Our weapon in hand for the row: a catalogue weapon of the source's kind, retuned.
    game::WeaponEntity* Arm(const DamageCase& c) {
        const char* id = c.source == Source::Bullet  ? "ar_scout_carbine"
                         : c.source == Source::Melee ? "melee_combat_knife"
                                                     : "rl_bazooka";
        return Hold(id, [&](game::WeaponData& record) {
            record.damage = c.damage;
            record.penetration = c.penetration;
            if (c.source == Source::Blast) {
                auto blast = std::make_shared<game::ProjectileData>(*record.projectile);
                blast->damageArea = 5.0f;
                blast->damageCurve = game::AnimationCurve::Linear(0.0f, 1.0f, 1.0f, 0.2f);
                blast->isDetonateOnCollision = false;
                blast->ragdollKnockback = 0.0f;
                record.projectile = blast;
            }
        });
    }

    // A bullet from 1.5 units off the part straight at it: from the outside for an arm, else from
    // in front of the victim.
    void ShootAt(const game::BaseCharacterEntity& victim, BodyPartType type) {
        const game::BodyPart* part = Part(victim, type);
        ASSERT_NE(part, nullptr);
        const glm::vec3 centre = PartCentre(*part);
        const engine::Transform& body = victim.GetGameObject().GetTransform();
        glm::vec3 from = body.Forward();
        if (type == BodyPartType::Hand) {
            const glm::vec3 side = centre - body.Position();
            from = glm::normalize(glm::vec3(side.x, 0.0f, side.z));
        }
        from = glm::normalize(glm::vec3(from.x, 0.0f, from.z));
        Me()->SpawnProjectileRPC(centre + from * 1.5f, -from, Me()->GetSelectedWeaponData()->id, LocalId());
    }

    // A blast `distance` beside the victim's feet: the rocket goes off where it is at the next
    // physics step.
    void BlastBeside(const game::BaseCharacterEntity& victim, float distance) {
        const glm::vec3 at =
            victim.GetGameObject().GetTransform().Position() + glm::vec3(distance, 0.0f, 0.0f);
        Me()->SpawnProjectileRPC(at, glm::vec3(0.0f, 1.0f, 0.0f), Me()->GetSelectedWeaponData()->id,
                                 LocalId());
        int launched = 0;
        for (game::ProjectileEntity* p : engine::FindObjectsOfType<game::ProjectileEntity>())
            if (p->IsFlying()) {
                p->SetLifetime(Now());
                ++launched;
            }
        ASSERT_EQ(launched, 1);
    }
};

TEST_P(DamageTable, EndsWithTheRowsHealthAndArmour) {
    const DamageCase& c = GetParam();
    game::PlayerCharacterEntity* victim = SpawnOther(kVictimOwner, kVictimAt, 180.0f, "Victim");
    ASSERT_NE(victim, nullptr);
    Equip(*victim, {"ar_scout_carbine"}, c.armour);
    ASSERT_EQ(victim->_armorDataList.size(), c.armour.size());
    victim->health = c.health;
    victim->armor = c.armor;

    // Ours stands 1 unit in front of the victim for a strike, far off (outside any blast) else.
    const glm::vec3 standAt =
        c.source == Source::Melee ? kVictimAt - glm::vec3(0.0f, 0.0f, 1.0f) : glm::vec3(0.0f);
    Place(*Me(), standAt, 0.0f);
    game::WeaponEntity* weapon = Arm(c);
    ASSERT_NE(weapon, nullptr);

    switch (c.source) {
    case Source::Bullet:
        ShootAt(*victim, c.part);
        break;
    case Source::Melee:
        weapon->Attack();
        break;
    case Source::Blast:
        BlastBeside(*victim, c.distance);
        break;
    }
    ASSERT_TRUE(RunUntil([] { return Flying() == 0; }, 2.0)) << "the shot ends";
    Frames(3);

    EXPECT_EQ(victim->health, c.expectedHealth);
    EXPECT_EQ(victim->armor, c.expectedArmor);
    EXPECT_EQ(victim->isDead, c.dies);
    EXPECT_GE(victim->health, 0);
    EXPECT_LE(victim->health, game::DamageModel::kMaxHealth);
    EXPECT_GE(victim->armor, 0);
    EXPECT_LE(victim->armor, victim->maxArmor);
    // Our own player stays whole: no hit lands on the shooter.
    EXPECT_EQ(Me()->health, game::DamageModel::kMaxHealth);
    EXPECT_FALSE(Me()->isDead);
}

INSTANTIATE_TEST_SUITE_P(Hits, DamageTable, ::testing::ValuesIn(kCases),
                         [](const ::testing::TestParamInfo<DamageCase>& row) {
                             return std::string(row.param.name);
                         });

// What changes nothing: hits on a dead character, and damage in the name of nobody in the room.
class DamageRefusedTest : public FightWorld {
protected:
    // Objects in play: a hit effect, from its pool or made, would be one more.
    static std::size_t HitEffectsInUse() {
        return game::PoolManager::Instance().HandedOutCount("HitEffect") +
               engine::FindObjectsOfType<engine::Transform>(false).size();
    }
};

TEST_F(DamageRefusedTest, ADeadCharacterTakesNoFurtherHitAndShowsNoEffect) {
    game::PlayerCharacterEntity* victim = SpawnOther(7, {0.0f, 0.0f, 6.0f});
    ASSERT_NE(victim, nullptr);
    victim->CallDie(LocalId());
    Frames(3);
    ASSERT_TRUE(victim->isDead);
    victim->health = 30; // what a copy may still hold when the death call arrives first
    victim->armor = 10;
    const std::size_t objects = HitEffectsInUse();
    victim->CallAddDamage(LocalId(), 50, {0.0f, 0.0f, 1.0f}, {0.0f, 1.2f, 6.0f});
    victim->CallAddExplosionDamage(LocalId(), 50, {0.0f, 5.0f, 0.0f}, true);
    Frames(3);
    EXPECT_EQ(victim->health, 30);
    EXPECT_EQ(victim->armor, 10);
    EXPECT_EQ(HitEffectsInUse(), objects) << "no hit effect on the dead";
    EXPECT_EQ(CountLines("you hit"), 0u);
}

TEST_F(DamageRefusedTest, DamageInTheNameOfNobodyInTheRoomIsDropped) {
    game::PlayerCharacterEntity* victim = SpawnOther(7, {0.0f, 0.0f, 6.0f});
    ASSERT_NE(victim, nullptr);
    victim->CallAddDamage(555, 50, {0.0f, 0.0f, 1.0f}, glm::vec3(0.0f));
    victim->CallAddExplosionDamage(555, 50, {0.0f, 5.0f, 0.0f}, false);
    Frames(3);
    EXPECT_EQ(victim->health, 100);
    EXPECT_EQ(victim->armor, 100);
    EXPECT_FALSE(victim->isDead);
}

// The arithmetic itself, at the values where it could go wrong.
TEST(DamageModelTest, ArmourBeforeHealthWithinTheirRanges) {
    using V = game::DamageModel::Vitals;
    EXPECT_EQ(game::DamageModel::Apply({100, 30}, 50), (V{80, 0}));
    EXPECT_EQ(game::DamageModel::Apply({100, 30}, 20), (V{100, 10}));
    EXPECT_EQ(game::DamageModel::Apply({10, 0}, 50), (V{0, 0}));
    EXPECT_EQ(game::DamageModel::Apply({40, 20}, -15), (V{40, 20}));
    EXPECT_EQ(game::DamageModel::Apply({100, 100}, std::numeric_limits<std::int32_t>::max()), (V{0, 0}));
    EXPECT_TRUE(game::DamageModel::IsOut({0, 0}));
    EXPECT_FALSE(game::DamageModel::IsOut({0, 1}));
    EXPECT_EQ(game::DamageModel::HitDamage(5, 2.5f), 12);
    EXPECT_EQ(game::DamageModel::HitDamage(7, 2.5f), 18);
    EXPECT_EQ(game::DamageModel::HitDamage(-7, 2.5f), -18);
    EXPECT_EQ(game::DamageModel::RoundHalfEven(std::nan("")), 0);
    EXPECT_EQ(game::DamageModel::RoundHalfEven(1e300), std::numeric_limits<std::int32_t>::max());
}

} // namespace
