/*
 * Presents level rewards one offer at a time, as chosen by LevelRewardManager. SetReward and
 * AcceptButton each ask the manager for an offer and pass it to Present, which rebuilds the
 * entries, shows the dialog and writes the headline. levelReward carries the level on show over to
 * the next accept; when no further offer comes back, the dialog stays hidden.
 */
#include "game/ui/RewardLevelDialog.h"

#include "engine/core/ComponentRegistry.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "game/Scripts/Localization/LocalizationManager.h"
#include "game/Scripts/Manager/CurrencyManager.h"
#include "game/Scripts/Manager/PlayerManager.h"
#include "game/data/GameDataBase.h"

namespace game {

QUARRION_REGISTER_COMPONENT(RewardLevelDialog)

void RewardLevelDialog::DeclareFields(engine::FieldVisitor& visitor) {
    visitor.Field("content", content);
    visitor.Field("acceptButton", acceptButton);
    visitor.Field("levelText", levelText);
    visitor.Field("entryPrefab", entryPrefab);
}

const LevelRewardsData& RewardLevelDialog::Rewards() {
    // Stands in when the catalogue has no level rewards, so callers get a valid reference and need
    // no null check.
    static const LevelRewardsData none;
    const auto& data = GameDataBase::Instance().levelRewardsData;
    return data ? *data : none;
}

void RewardLevelDialog::Initialize() {
    if (initialized_)
        return;
    initialized_ = true;
    const engine::Handle<RewardLevelDialog> self = GetHandleAs<RewardLevelDialog>();
    if (engine::Button* accept = acceptButton.Get())
        accept->onClick.AddListener([self] {
            if (RewardLevelDialog* dialog = self.Get())
                dialog->AcceptButton();
        });
}

void RewardLevelDialog::Show() {
    BaseViewUI::Show();
    Initialize();
}

void RewardLevelDialog::SetReward(int32_t currentLevel, int32_t differenceInLevels) {
    const std::optional<LevelRewardManager::Offer> offer =
        LevelRewardManager::SetReward(Rewards(), currentLevel, differenceInLevels);
    if (offer)
        Present(*offer);
}

void RewardLevelDialog::AcceptButton() {
    // Hiding comes first because Present shows the dialog again for the next offer; hiding
    // afterwards would close that one.
    Hide();
    const std::optional<LevelRewardManager::Offer> next = LevelRewardManager::Accept(Rewards(), levelReward);
    if (next)
        Present(*next);
}

void RewardLevelDialog::Present(const LevelRewardManager::Offer& offer) {
    // AcceptButton passes this level back to the manager, so it has to match the offer being
    // drawn.
    levelReward = offer.levelReward;
    RemoveEntries();
    Show();
    if (engine::Text* headline = levelText.Get())
        headline->text = LocalizationManager::Localize(kLevelTextKey, {offer.levelReward});
    for (const LevelRewardManager::Entry& reward : offer.entries) {
        LevelRewardEntry* entry = CreateEntry();
        // The remaining rewards are dropped as well, since they would need the same content and
        // template.
        if (entry == nullptr)
            break;
        // A reward that is not shown still takes up an entry, with empty text and picture.
        if (reward.shown)
            entry->SetReward(reward.text, CurrencyManager::GetCurrencyIcon(reward.type));
        else
            entry->SetReward({}, {});
    }
}

void RewardLevelDialog::RemoveEntries() {
    if (engine::RectTransform* list = content.Get()) {
        engine::Transform& parent = list->GetTransform();
        // Walks the children of content instead of entries_, so rows placed there beforehand go
        // too. The rising index needs Destroy to leave the child list intact during the loop; if
        // children were taken out at once, every second one would be skipped.
        for (std::size_t i = 0; i < parent.ChildCount(); ++i) {
            engine::GameObject& child = parent.GetChild(i)->GetGameObject();
            child.SetActive(false);
            engine::Destroy(child);
        }
    }
    entries_.clear();
}

LevelRewardEntry* RewardLevelDialog::CreateEntry() {
    engine::RectTransform* list = content.Get();
    if (list == nullptr) {
        engine::log::Warning("RewardLevelDialog",
                             "CreateEntry() the dialog has no content to put rewards in");
        return nullptr;
    }
    // The loaded template is reused until entryPrefab names a different one.
    if (!entryTemplate_ || entryTemplate_->Name() != entryPrefab.name) {
        entryTemplate_ = engine::Template::Load(entryPrefab.name);
        if (!entryTemplate_)
            return nullptr;
    }
    engine::GameObject* object = engine::Instantiate(*entryTemplate_, &list->GetTransform()).Get();
    LevelRewardEntry* entry = object != nullptr ? object->GetComponent<LevelRewardEntry>() : nullptr;
    if (entry == nullptr) {
        engine::log::Warning("RewardLevelDialog", "CreateEntry() the template {} has no LevelRewardEntry",
                             entryPrefab.name);
        // The new object already sits under the list, so it is destroyed instead of staying as a
        // stray row.
        if (object != nullptr)
            engine::Destroy(*object);
        return nullptr;
    }
    entries_.push_back(entry->GetHandleAs<LevelRewardEntry>());
    return entry;
}

} // namespace game
