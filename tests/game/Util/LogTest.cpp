/*
 * Checks the text that Log writes, the rules that decide whether it writes, and the helpers that
 * shorten file and function names. Output is read through LogCapture, whose threshold also acts as
 * a global switch for Log. A formatter that counts its calls shows whether arguments are turned
 * into text while output is off. That counter and the enabled flag are static, so the tests set
 * them explicitly.
 */
#include "game/Scripts/Util/Log.h"

#include "LogCapture.h"

#include <fmt/format.h>
#include <gtest/gtest.h>

using game::Color;
using game::Log;
using utiltest::LogCapture;

namespace {

// Counts how often it is turned into text.
struct Counted {
    static inline int formatted = 0;
};

// The prefix contains the name of the calling function, so the calls sit in a function with a name
// of its own; the expected lines depend on it.
void WriteAllForms() {
    Log::D("plain");
    // The mask 5 is binary 101 and priority 3 stands for its third bit, so the line is printed and
    // ends in "(3)".
    Log::D("prio", 5, 3);
    Log::D("red", Color::Red());
    Log::D(Color::Green());
    Log::D("both", Color::Blue(), 4, 3);
    Log::D(Color::Black(), 1, 1);
}

} // namespace

// The specialisation has to be declared before the first use that formats a Counted.
template <> struct fmt::formatter<Counted> : fmt::formatter<int> {
    auto format(const Counted&, fmt::format_context& ctx) const {
        ++Counted::formatted;
        // A fixed 7 is written whatever the object, so the expected text does not depend on the
        // counter.
        return fmt::formatter<int>::format(7, ctx);
    }
};

TEST(Log, EveryFormWritesFileAndOperationPrefix) {
    LogCapture capture;
    WriteAllForms();
    EXPECT_EQ(capture.lines, (std::vector<std::string>{
                                 "LogTest: WriteAllForms() plain",
                                 "LogTest: WriteAllForms() prio (3)",
                                 "<color=#FF0000>LogTest: WriteAllForms() red</color>",
                                 "<color=#00FF00>LogTest: WriteAllForms()</color>",
                                 "<color=#0000FF>LogTest: WriteAllForms() both (3)</color>",
                                 "<color=#000000>LogTest: WriteAllForms() (1)</color>",
                             }));
    // The lines arrive at Debug level although the capture sets the threshold to Warning, so that
    // threshold alone does not hold them back.
    for (auto level : capture.levels)
        EXPECT_EQ(level, engine::log::Level::Debug);
}

TEST(Log, PriorityIsOneBasedBitOfMask) {
    struct Case {
        int allow, prio;
        bool printed;
    };
    // Priority n tests bit n - 1. -1 has all 32 bits set, while 0x7fffffff lacks the highest, so
    // priority 32 fails there. Priorities outside 1 to 32 are refused even with a full mask.
    for (const Case c :
         {Case{5, 3, true}, Case{5, 2, false}, Case{5, 1, true}, Case{-1, 32, true},
          Case{0x7fffffff, 32, false}, Case{-1, 0, false}, Case{-1, 33, false}, Case{-1, -4, false}}) {
        LogCapture capture;
        Log::D("x", c.allow, c.prio);
        // The form without text must follow the same rule, hence two lines or none.
        Log::D(Color::Red(), c.allow, c.prio);
        EXPECT_EQ(capture.lines.size(), c.printed ? 2u : 0u) << c.allow << " " << c.prio;
    }
}

TEST(Log, ColourIsTwoUpperHexDigitsPerComponentTruncated) {
    // Components are multiplied by 255 and cut, not rounded: 0.5 gives 127.5, then 127, which is
    // 7F. Below, 0.999 gives 254.7 and FE.
    EXPECT_EQ((Color{1.0f, 0.5f, 0.0f}).ToHex(), "#FF7F00");
    EXPECT_EQ((Color{0.999f, 0.1f, 0.0627f}).ToHex(), "#FE190F");
    EXPECT_EQ((Color{2.0f, -1.0f, 0.0f / 0.0f}).ToHex(), "#FF0000"); // out of range and NaN
    EXPECT_EQ(Log::Colored("t", "red"), "<color=red>t</color>");
}

TEST(Log, NamesAreReducedToFileAndOperation) {
    EXPECT_EQ(Log::FileName("/work/game/Scripts/Util/UnityMainThread.cpp"), "UnityMainThread");
    // Both kinds of slash separate folders, and the name ends at its first dot, so "Foo.test.cpp"
    // becomes "Foo".
    EXPECT_EQ(Log::FileName("C:\\src\\Foo.test.cpp"), "Foo");
    EXPECT_EQ(Log::FileName("plain"), "plain");
    EXPECT_EQ(Log::OperationName("void game::UnityMainThread::Initialize()"), "Initialize");
    // The return type, the qualifying scopes, the parameter list and any text after it must all be
    // dropped. A lambda further down is reported under the function that contains it.
    EXPECT_EQ(Log::OperationName("static T* game::Singleton<T>::Instance() [with T = game::X]"), "Instance");
    EXPECT_EQ(Log::OperationName("std::map<int, std::basic_string<char> > ns::Table::Rows(int) const"),
              "Rows");
    EXPECT_EQ(Log::OperationName("int main()"), "main");
    EXPECT_EQ(Log::OperationName("game::Foo::Bar()::<lambda()>"), "Bar");
    EXPECT_EQ(Log::OperationName(""), "");
}

TEST(Log, NothingIsFormattedWhileTheSwitchIsOff) {
    LogCapture capture; // default threshold: warning
    Counted::formatted = 0;
    const bool isDebug = false;
    // The Counted argument is built and passed, but its formatter must not run while the switch is
    // off.
    Log::Df(isDebug, "value {}", Counted{});
    Log::Df(isDebug, Color::Red(), "value {}", Counted{});
    EXPECT_EQ(Counted::formatted, 0);
    EXPECT_TRUE(capture.lines.empty());

    Log::Df(true, "value {}", Counted{});
    EXPECT_EQ(Counted::formatted, 1);
    ASSERT_EQ(capture.lines.size(), 1u);
    // GoogleTest places the body of a test in a method called TestBody, which therefore appears as
    // the operation.
    EXPECT_EQ(capture.lines[0], "LogTest: TestBody() value 7");
}

TEST(Log, EngineThresholdActsAsTheGlobalSwitch) {
    {
        // Each block has its own capture, so the former threshold is back before the next block
        // sets another one.
        LogCapture capture(engine::log::Level::Debug); // every diagnostic switch counts as on
        EXPECT_TRUE(Log::On(false));
        Log::Df(false, "shown");
        EXPECT_EQ(capture.lines.size(), 1u);
    }
    {
        LogCapture capture(engine::log::Level::Off); // nothing at all
        Counted::formatted = 0;
        EXPECT_FALSE(Log::On(true));
        Log::Df(true, "hidden {}", Counted{});
        Log::D("hidden");
        EXPECT_EQ(Counted::formatted, 0);
        EXPECT_TRUE(capture.lines.empty());
    }
    {
        LogCapture capture;
        Log::SetEnabled(false);
        EXPECT_FALSE(Log::On(true));
        Log::D("hidden");
        // The flag is global and would silence later tests if it stayed off. Once it is on again,
        // the argument of On decides as before.
        Log::SetEnabled(true);
        EXPECT_TRUE(capture.lines.empty());
        EXPECT_TRUE(Log::On(true));
        EXPECT_FALSE(Log::On(false));
    }
}
