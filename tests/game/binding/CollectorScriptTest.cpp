/*
 * Checks how scene objects and their components are looked up by name, root, parent or ancestor
 * through the list a collector keeps. The list is filled when the collector is added to the scene,
 * so the fixture builds its tree first; objects made later are reached through Add() or
 * Reinitialize(). Three objects share the name "Panel", two of them with a button, so the tests
 * can tell which one a lookup picks. InitProperty and its scoped forms use the same lookups to
 * fill handles.
 */
#include "game/binding/CollectorScript.h"

#include "engine/core/Engine.h"
#include "engine/core/Scene.h"
#include "engine/physics/Rigidbody.h"
#include "engine/ui/Button.h"
#include "engine/ui/RectTransform.h"
#include "tests/game/Util/LogCapture.h"

#include <gtest/gtest.h>

using engine::GameObject;
using game::CollectorScript;

namespace {

// Canvas ─┬─ Menu ─┬─ Panel (button)
//         │        └─ Title
//         └─ Panel
// Hud ──── Bar ──── Panel (button)
class Collector : public ::testing::Test {
protected:
    void SetUp() override {
        canvas = Make("Canvas");
        menu = Make("Menu", canvas);
        menuPanel = Make("Panel", menu);
        menuPanel->AddComponent<engine::Button>();
        title = Make("Title", menu);
        canvasPanel = Make("Panel", canvas);
        hud = Make("Hud");
        bar = Make("Bar", hud);
        hudPanel = Make("Panel", bar);
        hudPanel->AddComponent<engine::Button>();
        // Comes after the tree because the list is filled as the collector is added; an object
        // made below this point would not be found by name.
        GameObject* service = Make("Services");
        collector = &service->AddComponent<CollectorScript>();
        // Failed lookups log their hint only while this is on, and several tests look for that
        // hint.
        collector->dlog.debug = true;
    }

    // Hands out a plain pointer that does not own the object: it is good until the object is
    // destroyed or the engine goes.
    GameObject* Make(std::string name, GameObject* parent = nullptr) {
        return engine::CreateGameObject(std::move(name),
                                        parent != nullptr ? &parent->GetTransform() : nullptr)
            .Get();
    }

    engine::Engine engine;
    GameObject* canvas = nullptr;
    GameObject* menu = nullptr;
    GameObject* menuPanel = nullptr;
    GameObject* title = nullptr;
    GameObject* canvasPanel = nullptr;
    GameObject* hud = nullptr;
    GameObject* bar = nullptr;
    GameObject* hudPanel = nullptr;
    CollectorScript* collector = nullptr;
};

} // namespace

TEST_F(Collector, FindsTheServiceAndIndexesEveryObjectInDiscoveryOrder) {
    EXPECT_EQ(CollectorScript::Instance(), collector);
    EXPECT_EQ(collector->GetSceneGameObject("Panel"), menuPanel);
    // menuPanel comes before canvasPanel although it lies deeper, so the order is not level by
    // level. The single lookup above returns the first of this list.
    EXPECT_EQ(collector->GetSceneGameObjects("Panel"),
              (std::vector<GameObject*>{menuPanel, canvasPanel, hudPanel}));
    EXPECT_EQ(collector->GetSceneGameObject<engine::Button>("Panel"),
              menuPanel->GetComponent<engine::Button>());
    // Three objects match the name, but canvasPanel has no button and is left out.
    EXPECT_EQ(collector->GetSceneGameObjects<engine::Button>("Panel").size(), 2u);
}

TEST_F(Collector, InactiveObjectsAreIndexedToo) {
    GameObject* hidden = Make("Hidden");
    hidden->SetActive(false);
    // Hidden was made after the list was filled, so it has to be rebuilt before the lookup can
    // succeed.
    collector->Reinitialize();
    EXPECT_EQ(collector->GetSceneGameObject("Hidden"), hidden);
}

