/*
 * Tests scene loading from files to live objects. The fixture writes a build list and scene
 * documents into a temporary folder, lets the scene manager read the list, and registers a
 * function that builds the one scene without a document, Lobby. A load called between frames takes
 * effect at once, one asked for in an Update waits for the end of that frame, and an async load
 * moves on as the HeadlessDriver runs frames.
 */
#include "Recorder.h"
#include "TempDir.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/core/Engine.h"
#include "engine/core/FieldVisitor.h"
#include "engine/core/GameObject.h"
#include "engine/core/HeadlessDriver.h"
#include "engine/core/ObjectTreeSerializer.h"
#include "engine/core/SceneManager.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

using namespace engine;
using coretest::Recorder;
using coretest::Take;
using ::testing::ElementsAre;

namespace scenetest {

struct Spawner : Component {
    int count = 0;
    Handle<GameObject> point;
    // The names given here are the keys under "fields" in the scene document, for loading and for
    // saving.
    void DeclareFields(FieldVisitor& v) override {
        v.Field("count", count);
        v.Field("point", point);
    }
};
// Registering lets a document create the component by its "type"; Service is added from code alone
// and does without.
QUARRION_REGISTER_COMPONENT(Spawner)

struct Service : Component {};

} // namespace scenetest

namespace {

using scenetest::Service;
using scenetest::Spawner;

class Scenes : public ::testing::Test {
protected:
    void SetUp() override {
        Take();
        engine.GetResources().SetRoots({dir.Path()});
        // The position in this list is the build index: Start 0, Lobby 1, Arena 2. Lobby is a bare
        // name with no document, so it depends on the function registered below.
        dir.Write("Scenes/BuildList.json", R"({"scenes": [
            {"name": "Start", "document": "Scenes/Start"},
            "Lobby",
            {"name": "Arena", "document": "Scenes/Arena", "path": "Maps/arena-1.scene"}]})");
        dir.Write("Scenes/Start.json", R"({"objects": [{"name": "Logo"}]})");
        // The spawner refers to an object of another root by its scene path.
        std::string objects;
        // Forty crates put the Spawner at index 40 and Points at 41. The reference to "/Points/P2"
        // thus comes before its target in the document, and an async load has 42 roots to spread
        // over frames.
        for (int i = 0; i < 40; ++i)
            objects += R"({"name": "Crate"},)";
        dir.Write("Scenes/Arena.json", R"({"objects": [)" + objects + R"(
            {"name": "Spawner", "components": [{"type": "Spawner", "fields": {"count": 3, "point": "/Points/P2"}}]},
            {"name": "Points", "children": [{"name": "P1"}, {"name": "P2"}]}]})");
        // The root folder must be set and the list written before this call, which reads it.
        ASSERT_TRUE(engine.Scenes().LoadBuildList());
        engine.Scenes().RegisterScene("Lobby", [](Scene& scene) {
            scene.CreateGameObject("LobbyController").AddComponent<Recorder>();
        });
    }
    // Members are destroyed in reverse order, so the driver goes before the engine it was given,
    // and the folder outlasts both.
    coretest::TempDir dir;
    Engine engine;
    HeadlessDriver driver{engine};
};

TEST_F(Scenes, BuildListGivesNamesAndIndices) {
    auto& sm = engine.Scenes();
    EXPECT_EQ(sm.SceneCountInBuildSettings(), 3);
    EXPECT_EQ(sm.BuildIndexOf("Lobby"), 1);
    EXPECT_EQ(sm.SceneNameAt(2), "Arena");
    EXPECT_FALSE(sm.SceneNameAt(3));
    EXPECT_EQ(sm.BuildIndexOfPath("Maps/arena-1.scene"), 2);
    // Without a matching "path" entry, the folders and the extension are dropped and "Lobby" is
    // looked up as a name.
    EXPECT_EQ(sm.BuildIndexOfPath("Assets/Scenes/Lobby.unity"), 1) << "else by file name";
    EXPECT_EQ(sm.BuildIndexOfPath("Maps/unknown.scene"), -1);
    EXPECT_FALSE(sm.LoadScene("Nowhere"));
    EXPECT_FALSE(sm.LoadScene(7));
    EXPECT_EQ(sm.LoadSceneAsync("Nowhere"), nullptr);
}

TEST_F(Scenes, SingleLoadReplacesTheSceneButKeepsKeptObjects) {
    auto& sm = engine.Scenes();
    ASSERT_TRUE(sm.LoadScene(0));
    GameObject* logo = FindGameObject("Logo");
    ASSERT_NE(logo, nullptr);
    EXPECT_EQ(sm.GetActiveScene().GetName(), "Start");
    // The load below destroys the object, after which the plain pointer must not be used; the
    // handle can still be asked and then tests as empty.
    Handle<GameObject> logoHandle = logo->GetHandle();

    GameObject& manager = *CreateGameObject("Manager");
    manager.AddComponent<Service>();
    GameObject& child = *CreateGameObject("ManagerChild", &manager.GetTransform());
    DontDestroyOnLoad(child); // acts on the root
    std::vector<std::string> loaded;
    // Added after Start was loaded, so the list holds just the loads that follow.
    sm.AddSceneLoadedListener([&](Scene& s, LoadSceneMode) { loaded.push_back(s.GetName()); });

    ASSERT_TRUE(sm.LoadScene("Lobby"));
    EXPECT_FALSE(logoHandle);
    EXPECT_NE(FindGameObject("LobbyController"), nullptr);
    EXPECT_NE(FindGameObject("ManagerChild"), nullptr);
    EXPECT_EQ(manager.GetScene(), &sm.KeptScene());
    EXPECT_NE(FindFirstObjectOfType<Service>(), nullptr);
    EXPECT_THAT(loaded, ElementsAre("Lobby"));
    // The scene that holds the kept objects is not counted as a loaded one.
    EXPECT_EQ(sm.LoadedSceneCount(), 1u);
}

