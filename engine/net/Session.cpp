/*
 * Looks up players and objects of a session by linear search and derives free numbers from what is
 * present, so no counters need keeping in step. The returned pointers point into the vectors and
 * do not outlive a change to them.
 */
#include "engine/net/Session.h"

#include <algorithm>

namespace engine::net {

const SessionPlayer* Session::FindPlayer(PlayerId number) const {
    auto it = std::find_if(players.begin(), players.end(),
                           [&](const SessionPlayer& p) { return p.number == number; });
    return it == players.end() ? nullptr : &*it;
}

PlayerId Session::LowestFreeNumber() const {
    for (PlayerId n = 1;; ++n)
        if (!FindPlayer(n))
            return n;
}

protocol::SpawnRecord* Session::FindObject(NetObjectId id) {
    auto it = std::find_if(objects.begin(), objects.end(),
                           [&](const protocol::SpawnRecord& r) { return r.objectId == id; });
    return it == objects.end() ? nullptr : &*it;
}

// Kept objects with serials 3 and 7 give 8; none gives 1.
std::uint32_t Session::FirstFreeSerial(PlayerId player) const {
    std::uint32_t first = 1;
    for (const protocol::SpawnRecord& r : objects)
        if (ObjectIdOwner(r.objectId) == player)
            first = std::max(first, ObjectIdSerial(r.objectId) + 1);
    return first;
}

} // namespace engine::net
