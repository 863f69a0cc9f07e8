/*
 * Connects a character's remote calls to the entity's methods and answers requests for its state.
 * Bind installs one handler per call on the network object; a handler decodes its arguments,
 * checks the sender where the call is restricted, bounds the values it must and then changes this
 * peer's copy. State travels in pairs: a request makes the receiving peer send a response built
 * from its own copy, and the response handlers skip the one that comes back locally. Readers must
 * take the arguments in exactly the order in which the writers put them.
 */
#include "game/characters/CharacterWire.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/net/NetworkObject.h"
#include "engine/net/NetworkRunner.h"
#include "engine/net/RpcArgsReader.h"
#include "engine/net/RpcArgsWriter.h"
#include "game/characters/BaseCharacterEntity.h"
#include "game/characters/CharacterCalls.h"
#include "game/characters/DamageModel.h"
#include "game/session/FusionManager.h"
#include "game/session/RemoteText.h"
#include "game/session/RoomPlayersManager.h"
#include "game/session/RoomSceneManager.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <glm/geometric.hpp>

namespace game {
namespace {

constexpr const char* kChannel = "CharacterWire";
// A blast pushes a body at most this fast (metres per second).
constexpr float kMaxPush = 200.0f;

using engine::net::IncomingRpc;
using engine::net::RpcArgsReader;
using engine::net::RpcArgsWriter;

// Needed before CapPush: comparisons with NaN are false, so a NaN push would pass the length limit
// unchanged.
bool Finite(glm::vec3 v) {
    return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z);
}

glm::vec3 CapPush(glm::vec3 push) {
    const float length = glm::length(push);
    return length > kMaxPush ? push * (kMaxPush / length) : push;
}

std::string Capped(const std::string& text, std::size_t characters) {
    return RemoteText::Clean(text, characters);
}

// Only writes a debug line; the caller still has to leave the handler or return false itself.
void Refused(const BaseCharacterEntity& character, const IncomingRpc& rpc, const char* why) {
    engine::log::Debug(kChannel, "{} from player {} on character {} dropped: {}",
                       CharacterCalls::Name(rpc.rpcId), rpc.sender, character.OwnerID(), why);
}

// Gives kNoPlayer while there is no fusion manager or no runner, so callers have to treat that
// value as "no host".
engine::net::PlayerId Master() {
    const FusionManager* fusion = FusionManager::Existing();
    const engine::net::NetworkRunner* runner = fusion != nullptr ? fusion->Runner() : nullptr;
    return runner != nullptr ? runner->Session().MasterClient() : engine::net::kNoPlayer;
}

// An id that is missing from the roster counts as not a bot, so the host cannot speak for it
// through SpeaksFor.
bool IsBotId(int id) {
    RoomPlayersManager* roster = RoomPlayersManager::Existing();
    const RoomPlayersManager::Player* entry = roster != nullptr ? roster->GetPlayerByID(id) : nullptr;
    return entry != nullptr && entry->isBot;
}

} // namespace

// Packs the values in the order given; the handler on the other side reads them back with as many
// Int calls.
std::vector<std::uint8_t> CharacterWire::Ints(std::initializer_list<int> values) {
    RpcArgsWriter args;
    for (int v : values)
        args.Int(v);
    return args.Take();
}

bool CharacterWire::FromOwner(const BaseCharacterEntity& character, const IncomingRpc& rpc) {
    return rpc.local || rpc.sender == character.OwnerPlayer();
}

// Without the kNoPlayer test, a call without a sender would match Master() when there is no
// session, as both would be kNoPlayer.
bool CharacterWire::FromHost(const IncomingRpc& rpc) {
    return rpc.local || (rpc.sender != engine::net::kNoPlayer && rpc.sender == Master());
}

// Decides whether a call may act in the name of attackerPID. Player 3 may send attacker 3 but not
// attacker 4; if 4 is a bot in the roster, the host may send it too.
bool CharacterWire::SpeaksFor(int attackerPID, const IncomingRpc& rpc) {
    if (rpc.local || rpc.sender == attackerPID)
        return true;
    return IsBotId(attackerPID) && rpc.sender == Master();
}

