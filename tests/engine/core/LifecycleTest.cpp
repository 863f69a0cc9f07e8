/*
 * Pins down when the engine calls components and subsystems, and in what order. A typical test
 * attaches a Recorder, whose callbacks add lines such as "A:Update" to a shared log, advances the
 * engine with Frame and compares the log with the exact expected list. Take returns the log and
 * empties it, so a call whose result is unused discards the events of the setup. Other tests cover
 * handles, hierarchy lookups, posted work and nested engines.
 */
#include "Recorder.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Subsystem.h"

#include <algorithm>
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <memory>
#include <string>
#include <thread>
#include <utility>
#include <vector>

using namespace engine;
using coretest::Recorder;
using coretest::Take;
using ::testing::ElementsAre;
using ::testing::IsEmpty;

namespace {

class Lifecycle : public ::testing::Test {
protected:
    // The log is shared between tests, so leftovers from an earlier one are dropped first.
    void SetUp() override { Take(); }
    Engine engine;
};

TEST_F(Lifecycle, AwakeAndEnableAtAddStartBeforeFirstUpdateThenFrameOrder) {
    GameObject& go = *CreateGameObject("A");
    go.AddComponent<Recorder>();
    // No frame has run yet: both callbacks happen inside AddComponent, while Start waits for the
    // first frame.
    EXPECT_THAT(Take(), ElementsAre("A:Awake", "A:OnEnable"));

    engine.Frame(0.02); // exactly one fixed step
    EXPECT_THAT(Take(), ElementsAre("A:Start", "A:FixedUpdate", "A:Update", "A:LateUpdate"));
    engine.Frame(0.01); // no fixed step is due yet
    EXPECT_THAT(Take(), ElementsAre("A:Update", "A:LateUpdate"));
}

TEST_F(Lifecycle, InactiveObjectDefersAwakeUntilActivated) {
    GameObject& go = *CreateGameObject("A");
    go.SetActive(false);
    auto& r = go.AddComponent<Recorder>();
    engine.Frame(0.02);
    // Even a whole frame brings no callback while the object is inactive.
    EXPECT_THAT(Take(), IsEmpty());
    EXPECT_FALSE(r.IsActiveAndEnabled());

    go.SetActive(true);
    EXPECT_THAT(Take(), ElementsAre("A:Awake", "A:OnEnable"));
    go.SetActive(false);
    go.SetActive(true);
    // Awake happens once in a component's life, so later switches bring only OnDisable and
    // OnEnable.
    EXPECT_THAT(Take(), ElementsAre("A:OnDisable", "A:OnEnable"));
}

TEST_F(Lifecycle, DisabledComponentIsAwokenButNotEnabledOrUpdated) {
    GameObject& go = *CreateGameObject("A");
    auto component = std::make_unique<Recorder>();
    // The flag is cleared before attaching, because AddComponent would enable the component at
    // once. Awake depends on the object being active, while OnEnable and Start also need the
    // component to be enabled.
    component->SetEnabled(false);
    Recorder& r = static_cast<Recorder&>(*go.AttachComponent(std::move(component)));
    engine.Frame(0.02);
    EXPECT_THAT(Take(), ElementsAre("A:Awake"));
    r.SetEnabled(true);
    // The 0.02 s frame used up its fixed step, and 0.005 s is too short for another, so no
    // FixedUpdate is expected.
    engine.Frame(0.005);
    EXPECT_THAT(Take(), ElementsAre("A:OnEnable", "A:Start", "A:Update", "A:LateUpdate"));
}

TEST_F(Lifecycle, ParentActivationCascadesToChildren) {
    GameObject& parent = *CreateGameObject("P");
    GameObject& child = *CreateGameObject("C", &parent.GetTransform());
    child.AddComponent<Recorder>();
    Take();
    parent.SetActive(false);
    // The child's own flag is untouched; only the state derived from its parents changes.
    EXPECT_TRUE(child.ActiveSelf());
    EXPECT_FALSE(child.ActiveInHierarchy());
    EXPECT_THAT(Take(), ElementsAre("C:OnDisable"));

    // Re-parenting under an active object brings it back.
    GameObject& other = *CreateGameObject("O");
    // The active state is worked out again inside SetParent, without waiting for a frame.
    child.GetTransform().SetParent(&other.GetTransform());
    EXPECT_THAT(Take(), ElementsAre("C:OnEnable"));
}

TEST_F(Lifecycle, DestroyIsDeferredToFrameEndAndEmptiesHandles) {
    GameObject& parent = *CreateGameObject("P");
    GameObject& child = *CreateGameObject("C", &parent.GetTransform());
    auto& r = parent.AddComponent<Recorder>();
    child.AddComponent<Recorder>();
    // Handles can be asked after the objects are gone, which the references above cannot.
    Handle<GameObject> hp = parent.GetHandle();
    Handle<GameObject> hc = child.GetHandle();
    Handle<Recorder> hr = r.GetHandleAs<Recorder>();
    engine.Frame(0.005);
    Take();

    r.onUpdate = [](Recorder& self) { Destroy(self.GetGameObject()); };
    engine.Frame(0.005);
    // Still there for the rest of the frame (P destroyed itself in Update, so its LateUpdate is skipped).
    auto events = Take();
    // Destroying the parent takes the child along. Every OnDisable comes before the first
    // OnDestroy, parent before child in both rounds, so no object is destroyed while another is
    // still enabled.
    EXPECT_THAT(events, ElementsAre("P:Update", "C:Update", "C:LateUpdate", "P:OnDisable", "C:OnDisable",
                                    "P:OnDestroy", "C:OnDestroy"));
    EXPECT_FALSE(hp);
    EXPECT_FALSE(hc);
    EXPECT_FALSE(hr);
    EXPECT_EQ(hp.Get(), nullptr);
    EXPECT_EQ(FindGameObject("C"), nullptr);
}

TEST_F(Lifecycle, DestroyingAComponentLeavesItsObject) {
    GameObject& go = *CreateGameObject("A");
    auto& r = go.AddComponent<Recorder>();
    Handle<Component> h = r.GetHandle();
    Destroy(r);
    EXPECT_EQ(go.GetComponent<Recorder>(), nullptr) << "a component being destroyed is no longer found";
    EXPECT_TRUE(h) << "but it lives until the end of the frame";
    engine.Frame(0.005);
    EXPECT_FALSE(h);
    EXPECT_TRUE(go.GetHandle());
    // There is no Start in the list, because the component was destroyed before its first frame.
    EXPECT_THAT(Take(), ElementsAre("A:Awake", "A:OnEnable", "A:OnDisable", "A:OnDestroy"));
}

TEST_F(Lifecycle, HandleCastChecksTheType) {
    GameObject& go = *CreateGameObject("A");
    Handle<Component> generic = go.AddComponent<Recorder>().GetHandle();
    EXPECT_TRUE(HandleCast<Recorder>(generic));
    struct Unrelated : Component {};
    // A cast to the wrong type gives an empty handle, not one that points at an object of another
    // type.
    EXPECT_FALSE(HandleCast<Unrelated>(generic));
}

TEST_F(Lifecycle, HandleSlotReuseDoesNotResurrectOldHandles) {
    Handle<GameObject> old = CreateGameObject("A");
    Destroy(old);
    // The frame's end really deletes A, so B is free to take over its slot. The old handle must
    // then stay empty and differ from the new one.
    engine.Frame(0.005);
    Handle<GameObject> fresh = CreateGameObject("B");
    EXPECT_FALSE(old);
    EXPECT_FALSE(old == fresh);
    EXPECT_EQ(fresh->GetName(), "B");
}

TEST_F(Lifecycle, ComponentsAndObjectsAddedDuringUpdateStartNextFrame) {
    GameObject& go = *CreateGameObject("A");
    auto& r = go.AddComponent<Recorder>();
    r.onUpdate = [](Recorder& self) {
        // The hook clears itself so that the objects are spawned in one frame only.
        self.onUpdate = nullptr;
        GameObject& spawned = *CreateGameObject("S");
        spawned.AddComponent<Recorder>();
        for (int i = 0; i < 100; ++i) // enough to reallocate the engine's component list
            CreateGameObject("filler")->AddComponent<Recorder>();
    };
    engine.Frame(0.005);
    auto events = Take();
    // A has five events: Awake, OnEnable, Start, Update and LateUpdate. The spawned object and the
    // 100 fillers add Awake and OnEnable each, so 5 + 2 * 101 = 207.
    ASSERT_EQ(events.size(), 207u);
    EXPECT_THAT(std::vector(events.begin(), events.begin() + 6),
                ElementsAre("A:Awake", "A:OnEnable", "A:Start", "A:Update", "S:Awake", "S:OnEnable"));
    EXPECT_EQ(events.back(), "A:LateUpdate") << "no late update before a component's Start";
    engine.Frame(0.005);
    events = Take();
    EXPECT_EQ(events[0], "S:Start");
    // All 101 waiting components start first, at places 0 to 100, before any Update.
    EXPECT_EQ(events[101], "A:Update");
}

TEST_F(Lifecycle, FixedStepsFollowGameTimeAndTimeScale) {
    GameObject& go = *CreateGameObject("A");
    go.AddComponent<Recorder>();
    // Counting empties the log, so each call covers only the frames since the previous one.
    auto fixedCount = [] {
        int n = 0;
        for (const auto& e : Take())
            n += e == "A:FixedUpdate";
        return n;
    };
    Take();
    for (int i = 0; i < 60; ++i)
        engine.Frame(1.0 / 60.0);
    // Sixty frames of 1/60 s make one second, which holds 50 steps of 0.02 s. Rounding in the
    // summed frame times must not lose the last one.
    EXPECT_EQ(fixedCount(), 50);
    EXPECT_NEAR(engine.GetTime().CurrentTime(), 1.0, 1e-9);

    engine.GetTime().SetTimeScale(0.0f);
    // At scale 0 the frame still happens, but game time stands still and only the unscaled delta
    // moves.
    engine.Frame(0.1);
    EXPECT_EQ(fixedCount(), 0);
    EXPECT_EQ(engine.GetTime().DeltaTime(), 0.0f);
    EXPECT_FLOAT_EQ(engine.GetTime().UnscaledDeltaTime(), 0.1f);

    engine.GetTime().SetTimeScale(1.0f);
    engine.Frame(5.0); // a stall counts as the maximum frame time only
    // Sixteen steps cover 0.32 s; without the limit a five-second stall would run 250 steps in one
    // frame.
    EXPECT_EQ(fixedCount(), 16);
}

// The probe writes to the same log as the recorders in its test, so component and subsystem events
// appear in one sequence.
struct OrderProbe : Subsystem {
    std::vector<std::string>& out;
    explicit OrderProbe(std::vector<std::string>& o) : out(o) {}
    void OnFrameBegin() override { out.push_back("begin"); }
    void OnFixedStep(float) override { out.push_back("step"); }
    void OnRender() override { out.push_back("render"); }
    void OnFrameEnd() override { out.push_back("end"); }
};

TEST_F(Lifecycle, SubsystemsSitAtTheirPlacesInTheFrame) {
    OrderProbe probe(coretest::Events());
    engine.AddSubsystem(probe);
    GameObject& go = *CreateGameObject("A");
    go.AddComponent<Recorder>();
    Take();
    // This frame holds two fixed steps. In each one the components go first and the subsystem
    // follows, while Start comes just once, before the first step.
    engine.Frame(0.04);
    EXPECT_THAT(Take(), ElementsAre("begin", "A:Start", "A:FixedUpdate", "step", "A:FixedUpdate", "step",
                                    "A:Update", "A:LateUpdate", "render", "end"));
    // The probe is a local and is destroyed before the engine, so it has to be taken out of the
    // engine first.
    engine.RemoveSubsystem(probe);
    engine.Frame(0.005);
    EXPECT_THAT(Take(), ElementsAre("A:Update", "A:LateUpdate"));
}

// Adds or removes another subsystem when it renders: the phase runs those there when it began,
// less any removed meanwhile.
struct ChangingProbe : Subsystem {
    Engine& engine;
    std::vector<std::string>& out;
    std::string name;
    Subsystem* add = nullptr;
    Subsystem* remove = nullptr;
    ChangingProbe(Engine& e, std::vector<std::string>& o, std::string n)
        : engine(e), out(o), name(std::move(n)) {}
    // The name is logged before anything changes. std::exchange clears each pointer as it is used,
    // so an addition or removal happens in one render and is not repeated in the next.
    void OnRender() override {
        out.push_back(name);
        if (add != nullptr)
            engine.AddSubsystem(*std::exchange(add, nullptr));
        if (remove != nullptr)
            engine.RemoveSubsystem(*std::exchange(remove, nullptr));
    }
};

TEST_F(Lifecycle, SubsystemsChangedDuringAPhase) {
    std::vector<std::string>& events = coretest::Events();
    auto first = std::make_unique<ChangingProbe>(engine, events, "first");
    auto second = std::make_unique<ChangingProbe>(engine, events, "second");
    auto third = std::make_unique<ChangingProbe>(engine, events, "third");
    auto late = std::make_unique<ChangingProbe>(engine, events, "late");
    for (ChangingProbe* p : {first.get(), second.get(), third.get()})
        engine.AddSubsystem(*p);
    // Both changes happen while first is rendering: second is removed before its turn, and late
    // joins after the phase has begun.
    first->remove = second.get();
    first->add = late.get();
    Take();
    engine.Frame(0.005);
    EXPECT_THAT(Take(), ElementsAre("first", "third")) << "the removed one is skipped, the added one waits";
    engine.Frame(0.005);
    EXPECT_THAT(Take(), ElementsAre("first", "third", "late"));
    // One taken out before the frame, and a later one removed by an earlier: neither runs.
    third->remove = late.get();
    engine.RemoveSubsystem(*first);
    engine.Frame(0.005);
    EXPECT_THAT(Take(), ElementsAre("third"));
    // The two that are still registered must leave the engine before their unique_ptrs delete
    // them.
    for (ChangingProbe* p : {third.get(), late.get()})
        engine.RemoveSubsystem(*p);
}

TEST_F(Lifecycle, ContactsReachEveryComponentOfAnActiveObject) {
    GameObject& go = *CreateGameObject("A");
    go.AddComponent<Recorder>().SetEnabled(false);
    go.AddComponent<Recorder>();
    Take();
    go.SendTriggerEnter({});
    // Two events arrive although one recorder is disabled: contacts depend on the object being
    // active, not on the component being enabled.
    EXPECT_THAT(Take(), ElementsAre("A:TriggerEnter", "A:TriggerEnter"));
    go.SetActive(false);
    // This discards the OnDisable events, so the final check sees only what the contact causes.
    Take();
    go.SendTriggerEnter({});
    EXPECT_THAT(Take(), IsEmpty());
}

// These two are empty on purpose; the lookups below need only distinct types.
struct Marker : Component {};
struct Other : Component {};

TEST_F(Lifecycle, ComponentLookupsWalkTheHierarchy) {
    GameObject& root = *CreateGameObject("Root");
    GameObject& mid = *CreateGameObject("Mid", &root.GetTransform());
    GameObject& leaf = *CreateGameObject("Leaf", &mid.GetTransform());
    Marker& m = leaf.AddComponent<Marker>();
    Other& o = root.AddComponent<Other>();
    EXPECT_EQ(root.GetComponentInChildren<Marker>(), &m);
    EXPECT_EQ(leaf.GetComponentInParent<Other>(), &o);
    EXPECT_EQ(mid.GetComponent<Marker>(), nullptr);
    mid.SetActive(false);
    // The search skips inactive objects unless true is passed.
    EXPECT_EQ(root.GetComponentInChildren<Marker>(), nullptr);
    EXPECT_EQ(root.GetComponentInChildren<Marker>(true), &m);
    // Just the Marker and the Other are counted, so an object's transform is not among the
    // components returned.
    EXPECT_EQ(root.GetComponentsInChildren<Component>(true).size(), 2u);
    EXPECT_EQ(FindGameObject("Leaf"), nullptr) << "inactive objects are not found by name";
    EXPECT_EQ(FindGameObject("Root"), &root);

    mid.SetActive(true);
    // The plain name now fits two objects, so a path is needed to name the deeper one. A path
    // without a leading slash may begin at any level, while one with a slash must begin at a root.
    // Each further part must be a direct child, which is why Root/Leaf finds nothing.
    CreateGameObject("Leaf"); // a root of the same name
    EXPECT_EQ(FindGameObject("Mid/Leaf"), &leaf);
    EXPECT_EQ(FindGameObject("/Root/Mid/Leaf"), &leaf);
    EXPECT_EQ(FindGameObject("/Mid/Leaf"), nullptr) << "Mid is not a root";
    EXPECT_EQ(FindGameObject("Root/Leaf"), nullptr);
}

TEST_F(Lifecycle, WorkPostedFromAnotherThreadRunsAtTheNextFrameInOrder) {
    std::vector<int> ran;
    std::thread producer([&] {
        // The loop variable is captured by value, because the work runs long after the loop has
        // ended.
        for (int i = 0; i < 100; ++i)
            engine.Post([&ran, i] { ran.push_back(i); });
    });
    producer.join();
    // The producer has finished by now, so an empty list shows that Post only queues the work and
    // never runs it on the calling thread.
    EXPECT_TRUE(ran.empty());
    engine.Frame(0.005);
    ASSERT_EQ(ran.size(), 100u);
    EXPECT_TRUE(std::is_sorted(ran.begin(), ran.end()));
}

TEST_F(Lifecycle, EngineShutdownDestroysEverythingWithCallbacks) {
    {
        Engine inner;
        // The newest engine is the current one, so the object is created in inner and not in the
        // fixture's engine.
        CreateGameObject("Inner")->AddComponent<Recorder>();
        Take();
        EXPECT_EQ(&Engine::Current(), &inner);
    }
    // Destroying the engine runs the same callbacks as destroying the object, although no frame
    // follows to carry them out.
    EXPECT_THAT(Take(), ElementsAre("Inner:OnDisable", "Inner:OnDestroy"));
    EXPECT_EQ(&Engine::Current(), &engine) << "the outer engine is current again";
}

} // namespace
