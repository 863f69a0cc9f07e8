/*
 * Exercises two kinds of single-instance component: Service is made on first request, while
 * Manager and QuietManager are found only if an object in the scene already carries one. The tests
 * ask Instance(), add a duplicate or destroy the holder, let frames run so the removal takes
 * effect, and ask again. The Initialize() counters are static, so they outlive the engine each
 * fixture test builds afresh and SetUp has to clear them. The last test has no fixture and so runs
 * with no engine at all.
 */
#include "game/Scripts/Util/Singleton.h"

#include "LogCapture.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/HeadlessDriver.h"
#include "game/Scripts/Util/GameSceneUtil.h"
#include "game/Scripts/Util/SceneSingleton.h"

#include <gtest/gtest.h>

using utiltest::LogCapture;

namespace {

class Service : public game::Singleton<Service> {
public:
    static inline int initialized = 0;

protected:
    void Initialize() override { ++initialized; }
};

class Manager : public game::SceneSingleton<Manager> {
public:
    static inline int initialized = 0;

protected:
    void Initialize() override { ++initialized; }
};

class QuietManager : public game::SceneSingleton<QuietManager, game::DuplicatePolicy::Silent> {};

struct Marker : engine::Component {};

class Singletons : public ::testing::Test {
protected:
    void SetUp() override {
        // The counters belong to the classes, not to the fixture, so without this the counts of an
        // earlier test would add to the ones expected here.
        Service::initialized = 0;
        Manager::initialized = 0;
    }
    engine::Engine engine;
    // Holds a reference to engine, so it is declared after it: members are destroyed in reverse
    // order and the driver goes first.
    engine::HeadlessDriver driver{engine};
};

} // namespace

TEST_F(Singletons, InstanceIsCreatedOnDemandOnceAndInitializedOnce) {
    Service* first = Service::Instance();
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->GetGameObject().GetName(), "Service (Singleton)");
    EXPECT_EQ(Service::Instance(), first);
    EXPECT_EQ(Service::initialized, 1);
    driver.RunFrames(2);
    EXPECT_EQ(Service::Instance(), first);
    // Passing true takes inactive objects into the count, so a switched-off second instance would
    // show up too.
    EXPECT_EQ(engine::FindObjectsOfType<Service>(true).size(), 1u);
}

TEST_F(Singletons, InstanceTakesTheOneAlreadyInTheSceneEvenWhenInactive) {
    auto holder = engine::CreateGameObject("Placed");
    holder->SetActive(false);
    Service& placed = holder->AddComponent<Service>(); // not awoken while inactive
    // The component has not woken, so it cannot have announced itself. Instance() must search the
    // scene, inactive objects included, or it would create another one and the count below would
    // be 2.
    EXPECT_EQ(Service::Instance(), &placed);
    EXPECT_EQ(engine::FindObjectsOfType<Service>(true).size(), 1u);
}

TEST_F(Singletons, SecondServiceRemovesItselfSilently) {
    LogCapture capture;
    Service* first = Service::Instance();
    auto second = engine::CreateGameObject("Second");
    second->AddComponent<Service>();
    driver.RunFrames(1);
    EXPECT_FALSE(second);
    EXPECT_EQ(Service::Instance(), first);
    // Still 1: the duplicate went away without running Initialize().
    EXPECT_EQ(Service::initialized, 1);
    EXPECT_TRUE(capture.lines.empty());
}

TEST_F(Singletons, InstanceIsMadeAgainAfterTheOldOneIsDestroyed) {
    Service* first = Service::Instance();
    // A handle can be asked later whether its object still exists, which the raw pointer cannot.
    auto firstObject = first->GetGameObject().GetHandle();
    engine::Destroy(first->GetGameObject());
    driver.RunFrames(1);
    ASSERT_FALSE(firstObject);
    Service* second = Service::Instance();
    ASSERT_NE(second, nullptr);
    // The new object could land at the old address, so comparing pointers would prove nothing; the
    // counter going from 1 to 2 does.
    EXPECT_EQ(Service::initialized, 2);
}

TEST_F(Singletons, SceneManagerIsFoundNeverCreated) {
    EXPECT_EQ(Manager::Instance(), nullptr);
    EXPECT_TRUE(engine::FindObjectsOfType<Manager>(true).empty());

    auto object = engine::CreateGameObject("Managers");
    Manager& placed = object->AddComponent<Manager>();
    EXPECT_EQ(Manager::Instance(), &placed);
    EXPECT_EQ(Manager::initialized, 1);
}

TEST_F(Singletons, SceneManagerIgnoresInactiveObjects) {
    auto object = engine::CreateGameObject("Off");
    object->SetActive(false);
    object->AddComponent<Manager>();
    EXPECT_EQ(Manager::Instance(), nullptr);
}

TEST_F(Singletons, DuplicateSceneManagerLogsAndRemovesItself) {
    LogCapture capture;
    auto a = engine::CreateGameObject("First");
    Manager& first = a->AddComponent<Manager>();
    auto b = engine::CreateGameObject("Extra Manager");
    b->AddComponent<Manager>();
    driver.RunFrames(1);
    // The handle is to the game object, so this shows that the duplicate takes its whole object
    // with it, not just the component.
    EXPECT_FALSE(b);
    EXPECT_EQ(Manager::Instance(), &first);
    EXPECT_EQ(Manager::initialized, 1);
    EXPECT_EQ(capture.lines,
              std::vector<std::string>{"Destroying Extra Manager, caused by one singleton instance"});
}

TEST_F(Singletons, SilentSceneManagerRemovesDuplicateWithoutALine) {
    LogCapture capture;
    engine::CreateGameObject("A")->AddComponent<QuietManager>();
    auto b = engine::CreateGameObject("B");
    b->AddComponent<QuietManager>();
    driver.RunFrames(1);
    EXPECT_FALSE(b);
    EXPECT_NE(QuietManager::Instance(), nullptr);
    EXPECT_TRUE(capture.lines.empty());
}

TEST_F(Singletons, FindObjectSkipsObjectsBeingDestroyed) {
    auto gone = engine::CreateGameObject("Gone");
    gone->AddComponent<Marker>();
    auto kept = engine::CreateGameObject("Kept");
    kept->SetActive(false);
    Marker& keptMarker = kept->AddComponent<Marker>();
    EXPECT_EQ(&game::GameSceneUtil::FindObject<Marker>()->GetGameObject(), gone.Get());
    // No frame runs between this and the next lookup, so FindObject itself has to pass over the
    // object awaiting destruction. It then settles for Kept, although that one is inactive.
    engine::Destroy(gone);
    EXPECT_EQ(game::GameSceneUtil::FindObject<Marker>(), &keptMarker);
    EXPECT_EQ(game::GameSceneUtil::TypeName<Marker>(), "Marker");
}

TEST(SingletonsWithoutEngine, AnswerNone) {
    EXPECT_EQ(Service::Instance(), nullptr);
    EXPECT_EQ(Manager::Instance(), nullptr);
    EXPECT_EQ(game::GameSceneUtil::FindObject<Marker>(), nullptr);
}
