// The ad service raises its events on a thread of its own; game state is reached only through
// the main-thread queues. These tests also run under ThreadSanitizer: a listener that touched
// the game's state directly would be reported as a race.

#include "engine/platform/desktop_ad_service.h"
#include "engine/platform/fake_ad_service.h"
#include "engine/platform/main_thread_dispatcher.h"
#include "engine/platform/shared_slot.h"
#include "tests/support/engine_test.h"

#include <atomic>
#include <chrono>
#include <memory>
#include <mutex>
#include <set>
#include <string>
#include <thread>
#include <vector>

namespace {

using namespace std::chrono_literals;

// Game state: plain fields, touched on the main thread only.
class AdProbe : public engine::Component {
public:
    // Kept in the order the queued actions ran. Tests compare the whole vector, so a missing,
    // repeated or misplaced event fails them.
    std::vector<std::string> events;
    int coins = 0;
    // Matches the whole string and stays true once the event has come, so each event a test waits
    // for needs a name of its own.
    bool Saw(const std::string& e) const {
        return std::find(events.begin(), events.end(), e) != events.end();
    }
};

// The threads that callbacks ran on.
class ThreadLog {
public:
    // Called from the service's thread and from the main thread, hence the lock. The set folds
    // repeated calls from one thread into one entry.
    void Note() {
        std::lock_guard lock(m_mutex);
        m_threads.insert(std::this_thread::get_id());
    }
    // Returns a copy made under the lock, so the caller can compare it while another thread is
    // still adding to the original.
    std::set<std::thread::id> Threads() const {
        std::lock_guard lock(m_mutex);
        return m_threads;
    }

private:
    mutable std::mutex m_mutex;
    std::set<std::thread::id> m_threads;
};

// Listeners built by Report run on the service's thread and queue their change to the probe;
// StepUntilReal steps frames so that those changes run. The two thread logs then show which side
// each half ran on.
class AdThreadsTest : public enginetest::EngineTest {
protected:
    AdThreadsTest() {
        dispatcher =
            &world().Provide<engine::MainThreadDispatcher>(std::make_unique<engine::QueueDispatcher>());
        probe = &world().CreateObject("Probe").AddComponent<AdProbe>();
    }
    // The world (and with it the ad service's worker) goes before the members its listeners use.
    ~AdThreadsTest() override { ResetWorld(); }

    // The third option is how many seconds a shown ad stays before it closes itself; 0.0 leaves it
    // up until CloseShownAd. The downcast holds because the service provided here is a
    // DesktopAdService.
    engine::DesktopAdService& ProvideDesktop(engine::DesktopAdOptions options = {0.001, 0.001, 0.0}) {
        auto& service = world().Provide<engine::AdService>(
            std::make_unique<engine::DesktopAdService>(world().Logger(), options));
        return static_cast<engine::DesktopAdService&>(service);
    }

    // An action for the callback thread: notes the thread, then hands `change` to the executor.
    std::function<void()> Report(engine::AdService& ads, std::string event) {
        // The handle is resolved only inside the queued action, so the probe is reached on the
        // main thread, and an action that finds it gone does nothing.
        engine::Ref<AdProbe> target(*probe);
        return [this, &ads, target, event] {
            callbackThreads.Note();
            ads.ExecuteInUpdate([this, target, event] {
                mainThreadActions.Note();
                if (AdProbe* p = target.Get()) {
                    p->events.push_back(event);
                }
            });
        };
    }

    // Steps frames (with a little wall time between them) until `condition` holds.
    template <class F>
    bool StepUntilReal(F condition, std::chrono::milliseconds timeout = 5000ms) {
        // Measured on the real clock, because the service's worker runs in real time and not in
        // game frames. The steady clock is not moved by changes to the system time.
        auto deadline = std::chrono::steady_clock::now() + timeout;
        while (std::chrono::steady_clock::now() < deadline) {
            // The step comes before the check, so the condition sees what this frame's queued
            // actions have just done.
            world().Step();
            if (condition()) {
                return true;
            }
            std::this_thread::sleep_for(1ms);
        }
        // Running out of time is reported rather than asserted here; the callers wrap the call in
        // ASSERT_TRUE, which ends the test.
        return false;
    }

