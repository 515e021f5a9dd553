/*
 * Pins down when the world calls a component's hooks, in which order, and what references read
 * after destruction. Tests build objects in the fixture's world, step frames by hand and compare a
 * journal of "label:Hook" strings, or plain update counters, with the expected sequence. The
 * journal belongs to the fixture, while recorders reach it through a static pointer that is valid
 * for one test at a time. Creation hooks can run as soon as a component is added, so labels are
 * set inside a lifecycle batch, which holds those hooks back until it closes.
 */
#include "tests/support/engine_test.h"

#include <stdexcept>
#include <string>
#include <vector>

namespace {

using enginetest::EngineTest;

// Records every hook it receives into a shared journal, as "name:Hook".
class Recorder : public engine::Component {
public:
    static constexpr const char* kTypeName = "Recorder";
    // Static because components are made by the world and get no constructor arguments. While it
    // is null, hooks are dropped silently.
    static inline std::vector<std::string>* journal = nullptr;
    std::string label = "r";

    void Awake() override { Note("Awake"); }
    void OnEnable() override { Note("OnEnable"); }
    void Start() override { Note("Start"); }
    void Update() override { Note("Update"); }
    void OnDisable() override { Note("OnDisable"); }
    void OnDestroy() override { Note("OnDestroy"); }

private:
    void Note(const char* hook) {
        if (journal) {
            journal->push_back(label + ":" + hook);
        }
    }
};

// Counts before throwing, so a test can tell that the hook is called again after a failure.
class Thrower : public engine::Component {
public:
    static constexpr const char* kTypeName = "Thrower";
    int updates = 0;
    void Update() override {
        ++updates;
        throw std::runtime_error("boom");
    }
};

class Manager : public engine::Component {
public:
    // Outlives a single test, so a test that relies on it must reset it first.
    static inline engine::Ref<Manager> instance;
    void Awake() override { engine::TakeSharedInstance(instance, *this); }
};

class Counter : public engine::Component {
public:
    int updates = 0;
    void Update() override { ++updates; }
};

class LifecycleTest : public EngineTest {
protected:
    LifecycleTest() { Recorder::journal = &journal; }
    // Runs before the `journal` member and the base fixture are destroyed, so hooks fired during
    // later teardown cannot write into a dead vector.
    ~LifecycleTest() override { Recorder::journal = nullptr; }

