/*
 * Looks up, creates and removes sessions in a map keyed by name; callers get raw pointers while
 * the map keeps ownership.
 */
#include "engine/net/InMemorySessionDirectory.h"

namespace engine::net {

Session* InMemorySessionDirectory::Find(std::string_view name) {
    auto it = sessions_.find(name);
    return it == sessions_.end() ? nullptr : it->second.get();
}

Session* InMemorySessionDirectory::Create(const std::string& name) {
    // A full directory and a duplicate name both give null.
    if (sessions_.size() >= maxSessions_ || sessions_.contains(name))
        return nullptr;
    auto session = std::make_unique<Session>();
    session->name = name;
    // Taken before the move below empties the unique_ptr.
    Session* raw = session.get();
    sessions_.emplace(name, std::move(session));
    return raw;
}

void InMemorySessionDirectory::Remove(std::string_view name) {
    auto it = sessions_.find(name);
    if (it != sessions_.end())
        sessions_.erase(it);
}

} // namespace engine::net
