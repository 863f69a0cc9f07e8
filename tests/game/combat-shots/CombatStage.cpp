/*
 * Runs whole fights without a person playing and turns them into pictures a test can measure. The
 * window and renderer are opened once and shared by the suite, while the engine, its subsystems,
 * the arena and the camera are rebuilt for each test. A test adds fighters, places the camera,
 * steps time through the driver, and asks for pictures, which all pass through Save. Two pictures
 * of a still view differ only by what was hidden between them.
 */
#include "CombatStage.h"

#include "engine/core/GameObject.h"
#include "engine/physics/Physics.h"
#include "engine/render/Camera.h"
#include "engine/render/MeshRenderer.h"
#include "game/Scripts/Util/PoolManager.h"
#include "game/characters/BaseCharacterEntity.h"
#include "game/characters/CharacterFactory.h"
#include "game/characters/PlayerCharacterEntity.h"
#include "game/session/ArenaSceneBuilder.h"
#include "game/weapons/WeaponEntity.h"

#include <cmath>
#include <fmt/format.h>
#include <glm/geometric.hpp>
#include <glm/gtc/quaternion.hpp>
#include <unistd.h>

namespace combatshots {

void CombatStage::SetUpTestSuite() {
    // A window that fails to open leaves renderer_ null; SetUp then reports it in each test.
    window_ = engine::Window::Create(
        {.title = "combat shots", .width = kWidth, .height = kHeight, .resizable = false});
    if (window_)
        renderer_ = engine::GlRenderer::Create(*window_);
}

void CombatStage::TearDownTestSuite() {
    // The renderer was created from the window, so it goes first.
    renderer_.reset();
    window_.reset();
}

void CombatStage::SetUp() {
    ASSERT_TRUE(renderer_) << "no GL 3.3 window could be opened";
    // The process id and the test name keep the folders of parallel runs apart. Leftovers under
    // the same name are wiped before use.
    compareFolder_ = std::filesystem::temp_directory_path() /
                     fmt::format("quarrion-combat-shots-{}-{}", ::getpid(),
                                 ::testing::UnitTest::GetInstance()->current_test_info()->name());
    std::filesystem::remove_all(compareFolder_);
    std::filesystem::create_directories(compareFolder_);
    std::filesystem::create_directories(ShotsFolder());

    // The pool is reached through a shared instance and isn't owned by the fixture, so objects
    // pooled in one test must not reach the next one's scene.
    game::PoolManager::Instance().ClearDict();
    engine_ = std::make_unique<engine::Engine>();
    render_ = std::make_unique<engine::RenderSubsystem>(*engine_, *renderer_);
    physics_ = std::make_unique<engine::PhysicsSystem>(*engine_);
    driver_ = std::make_unique<engine::HeadlessDriver>(*engine_, kFrameSeconds);

    std::string error;
    const auto arena = game::ArenaSceneBuilder::Load("Quarry", error);
    ASSERT_TRUE(arena) << error;
    ASSERT_TRUE(game::ArenaSceneBuilder::Build(*arena));

    camera_ = engine::CreateGameObject("Main Camera").Get();
    camera_->SetTag(std::string(engine::Camera::kMainCameraTag));
    camera_->AddComponent<engine::Camera>();
    Frames(1);
}

void CombatStage::TearDown() {
    game::PoolManager::Instance().ClearDict();
    // GoogleTest still calls TearDown after a fatal failure in SetUp, so the engine may not exist
    // yet.
    if (engine_) {
        engine_->Scenes().UnloadAll();
        engine_->FlushDestroyed();
    }
    // The driver, physics and render subsystem were each built on *engine_, so they are released
    // before it, in reverse order of creation.
    driver_.reset();
    physics_.reset();
    render_.reset();
    engine_.reset();
    std::filesystem::remove_all(compareFolder_);
}

std::filesystem::path CombatStage::ShotsFolder() {
    return std::filesystem::current_path() / "shots";
}

float CombatStage::Ground(float x, float z) const {
    engine::RaycastHit hit;
    // The ray starts at height 40 and is 80 long, so it covers heights from 40 down to -40. A miss
    // fails the test without stopping it, and 0 is used as the height.
    if (!engine::Physics::Raycast({x, 40.0f, z}, {0.0f, -1.0f, 0.0f}, hit, 80.0f)) {
        ADD_FAILURE() << "no floor under (" << x << ", " << z << ")";
        return 0.0f;
    }
    return hit.point.y;
}

game::BaseCharacterEntity& CombatStage::AddFighter(glm::vec2 xz, glm::vec3 facing, const Loadout& loadout) {
    // Yaw is in radians, with zero looking along +z: facing (1, 0, 0) gives atan2(1, 0), about
    // 1.57, a quarter turn towards +x.
    const float yaw = std::atan2(facing.x, facing.z);
    const glm::vec3 feet(xz.x, Ground(xz.x, xz.y), xz.y);
    engine::GameObject* root =
        game::CharacterFactory::CreateNetworked(feet, glm::quat(glm::vec3(0.0f, yaw, 0.0f))).Get();
    EXPECT_NE(root, nullptr);
    auto* fighter = root->GetComponent<game::PlayerCharacterEntity>();
    EXPECT_NE(fighter, nullptr);
    // What the room's calls do on the copy: equipment, skin, nick.
    fighter->ApplyEquipment(loadout.weapons, loadout.armour, loadout.selected);
    fighter->ApplySkin(loadout.skinCategory, loadout.skinIndex);
    fighter->ApplyNick(loadout.nick);
    Seconds(1.0);
    return *fighter;
}

void CombatStage::PlaceCamera(glm::vec3 position, glm::vec3 target, float fieldOfView) {
    camera_->GetTransform().SetPosition(position);
    camera_->GetTransform().LookAt(target);
    Camera().fieldOfView = fieldOfView;
}

engine::Camera& CombatStage::Camera() const {
    return *camera_->GetComponent<engine::Camera>();
}

glm::vec2 CombatStage::OnScreen(glm::vec3 world) const {
    const glm::vec3 screen = Camera().WorldToScreenPoint(world);
    // The camera counts y from the bottom and the pictures from the top: a screen y of 700 becomes
    // 720 - 700 = 20.
    return {screen.x, static_cast<float>(kHeight) - screen.y};
}

std::optional<engine::Image> CombatStage::Save(const std::filesystem::path& path, bool advance) {
    // Without this, a failed capture could load the previous picture of the same name and pass for
    // a new one.
    std::filesystem::remove(path);
    // The request has to come before the frame that fulfils it.
    render_->RequestScreenshot(path, 1);
    // Going through the driver steps the game as well as drawing; RenderFrame alone draws the
    // state as it stands.
    if (advance)
        Frames(1);
    else
        render_->RenderFrame();
    // These checks don't end the test, so a caller can receive an empty result and should test it
    // before use.
    EXPECT_TRUE(render_->Screenshot() && render_->Screenshot()->Succeeded()) << path;
    auto picture = engine::Image::Load(path);
    EXPECT_TRUE(picture) << path;
    if (picture) {
        EXPECT_EQ(picture->Width(), kWidth);
        EXPECT_EQ(picture->Height(), kHeight);
    }
    return picture;
}

std::optional<engine::Image> CombatStage::Picture(const std::string& name, bool keep) {
    // A kept "duel" becomes shots/duel-1280x720.png and outlives the test; otherwise it is
    // duel.png in the folder TearDown deletes. Picture and NextFrame share these paths, so reusing
    // a name replaces the earlier file.
    return Save(keep ? ShotsFolder() / fmt::format("{}-{}x{}.png", name, kWidth, kHeight)
                     : compareFolder_ / (name + ".png"),
                false);
}

std::optional<engine::Image> CombatStage::NextFrame(const std::string& name, bool keep) {
    return Save(keep ? ShotsFolder() / fmt::format("{}-{}x{}.png", name, kWidth, kHeight)
                     : compareFolder_ / (name + ".png"),
                true);
}

std::optional<engine::Image> CombatStage::PictureWithout(const std::string& name,
                                                         const std::vector<engine::MeshRenderer*>& renderers,
                                                         const std::vector<engine::GameObject*>& objects) {
    // The earlier state is stored per renderer, since some may already be off and must stay off
    // afterwards. List each one once: a repeat would record the state already switched off and
    // restore that last.
    std::vector<bool> enabled;
    for (engine::MeshRenderer* renderer : renderers) {
        enabled.push_back(renderer->IsEnabled());
        renderer->SetEnabled(false);
    }
    std::vector<bool> active;
    for (engine::GameObject* object : objects) {
        // ActiveSelf reads the object's own flag, so listing a parent together with its child
        // still records the child's state correctly.
        active.push_back(object->ActiveSelf());
        object->SetActive(false);
    }
    auto picture = Picture(name, false);
    for (std::size_t i = 0; i < renderers.size(); ++i)
        renderers[i]->SetEnabled(enabled[i]);
    for (std::size_t i = 0; i < objects.size(); ++i)
        objects[i]->SetActive(active[i]);
    return picture;
}

std::vector<engine::MeshRenderer*> RenderersOf(const game::BaseCharacterEntity& fighter) {
    return fighter.GetGameObject().GetComponentsInChildren<engine::MeshRenderer>(true);
}

std::vector<engine::MeshRenderer*> WeaponRenderersOf(const game::BaseCharacterEntity& fighter) {
    const game::WeaponEntity* weapon = fighter.GetSelectedWeaponEntity();
    // With empty hands the list is empty, and PictureWithout then hides nothing.
    if (weapon == nullptr)
        return {};
    return weapon->GetGameObject().GetComponentsInChildren<engine::MeshRenderer>(true);
}

glm::vec3 MuzzleOf(const game::BaseCharacterEntity& fighter) {
    const game::WeaponEntity* weapon = fighter.GetSelectedWeaponEntity();
    // An unarmed fighter gives its own position instead of a muzzle.
    return weapon != nullptr ? weapon->Muzzle().GetTransform().Position()
                             : fighter.GetGameObject().GetTransform().Position();
}

} // namespace combatshots
