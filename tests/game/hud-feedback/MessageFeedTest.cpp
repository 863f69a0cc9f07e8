// The message feeds: plain lines that leave after their life time (and never more than a screenful),
// and the stacked feeds: three at once, a fourth waiting for the queue timer and pushing the oldest
// out, lines fading in, the others gliding down when slot 0 leaves, and Clear on a respawn.
#include "FeedbackScene.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/hud/BattleMessageViewUI.h"
#include "game/hud/CommonMessageViewUI.h"
#include "game/hud/MessageEntry.h"
#include "game/hud/PrivateMessageViewUI.h"

#include <algorithm>
#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace {

using hudfeedback::FeedbackScene;

// Reads the texts in the order the feed keeps its lines, oldest first, so one vector comparison
// checks the content, the count and the order together.
std::vector<std::string> Texts(const game::BaseMessageViewUI& feed) {
    std::vector<std::string> out;
    for (const game::MessageEntry* line : feed.Lines())
        out.push_back(line->messageText->text);
    return out;
}

TEST(PlainFeed, ShowsEachMessageForItsLineLifeTimeAndKeepsAScreenful) {
    FeedbackScene scene;
    game::CommonMessageViewUI& feed = game::CommonMessageViewUI::Build(scene.Canvas());
    game::MessageEntry* prefab = feed.messageEntryPrefab->GetComponent<game::MessageEntry>();
    ASSERT_NE(prefab, nullptr);
    // The life time is set on the prefab before the first message. The timeline is then: the first
    // line at 0 s, the second at 1.0 s, a look at 2.1 s when only the first has passed its 2 s,
    // and a last look at 3.1 s when the second is 2.1 s old.
    prefab->lifeTime = 2.0f;
    feed.ShowMessage("Ben joined the room");
    scene.driver.RunSeconds(1.0);
    feed.ShowMessage("<color=yellow>Ana</color>: hi");
    EXPECT_EQ(Texts(feed),
              (std::vector<std::string>{"Ben joined the room", "<color=yellow>Ana</color>: hi"}));
    scene.driver.RunSeconds(1.1);
    EXPECT_EQ(Texts(feed), (std::vector<std::string>{"<color=yellow>Ana</color>: hi"}));
    scene.driver.RunSeconds(1.0);
    EXPECT_TRUE(Texts(feed).empty());

    for (int i = 0; i < 20; ++i)
        feed.ShowMessage("line " + std::to_string(i));
    scene.driver.RunFrames(1);
    const std::vector<std::string> shown = Texts(feed);
    // An ASSERT, since front() and back() on an empty vector are undefined.
    ASSERT_EQ(shown.size(), game::BaseMessageViewUI::kMaxLines);
    EXPECT_EQ(shown.front(), "line 12");
    EXPECT_EQ(shown.back(), "line 19");
}

TEST(PlainFeed, WritesToTheFeedItIsPointedAt) {
    FeedbackScene scene;
    game::CommonMessageViewUI& first = game::CommonMessageViewUI::Build(scene.Canvas());
    game::CommonMessageViewUI& second = game::CommonMessageViewUI::Build(scene.Canvas());
    // Both feeds are built on the same canvas. Pointing the first one's messageView at the second
    // sends its text there, and the first must then hold no line of its own.
    first.messageView = second.GetHandleAs<game::BaseMessageViewUI>();
    first.ShowMessage("over there");
    EXPECT_TRUE(Texts(first).empty());
    EXPECT_EQ(Texts(second), (std::vector<std::string>{"over there"}));
}

TEST(MessageLine, InitWithALifeTimeReplacesTheTemplates) {
    FeedbackScene scene;
    game::MessageEntry& line = game::MessageEntry::BuildTemplate(scene.Canvas(), 400, 40, 24);
    line.GetGameObject().SetActive(true);
    line.Init("short", 0.5f);
    EXPECT_EQ(line.messageText->text, "short");
    EXPECT_FLOAT_EQ(line.lifeTime, 0.5f);
    // The handle is taken while the line still exists. After 0.6 s the 0.5 s life time is over and
    // the object is gone, so the reference "line" must not be used any more; the handle can still
    // be asked and turns false.
    const auto handle = line.GetGameObject().GetHandle();
    scene.driver.RunSeconds(0.6);
    EXPECT_FALSE(handle);
}

