// The fight as the peers of a room live it: the game peer's player shoots, strikes and throws at
// other players' characters (protocol peers), takes their hits, dies and comes back, picks things
// up and falls into the arena's death zone; every peer must see the same calls, and a call sent by
// a peer that may not send it changes nothing.
#include "RoomTestSupport.h"
#include "engine/physics/CharacterController.h"
#include "engine/physics/Ragdoll.h"
#include "engine/render/Camera.h"
#include "game/Scripts/Manager/SettingsManager.h"
#include "game/characters/DamageModel.h"
#include "game/pickups/PickUpEntity.h"
#include "game/pickups/PickUpManager.h"
#include "game/session/RemoteText.h"
#include "game/weapons/WeaponEntity.h"

#include <cmath>
#include <glm/geometric.hpp>

using namespace roomtest;
namespace calls = game::CharacterCalls;

namespace {

// Open floor of the Quarry arena, in line of sight of each other.
constexpr glm::vec3 kHere{24.0f, 3.0f, 14.0f};
// Six units from kHere along +z, so a player at kHere who looks here has a yaw of zero.
constexpr glm::vec3 kThere{24.0f, 3.0f, 20.0f};

// Packs plain integers into a call's payload. The reader takes them back by position, so their
// order must be that of the call's arguments.
std::vector<std::uint8_t> Ints(std::initializer_list<int> values) {
    engine::net::RpcArgsWriter args;
    for (int v : values)
        args.Int(v);
    return args.Take();
}

class CombatFlow : public RoomTest {
protected:
    // The game peer in a deathmatch with two other players standing on the floor; ours at kHere,
    // facing `victim`'s character at kThere.
    void Meet() {
        // The test fires by itself: no shots of the player's own settings.
        game::SettingsManager::SetAutoShoot(false);
        game::SettingsManager::SetAutoAim(false);
        ASSERT_TRUE(JoinAndSpawn(ModeData::ModeType::DeathMatch));
        ben = &AddPeer(ModeData::ModeType::DeathMatch);
        ben->SpawnCharacter("Ben", PlayerTeam::None, kThere);
        cleo = &AddPeer(ModeData::ModeType::DeathMatch);
        cleo->SpawnCharacter("Cleo", PlayerTeam::None, {30.0f, 3.0f, 30.0f});
        ASSERT_TRUE(RunUntil([&] { return Copy(*ben) != nullptr && Copy(*cleo) != nullptr; }));
        ASSERT_TRUE(RunUntil([&] { return LocalCharacter()->IsSetUp(); }));
        Teleport(*LocalCharacter(), kHere);
        Settle(20);
    }

    // The game peer's copy of a protocol peer's character.
    game::BaseCharacterEntity* Copy(const ProtocolPeer& peer) const {
        // Null until the roster exists, lists the peer and has a character for it. That makes it
        // usable as a condition while waiting, and callers look it up again after a join.
        auto* entry = Roster() != nullptr ? Roster()->GetPlayerByID(peer.Id()) : nullptr;
        return entry != nullptr ? entry->baseEntity.Get() : nullptr;
    }
    NetObjectId OurObject() const { return LocalCharacter()->Object()->NetworkId(); }
    // A call one peer sends about any character.
    static void Tell(ProtocolPeer& from, NetObjectId object, std::uint16_t call,
                     std::vector<std::uint8_t> payload) {
        // The sender and the object are independent here, unlike a peer's CharacterCall about its
        // own character. This is how Ben's peer reports hits on our character.
        from.runner.SendRpc({object, call, payload, engine::net::RpcTarget::All(), false, true});
    }

