// The ad panel of the gameplay screens and the haptic button.

#include "engine/platform/random.h"
#include "engine/ui/button.h"
#include "services/DOVibration.h"
#include "services/GoogleAdMobController.h"
#include "services/MenuPanel.h"
#include "tests/services/services_fixture.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

using servicestest::ServicesTest;

// Builds a panel or a button in the test world, drives it by activating, clicking or stepping
// frames, and reads the outcome from the doubles the fixture provides. Opening a panel must leave
// one button set on, chosen by the random service, and ask the ad controller for what the two
// flags name. CreatePanel has to run before Open or SetsOn, because it fills the pointers they
// use. The haptic tests follow the same pattern with CreateButton, which steps a frame before the
// first click.
class MenuPanelTest : public ServicesTest {
protected:
    // A panel (inactive, as the scene keeps it until it opens) with `sets` button sets below it.
    MenuPanel& CreatePanel(int sets, bool showAd, bool isInter) {
        // One test builds several panels with ResetWorld between them; sets kept from an earlier
        // world must not be read by SetsOn.
        buttonSets.clear();
        panelObject = &world().CreateObject("PausePanel");
        // Switched off before the component is added, so btns and the flags are filled in before
        // the first opening. An opening with no entries logs an error.
        panelObject->SetActive(false);
        MenuPanel& panel = panelObject->AddComponent<MenuPanel>();
        for (int i = 0; i < sets; ++i) {
            auto& set = world().CreateObject("Buttons" + std::to_string(i), panelObject);
            buttonSets.push_back(&set);
            // btns and buttonSets grow in the same order, so a drawn index of 1 shows up as {1} in
            // SetsOn.
            panel.btns.emplace_back(set);
        }
        panel.showAd = showAd;
        panel.isInter = isInter;
        return panel;
    }
    // The panel does its work during activation, so no frame is stepped. Closing it again makes
    // the next Open a new activation.
    void Open() {
        panelObject->SetActive(true);
        panelObject->SetActive(false);
    }
    // The sets left on by the last opening.
    std::vector<int> SetsOn() const {
        std::vector<int> on;
        for (std::size_t i = 0; i < buttonSets.size(); ++i) {
            if (buttonSets[i]->ActiveSelf()) {
                on.push_back(static_cast<int>(i));
            }
        }
        return on;
    }

    engine::SceneObject* panelObject = nullptr;
    std::vector<engine::SceneObject*> buttonSets;
};

TEST_F(MenuPanelTest, OneEntryIsAlwaysTheOneShown) {
    CreatePanel(1, false, false);
    for (int i = 0; i < 5; ++i) {
        random->Queue(0);
        panelObject->SetActive(true);
        EXPECT_EQ(SetsOn(), std::vector<int>{0});
        panelObject->SetActive(false);
    }
    // The upper bound is the number of entries and is exclusive, so one entry leaves 0 as the only
    // possible draw.
    EXPECT_EQ(random->Requests().back().maxExclusive, 1);
}

TEST_F(MenuPanelTest, EachOfThreeSetsShowsInAboutAThirdOfOpenings) {
    // A fixed seed gives the same counts on every run. The fixture's random pointer still names
    // the replaced double, so it is not used here.
    world().Provide<engine::Random>(std::make_unique<engine::SeededRandom>(7));
    CreatePanel(3, false, false);
    int counts[3] = {0, 0, 0};
    const int openings = 3000;
    for (int i = 0; i < openings; ++i) {
        panelObject->SetActive(true);
        std::vector<int> on = SetsOn();
        // Stops the test before on[0] is read from an empty list.
        ASSERT_EQ(on.size(), 1u) << "exactly one set is on";
        ++counts[on[0]];
        panelObject->SetActive(false);
    }
    for (int count : counts) {
        // The expected count is 1000 and the deviation is sqrt(3000 * 1/3 * 2/3), about 25.8, so
        // 880 to 1120 passes.
        EXPECT_NEAR(count, openings / 3, 120); // about 4.5 standard deviations
    }
}

