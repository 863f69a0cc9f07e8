/*
 * Checks how AppPaths chooses its data and cache folders and when it puts them on disk. The
 * parameterised test redirects HOME and the two XDG variables into a folder of its own, calls
 * FromEnvironment and compares the three resulting paths. The second test passes folders directly,
 * to watch them being created and to see what happens when creation fails. Environment variables
 * and the log sink are shared by the whole process, so both tests put them back before they end.
 */
#include "engine/store/AppPaths.h"

#include "engine/core/Log.h"

#include <cstdlib>
#include <fstream>
#include <gtest/gtest.h>
#include <optional>
#include <string>
#include <unistd.h>

namespace engine {
namespace {

namespace fs = std::filesystem;

// Sets environment variables for one test and puts the old values back afterwards.
class ScopedEnv {
public:
    // Remembers the present value, then sets the variable, or removes it when value is null. The
    // name is kept as a bare pointer until the destructor runs, so pass a literal or something
    // that lives as long.
    void Set(const char* name, const char* value) {
        const char* old = std::getenv(name);
        // The old value is copied into a string first, because a later setenv may invalidate the
        // pointer from getenv.
        saved_.push_back({name, old ? std::optional<std::string>(old) : std::nullopt});
        if (value)
            setenv(name, value, 1);
        else
            unsetenv(name);
    }
    ~ScopedEnv() {
        // Undoing in reverse lets the oldest saved value win when a name was set twice: from "x",
        // Set "1" and Set "2" save "x" and "1", and going backwards ends on "x".
        for (auto it = saved_.rbegin(); it != saved_.rend(); ++it) {
            if (it->second)
                setenv(it->first, it->second->c_str(), 1);
            else
                unsetenv(it->first);
        }
    }

private:
    std::vector<std::pair<const char*, std::optional<std::string>>> saved_;
};

// Absolute paths in a case are taken inside the test's own folder; relative ones are used as given.
struct PathCase {
    const char* name;
    // Null leaves the variable unset, while "" sets it to an empty value; the cases need both.
    const char* xdgData;
    const char* xdgCache;
    const char* dataDirArg;
    const char* expectedData; // inside the test's folder
    const char* expectedCache;
};

void PrintTo(const PathCase& c, std::ostream* os) {
    *os << c.name;
}

class AppPathsTest : public ::testing::TestWithParam<PathCase> {};

TEST_P(AppPathsTest, ResolvesTheFolders) {
    const PathCase& c = GetParam();
    const fs::path root = fs::path(::testing::TempDir()) / ("apppaths-env-" + std::to_string(getpid()));
    // Maps "/xdg/data" to root/xdg/data. The leading slash is skipped because joining an absolute
    // path with / would discard root.
    const auto inRoot = [&](const char* p) -> std::string {
        if (p == nullptr || p[0] != '/')
            return p ? p : "";
        return (root / (p + 1)).string();
    };
    ScopedEnv env;
    env.Set("HOME", inRoot("/home").c_str());
    // The temporary string lives until the end of the statement, and setenv copies the text, so
    // passing c_str() here is enough.
    env.Set("XDG_DATA_HOME", c.xdgData ? inRoot(c.xdgData).c_str() : nullptr);
    env.Set("XDG_CACHE_HOME", c.xdgCache ? inRoot(c.xdgCache).c_str() : nullptr);
    auto arg = c.dataDirArg ? std::optional<fs::path>(inRoot(c.dataDirArg)) : std::nullopt;

    const AppPaths paths = AppPaths::FromEnvironment(arg);
    // In the DataDirArgument case the argument beats XDG_DATA_HOME and is used as it is, with no
    // "quarrion" appended.
    EXPECT_EQ(paths.DataDir(), root / c.expectedData);
    EXPECT_EQ(paths.TempCacheDir(), root / c.expectedCache);
    EXPECT_EQ(paths.StoreFile(), root / c.expectedData / "prefs.sqlite");
    fs::remove_all(root);
}

INSTANTIATE_TEST_SUITE_P(Environments, AppPathsTest,
                         ::testing::Values(PathCase{"Defaults", nullptr, nullptr, nullptr,
                                                    "home/.local/share/quarrion", "home/.cache/quarrion/tmp"},
                                           PathCase{"Xdg", "/xdg/data", "/xdg/cache", nullptr,
                                                    "xdg/data/quarrion", "xdg/cache/quarrion/tmp"},
                                           PathCase{"RelativeXdgIgnored", "rel/data", "rel/cache", nullptr,
                                                    "home/.local/share/quarrion", "home/.cache/quarrion/tmp"},
                                           PathCase{"EmptyXdgIgnored", "", "", nullptr,
                                                    "home/.local/share/quarrion", "home/.cache/quarrion/tmp"},
                                           PathCase{"DataDirArgument", "/xdg/data", nullptr, "/games/q",
                                                    "games/q", "home/.cache/quarrion/tmp"}),
                         [](const auto& param) { return std::string(param.param.name); });

TEST(AppPathsFolders, AreCreatedPrivateOnFirstUseAndFailuresAreSurvivable) {
    const fs::path root = fs::path(::testing::TempDir()) / ("apppaths-" + std::to_string(getpid()));
    fs::remove_all(root);
    {
        const AppPaths paths(root / "data", root / "cache" / "tmp");
        // Constructing AppPaths touches nothing on disk; the calls to DataDir and TempCacheDir
        // below create the folders.
        EXPECT_FALSE(fs::exists(root));
        EXPECT_TRUE(fs::is_directory(paths.DataDir()));
        EXPECT_TRUE(fs::is_directory(paths.TempCacheDir()));
        EXPECT_EQ(fs::status(paths.DataDir()).permissions() & fs::perms::all, fs::perms::owner_all);
        EXPECT_EQ(paths.StoreFile(), root / "data" / "prefs.sqlite");
    }
    {
        // A file where the folder should be: logged, and the path is still handed out.
        int errors = 0;
        log::SetSink([&](log::Level level, std::string_view, std::string_view) {
            errors += level == log::Level::Error;
        });
        // The temporary stream is closed at the end of the statement, so the file is in place
        // before AppPaths looks.
        std::ofstream(root / "blocked") << "x";
        const AppPaths paths(root / "blocked" / "data", root / "blocked" / "cache");
        EXPECT_EQ(paths.DataDir(), root / "blocked" / "data");
        EXPECT_FALSE(fs::exists(paths.DataDir()));
        EXPECT_GT(errors, 0);
        // The sink refers to the local errors counter and has to go before that leaves scope.
        log::SetSink({});
    }
    fs::remove_all(root);
}

} // namespace
} // namespace engine
