#pragma once
// Overrides the sizes layout groups read from an object: min, preferred and flexible width and
// height (negative: not overridden), or leaves the object out of its parent's layout altogether.

#include "engine/core/Component.h"
#include "engine/core/FieldVisitor.h"

namespace engine {

class LayoutElement : public Component {
public:
    bool ignoreLayout = false;
    float minWidth = -1.0f;
    float minHeight = -1.0f;
    float preferredWidth = -1.0f;
    float preferredHeight = -1.0f;
    float flexibleWidth = -1.0f;
    float flexibleHeight = -1.0f;

    void DeclareFields(FieldVisitor& v) override;
    std::string_view TypeName() const override { return "LayoutElement"; }
};

} // namespace engine
