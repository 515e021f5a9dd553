// The ad controller against the fake ad service: start-up, the delayed first requests, loading,
// the fallback chain, reloads from the closed listeners, rewards, banners, and the facade.

#include "progress/progress_keys.h"
#include "services/AdsScript.h"
#include "services/GoogleAdMobController.h"
#include "tests/services/services_fixture.h"

#include <climits>
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <thread>
#include <vector>

namespace {

using servicestest::ServicesTest;
using ::testing::ElementsAre;

// Tests in this fixture move time by hand with StepFrames and StepSeconds and raise ad events from
// a joined thread. Whatever is visible straight after the join was done on the calling thread of
// the event; whatever needs another StepFrames was deferred to the main thread.
class AdControllerTest : public ServicesTest {
protected:
    // Raises `raise` on a thread of its own, as the ad service may, and waits for it.
    static void OnAdThread(const std::function<void()>& raise) { std::thread(raise).join(); }

    // Reads the keywords of the latest load only. An ad without any load yields an empty list,
    // since back() on an empty container would be undefined, so a missing load shows up as a
    // failed match.
    std::vector<std::string> KeywordsOf(const engine::FakeAdRecord& ad) const {
        auto loads = ad.Loads();
        return loads.empty() ? std::vector<std::string>{} : loads.back().Keywords();
    }
};

TEST_F(AdControllerTest, StartUpSetsTheServiceUpAndRequestsTheBannerOnTheMainThread) {
    CreateController("AdMob");
    // ElementsAre compares the whole log in order, so an extra line fails the test as surely as a
    // missing one.
    EXPECT_THAT(LogTexts(), ElementsAre("Awake in", "Awake ", "enable"));
    EXPECT_EQ(ads->InitializeCount(), 0) << "initialisation waits for the first frame";

    StepFrames(1);
    EXPECT_THAT(LogTexts(), ElementsAre("Awake in", "Awake ", "enable", "AdMob Start"));
    EXPECT_EQ(ads->IosPauseOnBackground(), std::optional<bool>(true));
    ASSERT_TRUE(ads->AppliedConfiguration());
    EXPECT_EQ(ads->AppliedConfiguration()->tagForChildDirectedTreatment,
              engine::ChildDirectedTreatment::False);
    EXPECT_THAT(ads->AppliedConfiguration()->testDeviceIds, ElementsAre("SIMULATOR", "0123456789ABCDEF"));
    EXPECT_EQ(ads->InitializeCount(), 1);

    // The completion comes on the service's thread; the banner request waits for the frame.
    std::thread([this] { ads->CompleteInitialization(); }).join();
    // The thread has been joined, so an empty list here means the request was deferred, not that
    // the completion is still on its way.
    EXPECT_TRUE(ads->Banners().empty());
    StepFrames(1);
    ASSERT_EQ(ads->Banners().size(), 1u);
    auto banner = ads->Banners()[0];
    EXPECT_EQ(banner->AdUnitId(), "ca-app-pub-3940256099942544/6300978111");
    EXPECT_EQ(banner->Size(), engine::AdSize::SmartBanner());
    EXPECT_EQ(banner->Position(), engine::AdPosition::Top);
    EXPECT_EQ(banner->LoadCount(), 1) << "the load is issued at once";
    EXPECT_THAT(KeywordsOf(*banner), ElementsAre("bus"));
    EXPECT_EQ(ErrorCount(), 0);

    // Listeners come through the dispatcher on a coming frame, after the load was issued.
    GoogleAdMobController::RequestBannerOnInstance();
    // The second request has already made its banner, so back() is the replacement and not the one
    // checked above. No frame has run since, which is why it has a load but no listeners.
    auto next = ads->Banners().back();
    EXPECT_EQ(next->LoadCount(), 1);
    EXPECT_EQ(next->OnAdLoaded().ListenerCount(), 0u);
    StepFrames(1);
    EXPECT_EQ(next->OnAdLoaded().ListenerCount(), 1u);
    // Requesting again destroys the banner held before, so at most one of the two stays on screen.
    EXPECT_TRUE(banner->IsDestroyed());
}

TEST_F(AdControllerTest, EditorIdsWinOverTheSettings) {
    auto& object = world().CreateObject("AdMob");
    GoogleAdMobController* controller = nullptr;
    {
        // The id has to be assigned while the batch is open, so that it is in place before the
        // controller fills in its ids. The inner scope closes the batch before the checks below
        // read the fields.
        engine::World::LifecycleBatch batch(world());
        controller = &object.AddComponent<GoogleAdMobController>();
        controller->interId = "ca-app-pub-0000000000000000/1111111111";
    }
    EXPECT_EQ(controller->interId, "ca-app-pub-0000000000000000/1111111111");
    // The override works field by field: this id was left alone in the batch and so gets the
    // configured value, while interId keeps its own.
    EXPECT_EQ(controller->rewardVideoId, "ca-app-pub-3940256099942544/5224354917");
    controller->ShowInterstitialAd();
    ASSERT_EQ(ads->Interstitials().size(), 1u);
    EXPECT_EQ(ads->Interstitials()[0]->AdUnitId(), "ca-app-pub-0000000000000000/1111111111");
}

TEST_F(AdControllerTest, ASecondControllerRemovesItselfAndRequestsNothing) {
    GoogleAdMobController& first = CreateController("AdMob");
    StepFrames(1);
    // Drops the first controller's start-up lines, so that the list below holds only what the
    // second one writes.
    log().Clear();

    auto& second = world().CreateObject("AdMob (again)");
    second.AddComponent<GoogleAdMobController>();
    // No frame is stepped after AddComponent: the duplicate is already gone when the call returns.
    EXPECT_TRUE(second.IsDestroyed());
    EXPECT_THAT(LogTexts(), ElementsAre("Awake ")) << "no \"Awake in\", no \"enable\"";
    EXPECT_EQ(GoogleAdMobController::_instance.Get(), &first);

    // Six seconds go past the five-second delay of the first requests. Had the duplicate scheduled
    // its own, each count below would be 2.
    StepSeconds(6);
    EXPECT_EQ(ads->Interstitials().size(), 1u) << "one set of delayed requests";
    EXPECT_EQ(ads->RewardedAds().size(), 1u);
    EXPECT_EQ(ads->RewardedInterstitialLoads().size(), 1u);
    EXPECT_EQ(ads->InitializeCount(), 1);
}

TEST_F(AdControllerTest, TheControllerSurvivesSceneLoadsAndRestartGoesToBuildIndexZero) {
    world().Scenes().SetBuild({"Services", "Menu"});
    world().Scenes().RegisterScene("Services", [](engine::World&) {});
    world().Scenes().RegisterScene("Menu", [](engine::World&) {});
    // Starts from build index 1, so that reaching index 0 after Restart is a real change of scene.
    ASSERT_TRUE(world().Scenes().LoadNow(1));
    GoogleAdMobController& controller = StartedController(false);

    controller.Restart();
    StepFrames(1);
    EXPECT_EQ(world().Scenes().ActiveBuildIndex(), 0);
    // The controller was created while Menu was active, and that scene has now been replaced. The
    // same pointer and a live owner show that it was not tied to the scene.
    EXPECT_EQ(GoogleAdMobController::_instance.Get(), &controller);
    EXPECT_FALSE(controller.Owner().IsDestroyed());
}

TEST_F(AdControllerTest, ShowRewardAdsInTheFirstFiveSecondsShowsAndRequestsNothing) {
    GoogleAdMobController& controller = StartedController(false);
    // At 4.5 seconds the delayed requests are still to come, so all three ad fields are empty and
    // ShowRewardAds has no candidate. The empty lists also show that it does not request one in
    // its place.
    StepSeconds(4.5);
    controller.ShowRewardAds();
    EXPECT_TRUE(ads->Interstitials().empty());
    EXPECT_TRUE(ads->RewardedAds().empty());
    EXPECT_TRUE(ads->RewardedInterstitialLoads().empty());

    // 4.5 + 0.6 = 5.1 seconds, just past the five-second mark, so all three requests are out, one
    // of each kind.
    StepSeconds(0.6);
    ASSERT_EQ(ads->RewardedInterstitialLoads().size(), 1u);
    ASSERT_EQ(ads->RewardedAds().size(), 1u);
    ASSERT_EQ(ads->Interstitials().size(), 1u);
    EXPECT_EQ(ads->RewardedInterstitialLoads()[0].adUnitId, "ca-app-pub-3940256099942544/5354046379");
    EXPECT_EQ(ads->RewardedAds()[0]->AdUnitId(), "ca-app-pub-3940256099942544/5224354917");
    EXPECT_THAT(ads->RewardedInterstitialLoads()[0].request.Keywords(), ElementsAre("bus"));
    EXPECT_THAT(KeywordsOf(*ads->RewardedAds()[0]), ElementsAre("bus"));
    EXPECT_THAT(KeywordsOf(*ads->Interstitials()[0]), ElementsAre("bus"));
    EXPECT_EQ(controller.rewardedInterstitialAd.Load(), nullptr) << "filled only by the load callback";
}

TEST_F(AdControllerTest, TheFirstRequestsWaitWhileTheGameIsPaused) {
    CreateController();
    world().Clock().SetTimeScale(0.0000001f);
    StepFrames(600); // ten seconds of frames, a millionth of a second of game time
    EXPECT_TRUE(ads->Interstitials().empty());
    world().Clock().SetTimeScale(1.0f);
    // The delay runs on scaled game time. The 600 slow frames added about 0.000001 seconds, so
    // nearly the whole five seconds are still to be waited once the scale is back to 1.
    StepSeconds(5.1);
    EXPECT_EQ(ads->Interstitials().size(), 1u);
}

TEST_F(AdControllerTest, ShowInterstitialRequestsOneFirstAndShowsItOnceLoaded) {
    GoogleAdMobController& controller = StartedController(false);
    controller.ShowInterstitialAd();
    ASSERT_EQ(ads->Interstitials().size(), 1u);
    auto first = ads->Interstitials()[0];
    // With an empty field the call only creates and loads an ad. Showing takes a further call once
    // the ad is loaded.
    EXPECT_EQ(first->ShowCount(), 0);
    EXPECT_EQ(first->LoadCount(), 1);

    controller.ShowInterstitialAd(); // not loaded yet: a new one replaces it
    ASSERT_EQ(ads->Interstitials().size(), 2u);
    EXPECT_TRUE(first->IsDestroyed());
    auto second = ads->Interstitials()[1];
    second->SetLoaded(true);
    // The held ad now counts as loaded, so this call takes the other branch: it shows that ad and
    // requests no third one. Showing does not destroy it either.
    controller.ShowInterstitialAd();
    EXPECT_EQ(second->ShowCount(), 1);
    EXPECT_EQ(ads->Interstitials().size(), 2u);
    EXPECT_FALSE(second->IsDestroyed());
}

// Which ad ShowRewardAds shows, by what the fields hold: first match wins, and with no
// candidate nothing is shown or requested.
TEST_F(AdControllerTest, ShowRewardAdsFollowsTheFallbackChain) {
    // The first three flags say which ad fields are filled before the call. interstitialLoaded has
    // a meaning only when interstitial is true.
    struct Row {
        const char* why;
        bool rewardedInterstitial, rewarded, interstitial, interstitialLoaded;
        const char* shown; // "RI", "R", "I" or "" for none
    };
    const Row rows[] = {
        {"all there: the rewarded interstitial", true, true, true, true, "RI"},
        {"no rewarded interstitial: the rewarded ad, loaded or not", false, true, true, true, "R"},
        {"only a loaded interstitial", false, false, true, true, "I"},
        {"an interstitial that is not loaded is not shown", false, false, true, false, ""},
        {"nothing at all", false, false, false, false, ""},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.why);
        // Every row needs a new world, because ads and counts of the row before would otherwise
        // leak in. The services must be provided again after the reset and before the controller
        // starts, or it would run without an ad service.
        ResetWorld();
        ProvideServices();
        GoogleAdMobController& controller = StartedController(false);
        // Stays null in rows without a rewarded interstitial; the check of what was shown relies
        // on that.
        std::shared_ptr<engine::FakeRewardedInterstitialAd> ri;
        if (row.rewardedInterstitial) {
            controller.ShowRewardedInterstitialAd(); // none yet: asks for one
            // Index 0 is the load requested on the line above, the first in this fresh world.
            // Completing it is what fills the controller's field.
            ri = ads->CompleteRewardedInterstitialLoad(0);
        }
        if (row.rewarded) {
            controller.ShowRewardedAd(); // none yet: asks for one (left unloaded)
        }
        if (row.interstitial) {
            controller.ShowInterstitialAd();
            ads->Interstitials().back()->SetLoaded(row.interstitialLoaded);
        }
        // The counts are taken after the set-up, which makes requests of its own, so any growth
        // from here on comes from ShowRewardAds.
        const std::size_t interstitials = ads->Interstitials().size();
        const std::size_t rewardeds = ads->RewardedAds().size();
        const std::size_t loads = ads->RewardedInterstitialLoads().size();

        controller.ShowRewardAds();
        // The row flags are tested before back() is called, because the lists are empty in rows
        // that asked for no such ad. In the third row ri is null and rewarded is false, so only
        // the interstitial's show count of 1 is read and the result is "I".
        const std::string shown = (ri && ri->ShowCount() == 1)                                          ? "RI"
                                  : (row.rewarded && ads->RewardedAds().back()->ShowCount() == 1)       ? "R"
                                  : (row.interstitial && ads->Interstitials().back()->ShowCount() == 1) ? "I"
                                                                                                        : "";
        EXPECT_EQ(shown, row.shown);
        EXPECT_EQ(ads->Interstitials().size(), interstitials) << "ShowRewardAds requests nothing";
        EXPECT_EQ(ads->RewardedAds().size(), rewardeds);
        EXPECT_EQ(ads->RewardedInterstitialLoads().size(), loads);
    }
}

