#pragma once
// Where the server finds sessions by name. Kept behind this interface so that sessions can later
// live in a store shared by several servers.

#include "engine/net/Session.h"

#include <string>
#include <string_view>

namespace engine::net {

class SessionDirectory {
public:
    virtual ~SessionDirectory() = default;
    // The session of that name, or null. The pointer stays valid until Remove(name).
    virtual Session* Find(std::string_view name) = 0;
    // A new empty session of that name, or null when the directory is full or the name is taken.
    virtual Session* Create(const std::string& name) = 0;
    virtual void Remove(std::string_view name) = 0;
    virtual std::size_t Count() const = 0;
};

} // namespace engine::net