TEST_F(MenuPanelTest, TheFlagsAskTheControllerForAds) {
    GoogleAdMobController& controller = StartedController();
    auto rewarded = ads->RewardedAds()[0];
    auto inter = ads->Interstitials()[0];

    CreatePanel(2, true, false);
    Open();
    EXPECT_EQ(rewarded->ShowCount(), 1) << "showAd: the best rewarded ad";
    EXPECT_EQ(ads->Interstitials().size(), 1u);

    // ProvideServices must follow ResetWorld: it points ads and the other members at the new
    // world's doubles before StartedController uses them.
    ResetWorld();
    ProvideServices();
    StartedController();
    CreatePanel(2, false, true);
    Open();
    EXPECT_EQ(ads->RewardedAds()[0]->ShowCount(), 0);
    EXPECT_EQ(ads->Interstitials().size(), 2u) << "isInter: not loaded, so a new one is asked for";

    ResetWorld();
    ProvideServices();
    StartedController();
    // Loaded this time, so the panel's request shows this interstitial where the case above asked
    // for a new one.
    ads->Interstitials()[0]->SetLoaded(true);
    CreatePanel(2, true, true);
    Open();
    EXPECT_EQ(ads->RewardedAds()[0]->ShowCount(), 1);
    EXPECT_EQ(ads->Interstitials()[0]->ShowCount(), 1) << "both flags: both asks";
    (void)controller;
    (void)inter;
}

TEST_F(MenuPanelTest, WithoutAControllerThePanelStillSwitchesItsSets) {
    random->Queue(1);
    CreatePanel(3, true, true);
    panelObject->SetActive(true);
    EXPECT_EQ(SetsOn(), std::vector<int>{1});
    EXPECT_EQ(ErrorCount(), 0);
}

TEST_F(MenuPanelTest, AnEmptyListIsAnErrorOfThatOpeningOnly) {
    GoogleAdMobController& controller = StartedController();
    CreatePanel(0, true, false);
    Open();
    EXPECT_EQ(ErrorCount(), 1);
    // showAd is set and an ad is ready, yet it is not shown: the empty list ends the opening
    // before the ads are reached.
    EXPECT_EQ(ads->RewardedAds()[0]->ShowCount(), 0);
    Open();
    EXPECT_EQ(ErrorCount(), 2);
    (void)controller;
}

TEST_F(MenuPanelTest, OpenUrlHandsTheLinkOnAndRefusesOtherSchemes) {
    MenuPanel& panel = CreatePanel(1, false, false);
    panel.OpenURL("https://www.example.com/");
    panel.OpenURL("file:///etc/passwd");
    EXPECT_EQ(links->Opened(), std::vector<std::string>{"https://www.example.com/"});
    EXPECT_EQ(links->Refused().size(), 1u);
}

class HapticButtonTest : public ServicesTest {
protected:
    engine::Button& CreateButton(bool withVibration = true) {
        buttonObject = &world().CreateObject("PlayButton");
        engine::Button& button = buttonObject->AddComponent<engine::Button>();
        if (withVibration) {
            buttonObject->AddComponent<DOVibration>();
        }
        // Lets the components have their first frame, so the haptic listener is in place before a
        // test clicks.
        StepFrames(1);
        return button;
    }
    engine::SceneObject* buttonObject = nullptr;
};

TEST_F(HapticButtonTest, EachClickPlaysOneMediumImpactBesidesTheOtherListeners) {
    int others = 0;
    engine::Button& button = CreateButton();
    button.AddListener([&] { ++others; });
    EXPECT_TRUE(button.Click());
    EXPECT_EQ(haptics->History(), std::vector<engine::HapticPreset>{engine::HapticPreset::MediumImpact});
    EXPECT_EQ(others, 1);

    // Off and on again: the listener is not added twice.
    buttonObject->SetActive(false);
    buttonObject->SetActive(true);
    StepFrames(1);
    button.Click();
    EXPECT_EQ(haptics->CountOf(engine::HapticPreset::MediumImpact), 2);
    EXPECT_EQ(others, 2);
    // The two are the haptic listener and the test's own lambda.
    EXPECT_EQ(button.ListenerCount(), 2u);
}

TEST_F(HapticButtonTest, AnObjectWithoutAButtonGetsNoListener) {
    auto& object = world().CreateObject("Label");
    object.AddComponent<DOVibration>();
    StepFrames(2);
    EXPECT_TRUE(haptics->History().empty());
    EXPECT_EQ(ErrorCount(), 0);
}

} // namespace
