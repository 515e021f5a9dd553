#pragma once
// Names kept as the game has always had them.
//
// The ad controller: the one component that talks to the ad service. It sets the service up
// before its first frame, keeps one ad of each format, loads them, shows them when another part
// of the game asks, loads a fresh full-screen ad after one closes, and grants ad rewards into the
// progress store. It survives scene loads; other subsystems reach it only through `_instance`,
// and a call made while no live controller exists does nothing.
//
// Threads. The ad service raises its events and callbacks on a thread of its own. There the
// controller only writes its log lines and, from the closed and dismissed listeners, starts the
// reloads; everything that touches the world or the progress store (listener attachment, the
// banner request after initialisation, reward grants) is handed to the main thread through the
// main-thread dispatcher or the ad service's executor. Each ad field is one shared reference
// swapped whole, so a show on the main thread sees the old or the new ad, never a torn or freed
// one. Callbacks that arrive after the controller is destroyed do nothing.
//
// Services it uses, looked up when it is created: AdService and MainThreadDispatcher (without
// either, as in tools and tests that run without ads, the controller logs a warning once and its
// operations do nothing), Application (the ad unit ids, test device id and keyword from the
// settings), ProgressStore (reward grants).

#include "engine/base/ref.h"
#include "engine/platform/ad_service.h"
#include "engine/platform/shared_slot.h"
#include "engine/scene/component.h"
#include "engine/scene/type_info.h"

#include <memory>
#include <mutex>
#include <string>

namespace engine {
class Log;
class MainThreadDispatcher;
class World;
} // namespace engine

class GoogleAdMobController : public engine::Component {
public:
    static constexpr const char* kTypeName = "GoogleAdMobController";
    static void Describe(engine::TypeBuilder<GoogleAdMobController>& t);

    // What one earned reward adds to "Coins" (and, so that it can be spent, to "TotalCoins").
    static constexpr int kReward = 50;
    // Game-clock seconds from activation to the first request of the full-screen formats.
    static constexpr float kFirstRequestDelaySeconds = 5.0f;

    engine::SharedSlot<engine::BannerView> bannerView;
    engine::SharedSlot<engine::InterstitialAd> interstitialAd;
    engine::SharedSlot<engine::RewardedAd> rewardedAd;
    // Filled only by the load callback; a failed load empties it.
    engine::SharedSlot<engine::RewardedInterstitialAd> rewardedInterstitialAd;
    // Ad unit ids; an empty one takes the settings' value when the controller is created.
    std::string bannerId;
    std::string interId;
    std::string rewardInterId;
    std::string rewardVideoId;

    static inline engine::Ref<GoogleAdMobController> _instance;

    void Awake() override;
    void OnEnable() override;
    void Start() override;
    void OnDestroy() override;

    // Any thread unless noted (the closed listeners call the Request ones on the ad thread).
    void RequestBannerAd();
    void DestroyBannerAd();
    void RequestAndLoadInterstitialAd();
    void ShowInterstitialAd();
    void DestroyInterstitialAd();
    void RequestAndLoadRewardedAd();
    void ShowRewardedAd();
    void RequestAndLoadRewardedInterstitialAd();
    void ShowRewardedInterstitialAd();
    // The fallback chain: rewarded interstitial, else rewarded ad, else a loaded interstitial,
    // else nothing (nothing is requested either).
    void ShowRewardAds();
    // Main thread: switches to the scene at build index 0; the controller survives it.
    void Restart();

    // Calls `RequestBannerAd` on the live shared instance, if there is one (main thread).
    static void RequestBannerOnInstance();

    // Main thread: adds one reward to "Coins" and "TotalCoins", saturating. What the executor
    // runs after the ad service reports an earned reward.
    static void GrantReward(engine::World& world);

private:
    // Held by every listener and callback handed to the ad service: they run only while the
    // controller lives, and its destruction waits for one that is running.
    struct Lifeline {
        std::recursive_mutex mutex;
        bool alive = true;
    };

    void RequestAfterWait();
    void HandleInitCompleteAction(const engine::InitializationStatus& initstatus);
    engine::AdRequest CreateAdRequest() const;
    void rIadLoadCallback(std::shared_ptr<engine::RewardedInterstitialAd> ad, const engine::AdError* error);

    // Main thread: attaches the listeners of a format to the ad its field holds now, once per ad.
    void AttachBannerListeners();
    void AttachInterstitialListeners();
    void AttachRewardedListeners();
    void AttachRewardedInterstitialListeners();

    // Wraps `fn` so that it runs only while the controller lives.
    template <class F>
    auto Guarded(F fn) const;
    // Hands `attach` (a member function) to the dispatcher, to run on a coming frame.
    void QueueAttach(void (GoogleAdMobController::*attach)());
    engine::RewardedInterstitialAd::RewardCallback RewardCallback() const;
    void Write(const char* line) const;
    bool HasServices() const { return m_ads && m_dispatcher; }

    std::shared_ptr<Lifeline> m_lifeline = std::make_shared<Lifeline>();
    engine::Ref<GoogleAdMobController> m_self; // copied on other threads, read on the main one
    engine::World* m_world = nullptr;
    engine::Log* m_log = nullptr;
    engine::AdService* m_ads = nullptr;
    engine::MainThreadDispatcher* m_dispatcher = nullptr;
    std::string m_testDeviceId;
    std::string m_keyword;
    bool m_removed = false; // a duplicate that removed itself in Awake
    // The ads that got their listeners (main thread): an ad gets them once, however many attach
    // actions were queued for its field, so one earned reward is never granted twice.
    std::weak_ptr<engine::BannerView> m_listenedBanner;
    std::weak_ptr<engine::InterstitialAd> m_listenedInterstitial;
    std::weak_ptr<engine::RewardedAd> m_listenedRewarded;
    std::weak_ptr<engine::RewardedInterstitialAd> m_listenedRewardedInterstitial;
};
