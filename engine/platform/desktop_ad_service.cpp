/*
 * Plays an ad network in process: loads, shows and closes become timed tasks on one worker, and
 * those tasks raise the ads' events. The service owns a core holding the worker, the mode and the
 * one ad on screen; each ad keeps a weak pointer to it and locks that pointer for every call. A
 * load marks its ad ready, Show uses that readiness up and claims the screen, and closing frees
 * the screen and posts the final events. Listeners are called from tasks without the core's mutex
 * held, so they may call back into the service.
 */
#include "engine/platform/desktop_ad_service.h"

#include "engine/log/log.h"
#include "engine/platform/internal/timed_worker.h"

#include <array>
#include <atomic>
#include <mutex>

namespace engine {

namespace internal {

// What the service and its ads share. Ads hold it weakly: an ad kept after the service is gone
// does nothing. Only the service holds it strongly, and it joins the worker before letting go,
// so the core is never freed on the worker thread.
class DesktopAdCore {
public:
    // The handler keeps a reference to the log, so the log must outlive the worker.
    DesktopAdCore(Log& log, DesktopAdOptions adOptions)
        : options(adOptions), demo(adOptions.ads == DesktopAds::Demo),
          worker([&log](const char* what) { log.Error("ad service: a listener threw: {}", what); }) {}
    // The mutex, the shown ad and the lists are declared after the worker and so are destroyed
    // before it. Stopping here keeps a running task from touching them once they are gone.
    ~DesktopAdCore() { worker.Stop(); }

    const DesktopAdOptions options;
    // Starts from the options and is then changed by SetAds; options.ads is not read again.
    // Atomic, because tasks read it without the mutex.
    std::atomic<bool> demo; // DesktopAds::Demo, else None
    TimedWorker worker;

    bool NoFill(AdFormat format) const { return noFill[static_cast<std::size_t>(format)].load(); }
    void SetNoFill(AdFormat format, bool value) { noFill[static_cast<std::size_t>(format)].store(value); }

    // Puts an ad on screen and raises `open` on the worker; `close` runs there when it closes.
    // False when another ad is on screen.
    bool BeginShow(AdFormat format, const std::string& adUnitId, std::function<void()> open,
                   std::function<void()> close) {
        std::lock_guard lock(mutex);
        // The mode is read under the mutex, which SetAds relies on when it switches to None.
        if (showing || !demo) {
            return false;
        }
        // The serial ties a timer to its own ad. With autoCloseSeconds at 5, ad 1 is closed by
        // hand at 2 s and ad 2 opens at 3 s; the timer due at 5 s carries serial 1, finds serial 2
        // and does nothing. Without it, ad 2 would close after 2 s instead of 5.
        std::uint64_t serial = nextSerial++;
        showing = Showing{DesktopAdService::ShownAd{format, adUnitId}, std::move(close), serial};
        worker.Post(0.0, std::move(open));
        if (options.autoCloseSeconds > 0.0) {
            // A plain this is enough, since the core's destructor stops the worker before its
            // members go.
            worker.Post(options.autoCloseSeconds, [this, serial] { Close(serial); });
        }
        return true;
    }

    // Closes the ad on screen (only the one of `serial`, when given).
    bool Close(std::optional<std::uint64_t> serial = std::nullopt) {
        std::lock_guard lock(mutex);
        if (!showing || (serial && *serial != showing->serial)) {
            return false;
        }
        // The callback is moved out before the reset, which would destroy it. The screen is free
        // as soon as this returns, so another ad can be shown before the closed event has been
        // raised.
        worker.Post(0.0, std::move(showing->close));
        showing.reset();
        return true;
    }

    struct Showing {
        DesktopAdService::ShownAd info;
        std::function<void()> close;
        std::uint64_t serial = 0;
    };

