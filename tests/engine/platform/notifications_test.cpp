/*
 * Checks the notification schedule, in memory and in its file. FileNotificationService loads the
 * schedule when constructed and saves it as calls change it, so a second service on the same
 * folder shows what was really kept. The failure tests put a truncated file, a plain file in place
 * of a folder, or a symbolic link in its way, and expect one logged error with the service still
 * usable. The remaining tests need no world: they cover the repeat arithmetic, the printed
 * description and the fake's call list.
 */
#include "engine/base/text_file.h"
#include "engine/platform/notifications.h"
#include "tests/support/engine_test.h"
#include "tests/support/temp_folder.h"

#include <chrono>
#include <filesystem>
#include <fstream>

namespace {

using engine::MakeLocalMoment;

// Built anew on each call with the same values, so a test can register one and compare what was
// stored with another.
engine::NotificationChannel ReminderChannel() {
    engine::NotificationChannel channel;
    channel.id = "channel_id";
    channel.name = "Default Channel";
    channel.description = "Generic notifications";
    channel.importance = engine::NotificationImportance::High;
    return channel;
}

engine::Notification Reminder(const engine::LocalMoment& fireTime) {
    engine::Notification n;
    n.title = "Coach Bus";
    n.text = "Your passengers are waiting!";
    n.smallIcon = "app_icon";
    n.largeIcon = "app_icon";
    n.color = engine::Color::FromBytes(255, 68, 68, 255);
    n.fireTime = fireTime;
    // The daily repeat is what the tests of NextFireTime() and of the description count on.
    n.repeatInterval = std::chrono::hours(24);
    return n;
}

class NotificationsTest : public enginetest::EngineTest {
protected:
    enginetest::TempFolder folder;
    // The subfolder is not created here, so the service has to make it when it first saves.
    std::string SaveFolder() const { return (folder.Path() / "save").string(); }
};

TEST_F(NotificationsTest, ScheduleSurvivesARestart) {
    // An offset and a fraction other than zero, so that losing either one in the file would show
    // in the comparison.
    const auto fire = MakeLocalMoment(2026, 5, 4, 17, 0, 0, 120, 1234567);
    int id = 0;
    {
        engine::FileNotificationService service(world().Logger(), SaveFolder());
        // Called before there is any file or entry, as on a first start.
        service.CancelAllNotifications();
        service.RegisterChannel(ReminderChannel());
        // The id is kept past the block, while the service goes with it; from here on the file is
        // the only link between the two services.
        id = service.SendNotification(Reminder(fire), "channel_id");
    }
    ResetWorld();
    engine::FileNotificationService restarted(world().Logger(), SaveFolder());
    const engine::NotificationSchedule& schedule = restarted.Schedule();
    ASSERT_EQ(schedule.channels.size(), 1u);
    EXPECT_EQ(schedule.channels[0], ReminderChannel());
    ASSERT_EQ(schedule.notifications.size(), 1u);
    EXPECT_EQ(schedule.notifications[0].id, id);
    EXPECT_EQ(schedule.notifications[0].channelId, "channel_id");
    EXPECT_EQ(schedule.notifications[0].notification, Reminder(fire)) << "every field, the offset included";

    // The next id is stored along with the entries; a counter that began again at the restart
    // would hand out the same id.
    int next = restarted.SendNotification(Reminder(fire), "channel_id");
    EXPECT_GT(next, id) << "ids are not handed out twice across a restart";
    restarted.CancelAllNotifications();
    // The previous service still exists here, so the cancel must have been written by the call
    // itself and not on destruction.
    engine::FileNotificationService again(world().Logger(), SaveFolder());
    EXPECT_TRUE(again.Schedule().notifications.empty()) << "cancel all is kept too";
    EXPECT_EQ(again.Schedule().channels.size(), 1u) << "channels stay";
    EXPECT_EQ(ErrorCount(), 0);
    // The schedule file is for its owner only: of the permission bits for group and others, none
    // may be set.
    auto perms = std::filesystem::status(restarted.FilePath()).permissions();
    EXPECT_EQ(perms & (std::filesystem::perms::group_all | std::filesystem::perms::others_all),
              std::filesystem::perms::none);
}

TEST_F(NotificationsTest, UnreadableScheduleIsMovedAsideAndTheServiceStartsEmpty) {
    std::filesystem::create_directories(SaveFolder());
    const std::string path = engine::ScheduleFilePath(SaveFolder());
    // The JSON breaks off inside its first notification. The unnamed stream closes at the end of
    // this statement, so the text is on disk before the service reads it.
    std::ofstream(path) << R"({"version": 1, "nextId": 2, "channels": [], "notifications": [{"id": 1)";

    engine::FileNotificationService service(world().Logger(), SaveFolder());
    EXPECT_TRUE(service.Schedule().notifications.empty());
    EXPECT_EQ(ErrorCount(), 1);
    int asideCount = 0;
    for (const auto& entry : std::filesystem::directory_iterator(SaveFolder())) {
        // rfind() with position 0 matches at the start only, so this counts names that begin with
        // the prefix, whatever follows it. A match adds 1.
        asideCount += entry.path().filename().string().rfind("notifications.json.bad-", 0) == 0;
    }
    EXPECT_EQ(asideCount, 1) << "the bad file is kept, under another name";
    EXPECT_FALSE(std::filesystem::exists(path));
}

TEST_F(NotificationsTest, ScheduleThatCannotBeWrittenIsKeptInMemoryAndLoggedOnce) {
    // A folder cannot be created beneath a plain file, whatever rights the test runs with; taking
    // away write permission would not stop root.
    std::ofstream(folder.Path() / "file") << "not a folder";
    engine::FileNotificationService service(world().Logger(), (folder.Path() / "file" / "save").string());
    service.RegisterChannel(ReminderChannel());
    service.SendNotification(Reminder(MakeLocalMoment(2026, 1, 1, 0, 0, 0, 0)), "channel_id");
    EXPECT_EQ(service.Schedule().notifications.size(), 1u);
    // Both calls above fail to save, but only the first failure is logged.
    EXPECT_EQ(ErrorCount(), 1);
}

TEST_F(NotificationsTest, ALinkInPlaceOfTheScheduleIsRefusedAndNothingOutsideIsTouched) {
    struct Case {
        const char* name;
        const char* linkName;
        bool targetExists;
    };
    const Case cases[] = {
        {"the schedule leads to a file elsewhere", "notifications.json", true},
        {"the schedule dangles", "notifications.json", false},
        {"the temporary file dangles (it would be created outside)", "notifications.json.tmp", false},
    };
    for (const Case& row : cases) {
        SCOPED_TRACE(row.name);
        enginetest::TempFolder saves;
        enginetest::TempFolder elsewhere;
        // A new world for each case starts with an empty log, so the counts below are per case.
        ResetWorld();
        const std::filesystem::path target = elsewhere / "target";
        // A valid, empty schedule: if the service followed the link it would load without
        // complaint, so the error has to come from the link itself.
        const std::string outside = R"({"version": 1, "nextId": 1, "channels": [], "notifications": []})";
        if (row.targetExists) {
            std::ofstream(target) << outside;
        }
        // A link can be made to a target that does not exist, which gives the two dangling cases.
        std::filesystem::create_symlink(target, saves / row.linkName);

        engine::FileNotificationService service(world().Logger(), saves.Str());
        service.RegisterChannel(ReminderChannel());
        service.SendNotification(Reminder(MakeLocalMoment(2026, 1, 1, 0, 0, 0, 0)), "channel_id");

        EXPECT_EQ(ErrorCount(), 1) << "one message";
        const std::vector<std::string> lines = LogTexts();
        // Loading and two saves all meet the link, yet together they may leave just one line in
        // the log.
        ASSERT_EQ(lines.size(), 1u);
        EXPECT_NE(lines[0].find("symbolic link"), std::string::npos) << lines[0];
        // A write through a dangling link would create the file in the other folder, so it must
        // still be missing.
        EXPECT_EQ(std::filesystem::exists(target), row.targetExists);
        if (row.targetExists) {
            std::string text;
            std::string error;
            ASSERT_TRUE(engine::ReadTextFile(target.string(), text, error));
            EXPECT_EQ(text, outside) << "the file elsewhere is left as it was";
        }
    }
}

TEST(NotificationSchedule, NextFireTimeStepsByTheRepeatInterval) {
    engine::ScheduledNotification s{1, "channel_id", Reminder(MakeLocalMoment(2026, 1, 1, 8, 0, 0, 0))};
    auto at = [](int day, int hour) { return MakeLocalMoment(2026, 1, day, hour, 0, 0, 0); };
    EXPECT_EQ(engine::NextFireTime(s, at(1, 7)), at(1, 8)) << "not yet fired";
    // At the very moment of firing, that moment is still the answer; the next one counts only once
    // it has passed.
    EXPECT_EQ(engine::NextFireTime(s, at(1, 8)), at(1, 8));
    // Two days on is 3 January 08:00, already an hour past, so the third step gives 4 January
    // 08:00.
    EXPECT_EQ(engine::NextFireTime(s, at(3, 9)), at(4, 8)) << "daily after that";
    s.notification.repeatInterval.reset();
    EXPECT_FALSE(engine::NextFireTime(s, at(3, 9)).has_value()) << "a one-off in the past has shown";
}

TEST(NotificationSchedule, DescriptionListsChannelsAndNotifications) {
    engine::NotificationSchedule schedule;
    schedule.RegisterChannel(ReminderChannel());
    schedule.RegisterChannel(ReminderChannel()); // registering again replaces
    schedule.Send(Reminder(MakeLocalMoment(2026, 1, 1, 16, 0, 0, 60)), "channel_id");
    // The first showing, 1 January 16:00, is past by 2 January 09:00; one day added gives the
    // "next" time in the text.
    std::string text = engine::DescribeSchedule(schedule, MakeLocalMoment(2026, 1, 2, 9, 0, 0, 60));
    // The count of 1 also shows that the second registration replaced the first.
    EXPECT_EQ(text, "channels: 1\n"
                    "  channel_id \"Default Channel\" (Generic notifications), importance High\n"
                    "scheduled notifications: 1\n"
                    "  #1 on channel_id: \"Coach Bus\" \"Your passengers are waiting!\"\n"
                    "     first 2026-01-01T16:00:00.0000000+01:00, repeats every 1 day, next "
                    "2026-01-02T16:00:00.0000000+01:00\n");
}

TEST(FakeNotificationService, RecordsTheCallsInOrder) {
    engine::FakeNotificationService fake;
    fake.CancelAllNotifications();
    fake.RegisterChannel(ReminderChannel());
    fake.SendNotification(Reminder(MakeLocalMoment(2026, 1, 1, 0, 0, 0, 0)), "channel_id");
    // The entry for a send carries the id that was handed out, 1 for the first notification.
    EXPECT_EQ(fake.Calls(),
              (std::vector<std::string>{"CancelAll", "RegisterChannel channel_id", "Send channel_id #1"}));
}

} // namespace
