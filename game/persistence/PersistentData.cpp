/*
 * Keeps the data and cache folders in two process-wide slots, each filled by Use or SetFolder, or
 * from the environment at its first request.
 */
#include "game/persistence/PersistentData.h"

#include <optional>

namespace game {

namespace {

std::optional<std::filesystem::path>& Chosen() {
    static std::optional<std::filesystem::path> folder;
    return folder;
}

std::optional<std::filesystem::path>& ChosenCache() {
    static std::optional<std::filesystem::path> folder;
    return folder;
}

} // namespace

void PersistentData::Use(const engine::AppPaths& paths) {
    Chosen() = paths.DataDir();
    ChosenCache() = paths.TempCacheDir();
}

void PersistentData::SetFolder(std::filesystem::path folder) {
    // Must come before the next line, which moves `folder` away. "/data" gives "/data/tmp".
    ChosenCache() = folder / "tmp";
    Chosen() = std::move(folder);
}

const std::filesystem::path& PersistentData::TemporaryCacheFolder() {
    auto& folder = ChosenCache();
    if (!folder)
        folder = engine::AppPaths::FromEnvironment().TempCacheDir();
    std::error_code ec;
    // Repeated on each call because the system may wipe the folder. A failure does not throw, and
    // the path is returned regardless.
    std::filesystem::create_directories(*folder, ec);
    return *folder;
}

// Only names the folder and does not create it.
const std::filesystem::path& PersistentData::Folder() {
    auto& folder = Chosen();
    if (!folder)
        folder = engine::AppPaths::FromEnvironment().DataDir();
    return *folder;
}

} // namespace game