    Recorder& AddRecorder(engine::SceneObject& o, std::string label) {
        // Without the batch, Awake would be recorded under the default label "r". It closes on
        // return, so on an active object Awake and OnEnable are already in the journal when the
        // caller continues.
        engine::World::LifecycleBatch batch(world());
        auto& r = o.AddComponent<Recorder>();
        r.label = std::move(label);
        return r;
    }
    std::vector<std::string> journal;
};

TEST_F(LifecycleTest, FrameOrderAwakeEnableStartUpdate) {
    auto& o = world().CreateObject("A");
    AddRecorder(o, "a");
    EXPECT_EQ(journal, (std::vector<std::string>{"a:Awake", "a:OnEnable"}));
    // Start waits for the first frame and runs once, just before the first Update; the second
    // frame adds an Update alone.
    StepFrames(2);
    EXPECT_EQ(journal,
              (std::vector<std::string>{"a:Awake", "a:OnEnable", "a:Start", "a:Update", "a:Update"}));
}

TEST_F(LifecycleTest, BatchAwakensComponentByComponentInCreationOrder) {
    {
        engine::World::LifecycleBatch batch(world());
        auto& a = world().CreateObject("A");
        a.AddComponent<Recorder>().label = "a1";
        a.AddComponent<Recorder>().label = "a2";
        auto& b = world().CreateObject("B", &a);
        b.AddComponent<Recorder>().label = "b";
        EXPECT_TRUE(journal.empty()) << "nothing is awoken while the batch is open";
    }
    // Each component finishes its Awake and OnEnable pair before the next one begins; it is not a
    // pass of Awake over everything followed by a pass of OnEnable.
    EXPECT_EQ(journal, (std::vector<std::string>{"a1:Awake", "a1:OnEnable", "a2:Awake", "a2:OnEnable",
                                                 "b:Awake", "b:OnEnable"}));
}

TEST_F(LifecycleTest, InactiveObjectCreatesComponentOnlyAtFirstActivation) {
    auto& o = world().CreateObject("Level");
    o.SetActive(false);
    AddRecorder(o, "l");
    StepFrames(3);
    EXPECT_TRUE(journal.empty());
    // Activation runs the held-back hooks inside the call, without waiting for a frame.
    o.SetActive(true);
    EXPECT_EQ(journal, (std::vector<std::string>{"l:Awake", "l:OnEnable"}));
    StepFrames(1);
    EXPECT_EQ(journal.back(), "l:Update");
    o.SetActive(false);
    o.SetActive(true);
    // Awake happens once; enable and disable every time.
    EXPECT_EQ(std::count(journal.begin(), journal.end(), "l:Awake"), 1);
    // Two enables: the first activation and the one after the single switch-off.
    EXPECT_EQ(std::count(journal.begin(), journal.end(), "l:OnEnable"), 2);
    EXPECT_EQ(std::count(journal.begin(), journal.end(), "l:OnDisable"), 1);
}

TEST_F(LifecycleTest, ChildOfInactiveParentWaitsForParent) {
    auto& parent = world().CreateObject("P");
    auto& child = world().CreateObject("C", &parent);
    parent.SetActive(false);
    AddRecorder(child, "c");
    // The child's own flag stays true; the parent's state alone holds its hooks back.
    EXPECT_TRUE(child.ActiveSelf());
    EXPECT_FALSE(child.ActiveInHierarchy());
    EXPECT_TRUE(journal.empty());
    parent.SetActive(true);
    EXPECT_EQ(journal, (std::vector<std::string>{"c:Awake", "c:OnEnable"}));
}

TEST_F(LifecycleTest, DisabledComponentIsCreatedButNotActivated) {
    auto& o = world().CreateObject("A");
    {
        engine::World::LifecycleBatch batch(world());
        auto& r = o.AddComponent<Recorder>();
        r.label = "d";
        // Disabled before the batch closes, so OnEnable is never due. Awake depends on the object
        // being active, not on the component being enabled.
        r.SetEnabled(false);
    }
    StepFrames(2);
    EXPECT_EQ(journal, (std::vector<std::string>{"d:Awake"}));
    o.GetComponent<Recorder>()->SetEnabled(true);
    StepFrames(1);
    EXPECT_EQ(journal, (std::vector<std::string>{"d:Awake", "d:OnEnable", "d:Start", "d:Update"}));
}

TEST_F(LifecycleTest, ComponentCreatedDuringFrameStartsNextFrame) {
    class Spawner : public engine::Component {
    public:
        void Update() override {
            // The guard limits spawning to the first frame, so the second frame's journal shows
            // one recorder only.
            if (!spawned) {
                spawned = true;
                auto& o = GetWorld().CreateObject("Spawned");
                // Closes at the end of this block, still inside Update, which is why Awake and
                // OnEnable appear in the same frame while Start and Update come one frame later.
                engine::World::LifecycleBatch batch(GetWorld());
                o.AddComponent<Recorder>().label = "s";
            }
        }
        bool spawned = false;
    };
    world().CreateObject("Spawner").AddComponent<Spawner>();
    StepFrames(1);
    EXPECT_EQ(journal, (std::vector<std::string>{"s:Awake", "s:OnEnable"}));
    StepFrames(1);
    EXPECT_EQ(journal, (std::vector<std::string>{"s:Awake", "s:OnEnable", "s:Start", "s:Update"}));
}

TEST_F(LifecycleTest, DestroyRunsDisableThenDestroyAndRefsReadAbsent) {
    auto& parent = world().CreateObject("P");
    auto& child = world().CreateObject("C", &parent);
    AddRecorder(parent, "p");
    AddRecorder(child, "c");
    engine::Ref<engine::SceneObject> parentRef(parent);
    engine::Ref<Recorder> childRecorder(child.GetComponent<Recorder>());
    // Drops the creation entries so that the comparison below sees destruction alone.
    journal.clear();
    world().Destroy(parent);
    // The whole subtree is disabled, parent first, before OnDestroy reaches any of it. This
    // happens within the Destroy call.
    EXPECT_EQ(journal,
              (std::vector<std::string>{"p:OnDisable", "c:OnDisable", "p:OnDestroy", "c:OnDestroy"}));
    EXPECT_FALSE(parentRef);
    EXPECT_FALSE(childRecorder);
    EXPECT_EQ(world().FindObject("P"), nullptr);
    StepFrames(2); // freed after the frame; the refs still read absent (clean under ASan)
    EXPECT_FALSE(parentRef);
    EXPECT_EQ(childRecorder.Get(), nullptr);
}

TEST_F(LifecycleTest, DestroyDuringUpdateStopsLaterHooksThatFrame) {
    class Killer : public engine::Component {
    public:
        engine::Ref<engine::SceneObject> victim;
        void Update() override {
            // On the second frame the victim already reads absent, so it is not destroyed twice.
            if (victim) {
                GetWorld().Destroy(*victim);
            }
        }
    };
    auto& k = world().CreateObject("Killer").AddComponent<Killer>();
    auto& v = world().CreateObject("Victim");
    auto& counter = v.AddComponent<Counter>();
    // Held as a Ref because the plain reference must not be used once the frame has freed the
    // component.
    engine::Ref<Counter> counterRef(counter);
    k.victim = engine::Ref<engine::SceneObject>(v);
    StepFrames(1); // the killer runs first (creation order): the victim never updates
    EXPECT_FALSE(counterRef);
    StepFrames(1);
}

TEST_F(LifecycleTest, DestroyAfterDelayCountsGameTime) {
    auto& o = world().CreateObject("Box");
    engine::Ref<engine::SceneObject> ref(o);
    world().Destroy(o, 0.1f);
    StepFrames(5); // 0.083 s
    EXPECT_TRUE(ref);
    world().Clock().SetTimeScale(0.0000001f);
    // At this scale 100 frames add well under a microsecond of game time, so the total stays at
    // about 0.083 s.
    StepFrames(100);
    EXPECT_TRUE(ref) << "a paused clock holds the delay";
    world().Clock().SetTimeScale(1.0f);
    // Brings the total to roughly 0.103 s, past the 0.1 s delay; the extra frame leaves room for
    // rounding.
    StepSeconds(0.02);
    StepFrames(1);
    EXPECT_FALSE(ref);
}

TEST_F(LifecycleTest, ExceptionInHookIsLoggedAndFrameGoesOn) {
    auto& o = world().CreateObject("Canvas");
    auto& child = world().CreateObject("Broken", &o);
    auto& thrower = child.AddComponent<Thrower>();
    auto& after = world().CreateObject("After").AddComponent<Counter>();
    StepFrames(2);
    // Two updates in two frames: throwing neither disables nor removes the component.
    EXPECT_EQ(thrower.updates, 2);
    EXPECT_EQ(after.updates, 2) << "components after the throwing one still update";
    auto lines = log().Lines();
    ASSERT_FALSE(lines.empty());
    EXPECT_EQ(lines[0].level, engine::LogLevel::Error);
    // The message names the component type, the hook, the object's path from its root and the
    // exception's text.
    EXPECT_EQ(lines[0].text, "exception in Thrower.Update on \"Canvas/Broken\": boom");
}

TEST_F(LifecycleTest, SharedInstanceTakenByFirstLiveAndReleasedWithItsScene) {
    // Clears what an earlier test may have left, so the scene's component is the first live one.
    Manager::instance.Reset();
    world().Scenes().RegisterScene("Game",
                                   [](engine::World& w) { w.CreateObject("GM").AddComponent<Manager>(); });
    world().Scenes().SetBuild({"Game"});
    ASSERT_TRUE(world().Scenes().LoadNow("Game"));
    Manager* first = Manager::instance.Get();
    ASSERT_NE(first, nullptr);
    auto& second = world().CreateObject("GM2").AddComponent<Manager>();
    EXPECT_EQ(Manager::instance.Get(), first) << "a later second one does not replace it";
    EXPECT_NE(&second, first);
    // Index 0 is "Game", the sole entry in the build list. Unlike LoadNow, the result is checked
    // after a frame has been stepped.
    world().Scenes().LoadScene(0);
    StepFrames(1);
    ASSERT_TRUE(Manager::instance);
    EXPECT_NE(Manager::instance.Get(), first) << "the reloaded scene's component takes the place";
}

TEST_F(LifecycleTest, ComponentDestroyedAloneLeavesObject) {
    auto& o = world().CreateObject("A");
    auto& r = AddRecorder(o, "a");
    journal.clear();
    world().Destroy(r);
    EXPECT_EQ(journal, (std::vector<std::string>{"a:OnDisable", "a:OnDestroy"}));
    EXPECT_EQ(o.GetComponent<Recorder>(), nullptr);
    StepFrames(1);
    // The frame that follows adds no further hooks for the destroyed component.
    EXPECT_TRUE(journal.size() == 2);
}

} // namespace
