// The two programs run as separate processes, the way a player and an operator start them.

#include "tests/apps/ChildProcess.h"

#include <algorithm>
#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <gtest/gtest.h>
#include <regex>
#include <sstream>
#include <string>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

using namespace std::chrono_literals;
using testing_support::ChildProcess;

namespace {

const std::string kGame = QUARRION_GAME_BINARY;
const std::string kServer = QUARRION_SERVER_BINARY;

// Gives each test a scratch folder of its own, which holds the captured outputs and the data
// folders of the programs it starts.
class ProgramsTest : public ::testing::Test {
protected:
    void SetUp() override { scratch = testing_support::MakeScratchFolder("programs"); }
    void TearDown() override {
        std::filesystem::permissions(scratch, std::filesystem::perms::owner_all,
                                     std::filesystem::perm_options::add);
        std::filesystem::remove_all(scratch);
    }
    // Only builds the path and creates nothing. Runs given the same name share a data folder,
    // which is how the tests check what is kept between runs; different names keep players apart.
    std::string DataDir(const std::string& who) const { return (scratch / who).string(); }

    std::filesystem::path scratch;
};

bool Contains(const std::string& text, const std::string& part) {
    return text.find(part) != std::string::npos;
}

// Counts matches that don't overlap: "aa" is found twice in "aaaa". The part must not be empty,
// because the search moves on by its length.
std::size_t Count(const std::string& text, const std::string& part) {
    std::size_t n = 0;
    for (auto at = text.find(part); at != std::string::npos; at = text.find(part, at + part.size()))
        ++n;
    return n;
}

TEST_F(ProgramsTest, EveryProgramExplainsItsFlags) {
    const auto game = testing_support::Run(kGame, {"--help"}, scratch);
    EXPECT_EQ(game.status, 0);
    // The flag is added to the failure message, since the loop would otherwise not show which one
    // is absent from the help text.
    for (const char* flag : {"--headless", "--connect", "--map", "--mode", "--seconds", "--match-time",
                             "--screenshot", "--frames", "--data-dir"})
        EXPECT_TRUE(Contains(game.output, flag)) << flag << " missing from:\n" << game.output;

    const auto server = testing_support::Run(kServer, {"--help"}, scratch);
    EXPECT_EQ(server.status, 0);
    EXPECT_TRUE(Contains(server.output, "--port")) << server.output;
}

TEST_F(ProgramsTest, BadArgumentsAreRefusedWithAReason) {
    // One refused command line: the program, its arguments and a piece of text that its output
    // must contain.
    struct Case {
        std::string program;
        std::vector<std::string> args;
        std::string says;
    };
    // The numeric cases sit just outside what is accepted in different ways: 99999 and 70000
    // exceed the highest port, 65535, while 0 is below the usable ones; "soon" is no number at all
    // and 1.5 is one, but not whole. The cases with an unknown map or mode get data folders of
    // their own, so that what they leave behind can be looked at.
    const Case cases[] = {
        {kGame, {"--connect", "no-port-here"}, "HOST:PORT"},
        {kGame, {"--connect", "127.0.0.1:99999"}, "HOST:PORT"},
        {kGame, {"--headless", "--seconds", "-3"}, "not between"},
        {kGame, {"--headless", "--seconds", "soon"}, "'soon' is not a number"},
        {kGame, {"--match-time", "1.5"}, "not a whole number"},
        {kGame, {"--frames", "0", "--screenshot", "x.png"}, "frames"},
        {kGame, {"--no-such-flag"}, "no-such-flag"},
        {kGame, {"--headless", "--map", "Atlantis", "--data-dir", DataDir("maps")}, "the maps are: Quarry"},
        {kGame,
         {"--headless", "--mode", "Hopscotch", "--data-dir", DataDir("modes")},
         "DeathMatch, TeamMatch"},
        {kGame,
         {"--log-level", "LOUD"},
         "--log-level: unknown level 'LOUD' (use trace, debug, info, warning, error or off)"},
        {kServer,
         {"--log-level", "LOUD", "--port", "1"},
         "--log-level: unknown level 'LOUD' (use trace, debug, info, warning, error or off)"},
        {kServer, {}, "port"},
        {kServer, {"--port", "0"}, "port"},
        {kServer, {"--port", "70000"}, "port"},
    };
    for (const auto& c : cases) {
        const auto result = testing_support::Run(c.program, c.args, scratch, 30s);
        EXPECT_NE(result.status, 0) << c.args.front();
        // Run reports -1 for a program that had to be killed at the limit. That also differs from
        // 0, so the check above would take a hang for a refusal.
        EXPECT_NE(result.status, -1) << "hung";
        EXPECT_TRUE(Contains(result.output, c.says)) << c.says << " not in:\n" << result.output;
    }
    // The folder "maps" belongs to the Atlantis case above. Its refusal has to come before the
    // preferences file is created there.
    EXPECT_FALSE(std::filesystem::exists(scratch / "maps" / "prefs.sqlite"))
        << "a refused room plays nothing";
}

TEST_F(ProgramsTest, AHeadlessRunGoesThePlayersWayThroughAWholeMatch) {
    // Neither a mode nor a length is given, so this run also fixes the defaults: the lines below
    // expect Quarry, DeathMatch and a clock that starts at 05:00. That clock must reach 00:00
    // within the limit of 90 seconds, so the headless match has to run faster than real time.
    const auto first = testing_support::Run(
        kGame, {"--headless", "--data-dir", DataDir("solo"), "--nick", "Solo"}, scratch, 90s);
    // Stops the test here on failure, as the second run depends on the profile that this one
    // leaves in the "solo" folder.
    ASSERT_EQ(first.status, 0) << first.output;
    for (const char* line :
         {"Accepting the terms of use.", "Lobby: Solo, level 1", "Battle: Quarry, DeathMatch",
          "In the room 'Quarry DeathMatch' as player 1, the host",
          "roster: 1 'Solo' (you) kills 0 deaths 0 score 0", "Solo joined the match", "clock 05:00",
          "clock 00:00", "end of the match", "rewards: Gold +300", "Leaving the room.",
          "Back in the lobby: Solo", "Done."})
        EXPECT_TRUE(Contains(first.output, line)) << line << " missing from:\n" << first.output;
    // The end of the match paid: 150 experience and 300 gold on top of the starting 500.
    EXPECT_TRUE(std::regex_search(
        first.output, std::regex(R"(Back in the lobby: Solo, level 1 \(150 / \d+ experience\), 800 gold)")))
        << first.output;

    // Consent is asked once; the profile and the nick stay.
    const auto second = testing_support::Run(
        kGame, {"--headless", "--data-dir", DataDir("solo"), "--mode", "FreePlay", "--seconds", "3"}, scratch,
        60s);
    ASSERT_EQ(second.status, 0) << second.output;
    EXPECT_FALSE(Contains(second.output, "Accepting the terms of use.")) << second.output;
    // No --nick is passed this time, so both the name and the 150 experience can only come from
    // the stored profile.
    EXPECT_TRUE(Contains(second.output, "Lobby: Solo, level 1 (150")) << second.output;
    EXPECT_TRUE(Contains(second.output, "In the room 'Quarry FreePlay'")) << second.output;
    EXPECT_FALSE(Contains(second.output, "clock ")) << "free play has no clock:\n" << second.output;
}

TEST_F(ProgramsTest, AGuestNickIsMadeOnceAndKept) {
    // No nick is passed, so the program has to make one up. Half a second of free play is enough,
    // because the lobby line is printed on the way.
    const auto first = testing_support::Run(
        kGame, {"--headless", "--seconds", "0.5", "--mode", "FreePlay", "--data-dir", DataDir("kept")},
        scratch, 60s);
    ASSERT_EQ(first.status, 0) << first.output;
    // The match refers to positions inside first.output, so first has to stay alive and unchanged
    // until guest[1] is read at the end.
    std::smatch guest;
    ASSERT_TRUE(std::regex_search(first.output, guest, std::regex("Lobby: (Guest-[0-9]+),"))) << first.output;

    const auto second = testing_support::Run(
        kGame, {"--headless", "--seconds", "0.5", "--mode", "FreePlay", "--data-dir", DataDir("kept")},
        scratch, 60s);
    ASSERT_EQ(second.status, 0) << second.output;
    // The comma after the nick is part of the search, so that Guest-12 isn't found in a line that
    // says Guest-123.
    EXPECT_TRUE(Contains(second.output, "Lobby: " + guest[1].str() + ",")) << second.output;
}

TEST_F(ProgramsTest, TwoGamesShareARoomItsTeamsAndItsEndThroughTheSessionServer) {
    const std::string port = std::to_string(testing_support::FreeUdpPort());
    ChildProcess server(kServer, {"--port", port, "--bind", "127.0.0.1"}, scratch / "server.txt");
    // The games may start only once the server has its socket open; otherwise the first one could
    // fail to reach it. The wait returns as soon as the word appears, so the 10 seconds are only
    // an upper bound.
    ASSERT_TRUE(server.WaitForOutput("listening", 10s)) << server.Output();

    const std::string address = "127.0.0.1:" + port;
    // Alice hosts a short team match and stays for its end; Bob joins and leaves after the end too.
    ChildProcess alice(kGame,
                       {"--headless", "--connect", address, "--mode", "TeamMatch", "--match-time", "6",
                        "--seconds", "11", "--nick", "Alice", "--data-dir", DataDir("alice")},
                       scratch / "alice.txt");
    // Bob is started only after Alice is in her room. This order makes her player 1 and the host,
    // and lets his run find a room to join, which the checks on "player 2" and ", the host" rely
    // on.
    ASSERT_TRUE(alice.WaitForOutput("In the room 'Quarry TeamMatch'", 20s)) << alice.Output();
    ChildProcess bob(kGame,
                     {"--headless", "--connect", address, "--mode", "TeamMatch", "--seconds", "7", "--nick",
                      "Bob", "--data-dir", DataDir("bob")},
                     scratch / "bob.txt");

    // Bob is waited for first because his run is the shorter one, 7 seconds against 11. Comparing
    // the optional with 0 also fails when the program was killed at the limit, since Wait then
    // returns no value.
    EXPECT_EQ(bob.Wait(60s), 0) << bob.Output();
    EXPECT_EQ(alice.Wait(60s), 0) << alice.Output();
    // Read only after both programs have ended, so the texts are complete. They are also kept as
    // named strings because the regex matches below point into them.
    const std::string a = alice.Output();
    const std::string b = bob.Output();
    EXPECT_TRUE(Contains(a, ", the host")) << a;
    EXPECT_TRUE(Contains(b, "In the room 'Quarry TeamMatch' as player 2")) << b;
    EXPECT_FALSE(Contains(b, ", the host")) << b;
    EXPECT_TRUE(Contains(a, "Bob joined the match")) << a;
    // Alice was in the room first, so Bob may learn of her from a join message or from the roster;
    // either will do.
    EXPECT_TRUE(Contains(b, "Alice joined the match") || Contains(b, "'Alice'")) << b;
    // Alice stays longer than Bob, so she is there to see him go. Asking for exactly one line also
    // catches a departure that is announced twice.
    EXPECT_EQ(Count(a, "Bob left the match"), 1u) << a;

    // Both rosters name both players with the same teams, and the teams differ.
    std::smatch aliceTeam, bobTeam;
    // Each team is read from the other player's output and then looked up in the player's own
    // "(you)" line. If Bob's roster shows Alice as Blue, hers must say "1 'Alice' (you) Blue", so
    // a disagreement between the two programs fails here.
    ASSERT_TRUE(std::regex_search(b, aliceTeam, std::regex("1 'Alice' (Blue|Red)"))) << b;
    ASSERT_TRUE(std::regex_search(a, bobTeam, std::regex("2 'Bob' (Blue|Red)"))) << a;
    EXPECT_NE(aliceTeam[1], bobTeam[1]) << "the newcomer joins the smaller team";
    EXPECT_TRUE(Contains(a, "1 'Alice' (you) " + aliceTeam[1].str())) << a;
    EXPECT_TRUE(Contains(b, "2 'Bob' (you) " + bobTeam[1].str())) << b;

    // The host's clock ended the match on both, and each paid its own rewards.
    EXPECT_TRUE(Contains(a, "end of the match")) << a;
    // Bob was given no --match-time, so the end that he sees has to reach him from Alice's match.
    EXPECT_TRUE(Contains(b, "end of the match")) << b;
    EXPECT_TRUE(Contains(a, "rewards: ")) << a;
    EXPECT_TRUE(Contains(b, "rewards: ")) << b;

    // The server has to catch the signal and leave with 0. Dying from SIGINT, number 2, would show
    // up as 130.
    server.Signal(SIGINT);
    EXPECT_EQ(server.Wait(10s), 0) << server.Output();
    EXPECT_TRUE(Contains(server.Output(), "shutting down")) << server.Output();
}

// The lines of an output that start with `prefix` (after the time stamp), in order.
std::vector<std::string> LinesAfter(const std::string& text, const std::string& prefix) {
    // The search includes the "] " that closes the time stamp, and the cut at + 2 drops everything
    // up to it. A line "[stamp] kill: x" becomes "kill: x", so lines that two programs printed at
    // different moments can be compared as equal.
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);)
        if (const auto at = line.find("] " + prefix); at != std::string::npos)
            lines.push_back(line.substr(at + 2));
    return lines;
}

