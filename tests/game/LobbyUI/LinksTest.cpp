// The game's outbound links: which addresses may reach the browser, how the browser is started and
// reaped, the pages built from the settings, and settings whose addresses are wrong.
#include "engine/core/Log.h"
#include "engine/platform/LinkOpener.h"
#include "game/Scripts/Manager/LinksManager.h"
#include "game/data/GameSettings.h"
#include "game/data/RecordReader.h"

#include <chrono>
#include <cstdio>
#include <dirent.h>
#include <fstream>
#include <gtest/gtest.h>
#include <iterator>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>
#include <vector>

namespace {

// Each address is put both to the check alone and to Open, and the two must agree. Refused
// addresses must not reach the opener and must leave one warning each.
TEST(LinkOpener, OnlyHttpAddressesWithAHostAndNoControlCharactersAreOpened) {
    // The address with a zero byte is built with its length, 24: 22 characters up to the last
    // slash, the zero byte and the x. Without the length the string would end at the zero byte and
    // look like a valid address. The last case is refused for its length alone.
    const std::pair<std::string, bool> cases[] = {
        {"https://quarrion.game/support/", true},
        {"http://quarrion.game", true},
        {"HTTPS://Quarrion.Game/a?b=c#d", true},
        {"https://quarrion.game/store/app/?id=game.quarrion.arena", true},
        {"", false},
        {"quarrion.game", false},
        {"https://", false},
        {"https:///support/", false},
        {"javascript:alert(1)", false},
        {"file:///etc/passwd", false},
        {"ftp://quarrion.game/", false},
        {"-https://quarrion.game", false},
        {"https://quarrion.game/a b", false},
        {"https://quarrion.game/\n--help", false},
        {std::string("https://quarrion.game/\0x", 24), false},
        {"https://quarrion.game/\x7f", false},
        {"https://quarrion.game/" + std::string(3000, 'a'), false},
    };
    std::vector<std::string> opened;
    // Takes the place of the browser and always reports success, so the result of Open depends
    // only on the address.
    engine::LinkOpener::SetOpener([&](const std::string& address) {
        opened.push_back(address);
        return true;
    });
    std::vector<std::string> warnings;
    engine::log::SetSink([&](engine::log::Level level, std::string_view, std::string_view line) {
        if (level == engine::log::Level::Warning)
            warnings.emplace_back(line);
    });
    std::vector<std::string> expected;
    for (const auto& [address, safe] : cases) {
        SCOPED_TRACE(address);
        EXPECT_EQ(engine::LinkOpener::IsSafeAddress(address), safe);
        EXPECT_EQ(engine::LinkOpener::Open(address), safe);
        if (safe)
            expected.push_back(address);
    }
    // The sink and the opener refer to local variables, so both are removed before those go away.
    engine::log::SetSink({});
    engine::LinkOpener::Reset();
    EXPECT_EQ(opened, expected);
    // 17 cases, of which 4 are opened, leave 13 warnings.
    EXPECT_EQ(warnings.size(), std::size(cases) - expected.size()) << "every refusal is logged";
    // Matters for the address that contains a line break, which could otherwise pass for a second
    // log entry.
    for (const std::string& line : warnings)
        EXPECT_EQ(line.find('\n'), std::string::npos) << "the log line keeps the address on one line";
}

// Children of this process that have ended but were not reaped.
int ZombieChildren() {
    int zombies = 0;
    // Looks through every process the system lists and counts those in state Z whose parent is
    // this one.
    DIR* proc = ::opendir("/proc");
    if (proc == nullptr)
        return 0;
    const std::string self = std::to_string(::getpid());
    while (const dirent* entry = ::readdir(proc)) {
        // Entries that are not processes have no such file to read, and a process may end between
        // the listing and the reading; both are skipped.
        std::ifstream stat(std::string("/proc/") + entry->d_name + "/stat");
        std::string line;
        if (!std::getline(stat, line))
            continue;
        // The program's name stands in brackets and may itself hold spaces or brackets, so the
        // last closing one is searched for. In "812 (a) b) Z 700" what follows it is the state Z
        // and the parent 700.
        const std::size_t close = line.rfind(')');
        if (close == std::string::npos)
            continue;
        // Skips the bracket and the space after it.
        std::istringstream rest(line.substr(close + 2));
        std::string state, parent;
        rest >> state >> parent;
        zombies += state == "Z" && parent == self ? 1 : 0;
    }
    ::closedir(proc);
    return zombies;
}

// Runs a real child process to show how the address travels and that the child does not stay
// behind as a zombie.
TEST(LinkOpener, AStartedProgramGetsTheAddressAsOneArgumentAndIsReapedWhenItEnds) {
    // The process id keeps test runs going on at the same time from sharing files.
    const std::string out = ::testing::TempDir() + "link-opener-" + std::to_string(::getpid()) + ".txt";
    std::remove(out.c_str());
    // A stand-in browser: a shell script that writes its arguments, one per line.
    const std::string script = ::testing::TempDir() + "fake-browser-" + std::to_string(::getpid()) + ".sh";
    {
        std::ofstream file(script);
        // The script appends, which is why an old output file is removed first. An address split
        // at its space would show up as two lines.
        file << "#!/bin/sh\nfor a in \"$@\"; do printf '%s\\n' \"$a\" >> '" << out << "'; done\n";
    }
    ASSERT_EQ(::chmod(script.c_str(), 0755), 0);
    // Holds characters a shell would act on, and a space that Open would refuse, which is why
    // Spawn is called directly.
    const std::string address = "https://quarrion.game/a;b$(touch x)&c=d e";
    ASSERT_TRUE(engine::LinkOpener::Spawn(script.c_str(), address));
    std::string written;
    // Waits for at most 200 rounds of 10 ms, about two seconds, until the output is there and the
    // child has been reaped.
    for (int i = 0; i < 200 && (written.empty() || ZombieChildren() > 0); ++i) {
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
        std::ifstream in(out);
        written.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }
    EXPECT_EQ(written, address + "\n") << "one argument, untouched by any shell";
    EXPECT_EQ(ZombieChildren(), 0);
    // A program that cannot be found is reported to the caller as a failure.
    EXPECT_FALSE(engine::LinkOpener::Spawn("quarrion-no-such-browser", "https://quarrion.game/"));
    std::remove(out.c_str());
    std::remove(script.c_str());
}

TEST(LinksManager, PagesComeFromTheSettings) {
    // The settings are shared by the whole process, so they are reset before the test and again at
    // its end.
    game::GameSettings::Reset();
    game::GameSettings& settings = game::GameSettings::Instance();
    EXPECT_EQ(game::LinksManager::SitePage("/support/"), "https://quarrion.game/support/");
    // Two slashes at the end here and one at the start of the page must come out as a single one.
    settings.webSiteUrl = "https://example.quarrion.game//";
    EXPECT_EQ(game::LinksManager::SitePage("/privacy-policy/"),
              "https://example.quarrion.game/privacy-policy/");
    settings.storePageUrl = "https://quarrion.game/store?lang=en";
    // The store address already has a query, so the id is joined with & and not with ?. The space
    // becomes %20 and the & becomes %26, which keeps the id in one piece.
    settings.applicationId = "game.quarrion arena&x";
    EXPECT_EQ(game::LinksManager::StorePage(),
              "https://quarrion.game/store?lang=en&id=game.quarrion%20arena%26x");
    game::GameSettings::Reset();
}

// Fills a local settings object from a record with good and bad values mixed, so a bad entry must
// not stop the good ones from being read.
TEST(GameSettingsLinks, WrongAddressesAreLoggedAndKeepTheirDefaults) {
    const game::GameSettings defaults;
    game::GameSettings settings;
    // Four entries are wrong: a script address, an id with slashes, a number in place of text and
    // an address with a line break. The other two are valid and must replace the defaults.
    const nlohmann::json record = {{"webSiteUrl", "javascript:alert(1)"},
                                   {"storePageUrl", "https://store.quarrion.game/"},
                                   {"applicationId", "game/../../x"},
                                   {"networkingTermsUrl", 42},
                                   {"analyticsTermsUrl", "https://quarrion.game/\nterms"},
                                   {"advertisingTermsUrl", "https://ads.quarrion.game/terms/"}};
    int problems = 0;
    engine::log::SetSink([&](engine::log::Level level, std::string_view, std::string_view) {
        problems += level >= engine::log::Level::Warning ? 1 : 0;
    });
    game::RecordReader reader("GameSettings", record, nullptr);
    settings.Read(reader);
    // The sink counts into a local variable, so it is removed as soon as reading is done.
    engine::log::SetSink({});
    EXPECT_EQ(settings.webSiteUrl, defaults.webSiteUrl);
    EXPECT_EQ(settings.storePageUrl, "https://store.quarrion.game/");
    EXPECT_EQ(settings.applicationId, defaults.applicationId);
    EXPECT_EQ(settings.networkingTermsUrl, defaults.networkingTermsUrl);
    EXPECT_EQ(settings.analyticsTermsUrl, defaults.analyticsTermsUrl);
    EXPECT_EQ(settings.advertisingTermsUrl, "https://ads.quarrion.game/terms/");
    // One message for each wrong entry and none for the valid ones.
    EXPECT_EQ(problems, 4);
}

TEST(GameSettingsLinks, TheGamesOwnSettingsNameSafeAddresses) {
    game::GameSettings::Reset();
    const game::GameSettings& settings = game::GameSettings::Instance();
    for (const std::string* address :
         {&settings.webSiteUrl, &settings.storePageUrl, &settings.networkingTermsUrl,
          &settings.analyticsTermsUrl, &settings.advertisingTermsUrl})
        EXPECT_TRUE(engine::LinkOpener::IsSafeAddress(*address)) << *address;
    // Checked separately because this address is put together from the store page and the
    // application id.
    EXPECT_TRUE(engine::LinkOpener::IsSafeAddress(game::LinksManager::StorePage()));
    game::GameSettings::Reset();
}

} // namespace
