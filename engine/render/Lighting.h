#pragma once
// The light of a view: one directional light, ambient light, distance fog and the sky.

#include <glm/vec3.hpp>

namespace engine {

struct Lighting {
    glm::vec3 lightDirection{0.3f, -1.0f, 0.5f}; // the way the light travels (the light's forward)
    glm::vec3 lightColor{1.0f, 0.96f, 0.9f};
    float lightIntensity = 1.0f;
    glm::vec3 ambient{0.35f, 0.38f, 0.45f};

    bool fog = false;
    glm::vec3 fogColor{0.55f, 0.7f, 0.9f}; // usually the sky colour
    float fogStart = 40.0f;                // linear fog between these distances from the camera
    float fogEnd = 120.0f;

    // A gradient from skyHorizon (at and below the horizon) to skyZenith (straight up) behind the
    // geometry; off: the view's clear colour is the sky.
    bool sky = false;
    glm::vec3 skyHorizon{0.7f, 0.8f, 0.92f};
    glm::vec3 skyZenith{0.3f, 0.5f, 0.85f};
};

} // namespace engine
