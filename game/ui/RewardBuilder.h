#pragma once
// The end-of-match reward panel the match flow fills in: three areas, money, diamond and
// experience, each an object with a label. HideAll() hides the three; Set...Reward(amount) shows
// its area with "+{0}". The panel is the template "Prefabs/UI/Rewards/RewardBuilder".

#include "engine/core/Component.h"
#include "engine/core/FieldVisitor.h"
#include "engine/core/Handle.h"
#include "engine/ui/Text.h"

#include <cstdint>
#include <string>
#include <string_view>

namespace game {

class RewardBuilder : public engine::Component {
public:
    // One area of the panel: its object and its label.
    struct RewardArea {
        engine::Handle<engine::GameObject> object;
        engine::Handle<engine::Text> text;

        void Text(const std::string& value);
        void SetActive(bool active);
        bool IsShown() const;
        void DeclareFields(engine::FieldVisitor& visitor);
    };

    RewardArea money;
    RewardArea diamond;
    RewardArea experience;

    void HideAll();
    void SetMoneyReward(int32_t amount);
    void SetDiamondReward(int32_t amount);
    void SetExpReward(int32_t amount);

    void DeclareFields(engine::FieldVisitor& visitor) override;
    std::string_view TypeName() const override { return "RewardBuilder"; }

private:
    static void Set(RewardArea& area, int32_t amount);
};

} // namespace game