TEST_F(ProgramsTest, TwoGamesFightThroughTheSessionServerAndAgreeOnEveryKill) {
    const std::string port = std::to_string(testing_support::FreeUdpPort());
    ChildProcess server(kServer, {"--port", port, "--bind", "127.0.0.1"}, scratch / "server.txt");
    // As in the team match, the server must be listening before the first game starts, and Alice
    // must be in the room before Bob does.
    ASSERT_TRUE(server.WaitForOutput("listening", 10s)) << server.Output();
    const std::string address = "127.0.0.1:" + port;
    // Both play a deathmatch to its end: they shoot, strike and throw at each other, die and respawn.
    ChildProcess alice(kGame,
                       {"--headless", "--connect", address, "--mode", "DeathMatch", "--match-time", "30",
                        "--seconds", "34", "--nick", "Alice", "--data-dir", DataDir("alice")},
                       scratch / "alice.txt");
    ASSERT_TRUE(alice.WaitForOutput("In the room 'Quarry DeathMatch'", 20s)) << alice.Output();
    ChildProcess bob(kGame,
                     {"--headless", "--connect", address, "--mode", "DeathMatch", "--seconds", "34", "--nick",
                      "Bob", "--data-dir", DataDir("bob")},
                     scratch / "bob.txt");
    // Both runs last 34 seconds, 4 more than the match, which leaves room for its end to be shown.
    // The limits of 90 seconds only stop a hang.
    EXPECT_EQ(bob.Wait(90s), 0) << bob.Output();
    EXPECT_EQ(alice.Wait(90s), 0) << alice.Output();
    const std::string a = alice.Output();
    const std::string b = bob.Output();

    // Each hit the other, and somebody died and came back.
    EXPECT_TRUE(Contains(a, "you hit Bob for")) << a;
    EXPECT_TRUE(Contains(b, "you hit Alice for")) << b;
    // Either player may be the one who died, so the line is accepted from one or the other.
    EXPECT_TRUE(Contains(a, "respawn menu: ") || Contains(b, "respawn menu: ")) << a << b;

    // The kill feeds agree: every kill one saw while both were in the room, the other saw too (the
    // last one may still have been on its way when the match ended).
    const auto killsA = LinesAfter(a, "kill: ");
    const auto killsB = LinesAfter(b, "kill: ");
    // Without this check an empty feed would let the comparison below pass without comparing
    // anything.
    ASSERT_FALSE(killsA.empty()) << a;
    // Leaves out the last entry of the list: with three kills, the first two are looked up.
    // Writing i + 1 < size() instead of i < size() - 1 matters for an empty list, where the
    // unsigned subtraction would wrap round to a huge number. Only presence is checked, not the
    // order.
    for (std::size_t i = 0; i + 1 < killsA.size(); ++i)
        EXPECT_NE(std::find(killsB.begin(), killsB.end(), killsA[i]), killsB.end()) << killsA[i] << "\n" << b;
    // The same check in the other direction, since a kill that only Bob saw would not be noticed
    // by the loop above.
    for (std::size_t i = 0; i + 1 < killsB.size(); ++i)
        EXPECT_NE(std::find(killsA.begin(), killsA.end(), killsB[i]), killsA.end()) << killsB[i] << "\n" << a;

    server.Signal(SIGINT);
    EXPECT_EQ(server.Wait(10s), 0) << server.Output();
}

