/*
 * Records what the game asks of the ad service and holds its callbacks until a test releases them.
 * Requests go into lists under a mutex, and the test reads copies of those lists or completes an
 * entry. Callbacks are taken out under the lock and called after it is released, so they may call
 * back into the same object and run on whichever thread the test uses.
 */
#include "engine/platform/fake_ad_service.h"

namespace engine {

void FakeAdRecord::RecordLoad(const AdRequest& request) {
    std::lock_guard lock(m_mutex);
    m_loads.push_back(request);
}

// Returns a copy, so the caller can walk it while another thread records more loads.
std::vector<AdRequest> FakeAdRecord::Loads() const {
    std::lock_guard lock(m_mutex);
    return m_loads;
}

int FakeAdRecord::LoadCount() const {
    std::lock_guard lock(m_mutex);
    return static_cast<int>(m_loads.size());
}

// Keeps the callback of the latest show alone; an earlier one is replaced without being called.
void FakeRewardedInterstitialAd::Show(RewardCallback onReward) {
    ++m_shows;
    std::lock_guard lock(m_callbackMutex);
    m_onReward = std::move(onReward);
}

// Leaves the callback in place, so two grants after one show call it twice. Also returns false
// when the last show passed an empty callback.
bool FakeRewardedInterstitialAd::GrantReward(const Reward& reward) {
    RewardCallback callback;
    {
        std::lock_guard lock(m_callbackMutex);
        callback = m_onReward;
    }
    if (!callback) {
        return false;
    }
    callback(reward);
    return true;
}

// Empty until the game sets the option, which tells "set to false" from "not set".
std::optional<bool> FakeAdService::IosPauseOnBackground() const {
    std::lock_guard lock(m_mutex);
    return m_pause;
}

std::optional<RequestConfiguration> FakeAdService::AppliedConfiguration() const {
    std::lock_guard lock(m_mutex);
    return m_configuration;
}

int FakeAdService::InitializeCount() const {
    std::lock_guard lock(m_mutex);
    return m_initializeCount;
}

int FakeAdService::CompleteInitialization(const InitializationStatus& status) {
    std::vector<InitCompletion> pending;
    {
        std::lock_guard lock(m_mutex);
        // Swapping empties the list in the same step, so no completion is called twice. One that
        // calls Initialize again joins the new list and waits for the next CompleteInitialization.
        pending.swap(m_pendingInit);
    }
    for (InitCompletion& completion : pending) {
        if (completion) {
            completion(status);
        }
    }
    // Counts empty completions too: after three Initialize calls, one of them with no completion,
    // this returns 3 having called two, and a second run returns 0.
    return static_cast<int>(pending.size());
}

std::vector<std::shared_ptr<FakeBannerView>> FakeAdService::Banners() const {
    std::lock_guard lock(m_mutex);
    return m_banners;
}

std::vector<std::shared_ptr<FakeInterstitialAd>> FakeAdService::Interstitials() const {
    std::lock_guard lock(m_mutex);
    return m_interstitials;
}

std::vector<std::shared_ptr<FakeRewardedAd>> FakeAdService::RewardedAds() const {
    std::lock_guard lock(m_mutex);
    return m_rewarded;
}

std::vector<FakeAdService::RewardedInterstitialLoad> FakeAdService::RewardedInterstitialLoads() const {
    std::lock_guard lock(m_mutex);
    return m_rewardedInterstitialLoads;
}

// Claims a load for either outcome, so one that has succeeded cannot fail later: after load 0 is
// completed, failing it gets an empty callback and returns false. An index past the end gives the
// same, and `adUnitId` is then left as it was.
AdService::RewardedInterstitialLoadCallback FakeAdService::TakeLoad(std::size_t index,
                                                                    std::string* adUnitId) {
    std::lock_guard lock(m_mutex);
    if (index >= m_rewardedInterstitialLoads.size() || m_loadCompleted[index]) {
        return {};
    }
    // Marked before the callback runs, so a callback that completes the same index again gets
    // nothing. The entry itself stays, which keeps the later indices unchanged.
    m_loadCompleted[index] = true;
    *adUnitId = m_rewardedInterstitialLoads[index].adUnitId;
    return m_rewardedInterstitialLoads[index].callback;
}

std::shared_ptr<FakeRewardedInterstitialAd>
FakeAdService::CompleteRewardedInterstitialLoad(std::size_t index) {
    std::string adUnitId;
    RewardedInterstitialLoadCallback callback = TakeLoad(index, &adUnitId);
    // A load recorded with an empty callback also ends here; it counts as completed, but no ad is
    // made.
    if (!callback) {
        return nullptr;
    }
    auto ad = std::make_shared<FakeRewardedInterstitialAd>(adUnitId);
    callback(ad, nullptr);
    return ad;
}

bool FakeAdService::FailRewardedInterstitialLoad(std::size_t index, const AdError& error) {
    std::string adUnitId;
    RewardedInterstitialLoadCallback callback = TakeLoad(index, &adUnitId);
    if (!callback) {
        return false;
    }
    // The error is passed by address and belongs to the caller, so the callback should not keep
    // the pointer.
    callback(nullptr, &error);
    return true;
}

void FakeAdService::SetIosAppPauseOnBackground(bool pause) {
    std::lock_guard lock(m_mutex);
    m_pause = pause;
}

void FakeAdService::SetRequestConfiguration(const RequestConfiguration& configuration) {
    std::lock_guard lock(m_mutex);
    m_configuration = configuration;
}

void FakeAdService::Initialize(InitCompletion completion) {
    std::lock_guard lock(m_mutex);
    ++m_initializeCount;
    // Empty completions are queued as well; CompleteInitialization skips the call but counts them.
    m_pendingInit.push_back(std::move(completion));
}

std::shared_ptr<BannerView> FakeAdService::CreateBannerView(const std::string& adUnitId, AdSize size,
                                                            AdPosition position) {
    auto banner = std::make_shared<FakeBannerView>(adUnitId, size, position);
    std::lock_guard lock(m_mutex);
    m_banners.push_back(banner);
    return banner;
}

std::shared_ptr<InterstitialAd> FakeAdService::CreateInterstitialAd(const std::string& adUnitId) {
    auto ad = std::make_shared<FakeInterstitialAd>(adUnitId);
    std::lock_guard lock(m_mutex);
    m_interstitials.push_back(ad);
    return ad;
}

std::shared_ptr<RewardedAd> FakeAdService::CreateRewardedAd(const std::string& adUnitId) {
    auto ad = std::make_shared<FakeRewardedAd>(adUnitId);
    std::lock_guard lock(m_mutex);
    m_rewarded.push_back(ad);
    return ad;
}

void FakeAdService::LoadRewardedInterstitialAd(const std::string& adUnitId, const AdRequest& request,
                                               RewardedInterstitialLoadCallback callback) {
    std::lock_guard lock(m_mutex);
    m_rewardedInterstitialLoads.push_back(RewardedInterstitialLoad{adUnitId, request, std::move(callback)});
    // Grows together with the list of loads under one lock, since TakeLoad uses the same index for
    // both.
    m_loadCompleted.push_back(false);
}

// Taking an ad off this way does not add to CloseCount; a successful CloseShownAd does.
void FakeAdService::SetShowingAd(std::optional<ShownAd> shown) {
    std::lock_guard lock(m_mutex);
    m_showing = std::move(shown);
}

int FakeAdService::CloseCount() const {
    std::lock_guard lock(m_mutex);
    return m_closes;
}

std::optional<AdService::ShownAd> FakeAdService::ShowingAd() const {
    std::lock_guard lock(m_mutex);
    return m_showing;
}

// Counts a close only if an ad was up, so a second call in a row returns false and leaves the
// count alone. No ad event is raised; the test does that itself.
bool FakeAdService::CloseShownAd() {
    std::lock_guard lock(m_mutex);
    if (!m_showing) {
        return false;
    }
    m_showing.reset();
    ++m_closes;
    return true;
}

} // namespace engine
