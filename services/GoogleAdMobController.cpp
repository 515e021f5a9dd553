/*
 * Carries ads from request to reward. Awake caches the services and ad unit ids, Start configures
 * and initialises the ad service, and its completion leads to the first banner, while a timer set
 * in OnEnable asks for the three full-screen formats. Banner, interstitial and rewarded requests
 * put a new ad in its slot, queue the attachment of its listeners and start the load; a rewarded
 * interstitial reaches its slot when its load callback arrives. Shows read the slots, closing a
 * full-screen ad starts the next request, and an earned reward ends in GrantReward.
 */
#include "services/GoogleAdMobController.h"

#include "engine/log/log.h"
#include "engine/platform/application.h"
#include "engine/platform/main_thread_dispatcher.h"
#include "engine/scene/world.h"
#include "engine/store/progress_store.h"
#include "progress/progress_keys.h"
#include "progress/scenes.h"

#include <utility>
#include <vector>

namespace {

// The ad service's name for the simulator among the test devices.
constexpr const char* kSimulatorDevice = "SIMULATOR";

// True when `listened` already names `current`: the weak reference compares by owner, so a
// freed ad whose address is reused never counts as the same one.
template <class T>
bool IsSameAd(const std::weak_ptr<T>& listened, const std::shared_ptr<T>& current) {
    // Two owners are the same when neither orders before the other. Two empty pointers would pass
    // that test as well, so the expired check keeps "nothing listened to yet" from matching an
    // empty slot.
    return !listened.owner_before(current) && !current.owner_before(listened) && !listened.expired();
}

} // namespace

// The ids registered as fields can be filled from outside the code, and Awake keeps such values.
// The operation names are looked up as strings, so renaming one here also means changing whoever
// calls it by name.
void GoogleAdMobController::Describe(engine::TypeBuilder<GoogleAdMobController>& t) {
    t.Field("bannerId", &GoogleAdMobController::bannerId);
    t.Field("interId", &GoogleAdMobController::interId);
    t.Field("rewardInterId", &GoogleAdMobController::rewardInterId);
    t.Field("rewardVideoId", &GoogleAdMobController::rewardVideoId);
    t.Operation("RequestBannerAd", &GoogleAdMobController::RequestBannerAd);
    t.Operation("DestroyBannerAd", &GoogleAdMobController::DestroyBannerAd);
    t.Operation("RequestAndLoadInterstitialAd", &GoogleAdMobController::RequestAndLoadInterstitialAd);
    t.Operation("ShowInterstitialAd", &GoogleAdMobController::ShowInterstitialAd);
    t.Operation("DestroyInterstitialAd", &GoogleAdMobController::DestroyInterstitialAd);
    t.Operation("RequestAndLoadRewardedAd", &GoogleAdMobController::RequestAndLoadRewardedAd);
    t.Operation("ShowRewardedAd", &GoogleAdMobController::ShowRewardedAd);
    t.Operation("RequestAndLoadRewardedInterstitialAd",
                &GoogleAdMobController::RequestAndLoadRewardedInterstitialAd);
    t.Operation("ShowRewardedInterstitialAd", &GoogleAdMobController::ShowRewardedInterstitialAd);
    t.Operation("ShowRewardAds", &GoogleAdMobController::ShowRewardAds);
    t.Operation("Restart", &GoogleAdMobController::Restart);
    // Registered so that the delayed call can name it; the scene has no reason to.
    t.Operation("RequestAfterWait", &GoogleAdMobController::RequestAfterWait);
}

// The returned callable shares ownership of the lifeline, so its mutex and flag outlive the
// controller. The raw `this` inside `fn` is used only after the flag is seen true. The lock is
// held for the whole of `fn`, which is what makes destruction wait; being recursive, it also lets
// a guarded callback set off another one on the same thread without deadlock.
template <class F>
auto GoogleAdMobController::Guarded(F fn) const {
    return [lifeline = m_lifeline, fn = std::move(fn)](auto&&... args) {
        std::lock_guard lock(lifeline->mutex);
        if (lifeline->alive) {
            fn(std::forward<decltype(args)>(args)...);
        }
    };
}

