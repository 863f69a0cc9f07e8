/*
 * Works out the data and temporary cache folders and creates them on demand. FromEnvironment
 * settles the paths without creating anything; the two accessors pass theirs through Ensure, whose
 * flags end the disk checks once a folder is ready. The flags change inside const methods without
 * a lock, so first calls from several threads must be ordered by the caller.
 */
#include "engine/store/AppPaths.h"

#include "engine/core/Log.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <pwd.h>
#include <string>
#include <system_error>
#include <unistd.h>
#include <vector>

namespace engine {
namespace {

constexpr const char* kChannel = "store";

std::optional<std::filesystem::path> AbsoluteEnv(const char* name) {
    const char* value = std::getenv(name);
    // An empty variable counts as unset, without a warning.
    if (value == nullptr || *value == '\0')
        return std::nullopt;
    std::filesystem::path path(value);
    if (!path.is_absolute()) {
        log::Warning(kChannel, "ignoring {}: not an absolute path", name);
        return std::nullopt;
    }
    return path;
}

std::filesystem::path HomeDir() {
    if (auto home = AbsoluteEnv("HOME"))
        return *home;
    long size = sysconf(_SC_GETPW_R_SIZE_MAX);
    // sysconf returns -1 when the system states no limit, so a fixed size takes over.
    std::vector<char> buffer(size > 0 ? static_cast<std::size_t>(size) : 16384);
    passwd entry{};
    passwd* result = nullptr;
    // getpwuid_r returns 0 with a null result when the user has no entry, hence both tests. pw_dir
    // points into buffer; the return copies it into a path before buffer goes away.
    if (getpwuid_r(getuid(), &entry, buffer.data(), buffer.size(), &result) == 0 && result != nullptr &&
        result->pw_dir != nullptr && result->pw_dir[0] == '/')
        return result->pw_dir;
    // No home at all (a bare service account): a per-user folder under the system's temporary folder.
    std::error_code ec;
    std::filesystem::path tmp = std::filesystem::temp_directory_path(ec);
    if (ec)
        tmp = "/tmp";
    log::Warning(kChannel, "no home folder; using {}", tmp.string());
    return tmp / ("quarrion-home-" + std::to_string(getuid()));
}

} // namespace

AppPaths AppPaths::FromEnvironment(std::optional<std::filesystem::path> dataDirOverride) {
    std::filesystem::path dataDir;
    // The override moves the data folder only, and is used as given, without kAppFolder appended.
    // The cache folder is resolved separately below.
    if (dataDirOverride && !dataDirOverride->empty()) {
        std::error_code ec;
        // Fixed now, so a later change of the current folder does not move it: "data" given in
        // /srv/app stays /srv/app/data.
        dataDir = std::filesystem::absolute(*dataDirOverride, ec);
        if (ec)
            dataDir = *dataDirOverride;
    } else if (auto xdgData = AbsoluteEnv("XDG_DATA_HOME")) {
        dataDir = *xdgData / kAppFolder;
    } else {
        dataDir = HomeDir() / ".local" / "share" / kAppFolder;
    }
    std::filesystem::path cacheRoot;
    if (auto xdgCache = AbsoluteEnv("XDG_CACHE_HOME"))
        cacheRoot = *xdgCache;
    else
        cacheRoot = HomeDir() / ".cache";
    return AppPaths(std::move(dataDir), cacheRoot / kAppFolder / "tmp");
}

std::optional<std::string> AppPaths::CheckDataDir() const {
    namespace fs = std::filesystem;
    std::error_code ec;
    if (fs::exists(dataDir_, ec) && !fs::is_directory(dataDir_, ec))
        return std::string("it is not a folder");
    // A folder that is already there is not an error for this call.
    fs::create_directories(dataDir_, ec);
    if (ec)
        return ec.message();
    // The process id keeps two instances that check at the same time from removing each other's
    // file.
    const fs::path probe = dataDir_ / (".write-check-" + std::to_string(getpid()));
    FILE* file = std::fopen(probe.c_str(), "wb");
    if (file == nullptr)
        return std::system_category().message(errno);
    const bool written = std::fputs("ok", file) >= 0;
    // Saved at once, because closing and removing the file may overwrite errno.
    const int error = written ? 0 : errno;
    std::fclose(file);
    fs::remove(probe, ec);
    if (!written)
        return std::system_category().message(error);
    return std::nullopt;
}

// Does no disk work: the paths are stored as given and the folders wait for the first accessor
// call.
AppPaths::AppPaths(std::filesystem::path dataDir, std::filesystem::path tempCacheDir)
    : dataDir_(std::move(dataDir)), tempCacheDir_(std::move(tempCacheDir)) {}

// done is set only once the folder is there, so a failed attempt is repeated, and logged again, at
// the next call.
void AppPaths::Ensure(const std::filesystem::path& dir, bool& done) {
    if (done)
        return;
    namespace fs = std::filesystem;
    std::error_code ec;
    const bool existed = fs::is_directory(dir, ec);
    if (!existed) {
        fs::create_directories(dir, ec);
        if (ec || !fs::is_directory(dir)) {
            log::Error(kChannel, "cannot create folder {}: {}", dir.string(),
                       ec ? ec.message() : std::string("a file of that name is in the way"));
            return; // try again next time
        }
        // Private to this user; an existing folder chosen by the user keeps its own permissions.
        fs::permissions(dir, fs::perms::owner_all, fs::perm_options::replace, ec);
    }
    done = true;
}

const std::filesystem::path& AppPaths::DataDir() const {
    Ensure(dataDir_, dataDirReady_);
    return dataDir_;
}

const std::filesystem::path& AppPaths::TempCacheDir() const {
    Ensure(tempCacheDir_, tempCacheDirReady_);
    return tempCacheDir_;
}

} // namespace engine
