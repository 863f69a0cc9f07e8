// The view's camera on its pivot, as a table of places: open space, backed against a wall, down a
// corridor, turned, the sniper scope beside the pivot, the game's first-person set-up; then the
// glide back out after a wall, the recoil kick easing away, and a camera that left its pivot.
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/HeadlessDriver.h"
#include "engine/core/Time.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Layers.h"
#include "engine/physics/PhysicsSystem.h"
#include "engine/render/Camera.h"
#include "game/characters/CharacterHUD.h"
#include "game/characters/LobbyCameraEntity.h"
#include "game/characters/MainCamera.h"
#include "game/characters/PlayerCameraEntity.h"

#include <cmath>
#include <glm/geometric.hpp>
#include <glm/gtc/quaternion.hpp>
#include <gtest/gtest.h>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace {

// The pivot's offset from the character. The character stays at the world origin and at most turns
// about the vertical, so this is also the pivot's world place, and the expected positions in the
// table below are measured from it.
constexpr glm::vec3 kPivot{0.0f, 1.6f, 0.0f};

struct Box {
    glm::vec3 centre;
    glm::vec3 size;
};

// The fixture builds a bare rig: a character at the origin, a pivot as its child, and a camera
// that starts outside that hierarchy. Controller() adds the component under test and binds it to
// the pivot; from then on the view's local position reads as its offset from the pivot. Physics is
// present because the walls that stop the camera are colliders.
class PlayerCameraTest : public ::testing::Test {
protected:
    void SetUp() override {
        physics_ = std::make_unique<engine::PhysicsSystem>(engine_);
        engine_.Scenes().RegisterScene("Camera", [](engine::Scene&) {});
        engine_.Scenes().LoadScene(0);
        character_ = engine::CreateGameObject("Character");
        pivot_ = engine::CreateGameObject("CameraParent", &character_->GetTransform());
        pivot_->GetTransform().SetLocalPosition(kPivot);
        camera_ = engine::CreateGameObject("Main Camera");
        camera_->AddComponent<engine::Camera>();
    }

    void TearDown() override {
        // The scene's objects go first, the pending destroys are then carried out, and the physics
        // system goes last, so the wall colliders are gone before the system they were made under.
        engine_.Scenes().UnloadAll();
        engine_.FlushDestroyed();
        physics_.reset();
    }

    // The size is the full extent, not a half extent: a box centred at z = -2.5 with a depth of 1
    // has its near face at z = -2. The returned reference belongs to the scene's object, so a test
    // removes the wall with engine::Destroy.
    engine::GameObject& Wall(const Box& box) {
        auto wall = engine::CreateGameObject("Wall");
        wall->SetLayer(engine::Layers::kDefault);
        wall->GetTransform().SetPosition(box.centre);
        wall->AddComponent<engine::BoxCollider>().SetSize(box.size);
        return *wall;
    }

    // The controller with a third-person reach of 4 units straight behind, or the game's own.
    game::PlayerCameraEntity& Controller(bool thirdPerson) { return Controller(*camera_, thirdPerson); }
    // The fields are filled in before Bind because Bind places the pivot from parentPos and the
    // camera from initLocalCameraPos, and works out the distance and direction from the same
    // values. Without thirdPerson the component keeps its own first-person defaults.
    game::PlayerCameraEntity& Controller(engine::GameObject& camera, bool thirdPerson) {
        auto& controller = camera.AddComponent<game::PlayerCameraEntity>();
        if (thirdPerson) {
            controller.initLocalCameraPos = {0.0f, 0.0f, -4.0f};
            controller.maxMagnitude = 4.0f;
        }
        controller.parentPos = kPivot;
        controller.Bind(pivot_->GetTransform());
        return controller;
    }

    engine::Transform& View() const { return camera_->GetTransform(); }

    engine::Engine engine_;
    engine::HeadlessDriver driver_{engine_, 1.0 / 60.0};
    // Held by pointer so that TearDown can end it at a chosen moment, ahead of the engine it was
    // built on.
    std::unique_ptr<engine::PhysicsSystem> physics_;
    engine::Handle<engine::GameObject> character_;
    engine::Handle<engine::GameObject> pivot_;
    engine::Handle<engine::GameObject> camera_;
};

