/*
 * Tests a queue that accepts callables from any thread and runs them on the thread that drives the
 * frames. A dispatcher must exist before Enqueue, or the action is dropped, which is why the tests
 * call Instance() first. They then step the driver by hand, so that each drain happens at a known
 * point. Results go into locals captured by reference, which therefore have to outlive the frames
 * that run the actions.
 */
#include "game/Scripts/Util/UnityMainThread.h"

#include "LogCapture.h"
#include "engine/core/Engine.h"
#include "engine/core/HeadlessDriver.h"

#include <atomic>
#include <functional>
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <stdexcept>
#include <thread>
#include <vector>

using game::UnityMainThread;
using ::testing::ElementsAre;
using utiltest::LogCapture;

namespace {

class MainThread : public ::testing::Test {
protected:
    engine::Engine engine;
    engine::HeadlessDriver driver{engine};
};

} // namespace

TEST_F(MainThread, ActionsFromOtherThreadsRunOnTheMainThreadInOrderNextFrame) {
    ASSERT_NE(UnityMainThread::Instance(), nullptr);
    const auto mainId = std::this_thread::get_id();
    // A plain vector is enough because the actions should all run on one thread; offMain is atomic
    // so that it can still count properly if they do not.
    std::vector<int> order;
    std::atomic<int> offMain{0};
    std::thread producer([&] {
        // The loop variable is captured by value, since it has moved on or gone by the time the
        // action runs.
        for (int i = 0; i < 100; ++i)
            UnityMainThread::Enqueue([&, i] {
                if (std::this_thread::get_id() != mainId)
                    ++offMain;
                order.push_back(i);
            });
    });
    producer.join();
    // All 100 actions are queued once join returns, yet none has run: Enqueue does not call the
    // action itself.
    EXPECT_TRUE(order.empty());
    driver.RunFrames(1);
    ASSERT_EQ(order.size(), 100u);
    for (int i = 0; i < 100; ++i)
        EXPECT_EQ(order[static_cast<std::size_t>(i)], i);
    EXPECT_EQ(offMain, 0);
}

TEST_F(MainThread, ManyProducersLoseNothing) {
    UnityMainThread::Instance();
    std::atomic<int> ran{0};
    std::vector<std::thread> producers;
    for (int t = 0; t < 4; ++t)
        producers.emplace_back([&] {
            for (int i = 0; i < 1000; ++i)
                UnityMainThread::Enqueue([&] { ++ran; });
        });
    for (auto& p : producers)
        p.join();
    // One frame has to take all 4 x 1000 actions, so this also needs kMaxActionsPerFrame to be at
    // least 4000.
    driver.RunFrames(1);
    EXPECT_EQ(ran, 4000);
}

TEST_F(MainThread, ActionEnqueuedDuringTheDrainRunsInTheSameFrame) {
    UnityMainThread::Instance();
    std::vector<std::string> seen;
    UnityMainThread::Enqueue([&] {
        seen.push_back("outer");
        UnityMainThread::Enqueue([&] { seen.push_back("inner"); });
    });
    UnityMainThread::Enqueue([&] { seen.push_back("second"); });
    driver.RunFrames(1);
    // The inner action joins the back of the queue while outer runs, so it comes after second,
    // which was already waiting.
    EXPECT_THAT(seen, ElementsAre("outer", "second", "inner"));
}

TEST_F(MainThread, FailingActionIsLoggedAndTheDrainGoesOn) {
    LogCapture capture;
    UnityMainThread::Instance();
    int after = 0;
    UnityMainThread::Enqueue([] { throw std::runtime_error("boom"); });
    // An int is not a std::exception, so a handler for that type alone would let this one escape
    // and end the drain.
    UnityMainThread::Enqueue([] { throw 42; });
    UnityMainThread::Enqueue([&] { ++after; });
    driver.RunFrames(1);
    EXPECT_EQ(after, 1);
    EXPECT_TRUE(capture.Contains("boom"));
    EXPECT_EQ(capture.CountContaining("main-thread action failed"), 2u);
}

TEST_F(MainThread, SelfRenewingActionCannotHoldTheFrame) {
    LogCapture capture;
    UnityMainThread::Instance();
    std::size_t runs = 0;
    bool renew = true;
    // Captures itself by reference, so it must stay alive as long as a queued run may still call
    // it.
    std::function<void()> again = [&] {
        ++runs;
        if (renew)
            UnityMainThread::Enqueue(again);
    };
    UnityMainThread::Enqueue(again);
    driver.RunFrames(1);
    // Each run adds one action, so the queue would not empty by itself; the cap ends the frame
    // with one action left over.
    EXPECT_EQ(runs, UnityMainThread::kMaxActionsPerFrame);
    driver.RunFrames(2);
    EXPECT_EQ(runs, 3 * UnityMainThread::kMaxActionsPerFrame);
    EXPECT_EQ(capture.CountContaining("wait for the next"), 1u); // once, not every frame
    renew = false;
    driver.RunFrames(1);
    // With renewal off, the one left over runs and adds nothing, hence the + 1 and the empty
    // queue.
    EXPECT_EQ(runs, 3 * UnityMainThread::kMaxActionsPerFrame + 1);
    EXPECT_EQ(UnityMainThread::Instance()->Count(), 0u);
}

TEST_F(MainThread, DispatcherSurvivesSceneLoads) {
    engine.Scenes().RegisterScene("Other");
    UnityMainThread* dispatcher = UnityMainThread::Instance();
    ASSERT_TRUE(engine.Scenes().LoadScene("Other"));
    driver.RunFrames(1);
    EXPECT_EQ(UnityMainThread::Instance(), dispatcher);
    int ran = 0;
    UnityMainThread::Enqueue([&] { ++ran; });
    driver.RunFrames(1);
    EXPECT_EQ(ran, 1);
}

TEST_F(MainThread, EnqueueWithoutDispatcherDropsTheAction) {
    int ran = 0;
    UnityMainThread::Enqueue([&] { ++ran; }); // none exists yet
    // Creating the dispatcher afterwards must not bring the earlier action back, as it was not
    // kept anywhere.
    UnityMainThread* dispatcher = UnityMainThread::Instance();
    driver.RunFrames(1);
    EXPECT_EQ(ran, 0);

    engine::Destroy(dispatcher->GetGameObject());
    driver.RunFrames(1);
    UnityMainThread::Enqueue([&] { ++ran; }); // gone again: dropped, no crash
    EXPECT_EQ(ran, 0);
}

TEST_F(MainThread, DebugLinesCountTheQueue) {
    LogCapture capture;
    // Switched on before Instance(), so that the line from Initialize is counted as well.
    UnityMainThread::isDebug = true;
    UnityMainThread::debugPrio = 0b100;
    UnityMainThread::Instance()->EnqueueTask([] {});
    driver.RunFrames(1);
    // These switches are static and would carry over into later tests, so they are put back before
    // the checks.
    UnityMainThread::isDebug = false;
    UnityMainThread::debugPrio = 0;
    EXPECT_EQ(capture.CountContaining("Invoke Count:"), 3u); // Initialize, EnqueueTask, the drain
    EXPECT_TRUE(capture.Contains("UnityMainThread: EnqueueTask() Invoke Count:1"));
}
