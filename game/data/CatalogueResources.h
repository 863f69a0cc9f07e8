#pragma once
// Where the catalogue, the settings and the game-services identifiers are loaded from: the
// resources of the running engine, else a resource set of the default roots (tools, tests and
// benchmarks without an engine), unless one is chosen.

#include "engine/core/Resources.h"

namespace game {

class CatalogueResources {
public:
    // Loads from these resources from now on (nullptr: back to the default). Not owned: it must
    // outlive its use. Records already loaded stay until their owner is reset.
    static void Use(engine::Resources* resources);
    static engine::Resources& Current();
};

} // namespace game
