#pragma once
// Names kept as the game has always had them.
//
// The ad controller. Other subsystems reach it only through `_instance`; a call made while no
// live controller exists does nothing. (The full controller is built with the ad service; until
// then this is the part level play and the menu call.)

#include "engine/base/ref.h"
#include "engine/scene/component.h"
#include "engine/scene/type_info.h"

class GoogleAdMobController : public engine::Component {
public:
    static constexpr const char* kTypeName = "GoogleAdMobController";
    static void Describe(engine::TypeBuilder<GoogleAdMobController>& t);

    static inline engine::Ref<GoogleAdMobController> _instance;

    void RequestBannerAd();
    void ShowInterstitialAd();
    void ShowRewardAds();

    // Calls `RequestBannerAd` on the live shared instance, if there is one.
    static void RequestBannerOnInstance();
};
