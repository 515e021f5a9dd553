#pragma once
// The desktop stand-in for the phone's ad service. There is no ad network on a desktop or in a
// page, and by what it stands for (DesktopAds) the service either plays as a phone without one
// (None: every load fails as it does offline, no banner takes a strip, no ad covers the screen) or
// brings stand-in ads (Demo), for testing the ad flows and for pictures of them. The game's ad
// flows are the same in both: None takes their failure paths. With Demo:
//
// Loads finish after a set delay of wall time on
// the service's worker thread and raise their events there, as the real service may; fill
// failures can be set per format. A shown full-screen ad stays on screen as an overlay (the
// window draws ShowingAd() with a close button) until CloseShownAd, or until it closes itself
// after `autoCloseSeconds`; closing raises the closed (dismissed) event, after the reward for the
// rewarded formats, on the worker thread. Only one full-screen ad shows at a time; a show while
// one is up shows nothing (the rewarded formats report the failure).
//
// The worker is joined when the world shuts down (or the service is destroyed): nothing it
// holds runs after that.

#include "engine/platform/ad_service.h"

#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace engine {

class Log;

namespace internal {
class DesktopAdCore;
}

// How long the desktop shows a full-screen ad: its stand-in is a small card (the window draws it)
// that closes by itself after this many seconds of frames, or at the player's first press.
inline constexpr double kDesktopAdCardSeconds = 1.5;

enum class DesktopAds {
    None, // no ad network: loads fail with kNoAdNetwork, banners show nowhere, nothing is shown
    Demo, // the stand-ins: a banner strip, a small card for a full-screen ad
};

// The error of every load while the service stands for no network, as the phone's service reports
// one made offline.
inline constexpr int kNoAdNetworkCode = 2;
inline constexpr const char* kNoAdNetwork = "No ad network.";

struct DesktopAdOptions {
    double loadDelaySeconds = 1.0; // wall time from a load to its loaded or failed event
    double initDelaySeconds = 0.2; // wall time from Initialize to its completion
    double autoCloseSeconds = 0.0; // a shown full-screen ad closes itself after this; 0: never
    DesktopAds ads = DesktopAds::Demo;
};

class DesktopAdService final : public AdService {
public:
    // `log` receives the errors of listeners that throw on the worker thread.
    explicit DesktopAdService(Log& log, DesktopAdOptions options = {});
    ~DesktopAdService() override;

    // Loads of `format` fail with "No fill." (code 3) while set.
    void SetNoFill(AdFormat format, bool noFill);
    // What the service stands for from now on. Switched to None, a full-screen ad on screen closes
    // (as its close button does) and the banners leave the screen; ads loaded before stay loaded
    // and show again, once switched back to Demo. Any thread.
    void SetAds(DesktopAds ads);
    DesktopAds Ads() const;

    std::optional<ShownAd> ShowingAd() const override;
    bool CloseShownAd() override;
    std::vector<BannerInfo> VisibleBanners() const override;
    // What was applied, for the debug overlay and tests.
    std::optional<RequestConfiguration> AppliedConfiguration() const;
    // Loads, shows and closes not yet finished on the worker; 0 when it is quiet.
    std::size_t PendingWork() const override;
    // Where the build has no worker threads (the browser), runs the worker's work that is due, on
    // the calling (main) thread, and returns how much ran; the service also does so at the end of
    // every frame. With a worker thread it does nothing.
    std::size_t RunDueWork() override;

    void SetIosAppPauseOnBackground(bool pause) override;
    void SetRequestConfiguration(const RequestConfiguration& configuration) override;
    void Initialize(InitCompletion completion) override;
    std::shared_ptr<BannerView> CreateBannerView(const std::string& adUnitId, AdSize size,
                                                 AdPosition position) override;
    std::shared_ptr<InterstitialAd> CreateInterstitialAd(const std::string& adUnitId) override;
    std::shared_ptr<RewardedAd> CreateRewardedAd(const std::string& adUnitId) override;
    void LoadRewardedInterstitialAd(const std::string& adUnitId, const AdRequest& request,
                                    RewardedInterstitialLoadCallback callback) override;

    void OnFrameEnd(World& world) override;
    void OnWorldShutdown(World& world) override;

private:
    std::shared_ptr<internal::DesktopAdCore> m_core;
};

} // namespace engine
