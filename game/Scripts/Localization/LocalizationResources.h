#pragma once
// Where the localization readers load their sources from: the resources of the running engine,
// else a resource set of the default roots (tools, tests without an engine), unless one is chosen.

#include "engine/core/Resources.h"

#include <filesystem>

namespace game {

class LocalizationResources {
public:
    // Reads from these resources from now on (nullptr: back to the default). Not owned: it must
    // outlive its use.
    static void Use(engine::Resources* resources);
    static engine::Resources& Current();

    // Where LocalizationJSONReader::Write puts its files ("StreamingAssets" of the build's
    // generated folder until set).
    static void SetStreamingAssetsFolder(std::filesystem::path folder);
    static const std::filesystem::path& StreamingAssetsFolder();
};

} // namespace game