    // Guards the shown ad, the serial counter, the banner list, the configuration and the pause
    // setting. It is not recursive: code that holds it must not call BeginShow or Close.
    mutable std::mutex mutex;
    // Empty while no full-screen ad is up; being a single slot, it is what limits the screen to
    // one ad.
    std::optional<Showing> showing;
    std::uint64_t nextSerial = 1;
    // Weak, so that listing a banner does not keep it alive; VisibleBanners drops the expired
    // entries.
    std::vector<std::weak_ptr<BannerView>> banners;
    std::optional<RequestConfiguration> configuration;
    std::optional<bool> pauseOnBackground;

private:
    // Indexed by the value of AdFormat, so each format's value must stay below 4. Atomic, as the
    // game sets the flags while tasks read them.
    std::array<std::atomic<bool>, 4> noFill{};
};

} // namespace internal

namespace {

using internal::DesktopAdCore;

AdError NoFillError() {
    return AdError{3, "No fill.", "engine.ads"};
}

AdError NoNetworkError() {
    return AdError{kNoAdNetworkCode, kNoAdNetwork, "engine.ads"};
}

// Where a banner, interstitial or rewarded ad is with its loads. Each load bumps the generation, so a
// load that finishes after a newer one began, or after Destroy, does nothing.
struct LoadState {
    std::atomic<bool> destroyed{false};
    std::atomic<bool> loaded{false};
    std::atomic<std::uint64_t> generation{0};

    // Both flags are checked because a load finishing just as Destroy runs can still set loaded
    // afterwards.
    bool IsLoaded() const { return loaded && !destroyed; }
};

// Starts a load of `ad` (which owns `state`): after the set delay the worker raises the ad's loaded
// event, or its no-fill error when the format is set to fail.
template <class Ad>
void PostLoad(const std::weak_ptr<DesktopAdCore>& weakCore, std::shared_ptr<Ad> ad, LoadState& state,
              AdFormat format) {
    auto core = weakCore.lock();
    if (!core || state.destroyed) {
        return;
    }
    const std::uint64_t generation = ++state.generation;
    // A reload withdraws the ad at once: until the new load succeeds it is not ready, even if the
    // previous one was.
    state.loaded = false;
    // The task holds the ad by shared pointer, which also keeps the referenced state alive, since
    // the state is a member of the ad.
    core->worker.Post(core->options.loadDelaySeconds, [weakCore, ad, &state, format, generation] {
        auto c = weakCore.lock();
        // Two loads in quick succession take generations 1 and 2. When the first task runs it
        // compares 1 with 2 and leaves, so only the second raises an event.
        if (!c || state.destroyed || generation != state.generation) {
            return;
        }
        // The mode counts when the load finishes, not when it starts: switching to None during the
        // delay fails the load. This test comes before the no-fill flag, so None reports the
        // network error even for a format set to fail.
        if (!c->demo) {
            ad->OnAdFailedToLoad().Raise(NoNetworkError());
            return;
        }
        if (c->NoFill(format)) {
            ad->OnAdFailedToLoad().Raise(NoFillError());
            return;
        }
        // Set before the event, so a listener that calls Show straight from it finds the ad ready.
        state.loaded = true;
        ad->OnAdLoaded().Raise();
    });
}

// Loading calls shared_from_this, so a banner must be owned by a shared pointer, as
// CreateBannerView makes it. The same holds for the other ad classes here.
class DesktopBanner final : public BannerView, public std::enable_shared_from_this<DesktopBanner> {
public:
    DesktopBanner(std::weak_ptr<DesktopAdCore> core, std::string adUnitId, AdSize size, AdPosition position)
        : BannerView(std::move(adUnitId), size, position), m_core(std::move(core)) {}

