#pragma once
// The weapon the local player sees in their own hands: a copy of the model of the weapon in hand,
// carried by the view (the main camera) low on the right, where a first-person view shows it. The
// body's own weapon still fires the shots; this one is only seen.

#include "engine/core/Handle.h"

#include <glm/vec3.hpp>
#include <string>

namespace engine {
class GameObject;
}

namespace game {

class WeaponData;

class ViewWeapon {
public:
    static constexpr glm::vec3 kOffset{0.18f, -0.19f, 0.3f};

    // Shows the weapon's model in the view (nothing for a weapon without one, or without a camera).
    void Show(const WeaponData* weapon);
    void SetVisible(bool visible);
    void Clear();
    engine::GameObject* Model() const { return m_model.Get(); }

private:
    engine::Handle<engine::GameObject> m_model;
    std::string m_shown; // the template shown
};

} // namespace game
