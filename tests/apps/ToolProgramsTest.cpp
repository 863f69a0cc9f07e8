// The tool programs and the session server as a newcomer first meets them: --help, a mistyped
// command line, a port that is taken, a log level that does not exist.

#include "tests/apps/ChildProcess.h"

#include <arpa/inet.h>
#include <csignal>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <sstream>
#include <string>
#include <sys/socket.h>
#include <unistd.h>
#include <vector>

using namespace std::chrono_literals;
using testing_support::ChildProcess;

namespace {

const std::string kBlockAtlas = QUARRION_BLOCK_ATLAS_BINARY;
const std::string kSoundSynth = QUARRION_SOUND_SYNTH_BINARY;
const std::string kUiArt = QUARRION_UI_ART_BINARY;
const std::string kArena = QUARRION_ARENA_BINARY;
const std::string kServer = QUARRION_SERVER_BINARY;
const std::string kArenaFile = std::string(QUARRION_ASSETS_DIR) + "/Arenas/TestArena.txt";
const std::string kBlockDefinitions =
    std::string(QUARRION_ASSETS_DIR) + "/Resources/Blocks/BlockDataBase.json";

// The result of one run with the two streams separate. The status follows RunResult, so -1 stands
// for a program that was killed at the limit.
struct Streams {
    int status = -1;
    std::string out;
    std::string err;
};

// A last line without a line break counts too: "a\nb" gives 2, "a\n" gives 1 and an empty text
// gives 0.
std::size_t LineCount(const std::string& text) {
    std::size_t lines = 0;
    for (char c : text)
        lines += c == '\n';
    return lines + (!text.empty() && text.back() != '\n');
}

// A UDP socket bound to 127.0.0.1 on a port of the system's choosing, held until destroyed.
class HeldUdpPort {
public:
    HeldUdpPort() {
        m_fd = ::socket(AF_INET, SOCK_DGRAM, 0);
        // The braces set every field to zero, including the port, which asks the system to choose
        // one.
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        socklen_t length = sizeof(address);
        if (m_fd >= 0 && ::bind(m_fd, reinterpret_cast<sockaddr*>(&address), sizeof(address)) == 0 &&
            ::getsockname(m_fd, reinterpret_cast<sockaddr*>(&address), &length) == 0)
            m_port = ntohs(address.sin_port);
    }
    ~HeldUdpPort() {
        if (m_fd >= 0)
            ::close(m_fd);
    }
    // The object owns the descriptor; a copy would close it a second time and release the port too
    // early.
    HeldUdpPort(const HeldUdpPort&) = delete;
    HeldUdpPort& operator=(const HeldUdpPort&) = delete;
    int Port() const { return m_port; }

private:
    int m_fd = -1;
    int m_port = 0;
};

// Each program runs in an empty working folder of its own, so anything it writes there shows.
class ToolProgramsTest : public ::testing::Test {
protected:
    // Programs inherit the working folder, so changing it here is enough to start them all inside
    // the empty one. The logs go beside it and not into it, because the captured outputs would
    // otherwise count as files written by the program.
    void SetUp() override {
        scratch = testing_support::MakeScratchFolder("tool-programs");
        work = scratch / "work";
        std::filesystem::create_directories(work);
        std::filesystem::create_directories(scratch / "logs");
        previous = std::filesystem::current_path();
        std::filesystem::current_path(work);
    }
    void TearDown() override {
        // Goes back first, so that the test process isn't left standing in a folder that is being
        // removed.
        std::filesystem::current_path(previous);
        std::filesystem::remove_all(scratch);
    }