    void LoadAd(const AdRequest&) override {
        PostLoad(m_core, shared_from_this(), m_state, AdFormat::Banner);
    }
    void Destroy() override {
        // Nothing clears this flag, so a later LoadAd returns without posting anything.
        m_state.destroyed = true;
        m_state.loaded = false;
    }
    bool IsVisible() const { return m_state.IsLoaded(); }

private:
    std::weak_ptr<DesktopAdCore> m_core;
    LoadState m_state;
};

class DesktopInterstitial final : public InterstitialAd,
                                  public std::enable_shared_from_this<DesktopInterstitial> {
public:
    DesktopInterstitial(std::weak_ptr<DesktopAdCore> core, std::string adUnitId)
        : InterstitialAd(std::move(adUnitId)), m_core(std::move(core)) {}

    void LoadAd(const AdRequest&) override {
        PostLoad(m_core, shared_from_this(), m_state, AdFormat::Interstitial);
    }
    bool IsLoaded() const override { return m_state.IsLoaded(); }
    void Show() override {
        auto core = m_core.lock();
        bool expected = true;
        // The exchange uses up the loaded flag in one step: of two simultaneous calls only one
        // goes on, and each load gives at most one show. It stands last so that a missing core or
        // a destroyed ad leaves the flag alone.
        if (!core || m_state.destroyed || !m_state.loaded.compare_exchange_strong(expected, false)) {
            return; // not loaded: nothing shows
        }
        // The callbacks share ownership, so the ad lives until its closed event has been raised,
        // even if the game lets go of it while it is on screen.
        auto self = shared_from_this();
        if (!core->BeginShow(
                AdFormat::Interstitial, AdUnitId(), [self] { self->OnAdOpening().Raise(); },
                [self] { self->OnAdClosed().Raise(); })) {
            m_state.loaded = true; // another ad is up, or no network to show it on: it stays ready
        }
    }
    void Destroy() override {
        m_state.destroyed = true;
        m_state.loaded = false;
    }

private:
    std::weak_ptr<DesktopAdCore> m_core;
    LoadState m_state;
};

class DesktopRewarded final : public RewardedAd, public std::enable_shared_from_this<DesktopRewarded> {
public:
    DesktopRewarded(std::weak_ptr<DesktopAdCore> core, std::string adUnitId)
        : RewardedAd(std::move(adUnitId)), m_core(std::move(core)) {}