TEST_F(AdControllerTest, AFailedRewardedInterstitialLoadFallsThroughToTheRewardedAd) {
    GoogleAdMobController& controller = StartedController();
    // StartedController without an argument has let the delayed requests go out, so load 0 is
    // already waiting to be completed.
    auto ri = ads->CompleteRewardedInterstitialLoad(0);
    ASSERT_TRUE(ri);
    EXPECT_EQ(controller.rewardedInterstitialAd.Load(), ri);

    // This becomes load 1. Requesting does not touch the field; only the outcome of the load does.
    controller.RequestAndLoadRewardedInterstitialAd();
    EXPECT_EQ(controller.rewardedInterstitialAd.Load(), ri) << "the old ad stays until the callback";
    std::thread([this] { ads->FailRewardedInterstitialLoad(1, engine::AdError{3, "No fill."}); }).join();
    EXPECT_EQ(controller.rewardedInterstitialAd.Load(), nullptr) << "a failed load empties the field";
    EXPECT_TRUE(LogTexts().empty()) << "the failure writes no line";
    StepFrames(1);

    // The field is now null, so the chain moves on to the rewarded ad, which is shown without
    // having been marked as loaded. The earlier rewarded interstitial still exists in the test but
    // must not be shown again.
    controller.ShowRewardAds();
    EXPECT_EQ(ri->ShowCount(), 0);
    EXPECT_EQ(ads->RewardedAds()[0]->ShowCount(), 1);
    EXPECT_EQ(ads->Interstitials()[0]->ShowCount(), 0);
}