TEST_F(ProgramsTest, NoServerAFullServerAndALostServerEachSayWhy) {
    // Nobody at the address.
    const std::string silent = std::to_string(testing_support::FreeUdpPort());
    // The port was released again before the game starts, so nothing answers there. The game must
    // give up by itself before the limit; being killed would give -1 instead of the expected 1.
    const auto alone = testing_support::Run(
        kGame, {"--headless", "--connect", "127.0.0.1:" + silent, "--data-dir", DataDir("alone")}, scratch,
        60s);
    EXPECT_EQ(alone.status, 1) << alone.output;
    EXPECT_TRUE(Contains(alone.output, "Failed: The game server could not be reached.")) << alone.output;

    // A server that hosts one room refuses a second one with its reason, at once.
    const std::string port = std::to_string(testing_support::FreeUdpPort());
    ChildProcess server(kServer, {"--port", port, "--bind", "127.0.0.1", "--max-sessions", "1"},
                        scratch / "server.txt");
    ASSERT_TRUE(server.WaitForOutput("listening", 10s)) << server.Output();
    const std::string address = "127.0.0.1:" + port;
    // The host plays for up to 60 seconds, so the only session stays taken while the second game
    // is refused and until the server is killed.
    ChildProcess host(kGame,
                      {"--headless", "--connect", address, "--mode", "FreePlay", "--seconds", "60",
                       "--data-dir", DataDir("host")},
                      scratch / "host.txt");
    ASSERT_TRUE(host.WaitForOutput("In the room", 20s)) << host.Output();
    // Started before the second game is launched, so the 8 seconds include its start-up. A steady
    // clock is used because a change of the system time can't disturb it.
    const auto started = std::chrono::steady_clock::now();
    // Asks for TeamMatch while the open room plays FreePlay, so it needs a room of its own, which
    // the limit of one session doesn't allow.
    const auto refused = testing_support::Run(
        kGame, {"--headless", "--connect", address, "--mode", "TeamMatch", "--data-dir", DataDir("refused")},
        scratch, 60s);
    EXPECT_EQ(refused.status, 1) << refused.output;
    EXPECT_TRUE(Contains(refused.output, "Failed: The game server has no room for another match right now."))
        << refused.output;
    EXPECT_LT(std::chrono::steady_clock::now() - started, 8s)
        << "the reason comes at once, not after a time-out";
    // The server is still running here; its output file can be read at any time.
    EXPECT_TRUE(Contains(server.Output(), "refused: server is full")) << server.Output();

    // The server goes away: the player in the room is told and the run fails.
    server.Signal(SIGKILL);
    // SIGKILL gives the server no chance to say goodbye, so the host has to notice the loss
    // itself. It was told to play for 60 seconds, and the status 1 shows that it ended with a
    // failure and didn't simply finish.
    EXPECT_EQ(host.Wait(30s), 1) << host.Output();
    EXPECT_TRUE(Contains(host.Output(), "Failed: The connection to the game server was lost."))
        << host.Output();
}

