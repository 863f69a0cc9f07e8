/*
 * Holds the two steps that named references share: finding the scene's collector before a load,
 * and handing the reference whole to a visitor that works on references.
 */
#include "game/binding/NamedReference.h"

#include "engine/core/Log.h"
#include "game/binding/CollectorScript.h"
#include "game/binding/NamedReferenceVisitor.h"

namespace game {

NamedReference::~NamedReference() = default;

CollectorScript* NamedReference::Collector() const {
    CollectorScript* collector = CollectorScript::Instance();
    if (collector == nullptr)
        engine::log::Warning("binding", "no CollectorScript in the loaded scenes: \"{}\" stays unbound",
                             m_nameOfObject);
    return collector;
}

bool NamedReference::OfferTo(engine::FieldVisitor& visitor) {
    // Other visitors fail this cast, and the caller then declares its fields itself.
    auto* walker = dynamic_cast<NamedReferenceVisitor*>(&visitor);
    if (walker == nullptr)
        return false;
    walker->NamedReferenceField(*this);
    return true;
}

} // namespace game
