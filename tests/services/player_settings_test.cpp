// The settings that act where the game does not read them itself: return reminders switched off
// and on, vibration off for the haptic button and the pad's rumble, and what the window is told
// to draw. Each left at its default behaves as the design does (the other test files hold that).

#include "engine/media/display_settings.h"
#include "engine/ui/button.h"
#include "progress/progress_keys.h"
#include "services/DOVibration.h"
#include "services/MobileNotificationManager.h"
#include "services/player_settings.h"
#include "tests/services/services_fixture.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

namespace {

using servicestest::ServicesTest;
using ::testing::ElementsAre;
using namespace std::chrono_literals;

class SettingsTest : public ServicesTest {
protected:
    MobileNotificationManager& StartReminder() {
        auto& object = world().CreateObject("Notifications");
        MobileNotificationManager* manager = nullptr;
        {
            engine::World::LifecycleBatch batch(world());
            manager = &object.AddComponent<MobileNotificationManager>();
            manager->messages = {"Your bus is waiting!"};
        }
        StepFrames(1);
        return *manager;
    }
};

TEST_F(SettingsTest, RemindersSwitchedOffAreCancelledAtEveryStartAndNeverScheduled) {
    progress::SetRemindersOn(*store, false);
    StartReminder();
    EXPECT_THAT(notifications->Calls(), ElementsAre("CancelAll"));
    EXPECT_TRUE(notifications->Schedule().notifications.empty());
}

TEST_F(SettingsTest, SwitchingRemindersOffCancelsAndOnSchedulesAtOnce) {
    StartReminder();
    ASSERT_EQ(notifications->Schedule().notifications.size(), 1u);
    const std::size_t before = notifications->Calls().size();

    MobileNotificationManager::SwitchReminders(world(), false);
    EXPECT_FALSE(progress::RemindersOn(*store));
    EXPECT_THAT(std::vector<std::string>(notifications->Calls().begin() + static_cast<std::ptrdiff_t>(before),
                                         notifications->Calls().end()),
                ElementsAre("CancelAll"));
    EXPECT_TRUE(notifications->Schedule().notifications.empty());

    // An hour after the first start, inside the window where a start leaves the reminder alone:
    // switched on, it is scheduled all the same, for none is left.
    clock->Advance(1h);
    const engine::LocalMoment now = clock->Now();
    MobileNotificationManager::SwitchReminders(world(), true);
    EXPECT_TRUE(progress::RemindersOn(*store));
    ASSERT_EQ(notifications->Schedule().notifications.size(), 1u);
    EXPECT_EQ(notifications->Schedule().notifications[0].notification.fireTime, now + 8h);
    EXPECT_EQ(notifications->Schedule().notifications[0].notification.repeatInterval, 24h);
}

TEST_F(SettingsTest, VibrationOffSilencesTheHapticButtonAndThePadsRumble) {
    int rumbles = 0;
    haptics->SetRumbleOutput([&](float, float) { ++rumbles; });
    auto& object = world().CreateObject("PlayButton");
    engine::Button& button = object.AddComponent<engine::Button>();
    object.AddComponent<DOVibration>();
    StepFrames(1);

    progress::SetVibrationOn(*store, false);
    player_settings::Apply(world());
    button.Click();
    haptics->Play(engine::HapticPreset::HeavyImpact); // the level's fail, as GameManager plays it
    EXPECT_TRUE(haptics->History().empty());
    EXPECT_EQ(rumbles, 0);

    progress::SetVibrationOn(*store, true);
    player_settings::Apply(world());
    button.Click();
    EXPECT_EQ(haptics->History(), std::vector<engine::HapticPreset>{engine::HapticPreset::MediumImpact});
}

TEST_F(SettingsTest, TheWindowIsToldWhatToDrawByTheQualityAndTheTextSize) {
    struct Row {
        int quality;
        int largeText;
        bool shadows;
        bool antiAliasing;
        float textScale;
    };
    const Row rows[] = {
        {0, 0, true, true, 1.0f},                             // the defaults: drawn as the design draws it
        {1, 0, true, false, 1.0f},                            // medium: no smoothing
        {2, 0, false, false, 1.0f},                           // low: neither, for a slow machine
        {9, 1, true, true, player_settings::kLargeTextScale}, // a quality no version writes reads as high
    };
    for (const Row& row : rows) {
        store->SetInt(progress::kGraphicsQuality, row.quality);
        store->SetInt(progress::kLargeText, row.largeText);
        player_settings::Apply(world());
        const auto* display = world().Find<engine::DisplaySettings>();
        ASSERT_TRUE(display);
        EXPECT_EQ(display->shadows, row.shadows) << "quality " << row.quality;
        EXPECT_EQ(display->antiAliasing, row.antiAliasing) << "quality " << row.quality;
        EXPECT_EQ(display->textScale, row.textScale) << "large text " << row.largeText;
    }
}

} // namespace
