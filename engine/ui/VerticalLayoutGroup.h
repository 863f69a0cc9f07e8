#pragma once
// Children laid out in a column, top to bottom (see HorizontalOrVerticalLayoutGroup).

#include "engine/ui/HorizontalOrVerticalLayoutGroup.h"

namespace engine {

class VerticalLayoutGroup : public HorizontalOrVerticalLayoutGroup {
public:
    VerticalLayoutGroup() : HorizontalOrVerticalLayoutGroup(true) {}
    std::string_view TypeName() const override { return "VerticalLayoutGroup"; }
};

} // namespace engine