TEST_F(AdControllerTest, ClosedAndDismissedListenersReloadOnTheirThread) {
    GoogleAdMobController& controller = StartedController();
    auto inter = ads->Interstitials()[0];
    auto rewarded = ads->RewardedAds()[0];
    auto ri = ads->CompleteRewardedInterstitialLoad(0);
    StepFrames(1); // its listeners

    OnAdThread([&] { inter->OnAdClosed().Raise(); });
    ASSERT_EQ(ads->Interstitials().size(), 2u) << "the reload ran on the callback thread";
    EXPECT_TRUE(inter->IsDestroyed());
    // The field must point at the new ad, or the next show would use the destroyed one.
    EXPECT_EQ(controller.interstitialAd.Load(), ads->Interstitials()[1]);
    EXPECT_EQ(ads->Interstitials()[1]->LoadCount(), 1);

    OnAdThread([&] { rewarded->OnAdClosed().Raise(); });
    ASSERT_EQ(ads->RewardedAds().size(), 2u);
    EXPECT_EQ(controller.rewardedAd.Load(), ads->RewardedAds()[1]);
    EXPECT_EQ(ads->RewardedAds()[1]->LoadCount(), 1);

    // The rewarded interstitial comes first in the chain, so the two reloads above do not change
    // which ad is shown here.
    controller.ShowRewardAds();
    EXPECT_EQ(ri->ShowCount(), 1);
    OnAdThread([&] { ri->OnAdDidDismissFullScreenContent().Raise(); });
    // A dismissal issues a second load, but the replacement object exists only once that load
    // completes, unlike the other two kinds, whose new ad is in the field at once.
    EXPECT_EQ(ads->RewardedInterstitialLoads().size(), 2u);
    EXPECT_EQ(controller.rewardedInterstitialAd.Load(), ri) << "the shown ad stays until the new callback";

    // One line for each of the three events, in the order raised: the reloads themselves write
    // nothing.
    EXPECT_THAT(LogTexts(), ElementsAre(" adClosed", "R closed", "Ad Dismiss to Load"));

    // A late close of the replaced interstitial still reloads: the sender is not compared.
    OnAdThread([&] { inter->OnAdClosed().Raise(); });
    EXPECT_EQ(ads->Interstitials().size(), 3u);
    // The late close costs the current interstitial: ad 1 had not been shown or closed, yet it is
    // destroyed and replaced by ad 2.
    EXPECT_TRUE(ads->Interstitials()[1]->IsDestroyed());
}

