/*
 * Loads a sprite's texture and pairs it with the borders from its sidecar. Load gets the texture
 * first, because ReadBorder checks the borders against its size, then looks the name up in a
 * static cache that lasts as long as the resource generation. A bad or missing sidecar costs only
 * the borders: the texture is still returned.
 */
#include "engine/ui/UiSpriteLoader.h"

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Resources.h"
#include "engine/render/TextureCache.h"

#include <cmath>
#include <map>
#include <optional>
#include <string>
#include <utility>

namespace engine {

namespace {
std::optional<glm::vec4> ReadBorder(std::string_view name, int width, int height) {
    Resources fallback;
    Resources& resources = Engine::HasCurrent() ? Engine::Current().GetResources() : fallback;
    const auto path = resources.FindPath(name, {".json"});
    if (!path)
        return std::nullopt; // no sidecar: no borders
    const auto text = Resources::ReadFile(*path);
    if (!text)
        return std::nullopt;
    const auto json = Resources::ParseJson(*text, path->string());
    if (!json || !json->is_object() || !json->contains("border")) {
        log::Warning("ui", "sprite '{}': its sidecar has no \"border\"", name);
        return std::nullopt;
    }
    const auto& b = (*json)["border"];
    if (!b.is_array() || b.size() != 4) {
        log::Warning("ui", "sprite '{}': \"border\" must be four numbers [left, top, right, bottom]", name);
        return std::nullopt;
    }
    glm::vec4 border;
    for (int i = 0; i < 4; ++i) {
        const auto& n = b[static_cast<std::size_t>(i)];
        if (!n.is_number() || !std::isfinite(n.get<double>()) || n.get<double>() < 0.0) {
            log::Warning("ui", "sprite '{}': border values must be non-negative numbers", name);
            return std::nullopt;
        }
        border[i] = n.get<float>();
    }
    // Opposite borders may meet but not overlap: on a picture 64 pixels wide, 32 + 32 is accepted
    // and 40 + 30 is refused.
    if (border.x + border.z > static_cast<float>(width) || border.y + border.w > static_cast<float>(height)) {
        log::Warning("ui", "sprite '{}': borders larger than the {}x{} picture", name, width, height);
        return std::nullopt;
    }
    return border;
}
} // namespace

UiSprite UiSpriteLoader::Load(std::string_view name) {
    UiSprite sprite;
    if (name.empty())
        return sprite;
    sprite.texture = TextureCache::Load(name, {TextureFilter::Linear, TextureWrap::Clamp, false});
    if (!sprite.texture)
        return sprite;
    // A screen loads the same few pictures many times: each sidecar is read once per resource set
    // (a new engine, new roots or a cleared cache read it again). Main thread only.
    struct Cached {
        // Only compared, never followed; the cache does not keep the texture alive.
        const Texture* texture = nullptr;
        // Empty is remembered too, so a missing or bad sidecar is not read and logged again on
        // every load.
        std::optional<glm::vec4> border;
    };
    static std::uint64_t cachedGeneration = 0;
    static std::map<std::string, Cached, std::less<>> cache;
    const std::uint64_t generation = Engine::HasCurrent() ? Engine::Current().GetResources().Generation() : 0;
    // Generation 0, as without a current engine, turns caching off: the map is emptied here and
    // nothing is stored below.
    if (generation == 0 || generation != cachedGeneration) {
        cache.clear();
        cachedGeneration = generation;
    }
    auto it = cache.find(name);
    // A different texture object under the same name may have another size, so its borders are
    // read and checked again.
    if (it == cache.end() || it->second.texture != sprite.texture.get()) {
        Cached entry{sprite.texture.get(),
                     ReadBorder(name, sprite.texture->Width(), sprite.texture->Height())};
        if (generation == 0) {
            if (entry.border)
                sprite.border = *entry.border;
            return sprite;
        }
        it = cache.insert_or_assign(std::string(name), entry).first;
    }
    if (it->second.border)
        sprite.border = *it->second.border;
    return sprite;
}

} // namespace engine
