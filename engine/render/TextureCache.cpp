/*
 * Keeps a process-wide map from resource name to shared texture. Load answers from the map first,
 * otherwise reads and decodes the bytes and stores the result; failures are not stored, so a later
 * call tries again.
 */
#include "engine/render/TextureCache.h"

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Resources.h"

#include <map>
#include <string>

namespace engine {

namespace {
// The transparent comparator lets find take a string_view without building a string.
std::map<std::string, std::shared_ptr<Texture>, std::less<>>& Cache() {
    static std::map<std::string, std::shared_ptr<Texture>, std::less<>> cache;
    return cache;
}
} // namespace

std::shared_ptr<Texture> TextureCache::Load(std::string_view name, TextureOptions options) {
    // The options play no part in the lookup: the first load of a name settles them for later
    // callers.
    if (auto it = Cache().find(name); it != Cache().end())
        return it->second;
    std::optional<std::vector<std::uint8_t>> bytes;
    if (Engine::HasCurrent()) {
        bytes = Engine::Current().GetResources().LoadBytes(name, {"", ".png"});
    } else {
        Resources resources;
        bytes = resources.LoadBytes(name, {"", ".png"});
    }
    if (!bytes) {
        log::Warning("render", "texture '{}' not found", name);
        return nullptr;
    }
    auto image = Image::Decode(std::as_bytes(std::span(*bytes)));
    if (!image) {
        log::Warning("render", "texture '{}' is not a readable picture", name);
        return nullptr;
    }
    auto tex = std::make_shared<Texture>(std::move(*image), options);
    tex->name = std::string(name);
    Cache().emplace(std::string(name), tex);
    return tex;
}

void TextureCache::Clear() {
    // Drops only the cache's references; textures held elsewhere live on.
    Cache().clear();
}

} // namespace engine