    // The controller is switched off while the transform is written and on again afterwards, so it
    // does not act on the character in the middle of the jump. A character without a controller is
    // simply moved.
    static void Teleport(game::BaseCharacterEntity& character, glm::vec3 position) {
        auto* controller = character.characterController.Get();
        if (controller != nullptr)
            controller->SetEnabled(false);
        character.GetGameObject().GetTransform().SetPosition(position);
        if (controller != nullptr)
            controller->SetEnabled(true);
    }
    // Turns our view onto a point, as the mouse would.
    void LookAt(glm::vec3 target) {
        game::PlayerCharacterEntity* me = LocalCharacter();
        // The angles are worked out from the eye's present position, so this has to be called
        // again after a Teleport.
        const glm::vec3 eye = me->CameraParent()->GetTransform().Position();
        const glm::vec3 d = target - eye;
        // Pitch is the height over the horizontal distance, yaw is measured from +z towards +x. An
        // offset of (0, 3, 3) gives a pitch of 45 and a yaw of 0 degrees; (3, 0, 0) gives a yaw of
        // 90.
        me->RotationInput() = {glm::degrees(std::atan2(d.y, glm::length(glm::vec2(d.x, d.z)))),
                               glm::degrees(std::atan2(d.x, d.z))};
        // The new angles are only input until frames have run; an attack should come after that.
        driver_.RunFrames(2);
    }
    void Select(int slot) {
        LocalCharacter()->CallSelectWeapon(slot);
        RunSeconds(0.7); // the change animation blocks fire
    }
    // Attacks every frame until `done` or the time is up.
    bool AttackUntil(const std::function<bool()>& done, double seconds = 15.0) {
        // The condition itself does the attacking, so at least one attack is made before `done` is
        // first asked. False means the time ran out.
        return RunUntil(
            [&] {
                LocalCharacter()->OnClickAttack();
                return done();
            },
            seconds);
    }

    // The calls one peer received on one object, in order.
    static std::vector<Received> CallsOn(const ProtocolPeer& peer, NetObjectId object, std::uint16_t call) {
        // Returns copies, so the result stays valid while the peer goes on receiving.
        std::vector<Received> found;
        for (const Received& r : peer.received)
            if (r.objectId == object && r.rpcId == call)
                found.push_back(r);
        return found;
    }
    // The damage that reached a peer for a character, summed, and who it was in the name of.
    static int DamageSeen(const ProtocolPeer& peer, NetObjectId object, int attacker) {
        int total = 0;
        for (const Received& r : CallsOn(peer, object, calls::AddDamagePartRpc)) {
            engine::net::RpcArgsReader args(r.payload);
            // The payload holds the attacker first and the damage second; both are read before the
            // filter. For the calls {us, 60}, {Ben, 30} and {us, 50} the sum for us is 110.
            const int who = args.Int();
            const int damage = args.Int();
            if (who == attacker)
                total += damage;
        }
        return total;
    }
    // Both death calls start with the killer's id, so the same reading serves a plain death and a
    // death by explosion; what follows the id is ignored.
    static bool SawDeath(const ProtocolPeer& peer, NetObjectId object, std::uint16_t call, int attacker) {
        for (const Received& r : CallsOn(peer, object, call)) {
            engine::net::RpcArgsReader args(r.payload);
            if (args.Int() == attacker)
                return true;
        }
        return false;
    }
    // Colliders switched off mean that the rag-doll has taken over, so a call carrying false is
    // the sign looked for; one carrying true is passed over.
    static bool SawRagdoll(const ProtocolPeer& peer, NetObjectId object) {
        for (const Received& r : CallsOn(peer, object, calls::SetCollidersActiveRpc)) {
            engine::net::RpcArgsReader args(r.payload);
            if (!args.Bool())
                return true;
        }
        return false;
    }
    // Having the component is not enough: a living character may carry one that is not being
    // simulated.
    static bool IsRagdoll(const game::BaseCharacterEntity& character) {
        const auto* doll = character.GetGameObject().GetComponent<engine::Ragdoll>();
        return doll != nullptr && doll->IsSimulated();
    }

    // What the game peer and both protocol peers know of a kill of `victim` by us: the same damage
    // and death calls reached both other peers, and here the victim lies dead as a rag-doll.
    void ExpectKillSeenAlike(ProtocolPeer& victim, std::uint16_t deathCall) {
        // Expects the first kill of the test, since the kill and death counts are compared with
        // exactly 1. Our own copy is checked at once; the other peers get time to receive the
        // calls before theirs are read.
        game::BaseCharacterEntity* copy = Copy(victim);
        ASSERT_NE(copy, nullptr);
        EXPECT_TRUE(copy->isDead);
        EXPECT_TRUE(IsRagdoll(*copy));
        EXPECT_EQ(copy->health, 0);
        EXPECT_EQ(copy->armor, 0);
        Settle(20);
        for (ProtocolPeer* peer : {ben, cleo}) {
            EXPECT_TRUE(SawDeath(*peer, victim.character, deathCall, LocalId())) << "peer " << peer->Id();
            EXPECT_TRUE(SawRagdoll(*peer, victim.character)) << "peer " << peer->Id();
        }
        // The peers are compared with each other rather than with a fixed sum, because the sum
        // depends on the weapon and on how far the last hit overshoots.
        EXPECT_EQ(DamageSeen(*ben, victim.character, LocalId()),
                  DamageSeen(*cleo, victim.character, LocalId()));
        EXPECT_EQ(Self()->kills, 1);
        EXPECT_EQ(Roster()->GetPlayerByID(victim.Id())->deaths, 1);
        EXPECT_TRUE(HasLine("kill: ")) << "the kill feed";
    }

