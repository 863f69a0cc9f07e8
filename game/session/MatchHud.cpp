/*
 * Keeps a single handle to the registered component and casts it to MatchHud on each request, so a
 * later Register replaces the earlier one and a component being destroyed reads as null.
 */
#include "game/session/MatchHud.h"

namespace game {
namespace {

engine::Handle<engine::Component>& Registered() {
    static engine::Handle<engine::Component> registered;
    return registered;
}

} // namespace

MatchHud* MatchHud::Current() {
    engine::Component* component = Registered().Get();
    if (component == nullptr || component->IsDestroying())
        return nullptr;
    return dynamic_cast<MatchHud*>(component);
}

void MatchHud::Register(engine::Component& hud) {
    Registered() = hud.GetHandle();
}

void MatchHud::Unregister(engine::Component& hud) {
    // A component that is no longer the registered one leaves its successor in place.
    if (Registered().Get() == &hud)
        Registered().Reset();
}

} // namespace game
