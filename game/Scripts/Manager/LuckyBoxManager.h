#pragma once
// The lucky box: three boxes (common, rare, epic) opened with keys, each with its own weighted pool
// of rewards; the common box is also free whenever the free lucky box timer has run out.
//
// Opening pays first, then draws: r is uniform in [0, total weight]; the pool is walked in order,
// every entry takes its weight off r, and the first item entry at which r is 0 or below is the
// reward. Currency entries can never end the walk, so their weight falls to the next item entry;
// they are never the result (they still show on the strip). A draw that finds no item (an empty
// pool, or r landing on currency entries after the last item entry) starts no roll and gives the
// keys just paid back.
//
// The view animates the roll (rollStarter, with LuckyBoxStrip) and calls OnRollCompleted() when
// the strip stops; with no view the roll completes at once. The outcome: an item the player owns
// already refunds its gold or diamond price ("Duplicate {0}, you got your refund!"), anything else
// is granted ("You got {0}!"); the text is shown in the reward result dialog. A free roll restarts
// the free-box wait.
//
// Prices, the free-box delay, the roll tuning and the pools are the record named by dataResource
// (see assets/Resources/README.md), read when the manager initializes. A scene singleton of the
// lobby. Main thread only.

#include "engine/core/Component.h"
#include "engine/core/FieldVisitor.h"
#include "engine/core/Handle.h"
#include "game/Scripts/Manager/LuckyBoxReward.h"
#include "game/Scripts/Manager/TimeSpan.h"
#include "game/Scripts/Util/SceneSingleton.h"

#include <cstdint>
#include <functional>
#include <nlohmann/json_fwd.hpp>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace engine {
class Resources;
}

namespace game {

class GameDataBase;
class LuckyBoxEntity;
class LuckyBoxStrip;

class LuckyBoxManager : public SceneSingleton<LuckyBoxManager> {
public:
    enum class RollType : int32_t { Common = 0, Rare = 1, Epic = 2 };
    using Reward = LuckyBoxReward;

    struct CommonChestTimer {
        int32_t rewardDelayInHours = 0;
        int32_t rewardDelayInMinutes = 0;
        int32_t rewardDelayInSeconds = 0;
    };
    // Strip motion: cruise and slowest speed (units per second), the speed-up and slow-down zones
    // and the whole length of a roll (units).
    struct RollData {
        float velocity = 0.0f;
        float minVelocity = 0.0f;
        float beginSlowingDistance = 0.0f;
        float endSlowingDistance = 0.0f;
        float totalDistance = 0.0f;
    };

    static constexpr std::string_view kDefaultResource = "Data/LuckyBox/LuckyBox";
    static inline bool isDebug = false;

    std::string dataResource = std::string(kDefaultResource);
    engine::Handle<LuckyBoxEntity> luckyBoxEntity;
    int32_t commonKeyCost = 0;
    int32_t rareKeyCost = 0;
    int32_t epicKeyCost = 0;
    CommonChestTimer commonChestTimer;
    RollData rollData;
    std::vector<Reward> _commonRewards;
    std::vector<Reward> _rareRewards;
    std::vector<Reward> _epicRewards;

    // The view's StartRoll(reward, velocity, totalDistance, minVelocity, beginSlowingDistance,
    // endSlowingDistance); none: the roll completes at once.
    std::function<void(const Reward&, const RollData&)> rollStarter;
    // Shows the outcome text; none: the scene's reward result dialog (DialogDirector), or a log
    // line when the scene has no dialogs.
    std::function<void(const std::string& description)> showResult;
    // Opens the lucky box view (the lobby object's click).
    std::function<void()> showView;
    // A uniform value in [0, total]; tests set it to choose the draw.
    std::function<float(float total)> randomValue;

    // Reads the record into this manager; false (logged) when it cannot, leaving it unchanged.
    // Pool entries naming an item the catalogue does not list, or with a weight that is not above
    // 0, are logged and left out.
    bool ReadData(engine::Resources& resources, std::string_view name);
    bool ReadData(engine::Resources& resources, std::string_view name, const GameDataBase& catalogue);

    // Fills a still strip at view start (InitSpawn at the cruise velocity) with random pictures.
    void InitLuckyBox(LuckyBoxStrip& strip) const;
    void OnClickLuckyBox();

    // A box's button: the free common box, or paying its key price; nothing when neither is
    // possible or a roll runs. True when a roll started.
    bool OpenBox(RollType rollType);
    // The draw; true when it found an item and the roll started.
    bool StartRolling(RollType rollType, bool isFree);
    void OnRollCompleted();

    const std::vector<Reward>& GetRewards(RollType rollType) const;
    const std::vector<Reward>& CurrentRewards() const { return GetRewards(_currentRollType); }
    static float CalculateTotalProbability(const std::vector<Reward>& rewards);
    // The walk of the draw for a given r; null when it passes every item entry.
    static const Reward* Draw(const std::vector<Reward>& rewards, float r);
    // A strip picture: a uniformly chosen pool, then a uniformly chosen entry of it.
    std::optional<Reward> RandomStripReward() const;

    static bool CheckKeysAmount(int32_t priceChest);
    int32_t KeyCost(RollType rollType) const;
    // Captions: "Open" while the free box is due, else "Open for {0} keys"; rare and epic "{0}".
    std::string CommonButtonCaption() const;
    std::string RareButtonCaption() const { return std::to_string(rareKeyCost); }
    std::string EpicButtonCaption() const { return std::to_string(epicKeyCost); }
    // "Keys: {0}" with the keys balance.
    static std::string KeysText();

    int32_t rewardDelayInHours() const { return commonChestTimer.rewardDelayInHours; }
    int32_t rewardDelayInMinutes() const { return commonChestTimer.rewardDelayInMinutes; }
    int32_t rewardDelayInSeconds() const { return commonChestTimer.rewardDelayInSeconds; }
    TimeSpan FreeBoxDelay() const;
    float Velocity() const { return rollData.velocity; }
    float MinVelocity() const { return rollData.minVelocity; }
    float BeginSlowingDistance() const { return rollData.beginSlowingDistance; }
    float EndSlowingDistance() const { return rollData.endSlowingDistance; }
    float TotalDistance() const { return rollData.totalDistance; }

    bool IsRolling() const { return _rolledReward.has_value(); }
    const std::optional<Reward>& RolledReward() const { return _rolledReward; }
    RollType CurrentRollType() const { return _currentRollType; }
    bool IsFree() const { return _isFree; }

    // Debugging aids: one more key; the free box due in one second.
    void CheatKeys();
    void SimulateAppearSoon();

    void DeclareFields(engine::FieldVisitor& visitor) override;

protected:
    void Initialize() override;

private:
    RollType _currentRollType = RollType::Common;
    std::optional<Reward> _rolledReward;
    bool _isFree = false;
};

} // namespace game
