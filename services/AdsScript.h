#pragma once
// Names kept as the game has always had them (the misspelt "Rightt" and "Centert" included).
//
// The ad placement facade: named placement entry points for scene wiring. None of them shows an
// ad or changes anything; all showing is GoogleAdMobController's. The first live facade becomes
// `instance` and survives scene loads; a later one leaves both alone (it does not remove itself).

#include "engine/base/ref.h"
#include "engine/scene/component.h"
#include "engine/scene/type_info.h"

class AdsScript : public engine::Component {
public:
    static constexpr const char* kTypeName = "AdsScript";
    static void Describe(engine::TypeBuilder<AdsScript>& t);

    static inline engine::Ref<AdsScript> instance;

    void Awake() override;

    void ShowTopLeftBanner() {}
    void ShowTopRighttBanner() {}
    void ShowTopCentertBanner() {}
    void ShowBottomLeftBanner() {}
    void ShowBottomRighttBanner() {}
    void ShowBottomCentertBanner() {}
    void ShowSmartBanner() {}
    void ShowTopLeftLargeBanner() {}
    void ShowTopRightLargeBanner() {}
    void ShowBottomLeftLargeBanner() {}
    void ShowBottomRightLargeBanner() {}
    void ShowInterstitial() {}
    void LevelFail() {}
};