TEST_F(Collector, UnknownAndDestroyedNamesGiveNullWithTheHint) {
    utiltest::LogCapture log;
    EXPECT_EQ(collector->GetSceneGameObject("Nowhere"), nullptr);
    EXPECT_EQ(collector->GetSceneGameObject<engine::Button>("Nowhere"), nullptr);
    EXPECT_EQ(
        log.CountContaining("<color=red>Probably you must Re-initialize Collector through context menu"), 2u);

    engine::Destroy(*title);
    // Completes the destruction now. From here on title dangles, so the test goes by the name
    // alone.
    engine.FlushDestroyed();
    EXPECT_EQ(collector->GetSceneGameObject("Title"), nullptr);
    EXPECT_EQ(log.CountContaining("Re-initialize"), 3u);
}

TEST_F(Collector, HintsStayQuietWithTheSwitchOff) {
    collector->dlog.debug = false;
    utiltest::LogCapture log;
    EXPECT_EQ(collector->GetSceneGameObject("Nowhere"), nullptr);
    EXPECT_TRUE(log.lines.empty());
}

TEST_F(Collector, LaterObjectsNeedAddWhichTakesTheDirectChildrenOnly) {
    GameObject* popup = Make("Popup");
    GameObject* body = Make("Body", popup);
    Make("Deep", body);
    EXPECT_EQ(collector->GetSceneGameObject("Popup"), nullptr);
    // Takes Popup and its child Body; Deep is a grandchild and stays unknown until the whole list
    // is rebuilt.
    collector->Add(*popup);
    EXPECT_EQ(collector->GetSceneGameObject("Popup"), popup);
    EXPECT_EQ(collector->GetSceneGameObject("Body"), body);
    EXPECT_EQ(collector->GetSceneGameObject("Deep"), nullptr);
    collector->Reinitialize();
    EXPECT_NE(collector->GetSceneGameObject("Deep"), nullptr);
}

TEST_F(Collector, NameUnderRootAndParentAsksForBoth) {
    EXPECT_EQ(collector->GetSceneGameObject("Panel", "Hud", "Bar"), hudPanel);
    // Canvas is both the root and the direct parent here. menuPanel has the same root, but its
    // parent is Menu, so it does not match.
    EXPECT_EQ(collector->GetSceneGameObject("Panel", "Canvas", "Canvas"), canvasPanel);
    EXPECT_EQ(collector->GetSceneGameObject("Panel", "Canvas", "Bar"), nullptr);
    EXPECT_EQ(collector->GetSceneGameObject("Canvas", "Canvas", ""), nullptr); // a root has no parent
}

TEST_F(Collector, ContainsSearchesAndAncestors) {
    EXPECT_EQ(collector->GetSceneGameObjectsNameContain("anel").size(), 3u);
    // Both texts may match anywhere in a name, and the ancestor may be at any height: "Hu" finds
    // Hud, the grandparent of hudPanel.
    EXPECT_EQ(collector->FindAllWhereAnyParentIs("Pan", "Hu"), (std::vector<GameObject*>{hudPanel}));
    EXPECT_EQ(collector->FindAllWhereAnyParentIs("Pan", "anva"),
              (std::vector<GameObject*>{menuPanel, canvasPanel}));
    // Empty text is contained in every name, so having any parent at all is enough.
    EXPECT_EQ(collector->FindAllWhereAnyParentIs("Pan", "").size(), 3u);
    EXPECT_TRUE(collector->FindAllWhereAnyParentIs("Canvas", "Canvas").empty()); // itself is no ancestor
}

TEST_F(Collector, FirstComponentLookupPrunesDestroyedObjectsAndSkipsLooseOnes) {
    engine::Destroy(*menuPanel);
    engine.FlushDestroyed();
    // menuPanel is gone and canvasPanel has no button, so the first one left is on hudPanel.
    EXPECT_EQ(collector->GetSceneGameObject<engine::Button>(false), hudPanel->GetComponent<engine::Button>());
    // Read after the lookup, which has dropped the destroyed panel from the list; an earlier count
    // could still include it and spoil the + 1 below.
    const std::size_t listed = collector->AllGameObjects().size();

    // An object of a scene that is not loaded (still being built) comes first in the list.
    engine::Scene loose("", -1);
    GameObject& stray = loose.CreateGameObject("Stray");
    engine::Rigidbody& body = stray.AddComponent<engine::Rigidbody>();
    collector->Add(stray);
    EXPECT_EQ(collector->AllGameObjects().size(), listed + 1);
    // The flag decides whether objects outside loaded scenes count. The only Rigidbody sits on the
    // stray object, so false finds nothing and true finds it.
    EXPECT_EQ(collector->GetSceneGameObject<engine::Rigidbody>(false), nullptr);
    EXPECT_EQ(collector->GetSceneGameObject<engine::Rigidbody>(true), &body);
}

