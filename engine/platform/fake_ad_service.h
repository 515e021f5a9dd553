#pragma once
// The test double of the ad service: nothing happens by itself. It records what the game asks
// for (the options, the configuration, initialisations, every ad created with its loads, shows
// and destroys), and the test makes things happen: it completes the initialisation, sets ads
// loaded, raises their events (ad->OnAdLoaded().Raise() and the like) and completes rewarded-
// interstitial loads, on whichever thread it likes. The main-thread executor still drains at the
// start of every frame, as the service's does.

#include "engine/platform/ad_service.h"

#include <atomic>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

namespace engine {

// What a fake ad records; safe to read from any thread.
class FakeAdRecord {
public:
    void RecordLoad(const AdRequest& request);
    std::vector<AdRequest> Loads() const;
    int LoadCount() const;
    int ShowCount() const { return m_shows; }
    bool IsDestroyed() const { return m_destroyed; }

protected:
    std::atomic<int> m_shows{0};
    std::atomic<bool> m_destroyed{false};

private:
    mutable std::mutex m_mutex;
    std::vector<AdRequest> m_loads;
};

class FakeBannerView final : public BannerView, public FakeAdRecord {
public:
    FakeBannerView(std::string adUnitId, AdSize size, AdPosition position)
        : BannerView(std::move(adUnitId), size, position) {}
    void LoadAd(const AdRequest& request) override { RecordLoad(request); }
    void Destroy() override { m_destroyed = true; }
};

class FakeInterstitialAd final : public InterstitialAd, public FakeAdRecord {
public:
    explicit FakeInterstitialAd(std::string adUnitId) : InterstitialAd(std::move(adUnitId)) {}
    void LoadAd(const AdRequest& request) override { RecordLoad(request); }
    bool IsLoaded() const override { return m_loaded; }
    // Records the show; the test raises the opening and closed events it wants.
    void Show() override { ++m_shows; }
    void Destroy() override { m_destroyed = true; }
    void SetLoaded(bool loaded) { m_loaded = loaded; }

private:
    std::atomic<bool> m_loaded{false};
};

class FakeRewardedAd final : public RewardedAd, public FakeAdRecord {
public:
    explicit FakeRewardedAd(std::string adUnitId) : RewardedAd(std::move(adUnitId)) {}
    void LoadAd(const AdRequest& request) override { RecordLoad(request); }
    bool IsLoaded() const override { return m_loaded; }
    void Show() override { ++m_shows; }
    void SetLoaded(bool loaded) { m_loaded = loaded; }

private:
    std::atomic<bool> m_loaded{false};
};

class FakeRewardedInterstitialAd final : public RewardedInterstitialAd, public FakeAdRecord {
public:
    explicit FakeRewardedInterstitialAd(std::string adUnitId) : RewardedInterstitialAd(std::move(adUnitId)) {}
    void Show(RewardCallback onReward) override;
    // Calls the reward callback of the last show; false when it was never shown.
    bool GrantReward(const Reward& reward = Reward{"Reward", 1.0});

private:
    mutable std::mutex m_callbackMutex;
    RewardCallback m_onReward;
};

class FakeAdService final : public AdService {
public:
    struct RewardedInterstitialLoad {
        std::string adUnitId;
        AdRequest request;
        RewardedInterstitialLoadCallback callback;
    };

    std::optional<bool> IosPauseOnBackground() const;
    std::optional<RequestConfiguration> AppliedConfiguration() const;
    int InitializeCount() const;
    // Calls every completion passed to Initialize so far (on the calling thread); returns how
    // many. Each completion is called once.
    int CompleteInitialization(const InitializationStatus& status = {});

    // In creation order.
    std::vector<std::shared_ptr<FakeBannerView>> Banners() const;
    std::vector<std::shared_ptr<FakeInterstitialAd>> Interstitials() const;
    std::vector<std::shared_ptr<FakeRewardedAd>> RewardedAds() const;
    std::vector<RewardedInterstitialLoad> RewardedInterstitialLoads() const;
    // Completes load `index` with a new ad (returned) or with `error`; each load completes once
    // (a second completion returns nullptr and calls nothing).
    std::shared_ptr<FakeRewardedInterstitialAd> CompleteRewardedInterstitialLoad(std::size_t index);
    bool FailRewardedInterstitialLoad(std::size_t index, const AdError& error);

    // What the window shows: the test puts a full-screen ad on the screen (nothing: takes it off);
    // CloseShownAd takes it off and counts the close.
    void SetShowingAd(std::optional<ShownAd> shown);
    int CloseCount() const;
    std::optional<ShownAd> ShowingAd() const override;
    bool CloseShownAd() override;

    void SetIosAppPauseOnBackground(bool pause) override;
    void SetRequestConfiguration(const RequestConfiguration& configuration) override;
    void Initialize(InitCompletion completion) override;
    std::shared_ptr<BannerView> CreateBannerView(const std::string& adUnitId, AdSize size,
                                                 AdPosition position) override;
    std::shared_ptr<InterstitialAd> CreateInterstitialAd(const std::string& adUnitId) override;
    std::shared_ptr<RewardedAd> CreateRewardedAd(const std::string& adUnitId) override;
    void LoadRewardedInterstitialAd(const std::string& adUnitId, const AdRequest& request,
                                    RewardedInterstitialLoadCallback callback) override;

private:
    RewardedInterstitialLoadCallback TakeLoad(std::size_t index, std::string* adUnitId);

    mutable std::mutex m_mutex;
    std::optional<bool> m_pause;
    std::optional<RequestConfiguration> m_configuration;
    std::vector<InitCompletion> m_pendingInit;
    int m_initializeCount = 0;
    std::vector<std::shared_ptr<FakeBannerView>> m_banners;
    std::vector<std::shared_ptr<FakeInterstitialAd>> m_interstitials;
    std::vector<std::shared_ptr<FakeRewardedAd>> m_rewarded;
    std::vector<RewardedInterstitialLoad> m_rewardedInterstitialLoads;
    std::vector<bool> m_loadCompleted;
    std::optional<ShownAd> m_showing;
    int m_closes = 0;
};

} // namespace engine
