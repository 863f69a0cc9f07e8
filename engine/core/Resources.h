#pragma once
// Built-in resources loaded by name. A name is a relative path below one of the roots, searched in
// order (by default the build's generated folder, then the source assets, each "/Resources").
// Names that are absolute, empty, or hold "." or ".." components (or backslashes, or NUL) are
// refused: a name never reaches outside the roots. Missing or refused: empty result plus a warning.

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <initializer_list>
#include <memory>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace engine {

class Resources {
public:
    static constexpr std::size_t kMaxFileBytes = 64u * 1024u * 1024u;
    static constexpr int kMaxJsonDepth = 128;

    Resources();

    void SetRoots(std::vector<std::filesystem::path> roots); // also clears the cache
    const std::vector<std::filesystem::path>& Roots() const { return roots_; }
    static std::vector<std::filesystem::path> DefaultRoots();

    static bool IsValidName(std::string_view name);

    // First existing file for name + each extension ("" = the name as given), over the roots.
    std::optional<std::filesystem::path>
    ResolvePath(std::string_view name, std::initializer_list<std::string_view> extensions = {""}) const;
    // The same for a resource that may well be absent (an optional sidecar): no warning when missing.
    std::optional<std::filesystem::path>
    FindPath(std::string_view name, std::initializer_list<std::string_view> extensions = {""}) const;
    // Tries name, name.json, name.txt.
    std::optional<std::string> LoadText(std::string_view name) const;
    std::optional<std::vector<std::uint8_t>>
    LoadBytes(std::string_view name, std::initializer_list<std::string_view> extensions = {""}) const;
    // Parsed and cached; null when missing or not valid JSON.
    std::shared_ptr<const nlohmann::json> LoadJson(std::string_view name);
    void ClearCache() {
        jsonCache_.clear();
        generation_ = NextGeneration();
    }
    // Changes whenever what this object reads from may have changed (new object, new roots, cache
    // cleared): a key for caches kept elsewhere of things read through it.
    std::uint64_t Generation() const { return generation_; }

    // JSON parsing for anything read from outside: no exceptions, nesting bounded; `what` names the
    // source in the warning.
    static std::optional<nlohmann::json> ParseJson(std::string_view text, std::string_view what);
    static std::optional<std::string> ReadFile(const std::filesystem::path& path);

private:
    static std::uint64_t NextGeneration();

    std::vector<std::filesystem::path> roots_;
    std::unordered_map<std::string, std::shared_ptr<const nlohmann::json>> jsonCache_;
    std::uint64_t generation_ = NextGeneration();
};

} // namespace engine