    // Runs the program with stdout and stderr kept apart.
    Streams Run(const std::string& program, const std::vector<std::string>& args) {
        const auto errFile = scratch / "logs" / ("stderr-" + std::to_string(++runs) + ".txt");
        // ChildProcess puts both streams into one file, so a shell moves stderr elsewhere before
        // the program starts. The program arrives as $0 and its arguments as "$@", which keeps
        // empty ones and ones with spaces intact. With exec the program takes the place of the
        // shell, so the exit status and a kill at the limit concern the program itself. The path
        // stands in single quotes and so must not contain one.
        std::vector<std::string> shell{"-c", "exec \"$0\" \"$@\" 2>'" + errFile.string() + "'", program};
        shell.insert(shell.end(), args.begin(), args.end());
        const auto result = testing_support::Run("/bin/sh", shell, scratch / "logs", 60s);
        std::ifstream in(errFile);
        std::stringstream err;
        err << in.rdbuf();
        return {result.status, result.output, err.str()};
    }

    std::vector<std::string> WorkFolderContents() const {
        std::vector<std::string> names;
        for (const auto& entry : std::filesystem::directory_iterator(work))
            names.push_back(entry.path().filename().string());
        return names;
    }

    std::filesystem::path scratch, work, previous;
    // Numbers the stderr files, so that several runs in one test don't share a file.
    int runs = 0;
};

// Names a case in failure messages. The quotes make an empty argument visible as ''.
std::string Describe(const std::string& program, const std::vector<std::string>& args) {
    std::string text = std::filesystem::path(program).filename().string();
    for (const auto& a : args)
        text += " '" + a + "'";
    return text;
}

TEST_F(ToolProgramsTest, HelpShowsTheUsageOnStdoutAndWritesNothing) {
    struct Case {
        std::string program;
        std::vector<std::string> args;
        std::string shows;
    };
    const Case cases[] = {
        {kBlockAtlas, {"--help"}, "OUTPUT_DIR"},
        {kSoundSynth, {"--help"}, "RESOURCES_DIR"},
        {kUiArt, {"--help"}, "OUTPUT_RESOURCES_DIR"},
        {kUiArt, {"-h"}, "ASSETS_RESOURCES_DIR"},
        {kArena, {"--help"}, "print"},
        {kArena, {"check", "--help"}, "--blocks"},
        {kServer, {"--help"}, "--log-level"},
    };
    for (const auto& c : cases) {
        // Adds the command line to every failure inside this round of the loop, as the checks
        // themselves don't say which case they belong to.
        SCOPED_TRACE(Describe(c.program, c.args));
        const auto result = Run(c.program, c.args);
        EXPECT_EQ(result.status, 0) << result.err;
        EXPECT_NE(result.out.find(c.shows), std::string::npos) << result.out;
        // Help that was asked for is a normal result, so it belongs on stdout alone and the status
        // is 0.
        EXPECT_EQ(result.err, "");
        EXPECT_TRUE(WorkFolderContents().empty());
    }
}

TEST_F(ToolProgramsTest, AWrongCommandLineIsRefusedInOneLineAndWritesNothing) {
    struct Case {
        std::string program;
        std::vector<std::string> args;
    };
    // Besides missing, unknown and surplus arguments, some cases have a valid start and fail
    // later, such as "out" followed by "--bogus"; they show that nothing is created before the
    // whole line has been checked. "." is the working folder and exists, "no-such-folder" doesn't,
    // and the last case ends before the value of --blocks.
    const Case cases[] = {
        {kBlockAtlas, {}},
        {kBlockAtlas, {"--bogus"}},
        {kBlockAtlas, {"out", "--bogus"}},
        {kBlockAtlas, {"out", "extra"}},
        {kBlockAtlas, {""}},
        {kSoundSynth, {}},
        {kSoundSynth, {"--bogus", "out"}},
        {kSoundSynth, {"out", "no-such-folder"}},
        {kSoundSynth, {"out", ".", "extra"}},
        {kUiArt, {"."}},
        {kUiArt, {"no-such-folder", "out"}},
        {kUiArt, {".", "out", "-x"}},
        {kArena, {}},
        {kArena, {"check"}},
        {kArena, {"frobnicate", kArenaFile}},
        {kArena, {"print", kArenaFile, "--bogus"}},
        {kArena, {"check", kArenaFile, "--blocks"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(Describe(c.program, c.args));
        const auto result = Run(c.program, c.args);
        // Status 2 marks a wrong command line, in contrast to the 1 that the server returns when
        // it can't listen.
        EXPECT_EQ(result.status, 2);
        EXPECT_EQ(result.out, "");
        EXPECT_EQ(LineCount(result.err), 1u) << result.err;
        // Searching backwards from position 0 can only match at the very start, so this checks
        // that the line begins with the program's name.
        EXPECT_EQ(result.err.rfind(std::filesystem::path(c.program).filename().string() + ": ", 0), 0u)
            << result.err;
        EXPECT_TRUE(WorkFolderContents().empty());
    }
}

TEST_F(ToolProgramsTest, TheArenaToolReadsItsCommands) {
    const auto check = Run(kArena, {"check", kArenaFile});
    EXPECT_EQ(check.status, 0) << check.err;
    EXPECT_NE(check.out.find("arena \"Quarry\""), std::string::npos) << check.out;

    // The option comes before the file here, while the refused cases above put it after, so the
    // order must not matter.
    const auto print = Run(kArena, {"print", "--blocks", kBlockDefinitions, kArenaFile});
    EXPECT_EQ(print.status, 0) << print.err;
    EXPECT_NE(print.out.find("(x to the right, z downwards)"), std::string::npos) << print.out;
}

TEST_F(ToolProgramsTest, TheServerNamesWhyItCannotListen) {
    // Keeps the port occupied until the test ends, so that the first case below is certain to meet
    // a taken port.
    const HeldUdpPort held;
    ASSERT_NE(held.Port(), 0);
    const std::string port = std::to_string(held.Port());
    struct Case {
        std::string bind;
        std::string reason;
    };
    const Case cases[] = {
        {"127.0.0.1", "Address already in use"},
        {"192.0.2.1", "Cannot assign requested address"}, // a documentation address no machine has
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.bind);
        const auto result = Run(kServer, {"--port", port, "--bind", c.bind});
        EXPECT_EQ(result.status, 1);
        // Compares the whole text, so that an additional log line on stderr would fail as well.
        EXPECT_EQ(result.err,
                  "quarrion-server: cannot listen on " + c.bind + ":" + port + ": " + c.reason + "\n");
        EXPECT_EQ(result.out, "");
    }
}

TEST_F(ToolProgramsTest, TheServerRefusesAnUnknownLogLevel) {
    const auto result = Run(kServer, {"--port", std::to_string(testing_support::FreeUdpPort()), "--bind",
                                      "127.0.0.1", "--log-level", "LOUD"});
    // The same status as for the other wrong command lines. The free port makes sure that the log
    // level is the only thing to object to.
    EXPECT_EQ(result.status, 2);
    EXPECT_EQ(result.err,
              "--log-level: unknown level 'LOUD' (use trace, debug, info, warning, error or off)\n");
    EXPECT_EQ(result.out, "");
}

TEST_F(ToolProgramsTest, TheServerCountsItsSessionsWhenItStops) {
    const std::string port = std::to_string(testing_support::FreeUdpPort());
    // Started directly and not through Run, because the server has to be signalled while it is
    // running. Both streams therefore end up in server.txt.
    ChildProcess server(kServer, {"--port", port, "--bind", "127.0.0.1"}, scratch / "logs" / "server.txt");
    ASSERT_TRUE(server.WaitForOutput("listening", 10s)) << server.Output();
    // Must be sent only after the server reports that it is listening. It then has to stop in an
    // orderly way with 0; an unhandled SIGTERM, number 15, would give 143. No game has connected,
    // so the count is 0.
    server.Signal(SIGTERM);
    EXPECT_EQ(server.Wait(10s), 0) << server.Output();
    EXPECT_NE(server.Output().find("quarrion-server: shutting down (0 sessions)\n"), std::string::npos)
        << server.Output();
}

} // namespace
