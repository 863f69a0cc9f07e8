#pragma once
// A field visitor that is told about named references as such, instead of their two fields.
// A named reference met in a record (directly, in a list, or in a nested record) calls
// NamedReferenceField between the BeginRecord/BeginItem of its field and the matching end.

#include "engine/core/FieldVisitor.h"

namespace game {

class NamedReference;

class NamedReferenceVisitor : public engine::FieldVisitor {
public:
    virtual void NamedReferenceField(NamedReference& reference) = 0;
};

} // namespace game
