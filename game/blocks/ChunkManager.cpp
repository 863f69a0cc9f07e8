/*
 * Queues block changes and hands the local ones on in batches from a timed routine. A batch is
 * flattened, added to the history and cleared from the queue before the hook sees it. FromFlatList
 * is the checked inverse of ToFlatList.
 */
#include "game/blocks/ChunkManager.h"

#include "engine/core/ComponentRegistry.h"

#include <cmath>

namespace game {

QUARRION_REGISTER_COMPONENT(ChunkManager)

void ChunkManager::Initialize() {
    SetEnabled(true);
    m_sender = engine::StartRoutine(*this, SendChanges());
}

engine::Routine ChunkManager::SendChanges() {
    for (;;) {
        // Without this test the hook would get an empty list on every idle round.
        if (!notSendChangeList.empty())
            SendLocalChanges();
        co_await engine::WaitForSeconds(kSendInterval);
    }
}

void ChunkManager::AddLocalChange(glm::vec3 worldPosChanges, BlockType blockId) {
    notSendChangeList.push_back(
        {worldPosChanges.x, worldPosChanges.y, worldPosChanges.z, static_cast<std::uint8_t>(blockId)});
}

void ChunkManager::AddRemoteChange(const Change& change) {
    notAppliedChangeList.push_back(change);
}

ChunkManager::FlatChangeList ChunkManager::SendLocalChanges() {
    FlatChangeList flat = ToFlatList(notSendChangeList);
    completeChangeList.insert(completeChangeList.end(), notSendChangeList.begin(), notSendChangeList.end());
    notSendChangeList.clear();
    // Called after the clear, so a change added from inside the hook waits for the next batch.
    if (onChangesSent)
        onChangesSent(flat);
    return flat;
}

ChunkManager::FlatChangeList ChunkManager::ToFlatList(const std::vector<Change>& changes) {
    FlatChangeList flat;
    flat.reserve(changes.size() * 4);
    for (const auto& c : changes) {
        flat.emplace_back(c.worldX);
        flat.emplace_back(c.worldY);
        flat.emplace_back(c.worldZ);
        // Completes a group of four: two changes give 8 values, with kinds at indexes 3 and 7.
        flat.emplace_back(c.type);
    }
    return flat;
}

std::optional<std::vector<ChunkManager::Change>> ChunkManager::FromFlatList(const FlatChangeList& values) {
    // Checked before reserving, so an overlong list allocates nothing; an empty list passes and
    // gives an empty vector.
    if (values.size() % 4 != 0 || values.size() / 4 > kMaxChanges)
        return std::nullopt;
    std::vector<Change> changes;
    changes.reserve(values.size() / 4);
    for (std::size_t i = 0; i < values.size(); i += 4) {
        const float* x = std::get_if<float>(&values[i]);
        const float* y = std::get_if<float>(&values[i + 1]);
        const float* z = std::get_if<float>(&values[i + 2]);
        const std::uint8_t* type = std::get_if<std::uint8_t>(&values[i + 3]);
        // get_if gives null on a type mismatch, so the pointers are tested before they are read.
        // PLANT (3) is the highest kind; a 4 rejects the whole list.
        if (!x || !y || !z || !type || !std::isfinite(*x) || !std::isfinite(*y) || !std::isfinite(*z) ||
            *type > static_cast<std::uint8_t>(BlockType::PLANT))
            return std::nullopt;
        changes.push_back({*x, *y, *z, *type});
    }
    return changes;
}

} // namespace game
