/*
 * Keeps every live Atmosphere in one list, from which Main picks the sky in use; the constructor
 * and destructor keep that list in step with the objects' lifetimes.
 */
#include "engine/render/Atmosphere.h"

#include "engine/core/ComponentRegistry.h"
#include "engine/core/FieldVisitor.h"

#include <algorithm>
#include <vector>

namespace engine {

QUARRION_REGISTER_COMPONENT(Atmosphere)

namespace {
std::vector<Atmosphere*>& Registry() {
    static std::vector<Atmosphere*> all;
    return all;
}
} // namespace

Atmosphere::Atmosphere() {
    Registry().push_back(this);
}

Atmosphere::~Atmosphere() {
    std::erase(Registry(), this);
}

Atmosphere* Atmosphere::Main() {
    // The list is in creation order, so among several enabled ones the oldest wins.
    for (Atmosphere* a : Registry())
        if (a->IsActiveAndEnabled())
            return a;
    return nullptr;
}

void Atmosphere::DeclareFields(FieldVisitor& v) {
    v.Field("horizonColor", horizonColor);
    v.Field("zenithColor", zenithColor);
    v.Field("fog", fog);
    v.Field("fogStart", fogStart);
    v.Field("fogEnd", fogEnd);
}

} // namespace engine
