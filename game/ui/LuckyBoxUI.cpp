/*
 * Shows the lucky box strip and links its buttons to the manager. A click goes through Open to the
 * manager, which starts a roll through the rollStarter hook; Update then advances the strip each
 * frame until it stops, and reports the roll as completed. The strip holds the entries' positions
 * and ids, and its callbacks create, mark and remove the matching objects, kept in widgets_ by
 * entry id. Initialize has to set those callbacks before Start fills the strip.
 */
#include "game/ui/LuckyBoxUI.h"

#include "engine/core/ComponentRegistry.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/ui/UiImage.h"
#include "game/binding/CollectorScript.h"

namespace game {

QUARRION_REGISTER_COMPONENT(LuckyBoxUI)

using RollType = LuckyBoxManager::RollType;

void LuckyBoxUI::DeclareFields(engine::FieldVisitor& visitor) {
    visitor.Field("openUsualBoxButton", openUsualBoxButton);
    visitor.Field("openRareBoxButton", openRareBoxButton);
    visitor.Field("openUniqueBoxButton", openUniqueBoxButton);
    visitor.Field("closeButton", closeButton);
    visitor.Field("keysText", keysText);
    visitor.Field("usualBoxText", usualBoxText);
    visitor.Field("rareBoxText", rareBoxText);
    visitor.Field("uniqueBoxText", uniqueBoxText);
    visitor.Field("luckyBoxEntryPrefab", luckyBoxEntryPrefab);
    visitor.Field("entryContainerTr", entryContainerTr);
    visitor.Field("leftEnd", leftEnd);
    visitor.Field("rightEnd", rightEnd);
    visitor.Field("centerImage", centerImage);
}

// Searches through the collector only when the cached view is gone or being destroyed. Initialize
// is called here as well, so the caller gets a connected view even if Awake has not run yet. Null
// means there is no collector or it found no view.
LuckyBoxUI* LuckyBoxUI::Instance() {
    LuckyBoxUI* view = s_instance.Get();
    if (view == nullptr || view->IsDestroying()) {
        CollectorScript* collector = CollectorScript::Instance();
        if (collector == nullptr)
            return nullptr;
        collector->InitPropertyWhereRootIs(s_instance, kObjectName, kRootName, true);
        view = s_instance.Get();
        if (view == nullptr)
            return nullptr;
    }
    view->Initialize();
    return view;
}

void LuckyBoxUI::Awake() {
    Initialize();
}

void LuckyBoxUI::Initialize() {
    if (initialized_)
        return;
    initialized_ = true;
    if (engine::RectTransform* container = entryContainerTr.Get()) {
        engine::Transform& parent = container->GetTransform();
        // Clears the entries already placed in the container, since widgets_ knows nothing of
        // them. The index moves on after each Destroy, so the loop counts on a destroyed child
        // staying in the list for now; hiding it first takes it off the screen at once.
        for (std::size_t i = 0; i < parent.ChildCount(); ++i) {
            engine::GameObject& placed = parent.GetChild(i)->GetGameObject();
            placed.SetActive(false);
            engine::Destroy(placed);
        }
    }
    const engine::Handle<LuckyBoxUI> self = GetHandleAs<LuckyBoxUI>();
    const auto wire = [self](engine::Handle<engine::Button>& handle, RollType rollType) {
        if (engine::Button* button = handle.Get())
            button->onClick.AddListener([self, rollType] {
                if (LuckyBoxUI* view = self.Get())
                    view->Open(rollType);
            });
    };
    wire(openUsualBoxButton, RollType::Common);
    wire(openRareBoxButton, RollType::Rare);
    wire(openUniqueBoxButton, RollType::Epic);
    if (engine::Button* button = closeButton.Get())
        button->onClick.AddListener([self] {
            // Closing is ignored during a roll, so the view stays up until the result is settled.
            if (LuckyBoxUI* view = self.Get(); view != nullptr && !view->strip_.IsRolling())
                view->Hide();
        });
    // An entry spawned before these are set would get no object, and nothing would add one later.
    strip_.onEntrySpawned = [this](const LuckyBoxStrip::Entry& entry) { Place(entry); };
    strip_.onEndSpawned = [this](const LuckyBoxStrip::Entry& entry) { ShowEndEntry(entry); };
    strip_.onEntryRemoved = [this](const LuckyBoxStrip::Entry& entry) { Remove(entry); };
    BindManager();
    SetEnabled(true);
}

// Called again before each opening and before the first fill, so a manager that appeared or was
// replaced after Initialize still gets its hooks. The hooks are assigned, not added, so repeating
// this leaves just one of each.
LuckyBoxManager* LuckyBoxUI::BindManager() {
    LuckyBoxManager* box = LuckyBoxManager::Instance();
    if (box == nullptr)
        return nullptr;
    const engine::Handle<LuckyBoxUI> self = GetHandleAs<LuckyBoxUI>();
    box->rollStarter = [self](const LuckyBoxReward& reward, const LuckyBoxManager::RollData& roll) {
        if (LuckyBoxUI* view = self.Get())
            view->StartRoll(reward, roll.velocity, roll.totalDistance, roll.minVelocity,
                            roll.beginSlowingDistance, roll.endSlowingDistance);
        else if (LuckyBoxManager* manager = LuckyBoxManager::Instance())
            manager->OnRollCompleted(); // the view is gone: settle at once
    };
    box->showView = [self] {
        if (LuckyBoxUI* view = self.Get())
            view->Show();
    };
    return box;
}

bool LuckyBoxUI::Open(RollType rollType) {
    LuckyBoxManager* box = BindManager();
    // The rolling test comes before OpenBox, so a click during a roll never reaches the manager.
    // False also covers a missing manager and a refusal by the manager itself.
    return box != nullptr && !strip_.IsRolling() && box->OpenBox(rollType);
}

void LuckyBoxUI::Start() {
    if (filled_)
        return;
    filled_ = true;
    if (LuckyBoxManager* box = BindManager()) {
        // The strip needs its ends and centre before the manager fills it.
        ApplyGeometry();
        box->InitLuckyBox(strip_);
    }
}

void LuckyBoxUI::InitSpawn(float velocity) {
    ApplyGeometry();
    strip_.InitSpawn(velocity);
}

void LuckyBoxUI::StartRoll(const LuckyBoxReward& rewardData, float velocity, float targetDistance,
                           float minVelocity, float beginSlowingDistance, float endSlowingDistance) {
    // The open buttons stay locked until Update sees the strip stop or SettleRunningRoll cuts the
    // roll short.
    SetButtonsInteractable(false);
    ApplyGeometry();
    strip_.StartRoll(rewardData, velocity, targetDistance, minVelocity, beginSlowingDistance,
                     endSlowingDistance);
}

// Refreshes the key count and captions every frame, rolling or not; the rest runs only during a
// roll.
void LuckyBoxUI::Update() {
    if (engine::Text* keys = keysText.Get())
        keys->text = LuckyBoxManager::KeysText();
    UpdateCommonButton();
    UpdateRareAndEpicButtons();
    if (!strip_.IsRolling())
        return;
    const bool stopped = strip_.Update(engine::Time::Get().DeltaTime());
    // Done before the stop test, so the objects also get the positions of the roll's last step.
    SyncPositions();
    if (!stopped)
        return;
    if (LuckyBoxManager* box = LuckyBoxManager::Instance())
        box->OnRollCompleted();
    SetButtonsInteractable(true);
}

// Ends a roll early with the same closing steps as Update: the manager hears of the completion
// once, and the buttons unlock. The strip is stopped first, so Update no longer sees a roll and
// cannot report it a second time.
void LuckyBoxUI::SettleRunningRoll() {
    if (!strip_.IsRolling())
        return;
    strip_.StopRoll();
    if (LuckyBoxManager* box = LuckyBoxManager::Instance())
        box->OnRollCompleted();
    SetButtonsInteractable(true);
}

void LuckyBoxUI::UpdateCommonButton() {
    LuckyBoxManager* box = LuckyBoxManager::Instance();
    if (box == nullptr)
        return;
    if (engine::Text* caption = usualBoxText.Get())
        caption->text = box->CommonButtonCaption();
    // Guarded by the rolling test because this runs every frame and would otherwise undo the lock
    // set by StartRoll.
    if (engine::Button* button = openUsualBoxButton.Get(); button != nullptr && !strip_.IsRolling())
        button->interactable = true;
}

void LuckyBoxUI::UpdateRareAndEpicButtons() {
    LuckyBoxManager* box = LuckyBoxManager::Instance();
    if (box == nullptr)
        return;
    if (engine::Text* caption = rareBoxText.Get())
        caption->text = box->RareButtonCaption();
    if (engine::Text* caption = uniqueBoxText.Get())
        caption->text = box->EpicButtonCaption();
}

// Null both for an unknown id and for an object destroyed elsewhere, so callers need a single
// check.
engine::GameObject* LuckyBoxUI::EntryObject(std::uint32_t entryId) const {
    const auto found = widgets_.find(entryId);
    return found != widgets_.end() ? found->second.Get() : nullptr;
}

void LuckyBoxUI::SetButtonsInteractable(bool value) {
    // The close button is left out; its listener tests for a running roll by itself.
    for (const auto* handle : {&openUniqueBoxButton, &openRareBoxButton, &openUsualBoxButton})
        if (engine::Button* button = handle->Get())
            button->interactable = value;
}

// Reads the markers anew before each fill or roll, so a moved marker counts from then on. With no
// markers set, the strip runs from -900 to 900 with its centre at 0.
void LuckyBoxUI::ApplyGeometry() {
    const auto x = [](const engine::Handle<engine::RectTransform>& marker, float fallback) {
        const engine::RectTransform* rect = marker.Get();
        return rect != nullptr ? rect->anchoredPosition.x : fallback;
    };
    strip_.SetGeometry(x(leftEnd, -900.0f), x(rightEnd, 900.0f), x(centerImage, 0.0f));
}

void LuckyBoxUI::Place(const LuckyBoxStrip::Entry& entry) {
    engine::RectTransform* container = entryContainerTr.Get();
    if (container == nullptr || templateMissing_)
        return;
    // The template is kept between entries and loaded again only when the prefab name differs from
    // the loaded one.
    if (!entryTemplate_ || entryTemplate_->Name() != luckyBoxEntryPrefab.name) {
        entryTemplate_ = engine::Template::Load(luckyBoxEntryPrefab.name);
        if (!entryTemplate_) {
            // From here on Place returns early, so a missing template is not looked up again for
            // every entry.
            templateMissing_ = true; // told once by the loader
            return;
        }
    }
    engine::GameObject* object = engine::Instantiate(*entryTemplate_, &container->GetTransform()).Get();
    if (object == nullptr)
        return;
    if (auto* rect = object->GetComponent<engine::RectTransform>())
        rect->anchoredPosition.x = entry.x;
    ApplyRawImage(*object, entry.reward);
    // A handle is stored, not a pointer, so an object destroyed with its container reads as null
    // later.
    widgets_[entry.id] = object->GetHandle();
}

// Marks the roll's end entry with its own object name and an opaque red tint. It needs the object
// that Place made for the same id, and does nothing if there is none.
void LuckyBoxUI::ShowEndEntry(const LuckyBoxStrip::Entry& entry) {
    engine::GameObject* object = EntryObject(entry.id);
    if (object == nullptr)
        return;
    object->SetName(std::string(kEndEntryName));
    ApplyRawImage(*object, entry.reward);
    if (auto* picture = object->GetComponentInChildren<engine::UiImage>())
        picture->color = glm::vec4(1.0f, 0.0f, 0.0f, 1.0f);
}

void LuckyBoxUI::Remove(const LuckyBoxStrip::Entry& entry) {
    const auto found = widgets_.find(entry.id);
    if (found == widgets_.end())
        return;
    if (engine::GameObject* object = found->second.Get()) {
        // Hidden at once, so the entry does not linger on screen if its destruction is carried out
        // later.
        object->SetActive(false);
        engine::Destroy(*object);
    }
    widgets_.erase(found);
}

// Copies only x; the height set by the template stays. Entries without an object are skipped, so
// the strip can roll on even when the template is missing.
void LuckyBoxUI::SyncPositions() {
    for (const LuckyBoxStrip::Entry& entry : strip_.Entries())
        if (engine::GameObject* object = EntryObject(entry.id))
            if (auto* rect = object->GetComponent<engine::RectTransform>())
                rect->anchoredPosition.x = entry.x;
}

void LuckyBoxUI::ApplyRawImage(engine::GameObject& object, const std::optional<LuckyBoxReward>& reward) {
    auto* picture = object.GetComponentInChildren<engine::UiImage>();
    if (picture == nullptr)
        return;
    // An entry without a reward gets an empty reference, which clears whatever picture the
    // template came with.
    picture->sprite = reward ? reward->GetIcon() : engine::ResourceRef{};
}

} // namespace game
