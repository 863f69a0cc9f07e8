#pragma once
// A choice among options: shows the chosen option's text in `captionText`; a click opens a list of
// every option over the whole interface (its own canvas, sorted above the dropdown's), below the
// dropdown or above it when there is no room below; choosing an option sets `value` (with
// onValueChanged when it changes) and closes the list; a press outside the list closes it too.
// Long lists scroll (maxVisibleItems rows show at once).

#include "engine/core/FieldVisitor.h"
#include "engine/core/Handle.h"
#include "engine/ui/PointerHandlers.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiEvent.h"

#include <string>
#include <vector>

namespace engine {

class GameObject;

class Dropdown : public Selectable, public IPointerClickHandler {
public:
    struct OptionData {
        std::string text;
        void DeclareFields(FieldVisitor& v) { v.Field("text", text); }
    };

    std::vector<OptionData> options;
    int value = 0;
    Handle<Text> captionText;
    UiEvent<int> onValueChanged;

    // The list's look.
    float itemHeight = 64.0f;
    int maxVisibleItems = 6;
    float itemFontSize = 30.0f;
    glm::vec4 listColor{0.97f, 0.97f, 0.97f, 1.0f};
    glm::vec4 itemColor{0.97f, 0.97f, 0.97f, 1.0f};
    glm::vec4 chosenItemColor{0.8f, 0.88f, 1.0f, 1.0f};
    glm::vec4 itemTextColor{0.1f, 0.1f, 0.12f, 1.0f};

    int Value() const { return value; }
    // Clamped to the options; onValueChanged when it changes.
    void SetValue(int v);
    void SetValueWithoutNotify(int v);
    void AddOptions(const std::vector<std::string>& texts);
    void ClearOptions();
    void RefreshShownValue();

    void Show();
    void Hide();
    bool IsExpanded() const { return static_cast<bool>(list_); }
    // The open list's root object (its own canvas), or null.
    GameObject* List() const { return list_.Get(); }

    void OnPointerClick(PointerEventData& event) override;
    void DeclareFields(FieldVisitor& v) override;
    std::string_view TypeName() const override { return "Dropdown"; }

protected:
    void OnDisable() override;
    void LateUpdate() override;

private:
    void Set(int v, bool notify);
    Handle<GameObject> list_;
};

} // namespace engine
