#pragma once
// The app's private data folder, where the save files live ("/gamesave.save", "/save/"), and its
// temporary cache folder (the shared picture).
// Every save path is this folder plus a fixed name of the game; nothing from outside input ever
// becomes part of a path. Until the app sets it, the folder comes from the environment
// (engine::AppPaths: $XDG_DATA_HOME/quarrion or ~/.local/share/quarrion).

#include "engine/store/AppPaths.h"

#include <filesystem>

namespace game {

class PersistentData {
public:
    static void Use(const engine::AppPaths& paths);
    static void SetFolder(std::filesystem::path folder);
    static const std::filesystem::path& Folder();
    // The app's temporary cache folder (may be wiped by the system), created on first use.
    static const std::filesystem::path& TemporaryCacheFolder();
};

} // namespace game
