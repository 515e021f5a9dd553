/*
 * Binds the placement methods to the text names that scene wiring calls, and on waking lets the
 * first facade claim the shared reference.
 */
#include "services/AdsScript.h"

#include "engine/scene/world.h"

void AdsScript::Describe(engine::TypeBuilder<AdsScript>& t) {
    t.Operation("ShowTopLeftBanner", &AdsScript::ShowTopLeftBanner);
    t.Operation("ShowTopRighttBanner", &AdsScript::ShowTopRighttBanner);
    t.Operation("ShowTopCentertBanner", &AdsScript::ShowTopCentertBanner);
    t.Operation("ShowBottomLeftBanner", &AdsScript::ShowBottomLeftBanner);
    t.Operation("ShowBottomRighttBanner", &AdsScript::ShowBottomRighttBanner);
    t.Operation("ShowBottomCentertBanner", &AdsScript::ShowBottomCentertBanner);
    t.Operation("ShowSmartBanner", &AdsScript::ShowSmartBanner);
    t.Operation("ShowTopLeftLargeBanner", &AdsScript::ShowTopLeftLargeBanner);
    t.Operation("ShowTopRightLargeBanner", &AdsScript::ShowTopRightLargeBanner);
    t.Operation("ShowBottomLeftLargeBanner", &AdsScript::ShowBottomLeftLargeBanner);
    t.Operation("ShowBottomRightLargeBanner", &AdsScript::ShowBottomRightLargeBanner);
    t.Operation("ShowInterstitial", &AdsScript::ShowInterstitial);
    t.Operation("LevelFail", &AdsScript::LevelFail);
}

void AdsScript::Awake() {
    // The result of the claim decides the lifetime: only the facade that took `instance` is kept
    // across scene loads, while a later one stays an ordinary object of its scene and goes when
    // that scene is unloaded.
    if (engine::TakeSharedInstance(instance, *this)) {
        GetWorld().DontDestroyOnLoad(Owner());
    }
}
