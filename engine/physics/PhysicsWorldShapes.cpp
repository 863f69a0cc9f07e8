// PhysicsWorld: Bullet shapes built from a ColliderShape.
#include "engine/core/Log.h"
#include "engine/physics/PhysicsWorldImpl.h"

#include <BulletCollision/CollisionShapes/btBvhTriangleMeshShape.h>
#include <climits>

namespace engine {

using namespace physics_detail;

// Builds everything in locals and writes to c only after the last check has passed, so a refused
// shape leaves the collider record as it was.
bool PhysicsWorld::Impl::BuildShape(ColliderRec& c, const ColliderShape& s) {
    // Sizes use the absolute scale because a box or radius can't be negative. The mesh vertices
    // and the centre offset use the signed scale instead, so a mirrored object mirrors them.
    glm::vec3 sc = glm::abs(s.scale);
    if (!Finite(sc) || !Finite(s.center) || !Finite(s.size) || !Finite(s.radius) || !Finite(s.height)) {
        log::Warning(kChannel, "collider shape with non-finite values refused");
        return false;
    }
    std::unique_ptr<btCollisionShape> shape;
    std::vector<btScalar> verts;
    std::vector<int> idx;
    std::unique_ptr<btTriangleIndexVertexArray> iface;
    constexpr float kMin = 1e-4f;
    switch (s.type) {
    case ColliderShape::Type::Box: {
        // A flat or zero size is raised to 1e-4 per half axis. With the margin rule below, a
        // smallest half extent of 0.02 gives a margin of 0.01, while 1.0 gives 0.04.
        glm::vec3 half = glm::max(glm::abs(s.size) * sc * 0.5f, glm::vec3(kMin));
        auto box = std::make_unique<btBoxShape>(ToBt(half));
        // Keep the margin inside small boxes so rays hit the true faces.
        box->setMargin(std::min(0.04f, std::min({half.x, half.y, half.z}) * 0.5f));
        shape = std::move(box);
        break;
    }
    case ColliderShape::Type::Sphere: {
        float r = std::max(std::abs(s.radius) * std::max({sc.x, sc.y, sc.z}), kMin);
        shape = std::make_unique<btSphereShape>(r);
        break;
    }
    case ColliderShape::Type::Capsule: {
        float r = std::max(std::abs(s.radius) * std::max(sc.x, sc.z), kMin);
        float h = std::abs(s.height) * sc.y;
        // Bullet wants the distance between the cap centres, not the full height: height 2 and
        // radius 0.5 give 1. A capsule shorter than its two caps gets 0 and becomes a sphere.
        shape = std::make_unique<btCapsuleShape>(r, std::max(0.0f, h - 2.0f * r));
        break;
    }
    case ColliderShape::Type::Mesh: {
        // Bullet takes counts as int, so the limits keep the casts below from overflowing.
        if (s.vertices.size() >= static_cast<std::size_t>(INT_MAX / 3) ||
            s.indices.size() >= static_cast<std::size_t>(INT_MAX)) {
            log::Warning(kChannel, "mesh collider too large");
            return false;
        }
        verts.reserve(s.vertices.size() * 3);
        for (auto v : s.vertices) {
            if (!Finite(v)) {
                log::Warning(kChannel, "mesh collider with non-finite vertex refused");
                return false;
            }
            glm::vec3 p = v * s.scale;
            verts.insert(verts.end(), {p.x, p.y, p.z});
        }
        std::size_t n = s.vertices.size();
        std::size_t dropped = 0;
        // One or two indices left over at the end are ignored and not counted as dropped: 7
        // indices make two triangles.
        for (std::size_t i = 0; i + 2 < s.indices.size(); i += 3) {
            std::uint32_t a = s.indices[i], b = s.indices[i + 1], d = s.indices[i + 2];
            if (a >= n || b >= n || d >= n || a == b || b == d || a == d) {
                ++dropped;
                continue;
            }
            idx.insert(idx.end(), {static_cast<int>(a), static_cast<int>(b), static_cast<int>(d)});
        }
        if (dropped > 0)
            log::Warning(kChannel, "mesh collider: {} bad triangles dropped", dropped);
        if (idx.empty()) {
            log::Warning(kChannel, "mesh collider without triangles refused");
            return false;
        }
        // Bullet stores these pointers without copying the data, so neither vector may grow from
        // here on. Moving the vectors into c below keeps their buffers, and with them the
        // pointers, valid.
        iface = std::make_unique<btTriangleIndexVertexArray>(
            static_cast<int>(idx.size() / 3), idx.data(), static_cast<int>(3 * sizeof(int)),
            static_cast<int>(n), verts.data(), static_cast<int>(3 * sizeof(btScalar)));
        shape = std::make_unique<btBvhTriangleMeshShape>(iface.get(), true);
        break;
    }
    }
    c.desc = s;
    c.desc.vertices.clear(); // the shape keeps its own copy
    c.desc.indices.clear();
    c.offset = btTransform(btQuaternion::getIdentity(), ToBt(s.center * s.scale));
    // The shape is replaced before the mesh arrays and the interface, so an old mesh shape is gone
    // before the data it points to is freed.
    c.shape = std::move(shape);
    c.meshVertices = std::move(verts);
    c.meshIndices = std::move(idx);
    c.meshInterface = std::move(iface);
    return true;
}

} // namespace engine
