#pragma once
// The lucky box view of the lobby: the strip of reward pictures with its centre marker, the three
// open buttons (common, rare, epic) with their captions, and the keys balance "Keys: {0}".
//
// The scene's collector finds it as the object "LuckyBox" under the root "Canvas" (Instance()).
// Initialize() (once) removes every entry placed in entryContainerTr, wires the three buttons to
// LuckyBoxManager::OpenBox, hands the manager this view's StartRoll and Show, and enables the view.
// Its start fills the still strip (LuckyBoxManager::InitLuckyBox).
//
// The strip's motion is LuckyBoxStrip's; this view gives it its geometry and mirrors its entries:
// an entry is a copy of luckyBoxEntryPrefab under entryContainerTr showing the reward's picture
// (its first Image), moved to the entry's x every frame, destroyed when the entry leaves. The end
// entry is named "End" and tinted red. leftEnd, rightEnd and centerImage are siblings of the entry
// container, which is centred on their common parent: their anchoredPosition.x is the strip's space.
// When the strip stops, the manager settles the roll and the buttons take presses again. A view
// that goes away (hidden, destroyed, the game quitting) in the middle of a roll settles it at once,
// so paid keys never go without their prize. Every frame the keys balance and the captions are
// drawn again. Main thread only.

#include "engine/core/FieldVisitor.h"
#include "engine/core/Handle.h"
#include "engine/core/Template.h"
#include "engine/ui/Button.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/Scripts/Manager/LuckyBoxManager.h"
#include "game/Scripts/Manager/LuckyBoxStrip.h"
#include "game/ui/BaseViewUI.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>

namespace game {

class LuckyBoxUI : public BaseViewUI {
public:
    static constexpr std::string_view kObjectName = "LuckyBox";
    static constexpr std::string_view kRootName = "Canvas";
    static constexpr std::string_view kEntryPrefab = "Prefabs/UI/LuckyBox/LuckyBoxEntry";
    static constexpr std::string_view kEndEntryName = "End";

    engine::Handle<engine::Button> openUsualBoxButton;
    engine::Handle<engine::Button> openRareBoxButton;
    engine::Handle<engine::Button> openUniqueBoxButton;
    engine::Handle<engine::Button> closeButton;
    engine::Handle<engine::Text> keysText;
    engine::Handle<engine::Text> usualBoxText;
    engine::Handle<engine::Text> rareBoxText;
    engine::Handle<engine::Text> uniqueBoxText;
    engine::ResourceRef luckyBoxEntryPrefab{std::string(kEntryPrefab)};
    engine::Handle<engine::RectTransform> entryContainerTr;
    engine::Handle<engine::RectTransform> leftEnd;
    engine::Handle<engine::RectTransform> rightEnd;
    engine::Handle<engine::RectTransform> centerImage;

    // The scene's view, bound through the collector (and initialized) on first use; null when the
    // scene has none.
    static LuckyBoxUI* Instance();

    void Initialize();
    // A box's button: the manager's OpenBox while no roll runs; true when a roll started.
    bool Open(LuckyBoxManager::RollType rollType);
    void InitSpawn(float velocity);
    void StartRoll(const LuckyBoxReward& rewardData, float velocity, float targetDistance, float minVelocity,
                   float beginSlowingDistance, float endSlowingDistance);
    void StopRoll() { strip_.StopRoll(); }
    static bool CheckKeysAmount(int32_t priceChest) { return LuckyBoxManager::CheckKeysAmount(priceChest); }
    void UpdateCommonButton();
    void UpdateRareAndEpicButtons();

    const LuckyBoxStrip& Strip() const { return strip_; }
    // The widget of a strip entry; null when it has none.
    engine::GameObject* EntryObject(std::uint32_t entryId) const;

    void DeclareFields(engine::FieldVisitor& visitor) override;
    std::string_view TypeName() const override { return "LuckyBoxUI"; }

protected:
    void Awake() override;
    void Start() override;
    void Update() override;
    void OnDisable() override { SettleRunningRoll(); }
    void OnApplicationQuit() override { SettleRunningRoll(); }

private:
    void SettleRunningRoll();
    // Hands the scene's manager this view's roll and show; the manager, or null.
    LuckyBoxManager* BindManager();
    void SetButtonsInteractable(bool value);
    void Place(const LuckyBoxStrip::Entry& entry);
    void ShowEndEntry(const LuckyBoxStrip::Entry& entry);
    void Remove(const LuckyBoxStrip::Entry& entry);
    void SyncPositions();
    void ApplyGeometry();
    static void ApplyRawImage(engine::GameObject& object, const std::optional<LuckyBoxReward>& reward);

    bool initialized_ = false;
    bool filled_ = false;
    LuckyBoxStrip strip_;
    std::optional<engine::Template> entryTemplate_;
    bool templateMissing_ = false;
    std::unordered_map<std::uint32_t, engine::Handle<engine::GameObject>> widgets_;
    static inline engine::Handle<LuckyBoxUI> s_instance;
};

} // namespace game
