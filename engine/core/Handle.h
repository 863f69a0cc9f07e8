#pragma once
// Weak reference to a scene object or component: a slot index plus a generation.
// It reads as empty once the object has been destroyed (at the end of the frame of its Destroy),
// so "drop vanished entries" is `if (!handle)`, never a dangling pointer.

#include "engine/core/Object.h"

#include <cstddef>
#include <functional>
#include <type_traits>

namespace engine {

template <class T> class Handle {
public:
    Handle() = default;
    // Only for objects known to be a T (the engine and GetHandleAs check this).
    static Handle FromId(ObjectId id) {
        Handle h;
        h.id_ = id;
        return h;
    }
    // A Handle<Derived> converts to a Handle<Base>.
    template <class U>
    requires std::is_base_of_v<T, U> Handle(const Handle<U>& other) : id_(other.Id()) {}

    T* Get() const { return static_cast<T*>(Object::Lookup(id_)); }
    explicit operator bool() const { return Object::Lookup(id_) != nullptr; }
    T* operator->() const { return Get(); }
    T& operator*() const { return *Get(); }
    void Reset() { id_ = {}; }
    ObjectId Id() const { return id_; }
    // Same object (or both never set). A handle to a destroyed object still equals its copies.
    bool operator==(const Handle& other) const { return id_ == other.id_; }

private:
    ObjectId id_;
};

// Checked down-cast: empty unless the object is alive and a T (T must be complete here).
template <class T, class U> Handle<T> HandleCast(const Handle<U>& handle) {
    if (dynamic_cast<T*>(handle.Get()) == nullptr)
        return {};
    return Handle<T>::FromId(handle.Id());
}

} // namespace engine

template <class T> struct std::hash<engine::Handle<T>> {
    std::size_t operator()(const engine::Handle<T>& h) const noexcept {
        return (static_cast<std::size_t>(h.Id().index) << 32) ^ h.Id().generation;
    }
};