TEST_F(AdControllerTest, EveryListenerWritesItsLine) {
    GoogleAdMobController& controller = StartedController();
    auto banner = ads->Banners()[0];
    auto inter = ads->Interstitials()[0];
    auto rewarded = ads->RewardedAds()[0];
    auto ri = ads->CompleteRewardedInterstitialLoad(0);
    // The rewarded interstitial was completed after start-up, so it needs this frame to get its
    // listeners before the rows raise its events.
    StepFrames(1);
    const engine::AdError error{3, "No fill."};
    struct Row {
        std::function<void()> raise;
        const char* line;
    };
    // The close events of the interstitial and the rewarded ad and the dismissal of the rewarded
    // interstitial are left out, because they reload and would upset the counts at the end. The
    // banner's close is here because it does not reload.
    const Row rows[] = {
        {[&] { banner->OnAdLoaded().Raise(); }, "on AdLoad"},
        {[&] { banner->OnAdFailedToLoad().Raise(error); }, "on failed load"},
        {[&] { banner->OnAdOpening().Raise(); }, "on Opens"},
        {[&] { banner->OnAdClosed().Raise(); }, "on Closed"},
        {[&] { inter->OnAdLoaded().Raise(); }, " AdLoaded"},
        {[&] { inter->OnAdFailedToLoad().Raise(error); }, " onAdFailedToLoad"},
        {[&] { inter->OnAdOpening().Raise(); }, " adOpens"},
        {[&] { rewarded->OnAdLoaded().Raise(); }, "R ad Loaded"},
        {[&] { rewarded->OnAdFailedToLoad().Raise(error); }, "R ad failed Loaded"},
        {[&] { rewarded->OnAdOpening().Raise(); }, "R ad opened"},
        {[&] { rewarded->OnAdFailedToShow().Raise(error); }, "R ad failed to show"},
        {[&] { ri->OnAdFailedToPresentFullScreenContent().Raise(error); }, "Ad Failed to Load"},
        {[&] { ri->OnAdDidPresentFullScreenContent().Raise(); }, "Ad did to Load"},
    };
    for (const Row& row : rows) {
        // Clearing before each row makes the match exact: a listener attached twice would write
        // two lines and fail.
        log().Clear();
        OnAdThread(row.raise);
        EXPECT_THAT(LogTexts(), ElementsAre(row.line));
    }
    EXPECT_EQ(ads->Banners().size(), 1u) << "a banner is not reloaded after a failure or a close";
    EXPECT_EQ(ads->Interstitials().size(), 1u);
    EXPECT_EQ(ads->RewardedAds().size(), 1u);
    (void)controller;
}

