// Sixteen rag-dolls of ten boxes (nine cone-twist and hinge joints each) dropped together onto an
// arena-sized floor of 50 x 50 blocks, built as chunk meshes the way the game builds its static
// world, in a running engine with its fixed step of 0.02 s. Prints the cost of a step while the
// dolls fall and settle, the game time until every one of them sleeps, and the cost of a step
// once they all do.
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/MeshCollider.h"
#include "engine/physics/PhysicsSystem.h"
#include "engine/physics/Ragdoll.h"
#include "engine/render/MeshData.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <glm/gtc/quaternion.hpp>
#include <glm/trigonometric.hpp>
#include <string>
#include <vector>

namespace {

using engine::GameObject;
using engine::Ragdoll;

// Drops a crowd of jointed dolls and times engine frames while they move and after they rest. Run
// builds a floor and the dolls, switches them to simulation with a push, then steps the engine
// until all report sleep or the limit is reached, and finally times a fixed number of further
// steps. It prints the figures and returns whether the dolls slept. The program does this on the
// block mesh and again on a single box, and its exit code combines both results.
constexpr int kArena = 50, kChunk = 16, kDolls = 16;
constexpr double kStep = 0.02;

// The floor's top faces, one mesh collider per 16 x 16 chunk. Returns the triangle count.
std::size_t BuildFloor() {
    std::size_t triangles = 0;
    // Four chunk starts per axis give 16 meshes, the last ones only 2 blocks wide. The whole floor
    // comes to 50 * 50 * 2 = 5000 triangles.
    for (int cx = 0; cx < kArena; cx += kChunk)
        for (int cz = 0; cz < kArena; cz += kChunk) {
            engine::MeshData mesh;
            auto& indices = mesh.submeshes[0];
            for (int x = cx; x < std::min(cx + kChunk, kArena); ++x)
                for (int z = cz; z < std::min(cz + kChunk, kArena); ++z) {
                    auto base = static_cast<std::uint32_t>(mesh.positions.size());
                    auto fx = static_cast<float>(x), fz = static_cast<float>(z);
                    mesh.positions.insert(
                        mesh.positions.end(),
                        {{fx, 1, fz}, {fx + 1, 1, fz}, {fx + 1, 1, fz + 1}, {fx, 1, fz + 1}});
                    // This order makes the triangles face up: for corners (0,1,0), (1,1,1),
                    // (1,1,0) the cross product of the edges points along +y. Taking the corners
                    // as 0, 1, 2 would turn them down.
                    indices.insert(indices.end(), {base, base + 2, base + 1, base, base + 3, base + 2});
                    triangles += 2;
                }
            GameObject& chunk = *engine::CreateGameObject("Chunk");
            chunk.AddComponent<engine::MeshCollider>().SetMesh(mesh);
        }
    return triangles;
}

// Creates a root object with ten part objects in a hierarchy below it, and hands their description
// to a Ragdoll on the root. The position is that of the root, which lies just below the feet; the
// hips sit 0.95 above it.
Ragdoll& BuildDoll(glm::vec3 position, float heading) {
    GameObject& root = *engine::CreateGameObject("Doll");
    root.GetTransform().SetPosition(position);
    root.GetTransform().SetRotation(glm::angleAxis(glm::radians(heading), glm::vec3(0, 1, 0)));
    std::vector<GameObject*> objects;
    std::vector<Ragdoll::Part> parts;
    // parent is an index into the parts added so far, or -1 for the root, so a part must be added
    // after its parent. The position is relative to that parent: ShinL ends up 0.95 - 0.02 - 0.45
    // = 0.48 above the root.
    auto add = [&](const char* name, int parent, glm::vec3 at, glm::vec3 center, glm::vec3 size, float mass,
                   Ragdoll::Joint joint) {
        engine::Transform* under =
            parent < 0 ? &root.GetTransform() : &objects[static_cast<std::size_t>(parent)]->GetTransform();
        GameObject& go = *engine::CreateGameObject(name, under);
        go.GetTransform().SetLocalPosition(at);
        go.SetLayer(engine::Layers::kBodyPart);
        objects.push_back(&go);
        Ragdoll::Part p;
        p.object = go.GetHandle();
        p.center = center;
        p.size = size;
        p.mass = mass;
        p.parent = parent;
        p.joint = joint;
        parts.push_back(p);
    };
    // The order of these calls fixes the indices used as parents: ArmL is 2, ArmR 4, ThighL 6 and
    // ThighR 8. Inserting a part in between means renumbering the ones that follow.
    add("Hips", -1, {0, 0.95f, 0}, {0, 0.3f, 0}, {0.4f, 0.6f, 0.25f}, 15.0f, {});
    add("Head", 0, {0, 0.62f, 0}, {0, 0.13f, 0}, {0.22f, 0.25f, 0.22f}, 4.0f, Ragdoll::Joint::Neck());
    add("ArmL", 0, {-0.29f, 0.58f, 0}, {0, -0.15f, 0}, {0.1f, 0.3f, 0.1f}, 2.0f, Ragdoll::Joint::Shoulder());
    add("ForearmL", 2, {0, -0.31f, 0}, {0, -0.14f, 0}, {0.09f, 0.28f, 0.09f}, 1.5f, Ragdoll::Joint::Elbow());
    add("ArmR", 0, {0.29f, 0.58f, 0}, {0, -0.15f, 0}, {0.1f, 0.3f, 0.1f}, 2.0f, Ragdoll::Joint::Shoulder());
    add("ForearmR", 4, {0, -0.31f, 0}, {0, -0.14f, 0}, {0.09f, 0.28f, 0.09f}, 1.5f, Ragdoll::Joint::Elbow());
    add("ThighL", 0, {-0.11f, -0.02f, 0}, {0, -0.22f, 0}, {0.14f, 0.42f, 0.14f}, 7.0f, Ragdoll::Joint::Hip());
    add("ShinL", 6, {0, -0.45f, 0}, {0, -0.23f, 0}, {0.12f, 0.42f, 0.12f}, 4.0f, Ragdoll::Joint::Knee());
    add("ThighR", 0, {0.11f, -0.02f, 0}, {0, -0.22f, 0}, {0.14f, 0.42f, 0.14f}, 7.0f, Ragdoll::Joint::Hip());
    add("ShinR", 8, {0, -0.45f, 0}, {0, -0.23f, 0}, {0.12f, 0.42f, 0.12f}, 4.0f, Ragdoll::Joint::Knee());
    Ragdoll& doll = root.AddComponent<Ragdoll>();
    doll.Setup(std::move(parts));
    return doll;
}

double Microseconds(std::chrono::steady_clock::duration d) {
    return std::chrono::duration<double, std::micro>(d).count();
}

// An empty list gives 0 and no division by zero, which matters when no awake step was timed.
double Mean(const std::vector<double>& v) {
    double sum = 0.0;
    for (double x : v)
        sum += x;
    return v.empty() ? 0.0 : sum / static_cast<double>(v.size());
}

// Takes a copy because nth_element reorders its input. With an even count the upper of the two
// middle values is returned: 3 for 1, 2, 3, 4.
double Median(std::vector<double> v) {
    if (v.empty())
        return 0.0;
    std::nth_element(v.begin(), v.begin() + static_cast<std::ptrdiff_t>(v.size() / 2), v.end());
    return v[v.size() / 2];
}

// One run in an engine of its own; false when some doll is still awake after 30 s.
bool Run(bool meshFloor) {
    engine::Engine engine;
    // Declared after the engine it is given, so it is destroyed first.
    engine::PhysicsSystem physics(engine);
    std::string floor;
    if (meshFloor) {
        floor = std::to_string(BuildFloor()) + "-triangle block floor";
    } else {
        GameObject& box = *engine::CreateGameObject("Floor");
        // The box is centred at half its height, so its top is at y = 1, level with the mesh
        // floor, and both runs drop the dolls from the same height.
        box.GetTransform().SetPosition({25, 0.5f, 25});
        box.AddComponent<engine::BoxCollider>().SetSize({50, 1, 50});
        floor = "single box floor";
    }
    std::vector<Ragdoll*> dolls;
    for (int i = 0; i < kDolls; ++i) {
        // A 4 x 4 crowd, 2.5 m apart in the middle of the arena, a metre above the floor.
        glm::vec3 at(19.0f + 2.5f * static_cast<float>(i % 4), 2.0f,
                     19.0f + 2.5f * static_cast<float>(i / 4));
        dolls.push_back(&BuildDoll(at, 37.0f * static_cast<float>(i)));
    }
    // This frame passes before the dolls are simulated and is left out of the timings.
    engine.Frame(kStep);
    for (std::size_t i = 0; i < dolls.size(); ++i) {
        dolls[i]->SetSimulated(true);
        // Directions are 23 degrees apart, from 0 to 345 for the 16 dolls, so the pushes go nearly
        // all the way round. The same angles in both runs keep them comparable.
        float a = glm::radians(23.0f * static_cast<float>(i));
        dolls[i]->Push({3.0f * std::cos(a), 1.0f, 3.0f * std::sin(a)}); // killed mid-run, every way
    }
    auto allAsleep = [&] {
        return std::all_of(dolls.begin(), dolls.end(), [](const Ragdoll* d) { return d->IsAsleep(); });
    };
    // Measures the whole engine frame by wall clock, not the physics alone.
    auto timedFrame = [&] {
        auto t0 = std::chrono::steady_clock::now();
        engine.Frame(kStep);
        return Microseconds(std::chrono::steady_clock::now() - t0);
    };
    std::vector<double> awake;
    // 30 / 0.02 = 1500 steps at most, so a doll that keeps moving cannot hold the program forever.
    const int maxSteps = static_cast<int>(30.0 / kStep);
    while (!allAsleep() && static_cast<int>(awake.size()) < maxSteps)
        awake.push_back(timedFrame());
    // Asked again because the loop can also end at the step limit, and the last permitted step may
    // have put the final doll to sleep.
    const bool slept = allAsleep();
    std::vector<double> asleep;
    // 250 steps are 5 s of game time.
    for (int i = 0; i < 250; ++i)
        asleep.push_back(timedFrame());
    // 50 steps of 0.02 s make one second; the minimum keeps the range valid if the dolls slept
    // sooner.
    std::vector<double> firstSecond(
        awake.begin(), awake.begin() + static_cast<std::ptrdiff_t>(std::min<std::size_t>(50, awake.size())));

    std::printf("%d rag-dolls x 10 boxes, %d joints, %s (%d x %d m); a step is %.0f ms of game time\n",
                kDolls, kDolls * 9, floor.c_str(), kArena, kArena, kStep * 1000.0);
    std::printf("  awake:  %.0f us a step over the first second (median %.0f), %.0f us until all sleep\n",
                Mean(firstSecond), Median(firstSecond), Mean(awake));
    // The game time follows from the number of awake steps: 200 of them would print 4.00 s.
    if (slept)
        std::printf("  every doll asleep after %.2f s of game time\n",
                    static_cast<double>(awake.size()) * kStep);
    else
        std::printf("  some doll still awake after %.0f s of game time\n",
                    static_cast<double>(awake.size()) * kStep);
    std::printf("  asleep: %.1f us a step (median %.1f)\n", Mean(asleep), Median(asleep));
    return slept;
}

} // namespace

int main() {
    bool slept = Run(true);
    // Run(false) stands first so that the box floor is measured even when the mesh run failed; the
    // other way round && would skip it.
    slept = Run(false) && slept;
    return slept ? 0 : 1;
}
