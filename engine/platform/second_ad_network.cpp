/*
 * Counts and logs each request; no ad is loaded or shown, and the two calls are independent.
 */
#include "engine/platform/second_ad_network.h"

#include "engine/log/log.h"

namespace engine {

void DesktopSecondAdNetwork::ShowInterstitial() {
    ++m_shows;
    m_log.Info("second ad network: show interstitial");
}

void DesktopSecondAdNetwork::LoadInterstitial() {
    ++m_loads;
    m_log.Info("second ad network: load interstitial");
}

} // namespace engine
