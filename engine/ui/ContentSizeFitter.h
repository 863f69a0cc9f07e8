#pragma once
// Sizes its own object to what its content wants, per axis: the preferred (or minimum) size of a
// layout group on the same object, else of its graphic (a text's wrapped height). Lists use it on
// a ScrollRect's content so the content grows with its rows.

#include "engine/core/Component.h"
#include "engine/core/FieldVisitor.h"

namespace engine {

class ContentSizeFitter : public Component {
public:
    enum class FitMode { Unconstrained = 0, MinSize = 1, PreferredSize = 2 };

    FitMode horizontalFit = FitMode::Unconstrained;
    FitMode verticalFit = FitMode::Unconstrained;

    void DeclareFields(FieldVisitor& v) override;
    std::string_view TypeName() const override { return "ContentSizeFitter"; }
};

} // namespace engine