TEST_F(Collector, InitPropertyFillsUnsetReferencesAndKeepsSetOnesUnlessForced) {
    utiltest::LogCapture log;
    engine::Handle<engine::Button> button;
    collector->InitProperty(button, "Panel", false);
    EXPECT_EQ(button.Get(), menuPanel->GetComponent<engine::Button>());

    const engine::Handle<engine::Button> other =
        hudPanel->GetComponent<engine::Button>()->GetHandleAs<engine::Button>();
    engine::Handle<engine::Button> kept = other;
    collector->InitProperty(kept, "Panel", false);
    EXPECT_EQ(kept, other);
    EXPECT_TRUE(log.Contains("Already initialized property didnt inited"));
    // Forcing replaces the Hud button with that of the first Panel in the list, the same one the
    // unset handle received.
    collector->InitProperty(kept, "Panel", true);
    EXPECT_EQ(kept, button);

    engine::Handle<engine::Button> missing;
    collector->InitProperty(missing, "Title", false); // the object has no button
    EXPECT_FALSE(missing);
    EXPECT_TRUE(log.Contains("Re-initialize"));
}

TEST_F(Collector, InitPropertyForObjectsRectanglesAndBodies) {
    // Added after the list was filled and still found without a rebuild: the list holds objects,
    // and their components are looked up when asked for.
    canvas->AddComponent<engine::RectTransform>();
    engine::Handle<GameObject> object;
    engine::Handle<engine::RectTransform> rect;
    engine::Handle<engine::Rigidbody> body;
    collector->InitProperty(object, "Title", false);
    collector->InitProperty(rect, "Canvas", false);
    collector->InitProperty(body, "Canvas", false);
    EXPECT_EQ(object.Get(), title);
    EXPECT_EQ(rect.Get(), canvas->GetComponent<engine::RectTransform>());
    // Canvas is found but has no Rigidbody, so the handle stays unset.
    EXPECT_FALSE(body);

    collector->InitProperty(object, "Menu", false); // set: kept without a word
    EXPECT_EQ(object.Get(), title);
    collector->InitProperty(object, "Menu", true);
    EXPECT_EQ(object.Get(), menu);
}

TEST_F(Collector, ScopedInitPropertyTakesTheRightBranchOrLeavesTheReference) {
    engine::Handle<engine::Button> underHud;
    collector->InitPropertyWhereRootIs(underHud, "Panel", "Hud", false);
    EXPECT_EQ(underHud.Get(), hudPanel->GetComponent<engine::Button>());

    engine::Handle<engine::Button> kept = underHud;
    // Even when forced, a search without a match leaves the old value in place instead of clearing
    // it.
    collector->InitPropertyWhereRootIs(kept, "Panel", "Nowhere", true);
    EXPECT_EQ(kept, underHud);

    // Starts out on the Hud button, so the change to the Menu one is visible; as it is already
    // set, the call has to force it.
    engine::Handle<engine::Button> underMenu = underHud;
    collector->InitPropertyWhereAnyParentIs(underMenu, "Panel", "Menu", true);
    EXPECT_EQ(underMenu.Get(), menuPanel->GetComponent<engine::Button>());
    // FindAllWhereAnyParentIs would accept "Men" as part of "Menu"; here it matches nothing and
    // the reference keeps its value.
    collector->InitPropertyWhereAnyParentIs(underMenu, "Panel", "Men", true); // exact names only
    EXPECT_EQ(underMenu.Get(), menuPanel->GetComponent<engine::Button>());

    engine::Handle<GameObject> barPanel;
    collector->InitPropertyWhereAnyParentIs(barPanel, "Panel", "Bar", false);
    EXPECT_EQ(barPanel.Get(), hudPanel);
}
