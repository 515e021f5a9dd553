/*
 * Drives the content catalogue through its whole cycle: an address is asked for, a worker reads
 * the file, and the completion runs on the main thread at the start of a later frame with either a
 * template and a handle or an error. The tests wait for the worker before each step, which makes
 * frame numbers exact although the reading is done on another thread. They also cover instancing,
 * releasing, failures, requests whose owner or world goes away, and scenes switched asynchronously
 * from files.
 */
#include "engine/content/content_catalogue.h"
#include "engine/content/data_folder.h"
#include "engine/content/scene_file.h"
#include "tests/engine/content/content_test_types.h"
#include "tests/support/engine_test.h"

#include <chrono>
#include <optional>
#include <string>
#include <thread>
#include <vector>

namespace {

using contenttest::Probe;
using namespace std::chrono_literals;

// The catalogue is built from the test data's own index plus two addresses that are bound to fail:
// one file that exists but holds a bad value, and one that does not exist. They are added here
// rather than in the data's catalogue, which other tests expect to be sound.
class CatalogueTest : public enginetest::EngineTest {
protected:
    CatalogueTest() {
        contenttest::RegisterTestTypes(world().Types());
        std::string error;
        engine::ContentIndex index;
        // A constructor cannot use ASSERT_TRUE, because a fatal assertion returns from the
        // function it stands in.
        EXPECT_TRUE(engine::ReadContentIndex(engine::DataFolder(CONTENT_TEST_DATA), index, error)) << error;
        index.files.emplace("broken", "broken.json");
        index.files.emplace("lost", "buses/lost.json");
        m_catalogue = &world().Provide<engine::ContentCatalogue>(
            std::make_unique<engine::ContentCatalogue>(world(), std::move(index)));
    }

    engine::ContentCatalogue& Catalogue() { return *m_catalogue; }

    // Loads `address`, stepping frames until it completes; records where and when it did.
    struct Completed {
        engine::ContentLoad load;
        std::int64_t frame = 0;
        std::thread::id thread;
    };
    // Works for loads that fail as well as those that succeed, since both complete. The result is
    // empty if nothing was delivered, so callers assert on it before reading it.
    std::optional<Completed> LoadAndWait(const std::string& address) {
        std::optional<Completed> done;
        // The completion writes to a local variable by reference, so it has to run before this
        // method returns; the single step below is where it does.
        Catalogue().LoadAsync(address, [&](const engine::ContentLoad& load) {
            done = Completed{load, world().Clock().FrameCount(), std::this_thread::get_id()};
        });
        EXPECT_FALSE(done) << "never inside LoadAsync";
        StepWithLoads(1);
        EXPECT_TRUE(done) << "a load that is ready is delivered at the start of the next frame";
        return done;
    }

    // Frames, each begun once the worker has read what was asked for, so that every run sees the
    // same frames.
    void StepWithLoads(int frames) {
        // The wait comes before the step because results are handed over at the start of a frame.
        // Stepping first would make the frame of delivery depend on how fast the disk is.
        for (int i = 0; i < frames; ++i) {
            EXPECT_TRUE(Catalogue().WaitUntilIdle(10s));
            world().Step();
        }
    }

