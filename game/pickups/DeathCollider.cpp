/*
 * Narrows trigger contacts down to the character the match HUD holds, and kills it if it is still
 * alive.
 */
#include "game/pickups/DeathCollider.h"

#include "engine/core/ComponentRegistry.h"
#include "engine/core/Contact.h"
#include "engine/core/GameObject.h"
#include "game/characters/PlayerCharacterEntity.h"
#include "game/session/MatchHud.h"

namespace game {

QUARRION_REGISTER_COMPONENT(DeathCollider)

void DeathCollider::OnTriggerEnter(const engine::Contact& contact) {
    if (engine::GameObject* other = contact.other.Get())
        Enter(*other);
}

void DeathCollider::Enter(engine::GameObject& entering) {
    if (!entering.CompareTag("Player"))
        return;
    MatchHud* hud = MatchHud::Current();
    PlayerCharacterEntity* mine = hud != nullptr ? hud->Character() : nullptr;
    // Compares the object itself, since the tag alone would also let other players' characters
    // through; isDead prevents a second death.
    if (mine == nullptr || &mine->GetGameObject() != &entering || mine->isDead)
        return;
    mine->CallDie(mine->OwnerID());
}

} // namespace game
