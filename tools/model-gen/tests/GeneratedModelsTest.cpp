// The real catalogue's models as written: every named template exists and builds in the engine, weapons
// are held at the grip with the muzzle at the front, armour fits around its part, projectiles and
// effects follow their formats, skins are distinct square pictures, and runs repeat byte for byte.
#include "engine/audio/AudioSource.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Resources.h"
#include "engine/core/Template.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"
#include "engine/render/CharacterRig.h"
#include "engine/render/Image.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "tools/model-gen/ModelGenerator.h"
#include "tools/model-gen/tests/ModelTestSupport.h"

#include <algorithm>
#include <fstream>
#include <glm/geometric.hpp>
#include <glm/gtc/quaternion.hpp>
#include <gtest/gtest.h>
#include <map>
#include <set>
#include <sstream>

namespace modelgen {
namespace {

namespace fs = std::filesystem;
using test::DrawnBox;
using Part = engine::CharacterRig::Part;

// The tests share one generated tree, reached through Out, and check it from two sides: as JSON,
// where components, children and boxes are looked up directly, and through the engine, which loads
// and instantiates the templates. The records in the assets folder say which names to expect, and
// their type picks the permitted lengths, the body part or the collider values. Exact or minimum
// counts guard the loops, so that a test cannot pass by finding nothing to check. The last test
// runs the generator again itself and compares the two trees.
const fs::path& Out() {
    return test::GeneratedResources();
}

nlohmann::json Template(const std::string& name) {
    return test::ReadJsonFile(Out() / (name + ".json"));
}

// A document that is not an object, a missing key and a value that is not a string all give "",
// which Records takes as a reason to skip the file. The contains check has to come before
// doc[key], because a const json object may not be indexed with a key it lacks.
std::string StringField(const fs::path& record, const char* key) {
    const nlohmann::json doc = test::ReadJsonFile(record);
    return doc.is_object() && doc.contains(key) && doc[key].is_string() ? doc[key].get<std::string>() : "";
}

// Records of one Data folder: (record path, the field naming its output).
std::vector<std::pair<fs::path, std::string>> Records(const char* folder, const char* field) {
    std::vector<std::pair<fs::path, std::string>> out;
    for (const auto& entry : fs::directory_iterator(test::AssetsResources() / "Data" / folder))
        if (entry.path().extension() == ".json")
            if (auto name = StringField(entry.path(), field); !name.empty())
                out.emplace_back(entry.path(), name);
    // Directory order is unspecified; sorting the pairs orders them by record path, so failures
    // are reported in the same order on each run.
    std::sort(out.begin(), out.end());
    return out;
}

// The start value lies far outside any model, so the first box replaces it on all three axes. An
// empty list would return 1e9, which is why callers assert that there are boxes first. Max works
// the same way from -1e9.
glm::vec3 Min(const std::vector<DrawnBox>& boxes) {
    glm::vec3 m(1e9f);
    for (const auto& b : boxes)
        m = glm::min(m, b.min);
    return m;
}

glm::vec3 Max(const std::vector<DrawnBox>& boxes) {
    glm::vec3 m(-1e9f);
    for (const auto& b : boxes)
        m = glm::max(m, b.max);
    return m;
}

// Builds templates in a headless engine that knows the engine's components; the game's own
// components (written elsewhere) are the only ones allowed to be unknown here.
class TemplateBuild : public ::testing::Test {
protected:
    void SetUp() override {
        auto& registry = engine::ComponentRegistry::Instance();
        registry.Register<engine::MeshRenderer>("MeshRenderer");
        registry.Register<engine::ParticleSystem>("ParticleSystem");
        registry.Register<engine::Rigidbody>("Rigidbody");
        registry.Register<engine::SphereCollider>("SphereCollider");
        registry.Register<engine::AudioSource>("AudioSource");
        // The generated tree is the only root, so a template that is found only in the assets
        // folder does not load here.
        m_engine.GetResources().SetRoots({Out()});
        // Messages of Warning level and above are collected instead of failing at once, since they
        // arrive in the middle of engine calls; a test that cares checks m_problems at its end.
        engine::log::SetSink([this](engine::log::Level level, std::string_view, std::string_view line) {
            if (level < engine::log::Level::Warning)
                return;
            const std::string text(line);
            if (text.find("unknown component type 'WeaponEntity'") == std::string::npos &&
                text.find("unknown component type 'ProjectileEntity'") == std::string::npos)
                m_problems.push_back(text);
        });
    }
    // The sink holds a pointer to this fixture, so it must go before the fixture does. Members are
    // destroyed in reverse order, m_problems before m_engine, and a warning logged while the
    // engine shuts down would otherwise be pushed into a dead vector.
    void TearDown() override { engine::log::SetSink({}); }

