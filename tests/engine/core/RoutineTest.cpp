/*
 * Tests coroutines that the engine resumes at set points of a frame. A test starts a routine,
 * which runs at once to its first wait, then calls engine.Frame to move it on and compares a log,
 * a counter or the state of the handle. The fixture supplies a new engine and a Host that is
 * already past its start. After the test it stops the remaining routines and requires that no
 * Alive object is left.
 */
#include "engine/core/Routine.h"

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <string>
#include <vector>

using namespace engine;
using ::testing::ElementsAre;

namespace {

std::vector<std::string> g_log;

// Notes Update and LateUpdate so routine resumptions can be placed within the frame.
struct Host : Component {
    void FixedUpdate() override { g_log.push_back("FixedUpdate"); }
    void Update() override { g_log.push_back("Update"); }
    void LateUpdate() override { g_log.push_back("LateUpdate"); }
};

// Counts live instances: a routine frame that is not destroyed leaks one.
struct Alive {
    static inline int count = 0;
    Alive() { ++count; }
    ~Alive() { --count; }
    // A copy would count down on destruction without having counted up.
    Alive(const Alive&) = delete;
};

// The tag is taken by value so that the coroutine frame owns it: it is read again after the wait,
// when the caller's string is long gone.
Routine Tagged(std::string tag, int kind) {
    Alive alive;
    g_log.push_back(tag + ">");
    switch (kind) {
    case 0:
        co_await NextFrame();
        break;
    case 1:
        co_await EndOfFrame();
        break;
    case 2:
        co_await FixedStep();
        break;
    }
    g_log.push_back(tag + "<");
}

class Routines_ : public ::testing::Test {
protected:
    void SetUp() override {
        g_log.clear();
        Alive::count = 0;
        host = &CreateGameObject("Host")->AddComponent<Host>();
        engine.Frame(0.005); // Start the host
        // Drops the lines of the start-up frame, so a test sees just the frames it runs itself.
        g_log.clear();
    }
    void TearDown() override {
        // Must come before the count: a routine still waiting, such as Forever, rightly keeps its
        // Alive until it is stopped.
        engine.GetRoutines().StopAll();
        EXPECT_EQ(Alive::count, 0) << "coroutine frames leaked";
    }
    Engine engine;
    Host* host = nullptr;
};

TEST_F(Routines_, AwaitablesResumeAtTheirPlacesInTheFrame) {
    StartRoutine(*host, Tagged("next", 0));
    StartRoutine(*host, Tagged("end", 1));
    StartRoutine(*host, Tagged("fixed", 2));
    EXPECT_THAT(g_log, ElementsAre("next>", "end>", "fixed>")) << "a routine runs at once to its first wait";
    g_log.clear();

    engine.Frame(0.02);
    // They were started as next, end, fixed but go on as fixed, next, end: the place in the frame
    // decides, not the order of starting. This frame is long enough for a fixed step, unlike the
    // 0.005 s frames of the other tests.
    EXPECT_THAT(g_log, ElementsAre("FixedUpdate", "fixed<", "Update", "next<", "LateUpdate", "end<"));
}

TEST_F(Routines_, EndOfFrameStartedDuringUpdateFinishesThatSameFrame) {
    struct Starter : Component {
        void Update() override {
            if (!started) {
                started = true;
                StartRoutine(*this, Tagged("e", 1));
            }
        }
        bool started = false;
    };
    CreateGameObject("S")->AddComponent<Starter>();
    engine.Frame(0.005);
    EXPECT_THAT(g_log, ElementsAre("Update", "e>", "LateUpdate", "e<"));
}

// The coroutine frame keeps the reference, not a copy, so the caller's counter must outlive the
// last resumption.
Routine Seconds(double s, bool realtime, int& done) {
    if (realtime)
        co_await WaitForSecondsRealtime(s);
    else
        co_await WaitForSeconds(s);
    ++done;
}

TEST_F(Routines_, WaitForSecondsUsesGameTimeAndRealtimeIgnoresTimeScale) {
    int game = 0, real = 0;
    StartRoutine(*host, Seconds(0.1, false, game));
    StartRoutine(*host, Seconds(0.1, true, real));
    engine.GetTime().SetTimeScale(0.5f);
    for (int i = 0; i < 6; ++i) // 0.1 s of wall time, 0.05 s of game time
        engine.Frame(1.0 / 60.0);
    EXPECT_EQ(real, 1);
    EXPECT_EQ(game, 0);
    // Twelve frames make 0.2 s of wall time, which at half speed is the 0.1 s of game time the
    // first routine waits for.
    for (int i = 0; i < 6; ++i)
        engine.Frame(1.0 / 60.0);
    EXPECT_EQ(game, 1);
}

TEST_F(Routines_, ZeroSecondsStillWaitsForTheNextFrame) {
    int done = 0;
    StartRoutine(*host, Seconds(0.0, false, done));
    EXPECT_EQ(done, 0);
    engine.Frame(0.005);
    EXPECT_EQ(done, 1);
}

Routine Until(const bool& flag, int& done) {
    // Here flag refers to the caller's own variable, so a change made between frames is seen at
    // the next check.
    co_await WaitUntil([&] { return flag; });
    ++done;
    co_await WaitWhile([&] { return flag; });
    ++done;
}

TEST_F(Routines_, WaitUntilAndWhileFollowTheirPredicate) {
    bool flag = true;
    int done = 0;
    StartRoutine(*host, Until(flag, done));
    EXPECT_EQ(done, 0) << "a predicate is first checked on the next frame";
    engine.Frame(0.005);
    EXPECT_EQ(done, 1);
    // The flag is still true, which ended WaitUntil in the frame before but now holds WaitWhile
    // back, so the counter stays at 1.
    engine.Frame(0.005);
    EXPECT_EQ(done, 1);
    flag = false;
    engine.Frame(0.005);
    EXPECT_EQ(done, 2);
}

Routine Inner(std::vector<std::string>& out) {
    Alive alive;
    out.push_back("inner start");
    co_await NextFrame();
    out.push_back("inner end");
}

Routine Outer(std::vector<std::string>& out) {
    Alive alive;
    out.push_back("outer start");
    co_await Inner(out);
    out.push_back("outer after inner");
    co_await NextFrame();
    out.push_back("outer end");
}

TEST_F(Routines_, NestedRoutineRunsToItsEndBeforeTheOuterGoesOn) {
    std::vector<std::string> out;
    RoutineHandle h = StartRoutine(*host, Outer(out));
    EXPECT_THAT(out, ElementsAre("outer start", "inner start"));
    engine.Frame(0.005);
    // The outer goes on in the very frame in which the inner ends; no extra frame passes between
    // them.
    EXPECT_THAT(out, ElementsAre("outer start", "inner start", "inner end", "outer after inner"));
    EXPECT_TRUE(h.IsRunning());
    engine.Frame(0.005);
    EXPECT_EQ(out.back(), "outer end");
    EXPECT_FALSE(h.IsRunning());
    EXPECT_EQ(engine.GetRoutines().Count(), 0u);
}

Routine Forever(int& ticks) {
    Alive alive;
    for (;;) {
        ++ticks;
        co_await NextFrame();
    }
}

TEST_F(Routines_, StopEndsARoutineAndFreesNestedFrames) {
    std::vector<std::string> out;
    RoutineHandle nested = StartRoutine(*host, Outer(out));
    // One Alive belongs to Outer and one to the Inner it is waiting for; stopping the outer handle
    // must free both.
    EXPECT_EQ(Alive::count, 2);
    nested.Stop();
    EXPECT_EQ(Alive::count, 0);
    EXPECT_FALSE(nested.IsRunning());

    int ticks = 0;
    RoutineHandle h = StartRoutine(Forever(ticks));
    engine.Frame(0.005);
    h.Stop();
    h.Stop(); // twice is harmless
    engine.Frame(0.005);
    // One tick comes from the start and one from the first frame; the frame after Stop adds none.
    EXPECT_EQ(ticks, 2);
}

TEST_F(Routines_, RoutinesEndWithTheirOwner) {
    struct Cases {
        const char* what;
        std::function<void(GameObject&, Component&)> end;
    };
    const std::vector<Cases> cases = {
        {"component disabled", [](GameObject&, Component& c) { c.SetEnabled(false); }},
        {"object deactivated", [](GameObject& o, Component&) { o.SetActive(false); }},
        {"object destroyed", [](GameObject& o, Component&) { Destroy(o); }},
        {"StopAllRoutines", [](GameObject&, Component& c) { StopAllRoutines(c); }},
    };
    for (const auto& c : cases) {
        GameObject& go = *CreateGameObject("owner");
        Host& owner = go.AddComponent<Host>();
        int ticks = 0;
        RoutineHandle h = StartRoutine(owner, Forever(ticks));
        c.end(go, owner);
        engine.Frame(0.005);
        EXPECT_FALSE(h.IsRunning()) << c.what;
        // Forever ticks once when it is started, so 1 means that it was not resumed in the frame
        // after its owner's end.
        EXPECT_EQ(ticks, 1) << c.what;
        EXPECT_EQ(Alive::count, 0) << c.what;
    }
}

TEST_F(Routines_, StartingOnAnInactiveOwnerIsRefused) {
    host->SetEnabled(false);
    int ticks = 0;
    RoutineHandle h = StartRoutine(*host, Forever(ticks));
    EXPECT_FALSE(h);
    // The Routine exists before StartRoutine can refuse it, so zero ticks also show that creating
    // one runs none of its body.
    EXPECT_EQ(ticks, 0);
    EXPECT_EQ(Alive::count, 0);
}

Routine StopsItself(RoutineHandle& self, int& after) {
    // This wait is needed: the caller assigns the handle behind self only when StartRoutine
    // returns, so an earlier Stop would act on an empty handle.
    co_await NextFrame();
    self.Stop();
    ++after; // runs on to the next wait, then ends there
    co_await NextFrame();
    ++after;
}

TEST_F(Routines_, ARoutineCanStopItself) {
    RoutineHandle self;
    int after = 0;
    self = StartRoutine(StopsItself(self, after));
    engine.Frame(0.005);
    engine.Frame(0.005);
    EXPECT_EQ(after, 1);
    EXPECT_FALSE(self.IsRunning());
}

Routine Throws() {
    // Waiting first moves the throw out of StartRoutine and into engine.Frame, which must not pass
    // it on to the test.
    co_await NextFrame();
    throw std::runtime_error("boom");
}

TEST_F(Routines_, AnExceptionEndsOnlyThatRoutine) {
    RoutineHandle h = StartRoutine(Throws());
    engine.Frame(0.005);
    EXPECT_FALSE(h.IsRunning());
}

} // namespace
