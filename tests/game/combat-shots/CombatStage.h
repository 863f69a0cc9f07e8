#pragma once
// A stage for pictures of the fight: the Quarry arena built into a scene with physics, the GL
// renderer (under Xvfb in the test run) at 1280 x 720, a camera, and fighters made as the room makes
// another player's copy of a character (CharacterFactory::CreateNetworked), then equipped, skinned
// and named by the handlers the room's calls run. Nothing is shared over a network: the fighters
// are copies that only this test moves, and their shots deal no damage.
//
// Pictures go to shots/ in the build folder (the working folder of the test run); the pictures
// taken only to compare with (a fighter hidden, a moment before) go to a folder of their own.

#include "engine/core/Engine.h"
#include "engine/core/HeadlessDriver.h"
#include "engine/physics/PhysicsSystem.h"
#include "engine/render/GlRenderer.h"
#include "engine/render/Image.h"
#include "engine/render/RenderSubsystem.h"
#include "engine/render/Window.h"

#include <filesystem>
#include <functional>
#include <glm/vec2.hpp>
#include <glm/vec3.hpp>
#include <gtest/gtest.h>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace engine {
class Camera;
class GameObject;
class MeshRenderer;
} // namespace engine

namespace game {
class BaseCharacterEntity;
}

namespace combatshots {

constexpr int kWidth = 1280;
constexpr int kHeight = 720;
// One fixed physics step a frame, so every frame moves a shot by the same distance.
constexpr double kFrameSeconds = 0.02;

struct Loadout {
    std::vector<std::string> weapons;
    std::vector<std::string> armour;
    int selected = 0;
    int skinCategory = 0;
    int skinIndex = 0;
    std::string nick;
};

class CombatStage : public ::testing::Test {
protected:
    static void SetUpTestSuite();
    static void TearDownTestSuite();
    void SetUp() override;
    void TearDown() override;

    // The top of the arena's floor under (x, z).
    float Ground(float x, float z) const;
    // A fighter standing on the floor at (x, z), turned to look along `facing` (its vertical is
    // ignored), dressed and named; after a second of settling (the weapon change, the idle pose).
    game::BaseCharacterEntity& AddFighter(glm::vec2 xz, glm::vec3 facing, const Loadout& loadout);
    // Faces `target`; the camera then stays still.
    void PlaceCamera(glm::vec3 position, glm::vec3 target, float fieldOfView = 60.0f);
    engine::Camera& Camera() const;

    // A world point on the picture, in pixels from the top-left.
    glm::vec2 OnScreen(glm::vec3 world) const;

    // The current frame drawn again without moving anything (the particles hold still); saved to
    // shots/<name>-1280x720.png when `keep`, else to the comparison folder.
    std::optional<engine::Image> Picture(const std::string& name, bool keep);
    // The next frame (the game moves on by one frame) as drawn, saved like Picture.
    std::optional<engine::Image> NextFrame(const std::string& name, bool keep);
    // The current frame drawn with `renderers` switched off (and `objects` inactive), then both put
    // back as they were.
    std::optional<engine::Image> PictureWithout(const std::string& name,
                                                const std::vector<engine::MeshRenderer*>& renderers,
                                                const std::vector<engine::GameObject*>& objects = {});

    void Frames(int n) { driver_->RunFrames(n); }
    void Seconds(double seconds) { driver_->RunSeconds(seconds); }
    bool RunUntil(const std::function<bool()>& done, double maxSeconds) {
        return driver_->RunUntil(done, maxSeconds);
    }

    static std::filesystem::path ShotsFolder();

private:
    std::optional<engine::Image> Save(const std::filesystem::path& path, bool advance);

    static inline std::unique_ptr<engine::Window> window_;
    static inline std::unique_ptr<engine::GlRenderer> renderer_;

    std::unique_ptr<engine::Engine> engine_;
    std::unique_ptr<engine::RenderSubsystem> render_;
    std::unique_ptr<engine::PhysicsSystem> physics_;
    std::unique_ptr<engine::HeadlessDriver> driver_;
    std::filesystem::path compareFolder_;
    engine::GameObject* camera_ = nullptr;
};

// Every mesh renderer of the fighter: body, armour, weapons (the unselected ones included).
std::vector<engine::MeshRenderer*> RenderersOf(const game::BaseCharacterEntity& fighter);
// The renderers of the weapon in the fighter's hand.
std::vector<engine::MeshRenderer*> WeaponRenderersOf(const game::BaseCharacterEntity& fighter);
// Where the fighter's selected weapon fires from.
glm::vec3 MuzzleOf(const game::BaseCharacterEntity& fighter);

} // namespace combatshots