    engine::Engine m_engine;
    std::vector<std::string> m_problems;
};

TEST_F(TemplateBuild, EveryTemplateARecordNamesIsGeneratedAndBuilds) {
    const auto names = test::NamesInRecords("Prefabs/");
    // Guards the loop below: with no names found, the test would pass without building anything.
    ASSERT_GE(names.size(), 50u);
    int drawn = 0, systems = 0;
    for (const auto& name : names) {
        SCOPED_TRACE(name);
        ASSERT_TRUE(fs::is_regular_file(Out() / (name + ".json")));
        const auto source = engine::Template::Load(name);
        ASSERT_TRUE(source && source->IsValid());
        const engine::Handle<engine::GameObject> root = engine::Instantiate(*source);
        ASSERT_TRUE(root);
        for (const auto* renderer : root->GetComponentsInChildren<engine::MeshRenderer>()) {
            ASSERT_NE(renderer->GetMeshData(), nullptr);
            EXPECT_FALSE(renderer->GetMeshData()->Empty()) << "every Boxes list builds a mesh";
            ++drawn;
        }
        systems += static_cast<int>(root->GetComponentsInChildren<engine::ParticleSystem>().size());
        // Each instance is destroyed and flushed before the next name is built, so that objects do
        // not pile up over the whole catalogue.
        engine::Destroy(*root);
        m_engine.FlushDestroyed();
    }
    // The inner loops also pass for a template without renderers or particle systems, so the
    // totals make sure that meshes and systems were really built.
    EXPECT_GE(drawn, 40);
    EXPECT_GE(systems, 30);
    // front() is evaluated only when the expectation fails, and then the list has at least one
    // entry.
    EXPECT_TRUE(m_problems.empty()) << m_problems.front();
}

// The game turns an explosion's +Z out of the surface it went off on: in the open (up) and on a
// wall (sideways), the flash, fire and smoke stand off the surface and the sparks, debris and dust
// fly out of it.
TEST_F(TemplateBuild, AnExplosionStandsOffItsSurfaceAndThrowsOutOfIt) {
    const glm::vec3 up(0.0f, 1.0f, 0.0f), wall(1.0f, 0.0f, 0.0f);
    for (const char* name : {"Prefabs/Effects/Explosion", "Prefabs/Effects/ExplosionLarge"})
        for (const glm::vec3& normal : {up, wall}) {
            SCOPED_TRACE(std::string(name) + (normal == up ? " in the open" : " on a wall"));
            const auto source = engine::Template::Load(name);
            ASSERT_TRUE(source && source->IsValid());
            const engine::Handle<engine::GameObject> root = engine::Instantiate(*source);
            ASSERT_TRUE(root);
            // Turns the root so that its +Z points along the normal. The second vector must not be
            // parallel to the first, or no sideways axis can be formed from the two; so for the
            // upward normal +Z takes the place of up.
            root->GetTransform().SetRotation(
                glm::quatLookAtLH(normal, normal == up ? glm::vec3(0.0f, 0.0f, 1.0f) : up));
            std::set<std::string> thrown;
            for (engine::ParticleSystem* system : root->GetComponentsInChildren<engine::ParticleSystem>()) {
                const std::string part = system->GetGameObject().GetName();
                SCOPED_TRACE(part);
                // The root is turned but not moved, so the dot product is the system's distance
                // from the surface along the normal. For the wall, normal (1, 0, 0), it is simply
                // the x coordinate.
                const float out = glm::dot(system->GetTransform().Position(), normal);
                if (part == "Flash" || part == "Fireball" || part == "Smoke") {
                    EXPECT_GE(out, 0.5f) << "centred off the surface";
                }
                if (part != "Sparks" && part != "Debris" && part != "Dust")
                    continue;
                // These systems do not play on awake, so without Play the simulation step would
                // have no particles to look at.
                system->Play();
                // The step is long enough for the first particles to appear and short enough to
                // leave their starting velocity almost intact: at 9.81 m/s² gravity adds about 0.2
                // m/s in 0.02 s, inside the 0.25 tolerated below.
                system->Simulate(0.02f);
                ASSERT_GT(system->ParticleCount(), 0u);
                for (const auto& particle : system->Particles()) {
                    // A system that simulates in its own space stores velocities in that space.
                    // They are rotated into the world before being compared with the normal, which
                    // is a world direction.
                    const glm::vec3 velocity = system->SimulatesInWorld()
                                                   ? particle.velocity
                                                   : system->GetTransform().Rotation() * particle.velocity;
                    // Gravity has had 0.02 s to bend the ones thrown along the ground.
                    EXPECT_GT(glm::dot(velocity, normal), -0.25f) << "out of the surface, not into it";
                }
                thrown.insert(part);
            }
            // Parts are checked only if they are present, so a missing or renamed one would go
            // unnoticed without this count.
            EXPECT_EQ(thrown.size(), 3u) << "sparks, debris and dust";
            engine::Destroy(*root);
            m_engine.FlushDestroyed();
        }
}

TEST(GeneratedWeapons, HeldAtTheGripWithTheMuzzleAtTheFront) {
    // Plausible lengths (m) by type for a 1.8 m character.
    const std::map<std::string, std::pair<float, float>> lengths{{"Melee", {0.2f, 1.1f}},
                                                                 {"Pistols", {0.15f, 0.32f}},
                                                                 {"AssaultRifle", {0.8f, 1.0f}},
                                                                 {"SniperRifle", {1.05f, 1.4f}},
                                                                 {"RocketLauncher", {0.9f, 1.3f}}};
    const auto records = Records("Weapon", "weaponPrefab");
    ASSERT_EQ(records.size(), 20u);
    std::set<std::string> looks;
    for (const auto& [record, name] : records) {
        SCOPED_TRACE(name);
        const nlohmann::json doc = Template(name);
        EXPECT_EQ(doc.value("name", ""), StringField(record, "id"));
        const nlohmann::json* entity = test::FindComponent(doc, "WeaponEntity");
        ASSERT_NE(entity, nullptr);
        // WeaponEntity refers to its children by name, so these strings must match the names of
        // the two children looked up next.
        EXPECT_EQ(entity->value("muzzleTransform", ""), "Muzzle");
        EXPECT_EQ(entity->value("model", ""), "Model");
        const nlohmann::json* model = test::FindChild(doc, "Model");
        const nlohmann::json* muzzleObject = test::FindChild(doc, "Muzzle");
        ASSERT_TRUE(model && muzzleObject);
        EXPECT_FALSE(muzzleObject->contains("components")) << "the muzzle is an empty object";
        ASSERT_NE(test::FindComponent(*model, "MeshRenderer"), nullptr) << "one mesh for the visible model";

        // Works on a copy without Model's own transform, so the boxes are measured from the grip
        // at the origin. The transforms of tilted parts further down stay in place. The original
        // is kept whole for the comparison of looks at the end.
        nlohmann::json modelOnly = *model;
        modelOnly.erase("transform");
        const auto boxes = test::CollectBoxes(modelOnly);
        ASSERT_FALSE(boxes.empty());
        const glm::vec3 low = Min(boxes), high = Max(boxes);
        // at() throws for a type that is not in the table, so a new weapon type needs an entry
        // with its lengths before this test can pass.
        const auto [shortest, longest] = lengths.at(StringField(record, "type"));
        EXPECT_GE(high.z - low.z, shortest);
        EXPECT_LE(high.z - low.z, longest);
        EXPECT_LT(low.z, -0.01f) << "the grip (origin) is inside the model, not at its end";
        EXPECT_GT(high.z, 0.1f);
        // The larger reach to either side of the grip, not the full width: a model from x -0.03 to
        // 0.05 gives 0.05.
        EXPECT_LT(std::max(high.x, -low.x), 0.12f) << "a weapon is narrow";

        // The muzzle sits at the very front, on a box that ends there (the bore, the blade's tip).
        const glm::vec3 muzzle = test::LocalPosition(*muzzleObject);
        EXPECT_NEAR(muzzle.z, high.z, 0.005f);
        // Both corners start inside out, so the first box that ends at the front sets them. If no
        // box does, the low corner stays above the high one and the check after the loop fails.
        glm::vec2 frontLow(1e9f), frontHigh(-1e9f); // the face of the boxes that end at the front
        // Joins the x and y extents of each box whose front lies within 5 mm of the muzzle. With
        // the muzzle at z 0.500, a box ending at 0.497 counts and one ending at 0.490 does not.
        for (const DrawnBox& b : boxes)
            if (std::abs(b.max.z - muzzle.z) < 0.005f) {
                frontLow = glm::min(frontLow, glm::vec2(b.min));
                frontHigh = glm::max(frontHigh, glm::vec2(b.max));
            }
        EXPECT_TRUE(glm::all(glm::greaterThanEqual(glm::vec2(muzzle), frontLow - 1e-4f)) &&
                    glm::all(glm::lessThanEqual(glm::vec2(muzzle), frontHigh + 1e-4f)))
            << "muzzle " << muzzle.x << "," << muzzle.y << "," << muzzle.z << " is off the front face";
        // insert reports false when the same JSON text is already in the set, so two weapons need
        // to differ in at least one box, colour or angle.
        EXPECT_TRUE(looks.insert((*model).dump()).second) << "each weapon looks like no other";
    }
}

// Each part's own box as the rig draws it (the lower legs without their shoes).
engine::Bounds DrawnBody(Part part) {
    // The engine exists before the rig's objects are created and ends with this function, and the
    // rig with it. The bounds are therefore returned by value and nothing points into the mesh
    // afterwards.
    engine::Engine local;
    engine::GameObject& root = *engine::CreateGameObject("Rig");
    const engine::CharacterRig& rig = engine::CharacterRig::Build(root);
    const engine::MeshData& data =
        *rig.GetPart(part)->GetGameObject().GetComponent<engine::MeshRenderer>()->GetMeshData();
    engine::Bounds b;
    // Only the first submesh is measured, which is what leaves the shoes out. Shared vertices are
    // visited more than once, which does not change the box.
    for (const std::uint32_t i : data.submeshes.front()) {
        // The first vertex starts a box of zero size. Growing a default box instead could draw in
        // a point that is not part of the mesh.
        if (b.valid)
            b.Encapsulate(data.positions[i]);
        else
            b = engine::Bounds::FromMinMax(data.positions[i], data.positions[i]);
    }
    return b;
}

TEST(GeneratedArmor, FitsAroundItsPartWithoutFloatingAway) {
    // Hands and legs are measured on the left limb only; the mirror check further down is what
    // makes the same model fit the right one.
    const std::map<std::string, Part> parts{{"Head", Part::Head},
                                            {"Torso", Part::Spine},
                                            {"Hand", Part::LeftLowerArm},
                                            {"Leg", Part::LeftLowerLeg}};
    // Measured once per part before the loop, because each call to DrawnBody builds a whole engine
    // and rig.
    std::map<Part, engine::Bounds> bodies;
    for (const auto& [type, part] : parts)
        bodies[part] = DrawnBody(part);
    const auto manifest = test::ReadJsonFile(Out() / "Prefabs/ModelGen.json");
    const auto records = Records("Armor", "model");
    ASSERT_EQ(records.size(), 16u);
    for (const auto& [record, name] : records) {
        SCOPED_TRACE(name);
        const std::string type = StringField(record, "type");
        // Checked before at(), so that an unknown type fails with the record's name in the trace
        // instead of throwing.
        ASSERT_EQ(parts.count(type), 1u);
        const Part part = parts.at(type);
        // Two different boxes are in play: near is the part's nominal box and limits how far
        // armour may reach, while body is the drawn mesh that the armour has to enclose.
        const engine::Bounds near = engine::CharacterRig::PartBox(part);
        const engine::Bounds& body = bodies.at(part);
        const auto boxes = test::CollectBoxes(Template(name));
        ASSERT_GE(boxes.size(), 3u);

        for (const DrawnBox& b : boxes) {
            // Within a hand's breadth of the part, and touching the space just around it.
            EXPECT_TRUE(glm::all(glm::greaterThanEqual(b.min, near.min - 0.12f)) &&
                        glm::all(glm::lessThanEqual(b.max, near.max + 0.12f)));
            // The check above limits how far a box may reach; this one makes it start near the
            // part. If near ends at x 0.10, a box from 0.14 to 0.20 passes both, while one from
            // 0.16 to 0.20 passes the first and fails here.
            EXPECT_TRUE(glm::all(glm::lessThanEqual(b.min, near.max + 0.05f)) &&
                        glm::all(glm::greaterThanEqual(b.max, near.min - 0.05f)))
                << "a box floats off at " << b.center.x << "," << b.center.y << "," << b.center.z;
        }
        // At least one piece goes right round the part's body, just larger than it.
        const bool wraps = std::any_of(boxes.begin(), boxes.end(), [&](const DrawnBox& b) {
            // Each gap is positive where the armour lies outside the body and negative where the
            // body pokes through.
            const float gapX0 = body.min.x - b.min.x, gapX1 = b.max.x - body.max.x;
            const float gapZ0 = body.min.z - b.min.z, gapZ1 = b.max.z - body.max.z;
            // All four sides must clear the body by at least 4 mm and by no more than 4 cm. Gaps
            // of 0.01, 0.01, 0.02 and 0.03 pass; changing one to 0.002 fails. In height an overlap
            // is enough, so a band round part of the limb counts.
            return std::min({gapX0, gapX1, gapZ0, gapZ1}) >= 0.004f &&
                   std::max({gapX0, gapX1, gapZ0, gapZ1}) <= 0.04f && b.max.y > body.min.y &&
                   b.min.y < body.max.y;
        });
        EXPECT_TRUE(wraps);
        if (type == "Hand" || type == "Leg") { // one model for the left and the right limb
            for (const DrawnBox& b : boxes) {
                // For a box centred at x 0.03 this looks for one at -0.03 with the same y, z, size
                // and colour. A box centred at x 0 is its own mirror image and passes.
                const bool mirrored = std::any_of(boxes.begin(), boxes.end(), [&](const DrawnBox& o) {
                    return glm::all(glm::lessThan(
                               glm::abs(o.center - glm::vec3(-b.center.x, b.center.y, b.center.z)),
                               glm::vec3(1e-4f))) &&
                           o.size == b.size && o.color == b.color;
                });
                EXPECT_TRUE(mirrored) << "no mirror image of the box at x " << b.center.x;
            }
        }
        // The manifest keeps its templates in a list, so the entry is searched for by its name
        // field.
        const auto entry = std::find_if(manifest["templates"].begin(), manifest["templates"].end(),
                                        [&](const nlohmann::json& e) { return e["name"] == name; });
        ASSERT_NE(entry, manifest["templates"].end());
        EXPECT_EQ((*entry)["parts"][0], std::string(engine::CharacterRig::PartName(part)))
            << "the manifest says where";
    }
}

TEST(GeneratedProjectiles, CarryTheirRadiusSoundAModelTheirTrailAndABodyUnlessBullets) {
    struct Expected {
        float mass, radius;
        bool trigger, trail, body;
    };
    // The mass and trigger given for Bullet are never compared, because those checks run only for
    // types with a body; its radius is still checked against ProjectileEntity and the model's
    // size.
    const std::map<std::string, Expected> byType{{"Bullet", {0.05f, 0.05f, true, false, false}},
                                                 {"Missile", {1.0f, 0.12f, true, true, true}},
                                                 {"Grenade", {0.4f, 0.08f, false, true, true}}};
    const auto records = Records("Projectile", "model");
    ASSERT_EQ(records.size(), 6u);
    for (const auto& [record, name] : records) {
        SCOPED_TRACE(name);
        const Expected& want = byType.at(StringField(record, "type"));
        const nlohmann::json doc = Template(name);
        // The root is named after the last segment of the template's path, whereas a weapon's root
        // takes the record's id.
        EXPECT_EQ(doc.value("name", ""), name.substr(name.find_last_of('/') + 1));
        EXPECT_EQ(doc.value("layer", 0), 10);
        const nlohmann::json* body = test::FindComponent(doc, "Rigidbody");
        const nlohmann::json* sphere = test::FindComponent(doc, "SphereCollider");
        if (want.body) {
            ASSERT_TRUE(body && sphere);
            EXPECT_FLOAT_EQ(body->value("mass", 0.0f), want.mass);
            EXPECT_FALSE(body->value("useGravity", true));
            EXPECT_FLOAT_EQ(sphere->value("radius", 0.0f), want.radius);
            // The fallback is the opposite of the wanted value, so a missing isTrigger fails
            // instead of passing by luck. useGravity above is read in the same way.
            EXPECT_EQ(sphere->value("isTrigger", !want.trigger), want.trigger);
        } else {
            EXPECT_FALSE(body || sphere) << "a bullet flies by its own sweeps, without a body";
        }
        EXPECT_NE(test::FindComponent(doc, "AudioSource"), nullptr);
        const nlohmann::json* entity = test::FindComponent(doc, "ProjectileEntity");
        ASSERT_NE(entity, nullptr);
        EXPECT_FLOAT_EQ(entity->value("radius", 0.0f), want.radius) << "the radius its sweeps use";
        const nlohmann::json* model = test::FindChild(doc, "Model");
        ASSERT_NE(model, nullptr);
        const auto boxes = test::CollectBoxes(*model);
        ASSERT_FALSE(boxes.empty());
        const glm::vec3 extent = Max(boxes) - Min(boxes);
        // The longest side may be six radii: 0.30 m for a bullet, 0.72 m for a missile and 0.48 m
        // for a grenade.
        EXPECT_LE(std::max({extent.x, extent.y, extent.z}), want.radius * 6.0f)
            << "the model suits its collider";

        const nlohmann::json* trail = nullptr;
        // child must stay a reference, because trail keeps the address of the element inside doc
        // after the loop.
        for (const auto& child : doc.at("children"))
            if (child.value("name", "").find("Trail") != std::string::npos)
                trail = &child;
        // Works both ways: missiles and grenades need a trail, and a bullet must not have one.
        ASSERT_EQ(trail != nullptr, want.trail);
        if (trail != nullptr) {
            const nlohmann::json* system = test::FindComponent(*trail, "ParticleSystem");
            ASSERT_NE(system, nullptr);
            EXPECT_TRUE(system->value("looping", false));
            // A trail starts by itself with its projectile, unlike the stand-alone effects, which
            // must not play on awake.
            EXPECT_TRUE(system->value("playOnAwake", false));
            EXPECT_EQ(system->value("simulationSpace", 0), 1)
                << "smoke stays in the air behind the projectile";
            EXPECT_GT(system->value("emissionRate", 0.0f), 0.0f);
        }
    }
}

TEST(GeneratedEffects, EveryEffectPlaysParticlesThatReadWell) {
    std::vector<std::string> names = test::NamesInRecords("Prefabs/Effects/");
    // These two are generated even when no record names them, so the scan of the records cannot be
    // relied on to find them.
    names.push_back("Prefabs/Effects/HitEffect");
    names.push_back("Prefabs/Effects/WaterSplash");
    ASSERT_GE(names.size(), 14u);
    for (const auto& name : names) {
        SCOPED_TRACE(name);
        const nlohmann::json doc = Template(name);
        std::vector<const nlohmann::json*> systems;
        ASSERT_TRUE(doc.contains("children"));
        for (const auto& child : doc.at("children"))
            if (const auto* s = test::FindComponent(child, "ParticleSystem"))
                systems.push_back(s);
        ASSERT_FALSE(systems.empty());
        for (const nlohmann::json* s : systems) {
            // Adds the steady rate and the size of each burst, the second number of its entry. A
            // system with rate 0 and one burst of 12 gives 12 and passes; one with neither gives 0
            // and fails.
            float emitted = s->value("emissionRate", 0.0f);
            for (const auto& burst : s->at("bursts"))
                emitted += burst[1].get<float>();
            EXPECT_GT(emitted, 0.0f) << "every system emits";
            EXPECT_GT(s->at("startLifetime")[0].get<float>(), 0.0f);
            // The lifetime is a pair of shortest and longest, which may be equal but not reversed.
            EXPECT_LE(s->at("startLifetime")[0].get<float>(), s->at("startLifetime")[1].get<float>());
            EXPECT_GE(s->value("maxParticles", 0), 4);
            EXPECT_FALSE(s->value("playOnAwake", true)) << "the game plays an effect when it takes it";
        }
        const auto any = [&](auto&& predicate) {
            return std::any_of(systems.begin(), systems.end(), predicate);
        };
        if (name.find("MuzzleFlash") != std::string::npos) {
            // One matching system is enough, so a flash may also have slower parts such as smoke.
            // The fallbacks for blend, duration and looping are values that fail, so each field
            // has to be written out.
            EXPECT_TRUE(any([](const nlohmann::json* s) {
                return s->value("blend", 0) == 1 && s->value("duration", 1.0f) <= 0.1f &&
                       !s->value("looping", true);
            })) << "a quick additive burst";
        }
        if (name.find("Tracer") != std::string::npos) {
            EXPECT_TRUE(any([](const nlohmann::json* s) {
                return s->value("renderMode", 0) == 1 && s->value("simulationSpace", 0) == 1 &&
                       s->value("looping", false);
            })) << "a stretched streak left in the world while the bullet flies";
        }
        if (name.find("Explosion") != std::string::npos) {
            EXPECT_GE(systems.size(), 4u) << "flash, fire, smoke, debris";
        }
    }
}

TEST(GeneratedSkins, SquareLightAndDistinct) {
    std::vector<std::string> names;
    // The second argument serves only as a filter here: a record is taken if it has a text field
    // SkinCategory. The picture names come from its skinsList, since one record names several.
    for (const auto& [record, unused] : Records("SkinCategory", "SkinCategory")) {
        const nlohmann::json category = test::ReadJsonFile(record);
        for (const auto& entry : category.at("skinsList"))
            names.push_back(entry.get<std::string>());
    }
    ASSERT_EQ(names.size(), 13u);
    // Maps the pixel bytes to the first skin that has them, so a failed emplace can name the
    // earlier twin.
    std::map<std::vector<std::uint8_t>, std::string> seen;
    for (const auto& name : names) {
        SCOPED_TRACE(name);
        const auto image = engine::Image::Load(Out() / (name + ".png"));
        ASSERT_TRUE(image);
        EXPECT_EQ(image->Width(), image->Height());
        EXPECT_TRUE(image->Width() == 64 || image->Width() == 128);
        // low and high start at the opposite ends of the 0 to 1 range, so the first pixel replaces
        // both.
        double sum = 0.0, low = 1.0, high = 0.0;
        for (int y = 0; y < image->Height(); ++y)
            for (int x = 0; x < image->Width(); ++x) {
                const glm::u8vec4 p = image->At(x, y);
                EXPECT_EQ(p.a, 255);
                // The weights add up to 1, so white gives 1.0 and pure green 0.59. The mean must
                // exceed 0.6, so a picture of pure green would be too dark.
                const double luma = (0.3 * p.r + 0.59 * p.g + 0.11 * p.b) / 255.0;
                sum += luma;
                low = std::min(low, luma);
                high = std::max(high, luma);
            }
        EXPECT_GT(sum / (image->Width() * image->Height()), 0.6)
            << "light, so the part's colour shows through";
        EXPECT_GT(high - low, 0.05) << "a pattern, not a flat colour";
        const auto [it, fresh] = seen.emplace(image->Pixels(), name);
        EXPECT_TRUE(fresh) << "looks exactly like " << it->second;
    }
}

// Reads a tree into a map from relative path to content. Relative paths with forward slashes let
// trees in different folders be compared, and binary mode keeps line ends from being translated on
// the way in.
std::map<std::string, std::string> Files(const fs::path& root) {
    std::map<std::string, std::string> out;
    for (const auto& entry : fs::recursive_directory_iterator(root))
        if (entry.is_regular_file()) {
            std::ifstream in(entry.path(), std::ios::binary);
            std::stringstream bytes;
            bytes << in.rdbuf();
            out[fs::relative(entry.path(), root).generic_string()] = bytes.str();
        }
    return out;
}

TEST(GeneratedFiles, RepeatRunsGiveTheSameBytesAndTheManifestListsThemAll) {
    const fs::path again = test::ScratchFolder("again");
    std::vector<std::string> warnings;
    std::string error;
    ASSERT_TRUE(GenerateModels(test::AssetsResources(), again, warnings, error)) << error;
    const auto first = Files(Out()), second = Files(again);
    // Comparing the maps covers the set of files as well as their bytes, so an extra or missing
    // file fails too.
    EXPECT_EQ(first, second);

    std::set<std::string> listed;
    const auto manifest = test::ReadJsonFile(Out() / "Prefabs/ModelGen.json");
    // The manifest gives names without an extension: templates are .json files and textures .png
    // files.
    for (const auto& entry : manifest["templates"])
        listed.insert(entry["name"].get<std::string>() + ".json");
    for (const auto& entry : manifest["textures"])
        listed.insert(entry["name"].get<std::string>() + ".png");
    // The manifest is itself a file in the tree, so it is added by hand to match the files found
    // there.
    listed.insert("Prefabs/ModelGen.json");
    std::set<std::string> written;
    for (const auto& [path, bytes] : first)
        written.insert(path);
    // Equality catches both a file the manifest does not mention and an entry without a file.
    EXPECT_EQ(listed, written);
}

} // namespace
} // namespace modelgen
