/*
 * Describes the look of each kind of pick-up as plain numbers: a flat list of coloured boxes
 * around the item's origin, and a glow colour for its sparkle.
 */
#include "game/pickups/PickUpModels.h"

#include <initializer_list>

namespace game {
namespace {

// Appends ten floats in a fixed order: centre, full size, then colour with alpha. Readers of the
// list depend on that order and count.
void Box(std::vector<float>& out, glm::vec3 centre, glm::vec3 size, glm::vec4 colour) {
    for (float v :
         {centre.x, centre.y, centre.z, size.x, size.y, size.z, colour.r, colour.g, colour.b, colour.a})
        out.push_back(v);
}

} // namespace

std::vector<float> PickUpModels::Boxes(PickUpEntity::PickUpType type) {
    std::vector<float> boxes;
    switch (type) {
    case PickUpEntity::PickUpType::HEALTH: {
        const glm::vec4 white{0.95f, 0.95f, 0.93f, 1.0f};
        const glm::vec4 red{0.85f, 0.12f, 0.12f, 1.0f};
        Box(boxes, {0.0f, 0.0f, 0.0f}, {0.56f, 0.4f, 0.36f}, white);
        // Depth 0.38 against the body's 0.36 lets the cross stand out by 0.01 on both faces, so
        // the surfaces do not coincide and flicker.
        Box(boxes, {0.0f, 0.0f, 0.0f}, {0.36f, 0.12f, 0.38f}, red); // the cross, both faces
        Box(boxes, {0.0f, 0.0f, 0.0f}, {0.12f, 0.36f, 0.38f}, red);
        // Reaches from 0.20 to 0.26 in height, starting exactly at the top of the body (0.4 / 2).
        Box(boxes, {0.0f, 0.23f, 0.0f}, {0.2f, 0.06f, 0.1f}, white); // the handle
        break;
    }
    case PickUpEntity::PickUpType::ARMOR: {
        const glm::vec4 blue{0.2f, 0.38f, 0.72f, 1.0f};
        const glm::vec4 dark{0.12f, 0.2f, 0.4f, 1.0f};
        Box(boxes, {0.0f, 0.0f, 0.0f}, {0.5f, 0.56f, 0.2f}, blue);
        Box(boxes, {-0.17f, 0.34f, 0.0f}, {0.14f, 0.14f, 0.18f}, blue); // shoulder straps
        Box(boxes, {0.17f, 0.34f, 0.0f}, {0.14f, 0.14f, 0.18f}, blue);
        // Spans 0.09 to 0.13 in depth: sunk slightly into the vest, whose front is at 0.10, and
        // standing out by 0.03.
        Box(boxes, {0.0f, 0.05f, 0.11f}, {0.38f, 0.22f, 0.04f}, dark); // the plate
        break;
    }
    case PickUpEntity::PickUpType::AMMO: {
        const glm::vec4 olive{0.36f, 0.4f, 0.2f, 1.0f};
        const glm::vec4 brass{0.86f, 0.68f, 0.25f, 1.0f};
        Box(boxes, {0.0f, 0.0f, 0.0f}, {0.6f, 0.32f, 0.36f}, olive);
        Box(boxes, {0.0f, 0.17f, 0.0f}, {0.62f, 0.04f, 0.38f},
            glm::vec4(0.25f, 0.28f, 0.14f, 1.0f)); // the lid
        // Four cartridges at x = -0.18, -0.06, 0.06 and 0.18. Their lower end is 0.26 - 0.07 =
        // 0.19, the top of the lid, so they stand on it.
        for (int i = 0; i < 4; ++i)
            Box(boxes, {-0.18f + 0.12f * static_cast<float>(i), 0.26f, 0.0f}, {0.05f, 0.14f, 0.05f}, brass);
        break;
    }
    }
    return boxes;
}

glm::vec4 PickUpModels::Glow(PickUpEntity::PickUpType type) {
    switch (type) {
    case PickUpEntity::PickUpType::HEALTH:
        return {1.0f, 0.35f, 0.35f, 1.0f};
    case PickUpEntity::PickUpType::ARMOR:
        return {0.4f, 0.65f, 1.0f, 1.0f};
    case PickUpEntity::PickUpType::AMMO:
        return {1.0f, 0.85f, 0.35f, 1.0f};
    }
    return glm::vec4(1.0f);
}

} // namespace game
