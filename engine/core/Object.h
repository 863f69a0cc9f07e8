#pragma once
// Base of everything a handle can name: scene objects and their components.
// Each live object owns one slot of a process-wide table (index + generation). When the object
// goes away its slot's generation moves on, so every handle made earlier reads as empty.
// Scene objects are made, read and destroyed on the main thread only: the table takes no lock.

#include <cstdint>

namespace engine {

struct ObjectId {
    std::uint32_t index = 0;
    std::uint32_t generation = 0; // 0 never names a live object

    bool IsNull() const { return generation == 0; }
    bool operator==(const ObjectId&) const = default;
};

class Object {
public:
    Object();
    virtual ~Object();
    Object(const Object&) = delete;
    Object& operator=(const Object&) = delete;

    ObjectId Id() const { return id_; }
    // True from Destroy() until the object is actually removed at the end of the frame.
    bool IsDestroying() const { return destroying_; }

    // The live object in a slot, or null when the generation no longer matches.
    static Object* Lookup(ObjectId id);
    // Number of objects alive right now (all engines together).
    static std::size_t LiveCount();

protected:
    void MarkDestroying() { destroying_ = true; }

private:
    ObjectId id_;
    bool destroying_ = false;
};

} // namespace engine
