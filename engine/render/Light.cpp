/*
 * Keeps a list of the lights that exist, joined on construction and left on destruction, so the
 * main light is found without searching the scene.
 */
#include "engine/render/Light.h"

#include "engine/core/ComponentRegistry.h"
#include "engine/core/FieldVisitor.h"
#include "engine/core/Transform.h"

#include <algorithm>
#include <vector>

namespace engine {

QUARRION_REGISTER_COMPONENT(Light)

namespace {
std::vector<Light*>& Registry() {
    static std::vector<Light*> lights;
    return lights;
}
} // namespace

Light::Light() {
    Registry().push_back(this);
}

Light::~Light() {
    std::erase(Registry(), this);
}

glm::vec3 Light::Direction() const {
    return GetTransform().Forward();
}

Light* Light::Main() {
    // Lights are tried in order of construction, so the oldest usable one wins.
    for (Light* l : Registry())
        if (l->IsActiveAndEnabled())
            return l;
    return nullptr;
}

void Light::DeclareFields(FieldVisitor& v) {
    v.Field("color", color);
    v.Field("intensity", intensity);
}

} // namespace engine
