#pragma once
// Where the app keeps its files.
//
// - Data folder (private, survives restarts): the folder given with "--data-dir DIR", else
//   $XDG_DATA_HOME/quarrion, else ~/.local/share/quarrion.
// - Temporary cache folder (may be wiped by the system): $XDG_CACHE_HOME/quarrion/tmp, else
//   ~/.cache/quarrion/tmp.
// Folders are created, readable by the owner only, the first time they are asked for. Relative
// XDG variables are ignored, as the XDG rules require; a relative "--data-dir" is taken from the
// current folder.

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace engine {

class AppPaths {
public:
    static constexpr std::string_view kAppFolder = "quarrion";
    static constexpr std::string_view kStoreFileName = "prefs.sqlite";

    // Resolves from the environment; dataDirOverride is the app's "--data-dir" value, if any.
    static AppPaths FromEnvironment(std::optional<std::filesystem::path> dataDirOverride = std::nullopt);
    AppPaths(std::filesystem::path dataDir, std::filesystem::path tempCacheDir);

    // The folders, created on first use. When a folder cannot be created the path is still
    // returned (and the failure logged); opening files in it will then fail and be reported there.
    const std::filesystem::path& DataDir() const;
    const std::filesystem::path& TempCacheDir() const;
    // Whether the data folder can be used: it is created when missing, and a file is written to it
    // and removed again. None when it works; otherwise the system's reason ("Permission denied").
    std::optional<std::string> CheckDataDir() const;
    // The key-value store's file inside the data folder.
    std::filesystem::path StoreFile() const { return DataDir() / kStoreFileName; }

private:
    static void Ensure(const std::filesystem::path& dir, bool& done);

    std::filesystem::path dataDir_;
    std::filesystem::path tempCacheDir_;
    mutable bool dataDirReady_ = false;
    mutable bool tempCacheDirReady_ = false;
};

} // namespace engine
