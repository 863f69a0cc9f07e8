/*
 * Hands out index-plus-generation ids for live objects from one shared table and turns an id back
 * into a pointer. Construction takes a slot, destruction retires its generation and queues the
 * slot for reuse, and Lookup compares generations, so a stale id yields null even after its slot
 * is taken again.
 */
#include "engine/core/Object.h"

#include <vector>

namespace engine {
namespace {

struct Slot {
    Object* object = nullptr;
    std::uint32_t generation = 1;
};

struct SlotTable {
    std::vector<Slot> slots;
    std::vector<std::uint32_t> free;
    std::size_t live = 0;
};

SlotTable& Table() {
    static SlotTable table;
    return table;
}

} // namespace

Object::Object() {
    SlotTable& table = Table();
    std::uint32_t index = 0;
    if (!table.free.empty()) {
        index = table.free.back();
        table.free.pop_back();
    } else {
        index = static_cast<std::uint32_t>(table.slots.size());
        table.slots.push_back({});
    }
    Slot& slot = table.slots[index];
    slot.object = this;
    id_ = {index, slot.generation};
    ++table.live;
}

Object::~Object() {
    SlotTable& table = Table();
    Slot& slot = table.slots[id_.index];
    slot.object = nullptr;
    // An id {7, 1} stops matching once slot 7 moves to generation 2. Wrapping to 0 is skipped
    // because 0 marks a null id.
    if (++slot.generation == 0)
        slot.generation = 1;
    table.free.push_back(id_.index);
    --table.live;
}

Object* Object::Lookup(ObjectId id) {
    if (id.generation == 0)
        return nullptr;
    SlotTable& table = Table();
    if (id.index >= table.slots.size())
        return nullptr;
    const Slot& slot = table.slots[id.index];
    return slot.generation == id.generation ? slot.object : nullptr;
}

std::size_t Object::LiveCount() {
    return Table().live;
}

} // namespace engine