TEST_F(ProgramsTest, AnUnusableDataFolderIsNamedWithTheReason) {
    const auto locked = scratch / "locked";
    std::filesystem::create_directories(locked);
    // Replaces the permissions with read and enter for the owner only. The folder can be opened
    // and listed, but no file can be created in it.
    std::filesystem::permissions(locked,
                                 std::filesystem::perms::owner_read | std::filesystem::perms::owner_exec);
    const bool asRoot = ::geteuid() == 0; // root writes anywhere: only the file case can be tried
    if (!asRoot) {
        const auto result =
            testing_support::Run(kGame, {"--headless", "--data-dir", locked.string()}, scratch, 30s);
        EXPECT_EQ(result.status, 1) << result.output;
        EXPECT_TRUE(Contains(result.output,
                             "the data folder " + locked.string() + " cannot be used: Permission denied"))
            << result.output;
        // One line break means that the reason is the whole output, with no log lines or second
        // message around it.
        EXPECT_EQ(Count(result.output, "\n"), 1u) << "one line:\n" << result.output;
    }
    const auto file = scratch / "a-file";
    // Opening for writing creates an empty regular file, so the path exists but is no folder. This
    // case doesn't depend on permissions and therefore runs for root too.
    std::FILE* f = std::fopen(file.c_str(), "w");
    ASSERT_NE(f, nullptr);
    std::fclose(f);
    const auto result =
        testing_support::Run(kGame, {"--headless", "--data-dir", file.string()}, scratch, 30s);
    EXPECT_EQ(result.status, 1) << result.output;
    EXPECT_TRUE(
        Contains(result.output, "the data folder " + file.string() + " cannot be used: it is not a folder"))
        << result.output;
}