TEST_F(AdControllerTest, RewardsAddFiftyToCoinsAndTotalCoinsOnTheMainThread) {
    GoogleAdMobController& controller = StartedController();
    // The two balances start apart, coins at 0 and total at 120, so a grant written to the wrong
    // key or copied from one to the other cannot pass. One grant gives 50 and 170.
    store->SetInt(progress::kTotalCoins, 120);
    auto rewarded = ads->RewardedAds()[0];
    // The event reports 7 coins, while the grant is a fixed 50, so the two cannot be confused in
    // the checks below.
    OnAdThread([&] { rewarded->OnUserEarnedReward().Raise(engine::Reward{"coins", 7.0}); });
    EXPECT_THAT(LogTexts(), ElementsAre("User Earn  Reward"));
    EXPECT_EQ(store->GetInt(progress::kCoins), 0) << "the grant waits for the main thread";
    StepFrames(1);
    EXPECT_EQ(store->GetInt(progress::kCoins), 50) << "the reported amount is not used";
    EXPECT_EQ(store->GetInt(progress::kTotalCoins), 170);

    auto ri = ads->CompleteRewardedInterstitialLoad(0);
    // No frame runs between completing the load and granting the reward, so this path must not
    // depend on listeners that are attached on a later frame.
    controller.ShowRewardAds();
    OnAdThread([&] { EXPECT_TRUE(ri->GrantReward()); });
    StepFrames(1);
    EXPECT_EQ(store->GetInt(progress::kCoins), 100);
    EXPECT_EQ(store->GetInt(progress::kTotalCoins), 220);

    // The field still holds the same ad, as nothing has requested another, so it can be shown and
    // rewarded a second time.
    controller.ShowRewardedInterstitialAd();
    // Adding 50 to INT_MAX - 10 would overflow by 40, so the total stops at INT_MAX. The other
    // balance is far from the limit and takes the full 50, from 100 to 150.
    store->SetInt(progress::kTotalCoins, INT_MAX - 10);
    OnAdThread([&] { EXPECT_TRUE(ri->GrantReward()); });
    StepFrames(1);
    EXPECT_EQ(store->GetInt(progress::kCoins), 150);
    EXPECT_EQ(store->GetInt(progress::kTotalCoins), INT_MAX) << "coins never wrap";
}

