// The Settings panel's rows: each press stores the choice, puts it into effect and says it on its
// label; the panel opens on what the store holds.

#include "engine/media/display_settings.h"
#include "engine/platform/desktop_ad_service.h"
#include "engine/platform/haptics.h"
#include "engine/platform/local_time.h"
#include "engine/platform/notifications.h"
#include "engine/store/memory_progress_store.h"
#include "engine/ui/button.h"
#include "engine/ui/slider.h"
#include "engine/ui/text.h"
#include "engine/ui/theme.h"
#include "frontend/SettingsMenu.h"
#include "progress/progress_keys.h"
#include "tests/support/engine_test.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>

namespace {

// Builds a settings panel in code and works its rows by calling the menu's own handlers, with no
// pointer or scene file. The constructor puts an in-memory store and fake services into the world,
// then hands the menu a text for each of its usual rows and the distance slider. A test puts what
// it needs in place, steps one frame so that the menu starts up, then calls handlers and reads
// back labels, stored values and the services' state. What the start-up is to read must therefore
// be set before that first step.
class SettingsMenuTest : public enginetest::EngineTest {
protected:
    SettingsMenuTest() {
        engine::World& w = world();
        store = &w.Provide<engine::ProgressStore>(std::make_unique<engine::MemoryProgressStore>());
        // Provide hands back the interface it was asked for, so the cast gets at what only the
        // fake has, such as its history. It holds because the object made in this very call is the
        // fake.
        haptics = &static_cast<engine::FakeHaptics&>(
            w.Provide<engine::Haptics>(std::make_unique<engine::FakeHaptics>()));
        notifications = &static_cast<engine::FakeNotificationService&>(
            w.Provide<engine::NotificationService>(std::make_unique<engine::FakeNotificationService>()));
        auto& panel = w.CreateObject("SettingsPanel");
        // These labels hang straight on the panel with no button around them; the test of the
        // toggle colours builds its own row for that reason.
        const auto label = [&](const char* name) {
            return &w.CreateObject(name, &panel).AddComponent<engine::Text>();
        };
        menu = &panel.AddComponent<SettingsMenu>();
        menu->remindersText = label("Reminders");
        menu->vibrationText = label("Vibration");
        menu->controlsText = label("Controls");
        menu->cameraDistanceText = label("CameraDistance");
        menu->relaxedTimerText = label("RelaxedTimer");
        menu->largeTextText = label("LargeText");
        menu->colourSafeText = label("ColourSafe");
        menu->graphicsText = label("Graphics");
        slider = &w.CreateObject("DistanceSlider", &panel).AddComponent<engine::Slider>();
        // The range is set before the menu starts, so the stored distance lands on a slider that
        // already spans it.
        slider->minValue = progress::kMinCameraDistance;
        slider->maxValue = progress::kMaxCameraDistance;
        menu->cameraDistanceSlider = slider;
    }

