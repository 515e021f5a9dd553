/*
 * Opening the panel draws one button set, switches the whole list off and the drawn one on, and
 * only then turns to the ads. The controller reference is looked up afresh for each ask, so
 * nothing about it is kept between openings.
 */
#include "services/MenuPanel.h"

#include "engine/log/log.h"
#include "engine/platform/links.h"
#include "engine/platform/random.h"
#include "engine/scene/world.h"
#include "services/GoogleAdMobController.h"

void MenuPanel::Describe(engine::TypeBuilder<MenuPanel>& t) {
    t.Field("btns", &MenuPanel::btns);
    t.Field("showAd", &MenuPanel::showAd);
    t.Field("isInter", &MenuPanel::isInter);
    t.Operation("OpenURL", &MenuPanel::OpenURL);
}

void MenuPanel::OnEnable() {
    if (btns.empty()) {
        Logger().Error("MenuPanel on \"{}\": btns is empty; no button set to show", Owner().Path());
        return;
    }
    const int count = static_cast<int>(btns.size());
    auto* random = GetWorld().Find<engine::Random>();
    // The upper bound counts as exclusive: with 3 sets, 0, 1 and 2 are usable. Without a random
    // source the first set is taken.
    const int drawn = random ? random->RandomRange(0, count) : 0;
    for (const engine::Ref<engine::SceneObject>& set : btns) {
        if (set) {
            set->SetActive(false);
        }
    }
    // An absent entry at the drawn place leaves every set off; there is no second draw.
    if (drawn >= 0 && drawn < count && btns[static_cast<std::size_t>(drawn)]) {
        btns[static_cast<std::size_t>(drawn)]->SetActive(true);
    }

    if (showAd) {
        if (GoogleAdMobController* ads = GoogleAdMobController::_instance.Get()) {
            ads->ShowRewardAds();
        }
    }
    if (isInter) {
        if (GoogleAdMobController* ads = GoogleAdMobController::_instance.Get()) {
            ads->ShowInterstitialAd();
        }
    }
}

void MenuPanel::OpenURL(const std::string& url) {
    if (auto* links = GetWorld().Find<engine::Links>()) {
        links->OpenUrl(url);
    }
}
