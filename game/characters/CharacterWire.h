#pragma once
// The receiving side of a character's calls: one handler per call number, each reading its
// arguments in their order and types, checking the call against the true sender the server stamps
// (game/session/MESSAGES.md lists who may send what), clamping what it carries, and only then
// handing it to the character. A call that fails its check changes nothing (logged at debug level).

#include <cstdint>
#include <initializer_list>
#include <span>
#include <string>
#include <vector>

namespace engine::net {
struct IncomingRpc;
}

namespace game {

class BaseCharacterEntity;

class CharacterWire {
public:
    // Fixed positions of the equipment's string arrays: five weapons, four armour pieces.
    static constexpr std::size_t kWeaponIds = 5;
    static constexpr std::size_t kArmorIds = 4;
    static constexpr std::size_t kMaxIdLength = 64;

    // Registers every call's handler on the character's network object.
    static void Bind(BaseCharacterEntity& character);

    // Who sent it, as the checks see it.
    static bool FromOwner(const BaseCharacterEntity& character, const engine::net::IncomingRpc& rpc);
    static bool FromHost(const engine::net::IncomingRpc& rpc);
    // The sender speaks for this attacker: its own player, or the host for a bot attacker.
    static bool SpeaksFor(int attackerPID, const engine::net::IncomingRpc& rpc);

    // An id list read at its fixed positions: missing ones empty, extras dropped, each one cut.
    static std::vector<std::string> FixedIds(const std::vector<std::string>& ids, std::size_t count);

    static std::vector<std::uint8_t> Ints(std::initializer_list<int> values);
};

} // namespace game
