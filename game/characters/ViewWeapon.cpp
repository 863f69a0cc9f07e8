/*
 * Hangs a copy of a weapon's prefab on the main camera and remembers its name, so repeated Show
 * calls with the same weapon cost nothing. Show goes through Clear before it builds, so at most
 * one model is tracked.
 */
#include "game/characters/ViewWeapon.h"

#include "engine/core/GameObject.h"
#include "engine/core/Template.h"
#include "engine/render/Camera.h"
#include "engine/render/MeshRenderer.h"
#include "game/data/WeaponData.h"
#include "game/weapons/WeaponEntity.h"

namespace game {

void ViewWeapon::Clear() {
    if (engine::GameObject* model = m_model.Get())
        engine::Destroy(*model);
    m_model = {};
    m_shown.clear();
}

void ViewWeapon::Show(const WeaponData* weapon) {
    const std::string wanted = weapon != nullptr ? weapon->weaponPrefab.name : std::string();
    engine::Camera* camera = engine::Camera::Main();
    // The parent is compared too: when another camera becomes the main one, the model is rebuilt
    // under it.
    if (wanted == m_shown && m_model && camera != nullptr &&
        m_model->GetTransform().GetParent() == &camera->GetGameObject().GetTransform())
        return;
    // Clearing before the checks below means a missing prefab or a failed load leaves the hands
    // empty, not showing the previous weapon.
    Clear();
    if (wanted.empty() || camera == nullptr)
        return;
    auto source = engine::Template::Load(wanted);
    if (!source)
        return;
    auto model = engine::Instantiate(*source, &camera->GetGameObject().GetTransform());
    if (!model)
        return;
    // Only a picture: the body's weapon is the one that fires.
    for (WeaponEntity* entity : model->GetComponentsInChildren<WeaponEntity>(true))
        engine::Destroy(*entity);
    model->SetName("ViewWeapon");
    model->GetTransform().SetLocalPosition(kOffset);
    m_model = model;
    m_shown = wanted;
}

void ViewWeapon::SetVisible(bool visible) {
    if (engine::GameObject* model = m_model.Get())
        for (engine::MeshRenderer* renderer : model->GetComponentsInChildren<engine::MeshRenderer>(true))
            renderer->SetEnabled(visible);
}

} // namespace game