// ---- lifecycle ----

void GoogleAdMobController::Awake() {
    // World, log and self reference come first: Write needs the log, the lookups below need the
    // world, and a duplicate still logs and destroys its owner through them.
    m_world = &GetWorld();
    m_log = &Logger();
    m_self = engine::Ref<GoogleAdMobController>(*this);
    m_ads = m_world->Find<engine::AdService>();
    m_dispatcher = m_world->Find<engine::MainThreadDispatcher>();
    if (const auto* app = m_world->Find<engine::Application>()) {
        const engine::AdSettings& settings = app->GetSettings().ads;
        // The pairs hold addresses, so the assignment reaches the members themselves. An id that
        // is already set wins: with only `interId` filled in, the other three come from the
        // settings.
        for (auto [field, fallback] :
             {std::pair{&bannerId, &settings.bannerId}, std::pair{&interId, &settings.interId},
              std::pair{&rewardInterId, &settings.rewardInterId},
              std::pair{&rewardVideoId, &settings.rewardVideoId}}) {
            if (field->empty()) {
                *field = *fallback;
            }
        }
        m_testDeviceId = settings.testDeviceId;
        m_keyword = settings.keyword;
    }

    // A second controller meets a live `_instance` and removes its own scene object. The flag is
    // set before Destroy so that OnEnable, if it still runs for the duplicate, schedules no
    // requests.
    if (_instance && _instance.Get() != this) {
        m_removed = true;
        Write("Awake ");
        m_world->Destroy(Owner());
        return;
    }
    _instance = m_self;
    m_world->DontDestroyOnLoad(Owner());
    Write("Awake in");
    Write("Awake ");
}

void GoogleAdMobController::OnEnable() {
    if (m_removed) {
        return;
    }
    // Invoke finds the method by its registered name, so this string must match the one in
    // Describe. Each further OnEnable schedules another round of requests.
    Invoke("RequestAfterWait", kFirstRequestDelaySeconds);
    Write("enable");
}

void GoogleAdMobController::Start() {
    if (!HasServices()) {
        m_log->Warning(
            "GoogleAdMobController: no ad service or main-thread dispatcher was provided; ads stay off");
        return;
    }
    m_ads->SetIosAppPauseOnBackground(true);
    std::vector<std::string> testDevices{kSimulatorDevice, m_testDeviceId};
    engine::RequestConfiguration configuration =
        engine::RequestConfiguration::Builder()
            .SetTagForChildDirectedTreatment(engine::ChildDirectedTreatment::False)
            .SetTestDeviceIds(std::move(testDevices))
            .Build();
    // The configuration goes in before Initialize because completion leads straight to the banner
    // request, which should already run under it.
    m_ads->SetRequestConfiguration(configuration);
    m_ads->Initialize(
        Guarded([this](const engine::InitializationStatus& status) { HandleInitCompleteAction(status); }));
    m_log->Info(Owner().Name() + " Start");
}

void GoogleAdMobController::OnDestroy() {
    {
        // Waits for a callback that is running on the ad thread; later ones find it dead.
        std::lock_guard lock(m_lifeline->mutex);
        m_lifeline->alive = false;
    }
    // A duplicate being destroyed is not the shared instance, so it must leave the survivor's
    // reference alone.
    if (_instance.Get() == this) {
        _instance.Reset();
    }
}

void GoogleAdMobController::HandleInitCompleteAction(const engine::InitializationStatus&) {
    // The weak self reference is checked again when the action runs, since the controller may be
    // destroyed between queuing and execution. The status is not read: the banner is requested
    // whatever it reports.
    m_ads->ExecuteInUpdate([self = m_self] {
        if (GoogleAdMobController* controller = self.Get()) {
            controller->RequestBannerAd();
        }
    });
}