// Returns exactly count entries whatever length arrived: one id with a count of 3 gives that id
// and two empty strings, and ids beyond the count are dropped. Each kept id is also cut to
// kMaxIdLength.
std::vector<std::string> CharacterWire::FixedIds(const std::vector<std::string>& ids, std::size_t count) {
    std::vector<std::string> fixed(count);
    for (std::size_t i = 0; i < count && i < ids.size(); ++i)
        fixed[i] = Capped(ids[i], kMaxIdLength);
    return fixed;
}

// The character's object needs its NetworkObject before this runs; without one no handler is
// installed and nothing is reported. The handlers are stored on that object and outlive this
// function, so the helper lambdas below are captured by value, never by reference.
void CharacterWire::Bind(BaseCharacterEntity& character) {
    auto* object = character.GetGameObject().GetComponent<engine::net::NetworkObject>();
    if (object == nullptr)
        return;
    // A handle instead of a pointer, because a call may arrive after the character is gone; the
    // handler then finds null and does nothing.
    auto self = character.GetHandleAs<BaseCharacterEntity>();
    using Handler = std::function<void(BaseCharacterEntity&, const IncomingRpc&, RpcArgsReader&)>;
    auto on = [&](std::uint16_t call, Handler handler) {
        object->SetRpcHandler(call, [self, handler](const IncomingRpc& rpc) {
            BaseCharacterEntity* c = self.Get();
            if (c == nullptr)
                return;
            // A new reader for each call, so reading starts at the front of that call's payload.
            RpcArgsReader args(rpc.payload);
            handler(*c, rpc, args);
        });
    };
    // Sends to all peers, not just to the one that asked, so the answer also refreshes other
    // copies and comes back to the sender. That is why response handlers test rpc.local.
    auto send = [](BaseCharacterEntity& c, std::uint16_t call, const std::vector<std::uint8_t>& payload) {
        auto* net = c.GetGameObject().GetComponent<engine::net::NetworkObject>();
        if (net != nullptr)
            net->SendRpc(call, payload, engine::net::RpcTarget::All(), false);
    };
    // Logs a refusal as a side effect. Handlers therefore test args.Ok() first, and a payload that
    // cannot be read is dropped without blaming the sender.
    auto ownerOnly = [](BaseCharacterEntity& c, const IncomingRpc& rpc) {
        if (FromOwner(c, rpc))
            return true;
        Refused(c, rpc, "only the character's owner sends it");
        return false;
    };

    // 1-3: the nick.
    on(CharacterCalls::UpdateNickRpc,
       [ownerOnly](BaseCharacterEntity& c, const IncomingRpc& rpc, RpcArgsReader& args) {
           // The value is read before Ok() is asked, since Ok() can only tell about reads already
           // made.
           const std::string nick = args.String();
           if (args.Ok() && ownerOnly(c, rpc))
               c.ApplyNick(nick);
       });
    on(CharacterCalls::UpdateNickRequestRpc,
       [send](BaseCharacterEntity& c, const IncomingRpc& rpc, RpcArgsReader&) {
           // A request raised on this peer needs no answer: it would only send this copy's own
           // state round again.
           if (rpc.local)
               return;
           RpcArgsWriter answer;
           answer.String(Capped(c.GetNick(), RemoteText::kMaxNick));
           send(c, CharacterCalls::UpdateNickResponseRpc, answer.Take());
       });
    on(CharacterCalls::UpdateNickResponseRpc,
       [](BaseCharacterEntity& c, const IncomingRpc& rpc, RpcArgsReader& args) {
           const std::string nick = args.String();
           if (args.Ok() && !rpc.local)
               c.ApplyNick(nick);
       });

    // 4-6: the skin.
    on(CharacterCalls::UpdateSkinRpc,
       [ownerOnly](BaseCharacterEntity& c, const IncomingRpc& rpc, RpcArgsReader& args) {
           // Each argument is read in its own statement. C++ does not fix the order in which
           // function arguments are evaluated, so reads placed inside the ApplySkin call could
           // swap type and index.
           const int type = args.Int();
           const int index = args.Int();
           if (args.Ok() && ownerOnly(c, rpc))
               c.ApplySkin(type, index);
       });
    on(CharacterCalls::UpdateSkinRequestRpc,
       [send](BaseCharacterEntity& c, const IncomingRpc& rpc, RpcArgsReader&) {
           if (!rpc.local)
               send(c, CharacterCalls::UpdateSkinResponceRpc, Ints({c._skinTypeIndex, c._textureIndex}));
       });
    on(CharacterCalls::UpdateSkinResponceRpc,
       [](BaseCharacterEntity& c, const IncomingRpc& rpc, RpcArgsReader& args) {
           const int type = args.Int();
           const int index = args.Int();
           if (args.Ok() && !rpc.local)
               c.ApplySkin(type, index); // out of range: the look stays
       });

    // 7-8: alive or a rag-doll.
    on(CharacterCalls::UpdateColliderDataRequestRpc,
       [send](BaseCharacterEntity& c, const IncomingRpc& rpc, RpcArgsReader&) {
           if (rpc.local)
               return;
           RpcArgsWriter answer;
           // The flag on the wire means alive, the opposite of isDead; the response handler turns
           // it back.
           answer.Bool(!c.isDead);
           send(c, CharacterCalls::UpdateColliderDataResponseRpc, answer.Take());
       });
    on(CharacterCalls::UpdateColliderDataResponseRpc,
       [](BaseCharacterEntity& c, const IncomingRpc& rpc, RpcArgsReader& args) {
           const bool alive = args.Bool();
           if (!args.Ok() || rpc.local)
               return;
           // A newcomer's copy of a dead character is dead here too (a rag-doll is nobody's target).
           c.isDead = !alive;
           // The label is hidden for a dead character but not shown again here for a living one.
           if (!alive)
               if (engine::GameObject* label = c.nickLabel.Get())
                   label->SetActive(false);
           // True keeps the living body's colliders, false switches to the rag-doll, so the flag
           // goes in as received.
           c.SetCollidersActive(alive);
       });

    // 9-10: the equipment.
    on(CharacterCalls::UpdateEquipmentRequestRpc,
       [send](BaseCharacterEntity& c, const IncomingRpc& rpc, RpcArgsReader&) {
           if (rpc.local)
               return;
           RpcArgsWriter answer;
           // Weapons, armour, then the index of the weapon in hand. Both arrays are lists of
           // names, so swapping them on one side would still decode but equip the wrong things.
           answer.StringArray(c._weaponNameArray).StringArray(c._armorNameArray).Int(c.weaponIndex);
           send(c, CharacterCalls::UpdateEquipmentResponseRpc, answer.Take());
       });
    on(CharacterCalls::UpdateEquipmentResponseRpc,
       [](BaseCharacterEntity& c, const IncomingRpc& rpc, RpcArgsReader& args) {
           const auto weapons = args.StringArray();
           const auto armour = args.StringArray();
           const int index = args.Int();
           if (!args.Ok() || rpc.local)
               return;
           // FixedIds brings both lists to their slot counts, so ApplyEquipment gets the same
           // sizes however many names were sent.
           c.ApplyEquipment(FixedIds(weapons, kWeaponIds), FixedIds(armour, kArmorIds), index);
       });

    // 11-12: health and armour.
    on(CharacterCalls::UpdateStateRequestRpc,
       [send](BaseCharacterEntity& c, const IncomingRpc& rpc, RpcArgsReader&) {
           if (!rpc.local)
               send(c, CharacterCalls::UpdateStateResponseRpc, Ints({c.health, c.armor, c.maxArmor}));
       });
    on(CharacterCalls::UpdateStateResponseRpc,
       [](BaseCharacterEntity& c, const IncomingRpc& rpc, RpcArgsReader& args) {
           const int health = args.Int();
           const int armor = args.Int();
           const int maxArmor = args.Int();
           if (!args.Ok() || rpc.local)
               return;
           // maxArmor goes first because it is the upper bound for armor. A received armor of 80
           // with a maxArmor of 50 ends as 50. A negative maxArmor becomes 0, which also keeps the
           // bounds of the last clamp in order, as std::clamp requires.
           c.maxArmor = std::clamp(maxArmor, 0, DamageModel::kMaxArmor);
           c.health = std::clamp(health, 0, DamageModel::kMaxHealth);
           c.armor = std::clamp(armor, 0, c.maxArmor);
       });

    // 13-14: the room's counters.
    on(CharacterCalls::UpdateRoomDataRequestRpc,
       [send](BaseCharacterEntity& c, const IncomingRpc& rpc, RpcArgsReader&) {
           if (rpc.local)
               return;
           // The answer describes the answering peer's own player, not the character the request
           // arrived on. A peer that has no roster entry for itself yet stays silent.
           RoomPlayersManager* roster = RoomPlayersManager::Instance();
           const RoomPlayersManager::Player* mine = roster != nullptr ? roster->Self() : nullptr;
           if (mine == nullptr)
               return;
           RpcArgsWriter answer;
           answer.Int(mine->ID).Int(mine->kills).Int(mine->deaths).String(mine->nickname).Int(mine->score);
           send(c, CharacterCalls::UpdateRoomDataResponseRpc, answer.Take());
       });
    on(CharacterCalls::UpdateRoomDataResponseRpc,
       [](BaseCharacterEntity& c, const IncomingRpc& rpc, RpcArgsReader& args) {
           const int id = args.Int();
           const int kills = args.Int();
           const int deaths = args.Int();
           const std::string nick = args.String();
           const int score = args.Int();
           if (!args.Ok() || rpc.local)
               return;
           // A peer speaks for its own player only (the host for the bots).
           if (id != rpc.sender && !(IsBotId(id) && FromHost(rpc))) {
               Refused(c, rpc, "room data for another player");
               return;
           }
           // Only an existing row is updated; an id the roster does not know is ignored and adds
           // no player.
           RoomPlayersManager* roster = RoomPlayersManager::Instance();
           RoomPlayersManager::Player* entry = roster != nullptr ? roster->GetPlayerByID(id) : nullptr;
           if (entry == nullptr)
               return;
           entry->nickname = Capped(nick, RemoteText::kMaxNick);
           entry->score = score;
           entry->deaths = std::max(deaths, 0);
           entry->kills = std::max(kills, 0);
           // Comes after all the fields are written, so that whoever is notified sees the complete
           // row rather than a mix of old and new counters.
           roster->NotifyChanged();
       });

    // 15: a bot's dead state, reported to the host.
    on(CharacterCalls::UpdateDeadStateRPC,
       [](BaseCharacterEntity& c, const IncomingRpc& rpc, RpcArgsReader&) {
           if (!c.IsBot()) {
               Refused(c, rpc, "only bots report their dead state");
               return;
           }
           // The label may already be gone, so it is looked up through its handle; the dead state
           // is set either way.
           if (engine::GameObject* label = c.nickLabel.Get())
               label->SetActive(false);
           c.isDead = true;
           c.SetCollidersActiveRpc(false);
       });

    // 16-18: pick-ups. Every peer that sees the contact sends them; the values saturate.
    auto pickUp = [](BaseCharacterEntity& c, const IncomingRpc& rpc) {
        // One rule for all three pick-up calls. The owner is tested first and the host second, and
        // a refusal is logged only when both fail.
        if (FromOwner(c, rpc) || FromHost(rpc))
            return true;
        Refused(c, rpc, "pick-ups come from the character's owner or the host");
        return false;
    };
    on(CharacterCalls::CallAddHealthRPC,
       [pickUp](BaseCharacterEntity& c, const IncomingRpc& rpc, RpcArgsReader& args) {
           const int value = args.Int();
           if (args.Ok() && pickUp(c, rpc))
               c.AddHealth(value);
       });
    on(CharacterCalls::CallAddArmorRPC,
       [pickUp](BaseCharacterEntity& c, const IncomingRpc& rpc, RpcArgsReader& args) {
           const int value = args.Int();
           if (args.Ok() && pickUp(c, rpc))
               c.AddArmor(value);
       });
    // Carries no value, so there is no payload to check and the sender alone decides.
    on(CharacterCalls::CallAddClipAmmoRPC,
       [pickUp](BaseCharacterEntity& c, const IncomingRpc& rpc, RpcArgsReader&) {
           if (pickUp(c, rpc))
               c.AddClipAmmo();
       });

    // 19, 34: damage, only in the name of the sender's own player (the host's for a bot).
    on(CharacterCalls::CallAddExplosionDamageRPC,
       [](BaseCharacterEntity& c, const IncomingRpc& rpc, RpcArgsReader& args) {
           const int attacker = args.Int();
           const int damage = args.Int();
           const glm::vec3 force = args.Vec3();
           const bool grenade = args.Bool();
           // A force that is not finite drops the whole call, damage included, and leaves no log
           // line.
           if (!args.Ok() || !Finite(force))
               return;
           if (!SpeaksFor(attacker, rpc)) {
               Refused(c, rpc, "damage in another player's name");
               return;
           }
           // Negative damage becomes 0, so a damage call cannot work as healing. The push is
           // capped here because the finite test above does not limit its size.
           c.ExplosionDamage(attacker, std::max(damage, 0), CapPush(force), grenade);
       });
    on(CharacterCalls::AddDamagePartRpc,
       [](BaseCharacterEntity& c, const IncomingRpc& rpc, RpcArgsReader& args) {
           const int attacker = args.Int();
           const int damage = args.Int();
           if (!args.Ok())
               return;
           // The same rule as for explosions: the attacker named in the payload must be the
           // sender, or a bot when the host sends it.
           if (!SpeaksFor(attacker, rpc)) {
               Refused(c, rpc, "damage in another player's name");
               return;
           }
           c.AddDamagePart(attacker, std::max(damage, 0));
       });

    // 21: the weapon in hand.
    on(CharacterCalls::CallSelectWeaponRPC,
       [ownerOnly](BaseCharacterEntity& c, const IncomingRpc& rpc, RpcArgsReader& args) {
           const int index = args.Int();
           if (args.Ok() && ownerOnly(c, rpc))
               c.SelectWeapon(index);
       });

    // 22-23: death, from the attacker's peer, the victim's owner (a hazard) or the host, or when this
    // copy already knows the character is out of health and armour.
    auto mayKill = [](BaseCharacterEntity& c, const IncomingRpc& rpc, int attacker) {
        // One reason is enough. A call from player 5 naming attacker 3 is refused while the
        // character has 40 health and 5 is neither owner nor host; once this copy shows no health
        // and no armour, the same call passes. This lets a death through when the damage arrived
        // here first.
        if (DamageModel::IsOut({c.health, c.armor}) || SpeaksFor(attacker, rpc) || FromOwner(c, rpc) ||
            FromHost(rpc))
            return true;
        Refused(c, rpc, "a death nobody here can vouch for");
        return false;
    };
    on(CharacterCalls::CallDieRPC,
       [mayKill](BaseCharacterEntity& c, const IncomingRpc& rpc, RpcArgsReader& args) {
           // An ordinary death shares Die with the explosion below and passes no explosion, a zero
           // push and no grenade.
           const int attacker = args.Int();
           if (args.Ok() && mayKill(c, rpc, attacker))
               c.Die(attacker, false, glm::vec3(0.0f), false);
       });
    on(CharacterCalls::CallDieByExplosionRPC,
       [mayKill](BaseCharacterEntity& c, const IncomingRpc& rpc, RpcArgsReader& args) {
           const int attacker = args.Int();
           const glm::vec3 force = args.Vec3();
           const bool grenade = args.Bool();
           // mayKill comes last because it logs; a broken payload or force is dropped before it is
           // asked.
           if (args.Ok() && Finite(force) && mayKill(c, rpc, attacker))
               c.Die(attacker, true, CapPush(force), grenade);
       });

    // 24: respawn.
    on(CharacterCalls::CallRespawnRPC,
       [ownerOnly](BaseCharacterEntity& c, const IncomingRpc& rpc, RpcArgsReader&) {
           if (ownerOnly(c, rpc))
               c.Respawn();
       });

    // 26-27, 29-30: shots, grenades, throws and strikes.
    on(CharacterCalls::SpawnProjectileRPC,
       [ownerOnly](BaseCharacterEntity& c, const IncomingRpc& rpc, RpcArgsReader& args) {
           const glm::vec3 start = args.Vec3();
           const glm::vec3 direction = args.Vec3();
           const std::string weapon = args.String();
           const int source = args.Int();
           // Both vectors must be finite before they reach the projectile. Their length is not
           // changed here, so LaunchProjectile gets the direction just as it was sent.
           if (!args.Ok() || !Finite(start) || !Finite(direction) || !ownerOnly(c, rpc))
               return;
           c.LaunchProjectile(start, direction, Capped(weapon, kMaxIdLength), source);
       });
    on(CharacterCalls::SpawnGrenadeRPC,
       [ownerOnly](BaseCharacterEntity& c, const IncomingRpc& rpc, RpcArgsReader& args) {
           const glm::vec3 start = args.Vec3();
           const glm::vec3 direction = args.Vec3();
           const std::string grenade = args.String();
           if (!args.Ok() || !Finite(start) || !Finite(direction) || !ownerOnly(c, rpc))
               return;
           // The id is capped like the weapon's above, since it is text from another peer.
           c.LaunchGrenade(start, direction, Capped(grenade, kMaxIdLength));
       });
    on(CharacterCalls::CallThrowGrenadeRPC,
       [ownerOnly](BaseCharacterEntity& c, const IncomingRpc& rpc, RpcArgsReader&) {
           // Only the throwing animation runs here; the grenade itself comes with SpawnGrenadeRPC.
           if (ownerOnly(c, rpc))
               c.ThrowGrenadeAnimation();
       });
    on(CharacterCalls::CallMeleeHitRPC,
       [ownerOnly](BaseCharacterEntity& c, const IncomingRpc& rpc, RpcArgsReader&) {
           if (ownerOnly(c, rpc))
               c.MeleeHitAnimation();
       });

    // 31-33: the owner's announcements and set-up.
    on(CharacterCalls::ShowMessageRpc,
       [ownerOnly](BaseCharacterEntity& c, const IncomingRpc& rpc, RpcArgsReader& args) {
           const std::string message = args.String();
           if (!args.Ok() || !ownerOnly(c, rpc))
               return;
           // The message goes to the room, not to the character, which serves here only to check
           // who sent it. Without a room scene the message is dropped.
           if (RoomSceneManager* room = RoomSceneManager::Instance())
               room->ShowMessage(RemoteText::Message(message));
       });
    on(CharacterCalls::InitStateDataRpc,
       [ownerOnly](BaseCharacterEntity& c, const IncomingRpc& rpc, RpcArgsReader&) {
           if (ownerOnly(c, rpc))
               c.InitStateData();
       });
    on(CharacterCalls::InitEquipmentRpc,
       [ownerOnly](BaseCharacterEntity& c, const IncomingRpc& rpc, RpcArgsReader& args) {
           const auto weapons = args.StringArray();
           const auto armour = args.StringArray();
           // Set-up selects weapon index 1, while the equipment response above passes on the index
           // the answering copy holds.
           if (args.Ok() && ownerOnly(c, rpc))
               c.ApplyEquipment(FixedIds(weapons, kWeaponIds), FixedIds(armour, kArmorIds), 1);
       });

    // 35: the rag-doll switch. Nobody lays a living character down; owner and host may do anything.
    on(CharacterCalls::SetCollidersActiveRpc,
       [](BaseCharacterEntity& c, const IncomingRpc& rpc, RpcArgsReader& args) {
           const bool value = args.Bool();
           if (!args.Ok())
               return;
           // Any peer may confirm the state this copy already has: for a living character that is
           // true, for a dead one false. The opposite value needs the owner or the host. The test
           // reads isDead, so the result depends on whether the death or respawn has been applied
           // here yet.
           if (!(FromOwner(c, rpc) || FromHost(rpc) || value == !c.isDead)) {
               Refused(c, rpc, "the rag-doll of a character in another state");
               return;
           }
           c.SetCollidersActive(value);
       });
}

} // namespace game
