#include "../Util/LogCapture.h"
#include "CatalogueFixture.h"
#include "game/data/AnimationCurve.h"
#include "game/data/ICharacterDefense.h"

using game::AnimationCurve;
using game::BodyPartType;

namespace {

class FixedDefense : public game::ICharacterDefense {
public:
    explicit FixedDefense(float head = 0, float torso = 0, float hand = 0, float leg = 0)
        : values_{head, torso, hand, leg} {}
    float GetPartDefense(BodyPartType part) const override { return values_[static_cast<int>(part)]; }

private:
    float values_[4];
};

} // namespace

TEST(AnimationCurveTest, HermiteSegmentsMatchTheirEndsSlopesAndHoldOutside) {
    // Tangents equal to the chord's slope give back the straight line.
    const AnimationCurve line({{0.0f, 0.0f, 2.0f, 2.0f}, {1.0f, 2.0f, 2.0f, 2.0f}});
    EXPECT_FLOAT_EQ(line.Evaluate(0.25f), 0.5f);
    EXPECT_FLOAT_EQ(line.Evaluate(0.75f), 1.5f);
    // Flat tangents: the smooth step, 0.5 in the middle and 0.15625 at a quarter.
    const AnimationCurve ease(
        {{1.0f, 1.0f, 0.0f, 0.0f}, {0.0f, 0.0f, 0.0f, 0.0f}}); // keys given out of order
    EXPECT_FLOAT_EQ(ease.Evaluate(0.5f), 0.5f);
    EXPECT_FLOAT_EQ(ease.Evaluate(0.25f), 0.15625f);
    EXPECT_FLOAT_EQ(ease.Evaluate(-3.0f), 0.0f);
    EXPECT_FLOAT_EQ(ease.Evaluate(7.0f), 1.0f);
    // The outgoing tangent of the first key and the incoming one of the second shape the segment.
    const AnimationCurve bulge({{0.0f, 0.0f, 0.0f, 4.0f}, {1.0f, 0.0f, -4.0f, 0.0f}});
    EXPECT_FLOAT_EQ(bulge.Evaluate(0.5f), 1.0f);
    EXPECT_FLOAT_EQ(AnimationCurve().Evaluate(0.5f), 0.0f);
}

class DamageTest : public CatalogueFixture {
protected:
    // Every part at base 1 with caps (0, 2): with no defense and no penetration every multiplier is 1.
    void UseUnitDamage() {
        auto document = *resources_.LoadJson("GameDataBase");
        for (const char* part : {"Head", "Torso", "Arm", "Leg"}) {
            document["baseDamage"][std::string("base") + part + "DamageMul"] = 1.0;
            document["capDamage"][std::string("cap") + part + "DamageMul"] = {{"x", 0.0}, {"y", 2.0}};
        }
        Write("GameDataBase", document);
        resources_.ClearCache();
        ResetLoaded();
    }
};

TEST_F(DamageTest, DirectHitMultiplierIsBasePlusPenetrationMinusDefenseWithinTheCap) {
    WriteCatalogue({}); // head 2.0 (0.5-1.5), torso 1.0 (0.5-1.4), arm 0.8 (0.4-1.1), leg 0.75 (0.4-1.0)
    const auto& catalogue = game::GameDataBase::Instance();
    struct Case {
        BodyPartType part;
        float defense;
        float penetration;
        float expected;
    };
    for (const Case c :
         {Case{BodyPartType::Head, 0.5f, 0.2f, 1.5f}, Case{BodyPartType::Head, 3.0f, 0.2f, 0.5f},
          Case{BodyPartType::Torso, 0.2f, 0.1f, 0.9f}, Case{BodyPartType::Hand, 0.0f, 0.0f, 0.8f},
          Case{BodyPartType::Leg, 0.0f, 0.5f, 1.0f}, Case{BodyPartType::Leg, 0.5f, 0.0f, 0.4f}}) {
        EXPECT_NEAR(catalogue.CalculateDamageMultiplier(c.part, c.defense, c.penetration), c.expected, 1e-6f)
            << game::EnumName(c.part) << " defense " << c.defense;
    }
    EXPECT_FLOAT_EQ(catalogue.PartDamage(BodyPartType::Hand), 0.8f);
    EXPECT_FLOAT_EQ(catalogue.PartDamageCap(BodyPartType::Torso).y, 1.4f);
}