void GoogleAdMobController::RequestAfterWait() {
    RequestAndLoadRewardedInterstitialAd();
    RequestAndLoadRewardedAd();
    RequestAndLoadInterstitialAd();
}

engine::AdRequest GoogleAdMobController::CreateAdRequest() const {
    return engine::AdRequest::Builder().AddKeyword(m_keyword).Build();
}

void GoogleAdMobController::Write(const char* line) const {
    m_log->Info(line);
}

// The action carries no ad, only which attach method to run, and that method reads the slot at run
// time. If A is replaced by B before the frame comes, both queued actions see B: the first
// attaches, the second stops at IsSameAd, and A gets no listeners.
void GoogleAdMobController::QueueAttach(void (GoogleAdMobController::*attach)()) {
    m_dispatcher->Enqueue([self = m_self, attach] {
        if (GoogleAdMobController* controller = self.Get()) {
            (controller->*attach)();
        }
    });
}

// ---- loading ----
//
// A replaced banner or interstitial is swapped out first and then destroyed: a reload on the ad
// thread and one on the main thread may run at once, and each old ad must be destroyed exactly
// once, by whoever swapped it out.

void GoogleAdMobController::RequestBannerAd() {
    if (!HasServices()) {
        return;
    }
    std::shared_ptr<engine::BannerView> banner =
        m_ads->CreateBannerView(bannerId, engine::AdSize::SmartBanner(), engine::AdPosition::Top);
    // Exchange installs the new banner and returns the previous one in a single step. With X in
    // the slot and two reloads bringing Y and Z, one gets X back and the other gets Y, so neither
    // is destroyed twice and Z stays.
    if (std::shared_ptr<engine::BannerView> old = bannerView.Exchange(banner)) {
        old->Destroy();
    }
    QueueAttach(&GoogleAdMobController::AttachBannerListeners);
    banner->LoadAd(CreateAdRequest());
}

void GoogleAdMobController::DestroyBannerAd() {
    if (std::shared_ptr<engine::BannerView> banner = bannerView.Load()) {
        banner->Destroy();
    }
}

void GoogleAdMobController::RequestAndLoadInterstitialAd() {
    if (!HasServices()) {
        return;
    }
    std::shared_ptr<engine::InterstitialAd> ad = m_ads->CreateInterstitialAd(interId);
    if (std::shared_ptr<engine::InterstitialAd> old = interstitialAd.Exchange(ad)) {
        old->Destroy();
    }
    QueueAttach(&GoogleAdMobController::AttachInterstitialListeners);
    ad->LoadAd(CreateAdRequest());
}

void GoogleAdMobController::DestroyInterstitialAd() {
    if (std::shared_ptr<engine::InterstitialAd> ad = interstitialAd.Load()) {
        ad->Destroy();
    }
}

void GoogleAdMobController::RequestAndLoadRewardedAd() {
    if (!HasServices()) {
        return;
    }
    // The previous rewarded ad is dropped, not destroyed: the service has no destroy for it.
    std::shared_ptr<engine::RewardedAd> ad = m_ads->CreateRewardedAd(rewardVideoId);
    rewardedAd.Store(ad);
    QueueAttach(&GoogleAdMobController::AttachRewardedListeners);
    ad->LoadAd(CreateAdRequest());
}

void GoogleAdMobController::RequestAndLoadRewardedInterstitialAd() {
    if (!HasServices()) {
        return;
    }
    // No ad object exists until the load ends, so the slot keeps its previous content meanwhile
    // and a show in that time uses the earlier ad.
    m_ads->LoadRewardedInterstitialAd(
        rewardInterId, CreateAdRequest(),
        Guarded([this](std::shared_ptr<engine::RewardedInterstitialAd> ad, const engine::AdError* error) {
            rIadLoadCallback(std::move(ad), error);
        }));
}