    // For loads whose end cannot be awaited: frames until `condition`, with the worker given
    // real time between them.
    template <class F>
    bool StepUntilInRealTime(F condition) {
        // The deadline turns a load that never ends into a failed test after 10 s instead of a
        // hang.
        auto deadline = std::chrono::steady_clock::now() + 10s;
        while (!condition() && std::chrono::steady_clock::now() < deadline) {
            world().Step();
            std::this_thread::sleep_for(1ms);
        }
        // Asked once more after the loop, so a condition met by the very last step still counts.
        return condition();
    }

private:
    engine::ContentCatalogue* m_catalogue = nullptr;
};

// Asks for content from its Update, like a game component does.
class Requester : public engine::Component {
public:
    std::string address;
    // -1 stands for "not yet" in both frame numbers. Update uses this one to ask a single time,
    // however many frames run.
    std::int64_t askedInFrame = -1;
    std::int64_t completedInFrame = -1;
    engine::ContentLoad result;
    void Update() override {
        if (askedInFrame >= 0) {
            return;
        }
        auto& catalogue = GetWorld().Get<engine::ContentCatalogue>();
        askedInFrame = GetWorld().Clock().FrameCount();
        // The component is passed along as the owner of the request. The completion captures this,
        // so it must not run once the component is destroyed, and the owner is what lets the
        // catalogue drop it.
        catalogue.LoadAsync(address, *this, [this](const engine::ContentLoad& load) {
            result = load;
            completedInFrame = GetWorld().Clock().FrameCount();
        });
        // Even when the file is read before this frame ends, the completion waits for a later one.
        EXPECT_TRUE(catalogue.WaitUntilIdle(10s));
    }
};

// Frame 1 asks and also waits until the file is read, yet the completion does not run until frame
// 2. Pending counts what has not been delivered, so it is still 1 while the worker is already
// idle.
TEST_F(CatalogueTest, LoadCompletesOnTheMainThreadInALaterFrame) {
    auto& requester = world().CreateObject("Loader").AddComponent<Requester>();
    requester.address = "bus0";
    StepFrames(1); // the request, from Update
    ASSERT_EQ(requester.askedInFrame, 1);
    EXPECT_EQ(requester.completedInFrame, -1) << "not in the frame that asked";
    EXPECT_EQ(Catalogue().PendingCount(), 1u);
    StepFrames(1);
    EXPECT_EQ(requester.completedInFrame, 2);
    ASSERT_FALSE(requester.result.Failed()) << requester.result.error;
    EXPECT_EQ(requester.result.asset->Name(), "bus0");
    EXPECT_EQ(requester.result.asset->Address(), "bus0");
    EXPECT_TRUE(requester.result.handle.IsValid());
    EXPECT_EQ(Catalogue().PendingCount(), 0u);

    auto done = LoadAndWait("environment");
    ASSERT_TRUE(done);
    // Checks that the completion ran on the thread that steps the world, which is what lets game
    // code touch scene objects from it.
    EXPECT_EQ(done->thread, std::this_thread::get_id());
    EXPECT_EQ(done->load.asset->Name(), "Town Environment");
    EXPECT_EQ(Catalogue().LiveHandleCount(), 2u);
}

// Runs that must replay read in line: with nothing waited for, every load is delivered at the
// start of the very next frame, failures included.
TEST_F(CatalogueTest, ReadInLineDeliversAtTheNextFrameWithoutWaiting) {
    // From here on LoadAsync reads the file itself, so the loop steps without calling
    // WaitUntilIdle. The result is still held back until the next frame, which keeps the order of
    // events the same as with the worker.
    Catalogue().SetReadInLine(true);
    for (const char* address : {"bus0", "environment", "broken", "nowhere"}) {
        SCOPED_TRACE(address);
        std::optional<engine::ContentLoad> done;
        Catalogue().LoadAsync(address, [&](const engine::ContentLoad& load) { done = load; });
        EXPECT_FALSE(done) << "never inside LoadAsync";
        world().Step();
        ASSERT_TRUE(done);
        EXPECT_EQ(done->Failed(), std::string(address) == "broken" || std::string(address) == "nowhere");
    }
    EXPECT_EQ(Catalogue().PendingCount(), 0u);
    // Four loads completed, but the two that failed hold no handle.
    EXPECT_EQ(Catalogue().LiveHandleCount(), 2u);
}

TEST_F(CatalogueTest, InstanceHasTheTemplatesOwnPoseAndNoParent) {
    auto done = LoadAndWait("bus0");
    ASSERT_TRUE(done && !done->load.Failed());
    // An unrelated object far from the origin, to show that an instance neither attaches to what
    // is already in the scene nor takes its position. It is also the third root counted at the
    // end.
    world().CreateObject("Somewhere").GetTransform().SetPosition({100, 0, 0});
    engine::SceneObject& first = Catalogue().Instantiate(*done->load.asset);
    engine::SceneObject& second = Catalogue().Instantiate(*done->load.asset);
    for (engine::SceneObject* bus : {&first, &second}) {
        EXPECT_EQ(bus->Parent(), nullptr);
        EXPECT_EQ(bus->Name(), "bus0");
        EXPECT_EQ(bus->Tag(), "Player");
        EXPECT_EQ(bus->GetTransform().Position(), engine::Vec3(10, 0, 5));
        EXPECT_LT(engine::math::AngleBetween(bus->GetTransform().Rotation(), engine::math::Euler({0, 90, 0})),
                  0.01f);
        Probe* probe = bus->GetComponent<Probe>();
        ASSERT_NE(probe, nullptr);
        EXPECT_EQ(probe->other.Get(), bus->FindChild("Door")) << "references stay inside their own instance";
        EXPECT_EQ(probe->awakeCalls, 1);
    }
    EXPECT_NE(&first, &second);
    EXPECT_EQ(world().ActiveScene().Roots().size(), 3u);
}

TEST_F(CatalogueTest, ReleaseRules) {
    auto bus = LoadAndWait("bus0");
    auto env = LoadAndWait("environment");
    ASSERT_TRUE(bus && env);
    EXPECT_NE(bus->load.handle, env->load.handle);
    EXPECT_EQ(Catalogue().LiveHandleCount(), 2u);

    // A default handle is what a caller holds before its load completes, so releasing it has to
    // change nothing.
    Catalogue().Release(engine::ContentHandle{}); // a handle whose load never completed
    EXPECT_EQ(Catalogue().LiveHandleCount(), 2u);
    Catalogue().Release(bus->load.handle);
    EXPECT_EQ(Catalogue().LiveHandleCount(), 1u);
    Catalogue().Release(bus->load.handle); // twice: nothing the second time
    EXPECT_EQ(Catalogue().LiveHandleCount(), 1u);
    Catalogue().Release(env->load.handle);
    EXPECT_EQ(Catalogue().LiveHandleCount(), 0u);
    // A template the game still holds stays usable after its handle is released.
    EXPECT_EQ(Catalogue().Instantiate(*bus->load.asset).Name(), "bus0");
    // Neither the empty handle nor the second release is reported as an error.
    EXPECT_EQ(ErrorCount(), 0);
}

// The message given to the completion is the bare error. The log carries the same text after the
// address, as in: content "lost": followed by the file and the reason.
TEST_F(CatalogueTest, FailedLoadsCompleteAsFailedWithAnErrorInTheLog) {
    const std::string content = std::string(CONTENT_TEST_DATA) + "/content";
    struct Row {
        const char* address;
        std::string error;
    } rows[] = {
        {"bus9", "no address \"bus9\" in " + content + "/catalogue.json"},
        {"buses/bus0.json", "no address \"buses/bus0.json\" in " + content + "/catalogue.json"}, // not a path
        {"broken", content +
                       "/broken.json: object \"bus9\", Shape.kind: expected one of Box, Cylinder, Sphere, "
                       "Capsule, Plane, found \"Hexagon\""},
        {"lost", content + "/buses/lost.json: cannot be read (No such file or directory)"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.address);
        std::int64_t asked = world().Clock().FrameCount();
        auto done = LoadAndWait(row.address);
        ASSERT_TRUE(done);
        EXPECT_GT(done->frame, asked);
        EXPECT_TRUE(done->load.Failed());
        EXPECT_FALSE(done->load.handle.IsValid());
        EXPECT_EQ(done->load.error, row.error);
        EXPECT_TRUE(LogContains("content \"" + std::string(row.address) + "\": " + row.error));
        // The handle of a failed load is invalid, and releasing it does no harm, so callers need
        // no special case for failure.
        Catalogue().Release(done->load.handle);
    }
    EXPECT_EQ(Catalogue().LiveHandleCount(), 0u);
    // The broken template is refused without leaving half-built objects in the world.
    EXPECT_EQ(world().ObjectCount(), 0u);
}

TEST_F(CatalogueTest, CompletionForADestroyedComponentIsDroppedAndNothingStaysLoaded) {
    auto& requester = world().CreateObject("Loader").AddComponent<Requester>();
    requester.address = "bus0";
    StepFrames(1);
    // The file has been read by now, as Update waited for it, but its completion has not run. This
    // is the moment between the two in which the owner goes away.
    ASSERT_EQ(Catalogue().PendingCount(), 1u);
    // The requester reference must not be used after this, so the checks below look at the
    // catalogue alone.
    world().Destroy(requester.Owner()); // the scene is left while its content loads
    StepWithLoads(1);
    EXPECT_EQ(Catalogue().PendingCount(), 0u);
    // Nobody received a handle that could be released, so the catalogue has to let go of the
    // content itself.
    EXPECT_EQ(Catalogue().LiveHandleCount(), 0u);
}

TEST_F(CatalogueTest, CompletionMayAskForTheNextLoad) {
    // The environment's completion asks for the bus, as the level's loader does.
    std::vector<std::string> order;
    std::vector<std::int64_t> frames;
    Catalogue().LoadAsync("environment", [&](const engine::ContentLoad& env) {
        order.push_back(env.asset->Name());
        frames.push_back(world().Clock().FrameCount());
        Catalogue().Instantiate(*env.asset);
        // The inner completion runs a frame after the outer one has returned. It may use the
        // test's own variables, but not env, which is valid just during the outer call.
        Catalogue().LoadAsync("bus0", [&](const engine::ContentLoad& bus) {
            order.push_back(bus.asset->Name());
            frames.push_back(world().Clock().FrameCount());
        });
    });
    // The first step delivers the environment and queues the bus. The wait before the second step
    // gives the worker time to read it, hence the frames 1 and 2.
    StepWithLoads(2);
    EXPECT_EQ(order, (std::vector<std::string>{"Town Environment", "bus0"}));
    EXPECT_EQ(frames, (std::vector<std::int64_t>{1, 2}));
    EXPECT_NE(world().FindObject("Town Environment/Lake"), nullptr);
}

TEST_F(CatalogueTest, ExceptionInACompletionIsLoggedAndTheFrameGoesOn) {
    bool after = false;
    // The second load is delivered in the same frame as this one, so it shows that an exception
    // costs its own completion and not the others.
    Catalogue().LoadAsync("bus0", [](const engine::ContentLoad&) { throw std::runtime_error("no seat"); });
    Catalogue().LoadAsync("environment", [&](const engine::ContentLoad&) { after = true; });
    StepWithLoads(1);
    EXPECT_TRUE(after);
    EXPECT_TRUE(LogContains("exception in the completion of content \"bus0\": no seat"));
}

TEST_F(CatalogueTest, WorldGoesWithALoadInFlight) {
    // Several loads with no wait between them, so that the world is likely to go while some are
    // still queued or being read.
    for (int i = 0; i < 8; ++i) {
        Catalogue().LoadAsync("environment", [](const engine::ContentLoad&) { FAIL() << "never delivered"; });
    }
    ResetWorld(); // the catalogue waits for the file being read; nothing is delivered
}

// The scene manager's asynchronous switch reads scene files off the main thread.
TEST_F(CatalogueTest, AsynchronousSceneSwitchFromSceneFiles) {
    world().Scenes().SetBuild({"Town", "Empty"});
    world().Scenes().SetSource(
        engine::MakeSceneFileSource(engine::DataFolder(CONTENT_TEST_DATA), world().Types()));
    // Starts in the scene at build index 1, so that ending up in Town proves the switch to index 0
    // took place.
    ASSERT_TRUE(world().Scenes().LoadNow(1));
    auto load = world().Scenes().LoadSceneAsync(0);
    // Waiting for the catalogue's worker would not help here, as the scene manager does this load,
    // so frames are stepped in real time.
    ASSERT_TRUE(StepUntilInRealTime([&] { return load->IsDone(); }));
    EXPECT_FALSE(load->Failed());
    EXPECT_EQ(world().Scenes().ActiveName(), "Town");
    EXPECT_NE(world().FindObject("Stop"), nullptr);

    auto missing = world().Scenes().LoadSceneAsync("Nowhere");
    // A failed load also counts as done. Code that waits for IsDone has to ask Failed before
    // relying on the new scene, and the old scene stays active.
    ASSERT_TRUE(StepUntilInRealTime([&] { return missing->IsDone(); }));
    EXPECT_TRUE(missing->Failed());
    EXPECT_EQ(world().Scenes().ActiveName(), "Town");
}

} // namespace
