#pragma once
// Reuse of short-lived scene objects (projectiles, effects, damage numbers) by string identifier:
//
//   GameObject* shot = PoolManager::Instance().Spawn("Projectile_" + id, pos, rot, nullptr);
//   if (!shot) shot = /* instantiate the template */;
//   ...
//   PoolManager::Instance().Pool("Projectile_" + id, *shot);   // parks it, inactive
//
// Each pool holds the objects it handed out and the parked ones, first parked first reused.
// A parked object destroyed meanwhile is never handed out; parking an object that is already
// parked does nothing. Main thread only.

#include "engine/core/GameObject.h"
#include "engine/core/Handle.h"

#include <cstddef>
#include <deque>
#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>
#include <string>
#include <string_view>
#include <unordered_map>
#include <unordered_set>
#include <vector>

namespace game {

class PoolManager {
public:
    static PoolManager& Instance();

    // The first live parked object of the pool, activated, placed and put under parent (none
    // detaches it); null when the pool is unknown or has nothing parked.
    engine::GameObject* Spawn(std::string_view id, const glm::vec3& position, const glm::quat& rotation,
                              engine::Transform* parent);
    // Parks the object, inactive, in the pool (made when unknown).
    void Pool(std::string_view id, engine::GameObject& target);
    // Forgets every pool.
    void ClearDict();

    bool HasPool(std::string_view id) const;
    std::size_t ParkedCount(std::string_view id) const; // destroyed objects not yet dropped included
    std::size_t HandedOutCount(std::string_view id) const;

private:
    using ObjectHandle = engine::Handle<engine::GameObject>;
    struct Lists {
        std::vector<ObjectHandle> handedOut;
        std::deque<ObjectHandle> parked;
    };
    struct Hash {
        using is_transparent = void;
        std::size_t operator()(std::string_view s) const noexcept { return std::hash<std::string_view>{}(s); }
    };

    Lists* Find(std::string_view id);
    const Lists* Find(std::string_view id) const;

    std::unordered_map<std::string, Lists, Hash, std::equal_to<>> m_poolDict;
    std::unordered_set<ObjectHandle> parkedSet_; // every parked object of every pool
};

} // namespace game
