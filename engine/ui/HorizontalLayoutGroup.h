#pragma once
// Children laid out in a row, left to right (see HorizontalOrVerticalLayoutGroup).

#include "engine/ui/HorizontalOrVerticalLayoutGroup.h"

namespace engine {

class HorizontalLayoutGroup : public HorizontalOrVerticalLayoutGroup {
public:
    HorizontalLayoutGroup() : HorizontalOrVerticalLayoutGroup(false) {}
    std::string_view TypeName() const override { return "HorizontalLayoutGroup"; }
};

} // namespace engine
