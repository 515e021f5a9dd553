#pragma once
// Names kept as the game has always had them.
//
// A panel of the gameplay scene (pause, fail, complete) that, each time it opens, shows one of its
// button sets at random and asks the ad controller for full-screen ads: `showAd` asks for the best
// rewarded ad (ShowRewardAds), `isInter` for an interstitial; with both set, the rewarded one is
// asked first. Without a live controller the asks do nothing.
//
// `btns` must hold at least one entry; an empty list is an error of that opening (logged), and the
// panel then asks for no ad either. An absent entry is skipped.

#include "engine/base/ref.h"
#include "engine/scene/component.h"
#include "engine/scene/type_info.h"

#include <string>
#include <vector>

class MenuPanel : public engine::Component {
public:
    static constexpr const char* kTypeName = "MenuPanel";
    static void Describe(engine::TypeBuilder<MenuPanel>& t);

    std::vector<engine::Ref<engine::SceneObject>> btns; // the button sets; one is on at a time
    bool showAd = false;
    bool isInter = false;

    void OnEnable() override;
    // Opens the link the calling control passes (a setting in the scene); http(s) only.
    void OpenURL(const std::string& url);
};