TEST_F(Scenes, LoadAskedForDuringAFrameHappensAtItsEnd) {
    auto& sm = engine.Scenes();
    sm.LoadScene("Start");
    GameObject& go = *CreateGameObject("Asker");
    auto& r = go.AddComponent<Recorder>();
    r.onUpdate = [&](Recorder& self) {
        self.onUpdate = nullptr;
        sm.LoadScene("Lobby");
        EXPECT_NE(FindGameObject("Logo"), nullptr) << "still the old scene during the frame";
    };
    // Drops Asker's Awake and OnEnable, which were logged when the component was added.
    Take();
    driver.RunFrames(1);
    // The old scene is fully torn down before the new one is built. LobbyController has no Start
    // yet, because the load comes after the frame's updates.
    EXPECT_THAT(Take(), ElementsAre("Asker:Start", "Asker:Update", "Asker:LateUpdate", "Asker:OnDisable",
                                    "Asker:OnDestroy", "LobbyController:Awake", "LobbyController:OnEnable"));
    EXPECT_EQ(sm.GetActiveScene().GetName(), "Lobby");
}

TEST_F(Scenes, AsyncLoadHeldBackStopsAtNinetyPercentAndShowsNothingUntilAllowed) {
    auto& sm = engine.Scenes();
    sm.SetAsyncFrameBudget(0.0); // one root object per frame: the load spreads over many frames
    auto op = sm.LoadSceneAsync("Arena");
    ASSERT_NE(op, nullptr);
    op->SetAllowSceneActivation(false);
    bool completed = false;
    op->OnCompleted([&](AsyncOperation& o) { completed = o.IsDone() && !o.Failed(); });

    float last = -1.0f;
    // A hundred frames are more than enough for 42 roots at one per frame, so afterwards just the
    // missing permission holds the load back.
    for (int i = 0; i < 100; ++i) {
        driver.RunFrames(1);
        EXPECT_GE(op->Progress(), last) << "progress never goes back";
        last = op->Progress();
    }
    EXPECT_FLOAT_EQ(op->Progress(), 0.9f);
    EXPECT_FALSE(op->IsDone());
    EXPECT_FALSE(completed);
    EXPECT_EQ(FindGameObject("Spawner"), nullptr);
    EXPECT_EQ(sm.GetSceneByName("Arena"), nullptr);

    op->SetAllowSceneActivation(true);
    driver.RunFrames(1);
    EXPECT_TRUE(op->IsDone());
    EXPECT_TRUE(completed);
    EXPECT_FLOAT_EQ(op->Progress(), 1.0f);
    GameObject* spawner = FindGameObject("Spawner");
    ASSERT_NE(spawner, nullptr);
    EXPECT_EQ(spawner->GetComponent<Spawner>()->count, 3);
    EXPECT_EQ(spawner->GetComponent<Spawner>()->point.Get(), FindGameObject("P2"));
    EXPECT_EQ(sm.GetActiveScene().GetName(), "Arena");

    // Saved back, the reference across roots is again a scene path.
    const auto saved = ObjectTreeSerializer::SaveScene(sm.GetActiveScene());
    // Index 40 is the Spawner, behind crates 0 to 39.
    EXPECT_EQ(saved["objects"][40]["components"][0]["fields"]["point"], "/Points/P2");
}

TEST_F(Scenes, AsyncLoadOfABrokenDocumentFailsCleanly) {
    dir.Write("Scenes/Arena.json", "{ not json");
    // Makes the load read the file just overwritten and not a cached result.
    engine.GetResources().ClearCache();
    auto op = engine.Scenes().LoadSceneAsync(2);
    driver.RunFrames(3);
    EXPECT_TRUE(op->IsDone());
    EXPECT_TRUE(op->Failed());
    // A failed load leaves the scene that was active before in place.
    EXPECT_EQ(engine.Scenes().GetActiveScene().GetName(), "Untitled");
}

TEST_F(Scenes, FindFirstObjectOfTypeOverActiveInactiveAndKeptObjects) {
    auto& sm = engine.Scenes();
    sm.LoadScene("Start");
    EXPECT_EQ(FindFirstObjectOfType<Service>(), nullptr);

    GameObject& hidden = *CreateGameObject("Hidden");
    Service& hiddenService = hidden.AddComponent<Service>();
    hidden.SetActive(false);
    EXPECT_EQ(FindFirstObjectOfType<Service>(), nullptr);
    EXPECT_EQ(FindFirstObjectOfType<Service>(true), &hiddenService);

    GameObject& kept = *CreateGameObject("Kept");
    Service& keptService = kept.AddComponent<Service>();
    keptService.SetEnabled(false); // a disabled component on an active object still counts
    DontDestroyOnLoad(kept);
    EXPECT_EQ(FindFirstObjectOfType<Service>(), &keptService);
    // Counts Hidden in the active scene and Kept among the kept objects.
    EXPECT_EQ(FindObjectsOfType<Service>(true).size(), 2u);

    // No frame runs before the next check, so the object must drop out of searches as soon as
    // Destroy returns.
    Destroy(kept);
    EXPECT_EQ(FindFirstObjectOfType<Service>(), nullptr) << "an object being destroyed is not found";
}

} // namespace
