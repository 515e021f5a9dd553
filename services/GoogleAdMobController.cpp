#include "services/GoogleAdMobController.h"

void GoogleAdMobController::Describe(engine::TypeBuilder<GoogleAdMobController>& t) {
    t.Operation("RequestBannerAd", &GoogleAdMobController::RequestBannerAd);
    t.Operation("ShowInterstitialAd", &GoogleAdMobController::ShowInterstitialAd);
    t.Operation("ShowRewardAds", &GoogleAdMobController::ShowRewardAds);
}

void GoogleAdMobController::RequestBannerAd() {}

void GoogleAdMobController::ShowInterstitialAd() {}

void GoogleAdMobController::ShowRewardAds() {}

void GoogleAdMobController::RequestBannerOnInstance() {
    if (GoogleAdMobController* controller = _instance.Get()) {
        controller->RequestBannerAd();
    }
}