// Each case gets its own walls and its own camera, while the character and the pivot are shared.
// The shared part is set absolutely at the start of a case, so no case depends on the one before.
TEST_F(PlayerCameraTest, TheCameraSitsWhereItsPivotAndTheWallsLetIt) {
    struct Case {
        std::string name;
        bool thirdPerson;
        std::vector<Box> walls;
        float yaw;
        bool sniper;
        glm::vec3 expected; // world position
    };
    const std::vector<Case> cases = {
        {"open space: the full reach behind", true, {}, 0.0f, false, {0.0f, 1.6f, -4.0f}},
        {"turned a quarter: behind the turned pivot", true, {}, 90.0f, false, {-4.0f, 1.6f, 0.0f}},
        // The wall's face at z = -2: the camera's sphere stops 0.2 in front of it.
        {"backed against a wall",
         true,
         {{{0.0f, 1.6f, -2.5f}, {10.0f, 10.0f, 1.0f}}},
         0.0f,
         false,
         {0.0f, 1.6f, -1.8f}},
        // Walls 0.6 to each side, running along the view: nothing in the way.
        {"down a corridor",
         true,
         {{{1.1f, 1.6f, -5.0f}, {1.0f, 10.0f, 20.0f}}, {{-1.1f, 1.6f, -5.0f}, {1.0f, 10.0f, 20.0f}}},
         0.0f,
         false,
         {0.0f, 1.6f, -4.0f}},
        {"first person: at the right eye, just behind", false, {}, 0.0f, false, {0.05f, 1.6f, -0.05f}},
        {"the sniper scope: beside the pivot", false, {}, 0.0f, true, {0.05f, 1.6f, 0.0f}},
        // The pivot 0.1 from a wall behind: the camera stays its sphere's radius off the wall.
        {"first person, the pivot at a wall",
         false,
         {{{0.0f, 1.6f, -0.6f}, {10.0f, 10.0f, 1.0f}}},
         0.0f,
         false,
         {0.0f, 1.6f, 0.1f}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<engine::Handle<engine::GameObject>> made;
        for (const Box& box : c.walls)
            made.push_back(Wall(box).GetHandle());
        // The turn is given to the character and reaches the camera through the pivot. At 90
        // degrees about +Y an offset of (0, 0, -4) becomes (-4, 0, 0), which is the second row's
        // expected place.
        character_->GetTransform().SetRotation(glm::angleAxis(glm::radians(c.yaw), glm::vec3(0, 1, 0)));
        auto camera = engine::CreateGameObject("Camera for " + c.name);
        made.push_back(camera);
        game::PlayerCameraEntity& controller = Controller(*camera, c.thirdPerson);
        engine::Transform& view = camera->GetTransform();
        if (c.sniper) {
            // As the scope does: only the sideways part of the view's place kept, then sniper mode.
            view.SetLocalPosition({view.LocalPosition().x, 0.0f, 0.0f});
            // The order matters: Controller() has already bound the camera, so the x kept above is
            // the first-person 0.05. With z cleared the scope's place is (0.05, 0, 0) from the
            // pivot, or (0.05, 1.6, 0) in the world.
            controller.TurnSniperMode(true);
        }
        // The place is read after some frames have run, so the table checks where the running
        // controller leaves the camera and not just where Bind put it.
        driver_.RunFrames(3);
        const glm::vec3 at = view.Position();
        // The tolerance of 0.02 is less than half the first-person offset of 0.05, so a camera
        // sitting at the pivot's own x cannot pass for one at the eye, nor the other way round.
        EXPECT_NEAR(at.x, c.expected.x, 0.02f);
        EXPECT_NEAR(at.y, c.expected.y, 0.02f);
        EXPECT_NEAR(at.z, c.expected.z, 0.02f);
        // Destruction is deferred, so a frame follows it. Without that frame a wall of this case
        // could still stand behind the pivot in the next one.
        for (const auto& object : made)
            engine::Destroy(object);
        driver_.RunFrames(1);
    }
}

TEST_F(PlayerCameraTest, SetUpPlacesThePivotAndTheCameraAndReadsTheDirections) {
    // The pivot starts at a height other than parentPos and the camera starts tilted by 8 degrees,
    // so the checks after Bind pass only if Bind itself moved the one and straightened the other.
    pivot_->GetTransform().SetLocalPosition({0.0f, 0.3f, 0.0f});
    View().SetLocalRotation(glm::angleAxis(glm::radians(8.0f), glm::vec3(1, 0, 0)));
    auto& controller = camera_->AddComponent<game::PlayerCameraEntity>();
    controller.initLocalCameraPos = {1.0f, 0.0f, -3.0f};
    controller.maxMagnitude = 4.0f;
    controller.Bind(pivot_->GetTransform());
    EXPECT_EQ(pivot_->GetTransform().LocalPosition(), controller.parentPos);
    EXPECT_EQ(View().LocalPosition(), glm::vec3(1.0f, 0.0f, -3.0f));
    EXPECT_EQ(View().LocalRotation(), glm::quat(1.0f, 0.0f, 0.0f, 0.0f)) << "at rest";
    // The offset (1, 0, -3) has the length sqrt(1 + 9), about 3.162. Its unit direction has x = 1
    // / 3.162, about 0.316, and with a reach of 4 that makes the sniper magnitude about 1.265.
    EXPECT_NEAR(controller.Distance(), std::sqrt(10.0f), 1e-5f);
    EXPECT_NEAR(glm::length(controller.ToLocalCameraDir()), 1.0f, 1e-5f);
    EXPECT_NEAR(controller.MaxSniperMagnitude(), 4.0f / std::sqrt(10.0f), 1e-5f)
        << "x of the direction x reach";

    // A camera set up on the pivot itself has no direction to read: it stays a valid one.
    auto other = engine::CreateGameObject("Other camera");
    auto& onPivot = other->AddComponent<game::PlayerCameraEntity>();
    // A zero offset has no length to divide by, and normalising it plainly would give NaN. The
    // frames run below show that no such value reaches the transform either.
    onPivot.initLocalCameraPos = glm::vec3(0.0f);
    onPivot.Bind(pivot_->GetTransform());
    EXPECT_NEAR(glm::length(onPivot.ToLocalCameraDir()), 1.0f, 1e-5f);
    driver_.RunFrames(2);
    const glm::vec3 at = other->GetTransform().LocalPosition();
    EXPECT_TRUE(std::isfinite(at.x) && std::isfinite(at.y) && std::isfinite(at.z));
}

TEST_F(PlayerCameraTest, AfterAWallTheCameraGlidesBackOutToItsFullReach) {
    game::PlayerCameraEntity& controller = Controller(true);
    engine::GameObject& wall = Wall({{0.0f, 1.6f, -2.5f}, {10.0f, 10.0f, 1.0f}});
    driver_.RunFrames(2);
    ASSERT_NEAR(View().Position().z, -1.8f, 0.02f) << "in front of the wall";
    // The character steps away from the wall: the camera comes out behind it, step by step.
    engine::Destroy(wall);
    // This frame carries out the deferred destroy of the wall while frames still last 1/60 second;
    // the shorter frames begin after it.
    driver_.RunFrames(1);
    // At 1/60 second the factor would be 100/60, more than the whole way, and no glide could be
    // seen. At 1/240 one step from 1.8 covers 5/12 of the remaining 2.2 and reaches about 2.72,
    // between the two bounds below.
    driver_.SetFrameSeconds(1.0 / 240.0); // a glide of 100 x frame time: 5/12 of the way a frame
    driver_.RunFrames(1);
    const float once = -View().LocalPosition().z;
    EXPECT_GT(once, 1.8f);
    EXPECT_LT(once, 4.0f - 0.1f) << "not all at once";
    // Each frame leaves 7/12 of the gap, so after 21 steps in all the 2.2 has shrunk to roughly
    // 0.00003, well inside the tolerance.
    driver_.RunFrames(20);
    EXPECT_NEAR(-View().LocalPosition().z, 4.0f, 1e-3f);
    EXPECT_FLOAT_EQ(controller.Distance(), 4.0f);
}

TEST_F(PlayerCameraTest, ARecoilKickEasesBackToRest) {
    Controller(false);
    driver_.RunFrames(1);
    const glm::quat kick = glm::angleAxis(glm::radians(-6.0f), glm::vec3(1, 0, 0));
    View().SetLocalRotation(kick);
    // glm::angle gives the size of the rotation without its sign, so the kick of -6 degrees reads
    // as 6. One frame at 1/60 second takes off 5/60 of it and leaves 5.5.
    auto angle = [&] { return glm::degrees(glm::angle(View().LocalRotation())); };
    driver_.RunFrames(1);
    EXPECT_NEAR(angle(), 6.0f * (1.0f - 5.0f / 60.0f), 0.05f) << "frame time x 5 of the way";
    // With this frame count the kick has eased for 60 frames. Each keeps 11/12 of the angle, so 6
    // degrees come down to about 0.03.
    driver_.RunFrames(59);
    EXPECT_LT(angle(), 0.1f) << "gone within a second";
}

TEST_F(PlayerCameraTest, ACameraOffItsPivotIsLeftWhereItIs) {
    Controller(true);
    driver_.RunFrames(2);
    // The end of the match takes the camera off to the room's overview.
    View().SetParent(nullptr, true);
    // The controller is still on the camera and still bound while these frames run. If it went on
    // easing the rotation, five frames would bring the 30 degrees down to about 19, so both place
    // and tilt are checked.
    View().SetPosition({10.0f, 20.0f, 30.0f});
    View().SetRotation(glm::angleAxis(glm::radians(30.0f), glm::vec3(1, 0, 0)));
    driver_.RunFrames(5);
    EXPECT_EQ(View().Position(), glm::vec3(10.0f, 20.0f, 30.0f));
    EXPECT_NEAR(glm::degrees(glm::angle(View().Rotation())), 30.0f, 1e-3f);
}

TEST_F(PlayerCameraTest, TheMainCameraIsFoundOnceAndForgottenWhenItGoes) {
    // MainCamera keeps its camera in static state that outlives a test, so the test clears it at
    // the start and again at the end.
    game::MainCamera::Forget();
    camera_->SetActive(false);
    EXPECT_EQ(game::MainCamera::Camera(), nullptr) << "no camera, no room to make one";
    EXPECT_FALSE(game::MainCamera::IsExist());
    camera_->SetActive(true);
    auto other = engine::CreateGameObject("Other camera");
    other->AddComponent<engine::Camera>();
    // Two active cameras now exist, and the tag is what decides between them.
    other->SetTag(std::string(engine::Camera::kMainCameraTag));
    engine::Camera* found = game::MainCamera::Camera();
    ASSERT_NE(found, nullptr);
    EXPECT_EQ(&found->GetGameObject(), other.Get()) << "the one tagged main";
    EXPECT_EQ(game::MainCamera::Transform(), &other->GetTransform());
    EXPECT_TRUE(game::MainCamera::IsExist());
    // Untagged, it is still the one remembered.
    other->SetTag("Untagged");
    EXPECT_EQ(game::MainCamera::Camera(), found);
    engine::Destroy(*other);
    // The remembered camera is gone once the deferred destroy has run. The next lookup then has to
    // search again, and it accepts the fixture's camera although this test never tagged it.
    driver_.RunFrames(1);
    EXPECT_FALSE(game::MainCamera::IsExist());
    ASSERT_NE(game::MainCamera::Camera(), nullptr);
    EXPECT_EQ(&game::MainCamera::Camera()->GetGameObject(), camera_.Get()) << "found again: the scene's";
    game::MainCamera::Forget();
}

TEST_F(PlayerCameraTest, ANamePlateTurnsAboutTheVerticalToFaceTheMainCamera) {
    game::MainCamera::Forget();
    camera_->SetTag(std::string(engine::Camera::kMainCameraTag));
    // The plate stands at (0, 2.15, 0), so the camera is 10 to its +x side and 5.85 above it.
    // Dropping the height leaves a forward of (-1, 0, 0), pointing away from the camera.
    camera_->GetTransform().SetPosition({10.0f, 8.0f, 0.0f});
    auto plate = engine::CreateGameObject("NickLabel", &character_->GetTransform());
    plate->GetTransform().SetLocalPosition({0.0f, 2.15f, 0.0f});
    plate->AddComponent<game::CharacterHUD>();
    driver_.RunFrames(1);
    auto forward = [&] { return plate->GetTransform().Forward(); };
    // Read looking along +Z: +Z points from the camera, level whatever the camera's height.
    EXPECT_NEAR(forward().x, -1.0f, 1e-4f);
    EXPECT_NEAR(forward().y, 0.0f, 1e-4f);
    // Now the camera is below the plate and on its -z side, so the level direction away from it is
    // +z. The plate is a child of the character and would inherit the 70 degrees, so its facing
    // has to be set in world space.
    camera_->GetTransform().SetPosition({0.0f, -3.0f, -5.0f});
    character_->GetTransform().SetRotation(glm::angleAxis(glm::radians(70.0f), glm::vec3(0, 1, 0)));
    driver_.RunFrames(1);
    EXPECT_NEAR(forward().z, 1.0f, 1e-4f) << "the character's own turn does not turn it away";
    game::MainCamera::Forget();
}

TEST_F(PlayerCameraTest, TheLobbySwitchesBetweenItsCameraAndTheArsenals) {
    auto arsenal = engine::CreateGameObject("ArsenalCamera");
    arsenal->AddComponent<engine::Camera>();
    auto lobby = engine::CreateGameObject("LobbyCamera");
    auto& cameras = lobby->AddComponent<game::LobbyCameraEntity>();
    // The field is filled in before the first frame, since the lobby switches this camera off when
    // it starts. The arsenal camera is made active, so the check below sees a real change.
    cameras.arsenalCamera = arsenal;
    driver_.RunFrames(1);
    EXPECT_FALSE(arsenal->ActiveSelf()) << "off when the lobby starts";
    cameras.EnableArsenalCamera();
    EXPECT_TRUE(cameras.IsArsenalCameraOn());
    cameras.EnableMainCamera();
    EXPECT_FALSE(cameras.IsArsenalCameraOn());
}

} // namespace