    // Both stay null until Meet, or a test that sets up its own room, fills them in; the peers
    // themselves are held by the base fixture.
    ProtocolPeer* ben = nullptr;
    ProtocolPeer* cleo = nullptr;
};

TEST_F(CombatFlow, AShotKillsAndEveryPeerSeesTheSameDamageDeathAndRagdoll) {
    Meet();
    game::BaseCharacterEntity* target = Copy(*ben);
    Select(2); // the rifle
    ASSERT_NE(LocalCharacter()->GetSelectedWeaponData(), nullptr);
    ASSERT_EQ(LocalCharacter()->GetSelectedWeaponData()->type, game::WeaponData::WeaponType::AssaultRifle);
    // Aims 1.2 above the floor point, at the body instead of the feet.
    LookAt(kThere + glm::vec3(0.0f, 1.2f, 0.0f));
    ASSERT_TRUE(AttackUntil([&] {
        // One clip may not hold 200 points of damage, so an empty one is reloaded from within the
        // attack loop. The entity is asked for anew each time and may be null.
        if (game::WeaponEntity* rifle = LocalCharacter()->GetSelectedWeaponEntity();
            rifle != nullptr && rifle->GetAmmoInClip() == 0)
            LocalCharacter()->OnClickReload();
        return target->isDead;
    }));
    // Armour went first, then health: 200 points of damage in all reached both peers.
    Settle(20);
    // At least, not exactly: the last shot may carry more damage than was left. Eight hits of 27,
    // for example, would add up to 216.
    EXPECT_GE(DamageSeen(*ben, ben->character, LocalId()),
              game::DamageModel::kMaxHealth + game::DamageModel::kMaxArmor);
    ExpectKillSeenAlike(*ben, calls::CallDieRPC);
    EXPECT_TRUE(HasLine("you hit Ben for")) << "damage numbers over the victim";
}

TEST_F(CombatFlow, AMeleeStrikeKillsTheFirstCharacterInReach) {
    Meet();
    game::BaseCharacterEntity* target = Copy(*ben);
    // One unit short of Ben on the z axis, which brings him into the knife's reach while Cleo
    // remains more than ten units away.
    Teleport(*LocalCharacter(), kThere - glm::vec3(0.0f, 0.0f, 1.0f));
    Select(0); // the knife
    ASSERT_EQ(LocalCharacter()->GetSelectedWeaponData()->type, game::WeaponData::WeaponType::Melee);
    LookAt(kThere + glm::vec3(0.0f, 1.2f, 0.0f));
    ASSERT_TRUE(AttackUntil([&] { return target->isDead; }));
    Settle(20);
    // The strike is a call on the striker's object, that is ours, whereas the damage it does is a
    // call on the victim's.
    for (ProtocolPeer* peer : {ben, cleo})
        EXPECT_FALSE(CallsOn(*peer, OurObject(), calls::CallMeleeHitRPC).empty()) << "the strike is seen";
    EXPECT_FALSE(Copy(*cleo)->isDead) << "only the first character in reach is struck";
    ExpectKillSeenAlike(*ben, calls::CallDieRPC);
}

TEST_F(CombatFlow, AGrenadeBlastHurtsWithinItsRadiusAndKillsAsAGrenade) {
    Meet();
    game::BaseCharacterEntity* target = Copy(*ben);
    // Ben's peer says his character is nearly spent (an answer any peer may give; clamped).
    ben->CharacterCall(calls::UpdateStateResponseRpc, Ints({10, 0, 100}));
    // The state's first number is health and its second armour. The throw has to wait for this:
    // with 10 health and no armour even a weakened blast is deadly, so the test does not depend on
    // the exact distance.
    ASSERT_TRUE(RunUntil([&] { return target->health == 10 && target->armor == 0; }));
    LookAt(kThere);
    LocalCharacter()->OnClickThrowGrenade();
    // The grenade is spent at the moment of the throw, not when it goes off; a respawn gives it
    // back.
    EXPECT_FALSE(LocalCharacter()->isHaveGrenade);
    ASSERT_TRUE(RunUntil([&] { return target->isDead; }, 8.0));
    Settle(20);
    bool grenadeBlast = false;
    for (const Received& r : CallsOn(*cleo, ben->character, calls::CallAddExplosionDamageRPC)) {
        // The fields are attacker, damage, a position and the grenade flag. They have to be read
        // in that order, so the position is taken and dropped just to reach the flag.
        engine::net::RpcArgsReader args(r.payload);
        EXPECT_EQ(args.Int(), LocalId());
        EXPECT_GT(args.Int(), 0);
        args.Vec3();
        grenadeBlast = grenadeBlast || args.Bool();
    }
    EXPECT_TRUE(grenadeBlast);
    // The death must arrive as the explosion's own call; the plain one would not satisfy this
    // check.
    ExpectKillSeenAlike(*ben, calls::CallDieByExplosionRPC);
    EXPECT_FALSE(Copy(*cleo)->isDead) << "Cleo stands far outside the blast";
}

TEST_F(CombatFlow, HitsFromAnotherPlayerKillUsAndWeComeBackWhole) {
    Meet();
    game::PlayerCharacterEntity* me = LocalCharacter();
    Tell(*ben, OurObject(), calls::AddDamagePartRpc, Ints({ben->Id(), 130}));
    // Armour absorbs first: of 130 points 100 use up the armour and 30 go on to health, leaving
    // 70. The next hit of 80 is more than that, and health stops at 0.
    ASSERT_TRUE(RunUntil([&] { return me->armor == 0 && me->health == 70; }, 3.0))
        << me->health << " " << me->armor;
    Tell(*ben, OurObject(), calls::AddDamagePartRpc, Ints({ben->Id(), 80}));
    ASSERT_TRUE(RunUntil([&] { return me->health == 0; }));
    // The death is a separate call and is sent only after health has reached 0, since a death
    // declared for a copy that still has health is refused.
    Tell(*ben, OurObject(), calls::CallDieRPC, Ints({ben->Id()}));
    ASSERT_TRUE(RunUntil([&] { return me->isDead; }));
    EXPECT_TRUE(IsRagdoll(*me));
    EXPECT_TRUE(HasLine("respawn menu: ")) << "the respawn menu is up";
    EXPECT_TRUE(HasLine("killed by Ben"));
    Settle(20);
    EXPECT_TRUE(SawRagdoll(*cleo, OurObject())) << "our peer tells the others we lie down";

    // The test asks for the respawn itself. It must undo the whole death: health, armour,
    // rag-doll, grenade, a weapon in hand and full clips.
    me->CallRespawn();
    ASSERT_TRUE(RunUntil([&] { return !me->isDead; }));
    EXPECT_EQ(me->health, game::DamageModel::kMaxHealth);
    EXPECT_EQ(me->armor, me->maxArmor);
    EXPECT_FALSE(IsRagdoll(*me));
    EXPECT_TRUE(me->isHaveGrenade);
    ASSERT_NE(me->GetSelectedWeaponEntity(), nullptr) << "a weapon in hand again";
    for (const auto& handle : me->_weaponEntityList) {
        // Slots without a live entity or without data are skipped, as they have no clip to
        // compare.
        if (game::WeaponEntity* weapon = handle.Get(); weapon != nullptr && weapon->data) {
            EXPECT_EQ(weapon->GetAmmoInClip(), weapon->data->maxAmmo) << weapon->data->id;
        }
    }
}

TEST_F(CombatFlow, ForgedCallsFromAPeerThatMayNotSendThemChangeNothing) {
    Meet();
    game::BaseCharacterEntity* victim = Copy(*ben);
    // Taken before the forged calls, so that the checks at the end compare with what Ben really
    // had.
    const std::string nick = victim->Nick();
    const int weapon = victim->weaponIndex;
    const std::size_t weapons = victim->_weaponEntityList.size();
    const int texture = victim->_textureIndex;
    // One forged call with its payload; `what` names it in the failure message.
    struct Forged {
        const char* what;
        std::uint16_t call;
        std::vector<std::uint8_t> payload;
    };
    // Cleo sends what only Ben's peer (or the host, which is us) may send about Ben's character.
    const int benId = ben->Id();
    using Args = engine::net::RpcArgsWriter;
    // Where an entry names an attacker it is Ben, although Cleo is the sender; that mismatch is
    // part of what is tried. The other entries act on Ben's character as if his own peer or the
    // host had spoken.
    const Forged forged[] = {
        {"damage in another's name", calls::AddDamagePartRpc, Ints({benId, 60})},
        {"a blast in another's name", calls::CallAddExplosionDamageRPC,
         Args().Int(benId).Int(60).Vec3({0, 5, 0}).Bool(true).Take()},
        {"a death vouched by nobody", calls::CallDieRPC, Ints({benId})},
        {"a blast death vouched by nobody", calls::CallDieByExplosionRPC,
         Args().Int(benId).Vec3({0, 5, 0}).Bool(false).Take()},
        {"the rag-doll of a living character", calls::SetCollidersActiveRpc, Args().Bool(false).Take()},
        {"a weapon change", calls::CallSelectWeaponRPC, Ints({4})},
        {"a shot", calls::SpawnProjectileRPC,
         Args().Vec3(kThere).Vec3({0, 0, -1}).String("ar_scout_carbine").Int(benId).Take()},
        {"a grenade", calls::SpawnGrenadeRPC,
         Args().Vec3(kThere).Vec3({0, 0, -1}).String("grenade_data_f1").Take()},
        {"a throw", calls::CallThrowGrenadeRPC, {}},
        {"a strike", calls::CallMeleeHitRPC, {}},
        {"a health pick-up", calls::CallAddHealthRPC, Ints({100})},
        {"a respawn", calls::CallRespawnRPC, {}},
        {"a nick", calls::UpdateNickRpc, Args().String("Mallory").Take()},
        {"a skin", calls::UpdateSkinRpc, Ints({0, 1})},
        {"an equipment", calls::InitEquipmentRpc,
         Args()
             .StringArray(std::vector<std::string>{"melee_combat_knife"})
             .StringArray(std::vector<std::string>{})
             .Take()},
        {"a state reset", calls::InitStateDataRpc, {}},
        {"a room message", calls::ShowMessageRpc, Args().String("Ben left").Take()},
        {"room data for another player", calls::UpdateRoomDataResponseRpc,
         Args().Int(benId).Int(99).Int(0).String("Ben").Int(990).Take()},
    };
    // Damage first, so a later death call could not lean on a spent copy.
    ben->CharacterCall(calls::AddDamagePartRpc, Ints({benId, 30}));
    // The genuine hit of 30 comes off the armour alone, 100 - 30 = 70. Starting from less than
    // full armour also lets a call that restores it show up.
    ASSERT_TRUE(RunUntil([&] { return victim->armor == 70; }));
    for (const Forged& f : forged) {
        // Sent one at a time with a pause and a check after each, so a failure points at the call
        // that got through.
        cleo->runner.SendRpc({ben->character, f.call, f.payload, engine::net::RpcTarget::All(), false, true});
        Settle(10);
        EXPECT_TRUE(victim->armor == 70 && victim->health == 100 && !victim->isDead) << f.what;
    }
    // A longer wait for effects that take a while, such as a projectile or grenade in flight,
    // before everything is compared with the saved values.
    Settle(40);
    EXPECT_EQ(victim->armor, 70);
    EXPECT_EQ(victim->health, 100);
    EXPECT_FALSE(victim->isDead);
    EXPECT_FALSE(IsRagdoll(*victim));
    EXPECT_EQ(victim->Nick(), nick);
    EXPECT_EQ(victim->weaponIndex, weapon);
    EXPECT_EQ(victim->_weaponEntityList.size(), weapons);
    EXPECT_EQ(victim->_textureIndex, texture);
    EXPECT_EQ(Roster()->GetPlayerByID(ben->Id())->score, 0);
    EXPECT_EQ(Roster()->GetPlayerByID(ben->Id())->kills, 0);
    EXPECT_FALSE(HasLine("Ben left"));
    EXPECT_FALSE(HasLine("kill: "));

    // What any peer may answer is taken, checked: health and armour clamped.
    cleo->runner.SendRpc({ben->character, calls::UpdateStateResponseRpc, Ints({500, -7, 100}),
                          engine::net::RpcTarget::All(), false, true});
    // Health 500 is cut to 100 and armour -7 is raised to 0. Cleo's answer is accepted here
    // although the character is Ben's.
    ASSERT_TRUE(RunUntil([&] { return victim->health == 100 && victim->armor == 0; }));
    // Ben's own peer may say it, as may the attacker's peer for its own kill.
    ben->CharacterCall(calls::AddDamagePartRpc, Ints({ben->Id(), 100}));
    // With the armour at 0 the full 100 points reach health and bring it to exactly 0, which the
    // death call below depends on.
    ASSERT_TRUE(RunUntil([&] { return victim->health == 0; }));
    cleo->runner.SendRpc(
        {ben->character, calls::CallDieRPC, Ints({cleo->Id()}), engine::net::RpcTarget::All(), false, true});
    ASSERT_TRUE(RunUntil([&] { return victim->isDead; })) << "a copy out of health may be declared dead";
    // The kill goes to the player named in the death call, here Cleo, even though the damage was
    // sent by Ben's peer.
    EXPECT_EQ(Roster()->GetPlayerByID(cleo->Id())->kills, 1);
}

TEST_F(CombatFlow, ANewcomerSeesADeadCharacterAsARagdollWithItsLookNickAndEquipment) {
    // Ben and Cleo are in the room first; Ben's character is dead.
    ben = &AddPeer(ModeData::ModeType::DeathMatch);
    // Both peers are added before JoinRoom, which makes the game peer the newcomer that has to ask
    // for Ben's state.
    ben->SpawnCharacter("Ben", PlayerTeam::None, kThere);
    cleo = &AddPeer(ModeData::ModeType::DeathMatch);
    // Three known weapons and one unknown id lead to a list of three; the two empty armour slots
    // below likewise leave two pieces.
    const std::vector<std::string> weapons{"melee_combat_knife", "pistol_viper_p9", "ar_scout_carbine",
                                           "no_such_weapon"};
    const std::vector<std::string> armour{"head_combat_helmet", "torso_kevlar_vest", "", ""};
    const auto& catalogue = game::GameDataBase::Instance();
    // The answer refers to skin type 0, so there must be at least one entry.
    ASSERT_FALSE(catalogue.skinDataList.empty());
    // Each of them answers the newcomer's requests about Ben's character from its own copy.
    auto answer = [&](ProtocolPeer& peer) {
        // Speaks about Ben's character whichever peer is passed in. False for the colliders
        // together with zero health describes a dead character, and the 2 after the equipment is
        // the weapon index.
        auto send = [&](std::uint16_t call, std::vector<std::uint8_t> payload) {
            peer.runner.SendRpc({ben->character, call, payload, engine::net::RpcTarget::All(), false, true});
        };
        send(calls::UpdateSkinResponceRpc, Ints({0, 1}));
        send(calls::UpdateNickResponseRpc, engine::net::RpcArgsWriter().String("Ben").Take());
        send(calls::UpdateColliderDataResponseRpc, engine::net::RpcArgsWriter().Bool(false).Take());
        send(calls::UpdateEquipmentResponseRpc,
             engine::net::RpcArgsWriter().StringArray(weapons).StringArray(armour).Int(2).Take());
        send(calls::UpdateStateResponseRpc, Ints({0, 0, 100}));
    };
    // Guards against answering again, since the condition below is evaluated many times.
    std::size_t answered = 0;
    ASSERT_TRUE(JoinRoom(ModeData::ModeType::DeathMatch));
    ASSERT_TRUE(RunUntil([&] {
        // Answer once each request has come: the requests come first, in their order.
        const auto requests = CallsOn(*ben, ben->character, calls::UpdateRoomDataRequestRpc);
        // The room data request is the last of the six, so once it is here the earlier ones have
        // arrived too. Both peers then answer, and the doubled answers must not double the result:
        // three weapons, not six.
        if (!requests.empty() && answered == 0) {
            answer(*ben);
            answer(*cleo);
            answered = 2;
        }
        game::BaseCharacterEntity* copy = Copy(*ben);
        return answered == 2 && copy != nullptr && copy->isDead && copy->_weaponEntityList.size() == 3;
    }));
    Settle(20);
    // The requests came in their order.
    std::vector<std::uint16_t> order;
    // Keeps the calls we sent on Ben's object, whatever they are, so an extra or repeated request
    // breaks the comparison just as a wrong order does.
    for (const Received& r : ben->received)
        if (r.objectId == ben->character && r.sender == LocalId())
            order.push_back(r.rpcId);
    const std::vector<std::uint16_t> expected{
        calls::UpdateSkinRequestRpc,      calls::UpdateNickRequestRpc,  calls::UpdateColliderDataRequestRpc,
        calls::UpdateEquipmentRequestRpc, calls::UpdateStateRequestRpc, calls::UpdateRoomDataRequestRpc};
    EXPECT_EQ(order, expected);

    game::BaseCharacterEntity* copy = Copy(*ben);
    EXPECT_TRUE(copy->isDead);
    EXPECT_TRUE(IsRagdoll(*copy)) << "a dead character lies as a rag-doll";
    EXPECT_EQ(copy->Nick(), "Ben");
    EXPECT_EQ(copy->_skinTypeIndex, 0);
    EXPECT_EQ(copy->_textureIndex, 1);
    ASSERT_EQ(copy->_weaponEntityList.size(), 3u) << "the unknown weapon is skipped";
    // The unknown id stood last, so the known weapons keep their places and the carbine is still
    // at index 2.
    EXPECT_EQ(copy->_weaponEntityList[2]->data->id, "ar_scout_carbine");
    EXPECT_EQ(copy->_armorDataList.size(), 2u);
    // The helmet was really put on: the head has some protection.
    EXPECT_GT(copy->GetPartDefense(game::BodyPartType::Head), 0.0f);
    EXPECT_FALSE(copy->nickLabel->ActiveSelf()) << "a dead character's plate is hidden";
    EXPECT_EQ(copy->health, 0);
}

TEST_F(CombatFlow, APickUpIsTakenOnceAndComesBack) {
    Meet();
    game::PlayerCharacterEntity* me = LocalCharacter();
    Tell(*ben, OurObject(), calls::AddDamagePartRpc, Ints({ben->Id(), 160}));
    // Of 160 points 100 go to the armour and 60 to health, which leaves 40 and thus something to
    // heal.
    ASSERT_TRUE(RunUntil([&] { return me->health == 40; }));
    game::PickUpManager* pickUps = game::PickUpManager::Instance();
    ASSERT_NE(pickUps, nullptr);
    game::PickUpEntity* health = pickUps->GetAnyActiveNearestPickUp(
        game::PickUpEntity::PickUpType::HEALTH, me->GetGameObject().GetTransform().Position());
    ASSERT_NE(health, nullptr);
    // Moves us onto the pick-up, slightly raised, so that it is taken by standing there and not by
    // a direct call.
    Teleport(*me, health->GetGameObject().GetTransform().Position() + glm::vec3(0.0f, 0.1f, 0.0f));
    ASSERT_TRUE(RunUntil([&] { return me->health == 100; }, 3.0));
    EXPECT_FALSE(health->IsAvailable());
    // We stay on the spot for another second: while the pick-up is gone, it must not heal again.
    // The count is taken before the wait for its return, because afterwards it could be taken
    // anew.
    RunSeconds(1.0);
    Settle(20);
    EXPECT_EQ(CallsOn(*ben, OurObject(), calls::CallAddHealthRPC).size(), 1u) << "taken once";
    // The limit follows the pick-up's own respawn time, with two seconds to spare.
    ASSERT_TRUE(
        RunUntil([&] { return health->IsAvailable(); }, static_cast<double>(health->respawnTime) + 2.0));
}

TEST_F(CombatFlow, FallingIntoTheDeathZoneIsASuicide) {
    Meet();
    game::PlayerCharacterEntity* me = LocalCharacter();
    // Nine units below the floor height of 3 used elsewhere, so no real fall has to be played out.
    Teleport(*me, {24.0f, -6.0f, 19.0f});
    ASSERT_TRUE(RunUntil([&] { return me->isDead; }, 3.0));
    EXPECT_TRUE(HasLine("[suicide]"));
    // A suicide adds a death but no kill.
    EXPECT_EQ(Self()->deaths, 1);
    EXPECT_EQ(Self()->kills, 0);
    Settle(20);
    // The others learn of it through the ordinary death call, with our own id in the killer's
    // place.
    EXPECT_TRUE(SawDeath(*ben, OurObject(), calls::CallDieRPC, LocalId()));
}

} // namespace
