/*
 * Runs the CoroutineActions helpers in an engine without a window and checks in which frame their
 * callbacks fire. The fixture creates an object with the component that owns the running work; a
 * test then starts an action, advances a counted number of quarter-second frames and compares
 * counters or recorded values. Work can also run inside the starting call itself, so several tests
 * check the result before the first frame. The callbacks capture locals of the test by reference,
 * so those locals must outlive the frames that are run.
 */
#include "game/Scripts/Util/CoroutineActions.h"

#include "engine/core/Engine.h"
#include "engine/core/HeadlessDriver.h"
#include "engine/core/Time.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <string>
#include <vector>

using game::CoroutineActions;
using ::testing::ElementsAre;

namespace {

// Frame length of the tests: a quarter second keeps the expected sequences short and exact.
constexpr double kFrame = 0.25;

class Label : public engine::Component {
public:
    void SetText(const std::string& t) {
        text = t;
        ++sets;
    }
    const std::string& GetText() const { return text; }
    std::string text;
    // Counts calls of SetText even when the text stays the same, so a test can tell a skipped
    // update from a repeated one.
    int sets = 0;
};

class TimedActions : public ::testing::Test {
protected:
    void SetUp() override {
        holder = engine::CreateGameObject("CoroutineActions");
        holder->AddComponent<CoroutineActions>();
    }
    // The engine is declared first because the driver is built with a reference to it; members are
    // destroyed in reverse order, so the driver also goes before the engine.
    engine::Engine engine;
    engine::HeadlessDriver driver{engine, kFrame};
    engine::Handle<engine::GameObject> holder;
};

} // namespace

TEST_F(TimedActions, ExecuteActionRunsOnceAfterTheDelay) {
    int ran = 0;
    // The delay lies between two frame ends, 0.5 < 0.6 < 0.75, so the action belongs to the third
    // frame without a borderline comparison.
    auto handle = CoroutineActions::ExecuteAction(0.6f, [&] { ++ran; });
    EXPECT_TRUE(handle.IsRunning());
    driver.RunFrames(2); // 0.5 s
    EXPECT_EQ(ran, 0);
    driver.RunFrames(1); // 0.75 s
    EXPECT_EQ(ran, 1);
    driver.RunFrames(4);
    EXPECT_EQ(ran, 1);
    EXPECT_FALSE(handle.IsRunning());
}

TEST_F(TimedActions, StopPreventsTheActionAndEmptyHandleIsHarmless) {
    int ran = 0;
    auto handle = CoroutineActions::ExecuteAction(0.1f, [&] { ++ran; });
    // Stopping happens before any frame has run; otherwise the 0.1 s delay would already be over
    // in the first 0.25 s frame.
    CoroutineActions::Stop(handle);
    CoroutineActions::Stop({});
    driver.RunFrames(3);
    EXPECT_EQ(ran, 0);
}

TEST_F(TimedActions, DoWhileConditionRunsEachFrameThenEndActionOnce) {
    int left = 3;
    std::vector<std::string> seen;
    // The action repeats as long as the condition returns true, and the first false leads to the
    // end action. left drops after each text is built: 3, 2, 1, then 0 ends the loop.
    CoroutineActions::DoActionUntilConditionIsTrue([&] { return left > 0; },
                                                   [&] { seen.push_back("act" + std::to_string(left--)); },
                                                   [&] { seen.push_back("end"); });
    EXPECT_THAT(seen, ElementsAre("act3")); // at once
    driver.RunFrames(5);
    EXPECT_THAT(seen, ElementsAre("act3", "act2", "act1", "end"));
}

TEST_F(TimedActions, DoWhileWithFalseConditionRunsOnlyTheEndActionAtOnce) {
    int actions = 0, ends = 0;
    auto handle = CoroutineActions::DoActionUntilConditionIsTrue([] { return false; }, [&] { ++actions; },
                                                                 [&] { ++ends; });
    // With a condition that is false from the start, the end action has already run when the call
    // returns, before any frame.
    EXPECT_EQ(ends, 1);
    driver.RunFrames(3);
    EXPECT_EQ(actions, 0);
    EXPECT_EQ(ends, 1);
    EXPECT_FALSE(handle.IsRunning());
}

TEST_F(TimedActions, WaitForConditionRunsTheActionOnceWhenItHolds) {
    int ran = 0;
    CoroutineActions::WaitForConditionAndDoAction([] { return true; }, [&] { ++ran; });
    EXPECT_EQ(ran, 1); // at once, exactly once
    driver.RunFrames(3);
    EXPECT_EQ(ran, 1);

    bool ready = false;
    int later = 0;
    CoroutineActions::WaitForConditionAndDoAction([&] { return ready; }, [&] { ++later; });
    driver.RunFrames(2);
    EXPECT_EQ(later, 0);
    // The condition reads ready by reference and is asked again in later frames, so this change is
    // noticed. It then stays true for three frames, which shows that the action is not repeated.
    ready = true;
    driver.RunFrames(3);
    EXPECT_EQ(later, 1);
}

