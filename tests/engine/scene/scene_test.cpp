/*
 * Drives scene loading with scenes registered in code, and checks when a switch takes effect, what
 * it destroys and what outlives it. The fixture registers three builders and lists them in build
 * order, so a test can ask for a scene by name or by index. A test of switching first calls
 * LoadNow, which needs no frame, then makes a request and steps frames, because the request is
 * carried out only as frames run. Destroyed objects are observed through engine::Ref handles,
 * which turn false, or through variables the test owns.
 */
#include "tests/support/engine_test.h"

#include <algorithm>
#include <memory>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

namespace {

using enginetest::EngineTest;

class NoteMarker : public engine::Component {
public:
    std::string note;
};

class SceneTest : public EngineTest {
protected:
    SceneTest() {
        auto& scenes = world().Scenes();
        // The builder runs later, at load time, so it captures its own copy of the name; the loop
        // variable is gone by then.
        for (std::string name : {"Services", "Menu", "Game"}) {
            scenes.RegisterScene(name, [name](engine::World& w) {
                w.CreateObject(name + "Root").AddComponent<NoteMarker>().note = name;
            });
        }
        // Positions in this list are the build indices the tests use as bare numbers: 0 is
        // Services, 1 is Menu and 2 is Game. Reordering it breaks them.
        scenes.SetBuild({"Services", "Menu", "Game"});
    }
    std::string ActiveName() { return world().Scenes().ActiveName(); }
};

TEST_F(SceneTest, PlainSwitchByIndexHappensAtEndOfFrame) {
    ASSERT_TRUE(world().Scenes().LoadNow(0));
    EXPECT_EQ(world().Scenes().ActiveBuildIndex(), 0);
    world().Scenes().LoadScene(2);
    EXPECT_EQ(ActiveName(), "Services") << "nothing changes before the frame ends";
    StepFrames(1);
    EXPECT_EQ(ActiveName(), "Game");
    EXPECT_EQ(world().Scenes().ActiveBuildIndex(), 2);
    EXPECT_NE(world().FindObject("GameRoot"), nullptr);
    EXPECT_EQ(world().FindObject("ServicesRoot"), nullptr);
}

TEST_F(SceneTest, PlainSwitchByNameAndReloadOfActiveScene) {
    ASSERT_TRUE(world().Scenes().LoadNow("Menu"));
    // Both loads make a root of the same name, so a lookup alone could not tell a reload from no
    // reload. The handle to the old root can.
    engine::Ref<engine::SceneObject> before(world().FindObject("MenuRoot"));
    world().Scenes().LoadScene(world().Scenes().ActiveBuildIndex());
    StepFrames(1);
    EXPECT_FALSE(before) << "a reload makes new objects";
    EXPECT_NE(world().FindObject("MenuRoot"), nullptr);
}

TEST_F(SceneTest, AsyncSwitchLoadsOverFollowingFrames) {
    ASSERT_TRUE(world().Scenes().LoadNow("Menu"));
    // The load takes two frames: the first ends with the content prepared and progress at 0.9, the
    // second makes the switch and sets 1.0.
    auto load = world().Scenes().LoadSceneAsync(2);
    EXPECT_FALSE(load->IsDone());
    StepFrames(1);
    EXPECT_EQ(ActiveName(), "Menu");
    EXPECT_FLOAT_EQ(load->Progress(), 0.9f);
    StepFrames(1);
    EXPECT_EQ(ActiveName(), "Game");
    EXPECT_TRUE(load->IsDone());
    EXPECT_FLOAT_EQ(load->Progress(), 1.0f);
}

// Scenes from a source (the scene files) are prepared on a worker, unless the run must replay
// exactly: then on the main thread, at the end of the frame after the request, with the same
// frames as a waited-for worker would take, and a failure reported the same way.
TEST_F(SceneTest, AsyncSwitchFromASourcePreparesInLineWhenWaitedFor) {
    class FileScene final : public engine::SceneContent {
    public:
        void Instantiate(engine::World& w) override { w.CreateObject("FromFile"); }
    };
    // One entry per call of the source: the size tells how often it was asked, the id on which
    // thread.
    std::vector<std::thread::id> preparedOn;
    world().Scenes().SetSource(
        [&](std::string_view name, std::string& error) -> std::unique_ptr<engine::SceneContent> {
            preparedOn.push_back(std::this_thread::get_id());
            if (name == "Broken") {
                error = "Broken.json: line 1, column 1: invalid JSON";
                return nullptr;
            }
            return std::make_unique<FileScene>();
        });
    ASSERT_TRUE(world().Scenes().LoadNow("Menu"));
    // Drops whatever loading Menu recorded, so the count of 1 below belongs to Town alone.
    preparedOn.clear();
    world().Scenes().SetWaitForAsyncLoads(true);

    auto load = world().Scenes().LoadSceneAsync("Town");
    EXPECT_TRUE(preparedOn.empty()) << "not inside the request";
    StepFrames(1);
    ASSERT_EQ(preparedOn.size(), 1u);
    EXPECT_EQ(preparedOn[0], std::this_thread::get_id());
    EXPECT_FLOAT_EQ(load->Progress(), 0.9f);
    EXPECT_EQ(ActiveName(), "Menu");
    StepFrames(1);
    EXPECT_EQ(ActiveName(), "Town");
    EXPECT_TRUE(load->IsDone());
    EXPECT_NE(world().FindObject("FromFile"), nullptr);

    // A failed load ends after one frame, as there is nothing to switch to in a second. It counts
    // as done as well as failed, so code that waits on IsDone does not hang.
    auto broken = world().Scenes().LoadSceneAsync("Broken");
    StepFrames(1);
    EXPECT_TRUE(broken->IsDone());
    EXPECT_TRUE(broken->Failed());
    EXPECT_EQ(ActiveName(), "Town");
    EXPECT_TRUE(
        LogContains("scene \"Broken\" cannot be loaded: Broken.json: line 1, column 1: invalid JSON"));
}

TEST_F(SceneTest, ObjectsMarkedToSurviveLoadsSurvive) {
    ASSERT_TRUE(world().Scenes().LoadNow("Services"));
    auto* keeper = world().FindObject("ServicesRoot");
    ASSERT_NE(keeper, nullptr);
    // Only the parent is marked below; the child must survive because it hangs under it.
    auto& child = world().CreateObject("Child", keeper);
    world().DontDestroyOnLoad(*keeper);
    engine::Ref<engine::SceneObject> keeperRef(*keeper), childRef(child);
    world().Scenes().LoadScene(1);
    StepFrames(1);
    // A second switch shows that the mark lasts, and is not used up by the first load.
    world().Scenes().LoadScene("Game");
    StepFrames(1);
    EXPECT_TRUE(keeperRef);
    EXPECT_TRUE(childRef);
    EXPECT_EQ(world().FindObject("ServicesRoot/Child"), childRef.Get());
    EXPECT_EQ(keeperRef->GetScene(), &world().PersistentScene());
}

TEST_F(SceneTest, UnknownSceneIsAnErrorAndKeepsTheActiveScene) {
    ASSERT_TRUE(world().Scenes().LoadNow("Menu"));
    // The build list ends at index 2, and no builder is called Nowhere. Both requests fall in one
    // frame, yet each must log its own error, hence the count of 2.
    world().Scenes().LoadScene(7);
    world().Scenes().LoadScene("Nowhere");
    StepFrames(1);
    EXPECT_EQ(ActiveName(), "Menu");
    EXPECT_EQ(ErrorCount(), 2);
}

TEST_F(SceneTest, NewestRequestOfFrameWins) {
    ASSERT_TRUE(world().Scenes().LoadNow("Services"));
    world().Scenes().LoadScene(1);
    world().Scenes().LoadScene(2);
    StepFrames(1);
    EXPECT_EQ(ActiveName(), "Game");
}

TEST_F(SceneTest, SequencesOfUnloadedSceneEnd) {
    class Waiter : public engine::Component {
    public:
        // Points at a local of the test, which can still be read after the unload has destroyed
        // this component.
        bool* done = nullptr;
        engine::Routine Run() {
            co_await engine::WaitForSeconds(1.0f);
            *done = true;
        }
    };
    ASSERT_TRUE(world().Scenes().LoadNow("Menu"));
    bool done = false;
    auto& w = world().CreateObject("W").AddComponent<Waiter>();
    w.done = &done;
    w.StartRoutine(w.Run());
    world().Scenes().LoadScene("Game");
    // Twice the routine's wait of 1 s, so a routine that outlived Menu would have set the flag by
    // now.
    StepSeconds(2.0);
    EXPECT_FALSE(done);
}

TEST_F(SceneTest, FindByPathAndChildIndex) {
    auto& canvas = world().CreateObject("Canvas");
    auto& pause = world().CreateObject("PausePanel", &canvas);
    auto& resume = world().CreateObject("Resume", &pause);
    EXPECT_EQ(world().FindObject("Canvas/PausePanel/Resume"), &resume);
    EXPECT_EQ(resume.Path(), "Canvas/PausePanel/Resume");
    EXPECT_EQ(&canvas.ChildObject(0), &pause);
    // A path whose last part is missing gives null, not the deepest object that did match.
    EXPECT_EQ(world().FindObject("Canvas/Missing"), nullptr);
}

// Unloading goes through the roots in order, once each, however many there are; a root that a hook
// moves to the objects that survive loads during the unload survives it, listed there once.
TEST_F(SceneTest, UnloadDestroysEveryRootInOrderAndKeepsOneMovedAway) {
    class UnloadRecorder : public engine::Component {
    public:
        std::vector<std::string>* order = nullptr;
        bool keep = false;
        // Runs in the middle of the unload, so with keep set it takes a root out of the scene's
        // list while that list is being worked through.
        void OnDisable() override {
            order->push_back(Owner().Name());
            if (keep) {
                GetWorld().DontDestroyOnLoad(*GetWorld().FindObject("Keeper"));
            }
        }
    };
    ASSERT_TRUE(world().Scenes().LoadNow("Menu"));
    std::vector<std::string> order;
    // MenuRoot and Keeper carry no recorder, so the order holds exactly these 2000 names, and a
    // root skipped or visited twice shows up as a wrong count or a shifted name.
    for (int i = 0; i < 2000; ++i) {
        world().CreateObject("R" + std::to_string(i)).AddComponent<UnloadRecorder>().order = &order;
    }
    // Created after the R roots, so the unload has not reached it when R0's hook moves it away.
    world().CreateObject("Keeper");
    auto& first = *world().FindObject("R0")->GetComponent<UnloadRecorder>();
    first.keep = true; // the first root's hook saves a later one

    world().Scenes().LoadScene("Game");
    StepFrames(1);

    ASSERT_EQ(order.size(), 2000u);
    for (int i = 0; i < 2000; ++i) {
        ASSERT_EQ(order[static_cast<std::size_t>(i)], "R" + std::to_string(i));
    }
    ASSERT_NE(world().FindObject("Keeper"), nullptr);
    const auto& kept = world().PersistentScene().Roots();
    EXPECT_EQ(std::count(kept.begin(), kept.end(), world().FindObject("Keeper")), 1);
    const auto& game = world().ActiveScene().Roots();
    ASSERT_EQ(game.size(), 1u) << "only the new scene's own root";
    EXPECT_EQ(game[0]->Name(), "GameRoot");
}

} // namespace