class StackedFeed : public ::testing::Test {
protected:
    void SetUp() override {
        // The view is built on the scene's canvas and the fixture keeps only a plain pointer to
        // it, so feed is valid no longer than scene. One frame passes before each test body, so
        // messages reach a view that has already been through a frame.
        feed = &game::PrivateMessageViewUI::Build(scene.Canvas());
        scene.driver.RunFrames(1);
    }
    // The texts on screen by slot.
    std::vector<std::string> BySlot() const {
        // Works on a copy, so sorting by targetIndex leaves the feed's own list alone. The slot
        // number is put in front of each text, as in "0:one", so a wrong slot shows up even when
        // the order of the texts is right.
        std::vector<game::PrivateMessageViewUI::Data> data = feed->Messages();
        std::sort(data.begin(), data.end(),
                  [](const auto& a, const auto& b) { return a.targetIndex < b.targetIndex; });
        std::vector<std::string> out;
        for (const auto& d : data)
            out.push_back(std::to_string(d.targetIndex) + ":" + d.text->text);
        return out;
    }
    // Finds a line by its text, so the texts within a test have to differ. A missing text is
    // reported with ADD_FAILURE, because the fatal macros return without a value and cannot be
    // used in a function that returns one.
    glm::vec2 PositionOf(const std::string& text) const {
        for (const auto& d : feed->Messages())
            if (d.text->text == text)
                return d.messageTr->GetComponent<engine::RectTransform>()->anchoredPosition;
        ADD_FAILURE() << text;
        return {};
    }
    float AlphaOf(const game::PrivateMessageViewUI::Data& d) const {
        return d.messageTr->GetComponent<engine::CanvasGroup>()->alpha;
    }

    FeedbackScene scene;
    game::PrivateMessageViewUI* feed = nullptr;
};

TEST_F(StackedFeed, AFourthMessageWaitsForTheQueueTimerAndPushesTheOldestOut) {
    // One slot per placeholder. The slot numbers 0 to 2 and the full mark of 3 used below rest on
    // this count.
    ASSERT_EQ(feed->placeholders.size(), 3u);
    feed->ShowMessage("one");
    feed->ShowMessage("two");
    feed->ShowMessage("three");
    feed->ShowMessage("four");
    // The first three take their slots at once, within the same frame; only the fourth is put in
    // the queue. FreeIndex is then 3, one past the last slot, which means the stack is full.
    EXPECT_EQ(BySlot(), (std::vector<std::string>{"0:one", "1:two", "2:three"}));
    ASSERT_EQ(feed->Waiting().size(), 1u);
    EXPECT_EQ(feed->FreeIndex(), 3);

    // The queue timer starts at 0.25 s: seven frames of 1/30 s leave it above 0, the eighth ends it.
    scene.driver.RunFrames(7);
    EXPECT_EQ(feed->Waiting().size(), 1u);
    EXPECT_EQ(BySlot(), (std::vector<std::string>{"0:one", "1:two", "2:three"}));
    scene.driver.RunFrames(1);
    EXPECT_TRUE(feed->Waiting().empty());
    // With no slot free, "one" moves from the messages to the leaving lines and the other two drop
    // by one slot, which opens slot 2 for "four". The stack is full again, so FreeIndex stays at
    // 3.
    EXPECT_EQ(BySlot(), (std::vector<std::string>{"0:two", "1:three", "2:four"}));
    EXPECT_EQ(feed->FreeIndex(), 3);
    EXPECT_EQ(feed->LeavingCount(), 1u) << "the oldest fades out";
    // Letting a line in restarts the timer at its full length, and none of it has been used up yet
    // in this frame.
    EXPECT_FLOAT_EQ(feed->QueueTimer(), 0.25f);
    scene.driver.RunFrames(4);
    EXPECT_EQ(feed->LeavingCount(), 0u);
    // The leaving line is off the count after four frames, about 0.13 s, but its object is looked
    // for one frame later, which gives the destroyed object time to drop out of the tree.
    scene.driver.RunFrames(1);
    EXPECT_EQ(scene.canvas->GetTransform().Find("PrivateMessageView/Entries")->ChildCount(), 3u);
}

TEST_F(StackedFeed, TextsKeepTheirOrderWhenASlotFreesWhileOthersWait) {
    for (const char* text : {"one", "two", "three", "four", "five"})
        feed->ShowMessage(text);
    scene.driver.RunFrames(8); // "four" enters
    ASSERT_EQ(feed->Waiting().size(), 1u);
    // "five" is still queued at this point, so "six" has to line up behind it.
    feed->ShowMessage("six");
    EXPECT_EQ(feed->Waiting().size(), 2u) << "not ahead of \"five\"";
    // 0.6 s is 18 frames. The timer lets "five" in on the 8th and "six" on the 16th, and each
    // entry pushes out the oldest line, so "two" and "three" are gone by the end.
    scene.driver.RunSeconds(0.6);
    EXPECT_EQ(BySlot(), (std::vector<std::string>{"0:four", "1:five", "2:six"}));
}

