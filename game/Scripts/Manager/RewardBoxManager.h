#pragma once
// The lobby's reward box: one reward that becomes available again a configured delay after it was
// collected. The waiting period is the reward box timer (available at first run).
//
// RewardSuccessAction() pays the box, restarts the wait and plays the shop sound; it is the
// success action of a watched reward video. The reward and the delay are the record named by
// dataResource ({"delayInHours", "delayInMinutes", "delayInSeconds", "reward": {"type",
// "amount"}}), read when the manager initializes. A process-wide singleton. Main thread only.

#include "game/Scripts/Manager/TimeSpan.h"
#include "game/Scripts/Util/Singleton.h"
#include "game/data/Currency.h"

#include <cstdint>
#include <string>
#include <string_view>

namespace engine {
class Resources;
}

namespace game {

class RewardBoxManager : public Singleton<RewardBoxManager> {
public:
    static constexpr std::string_view kDefaultResource = "Data/Rewards/RewardBox";

    std::string dataResource = std::string(kDefaultResource);
    int32_t delayInHours = 0;
    int32_t delayInMinutes = 0;
    int32_t delayInSeconds = 0;
    Currency reward;

    // Reads the box record into this manager; false (logged) when it cannot, leaving it unchanged.
    bool ReadData(engine::Resources& resources, std::string_view name);

    TimeSpan Delay() const { return TimeSpan(delayInHours, delayInMinutes, delayInSeconds); }

    void RewardSuccessAction();
    void RewardClosedAction() {}
    // Debugging aids: the wait ends in one hour, or in three seconds.
    void SetTime();
    void ResetTime();

    static bool IsRewardAvailable();
    // The lobby box's timer text "{0:00}:{1:00}:{2:00}" of the remaining hours, minutes and seconds.
    static std::string TimerText();

    void DeclareFields(engine::FieldVisitor& visitor) override;

protected:
    void Initialize() override;
};

} // namespace game
