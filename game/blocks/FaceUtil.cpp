/*
 * Fills three constant face tables, each built on the first call of its getter and then shared by
 * reference. The cube and water tables come from one helper that differs only in the height of the
 * top quad; the plant table is written out separately.
 */
#include "game/blocks/FaceUtil.h"

namespace game {

namespace {

using Side = FaceEntity::BlockSide;

FaceEntity Face(Side side, glm::vec3 corner, glm::vec3 up, glm::vec3 right, bool flip, glm::vec3 normal,
                Rect uv) {
    FaceEntity face;
    face.side = side;
    face.corner = corner;
    face.up = up;
    face.right = right;
    face.flip = flip;
    face.transparent = normal;
    face.uv = uv;
    return face;
}

// Each rectangle is one quarter of the atlas, with y counted from the bottom: sides lower right,
// bottom lower left, top upper right.
constexpr Rect kSideUV{0.5f, 0.0f, 0.5f, 0.5f};
constexpr Rect kBottomUV{0.0f, 0.0f, 0.5f, 0.5f};
constexpr Rect kTopUV{0.5f, 0.5f, 0.5f, 0.5f};

// Flip is set where up x right equals the normal. LEFT has Y x Z = +X against a normal of -X, so
// it stays unflipped; RIGHT has the same edges and normal +X, so it is flipped.
std::array<FaceEntity, 6> CubeFaces(float topCornerY) {
    const glm::vec3 X{1, 0, 0}, Y{0, 1, 0}, Z{0, 0, 1};
    return {
        Face(Side::LEFT, {-0.5f, -0.5f, -0.5f}, Y, Z, false, -X, kSideUV),
        Face(Side::RIGHT, {0.5f, -0.5f, -0.5f}, Y, Z, true, X, kSideUV),
        Face(Side::BACK, {-0.5f, -0.5f, -0.5f}, Y, X, true, -Z, kSideUV),
        Face(Side::FRONT, {-0.5f, -0.5f, 0.5f}, Y, X, false, Z, kSideUV),
        Face(Side::BOTTOM, {-0.5f, -0.5f, -0.5f}, Z, X, false, -Y, kBottomUV),
        Face(Side::TOP, {-0.5f, topCornerY, -0.5f}, Z, X, true, Y, kTopUV),
    };
}

} // namespace

const std::array<FaceEntity, 6>& FaceUtil::facesBlock() {
    static const std::array<FaceEntity, 6> faces = CubeFaces(0.5f);
    return faces;
}

const std::array<FaceEntity, 6>& FaceUtil::facesWater() {
    static const std::array<FaceEntity, 6> faces = CubeFaces(waterSurface);
    return faces;
}

const std::array<FaceEntity, 4>& FaceUtil::facesPlant() {
    static const std::array<FaceEntity, 4> faces = [] {
        const glm::vec3 X{1, 0, 0}, Y{0, 1, 0}, Z{0, 0, 1};
        return std::array<FaceEntity, 4>{
            Face(Side::LEFT, {0.0f, -0.5f, -0.5f}, Y, Z, false, -X, kSideUV),
            Face(Side::RIGHT, {0.0f, -0.5f, -0.5f}, Y, Z, true, X, kSideUV),
            Face(Side::BACK, {-0.5f, -0.5f, 0.0f}, Y, X, true, -Z, kSideUV),
            Face(Side::FRONT, {-0.5f, -0.5f, 0.0f}, Y, X, false, Z, kSideUV),
        };
    }();
    return faces;
}

} // namespace game
