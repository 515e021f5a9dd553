// The ad controller with its events and callbacks coming from other threads while the main thread
// shows and requests. Labelled "threads": the ThreadSanitizer build runs these, so a listener that
// touched game state off the main thread, or a field read torn by a swap, is reported.

#include "engine/platform/desktop_ad_service.h"
#include "progress/progress_keys.h"
#include "services/GoogleAdMobController.h"
#include "tests/services/services_fixture.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <memory>
#include <thread>
#include <vector>

namespace {

using namespace std::chrono_literals;
using servicestest::ServicesTest;

class AdControllerStressTest : public ServicesTest {
protected:
    // Steps frames until nothing waits for the main thread any more.
    void DrainMainThread() {
        engine::AdService& service = world().Get<engine::AdService>();
        for (int i = 0; i < 100 && (service.PendingMainThreadActions() > 0 || dispatcher->PendingCount() > 0);
             ++i) {
            StepFrames(1);
        }
        StepFrames(2);
    }
};

TEST_F(AdControllerStressTest, ThousandsOfEventsFromOtherThreadsRaceShowsAndRequests) {
    GoogleAdMobController& controller = StartedController();
    constexpr int kThreads = 4;
    constexpr int kRounds = 1500;
    std::atomic<int> running{kThreads};
    std::atomic<int> rewardedInterstitialGrants{0};

    // A rewarded interstitial is there before the threads start, so that at least one dismissal
    // (and the reload it starts) is raised whatever the threads' timing: otherwise a slow machine
    // could finish every round before a load completed and reached the main thread.
    for (int i = 0; i < 100 && !controller.rewardedInterstitialAd.Load(); ++i) {
        if (const std::size_t loads = ads->RewardedInterstitialLoads().size(); loads > 0) {
            ads->CompleteRewardedInterstitialLoad(loads - 1);
        }
        DrainMainThread();
    }
    ASSERT_TRUE(controller.rewardedInterstitialAd.Load())
        << "the controller never loaded a rewarded interstitial";

    std::vector<std::thread> threads;
    for (int t = 0; t < kThreads; ++t) {
        threads.emplace_back([&, t] {
            for (int i = 0; i < kRounds; ++i) {
                switch ((i + t) % 5) {
                case 0:
                    if (auto ad = controller.interstitialAd.Load()) {
                        ad->OnAdLoaded().Raise();
                        ad->OnAdClosed().Raise(); // reloads here, on this thread
                    }
                    break;
                case 1:
                    if (auto ad = controller.rewardedAd.Load()) {
                        ad->OnUserEarnedReward().Raise(engine::Reward{"coins", 1.0});
                        ad->OnAdClosed().Raise();
                    }
                    break;
                case 2: {
                    // Complete whichever rewarded-interstitial load is newest (once each).
                    const std::size_t loads = ads->RewardedInterstitialLoads().size();
                    if (loads > 0) {
                        ads->CompleteRewardedInterstitialLoad(loads - 1);
                    }
                    break;
                }
                case 3:
                    if (auto ad = std::static_pointer_cast<engine::FakeRewardedInterstitialAd>(
                            controller.rewardedInterstitialAd.Load())) {
                        if (ad->GrantReward()) {
                            ++rewardedInterstitialGrants;
                        }
                        ad->OnAdDidDismissFullScreenContent().Raise();
                    }
                    break;
                default:
                    if (auto banner = controller.bannerView.Load()) {
                        banner->OnAdLoaded().Raise();
                        banner->OnAdClosed().Raise();
                    }
                    break;
                }
            }
            --running;
        });
    }

    // The main thread meanwhile: every show and request the game makes, frame after frame.
    int frame = 0;
    while (running.load() > 0) {
        controller.ShowRewardAds();
        controller.ShowInterstitialAd();
        controller.ShowRewardedAd();
        controller.ShowRewardedInterstitialAd();
        if (frame % 7 == 0) {
            controller.RequestBannerAd();
        }
        if (frame % 11 == 0) {
            if (auto ad =
                    std::static_pointer_cast<engine::FakeInterstitialAd>(controller.interstitialAd.Load())) {
                ad->SetLoaded(true);
            }
        }
        world().Step();
        ++frame;
    }
    for (std::thread& thread : threads) {
        thread.join();
    }
    DrainMainThread();

    // Every reward reported was granted once, on the main thread.
    const int earned = log().Count("User Earn  Reward") + rewardedInterstitialGrants.load();
    EXPECT_GT(earned, 0);
    EXPECT_EQ(store->GetInt(progress::kCoins), 50 * earned);
    EXPECT_EQ(store->GetInt(progress::kTotalCoins), 50 * earned);

    // Every replaced banner and interstitial was destroyed, and only those.
    auto current = controller.interstitialAd.Load();
    for (const auto& ad : ads->Interstitials()) {
        ASSERT_EQ(ad->IsDestroyed(), ad != current);
    }
    auto banner = controller.bannerView.Load();
    for (const auto& ad : ads->Banners()) {
        ASSERT_EQ(ad->IsDestroyed(), ad != banner);
    }
    EXPECT_GT(log().Count(" adClosed"), 0);
    EXPECT_GT(log().Count("Ad Dismiss to Load"), 0);
    EXPECT_EQ(ErrorCount(), 0);
}

TEST_F(AdControllerStressTest, TheDesktopServiceRunsShowsAndClosesOnItsWorker) {
    world().Provide<engine::AdService>(std::make_unique<engine::DesktopAdService>(
        world().Logger(), engine::DesktopAdOptions{0.0005, 0.0005, 0.0005}));
    ads = nullptr; // the fake is gone
    auto& service = static_cast<engine::DesktopAdService&>(world().Get<engine::AdService>());
    GoogleAdMobController& controller = CreateController();
    StepSeconds(GoogleAdMobController::kFirstRequestDelaySeconds + 0.1);

    const auto deadline = std::chrono::steady_clock::now() + 20s;
    int frame = 0;
    while (std::chrono::steady_clock::now() < deadline &&
           (log().Count(" adClosed") < 20 || log().Count("R closed") < 20 ||
            log().Count("Ad Dismiss to Load") < 20)) {
        switch (frame % 3) {
        case 0:
            controller.ShowRewardAds(); // the rewarded interstitial while one is there
            break;
        case 1:
            controller.ShowInterstitialAd();
            break;
        default:
            controller.ShowRewardedAd();
            break;
        }
        if (frame % 13 == 0) {
            controller.RequestBannerAd();
        }
        world().Step();
        ++frame;
        std::this_thread::sleep_for(200us);
    }
    // Let the last shows close and their reloads finish, then the main-thread work run.
    for (int i = 0; i < 2000 && (service.ShowingAd() || service.PendingWork() > 0); ++i) {
        world().Step();
        std::this_thread::sleep_for(1ms);
    }
    DrainMainThread();

    EXPECT_GE(log().Count(" adClosed"), 20);
    EXPECT_GE(log().Count("R closed"), 20);
    EXPECT_GE(log().Count("Ad Dismiss to Load"), 20);
    const int coins = store->GetInt(progress::kCoins);
    EXPECT_GE(coins, 50 * log().Count("User Earn  Reward"));
    EXPECT_EQ(coins % 50, 0);
    EXPECT_EQ(store->GetInt(progress::kTotalCoins), coins);
    EXPECT_LE(service.VisibleBanners().size(), 1u) << "one banner at most, whatever the requests";
    EXPECT_EQ(ErrorCount(), 0);
}

} // namespace