    // A rewarded ad has no Destroy: its state is never destroyed.
    void LoadAd(const AdRequest&) override {
        PostLoad(m_core, shared_from_this(), m_state, AdFormat::Rewarded);
    }
    bool IsLoaded() const override { return m_state.IsLoaded(); }
    void Show() override {
        auto core = m_core.lock();
        if (!core) {
            return;
        }
        auto self = shared_from_this();
        // Tested before the loaded flag is taken, so a show attempted without a network leaves the
        // ad ready for when Demo returns.
        if (!core->demo) {
            core->worker.Post(0.0, [self] { self->OnAdFailedToShow().Raise(NoNetworkError()); });
            return;
        }
        bool expected = true;
        if (!m_state.loaded.compare_exchange_strong(expected, false)) {
            core->worker.Post(0.0, [self] {
                self->OnAdFailedToShow().Raise(AdError{1, "The ad is not ready.", "engine.ads"});
            });
            return;
        }
        bool shown = core->BeginShow(
            AdFormat::Rewarded, AdUnitId(), [self] { self->OnAdOpening().Raise(); },
            [self] {
                // The reward is part of closing, so it is granted whether the ad is closed by
                // hand, by the timer or by a switch to None.
                self->OnUserEarnedReward().Raise(Reward{"Reward", 1.0});
                self->OnAdClosed().Raise();
            });
        if (!shown) {
            // Gives back the readiness taken by the exchange above, so the same load can be shown
            // later.
            m_state.loaded = true;
            core->worker.Post(0.0, [self] {
                self->OnAdFailedToShow().Raise(AdError{2, "Another ad is showing.", "engine.ads"});
            });
        }
    }

private:
    std::weak_ptr<DesktopAdCore> m_core;
    LoadState m_state;
};

class DesktopRewardedInterstitial final : public RewardedInterstitialAd,
                                          public std::enable_shared_from_this<DesktopRewardedInterstitial> {
public:
    DesktopRewardedInterstitial(std::weak_ptr<DesktopAdCore> core, std::string adUnitId)
        : RewardedInterstitialAd(std::move(adUnitId)), m_core(std::move(core)) {}

    void Show(RewardCallback onReward) override {
        auto core = m_core.lock();
        if (!core) {
            return;
        }
        auto self = shared_from_this();
        if (!core->demo) {
            core->worker.Post(
                0.0, [self] { self->OnAdFailedToPresentFullScreenContent().Raise(NoNetworkError()); });
            return;
        }
        // This ad is created already loaded and has no LoadAd, so this flag alone limits it to one
        // show. exchange returns the old value: false on the first call, which goes on, and true
        // on the second, which reports error 1.
        if (m_shown.exchange(true)) {
            core->worker.Post(0.0, [self] {
                self->OnAdFailedToPresentFullScreenContent().Raise(
                    AdError{1, "The ad was already shown.", "engine.ads"});
            });
            return;
        }
        bool shown = core->BeginShow(
            AdFormat::RewardedInterstitial, AdUnitId(),
            [self] { self->OnAdDidPresentFullScreenContent().Raise(); },
            [self, onReward] {
                // The reward callback may be empty; the dismissed event is raised either way.
                if (onReward) {
                    onReward(Reward{"Reward", 1.0});
                }
                self->OnAdDidDismissFullScreenContent().Raise();
            });
        if (!shown) {
            // The ad never reached the screen, so the flag is cleared and Show may be tried again.
            m_shown = false;
            core->worker.Post(0.0, [self] {
                self->OnAdFailedToPresentFullScreenContent().Raise(
                    AdError{2, "Another ad is showing.", "engine.ads"});
            });
        }
    }

private:
    std::weak_ptr<DesktopAdCore> m_core;
    std::atomic<bool> m_shown{false};
};

} // namespace

DesktopAdService::DesktopAdService(Log& log, DesktopAdOptions options)
    : m_core(std::make_shared<DesktopAdCore>(log, options)) {}

DesktopAdService::~DesktopAdService() {
    // A running task holds the core strongly for a moment. Were that the last reference, the
    // core's destructor would run on the worker and have to wait for its own thread; stopping
    // first rules that out. Stop may already have run at world shutdown and runs again in the
    // core's destructor, so it has to accept repeated calls.
    m_core->worker.Stop();
}

std::size_t DesktopAdService::RunDueWork() {
    return m_core->worker.RunDue();
}

void DesktopAdService::OnFrameEnd(World& world) {
    m_core->worker.RunDue(); // nothing where a worker thread runs it
    AdService::OnFrameEnd(world);
}

void DesktopAdService::OnWorldShutdown(World& world) {
    // Stopped ahead of the base class's shutdown, so no task is raising ad events while that runs.
    m_core->worker.Stop();
    AdService::OnWorldShutdown(world);
}

void DesktopAdService::SetNoFill(AdFormat format, bool noFill) {
    m_core->SetNoFill(format, noFill);
}

void DesktopAdService::SetAds(DesktopAds ads) {
    // The mode must change before Close. A show that got the mutex first is then found and closed,
    // and one that gets it afterwards sees None and is refused. In the opposite order an ad could
    // appear just after the close and stay up.
    m_core->demo = ads == DesktopAds::Demo;
    if (ads == DesktopAds::None) {
        m_core->Close(); // nothing covers the screen where there is no network
    }
}

DesktopAds DesktopAdService::Ads() const {
    return m_core->demo ? DesktopAds::Demo : DesktopAds::None;
}

std::optional<DesktopAdService::ShownAd> DesktopAdService::ShowingAd() const {
    std::lock_guard lock(m_core->mutex);
    if (!m_core->showing) {
        return std::nullopt;
    }
    return m_core->showing->info;
}

bool DesktopAdService::CloseShownAd() {
    return m_core->Close();
}

std::vector<DesktopAdService::BannerInfo> DesktopAdService::VisibleBanners() const {
    std::lock_guard lock(m_core->mutex);
    std::vector<BannerInfo> visible;
    if (!m_core->demo) {
        return visible; // a banner shows nowhere without a network: the game keeps its strip
    }
    // Pruning happens here, on each query in Demo mode. A destroyed banner the game still holds
    // stays listed but fails IsVisible below.
    std::erase_if(m_core->banners, [](const std::weak_ptr<BannerView>& b) { return b.expired(); });
    for (const auto& weak : m_core->banners) {
        // The cast relies on CreateBannerView being the only place that adds to the list, with
        // DesktopBanner objects. The pointer can still be null, as the last owner may let go after
        // the pruning.
        auto banner = std::static_pointer_cast<DesktopBanner>(weak.lock());
        if (banner && banner->IsVisible()) {
            visible.push_back(BannerInfo{banner->AdUnitId(), banner->Size(), banner->Position()});
        }
    }
    return visible;
}

std::optional<RequestConfiguration> DesktopAdService::AppliedConfiguration() const {
    std::lock_guard lock(m_core->mutex);
    return m_core->configuration;
}

std::size_t DesktopAdService::PendingWork() const {
    return m_core->worker.PendingCount();
}

void DesktopAdService::SetIosAppPauseOnBackground(bool pause) {
    std::lock_guard lock(m_core->mutex);
    m_core->pauseOnBackground = pause;
}

void DesktopAdService::SetRequestConfiguration(const RequestConfiguration& configuration) {
    std::lock_guard lock(m_core->mutex);
    m_core->configuration = configuration;
}

void DesktopAdService::Initialize(InitCompletion completion) {
    // The mode is not consulted, so initialization reports a ready adapter under None as well.
    m_core->worker.Post(m_core->options.initDelaySeconds, [completion = std::move(completion)] {
        InitializationStatus status;
        status.adapters["desktop"] = AdapterStatus{true, "the desktop stand-in", 0};
        if (completion) {
            completion(status);
        }
    });
}

std::shared_ptr<BannerView> DesktopAdService::CreateBannerView(const std::string& adUnitId, AdSize size,
                                                               AdPosition position) {
    auto banner = std::make_shared<DesktopBanner>(m_core, adUnitId, size, position);
    std::lock_guard lock(m_core->mutex);
    // Listed from creation, but it takes no strip until a load succeeds.
    m_core->banners.push_back(banner);
    return banner;
}

std::shared_ptr<InterstitialAd> DesktopAdService::CreateInterstitialAd(const std::string& adUnitId) {
    return std::make_shared<DesktopInterstitial>(m_core, adUnitId);
}

std::shared_ptr<RewardedAd> DesktopAdService::CreateRewardedAd(const std::string& adUnitId) {
    return std::make_shared<DesktopRewarded>(m_core, adUnitId);
}

void DesktopAdService::LoadRewardedInterstitialAd(const std::string& adUnitId, const AdRequest&,
                                                  RewardedInterstitialLoadCallback callback) {
    std::weak_ptr<DesktopAdCore> weak = m_core;
    // There is no ad object yet, so no generation applies: every call completes on its own, and
    // two calls can deliver two separate ads. The weak pointer keeps the queued task from owning
    // the core that owns the queue.
    m_core->worker.Post(m_core->options.loadDelaySeconds, [weak, adUnitId, callback = std::move(callback)] {
        auto core = weak.lock();
        if (!core || !callback) {
            return;
        }
        if (!core->demo || core->NoFill(AdFormat::RewardedInterstitial)) {
            AdError error = core->demo ? NoFillError() : NoNetworkError();
            // The callback gets either an ad or an error, with the other pointer null. The error
            // is a local, so its pointer is valid only during the call and must be copied to be
            // kept.
            callback(nullptr, &error);
            return;
        }
        callback(std::make_shared<DesktopRewardedInterstitial>(weak, adUnitId), nullptr);
    });
}

} // namespace engine