TEST_F(StackedFeed, ANewLineFadesInOverAQuarterSecond) {
    feed->ShowMessage("+10 gold");
    ASSERT_EQ(feed->Messages().size(), 1u);
    EXPECT_FLOAT_EQ(AlphaOf(feed->Messages()[0]), 0.0f);
    scene.driver.RunFrames(4);
    // Four frames are 0.133 s, which is 0.533 of the quarter second. Eight frames would give
    // 1.067, so the exact 1.0 checked next also shows that the alpha is capped.
    EXPECT_NEAR(AlphaOf(feed->Messages()[0]), 4.0f / 30.0f / 0.25f, 0.01f);
    scene.driver.RunFrames(4);
    EXPECT_FLOAT_EQ(AlphaOf(feed->Messages()[0]), 1.0f);
}

TEST_F(StackedFeed, WhenSlotZeroLeavesTheOtherTwoGlideDown) {
    feed->ShowMessage("first");
    scene.driver.RunSeconds(1.0);
    // "second" and "third" start one second after "first", so there is a moment when only slot 0
    // runs out and two lines are left to move.
    feed->ShowMessage("second");
    feed->ShowMessage("third");
    scene.driver.RunSeconds(0.5);
    EXPECT_EQ(PositionOf("second"), feed->placeholders[1]);
    EXPECT_EQ(PositionOf("third"), feed->placeholders[2]);

    // The clock now stands at 5.1 s: "first" is just past its time while the other two are 4.1 s
    // old. The slots change at once, but the positions are still catching up.
    scene.driver.RunSeconds(3.6); // "first" has had its five seconds
    EXPECT_EQ(BySlot(), (std::vector<std::string>{"0:second", "1:third"}));
    EXPECT_EQ(feed->FreeIndex(), 2);
    const glm::vec2 start = PositionOf("second");
    // Only asks that the line is nearer to slot 0 than slot 1 is, so the test does not depend on
    // the speed or curve of the glide.
    EXPECT_LT(glm::distance(start, feed->placeholders[0]),
              glm::distance(feed->placeholders[1], feed->placeholders[0]))
        << "on its way";
    scene.driver.RunSeconds(0.5);
    EXPECT_NEAR(glm::distance(PositionOf("second"), feed->placeholders[0]), 0.0f, 0.01f);
    EXPECT_NEAR(glm::distance(PositionOf("third"), feed->placeholders[1]), 0.0f, 0.01f);

    // Now 6.6 s in all, so the two later lines are 5.6 s old. Moving down a slot has not given
    // them a new life time.
    scene.driver.RunSeconds(1.0);
    EXPECT_TRUE(feed->Messages().empty()) << "each leaves after its own five seconds";
    EXPECT_EQ(feed->FreeIndex(), 0);
}

TEST_F(StackedFeed, ClearEmptiesTheScreenAtOnce) {
    for (const char* text : {"one", "two", "three"})
        feed->ShowMessage(text);
    scene.driver.RunFrames(2);
    // Called two frames in, while the lines are still fading in. They do not pass through the
    // leaving list as timed-out lines do, so LeavingCount stays 0, and one frame later their
    // objects are gone.
    feed->Clear();
    EXPECT_TRUE(feed->Messages().empty());
    EXPECT_EQ(feed->FreeIndex(), 0);
    EXPECT_EQ(feed->LeavingCount(), 0u);
    scene.driver.RunFrames(1);
    EXPECT_EQ(scene.canvas->GetTransform().Find("PrivateMessageView/Entries")->ChildCount(), 0u);
    // The feed must be usable straight after Clear: the next message goes to slot 0 without
    // waiting in the queue.
    feed->ShowMessage("killed by Ben");
    EXPECT_EQ(BySlot(), (std::vector<std::string>{"0:killed by Ben"}));
}

TEST(KillFeed, HoldsFourLinesAndTheFourthWaitsItsTurn) {
    FeedbackScene scene;
    game::BattleMessageViewUI& feed = game::BattleMessageViewUI::Build(scene.Canvas());
    ASSERT_EQ(feed.placeholders.size(), 4u);
    for (const char* text : {"A [Rifle] B", "C [Pistol] D", "E [Knife] F", "G [Grenade] H", "I [Rocket] J"})
        feed.ShowMessage(text);
    // Only three lines enter at once although there are four slots; the rest wait for the queue
    // timer even with a slot free.
    EXPECT_EQ(feed.Messages().size(), 3u);
    scene.driver.RunFrames(8);
    EXPECT_EQ(feed.Messages().size(), 4u) << "a free fourth slot";
    EXPECT_EQ(feed.LeavingCount(), 0u);
    // The second run of the timer finds all four slots taken, so this time the entry costs the
    // oldest line its place. The first run only filled the empty slot and nothing had to leave.
    scene.driver.RunFrames(8);
    EXPECT_EQ(feed.Messages().size(), 4u);
    EXPECT_EQ(feed.LeavingCount(), 1u) << "the fifth pushes the first out";
    EXPECT_EQ(feed.FreeIndex(), 4);
}

} // namespace
