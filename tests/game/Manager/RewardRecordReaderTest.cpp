/*
 * Writes small JSON documents into a temporary folder and reads them back through the reward
 * managers, to pin what becomes of bad records. A list loses its bad rows, each with a log line,
 * and keeps the others, while the single box record is taken whole or not at all. Each test writes
 * its document before reading it by name.
 */
#include "engine/core/Resources.h"
#include "game/Scripts/Manager/DailyRewardManager.h"
#include "game/Scripts/Manager/RewardBoxManager.h"
#include "game/Scripts/Manager/TimeRewardManager.h"
#include "tests/game/Util/LogCapture.h"

#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <unistd.h>

namespace {

class RewardRecordReaderTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The process id keeps test processes that run side by side apart, since TearDown removes
        // the whole folder.
        folder = std::filesystem::temp_directory_path() /
                 ("quarrion-reward-records-" + std::to_string(::getpid()));
        std::filesystem::create_directories(folder);
        resources.SetRoots({folder});
    }
    void TearDown() override { std::filesystem::remove_all(folder); }
    void Write(const std::string& name, const std::string& text) {
        std::ofstream(folder / (name + ".json")) << text;
        // Without this a read could be answered from an earlier load and not from the text just
        // written.
        resources.ClearCache();
    }

    std::filesystem::path folder;
    engine::Resources resources;
};

} // namespace

TEST_F(RewardRecordReaderTest, RowsOfTheWrongFormAreLoggedAndLeftOut) {
    // Indexes 1 to 8 are refused: no day, a day of 0, an unknown currency, a quoted number, a
    // fraction, 1e12, a number too large for 32 bits and a row that is no object. The last row
    // stays, so neither a negative amount nor a gap in the days is an error.
    Write("Daily", R"({"dataList": [
        {"day": 1, "currencyType": "GOLD", "rewardValue": 100},
        {"currencyType": "GOLD", "rewardValue": 100},
        {"day": 0, "currencyType": "GOLD", "rewardValue": 100},
        {"day": 3, "currencyType": "COINS", "rewardValue": 100},
        {"day": 4, "currencyType": "GOLD", "rewardValue": "100"},
        {"day": 5, "currencyType": "GOLD", "rewardValue": 1.5},
        {"day": 6, "currencyType": "GOLD", "rewardValue": 1e12},
        {"day": 7, "currencyType": "GOLD", "rewardValue": 99999999999},
        "day 8",
        {"day": 9, "currencyType": "DIAMOND", "rewardValue": -5}
    ]})");
    utiltest::LogCapture log;
    const auto chain = game::DailyRewardManager::ReadDataList(resources, "Daily");
    ASSERT_EQ(chain.size(), 2u);
    EXPECT_EQ(chain[0].day, 1);
    EXPECT_EQ(chain[1].day, 9);
    EXPECT_EQ(chain[1].rewardValue, -5);
    EXPECT_EQ(log.lines.size(), 8u);
    // The index is the row's place in the document, counted from 0 with refused rows included, so
    // 3 is the one with COINS.
    EXPECT_TRUE(log.Contains("Daily dataList[3]: \"currencyType\" names no currency"));
}

TEST_F(RewardRecordReaderTest, MissingOrMalformedDocumentsGiveNothing) {
    utiltest::LogCapture log;
    EXPECT_TRUE(game::DailyRewardManager::ReadDataList(resources, "Absent").empty());
    Write("NotAList", R"({"dataList": {"day": 1}})");
    EXPECT_TRUE(game::TimeRewardManager::ReadDataList(resources, "NotAList").empty());
    Write("Timed", R"({"dataList": [{"timeOfReward": {"x": 0, "y": 75, "z": 0}, "currencyType": "GOLD",
                                     "rewardValue": 5},
                                    {"timeOfReward": 5, "currencyType": "GOLD", "rewardValue": 5}]})");
    EXPECT_TRUE(game::TimeRewardManager::ReadDataList(resources, "Timed").empty());
    // Four things are wrong here: the absent document, the object in place of a list and the two
    // timed rows. The lower bound leaves room for more than one line about the same fault.
    EXPECT_GE(log.lines.size(), 4u);
}

TEST_F(RewardRecordReaderTest, ABadBoxRecordKeepsTheBoxAsItWas) {
    game::RewardBoxManager box;
    box.delayInMinutes = 30;
    box.reward = {game::CurrencyData::CurrencyType::GOLD, 75};
    utiltest::LogCapture log;
    Write("Box", R"({"delayInHours": -1, "delayInMinutes": 0, "delayInSeconds": 0,
                     "reward": {"type": "GOLD", "amount": 5}})");
    // The negative hours refuse the whole record, so its amount of 5 does not replace the 75
    // already set.
    EXPECT_FALSE(box.ReadData(resources, "Box"));
    Write("Box2",
          R"({"delayInHours": 2, "delayInMinutes": 0, "delayInSeconds": 0, "reward": {"type": "KEYS"}})");
    // This delay is good and only the amount is missing. If the delay were stored before the
    // reward had been checked, the box would now wait two hours and not 30 minutes.
    EXPECT_FALSE(box.ReadData(resources, "Box2"));
    EXPECT_EQ(box.Delay(), game::TimeSpan(0, 30, 0));
    EXPECT_EQ(box.reward.amount, 75);
    Write("Box3", R"({"delayInHours": 2, "delayInMinutes": 0, "delayInSeconds": 9,
                      "reward": {"type": "KEYS", "amount": 1}})");
    EXPECT_TRUE(box.ReadData(resources, "Box3"));
    EXPECT_EQ(box.Delay(), game::TimeSpan(2, 0, 9));
    EXPECT_EQ(box.reward.type, game::CurrencyData::CurrencyType::KEYS);
}