void GoogleAdMobController::rIadLoadCallback(std::shared_ptr<engine::RewardedInterstitialAd> ad,
                                             const engine::AdError*) {
    // Read before the move on the next line, which leaves `ad` empty. A failed load stores null,
    // so the next ShowRewardedInterstitialAd requests again and ShowRewardAds falls through to the
    // rewarded ad.
    const bool loaded = ad != nullptr;
    rewardedInterstitialAd.Store(std::move(ad));
    if (loaded) {
        QueueAttach(&GoogleAdMobController::AttachRewardedInterstitialListeners);
    }
}

// ---- showing ----

void GoogleAdMobController::ShowInterstitialAd() {
    // The local shared pointer keeps the ad alive through Show even if a reload on the ad thread
    // swaps the slot. When no loaded ad is found, this call shows nothing and starts a load for a
    // later one.
    std::shared_ptr<engine::InterstitialAd> ad = interstitialAd.Load();
    if (ad && ad->IsLoaded()) {
        ad->Show();
        return;
    }
    RequestAndLoadInterstitialAd();
}

void GoogleAdMobController::ShowRewardedAd() {
    if (std::shared_ptr<engine::RewardedAd> ad = rewardedAd.Load()) {
        ad->Show(); // loaded or not: the service decides what showing an unfinished load does
        return;
    }
    RequestAndLoadRewardedAd();
}

void GoogleAdMobController::ShowRewardedInterstitialAd() {
    std::shared_ptr<engine::RewardedInterstitialAd> ad = rewardedInterstitialAd.Load();
    if (!ad) {
        RequestAndLoadRewardedInterstitialAd();
        return;
    }
    // The reward callback is passed with the show here, whereas a rewarded ad reports its reward
    // through a listener attached beforehand.
    ad->Show(RewardCallback());
}

// Only the interstitial is asked whether it has loaded. A rewarded ad in its slot ends the chain
// even while still loading, so the interstitial gets its turn only when both reward slots are
// empty.
void GoogleAdMobController::ShowRewardAds() {
    if (std::shared_ptr<engine::RewardedInterstitialAd> ad = rewardedInterstitialAd.Load()) {
        ad->Show(RewardCallback());
    } else if (std::shared_ptr<engine::RewardedAd> rewarded = rewardedAd.Load()) {
        rewarded->Show();
    } else if (std::shared_ptr<engine::InterstitialAd> inter = interstitialAd.Load();
               inter && inter->IsLoaded()) {
        inter->Show();
    }
}

void GoogleAdMobController::Restart() {
    m_world->Scenes().LoadScene(scenes::kStartBuildIndex);
}

void GoogleAdMobController::RequestBannerOnInstance() {
    if (GoogleAdMobController* controller = _instance.Get()) {
        controller->RequestBannerAd();
    }
}

// ---- rewards ----

engine::RewardedInterstitialAd::RewardCallback GoogleAdMobController::RewardCallback() const {
    // The guard covers just the hand-off on the ad thread. The queued grant captures the world and
    // not the controller, so a reward already handed over is still paid if the controller is
    // destroyed before it runs.
    return Guarded([this](const engine::Reward&) {
        engine::World* world = m_world;
        m_ads->ExecuteInUpdate([world] { GrantReward(*world); });
    });
}

void GoogleAdMobController::GrantReward(engine::World& world) {
    auto* store = world.Find<engine::ProgressStore>();
    if (!store) {
        world.Logger().Error("GoogleAdMobController: no progress store; an ad reward of {} is lost", kReward);
        return;
    }
    // Both balances rise by the same fixed amount, whatever the ad service's reward says: 120 and
    // 900 become 170 and 950.
    progress::AddCoinsSaturating(*store, progress::kCoins, kReward);
    progress::AddCoinsSaturating(*store, progress::kTotalCoins, kReward);
}

// ---- listeners ----
//
// Each writes its line on the thread the event comes on; the closed and dismissed ones reload
// there too. None compares the sender with the current field: a late event of a replaced ad
// still writes its line and starts its reload.

