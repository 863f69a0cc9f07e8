/*
 * Keeps sessions in a hash map that owns them, up to a fixed limit; a returned pointer survives
 * rehashing but dies when its session is removed.
 */
#pragma once
// The sessions of one server process, in memory.

#include "engine/net/SessionDirectory.h"

#include <memory>
#include <unordered_map>

namespace engine::net {

class InMemorySessionDirectory final : public SessionDirectory {
public:
    explicit InMemorySessionDirectory(std::size_t maxSessions) : maxSessions_(maxSessions) {}

    Session* Find(std::string_view name) override;
    Session* Create(const std::string& name) override;
    void Remove(std::string_view name) override;
    std::size_t Count() const override { return sessions_.size(); }

private:
    // Together with std::equal_to<>, is_transparent lets find take a string_view without building
    // a std::string.
    struct Hash {
        using is_transparent = void;
        std::size_t operator()(std::string_view s) const { return std::hash<std::string_view>{}(s); }
    };
    std::size_t maxSessions_;
    std::unordered_map<std::string, std::unique_ptr<Session>, Hash, std::equal_to<>> sessions_;
};

} // namespace engine::net