TEST_F(AdControllerTest, AnAdGetsItsListenersOnceHoweverOftenItsFieldIsRequested) {
    GoogleAdMobController& controller = StartedController(false);
    controller.RequestAndLoadRewardedAd();
    controller.RequestAndLoadRewardedAd(); // both attach actions find the second ad
    // Both queued actions run in this frame. Each looks at the field when it runs and not when it
    // was queued, so the second ad is met twice and the first not at all.
    StepFrames(1);
    auto rewarded = ads->RewardedAds();
    ASSERT_EQ(rewarded.size(), 2u);
    EXPECT_EQ(rewarded[0]->OnUserEarnedReward().ListenerCount(), 0u);
    EXPECT_EQ(rewarded[1]->OnUserEarnedReward().ListenerCount(), 1u);
    // With two listeners on the ad, this single event would grant 100.
    OnAdThread([&] { rewarded[1]->OnUserEarnedReward().Raise(engine::Reward{}); });
    StepFrames(1);
    EXPECT_EQ(store->GetInt(progress::kCoins), 50) << "one earned reward, one grant";
}

TEST_F(AdControllerTest, TwoQuickBannerRequestsLeaveOneBanner) {
    GoogleAdMobController& controller = StartedController(false);
    ASSERT_EQ(ads->Banners().size(), 1u); // the one asked for after initialisation
    controller.RequestBannerAd();
    controller.RequestBannerAd();
    auto banners = ads->Banners();
    ASSERT_EQ(banners.size(), 3u);
    EXPECT_TRUE(banners[0]->IsDestroyed());
    // The middle banner is replaced before any frame has run, so the clean-up cannot wait for its
    // listeners to be attached.
    EXPECT_TRUE(banners[1]->IsDestroyed());
    EXPECT_FALSE(banners[2]->IsDestroyed());
    EXPECT_EQ(controller.bannerView.Load(), banners[2]);

    // Destroying does not clear the field, so code that reads bannerView cannot take a non-null
    // value as proof of a live banner.
    controller.DestroyBannerAd();
    EXPECT_TRUE(banners[2]->IsDestroyed());
    EXPECT_EQ(controller.bannerView.Load(), banners[2]) << "the field keeps its destroyed banner";
}