TEST_F(ProgramsTest, WithoutADisplayTheGameSaysSoAndPlaysHeadless) {
    // As over ssh: no display at all (the child inherits this environment).
    struct NoDisplay {
        // Member initialisers run before the constructor's body, so the value is saved before the
        // variable is removed. An unset variable is stored as an empty string.
        std::string display = std::getenv("DISPLAY") != nullptr ? std::getenv("DISPLAY") : "";
        NoDisplay() {
            ::unsetenv("DISPLAY");
            ::unsetenv("WAYLAND_DISPLAY");
        }
        // Runs on every way out of the test, including the early return of a failed ASSERT. An
        // empty value means that there was nothing to put back.
        ~NoDisplay() {
            if (!display.empty())
                ::setenv("DISPLAY", display.c_str(), 1);
        }
    } noDisplay;
    // There is no --headless here on purpose: the program has to find out by itself that it can't
    // open a window and still play to the end.
    const auto result = testing_support::Run(
        kGame, {"--data-dir", DataDir("nodisplay"), "--mode", "FreePlay", "--seconds", "1"}, scratch, 60s);
    ASSERT_EQ(result.status, 0) << result.output;
    EXPECT_TRUE(Contains(result.output, "No display could be opened: playing headless.")) << result.output;
    EXPECT_TRUE(Contains(result.output, "Back in the lobby")) << result.output;
}

} // namespace
