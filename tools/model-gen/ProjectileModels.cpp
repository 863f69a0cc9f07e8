/*
 * Turns a projectile request into a game object in two steps: first a model made of boxes, physics
 * values and an optional trail, then the JSON built from that model alone plus the request's name
 * and sound. Shapes are centred on the origin along z, with the nose towards +Z. The kind chosen
 * in the first step decides in the second whether physics components are written, so a new kind
 * needs a look at both.
 */
#include "tools/model-gen/ProjectileModels.h"

#include "tools/model-gen/JsonNumbers.h"
#include "tools/model-gen/Palette.h"
#include "tools/model-gen/TemplateJson.h"

#include <nlohmann/json.hpp>

namespace modelgen {

namespace {

// Matches parts of words in the id or the name, so "Lightning" counts as "Light". Only the two
// spellings passed in are found; "HEAVY" matches neither "heavy" nor "Heavy".
bool HasAny(const ModelRequest& request, const char* lower, const char* upper) {
    for (const std::string* text : {&request.id, &request.name})
        if (text->find(lower) != std::string::npos || text->find(upper) != std::string::npos)
            return true;
    return false;
}

// A path without a slash is returned whole; one that ends in a slash gives an empty string.
std::string LastComponent(const std::string& path) {
    const auto slash = path.find_last_of('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

BoxModel Bullet(const ModelRequest& request) {
    BoxModel b;
    // "sniper" is tested first in each choice below, so a request that says both sniper and light
    // gets the sniper's size.
    const bool sniper = HasAny(request, "sniper", "Sniper");
    const bool light = HasAny(request, "light", "Light");
    const float width = sniper ? 0.022f : light ? 0.016f : 0.018f;
    const float length = sniper ? 0.085f : light ? 0.05f : 0.065f;
    const glm::vec4 body = sniper ? glm::vec4(1.0f, 0.96f, 0.82f, 1.0f) : glm::vec4(1.0f, 0.86f, 0.45f, 1.0f);
    // The casing takes the rear 80% of the length and the tip the rest: at 0.05 it runs from
    // -0.025 to 0.015, and the tip on to 0.025.
    b.AddAlongZ(0, 0, width, width, -length * 0.5f, length * 0.3f, body);
    b.AddAlongZ(0, 0, width * 0.65f, width * 0.65f, length * 0.3f, length * 0.5f, Lighten(body, 0.5f));
    return b;
}

BoxModel Rocket(bool heavy) {
    BoxModel b;
    const float length = heavy ? 0.62f : 0.5f;
    const float d = heavy ? 0.1f : 0.08f;
    const float back = -length * 0.5f;
    // The nose steps of 0.05, 0.04 and 0.03 add up to this 0.12, so the tip ends exactly at half
    // the length. Change them together.
    const float noseStart = length * 0.5f - 0.12f;
    b.AddAlongZ(0, 0, d, d, back + 0.04f, noseStart, palette::kOlive);
    b.AddAlongZ(0, 0, d * 0.7f, d * 0.7f, back, back + 0.04f, palette::kBlackened); // nozzle
    b.AddAlongZ(0, 0, d * 0.45f, d * 0.45f, back - 0.005f, back, palette::kInk);
    // A nose of three steps, in red.
    b.AddAlongZ(0, 0, d * 0.9f, d * 0.9f, noseStart, noseStart + 0.05f, palette::kRed);
    b.AddAlongZ(0, 0, d * 0.65f, d * 0.65f, noseStart + 0.05f, noseStart + 0.09f, palette::kRed);
    b.AddAlongZ(0, 0, d * 0.35f, d * 0.35f, noseStart + 0.09f, noseStart + 0.12f,
                Lighten(palette::kRed, 0.2f));
    // The band is 0.004 wider than the body, so its faces stand clear of the body's instead of
    // lying in the same plane and flickering.
    b.AddAlongZ(0, 0, d + 0.004f, d + 0.004f, noseStart - 0.03f, noseStart - 0.015f,
                heavy ? palette::kGold : palette::kSteel);
    // Four fins at the tail.
    const float fin = d * 0.5f + 0.035f;
    // The offset is half the body plus half the fin's 0.07, so the fin's inner edge meets the
    // hull: with d = 0.08 it reaches from 0.04 to 0.11.
    b.Add({0, fin, back + 0.09f}, {0.006f, 0.07f, 0.1f}, palette::kGunmetal);
    b.Add({0, -fin, back + 0.09f}, {0.006f, 0.07f, 0.1f}, palette::kGunmetal);
    b.AddMirrored({fin, 0, back + 0.09f}, {0.07f, 0.006f, 0.1f}, palette::kGunmetal);
    if (heavy)
        b.AddAlongZ(0, 0, d + 0.004f, d + 0.004f, back + 0.2f, back + 0.23f, palette::kBlackened);
    return b;
}

// The F1 "pineapple": a ribbed body, the fuse on top, its lever down the side and the pin's ring.
BoxModel Grenade() {
    BoxModel b;
    const glm::vec4 body = Lighten(palette::kOlive, -0.15f);
    const glm::vec4 rib = palette::kOlive;
    b.Add({0, 0, 0}, {0.05f, 0.07f, 0.05f}, body);
    // The ribs are 0.058 wide on a body of 0.05, so they stand out by 0.004 on each side.
    for (const float y : {-0.022f, 0.0f, 0.022f})
        b.Add({0, y, 0}, {0.058f, 0.01f, 0.058f}, rib);
    b.Add({0, 0, 0}, {0.058f, 0.062f, 0.012f}, rib);
    b.Add({0, 0, 0}, {0.012f, 0.062f, 0.058f}, rib);
    b.Add({0, 0.044f, 0}, {0.022f, 0.018f, 0.022f}, palette::kSteel);
    b.Add({0, 0.056f, 0}, {0.03f, 0.008f, 0.03f}, palette::kGunmetal);
    b.Add({0, 0.03f, 0.031f}, {0.014f, 0.05f, 0.005f}, palette::kSteel);
    b.Add({0.02f, 0.056f, 0}, {0.004f, 0.004f, 0.022f}, palette::kGold);
    b.Add({0.02f, 0.07f, 0}, {0.004f, 0.004f, 0.022f}, palette::kGold);
    b.AddMirrored({0.02f, 0.063f, 0.009f}, {0.004f, 0.012f, 0.004f}, palette::kGold);
    return b;
}

} // namespace

// The type must match exactly, case included. Anything that is not a missile or grenade becomes a
// bullet with the default mass, radius and trigger flag, and `knownType` tells the caller whether
// that was asked for.
ProjectileModel BuildProjectileModel(const ModelRequest& request) {
    ProjectileModel m;
    if (request.type == "Missile") {
        m.kind = ProjectileKind::Rocket;
        m.mass = 1.0f;
        m.radius = 0.12f;
        m.boxes = Rocket(HasAny(request, "heavy", "Heavy"));
    } else if (request.type == "Grenade") {
        m.kind = ProjectileKind::Grenade;
        m.mass = 0.4f;
        m.radius = 0.08f;
        m.isTrigger = false; // a grenade bounces off what it hits
        m.boxes = Grenade();
    } else {
        m.knownType = request.type == "Bullet";
        m.boxes = Bullet(request);
    }
    const std::string effect = LastComponent(request.projectileEffect);
    // A named effect counts only if its last path part contains "Trail", and then it serves any
    // kind, bullets included. Otherwise rockets and grenades fall back to a default and bullets
    // fly without one.
    if (effect.find("Trail") != std::string::npos) {
        m.trailName = effect;
        m.trail = BuildEffect(effect);
    } else if (m.kind != ProjectileKind::Bullet) {
        m.trailName = m.kind == ProjectileKind::Rocket ? "SmokeTrail" : "GrenadeTrail";
        m.trail = DefaultTrail(m.kind == ProjectileKind::Rocket);
    }
    // This overrides whatever the effect was built with, for named and default trails alike.
    for (ParticleSpec& s : m.trail.systems) { // a trail runs from the moment the projectile flies
        s.playOnAwake = true;
        s.looping = true;
    }
    return m;
}

nlohmann::json ProjectileTemplate(const ModelRequest& request, const ProjectileModel& model) {
    nlohmann::json root = ObjectJson(LastComponent(request.name), kProjectileLayer);
    // A bullet's flight is its own sweep each step: it needs no body in the physics world. Rockets
    // and grenades keep theirs (a grenade bounces, a rocket goes off on its collider's contact).
    if (model.kind != ProjectileKind::Bullet) {
        // `Metres` serves here just as rounding to four places; the mass is not a length.
        AddComponent(root, "Rigidbody", {{"mass", Metres(model.mass)}, {"useGravity", false}});
        AddComponent(root, "SphereCollider",
                     {{"radius", Metres(model.radius)}, {"isTrigger", model.isTrigger}});
    }
    nlohmann::json audio{{"spatialBlend", 1.0}, {"playOnAwake", false}};
    // Without a sound the AudioSource is still added, but with no clip. With one it loops, though
    // it does not start by itself.
    if (!request.projectileSound.empty()) {
        audio["clip"] = request.projectileSound;
        audio["loop"] = true;
    }
    AddComponent(root, "AudioSource", std::move(audio));
    // The same radius goes into the collider above, so the two agree for rockets and grenades; for
    // a bullet this is the only one written.
    AddComponent(root, "ProjectileEntity", {{"radius", Metres(model.radius)}});
    AddChild(root, ModelJson("Model", model.boxes, {}));
    // The second test guards `front()`, which must not be called on an empty list.
    if (!model.trailName.empty() && !model.trail.systems.empty()) {
        // The trail object carries the first system; the others ride on it as children.
        const ParticleSpec& first = model.trail.systems.front();
        nlohmann::json trail = ObjectJson(model.trailName);
        SetTransform(trail, first.position, first.euler);
        AddComponent(trail, "ParticleSystem", ParticleFields(first));
        EffectSpec rest;
        for (std::size_t i = 1; i < model.trail.systems.size(); ++i) {
            ParticleSpec spec = model.trail.systems[i];
            // Child positions count from the trail object, which already sits at the first
            // system's position. With the first at z = -0.3 and this one at -0.5, the child gets
            // -0.2.
            spec.position -= first.position;
            rest.systems.push_back(std::move(spec));
        }
        AddParticleChildren(trail, rest);
        AddChild(root, std::move(trail));
    }
    return root;
}

} // namespace modelgen