void GoogleAdMobController::AttachBannerListeners() {
    std::shared_ptr<engine::BannerView> ad = bannerView.Load();
    if (!ad || IsSameAd(m_listenedBanner, ad)) {
        return;
    }
    // Recorded as a weak reference, so remembering the banner does not keep a replaced one alive.
    // The three other attach methods follow the same pattern.
    m_listenedBanner = ad;
    ad->OnAdLoaded() += Guarded([this] { Write("on AdLoad"); });
    ad->OnAdFailedToLoad() += Guarded([this](const engine::AdError&) { Write("on failed load"); });
    ad->OnAdOpening() += Guarded([this] { Write("on Opens"); });
    ad->OnAdClosed() += Guarded([this] { Write("on Closed"); });
}

void GoogleAdMobController::AttachInterstitialListeners() {
    std::shared_ptr<engine::InterstitialAd> ad = interstitialAd.Load();
    if (!ad || IsSameAd(m_listenedInterstitial, ad)) {
        return;
    }
    m_listenedInterstitial = ad;
    ad->OnAdLoaded() += Guarded([this] { Write(" AdLoaded"); });
    ad->OnAdFailedToLoad() += Guarded([this](const engine::AdError&) { Write(" onAdFailedToLoad"); });
    ad->OnAdOpening() += Guarded([this] { Write(" adOpens"); });
    // Runs on the ad thread with the lifeline lock held. If the closed ad is still in the slot,
    // the reload swaps it out and destroys it.
    ad->OnAdClosed() += Guarded([this] {
        Write(" adClosed");
        RequestAndLoadInterstitialAd();
    });
}

void GoogleAdMobController::AttachRewardedListeners() {
    std::shared_ptr<engine::RewardedAd> ad = rewardedAd.Load();
    if (!ad || IsSameAd(m_listenedRewarded, ad)) {
        return;
    }
    m_listenedRewarded = ad;
    ad->OnAdLoaded() += Guarded([this] { Write("R ad Loaded"); });
    ad->OnAdFailedToLoad() += Guarded([this](const engine::AdError&) { Write("R ad failed Loaded"); });
    ad->OnAdOpening() += Guarded([this] { Write("R ad opened"); });
    ad->OnAdFailedToShow() += Guarded([this](const engine::AdError&) { Write("R ad failed to show"); });
    ad->OnAdClosed() += Guarded([this] {
        Write("R closed");
        RequestAndLoadRewardedAd();
    });
    // The grant hangs on this event and not on closing, so an ad closed early without it pays
    // nothing. Attaching this listener twice to one ad would pay 100 instead of 50, which the
    // IsSameAd check above prevents.
    ad->OnUserEarnedReward() += Guarded([this](const engine::Reward&) {
        engine::World* world = m_world;
        m_ads->ExecuteInUpdate([world] { GrantReward(*world); });
        Write("User Earn  Reward");
    });
}

void GoogleAdMobController::AttachRewardedInterstitialListeners() {
    std::shared_ptr<engine::RewardedInterstitialAd> ad = rewardedInterstitialAd.Load();
    if (!ad || IsSameAd(m_listenedRewardedInterstitial, ad)) {
        return;
    }
    m_listenedRewardedInterstitial = ad;
    // No reward listener is added for this format, because RewardCallback already travels with
    // Show; a second path would pay the same reward again.
    ad->OnAdFailedToPresentFullScreenContent() +=
        Guarded([this](const engine::AdError&) { Write("Ad Failed to Load"); });
    ad->OnAdDidPresentFullScreenContent() += Guarded([this] { Write("Ad did to Load"); });
    // The dismissed ad stays in the slot until rIadLoadCallback stores the result of this new
    // load.
    ad->OnAdDidDismissFullScreenContent() += Guarded([this] {
        Write("Ad Dismiss to Load");
        RequestAndLoadRewardedInterstitialAd();
    });
}
