/*
 * Finds named files below an ordered list of roots and reads them as text, bytes or parsed JSON.
 * The loaders go through ResolvePath, which leaves the name check and the search to FindPath, and
 * then through ReadFile. Only JSON is cached, so text and byte loads read the disk on each call.
 */
#include "engine/core/Resources.h"

#include "engine/core/Log.h"

#include <atomic>
#include <fstream>
#include <system_error>

namespace engine {

Resources::Resources() : roots_(DefaultRoots()) {}

std::vector<std::filesystem::path> Resources::DefaultRoots() {
    return {std::filesystem::path(QUARRION_GENERATED_DIR) / "Resources",
            std::filesystem::path(QUARRION_ASSETS_DIR) / "Resources"};
}

void Resources::SetRoots(std::vector<std::filesystem::path> roots) {
    roots_ = std::move(roots);
    // Documents cached so far came from the old roots; clearing also renews the generation, so
    // caches kept elsewhere notice the change.
    ClearCache();
}

std::uint64_t Resources::NextGeneration() {
    // One counter for the whole process, so two Resources objects do not share a generation.
    // Relaxed order is enough because only the uniqueness of the number matters.
    static std::atomic<std::uint64_t> next{1};
    return next.fetch_add(1, std::memory_order_relaxed);
}

bool Resources::IsValidName(std::string_view name) {
    if (name.empty() || name.size() > 1024 || name.front() == '/')
        return false;
    for (char c : name)
        if (c == '\0' || c == '\\')
            return false;
    std::size_t start = 0;
    // The <= lets a trailing slash produce one last empty part: for "a/" the second pass starts at
    // 2, equal to the size, and the name is refused.
    while (start <= name.size()) {
        std::size_t slash = name.find('/', start);
        if (slash == std::string_view::npos)
            slash = name.size();
        const std::string_view part = name.substr(start, slash - start);
        if (part.empty() || part == "." || part == "..")
            return false;
        start = slash + 1;
    }
    return true;
}

std::optional<std::filesystem::path>
Resources::ResolvePath(std::string_view name, std::initializer_list<std::string_view> extensions) const {
    auto found = FindPath(name, extensions);
    // FindPath has already warned about an invalid name, so only a valid but missing one is
    // reported here.
    if (!found && IsValidName(name))
        log::Warning("resources", "resource '{}' not found", name);
    return found;
}

std::optional<std::filesystem::path>
Resources::FindPath(std::string_view name, std::initializer_list<std::string_view> extensions) const {
    if (!IsValidName(name)) {
        log::Warning("resources", "refused resource name '{}'", name);
        return std::nullopt;
    }
    for (const auto& root : roots_) {
        std::error_code ec;
        // Resolved so that the root and the candidate are compared in the same form; otherwise a
        // root that is itself reached through a link would seem not to contain its own files.
        const std::filesystem::path canonicalRoot = std::filesystem::weakly_canonical(root, ec);
        if (ec)
            continue;
        // Roots outrank extensions: with x.txt in the first root and x.json in the second,
        // LoadText("x") takes x.txt.
        for (std::string_view ext : extensions) {
            std::string file(name);
            file += ext;
            const std::filesystem::path candidate = root / file;
            if (!std::filesystem::is_regular_file(candidate, ec))
                continue;
            // A link inside the roots must not lead outside them either.
            const std::filesystem::path real = std::filesystem::weakly_canonical(candidate, ec);
            if (ec)
                continue;
            const auto rel = real.lexically_relative(canonicalRoot);
            // A first component of ".." means the resolved file lies above or beside the root; an
            // empty result means no relative path exists. The search then goes on with the next
            // candidate.
            if (rel.empty() || *rel.begin() == "..") {
                log::Warning("resources", "resource '{}' leads outside its root; ignored", name);
                continue;
            }
            return candidate;
        }
    }
    return std::nullopt;
}

std::optional<std::string> Resources::ReadFile(const std::filesystem::path& path) {
    std::error_code ec;
    const auto size = std::filesystem::file_size(path, ec);
    if (ec) {
        log::Warning("resources", "cannot read '{}': {}", path.string(), ec.message());
        return std::nullopt;
    }
    if (size > kMaxFileBytes) {
        log::Warning("resources", "'{}' is too large ({} bytes)", path.string(), size);
        return std::nullopt;
    }
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        log::Warning("resources", "cannot open '{}'", path.string());
        return std::nullopt;
    }
    std::string text(static_cast<std::size_t>(size), '\0');
    in.read(text.data(), static_cast<std::streamsize>(size));
    // The file may have shrunk since its size was taken, so the text is cut to the bytes actually
    // read.
    text.resize(static_cast<std::size_t>(in.gcount()));
    return text;
}

std::optional<std::string> Resources::LoadText(std::string_view name) const {
    const auto path = ResolvePath(name, {"", ".json", ".txt"});
    if (!path)
        return std::nullopt;
    return ReadFile(*path);
}

std::optional<std::vector<std::uint8_t>>
Resources::LoadBytes(std::string_view name, std::initializer_list<std::string_view> extensions) const {
    const auto path = ResolvePath(name, extensions);
    if (!path)
        return std::nullopt;
    auto text = ReadFile(*path);
    if (!text)
        return std::nullopt;
    return std::vector<std::uint8_t>(text->begin(), text->end());
}

std::shared_ptr<const nlohmann::json> Resources::LoadJson(std::string_view name) {
    const std::string key(name);
    if (auto it = jsonCache_.find(key); it != jsonCache_.end())
        return it->second;
    const auto text = LoadText(name);
    if (!text)
        return nullptr;
    auto parsed = ParseJson(*text, name);
    if (!parsed)
        return nullptr;
    auto shared = std::make_shared<const nlohmann::json>(std::move(*parsed));
    // Failures are not stored, so a missing or broken document is tried again on the next call.
    // The key is the name as given: "a" and "a.json" get separate entries even for the same file.
    jsonCache_.emplace(key, shared);
    return shared;
}

std::optional<nlohmann::json> Resources::ParseJson(std::string_view text, std::string_view what) {
    // The parser recurses per nesting level: bound the depth before handing the text over.
    int depth = 0;
    bool inString = false;
    bool escaped = false;
    // Brackets inside strings are not nesting, so strings are tracked, with escapes: in "\"[" the
    // escaped quote does not end the string and the bracket is not counted.
    for (char c : text) {
        if (inString) {
            if (escaped)
                escaped = false;
            else if (c == '\\')
                escaped = true;
            else if (c == '"')
                inString = false;
            continue;
        }
        if (c == '"') {
            inString = true;
        } else if (c == '[' || c == '{') {
            // Depth 128 still passes and 129 is refused. Unbalanced closers are not checked here;
            // the parser rejects them.
            if (++depth > kMaxJsonDepth) {
                log::Warning("resources", "'{}': JSON nested deeper than {}", what, kMaxJsonDepth);
                return std::nullopt;
            }
        } else if (c == ']' || c == '}') {
            --depth;
        }
    }
    // The false argument makes a syntax error return a discarded value instead of throwing.
    nlohmann::json parsed = nlohmann::json::parse(text.begin(), text.end(), nullptr, false);
    if (parsed.is_discarded()) {
        log::Warning("resources", "'{}' is not valid JSON", what);
        return std::nullopt;
    }
    return parsed;
}

} // namespace engine
