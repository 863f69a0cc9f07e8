/*
 * Picks the resource set in a fixed order: the chosen one, the running engine's, then a fallback.
 */
#include "game/data/CatalogueResources.h"

#include "engine/core/Engine.h"

namespace game {

namespace {

engine::Resources*& Chosen() {
    static engine::Resources* chosen = nullptr;
    return chosen;
}

} // namespace

void CatalogueResources::Use(engine::Resources* resources) {
    Chosen() = resources;
}

engine::Resources& CatalogueResources::Current() {
    if (Chosen() != nullptr)
        return *Chosen();
    if (engine::Engine::HasCurrent())
        return engine::Engine::Current().GetResources();
    // Built on the first call that needs it, then reused.
    static engine::Resources fallback;
    return fallback;
}

} // namespace game