TEST_F(AdControllerTest, CallsWithoutALiveControllerDoNothing) {
    // No controller has been created yet in this test, so the static call has no instance to
    // forward to and must simply return.
    GoogleAdMobController::RequestBannerOnInstance();
    EXPECT_TRUE(ads->Banners().empty());

    GoogleAdMobController& controller = StartedController(false);
    auto banner = ads->Banners()[0];
    world().Destroy(controller.Owner());
    // The count stays at 1, the banner from start-up: a destroyed controller is treated like none
    // at all.
    GoogleAdMobController::RequestBannerOnInstance();
    EXPECT_EQ(ads->Banners().size(), 1u);
    // A late event of one of its ads finds the controller gone: no line, no reload.
    OnAdThread([&] { banner->OnAdLoaded().Raise(); });
    EXPECT_TRUE(LogTexts().empty());
}

TEST_F(AdControllerTest, WithoutAnAdServiceTheControllerWarnsOnceAndStaysQuiet) {
    // The reset is deliberately not followed by ProvideServices, so this controller starts with no
    // ad service to find.
    ResetWorld();
    GoogleAdMobController& controller = CreateController();
    StepFrames(1);
    EXPECT_EQ(log().CountLevel(engine::LogLevel::Warning), 1);
    controller.ShowRewardAds();
    controller.ShowInterstitialAd();
    controller.RequestBannerAd();
    // Runs past the five-second mark, so the delayed first requests also meet the missing service.
    // Together with the direct calls above they must not add a second warning.
    StepSeconds(6);
    EXPECT_EQ(log().CountLevel(engine::LogLevel::Warning), 1);
    EXPECT_EQ(ErrorCount(), 0);
}

TEST_F(AdControllerTest, TheFacadeTakesItsInstanceOnceAndNoOperationDoesAnything) {
    auto& first = world().CreateObject("Ads").AddComponent<AdsScript>();
    auto& secondObject = world().CreateObject("Ads (again)");
    auto& second = secondObject.AddComponent<AdsScript>();
    EXPECT_EQ(AdsScript::instance.Get(), &first);
    EXPECT_FALSE(secondObject.IsDestroyed()) << "a second facade does not remove itself";
    // Only the component that took the instance moves its object to the persistent scene; the
    // second one stays where it was created and goes away with that scene.
    EXPECT_EQ(first.Owner().GetScene(), &world().PersistentScene());
    EXPECT_NE(secondObject.GetScene(), &world().PersistentScene());

    // A running controller with ads in its fields gives the facade something to act on. Without
    // it, operations that did forward would go unnoticed.
    StartedController();
    store->SetInt(progress::kTotalCoins, 7);
    const auto before = store->ListEntries();
    const std::size_t interstitials = ads->Interstitials().size();
    const auto& operations = engine::TypeInfo::Of<AdsScript>().operations;
    // Pins the size of the operation table, so adding or removing an operation fails here and
    // draws attention to the loop below, which expects each one to have no effect.
    EXPECT_EQ(operations.size(), 13u);
    for (const engine::OperationInfo& op : operations) {
        // Each operation runs on both components with an empty argument list, so being the
        // instance makes no difference.
        op.invoke(second, {});
        op.invoke(first, {});
    }
    // Gives work deferred to a coming frame the chance to run before the checks, since an effect
    // could otherwise arrive too late to be seen.
    StepFrames(2);
    EXPECT_TRUE(LogTexts().empty());
    EXPECT_EQ(ads->Interstitials().size(), interstitials);
    for (const auto& ad : ads->Interstitials()) {
        EXPECT_EQ(ad->ShowCount(), 0);
    }
    for (const auto& ad : ads->RewardedAds()) {
        EXPECT_EQ(ad->ShowCount(), 0);
    }
    // The entry count catches a newly written key, and the total coins check catches a changed
    // balance under an existing one.
    EXPECT_EQ(store->ListEntries().size(), before.size());
    EXPECT_EQ(store->GetInt(progress::kTotalCoins), 7);
}

} // namespace
