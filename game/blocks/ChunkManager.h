#pragma once
// Block change records of a room. Local changes wait in `notSendChangeList`; every 0.3 s the
// sending routine moves whatever has gathered into `completeChangeList` (never emptied, in order of
// sending) and turns it into one flat list of values: four per change (x, y, z as floats, the block
// kind as a byte), the form in which changes travel and in which a late joiner gets the whole
// history (GetAllChangesData). Remote changes wait in `notAppliedChangeList`.
// Blocks are not shared between peers yet: nothing carries the flat list (onChangesSent is the hook
// for a transport) and ApplyRemoteChanges changes nothing.

#include "engine/core/Routine.h"
#include "game/Scripts/Util/SceneSingleton.h"
#include "game/blocks/BlockType.h"

#include <cstdint>
#include <functional>
#include <glm/vec3.hpp>
#include <optional>
#include <variant>
#include <vector>

namespace game {

class ChunkManager : public SceneSingleton<ChunkManager> {
public:
    struct Change {
        float worldX = 0.0f;
        float worldY = 0.0f;
        float worldZ = 0.0f;
        std::uint8_t type = 0; // BlockType; AIR removes the block
        bool operator==(const Change&) const = default;
    };
    using Value = std::variant<float, std::uint8_t>;
    using FlatChangeList = std::vector<Value>;

    static constexpr double kSendInterval = 0.3;
    // Longest history a received flat list may carry.
    static constexpr std::size_t kMaxChanges = 1u << 20;

    std::vector<Change> notSendChangeList;
    std::vector<Change> notAppliedChangeList;
    std::vector<Change> completeChangeList;

    // Called with each flat list the routine sends.
    std::function<void(const FlatChangeList&)> onChangesSent;

    // Starts the sending routine and enables the component.
    void Initialize() override;

    void AddLocalChange(glm::vec3 worldPosChanges, BlockType blockId);
    void AddRemoteChange(const Change& change);
    // Received changes are not applied to the blocks; this does nothing.
    void ApplyRemoteChanges() {}
    // Moves the pending local changes into `completeChangeList` and returns their flat list.
    FlatChangeList SendLocalChanges();
    FlatChangeList GetAllChangesData() const { return ToFlatList(completeChangeList); }

    static FlatChangeList ToFlatList(const std::vector<Change>& changes);
    // Reads a flat list from elsewhere: nothing when its length is not a multiple of four, a value has
    // the wrong type, a position is not finite, a kind is not a BlockType, or it is too long.
    static std::optional<std::vector<Change>> FromFlatList(const FlatChangeList& values);

    std::string_view TypeName() const override { return "ChunkManager"; }

private:
    engine::Routine SendChanges();
    engine::RoutineHandle m_sender;
};

} // namespace game
