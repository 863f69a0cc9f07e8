/*
 * Builds the overlay from its template and turns it on and off. Close() only deactivates the
 * object, so Show() can bring it back, while Destroy() removes it for good.
 */
#include "game/ui/WaitView.h"

#include "engine/core/ComponentRegistry.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Template.h"
#include "game/ui/LocalizedText.h"

namespace game {

QUARRION_REGISTER_COMPONENT(WaitView)

WaitView* WaitView::GetInstance(engine::Transform* parent) {
    const std::optional<engine::Template> source = engine::Template::Load(kTemplate);
    if (!source)
        return nullptr;
    engine::GameObject* object = engine::Instantiate(*source, parent).Get();
    if (object == nullptr)
        return nullptr;
    auto* view = object->GetComponent<WaitView>();
    if (view == nullptr) {
        engine::log::Warning("ui", "\"{}\" has no WaitView at its root", kTemplate);
        // Instantiate has already placed the object under parent, so without this it would stay
        // there with no one holding it.
        engine::Destroy(*object);
        return nullptr;
    }
    // Starts hidden so that the caller can set the title before calling Show().
    object->SetActive(false);
    return view;
}

void WaitView::SetTitleText(std::string_view key) {
    if (engine::Text* label = titleText.Get())
        LocalizedText::Show(*label, key);
}

void WaitView::Show() {
    GetGameObject().SetActive(true);
}

void WaitView::Close() {
    GetGameObject().SetActive(false);
}

void WaitView::Destroy() {
    engine::Destroy(GetGameObject());
}

void WaitView::DeclareFields(engine::FieldVisitor& v) {
    v.Field("titleText", titleText);
}

} // namespace game
