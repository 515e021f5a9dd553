// The return reminder: the first start, the no-reschedule window, clocks set back, offsets, the
// stored moment and what a damaged one does.

#include "progress/progress_keys.h"
#include "services/MobileNotificationManager.h"
#include "tests/services/services_fixture.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <chrono>
#include <random>
#include <string>
#include <vector>

namespace {

using servicestest::ServicesTest;
using ::testing::ElementsAre;
using namespace std::chrono_literals;

// Checks when the return reminder is scheduled, left alone or cancelled, with the clock, store,
// random numbers and notification service all replaced by doubles. A test starts a copy of the
// component, moves the clock, often starts another copy, and compares the stored moment, the log
// and the calls made. The stored moment links the starts: the first one writes it, and later ones
// measure the time since it to decide what to do. Other tests call GetGameTime directly or send
// random moments through the text format and back. One engine tick is 100 ns, and Seconds converts
// to that unit.
engine::Ticks Seconds(double s) {
    return std::chrono::duration_cast<engine::Ticks>(std::chrono::duration<double>(s));
}

// Copies started in one world share its store and notification service, so a second StartCopy
// finds what the first left behind, as a later run of the game would.
class ReminderTest : public ServicesTest {
protected:
    // One start of a copy of the component (created, then its first frame).
    MobileNotificationManager& StartCopy(std::vector<std::string> messages = {"Your bus is waiting!"}) {
        auto& object = world().CreateObject("Notifications");
        MobileNotificationManager* manager = nullptr;
        {
            // The batch holds back the lifecycle calls until its scope closes, so messages is
            // filled before the component runs. The frame must therefore be stepped after the
            // closing brace.
            engine::World::LifecycleBatch batch(world());
            manager = &object.AddComponent<MobileNotificationManager>();
            manager->messages = std::move(messages);
        }
        StepFrames(1);
        return *manager;
    }
    // The raw text in the store, empty when no moment has been written.
    std::string Stored() { return store->GetString(progress::kNotificationTime); }
};

TEST_F(ReminderTest, TheFirstStartStoresTheMomentAndSchedulesTheReminder) {
    // The clock moves only by hand, not with frames, so this is also the moment the component
    // reads when it starts.
    const engine::LocalMoment start = clock->Now();
    MobileNotificationManager& manager = StartCopy();
    EXPECT_EQ(store->GetInt(progress::kIsFirstLaunch), 1);
    // Seven fraction digits hold a single 100-ns tick, and the offset comes from the clock's 60
    // minutes.
    EXPECT_EQ(Stored(), "2026-03-01T09:30:00.0000000+01:00");
    EXPECT_THAT(LogTexts(), ElementsAre("GT>> sending notification call: Your bus is waiting!"));
    EXPECT_EQ(manager.Owner().GetScene(), &world().PersistentScene());

    // The order matters: old reminders are cleared before the new one is added, and the channel
    // exists before Send names it.
    EXPECT_THAT(notifications->Calls(),
                ElementsAre("CancelAll", "RegisterChannel channel_id", "Send channel_id #1"));
    const engine::NotificationChannel* channel = notifications->Schedule().FindChannel("channel_id");
    ASSERT_TRUE(channel);
    // Whole structs are compared, so a field set to something unexpected fails the test as well.
    engine::NotificationChannel expectedChannel;
    expectedChannel.id = "channel_id";
    expectedChannel.name = "Default Channel";
    expectedChannel.description = "Generic notifications";
    expectedChannel.importance = engine::NotificationImportance::High;
    expectedChannel.lockScreenVisibility = engine::LockScreenVisibility::Private;
    EXPECT_EQ(*channel, expectedChannel);

    ASSERT_EQ(notifications->Schedule().notifications.size(), 1u);
    const engine::Notification& sent = notifications->Schedule().notifications[0].notification;
    engine::Notification expected;
    expected.title = "Coach Bus";
    expected.text = "Your bus is waiting!";
    expected.smallIcon = "app_icon";
    expected.largeIcon = "app_icon";
    expected.color = engine::Color::FromBytes(255, 68, 68, 255);
    // From a start at 09:30 the reminder first fires at 17:30, then every 24 hours after that.
    expected.fireTime = start + 8h;
    expected.repeatInterval = 24h;
    EXPECT_EQ(sent, expected);
}

// Starts after the first one, by the time since it: inside the window the reminder is left
// alone; at its end, after it, or with the clock set back, it is cancelled and scheduled anew.
TEST_F(ReminderTest, LaterStartsRescheduleOnlyOutsideTheWindow) {
    struct Row {
        const char* why;
        engine::Ticks after;
        bool rescheduled;
    };
    // The window is open at both ends: a start leaves the reminder alone when 0 < elapsed < 28,900
    // s. That is 8 h 1 min 40 s, or 100 s past the reminder's first firing at 8 h.
    const Row rows[] = {
        {"one hour later", 1h, false},
        {"the smallest step after the start", engine::Ticks{1}, false},
        {"100 ns before the window ends", Seconds(28'900) - engine::Ticks{1}, false},
        {"exactly 28,900 s later", Seconds(28'900), true},
        {"a day later", 24h, true},
        {"the same instant (elapsed 0)", engine::Ticks{0}, true},
        {"the clock set back an hour", -1h, true},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.why);
        // Each row needs an empty store and call list; a moment left by the previous row would
        // turn its first start into a later one.
        ResetWorld();
        ProvideServices();
        StartCopy();
        const std::string first = Stored();
        clock->Advance(row.after);
        // Only the log is cleared. The notification calls of the first start stay in the list and
        // count in the totals below.
        log().Clear();
        StartCopy({"Come back!"});
        // Elapsed time thus runs from the very first start: once 28,900 s have passed, every later
        // start reschedules, even one that follows another by a minute.
        EXPECT_EQ(Stored(), first) << "the moment is stored once, never refreshed";
        if (row.rescheduled) {
            EXPECT_THAT(LogTexts(), ElementsAre("GT>> sending notification call: Come back!"));
            ASSERT_EQ(notifications->Schedule().notifications.size(), 1u);
            const auto& sent = notifications->Schedule().notifications[0].notification;
            EXPECT_EQ(sent.text, "Come back!");
            EXPECT_EQ(sent.fireTime, clock->Now() + 8h);
            // Three calls from the first start and three from the second: cancel, register, send.
            EXPECT_EQ(notifications->Calls().size(), 6u);
        } else {
            // The call line is logged before the window is checked, so it appears even when
            // nothing is sent.
            EXPECT_THAT(LogTexts(), ElementsAre("GT>> sending notification call: Come back!",
                                                "GT>> sending notification return"));
            EXPECT_EQ(notifications->Calls().size(), 3u) << "nothing cancelled or scheduled";
        }
    }
}

TEST_F(ReminderTest, AMomentWrittenAtPlusFiveIsMeasuredTrulyAtPlusOne) {
    clock->Set(engine::MakeLocalMoment(2026, 3, 1, 14, 0, 0, 300)); // 09:00 UTC
    StartCopy();
    EXPECT_EQ(Stored(), "2026-03-01T14:00:00.0000000+05:00");
    // Changes only the offset; the instant stays 09:00 UTC until Advance moves it.
    clock->SetOffset(60); // the player flies west: 10:00 on the wall
    clock->Advance(2h);   // 11:00 UTC, 12:00 at +01:00
    // The difference is taken between instants. Wall readings alone, 12:00 now against 14:00
    // stored, would give -2 h, which counts as a clock set back and would reschedule.
    EXPECT_EQ(MobileNotificationManager::GetGameTime(world(), progress::kNotificationTime, false, false), 2h);
    log().Clear();
    StartCopy();
    EXPECT_EQ(LogTexts().back(), "GT>> sending notification return");
}

TEST_F(ReminderTest, GetGameTimeOnAMissingKeyGivesZeroAndStoresOnlyWhenAsked) {
    EXPECT_EQ(MobileNotificationManager::GetGameTime(world(), "Clock", false, false), engine::Ticks{0});
    EXPECT_EQ(store->GetString("Clock"), "");
    // The third argument stores the current moment when the key is missing. The result is still
    // zero, as the time since that moment.
    EXPECT_EQ(MobileNotificationManager::GetGameTime(world(), "Clock", true, false), engine::Ticks{0});
    EXPECT_EQ(store->GetString("Clock"), "2026-03-01T09:30:00.0000000+01:00");
    clock->Advance(engine::Ticks{1234567});
    // 0.1234567 s, which needs all seven stored digits. It also shows that the third argument
    // leaves an existing moment alone: overwriting it would give zero.
    EXPECT_EQ(MobileNotificationManager::GetGameTime(world(), "Clock", true, false), engine::Ticks{1234567});
}

TEST_F(ReminderTest, GetGameTimeInverseMeasuresUntilAFutureMoment) {
    store->SetString("Clock", "2026-03-01T10:30:00.0000000+01:00");
    // The clock stands at 09:30. With the last argument true the result is stored minus now,
    // otherwise now minus stored.
    EXPECT_EQ(MobileNotificationManager::GetGameTime(world(), "Clock", false, true), 1h);
    EXPECT_EQ(MobileNotificationManager::GetGameTime(world(), "Clock", false, false), -1h);
}

TEST_F(ReminderTest, StoredMomentsWithZOrNoOffsetAreRead) {
    struct Row {
        const char* text;
        engine::Ticks expected;
    };
    // Now is 09:30 at +01:00, or 08:30 UTC. The third text, 07:30 at -01:00, is 08:30 UTC too, so
    // nothing has elapsed; the last is one tick earlier.
    const Row rows[] = {
        {"2026-03-01T08:30:00.0000000Z", 0h},      // UTC: the same instant as now
        {"2026-03-01T09:30:00.0000000", 0h},       // no offset: the device's own wall time
        {"2026-03-01T07:30:00.0000000-01:00", 0h}, // another offset, converted
        {"2026-03-01T09:29:59.9999999+01:00", engine::Ticks{1}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.text);
        store->SetString("Clock", row.text);
        EXPECT_EQ(MobileNotificationManager::GetGameTime(world(), "Clock", false, false), row.expected);
    }
}

TEST_F(ReminderTest, AnUnparsableMomentIsLoggedReplacedAndTheReminderScheduled) {
    store->SetString(progress::kNotificationTime, "01/03/2026 09:30");
    // Asking to store does not help here: that covers a missing key, while text that is present
    // but unreadable throws.
    EXPECT_THROW(MobileNotificationManager::GetGameTime(world(), progress::kNotificationTime, true, false),
                 MobileNotificationManager::FormatError);
    EXPECT_EQ(Stored(), "01/03/2026 09:30") << "GetGameTime itself changes nothing";

    StartCopy();
    // The component handles the failure itself: it warns, stores the current moment and schedules
    // as on a first start.
    EXPECT_EQ(log().CountLevel(engine::LogLevel::Warning), 1);
    EXPECT_EQ(Stored(), "2026-03-01T09:30:00.0000000+01:00");
    EXPECT_EQ(notifications->Schedule().notifications.size(), 1u);

    clock->Advance(1h); // from now on the window works again
    log().Clear();
    StartCopy();
    EXPECT_EQ(LogTexts().back(), "GT>> sending notification return");
}

TEST_F(ReminderTest, MessagesDecideTheText) {
    StartCopy({"only one"});
    EXPECT_EQ(notifications->Schedule().notifications.at(0).notification.text, "only one");
    // Even a single message goes through a draw, with the range [0, 1). The assertion also guards
    // the back() calls below.
    ASSERT_FALSE(random->Requests().empty());
    EXPECT_EQ(random->Requests().back().minInclusive, 0);
    EXPECT_EQ(random->Requests().back().maxExclusive, 1);

    // Past the 28,900 s window, so the second copy really sends; an hour would have left "only
    // one" in place.
    clock->Advance(24h);
    random->Queue(2);
    StartCopy({"a", "b", "c"});
    // Still entry 0, because the second start cancelled the earlier reminder before sending its
    // own.
    EXPECT_EQ(notifications->Schedule().notifications.at(0).notification.text, "c");
    EXPECT_EQ(random->Requests().back().maxExclusive, 3);
}

TEST_F(ReminderTest, NoMessagesMeansNothingAtAll) {
    StartCopy({});
    EXPECT_TRUE(LogTexts().empty());
    EXPECT_TRUE(notifications->Calls().empty());
    EXPECT_EQ(Stored(), "") << "the clock is not started either";
    // The first-launch flag is written before the messages matter, so it is set even though
    // nothing else happens.
    EXPECT_EQ(store->GetInt(progress::kIsFirstLaunch), 1);
}

TEST_F(ReminderTest, EveryCopySurvivesLoadsAndStartsOnce) {
    StartCopy();
    StartCopy();
    StepFrames(3);
    // One line per copy, although more frames follow: a copy does its work on its first frame and
    // not again.
    EXPECT_EQ(log().Count("GT>> sending notification call: Your bus is waiting!"), 2);
    EXPECT_EQ(log().Count("GT>> sending notification return"), 0) << "elapsed 0 on the same instant";
}

TEST_F(ReminderTest, WithoutItsServicesTheReminderSaysSoAndSchedulesNothing) {
    // ProvideServices is deliberately not called, so the fixture's service pointers are stale and
    // only the log is examined.
    ResetWorld();
    auto& object = world().CreateObject("Notifications");
    object.AddComponent<MobileNotificationManager>().messages = {"Come back!"};
    StepFrames(2);
    EXPECT_EQ(log().CountLevel(engine::LogLevel::Warning), 1);
    EXPECT_EQ(ErrorCount(), 0);
}

// Any moment, written at any offset, reads back as the same instant at 100-ns precision, both as
// written and converted to any other offset.
TEST_F(ReminderTest, AFormattedMomentParsesBackToItselfForAnyOffset) {
    // The fixed seed repeats the same moments on every run, so a failure can be reproduced from
    // its trace.
    std::mt19937_64 rng(20261223);
    // Years 0001 to 9999, the range the four-digit form can hold.
    const std::int64_t lowest = engine::MakeLocalMoment(1, 1, 2, 0, 0, 0, 0).sinceEpochUtc.count();
    // Both limits stay a day inside the range, since an offset of up to 14 h shifts the written
    // date: 30 December 9999 at +14:00 is still in year 9999.
    const std::int64_t highest = engine::MakeLocalMoment(9999, 12, 30, 0, 0, 0, 0).sinceEpochUtc.count();
    std::uniform_int_distribution<std::int64_t> ticks(lowest, highest);
    std::uniform_int_distribution<int> offsets(-14 * 60, 14 * 60);
    for (int i = 0; i < 20000; ++i) {
        const engine::LocalMoment moment{engine::Ticks{ticks(rng)}, offsets(rng)};
        const std::string text = engine::FormatRoundTrip(moment);
        SCOPED_TRACE(text);
        // 27 characters of date and time, such as 2026-03-01T09:30:00.0000000, plus 6 for the
        // offset.
        ASSERT_EQ(text.size(), 33u);
        const auto written = engine::ParseRoundTripAsWritten(text);
        ASSERT_TRUE(written);
        ASSERT_EQ(*written, moment);
        const int reader = offsets(rng);
        const auto converted = engine::ParseRoundTrip(text, reader);
        ASSERT_TRUE(converted);
        // ParseRoundTripAsWritten keeps the offset found in the text, while ParseRoundTrip moves
        // the moment to the reader's, so the expected value is converted as well.
        ASSERT_EQ(*converted, moment.WithOffset(reader));
    }
    // And through the component's own pair, with the clock at a moment with 100-ns digits.
    clock->Set(engine::LocalMoment{engine::Ticks{17'725'000'001'234'567}, -570});
    MobileNotificationManager::SetGameTime(world(), "Clock");
    // Written at -09:30 and read at +05:45. Offsets with odd minutes would expose a reader that
    // handles whole hours only or applies the sign to the hours alone.
    clock->SetOffset(345);
    EXPECT_EQ(MobileNotificationManager::GetGameTime(world(), "Clock", false, false), engine::Ticks{0});
}

} // namespace
