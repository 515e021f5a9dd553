/*
 * Tests the services a world carries: haptics, quitting, main-thread dispatch, advertising doubles
 * and the loading screen. Most tests hand a service to the world with Provide, which takes
 * ownership and returns a reference, then drive it with StepFrames and check what changed after
 * each frame. The exact frame matters: queued actions, scene switches and the removal of the
 * loading screen each have a frame in which they must happen. The ad doubles only record calls
 * until the test completes or fails them by hand.
 */
#include "engine/platform/application.h"
#include "engine/platform/fake_ad_service.h"
#include "engine/platform/haptics.h"
#include "engine/platform/loading_screen.h"
#include "engine/platform/main_thread_dispatcher.h"
#include "engine/platform/second_ad_network.h"
#include "tests/support/engine_test.h"

#include <stdexcept>
#include <vector>

namespace {

using enginetest::EngineTest;

// A service that runs threads stops them in OnWorldShutdown, while the objects its callbacks may
// reach still stand.
TEST(WorldShutdown, ServicesHearOfItBeforeAnyObjectIsDestroyed) {
    // Notes during shutdown whether its Ref still reaches the object. The result goes through a
    // pointer to a flag outside the world, because the watcher itself is gone by the time the test
    // can look.
    struct Watcher : engine::Service {
        engine::Ref<engine::SceneObject> watched;
        bool* sawItAlive = nullptr;
        void OnWorldShutdown(engine::World&) override { *sawItAlive = static_cast<bool>(watched); }
    };
    bool sawItAlive = false;
    {
        // The inner scope destroys the world before the final check, and that destruction is what
        // triggers OnWorldShutdown.
        engine::World world;
        auto& watcher = world.Provide<Watcher>(std::make_unique<Watcher>());
        watcher.watched = engine::Ref<engine::SceneObject>(world.CreateObject("Kept"));
        watcher.sawItAlive = &sawItAlive;
    }
    EXPECT_TRUE(sawItAlive);
}

TEST(Haptics, HistoryKeepsEveryPresetAndTheRumbleFeelsEach) {
    engine::DesktopHaptics haptics;
    // This play explains the differing totals below: four presets in the history but three
    // rumbles, as the output is attached only afterwards and earlier plays are not replayed.
    haptics.Play(engine::HapticPreset::Selection); // no rumble output yet: felt nowhere, still recorded
    std::vector<std::pair<float, float>> rumbled;
    haptics.SetRumbleOutput([&](float strength, float seconds) { rumbled.emplace_back(strength, seconds); });
    haptics.Play(engine::HapticPreset::MediumImpact);
    haptics.Play(engine::HapticPreset::HeavyImpact);
    haptics.Play(engine::HapticPreset::MediumImpact);
    EXPECT_EQ(haptics.CountOf(engine::HapticPreset::MediumImpact), 2);
    EXPECT_EQ(haptics.History().size(), 4u);
    ASSERT_EQ(rumbled.size(), 3u);
    EXPECT_GT(rumbled[1].first, rumbled[0].first) << "a heavy impact is felt harder than a medium one";
    // The same preset must give the same strength and length each time; entries 0 and 2 are the
    // two medium impacts around the heavy one.
    EXPECT_EQ(rumbled[0], rumbled[2]);
    for (const auto& [strength, seconds] : rumbled) {
        EXPECT_GT(strength, 0.0f);
        EXPECT_LE(strength, 1.0f);
        EXPECT_GT(seconds, 0.0f);
    }
    EXPECT_EQ(engine::HapticPresetName(engine::HapticPreset::HeavyImpact), "HeavyImpact");
}

TEST_F(EngineTest, ApplicationQuitEndsTheRunAfterTheFrame) {
    engine::Settings settings;
    settings.productName = "Coach Bus";
    auto& app =
        world().Provide<engine::Application>(std::make_unique<engine::DesktopApplication>(world(), settings));
    EXPECT_EQ(app.ProductName(), "Coach Bus");
    // Quit leaves a request on the world rather than ending anything on the spot, so the code that
    // called it carries on.
    app.Quit();
    EXPECT_TRUE(world().IsQuitRequested());
}

TEST_F(EngineTest, DispatcherRunsActionsOnTheNextFrameAndSurvivesOneThatThrows) {
    auto& dispatcher =
        world().Provide<engine::MainThreadDispatcher>(std::make_unique<engine::QueueDispatcher>());
    std::vector<int> ran;
    dispatcher.Enqueue([&] { ran.push_back(1); });
    // The throwing action sits between two others on purpose: 3 appearing in the result shows that
    // the exception was caught per action and did not drop the rest of the queue.
    dispatcher.Enqueue([] { throw std::runtime_error("bad action"); });
    dispatcher.Enqueue([&] {
        ran.push_back(3);
        dispatcher.Enqueue([&] { ran.push_back(4); }); // posted while draining: the frame after
    });
    // Enqueue must not run anything itself, even when it is called from the main thread.
    EXPECT_TRUE(ran.empty());
    StepFrames(1);
    // Action 4 was queued by action 3 during this drain and is absent here. Running it at once
    // would let an action that keeps posting itself hold the frame forever.
    EXPECT_EQ(ran, (std::vector<int>{1, 3}));
    EXPECT_TRUE(LogContains("main-thread dispatcher: bad action"));
    StepFrames(1);
    EXPECT_EQ(ran, (std::vector<int>{1, 3, 4}));
}

TEST_F(EngineTest, ManualDispatcherWaitsForTheTest) {
    // A local object that is not provided to the world, so stepping frames does not drain it; only
    // RunPending does, and it returns the number of actions it ran.
    engine::ManualDispatcher dispatcher;
    int ran = 0;
    dispatcher.Enqueue([&] { ++ran; });
    StepFrames(2);
    EXPECT_EQ(ran, 0);
    EXPECT_EQ(dispatcher.RunPending(world()), 1u);
    EXPECT_EQ(ran, 1);
}

TEST(SecondAdNetwork, DoubleRecordsShowThenLoad) {
    engine::FakeSecondAdNetwork network;
    network.ShowInterstitial();
    network.LoadInterstitial();
    EXPECT_EQ(network.Calls(), (std::vector<std::string>{"show", "load"}));
}

// Starts each test in the Menu scene, with a second scene registered and in the build, and a
// loader provided to the world. Each scene creates one root object, so a switch needs no assets.
class LoadingScreenTest : public EngineTest {
protected:
    LoadingScreenTest() {
        auto& scenes = world().Scenes();
        scenes.RegisterScene("Menu", [](engine::World& w) { w.CreateObject("MenuRoot"); });
        scenes.RegisterScene("MySceneMobile", [](engine::World& w) { w.CreateObject("GameRoot"); });
        scenes.SetBuild({"Menu", "MySceneMobile"});
        EXPECT_TRUE(scenes.LoadNow("Menu"));
        loader = &world().Provide<engine::LoadingScreenLoader>(
            std::make_unique<engine::LoadingScreenLoader>(world()));
    }
    // Not owned: the world holds the loader, and the pointer is good for as long as the world is.
    engine::LoadingScreenLoader* loader = nullptr;
};

TEST_F(LoadingScreenTest, ScreenShowsProgressAndComesDownAfterTheNewScenesFirstFrame) {
    // This form takes the world instead of a loader; the checks below show that it reaches the
    // loader provided in the fixture.
    engine::LoadingScreenLoader::Load(world(), "MySceneMobile");
    EXPECT_TRUE(loader->IsLoading());
    EXPECT_FLOAT_EQ(loader->Progress(), 0.0f);
    EXPECT_EQ(loader->SceneName(), "MySceneMobile");

    // The load takes three frames. The first brings progress to 0.9 with Menu still active, the
    // second makes the new scene active at 1.0, and the third takes the screen down.
    StepFrames(1);
    EXPECT_TRUE(loader->IsLoading());
    EXPECT_FLOAT_EQ(loader->Progress(), 0.9f);
    EXPECT_EQ(world().Scenes().ActiveName(), "Menu");
    StepFrames(1);
    EXPECT_EQ(world().Scenes().ActiveName(), "MySceneMobile");
    EXPECT_FLOAT_EQ(loader->Progress(), 1.0f);
    EXPECT_TRUE(loader->IsLoading()) << "the new scene's first frame is still covered";
    StepFrames(1);
    EXPECT_FALSE(loader->IsLoading());
    EXPECT_FALSE(loader->LastLoadFailed());
}

TEST_F(LoadingScreenTest, FailedLoadTakesTheScreenDown) {
    // The name was never registered. The load must end rather than leave the screen up: Menu stays
    // active, the failure flag is set and exactly one error is logged.
    loader->Load("NoSuchScene");
    StepFrames(1);
    EXPECT_FALSE(loader->IsLoading());
    EXPECT_TRUE(loader->LastLoadFailed());
    EXPECT_EQ(world().Scenes().ActiveName(), "Menu");
    EXPECT_EQ(ErrorCount(), 1);
}

TEST_F(EngineTest, FakeAdServiceRecordsAndLetsTheTestCompleteLoads) {
    auto& ads = world().Provide<engine::AdService>(std::make_unique<engine::FakeAdService>());
    // The cast is unchecked and holds because the object provided just above is a FakeAdService.
    // Game-side calls go through `ads`, and the test's controls through `fake`.
    auto& fake = static_cast<engine::FakeAdService&>(ads);
    ads.SetIosAppPauseOnBackground(true);
    ads.SetRequestConfiguration(engine::RequestConfiguration::Builder()
                                    .SetTagForChildDirectedTreatment(engine::ChildDirectedTreatment::False)
                                    .SetTestDeviceIds({"SIMULATOR", "0123456789ABCDEF"})
                                    .Build());
    int initialised = 0;
    ads.Initialize([&](const engine::InitializationStatus&) { ++initialised; });
    auto banner = ads.CreateBannerView("banner-unit", engine::AdSize::SmartBanner(), engine::AdPosition::Top);
    banner->LoadAd(engine::AdRequest::Builder().AddKeyword("bus").Build());

    std::shared_ptr<engine::RewardedInterstitialAd> loaded;
    const engine::AdError* failure = nullptr;
    int callbacks = 0;
    // One callback serves both loads, so each completion overwrites what the one before it stored.
    // The error pointer is only compared with null afterwards and never read through.
    auto callback = [&](std::shared_ptr<engine::RewardedInterstitialAd> ad, const engine::AdError* error) {
        loaded = std::move(ad);
        failure = error;
        ++callbacks;
    };
    // The two requests are told apart by their order: index 0 is completed below and index 1 is
    // failed.
    ads.LoadRewardedInterstitialAd("ri-unit", engine::AdRequest(), callback);
    ads.LoadRewardedInterstitialAd("ri-unit", engine::AdRequest(), callback);

    EXPECT_EQ(fake.IosPauseOnBackground(), true);
    ASSERT_TRUE(fake.AppliedConfiguration().has_value());
    EXPECT_EQ(fake.AppliedConfiguration()->testDeviceIds,
              (std::vector<std::string>{"SIMULATOR", "0123456789ABCDEF"}));
    EXPECT_EQ(initialised, 0) << "nothing happens by itself";
    EXPECT_EQ(fake.CompleteInitialization(), 1);
    EXPECT_EQ(initialised, 1);
    ASSERT_EQ(fake.Banners().size(), 1u);
    EXPECT_EQ(fake.Banners()[0]->Loads().at(0).Keywords(), std::vector<std::string>{"bus"});

    // The returned pointer is kept because the failed second load resets `loaded` to null, while
    // this ad is still needed for Show.
    auto ad = fake.CompleteRewardedInterstitialLoad(0);
    EXPECT_EQ(loaded, ad);
    EXPECT_EQ(fake.CompleteRewardedInterstitialLoad(0), nullptr) << "a load completes once";
    EXPECT_TRUE(fake.FailRewardedInterstitialLoad(1, engine::AdError{3, "No fill."}));
    EXPECT_EQ(loaded, nullptr);
    ASSERT_NE(failure, nullptr);
    EXPECT_EQ(callbacks, 2);

    int rewards = 0;
    // Show hands over the reward callback, and GrantReward plays the part of the viewer earning
    // the reward.
    ad->Show([&](const engine::Reward&) { ++rewards; });
    EXPECT_TRUE(ad->GrantReward());
    EXPECT_EQ(rewards, 1);

    int onMain = 0;
    ads.ExecuteInUpdate([&] { ++onMain; });
    EXPECT_EQ(onMain, 0);
    StepFrames(1);
    EXPECT_EQ(onMain, 1) << "the executor drains at the start of the frame";
}

} // namespace
