/*
 * Keeps handles to scene objects in per-identifier lists and moves them between handed out and
 * parked. Pool() is what creates a list, so Spawn() returns null for an identifier until something
 * has been parked under it, and the caller then makes the object itself. Such an object enters the
 * lists only when it is first parked. parkedSet_ mirrors the parked queues of all pools and has to
 * change together with them.
 */
#include "game/Scripts/Util/PoolManager.h"

#include <algorithm>

namespace game {

PoolManager& PoolManager::Instance() {
    static PoolManager instance;
    return instance;
}

PoolManager::Lists* PoolManager::Find(std::string_view id) {
    const auto it = m_poolDict.find(id);
    return it == m_poolDict.end() ? nullptr : &it->second;
}

const PoolManager::Lists* PoolManager::Find(std::string_view id) const {
    const auto it = m_poolDict.find(id);
    return it == m_poolDict.end() ? nullptr : &it->second;
}

engine::GameObject* PoolManager::Spawn(std::string_view id, const glm::vec3& position,
                                       const glm::quat& rotation, engine::Transform* parent) {
    Lists* lists = Find(id);
    if (lists == nullptr)
        return nullptr;
    while (!lists->parked.empty()) {
        const ObjectHandle handle = lists->parked.front();
        lists->parked.pop_front();
        // Erased before the liveness test, so handles of destroyed objects leave the set as well
        // as the queue.
        parkedSet_.erase(handle);
        engine::GameObject* object = handle.Get();
        if (object == nullptr || object->IsDestroying())
            continue; // destroyed while parked (for example with its scene)
        lists->handedOut.push_back(handle);
        // Activation comes before placement, so anything that runs inside this call still sees the
        // position the object was parked at.
        object->SetActive(true);
        engine::Transform& transform = object->GetTransform();
        transform.SetPositionAndRotation(position, rotation);
        transform.SetParent(parent, true);
        return object;
    }
    return nullptr;
}

void PoolManager::Pool(std::string_view id, engine::GameObject& target) {
    if (target.IsDestroying())
        return;
    const ObjectHandle handle = target.GetHandle();
    // The set spans all pools, so an object parked under one identifier is also refused under
    // another.
    if (parkedSet_.contains(handle))
        return; // already parked: parking twice would hand it out twice
    Lists* lists = Find(id);
    if (lists == nullptr)
        lists = &m_poolDict.emplace(std::string(id), Lists{}).first->second;
    else // objects handed out and destroyed since go as well, so the list cannot grow without end
        std::erase_if(lists->handedOut, [&](const ObjectHandle& h) { return h == handle || !h; });
    lists->parked.push_back(handle);
    parkedSet_.insert(handle);
    target.SetActive(false);
}

void PoolManager::ClearDict() {
    // Both containers are cleared together: a handle left in parkedSet_ would make Pool() refuse
    // its object. The objects are not destroyed, and parked ones stay inactive.
    m_poolDict.clear();
    parkedSet_.clear();
}

bool PoolManager::HasPool(std::string_view id) const {
    return Find(id) != nullptr;
}

std::size_t PoolManager::ParkedCount(std::string_view id) const {
    const Lists* lists = Find(id);
    return lists == nullptr ? 0 : lists->parked.size();
}

std::size_t PoolManager::HandedOutCount(std::string_view id) const {
    const Lists* lists = Find(id);
    // Destroyed objects still count until a later Pool() call for this identifier prunes them.
    return lists == nullptr ? 0 : lists->handedOut.size();
}

} // namespace game