TEST_F(DamageTest, BlastMultiplierAveragesTheFourBoundedParts) {
    WriteCatalogue({});
    const auto& catalogue = game::GameDataBase::Instance();
    // head 1.5 (capped), torso 1.0, arm 0.8, leg 0.75 with no armour.
    EXPECT_NEAR(catalogue.GetBlowDamageMultiplier(FixedDefense(), 0.0f), (1.5f + 1.0f + 0.8f + 0.75f) / 4,
                1e-6f);
    // Armour on one part lowers only that part's share: torso 1.0 - 0.3.
    EXPECT_NEAR(catalogue.GetBlowDamageMultiplier(FixedDefense(0, 0.3f), 0.0f),
                (1.5f + 0.7f + 0.8f + 0.75f) / 4, 1e-6f);

    UseUnitDamage();
    EXPECT_FLOAT_EQ(game::GameDataBase::Instance().GetBlowDamageMultiplier(FixedDefense(), 0.0f), 1.0f);
}

TEST_F(DamageTest, CurveDamageFollowsTheCurveToTheEdgeOfTheBlast) {
    WriteCatalogue({});
    const auto grenade = game::GameDataBase::Instance().GetGrenade();
    ASSERT_NE(grenade, nullptr);
    auto weapon = grenade->GenerateWeaponData(); // damage 100, penetration 0.2, area 6, curve 1 -> 0
    // All parts capped or at 1: head 1.5, torso 1.2, arm 1.0, leg 0.95 -> average 1.1625.
    const FixedDefense bare;
    EXPECT_EQ(weapon->GetDamageBasedOnCurve(bare, 0.0f), 116); // 116.25
    EXPECT_EQ(weapon->GetDamageBasedOnCurve(bare, 3.0f), 58);  // curve 0.5: 58.125
    EXPECT_EQ(weapon->GetDamageBasedOnCurve(bare, 6.0f), 0);   // the curve's value at 1
    EXPECT_EQ(weapon->GetDamageBasedOnCurve(bare, 6.01f), 0);
}

TEST_F(DamageTest, CurveDamageRoundsHalvesToTheEvenNeighbour) {
    WriteCatalogue({});
    UseUnitDamage();
    auto weapon = game::GameDataBase::Instance().GetGrenade()->GenerateWeaponData();
    weapon->penetration = 0.0f;
    weapon->projectile->damageCurve = AnimationCurve({{0.0f, 0.5f, 0.0f, 0.0f}, {1.0f, 0.5f, 0.0f, 0.0f}});
    struct Case {
        int damage;
        int expected;
    };
    for (const Case c :
         {Case{3, 2}, Case{5, 2}, Case{7, 4}, Case{9, 4}, Case{11, 6}, Case{13, 6}, Case{-3, -2}}) {
        weapon->damage = c.damage;
        EXPECT_EQ(weapon->GetDamageBasedOnCurve(FixedDefense(), 6.0f), c.expected) << c.damage << " x 0.5";
    }
    // The curve holds 0.5 past its end, yet a character just outside the blast takes nothing.
    EXPECT_EQ(weapon->GetDamageBasedOnCurve(FixedDefense(), 6.01f), 0);
}

TEST_F(DamageTest, CurveDamageOfAWeaponWithoutBlastIsZeroAndBulletsAreLogged) {
    WriteCatalogue({});
    const auto& catalogue = game::GameDataBase::Instance();
    const auto melee = catalogue.meleeWeaponDataList.front();
    const auto pistol = catalogue.pistolsWeaponDataList.front();
    EXPECT_EQ(melee->GetDamageBasedOnCurve(FixedDefense(), 0.0f), 0);
    utiltest::LogCapture log;
    EXPECT_EQ(pistol->GetDamageBasedOnCurve(FixedDefense(), 0.0f), 0);
    EXPECT_TRUE(log.Contains("not implemented for bullets"));
}