    void ExpectCallbacksOffTheMainThreadAndActionsOnIt() {
        auto off = callbackThreads.Threads();
        // Without this check the next one would pass even if no callback had run at all.
        EXPECT_FALSE(off.empty());
        EXPECT_EQ(off.count(std::this_thread::get_id()), 0u) << "the events came on the service's thread";
        // Set equality asks for exactly one thread, this one, so it also fails when no action was
        // noted. A test that uses this helper must therefore run at least one action that notes
        // itself.
        EXPECT_EQ(mainThreadActions.Threads(), std::set<std::thread::id>{std::this_thread::get_id()});
    }

    engine::MainThreadDispatcher* dispatcher = nullptr;
    AdProbe* probe = nullptr;
    ThreadLog callbackThreads;
    ThreadLog mainThreadActions;
};

TEST_F(AdThreadsTest, DesktopEventsReachGameStateOnlyThroughTheExecutor) {
    auto& ads = ProvideDesktop();
    ads.Initialize([report = Report(ads, "initialised")](const engine::InitializationStatus& status) {
        EXPECT_TRUE(status.adapters.at("desktop").ready);
        report();
    });
    auto inter = ads.CreateInterstitialAd("ca-app-pub-3940256099942544/1033173712");
    // Listeners go on before LoadAd, since the load finishes on another thread and its event could
    // otherwise come before anyone listens.
    inter->OnAdLoaded() += Report(ads, "loaded");
    inter->OnAdOpening() += Report(ads, "opening");
    inter->OnAdClosed() += Report(ads, "closed");
    inter->LoadAd(engine::AdRequest::Builder().AddKeyword("bus").Build());
    EXPECT_FALSE(inter->IsLoaded());

    ASSERT_TRUE(StepUntilReal([&] { return probe->Saw("loaded") && probe->Saw("initialised"); }));
    EXPECT_TRUE(inter->IsLoaded());
    inter->Show();
    EXPECT_FALSE(inter->IsLoaded()) << "a shown ad is used up";
    // The showing state changes at once on the calling thread; the opening event takes the longer
    // way through the worker and the queue, so it has to be waited for.
    ASSERT_TRUE(ads.ShowingAd().has_value());
    EXPECT_EQ(ads.ShowingAd()->format, engine::AdFormat::Interstitial);
    ASSERT_TRUE(StepUntilReal([&] { return probe->Saw("opening"); }));
    // Spare frames, so that a close event raised by mistake would have time to reach the probe.
    StepFrames(3);
    EXPECT_FALSE(probe->Saw("closed")) << "the overlay stays until it is closed";
    EXPECT_TRUE(ads.CloseShownAd());
    EXPECT_FALSE(ads.ShowingAd().has_value());
    ASSERT_TRUE(StepUntilReal([&] { return probe->Saw("closed"); }));
    EXPECT_EQ(probe->events, (std::vector<std::string>{"initialised", "loaded", "opening", "closed"}));
    ExpectCallbacksOffTheMainThreadAndActionsOnIt();
}

TEST_F(AdThreadsTest, RewardIsGrantedOnTheMainThreadBeforeTheClose) {
    auto& ads = ProvideDesktop({0.001, 0.001, 0.002}); // closes itself after 2 ms
    engine::Ref<AdProbe> target(*probe);
    // Grants a fixed 50 coins whatever the Reward says. It notes only the callback's thread; the
    // main-thread log is filled by the Report listeners beside it.
    auto grant = [this, &ads, target] {
        callbackThreads.Note();
        ads.ExecuteInUpdate([target] {
            if (AdProbe* p = target.Get()) {
                p->coins += 50;
                p->events.push_back("reward");
            }
        });
    };
    auto rewarded = ads.CreateRewardedAd("ca-app-pub-3940256099942544/5224354917");
    rewarded->OnAdLoaded() += Report(ads, "R loaded");
    rewarded->OnUserEarnedReward() += [grant](const engine::Reward&) { grant(); };
    rewarded->OnAdClosed() += Report(ads, "R closed");
    rewarded->LoadAd({});
    ASSERT_TRUE(StepUntilReal([&] { return probe->Saw("R loaded"); }));
    rewarded->Show();
    // The reward must be queued before the close, so once the close is seen the reward is already
    // in the list.
    ASSERT_TRUE(StepUntilReal([&] { return probe->Saw("R closed"); }));

    ads.LoadRewardedInterstitialAd(
        "ca-app-pub-3940256099942544/5354046379", {},
        [this, &ads, grant](std::shared_ptr<engine::RewardedInterstitialAd> ad, const engine::AdError*) {
            callbackThreads.Note();
            // A failed ASSERT here leaves only this lambda, not the test. The ad is then never
            // shown, and the wait below times out.
            ASSERT_TRUE(ad);
            // Attached before Show, so that the dismissal cannot be missed.
            ad->OnAdDidDismissFullScreenContent() += Report(ads, "RI dismissed");
            ad->Show([grant](const engine::Reward&) { grant(); });
        });
    ASSERT_TRUE(StepUntilReal([&] { return probe->Saw("RI dismissed"); }));
    // Two ads, one grant each: 2 × 50 = 100. A reward delivered twice would give 150.
    EXPECT_EQ(probe->coins, 100);
    EXPECT_EQ(probe->events,
              (std::vector<std::string>{"R loaded", "reward", "R closed", "reward", "RI dismissed"}));
    ExpectCallbacksOffTheMainThreadAndActionsOnIt();
}

TEST_F(AdThreadsTest, ClosedListenerReloadsOnTheCallbackThreadWhileTheMainThreadReads) {
    auto& ads = ProvideDesktop({0.001, 0.001, 0.001});
    // The field is one shared reference swapped whole: readers keep what they read alive.
    engine::SharedSlot<engine::InterstitialAd> field;
    // Raised on the callback thread and read by the main thread's condition, so it has to be
    // atomic.
    std::atomic<int> loads{0};
    // Declared before it is assigned so that the lambda can capture it by reference and the closed
    // listener can call it again.
    std::function<void()> requestAndLoad;
    requestAndLoad = [&] {
        auto ad = ads.CreateInterstitialAd("inter");
        ad->OnAdLoaded() += [&] { ++loads; };
        ad->OnAdClosed() += [&] { requestAndLoad(); }; // on the callback thread, as the design has it
        // Stored before the load starts, and first filled before the loop below runs, so the
        // reader finds an ad in the slot and need not check for null.
        field.Store(ad);
        ad->LoadAd({});
    };
    requestAndLoad();
    int shows = 0;
    ASSERT_TRUE(StepUntilReal([&] {
        std::shared_ptr<engine::InterstitialAd> current = field.Load();
        // An ad still loading is left for a later frame. Showing one uses it up, so the same ad is
        // not counted twice.
        if (current->IsLoaded()) {
            current->Show(); // closes itself 1 ms later; the close reloads
            ++shows;
        }
        // Four loads are the first one plus one for each of the three closes, which proves that
        // the third close reloaded too.
        return shows >= 3 && loads >= 4;
    }));
    EXPECT_EQ(ErrorCount(), 0);
    // The fixture's destructor resets the world as well, but only after the locals of this test
    // body are gone.
    ResetWorld(); // joins the worker before the locals its listeners use go
}

TEST_F(AdThreadsTest, FakeEventsRaisedOnAnotherThreadWaitForTheFrame) {
    auto& ads = world().Provide<engine::AdService>(std::make_unique<engine::FakeAdService>());
    auto& fake = static_cast<engine::FakeAdService&>(ads);
    auto rewarded = ads.CreateRewardedAd("rewarded");
    engine::Ref<AdProbe> target(*probe);
    // Listener attachment goes through the dispatcher, as the game does it.
    dispatcher->Enqueue([&, target] {
        // Runs inside the StepFrames(1) below, so the listener is in place before the other thread
        // raises the event, and `rewarded`, captured by reference, is still alive.
        rewarded->OnUserEarnedReward() += [&, target](const engine::Reward&) {
            callbackThreads.Note();
            ads.ExecuteInUpdate([&, target] {
                mainThreadActions.Note();
                if (AdProbe* p = target.Get()) {
                    p->coins += 50;
                }
            });
        };
    });
    StepFrames(1);
    std::thread sdk([&] {
        rewarded->OnUserEarnedReward().Raise(engine::Reward{"coins", 10});
        fake.CompleteInitialization();
    });
    // Joined before anything is checked: both calls have finished by then, and no frame has run
    // since, so the reward must still be waiting in the queue.
    sdk.join();
    EXPECT_EQ(probe->coins, 0) << "nothing reached the game on the service's thread";
    // Exactly one: the reward's action. Completing the initialisation adds none, as no callback
    // was given for it.
    EXPECT_EQ(ads.PendingMainThreadActions(), 1u);
    StepFrames(1);
    EXPECT_EQ(probe->coins, 50);
    ExpectCallbacksOffTheMainThreadAndActionsOnIt();
}

TEST_F(AdThreadsTest, FailuresAreEventsOnTheWorkerToo) {
    auto& ads = ProvideDesktop();
    ads.SetNoFill(engine::AdFormat::Banner, true);
    ads.SetNoFill(engine::AdFormat::RewardedInterstitial, true);
    auto banner = ads.CreateBannerView("banner", engine::AdSize::SmartBanner(), engine::AdPosition::Top);
    banner->OnAdFailedToLoad() += [report = Report(ads, "banner failed")](const engine::AdError& e) {
        EXPECT_EQ(e.code, 3);
        report();
    };
    banner->LoadAd({});
    auto rewarded = ads.CreateRewardedAd("rewarded");
    // Showing an ad that was never loaded must raise an event rather than pass in silence.
    rewarded->OnAdFailedToShow() +=
        [report = Report(ads, "show failed")](const engine::AdError&) { report(); };
    rewarded->Show(); // not loaded
    std::atomic<bool> gotError{false};
    ads.LoadRewardedInterstitialAd(
        "ri", {}, [&](std::shared_ptr<engine::RewardedInterstitialAd> ad, const engine::AdError* error) {
            // Written before the report is queued, so once the main thread sees "ri failed" the
            // flag already holds its result.
            gotError = !ad && error && error->code == 3;
            Report(ads, "ri failed")();
        });
    ASSERT_TRUE(StepUntilReal(
        [&] { return probe->Saw("banner failed") && probe->Saw("show failed") && probe->Saw("ri failed"); }));
    EXPECT_TRUE(gotError);
    EXPECT_TRUE(ads.VisibleBanners().empty());

    // The same banner object is loaded again after its failure; a failed load does not use it up.
    ads.SetNoFill(engine::AdFormat::Banner, false);
    banner->OnAdLoaded() += Report(ads, "banner loaded");
    banner->LoadAd({});
    ASSERT_TRUE(StepUntilReal([&] { return probe->Saw("banner loaded"); }));
    // A loaded banner is visible without a call to Show, and Destroy takes it away at once, with
    // no frame in between.
    ASSERT_EQ(ads.VisibleBanners().size(), 1u);
    banner->Destroy();
    EXPECT_TRUE(ads.VisibleBanners().empty());
    ExpectCallbacksOffTheMainThreadAndActionsOnIt();
    ResetWorld(); // joins the worker before the locals its listeners use go
}

// Where there is no ad network (the desktop's and the page's default), every load fails as it does
// offline and nothing takes the screen; the stand-ins come back when switched to, and go again.
TEST_F(AdThreadsTest, WithoutANetworkEveryLoadFailsAndNothingShowsUntilTheStandInsAreOn) {
    engine::DesktopAdOptions options{0.001, 0.001, 0.0};
    options.ads = engine::DesktopAds::None;
    auto& ads = ProvideDesktop(options);
    auto banner = ads.CreateBannerView("banner", engine::AdSize::SmartBanner(), engine::AdPosition::Top);
    auto inter = ads.CreateInterstitialAd("inter");
    auto rewarded = ads.CreateRewardedAd("rewarded");
    std::atomic<int> offline{0}; // errors with the no-network code
    const auto count = [&offline](const engine::AdError& e) {
        // The comparison adds 1 or 0, so an error with another code leaves the count short and the
        // wait below times out.
        offline += e.code == engine::kNoAdNetworkCode;
    };
    banner->OnAdFailedToLoad() += count;
    inter->OnAdFailedToLoad() += count;
    rewarded->OnAdFailedToLoad() += count;
    rewarded->OnAdFailedToShow() += count;
    banner->LoadAd({});
    inter->LoadAd({});
    rewarded->LoadAd({});
    rewarded->Show();
    ads.LoadRewardedInterstitialAd(
        "ri", {}, [&](std::shared_ptr<engine::RewardedInterstitialAd> ad, const engine::AdError* e) {
            offline += !ad && e && e->code == engine::kNoAdNetworkCode;
        });
    // The five are three failed loads (banner, interstitial, rewarded), one failed show, and the
    // callback of the rewarded interstitial.
    ASSERT_TRUE(StepUntilReal([&] { return offline == 5; })) << offline << " of the 5 failed offline";
    // No failed-to-show listener is attached to this ad, so the call does not change the count;
    // what matters is that nothing appears.
    inter->Show();
    world().Step();
    EXPECT_TRUE(ads.VisibleBanners().empty()) << "the game keeps the banner's strip";
    EXPECT_FALSE(ads.ShowingAd()) << "nothing covers the screen";

    // The ads created while there was no network are used again below, so the switch must work for
    // existing objects and not only for new ones.
    ads.SetAds(engine::DesktopAds::Demo);
    std::atomic<int> loaded{0};
    banner->OnAdLoaded() += [&loaded] { ++loaded; };
    inter->OnAdLoaded() += [&loaded] { ++loaded; };
    std::atomic<bool> closed{false};
    inter->OnAdClosed() += [&closed] { closed = true; };
    banner->LoadAd({});
    inter->LoadAd({});
    ASSERT_TRUE(StepUntilReal([&] { return loaded == 2; }));
    EXPECT_EQ(ads.VisibleBanners().size(), 1u);
    inter->Show();
    ASSERT_TRUE(ads.ShowingAd());

    ads.SetAds(engine::DesktopAds::None);
    EXPECT_FALSE(ads.ShowingAd()) << "switched off, the card on screen closes";
    EXPECT_TRUE(ads.VisibleBanners().empty());
    // load() is needed because the lambda returns its value, and an atomic cannot be copied.
    ASSERT_TRUE(StepUntilReal([&] { return closed.load(); })) << "closed as by its close button";
    ads.SetAds(engine::DesktopAds::Demo);
    // No second LoadAd is made: the banner stays loaded while the ads are off and is merely not
    // shown.
    EXPECT_EQ(ads.VisibleBanners().size(), 1u) << "the banner loaded before shows again";
    // The listeners hold references to the counters and the flag above, so the worker must be gone
    // before those are.
    ResetWorld();
}

TEST_F(AdThreadsTest, ListenerThatThrowsOnTheWorkerIsLoggedAndTheWorkerGoesOn) {
    auto& ads = ProvideDesktop();
    auto first = ads.CreateInterstitialAd("a");
    // An exception that escaped a thread's function would end the whole process, so the service
    // has to catch it around the listener.
    first->OnAdLoaded() += [] { throw std::runtime_error("listener broke"); };
    first->LoadAd({});
    auto second = ads.CreateInterstitialAd("b");
    second->OnAdLoaded() += Report(ads, "second loaded");
    second->LoadAd({});
    ASSERT_TRUE(StepUntilReal([&] { return probe->Saw("second loaded"); }));
    // Relies on the first ad's event being handled before the second's, as they were requested in
    // that order.
    EXPECT_TRUE(LogContains("ad service: a listener threw: listener broke"));
}

TEST(AdServiceShutdown, NothingRunsAfterTheWorldIsGone) {
    // Shared and captured by value, so a callback that ran after the world had gone would still
    // have a live counter to raise, and the test would see it.
    auto calls = std::make_shared<std::atomic<int>>(0);
    {
        engine::World world;
        // Delays of 50 ms leave time for the block to end and destroy the world while the loads
        // are still pending.
        auto& ads = world.Provide<engine::AdService>(std::make_unique<engine::DesktopAdService>(
            world.Logger(), engine::DesktopAdOptions{0.05, 0.05, 0.0}));
        ads.Initialize([calls](const engine::InitializationStatus&) { ++*calls; });
        for (int i = 0; i < 10; ++i) {
            auto ad = ads.CreateInterstitialAd("inter");
            ad->OnAdLoaded() += [calls] { ++*calls; };
            ad->LoadAd({}); // the service holds the ad until its load is done or dropped
        }
        world.Step();
    }
    // Three times the 50 ms delay, so a callback that outlived the world would have run by now.
    std::this_thread::sleep_for(150ms);
    EXPECT_EQ(calls->load(), 0) << "pending loads are dropped and the worker joined at shutdown";
}

} // namespace