TEST_F(TimedActions, EndlessWatcherRunsOnEveryFrameTheConditionHoldsUntilStopped) {
    bool on = false;
    int ran = 0;
    auto handle = CoroutineActions::OnValueChangeEndless([&] { return on; }, [&] { ++ran; });
    driver.RunFrames(2);
    EXPECT_EQ(ran, 0);
    on = true;
    driver.RunFrames(3);
    // The watcher reacts to the condition being true, not to the moment it changes: three frames
    // with on set give three runs.
    EXPECT_EQ(ran, 3);
    CoroutineActions::Stop(handle);
    driver.RunFrames(2);
    EXPECT_EQ(ran, 3);
}

TEST_F(TimedActions, ChangeFloatStartsAtFromAfterTheDelayAndEndsExactlyAtTo) {
    std::vector<float> values;
    // The numbers are from 0, to 10, delay 0.2 s and time 1 s; the last argument asks for from at
    // once. The delay ends in the first frame, and each step is 10 * 0.25 / 1 = 2.5. Quarters are
    // exact in binary, so the floats can be compared without a tolerance.
    CoroutineActions::ChangeFloat([&](float v) { values.push_back(v); }, 0.0f, 10.0f, 0.2f, 1.0f, true);
    EXPECT_THAT(values, ElementsAre(0.0f)); // instant set
    driver.RunFrames(10);
    // After the delay: from, then one step of frame time / time each frame, then exactly to.
    EXPECT_THAT(values, ElementsAre(0.0f, 0.0f, 2.5f, 5.0f, 7.5f, 10.0f));
}

TEST_F(TimedActions, ChangeFloatWithZeroTimeGivesToRightAfterTheDelay) {
    std::vector<float> values;
    // The 0.4 s delay ends in the second frame, at 0.5 s. With no time to spread the change over,
    // from (3) is never delivered and only the end value arrives.
    CoroutineActions::ChangeFloat([&](float v) { values.push_back(v); }, 3.0f, -1.0f, 0.4f, 0.0f, false);
    driver.RunFrames(1);
    EXPECT_TRUE(values.empty());
    driver.RunFrames(1);
    EXPECT_THAT(values, ElementsAre(-1.0f));
    driver.RunFrames(3);
    EXPECT_THAT(values, ElementsAre(-1.0f));
}

TEST_F(TimedActions, DestroyingTheOwnerEndsEveryAction) {
    int ran = 0;
    CoroutineActions::ExecuteAction(0.5f, [&] { ++ran; });
    // This condition is already true, yet the watcher does not run inside the call, so destroying
    // the owner before the first frame leaves ran at 0.
    CoroutineActions::OnValueChangeEndless([] { return true; }, [&] { ++ran; });
    engine::Destroy(holder);
    driver.RunFrames(4);
    EXPECT_EQ(ran, 0);
}

TEST_F(TimedActions, AMissingOwnerIsMadeSoWorkIsNotLost) {
    engine::Destroy(holder);
    // One frame lets the destruction finish, so the next call finds no owner and has to create
    // one.
    driver.RunFrames(1);
    int ran = 0;
    CoroutineActions::ExecuteAction(0.1f, [&] { ++ran; });
    driver.RunFrames(2);
    EXPECT_EQ(ran, 1);
    EXPECT_EQ(engine::FindObjectsOfType<CoroutineActions>().size(), 1u);
}

TEST_F(TimedActions, ShowMessageShowsThenHidesAfterDuration) {
    auto object = engine::CreateGameObject("Message");
    object->SetActive(false);
    Label& label = object->AddComponent<Label>();
    // The message object starts inactive and is switched on by the call. 0.4 s is not over after
    // one frame (0.25 s) but is after two (0.5 s).
    CoroutineActions::ShowMessage(label, "Hello", 0.4f);
    EXPECT_TRUE(object->ActiveSelf());
    EXPECT_EQ(label.text, "Hello");
    driver.RunFrames(1);
    EXPECT_TRUE(object->ActiveSelf());
    driver.RunFrames(1);
    EXPECT_FALSE(object->ActiveSelf());

    // A duration of zero means no hiding at all, so the object is still active after a full
    // second.
    CoroutineActions::ShowMessage(label, "Stays", 0.0f);
    driver.RunFrames(4);
    EXPECT_TRUE(object->ActiveSelf());

    const int sets = label.sets;
    CoroutineActions::TryUpdateMessage(label, "Stays");
    // An equal text is not written again, which only the call counter can show.
    EXPECT_EQ(label.sets, sets);
    CoroutineActions::TryUpdateMessage(label, "New");
    EXPECT_EQ(label.text, "New");
}

TEST_F(TimedActions, ShowMessageOnAnObjectDestroyedMeanwhileIsHarmless) {
    auto object = engine::CreateGameObject("Message");
    Label& label = object->AddComponent<Label>();
    CoroutineActions::ShowMessage(label, "Bye", 0.3f);
    engine::Destroy(object);
    // The hiding would fall due in the second frame, when the label no longer exists; the pending
    // work has to cope with that.
    driver.RunFrames(3);
    EXPECT_FALSE(object);
}
