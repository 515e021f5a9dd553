#pragma once
// The mobile ad service: banner, interstitial, rewarded and rewarded-interstitial ads, the
// request configuration, initialisation, and the service's own main-thread executor.
//
// Threads. The service may raise every event and call every callback (initialisation, the
// rewarded interstitial's load and reward) on a thread of its own. Listeners must not touch the
// world there: hand the work to the main thread through ExecuteInUpdate (or the main-thread
// dispatcher). Listeners may be added from any thread, and every operation below may be called
// from any thread (a closed listener that reloads does so on the callback thread).
//
// Ad objects are shared: whoever holds one keeps it alive, so a field swapped on one thread
// never frees the ad that another thread is reading. The service keeps an ad alive itself while
// a load or a show of it is under way, so its events still come after the game dropped it.
//
// Section index: plain types; AdEvent; the four ad formats; AdService.

#include "engine/platform/internal/action_queue.h"
#include "engine/scene/service.h"

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace engine {

// ---- plain types ----

enum class AdFormat { Banner, Interstitial, Rewarded, RewardedInterstitial };

struct AdError {
    int code = 0; // 3 is "no fill", as the phone's service numbers it
    std::string message;
    std::string domain = "engine.ads";
};

struct Reward {
    std::string type;
    double amount = 0.0;
};

struct AdapterStatus {
    bool ready = false;
    std::string description;
    int latencyMillis = 0;
};

// What initialisation found, by adapter name.
struct InitializationStatus {
    std::map<std::string, AdapterStatus> adapters;
};

enum class ChildDirectedTreatment { Unspecified, False, True };

struct RequestConfiguration {
    ChildDirectedTreatment tagForChildDirectedTreatment = ChildDirectedTreatment::Unspecified;
    std::vector<std::string> testDeviceIds;

    class Builder;
};

class RequestConfiguration::Builder {
public:
    Builder& SetTagForChildDirectedTreatment(ChildDirectedTreatment tag) {
        m_config.tagForChildDirectedTreatment = tag;
        return *this;
    }
    Builder& SetTestDeviceIds(std::vector<std::string> ids) {
        m_config.testDeviceIds = std::move(ids);
        return *this;
    }
    RequestConfiguration Build() const { return m_config; }

private:
    RequestConfiguration m_config;
};

class AdRequest {
public:
    class Builder {
    public:
        Builder& AddKeyword(std::string keyword) {
            m_keywords.push_back(std::move(keyword));
            return *this;
        }
        AdRequest Build() const { return AdRequest(m_keywords); }

    private:
        std::vector<std::string> m_keywords;
    };

    AdRequest() = default;
    const std::vector<std::string>& Keywords() const { return m_keywords; }

private:
    explicit AdRequest(std::vector<std::string> keywords) : m_keywords(std::move(keywords)) {}
    std::vector<std::string> m_keywords;
};

// Density-independent pixels; the smart banner spans the screen's width at a height that suits it.
struct AdSize {
    int width = 320;
    int height = 50;
    bool fullWidth = false;

    static AdSize Banner() { return {320, 50, false}; }
    static AdSize MediumRectangle() { return {300, 250, false}; }
    static AdSize Leaderboard() { return {728, 90, false}; }
    static AdSize SmartBanner() { return {0, 50, true}; }
    bool operator==(const AdSize&) const = default;
};

enum class AdPosition { Top, Bottom, TopLeft, TopRight, BottomLeft, BottomRight, Center };

// ---- AdEvent ----

// A list of listeners, safe to add to and raise from any thread. Raising calls the listeners
// added before it, in the order added, outside the lock (a listener may add listeners).
template <class... Args>
class AdEvent {
public:
    using Listener = std::function<void(Args...)>;

    void Add(Listener listener) {
        std::lock_guard lock(m_mutex);
        m_listeners.push_back(std::move(listener));
    }
    AdEvent& operator+=(Listener listener) {
        Add(std::move(listener));
        return *this;
    }
    void Raise(Args... args) const {
        std::vector<Listener> listeners;
        {
            std::lock_guard lock(m_mutex);
            listeners = m_listeners;
        }
        for (const Listener& listener : listeners) {
            listener(args...);
        }
    }
    std::size_t ListenerCount() const {
        std::lock_guard lock(m_mutex);
        return m_listeners.size();
    }

private:
    mutable std::mutex m_mutex;
    std::vector<Listener> m_listeners;
};

// ---- the four ad formats ----

// Shown by the service between a successful load and Destroy; the game never shows or hides it.
class BannerView {
public:
    virtual ~BannerView() = default;
    virtual void LoadAd(const AdRequest& request) = 0;
    virtual void Destroy() = 0;

    const std::string& AdUnitId() const { return m_adUnitId; }
    AdSize Size() const { return m_size; }
    AdPosition Position() const { return m_position; }

    AdEvent<>& OnAdLoaded() { return m_loaded; }
    AdEvent<const AdError&>& OnAdFailedToLoad() { return m_failedToLoad; }
    AdEvent<>& OnAdOpening() { return m_opening; }
    AdEvent<>& OnAdClosed() { return m_closed; }

protected:
    BannerView(std::string adUnitId, AdSize size, AdPosition position)
        : m_adUnitId(std::move(adUnitId)), m_size(size), m_position(position) {}

private:
    std::string m_adUnitId;
    AdSize m_size;
    AdPosition m_position;
    AdEvent<> m_loaded;
    AdEvent<const AdError&> m_failedToLoad;
    AdEvent<> m_opening;
    AdEvent<> m_closed;
};

class InterstitialAd {
public:
    virtual ~InterstitialAd() = default;
    virtual void LoadAd(const AdRequest& request) = 0;
    // True once loaded and until shown.
    virtual bool IsLoaded() const = 0;
    // Shows a loaded ad; an ad that is not loaded shows nothing.
    virtual void Show() = 0;
    virtual void Destroy() = 0;

    const std::string& AdUnitId() const { return m_adUnitId; }

    AdEvent<>& OnAdLoaded() { return m_loaded; }
    AdEvent<const AdError&>& OnAdFailedToLoad() { return m_failedToLoad; }
    AdEvent<>& OnAdOpening() { return m_opening; }
    AdEvent<>& OnAdClosed() { return m_closed; }

protected:
    explicit InterstitialAd(std::string adUnitId) : m_adUnitId(std::move(adUnitId)) {}

private:
    std::string m_adUnitId;
    AdEvent<> m_loaded;
    AdEvent<const AdError&> m_failedToLoad;
    AdEvent<> m_opening;
    AdEvent<> m_closed;
};

class RewardedAd {
public:
    virtual ~RewardedAd() = default;
    virtual void LoadAd(const AdRequest& request) = 0;
    virtual bool IsLoaded() const = 0;
    // An ad that is not loaded raises OnAdFailedToShow.
    virtual void Show() = 0;

    const std::string& AdUnitId() const { return m_adUnitId; }

    AdEvent<>& OnAdLoaded() { return m_loaded; }
    AdEvent<const AdError&>& OnAdFailedToLoad() { return m_failedToLoad; }
    AdEvent<>& OnAdOpening() { return m_opening; }
    AdEvent<const AdError&>& OnAdFailedToShow() { return m_failedToShow; }
    AdEvent<>& OnAdClosed() { return m_closed; }
    AdEvent<const Reward&>& OnUserEarnedReward() { return m_earnedReward; }

protected:
    explicit RewardedAd(std::string adUnitId) : m_adUnitId(std::move(adUnitId)) {}

private:
    std::string m_adUnitId;
    AdEvent<> m_loaded;
    AdEvent<const AdError&> m_failedToLoad;
    AdEvent<> m_opening;
    AdEvent<const AdError&> m_failedToShow;
    AdEvent<> m_closed;
    AdEvent<const Reward&> m_earnedReward;
};

// Comes into being loaded, from AdService::LoadRewardedInterstitialAd.
class RewardedInterstitialAd {
public:
    using RewardCallback = std::function<void(const Reward&)>;

    virtual ~RewardedInterstitialAd() = default;
    // `onReward` is called (on the service's thread) when the user has earned the reward. A
    // second show of the same ad raises OnAdFailedToPresentFullScreenContent.
    virtual void Show(RewardCallback onReward) = 0;

    const std::string& AdUnitId() const { return m_adUnitId; }

    AdEvent<const AdError&>& OnAdFailedToPresentFullScreenContent() { return m_failedToPresent; }
    AdEvent<>& OnAdDidPresentFullScreenContent() { return m_didPresent; }
    AdEvent<>& OnAdDidDismissFullScreenContent() { return m_didDismiss; }

protected:
    explicit RewardedInterstitialAd(std::string adUnitId) : m_adUnitId(std::move(adUnitId)) {}

private:
    std::string m_adUnitId;
    AdEvent<const AdError&> m_failedToPresent;
    AdEvent<> m_didPresent;
    AdEvent<> m_didDismiss;
};

// ---- AdService ----

class AdService : public Service {
public:
    // What is on the screen, for the window's overlays. A service whose ads the system draws
    // itself (the phone's) shows nothing here.
    struct ShownAd {
        AdFormat format = AdFormat::Interstitial;
        std::string adUnitId;
    };
    struct BannerInfo {
        std::string adUnitId;
        AdSize size;
        AdPosition position = AdPosition::Top;
    };

    using Action = std::function<void()>;
    using InitCompletion = std::function<void(const InitializationStatus&)>;
    // `ad` on success, else nullptr and `error`.
    using RewardedInterstitialLoadCallback =
        std::function<void(std::shared_ptr<RewardedInterstitialAd> ad, const AdError* error)>;

    virtual void SetIosAppPauseOnBackground(bool pause) = 0;
    virtual void SetRequestConfiguration(const RequestConfiguration& configuration) = 0;
    // `completion` runs (possibly on another thread) once the service is ready.
    virtual void Initialize(InitCompletion completion) = 0;

    virtual std::shared_ptr<BannerView> CreateBannerView(const std::string& adUnitId, AdSize size,
                                                         AdPosition position) = 0;
    virtual std::shared_ptr<InterstitialAd> CreateInterstitialAd(const std::string& adUnitId) = 0;
    virtual std::shared_ptr<RewardedAd> CreateRewardedAd(const std::string& adUnitId) = 0;
    virtual void LoadRewardedInterstitialAd(const std::string& adUnitId, const AdRequest& request,
                                            RewardedInterstitialLoadCallback callback) = 0;

    // The full-screen ad on screen, if any.
    virtual std::optional<ShownAd> ShowingAd() const { return std::nullopt; }
    // Closes the ad on screen (the overlay's close button); false when none shows.
    virtual bool CloseShownAd() { return false; }
    // Banners that have loaded and are not destroyed, in creation order.
    virtual std::vector<BannerInfo> VisibleBanners() const { return {}; }
    // Callbacks still to be raised on the service's own threads (0 for a service without any), so that
    // a deterministic run can wait for them at the frame that asked.
    virtual std::size_t PendingWork() const { return 0; }
    // Where the build has no worker threads (the browser), runs the service's due work on the calling
    // (main) thread and returns how much ran; elsewhere it does nothing.
    virtual std::size_t RunDueWork() { return 0; }

    // The service's main-thread executor: any thread hands it an action, which runs on the main
    // thread at the start of the next frame. An exception in one is logged as an error.
    void ExecuteInUpdate(Action action) { m_executor.Post(std::move(action)); }
    std::size_t PendingMainThreadActions() const { return m_executor.PendingCount(); }

    FrameSlot Slot() const override {
        return {"ad service", FramePhase::Input | FramePhase::End, frame_rank::kAds};
    }
    void OnFrameBegin(World& world) override;
    void OnWorldShutdown(World& world) override;

private:
    internal::ActionQueue m_executor;
};

} // namespace engine
