#include "game/persistence/PersistentData.h"

#include <optional>

namespace game {

namespace {

std::optional<std::filesystem::path>& Chosen() {
    static std::optional<std::filesystem::path> folder;
    return folder;
}

} // namespace

void PersistentData::Use(const engine::AppPaths& paths) {
    Chosen() = paths.DataDir();
}

void PersistentData::SetFolder(std::filesystem::path folder) {
    Chosen() = std::move(folder);
}

const std::filesystem::path& PersistentData::Folder() {
    auto& folder = Chosen();
    if (!folder)
        folder = engine::AppPaths::FromEnvironment().DataDir();
    return *folder;
}

} // namespace game
