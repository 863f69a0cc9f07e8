// The two programs run as separate processes, the way a player and an operator start them.

#include "tests/apps/ChildProcess.h"

#include <csignal>
#include <filesystem>
#include <gtest/gtest.h>
#include <string>

using namespace std::chrono_literals;
using testing_support::ChildProcess;

namespace {

const std::string kGame = QUARRION_GAME_BINARY;
const std::string kServer = QUARRION_SERVER_BINARY;

class ProgramsTest : public ::testing::Test {
protected:
    void SetUp() override { scratch = testing_support::MakeScratchFolder("programs"); }
    void TearDown() override { std::filesystem::remove_all(scratch); }
    std::string DataDir(const std::string& who) const { return (scratch / who).string(); }

    std::filesystem::path scratch;
};

bool Contains(const std::string& text, const std::string& part) {
    return text.find(part) != std::string::npos;
}

TEST_F(ProgramsTest, EveryProgramExplainsItsFlags) {
    const auto game = testing_support::Run(kGame, {"--help"}, scratch);
    EXPECT_EQ(game.status, 0);
    for (const char* flag :
         {"--headless", "--connect", "--seconds", "--screenshot", "--frames", "--data-dir"})
        EXPECT_TRUE(Contains(game.output, flag)) << flag << " missing from:\n" << game.output;

    const auto server = testing_support::Run(kServer, {"--help"}, scratch);
    EXPECT_EQ(server.status, 0);
    EXPECT_TRUE(Contains(server.output, "--port")) << server.output;
}

TEST_F(ProgramsTest, BadArgumentsAreRefusedWithAReason) {
    struct Case {
        std::string program;
        std::vector<std::string> args;
    };
    const Case cases[] = {
        {kGame, {"--connect", "no-port-here"}},
        {kGame, {"--connect", "127.0.0.1:99999"}},
        {kGame, {"--headless", "--seconds", "-3"}},
        {kGame, {"--frames", "0", "--screenshot", "x.png"}},
        {kGame, {"--no-such-flag"}},
        {kServer, {}},
        {kServer, {"--port", "0"}},
        {kServer, {"--port", "70000"}},
    };
    for (const auto& c : cases) {
        const auto result = testing_support::Run(c.program, c.args, scratch, 20s);
        EXPECT_NE(result.status, 0) << c.args.size();
        EXPECT_NE(result.status, -1) << "hung";
        EXPECT_FALSE(result.output.empty());
    }
}

TEST_F(ProgramsTest, HeadlessMatchReportsAndEndsByItself) {
    const auto result = testing_support::Run(
        kGame, {"--headless", "--seconds", "2", "--data-dir", DataDir("solo"), "--nick", "Solo"}, scratch,
        60s);
    ASSERT_EQ(result.status, 0) << result.output;
    EXPECT_TRUE(Contains(result.output, "player 1 'Solo' (you) joined")) << result.output;
    EXPECT_TRUE(Contains(result.output, "'Solo' (you) spawned at")) << result.output;
    EXPECT_TRUE(Contains(result.output, "final: player 1 'Solo' (you) at")) << result.output;
    EXPECT_TRUE(Contains(result.output, "Done.")) << result.output;
}

TEST_F(ProgramsTest, TheNickIsKeptInTheDataFolder) {
    const auto first = testing_support::Run(
        kGame, {"--headless", "--seconds", "0.5", "--data-dir", DataDir("kept")}, scratch, 60s);
    ASSERT_EQ(first.status, 0) << first.output;
    const auto guestAt = first.output.find("'Guest-");
    ASSERT_NE(guestAt, std::string::npos) << first.output;
    const std::string guest =
        first.output.substr(guestAt, first.output.find('\'', guestAt + 1) - guestAt + 1);

    const auto second = testing_support::Run(
        kGame, {"--headless", "--seconds", "0.5", "--data-dir", DataDir("kept")}, scratch, 60s);
    ASSERT_EQ(second.status, 0) << second.output;
    EXPECT_TRUE(Contains(second.output, guest)) << guest << " not reused:\n" << second.output;
}

TEST_F(ProgramsTest, TwoGamesMeetThroughTheSessionServerAndSeeEachOtherMove) {
    const std::string port = std::to_string(testing_support::FreeUdpPort());
    ChildProcess server(kServer, {"--port", port, "--bind", "127.0.0.1"}, scratch / "server.txt");
    ASSERT_TRUE(server.WaitForOutput("listening", 10s)) << server.Output();

    const std::string address = "127.0.0.1:" + port;
    ChildProcess alice(kGame,
                       {"--headless", "--connect", address, "--seconds", "4", "--nick", "Alice", "--data-dir",
                        DataDir("alice")},
                       scratch / "alice.txt");
    ASSERT_TRUE(alice.WaitForOutput("'Alice' (you) spawned", 20s)) << alice.Output();
    ChildProcess bob(
        kGame,
        {"--headless", "--connect", address, "--seconds", "2", "--nick", "Bob", "--data-dir", DataDir("bob")},
        scratch / "bob.txt");

    EXPECT_EQ(bob.Wait(60s), 0) << bob.Output();
    EXPECT_EQ(alice.Wait(60s), 0) << alice.Output();
    const std::string a = alice.Output();
    const std::string b = bob.Output();
    EXPECT_TRUE(Contains(a, "player 2 joined")) << a;
    EXPECT_TRUE(Contains(a, "player 2 'Bob' appeared at")) << a;
    EXPECT_TRUE(Contains(a, "player 2 left")) << a;
    EXPECT_TRUE(Contains(b, "player 2 'Bob' (you) joined")) << b;
    EXPECT_TRUE(Contains(b, "player 1 'Alice' appeared at")) << b;
    EXPECT_TRUE(Contains(b, "player 1 'Alice' at (")) << b; // the other's position moves on this screen

    server.Signal(SIGINT);
    EXPECT_EQ(server.Wait(10s), 0) << server.Output();
    EXPECT_TRUE(Contains(server.Output(), "shutting down")) << server.Output();
}

TEST_F(ProgramsTest, AGameWithNoServerToReachEndsWithAnError) {
    const std::string port = std::to_string(testing_support::FreeUdpPort());
    const auto result = testing_support::Run(
        kGame,
        {"--headless", "--connect", "127.0.0.1:" + port, "--seconds", "2", "--data-dir", DataDir("alone")},
        scratch, 60s);
    EXPECT_NE(result.status, 0) << result.output;
    EXPECT_NE(result.status, -1) << "hung:\n" << result.output;
}

} // namespace
