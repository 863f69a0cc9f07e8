/*
 * Holds the chosen resource set and the output folder as function-local statics, so they are built
 * at first use and do not depend on the start-up order of other globals.
 */
#include "game/Scripts/Localization/LocalizationResources.h"

#include "engine/core/Engine.h"

namespace game {

namespace {

engine::Resources*& Chosen() {
    static engine::Resources* chosen = nullptr;
    return chosen;
}

std::filesystem::path& Streaming() {
    static std::filesystem::path folder = std::filesystem::path(QUARRION_GENERATED_DIR) / "StreamingAssets";
    return folder;
}

} // namespace

void LocalizationResources::Use(engine::Resources* resources) {
    Chosen() = resources;
}

// Decided again on each call, so an engine started later replaces the fallback, which is built
// only when first needed.
engine::Resources& LocalizationResources::Current() {
    if (Chosen() != nullptr)
        return *Chosen();
    if (engine::Engine::HasCurrent())
        return engine::Engine::Current().GetResources();
    static engine::Resources fallback;
    return fallback;
}

void LocalizationResources::SetStreamingAssetsFolder(std::filesystem::path folder) {
    Streaming() = std::move(folder);
}

const std::filesystem::path& LocalizationResources::StreamingAssetsFolder() {
    return Streaming();
}

} // namespace game