    // Borrowed pointers: the world owns what they point to, so they are good only until it is
    // reset.
    engine::ProgressStore* store = nullptr;
    engine::FakeHaptics* haptics = nullptr;
    engine::FakeNotificationService* notifications = nullptr;
    SettingsMenu* menu = nullptr;
    engine::Slider* slider = nullptr;
};

TEST_F(SettingsMenuTest, ThePanelOpensOnWhatTheStoreHolds) {
    // This key is stored in the negative: 1 means off. Reminders work the same way, so with their
    // key left unset the label below reads "On".
    store->SetInt(progress::kVibrationOff, 1);
    store->SetInt(progress::kTiltSteering, 1);
    store->SetFloat(progress::kCameraDistance, 1.2f);
    // The number grows as the picture gets plainer: 1 is "Medium", as the row test shows, and 2 is
    // "Low".
    store->SetInt(progress::kGraphicsQuality, 2);
    StepFrames(1);
    EXPECT_EQ(menu->remindersText->text, "On");
    EXPECT_EQ(menu->vibrationText->text, "Off");
    EXPECT_EQ(menu->controlsText->text, "Tilt");
    EXPECT_EQ(menu->cameraDistanceText->text, "x1.2");
    EXPECT_FLOAT_EQ(slider->Value(), 1.2f);
    EXPECT_EQ(menu->graphicsText->text, "Low");
}

TEST_F(SettingsMenuTest, EachRowStoresItsChoiceAndSaysIt) {
    StepFrames(1);
    // The label is a function and not a string because its text must be read after the press, not
    // while the table is being built.
    struct Row {
        const char* name;
        std::function<void()> press;
        std::string_view key;
        int stored;
        std::function<std::string()> label;
        const char* shown;
    };
    // The rows share one menu and one store, so their order counts. The four controls rows walk
    // one cycle, "Wheel", "Tilt", "Keys & pad" and back to "Buttons", with the choice spread over
    // three keys; the last row undoes the earlier colour-safe press. A row added in between must
    // expect the state left by those above it.
    const Row rows[] = {
        {"reminders", [&] { menu->ToggleReminders(); }, progress::kRemindersOff, 1,
         [&] { return menu->remindersText->text; }, "Off"},
        {"vibration", [&] { menu->ToggleVibration(); }, progress::kVibrationOff, 1,
         [&] { return menu->vibrationText->text; }, "Off"},
        {"controls: the wheel", [&] { menu->NextControls(); }, progress::kSteeringWheel, 1,
         [&] { return menu->controlsText->text; }, "Wheel"},
        {"controls", [&] { menu->NextControls(); }, progress::kTiltSteering, 1,
         [&] { return menu->controlsText->text; }, "Tilt"},
        {"controls again", [&] { menu->NextControls(); }, progress::kTouchControls, 2,
         [&] { return menu->controlsText->text; }, "Keys & pad"},
        {"controls round", [&] { menu->NextControls(); }, progress::kTouchControls, 0,
         [&] { return menu->controlsText->text; }, "Buttons"},
        {"relaxed timer", [&] { menu->ToggleRelaxedTimer(); }, progress::kRelaxedTimer, 1,
         [&] { return menu->relaxedTimerText->text; }, "On"},
        {"larger text", [&] { menu->ToggleLargeText(); }, progress::kLargeText, 1,
         [&] { return menu->largeTextText->text; }, "On"},
        {"colour-safe markers", [&] { menu->ToggleColourSafe(); }, progress::kColourSafe, 1,
         [&] { return menu->colourSafeText->text; }, "On"},
        {"graphics", [&] { menu->NextGraphicsQuality(); }, progress::kGraphicsQuality, 1,
         [&] { return menu->graphicsText->text; }, "Medium"},
        {"colour-safe markers off", [&] { menu->ToggleColourSafe(); }, progress::kColourSafe, 0,
         [&] { return menu->colourSafeText->text; }, "Off"},
    };
    for (const Row& row : rows) {
        row.press();
        // EXPECT lets the loop go on after a failure, and the name tells which row it was.
        EXPECT_EQ(store->GetInt(row.key), row.stored) << row.name;
        EXPECT_EQ(row.label(), row.shown) << row.name;
    }
}

TEST_F(SettingsMenuTest, AnOnOffRowsButtonTakesTheToggleColours) {
    // The rows of the shipped panel: a label on its button.
    auto& button = world().CreateObject("LargeText").AddComponent<engine::Button>();
    // The caption is a child of the button's object, and the caption is all the menu is given.
    auto& caption = world().CreateObject("Label", &button.Owner()).AddComponent<engine::Text>();
    // Swapped in before the first step, so the start-up already works on this row.
    menu->largeTextText = &caption;
    StepFrames(1);
    EXPECT_EQ(button.color, engine::theme::kNeutral) << "off";
    menu->ToggleLargeText();
    EXPECT_EQ(caption.text, "On");
    EXPECT_EQ(button.color, engine::theme::kSecondary);
}

TEST_F(SettingsMenuTest, ChoicesActAtOnce) {
    StepFrames(1);
    menu->ToggleVibration();
    // Played directly on the service: an empty history shows that the press reached the haptics
    // and not just the store.
    haptics->Play(engine::HapticPreset::MediumImpact);
    EXPECT_TRUE(haptics->History().empty()) << "vibration off is felt at once";
    menu->ToggleReminders();
    // Reminders start on, so this press turns them off. Only the last call counts, whatever
    // start-up asked for before it.
    EXPECT_EQ(notifications->Calls().back(), "CancelAll") << "the scheduled reminder goes at once";
    // Two presses go from the unset 0 through "Medium" to "Low", which drops the shadows.
    menu->NextGraphicsQuality();
    menu->NextGraphicsQuality();
    menu->ToggleLargeText();
    const auto* display = world().Find<engine::DisplaySettings>();
    ASSERT_TRUE(display);
    EXPECT_FALSE(display->shadows);
    EXPECT_GT(display->textScale, 1.0f);
    // Nothing joins the slider to the menu here, so the test moves it and then calls the handler,
    // which takes no value and has to read the slider itself.
    slider->SetValue(0.8f);
    menu->OnCameraDistanceChange();
    EXPECT_FLOAT_EQ(store->GetFloat(progress::kCameraDistance), 0.8f);
    EXPECT_EQ(menu->cameraDistanceText->text, "x0.8");
}

// The demo ads row switches the desktop's stand-ins at once and keeps the choice; it reads what the
// service stands for, which the command line may have chosen apart from the setting.
TEST_F(SettingsMenuTest, TheDemoAdsRowSwitchesTheStandInsAtOnce) {
    engine::DesktopAdOptions options{0.0, 0.0, 0.0};
    options.ads = engine::DesktopAds::Demo; // as `--ads demo` starts a game, the setting being off
    auto& ads = static_cast<engine::DesktopAdService&>(world().Provide<engine::AdService>(
        std::make_unique<engine::DesktopAdService>(world().Logger(), options)));
    // The fixture leaves this row out, so it gets its text here, after the service and before the
    // start-up that reads it.
    menu->demoAdsText = &world().CreateObject("DemoAds").AddComponent<engine::Text>();
    StepFrames(1);
    EXPECT_EQ(menu->demoAdsText->text, "On") << "what the service stands for now";
    menu->ToggleDemoAds();
    EXPECT_EQ(ads.Ads(), engine::DesktopAds::None);
    EXPECT_EQ(store->GetInt(progress::kDemoAds), 0);
    EXPECT_EQ(menu->demoAdsText->text, "Off");
    menu->ToggleDemoAds();
    EXPECT_EQ(ads.Ads(), engine::DesktopAds::Demo);
    EXPECT_EQ(store->GetInt(progress::kDemoAds), 1) << "kept for the next start";
    EXPECT_EQ(menu->demoAdsText->text, "On");
    // Must stay last: the references and pointers used above all lead into the world.
    ResetWorld(); // the service's worker goes with the world
}

} // namespace
