/*
 * Decides at each start whether the scheduled reminder stays, is cancelled or is replaced. A start
 * goes through CreateAndroidNotification, which checks the player's switch, picks a text and
 * weighs the age of the stored moment before it reaches Send. Switching reminders on takes the
 * shorter way through ScheduleReminder, which ignores that age. Scheduling writes the stored
 * moment only when it is missing or unreadable, so a later Send does not move it forward.
 */
#include "services/MobileNotificationManager.h"

#include "engine/log/log.h"
#include "engine/platform/application.h"
#include "engine/platform/notifications.h"
#include "engine/platform/random.h"
#include "engine/scene/world.h"
#include "engine/store/progress_store.h"
#include "progress/progress_keys.h"

#include <chrono>

namespace {

// The id must be the one Send passes along with the notification, since that is what ties the two
// together.
engine::NotificationChannel ReminderChannel() {
    engine::NotificationChannel channel;
    channel.id = MobileNotificationManager::kChannelId;
    channel.name = "Default Channel";
    channel.description = "Generic notifications";
    channel.importance = engine::NotificationImportance::High;
    // Everything else stays off, lock-screen visibility private: the struct's defaults.
    return channel;
}

} // namespace

void MobileNotificationManager::Describe(engine::TypeBuilder<MobileNotificationManager>& t) {
    t.Field("messages", &MobileNotificationManager::messages);
    t.Operation("SetDefaultNotification", &MobileNotificationManager::SetDefaultNotification);
}

void MobileNotificationManager::SetGameTime(engine::World& world, std::string_view key) {
    const engine::LocalMoment now = world.Get<engine::LocalClock>().Now();
    world.Get<engine::ProgressStore>().SetString(key, engine::FormatRoundTrip(now));
}

// With 09:00 stored and 10:30 now, the result is 1.5 hours, or minus 1.5 hours with `isInverse`. A
// caller cannot tell a missing moment from one equal to now, as both give zero.
engine::Ticks MobileNotificationManager::GetGameTime(engine::World& world, std::string_view key,
                                                     bool setIfNull, bool isInverse) {
    const std::string text = world.Get<engine::ProgressStore>().GetString(key);
    if (text.empty()) {
        if (setIfNull) {
            SetGameTime(world, key);
        }
        return engine::Ticks{0};
    }
    const engine::LocalMoment now = world.Get<engine::LocalClock>().Now();
    std::string error;
    std::optional<engine::LocalMoment> stored = engine::ParseRoundTrip(text, now.offsetMinutes, &error);
    if (!stored) {
        throw FormatError(fmt::format("\"{}\" holds \"{}\", not a moment: {}", key, text, error));
    }
    return isInverse ? *stored - now : now - *stored;
}

void MobileNotificationManager::Awake() {
    GetWorld().DontDestroyOnLoad(Owner());
}

void MobileNotificationManager::Start() {
    engine::World& world = GetWorld();
    // All four are tested here because the scheduling further down fetches them with Get and does
    // not test them again.
    if (!world.Find<engine::ProgressStore>() || !world.Find<engine::LocalClock>() ||
        !world.Find<engine::NotificationService>() || !world.Find<engine::Random>()) {
        Logger().Warning("MobileNotificationManager on \"{}\": the progress store, local clock, notification "
                         "service and random numbers must be provided; no reminder is scheduled",
                         Owner().Path());
        return;
    }
    engine::ProgressStore& store = world.Get<engine::ProgressStore>();
    if (progress::IsFirstLaunch(store) == 0) {
        progress::SetIsFirstLaunch(store, 1);
    }
    // Set only after the service check, so a copy that could not schedule never becomes the one
    // SwitchReminders works through.
    s_latest = engine::Ref<MobileNotificationManager>(*this);
    CreateAndroidNotification();
}

void MobileNotificationManager::SwitchReminders(engine::World& world, bool on) {
    if (auto* store = world.Find<engine::ProgressStore>()) {
        progress::SetRemindersOn(*store, on);
    }
    if (!on) {
        if (auto* notifications = world.Find<engine::NotificationService>()) {
            notifications->CancelAllNotifications();
        }
        return;
    }
    // ScheduleReminder picks from `messages` without testing for an empty list, so the test has to
    // stand here.
    if (MobileNotificationManager* latest = s_latest.Get(); latest && !latest->messages.empty()) {
        latest->ScheduleReminder();
    }
}

void MobileNotificationManager::SetDefaultNotification() {
    CreateAndroidNotification();
}

void MobileNotificationManager::CreateAndroidNotification() {
    if (messages.empty()) {
        return;
    }
    engine::World& world = GetWorld();
    // The switch is read before the stored moment, so a start with reminders off neither creates
    // nor changes that moment.
    if (auto* store = world.Find<engine::ProgressStore>(); store && !progress::RemindersOn(*store)) {
        // Switched off: a reminder scheduled before (by an earlier version, or before the switch)
        // must not come either.
        if (auto* notifications = world.Find<engine::NotificationService>()) {
            notifications->CancelAllNotifications();
        }
        return;
    }
    const int count = static_cast<int>(messages.size());
    int index = world.Get<engine::Random>().RandomRange(0, count);
    if (index < 0 || index >= count) {
        index = 0; // a random source that strays from its range must not read past the list
    }
    const std::string& text = messages[static_cast<std::size_t>(index)];
    Logger().Info("GT>> sending notification call: " + text);

    double elapsedSeconds = 0.0;
    try {
        // On the very first start this stores the present moment and returns zero, which the test
        // below lets through to Send.
        const engine::Ticks elapsed = GetGameTime(world, progress::kNotificationTime, true, false);
        elapsedSeconds = std::chrono::duration<double>(elapsed).count();
    } catch (const FormatError& e) {
        // Left as it was, the bad text would keep the reminder from ever being scheduled again.
        Logger().Warning("GT>> the reminder clock is started again: {}", e.what());
        SetGameTime(world, progress::kNotificationTime);
        elapsedSeconds = 0.0;
    }
    // Zero (a first start or a restarted clock) and negative values (a stored moment in the
    // future) both schedule. At 3,600 s the reminder is left alone; at 28,900 s or more every
    // start replaces it, as the stored moment only grows older. The bound lies 100 s beyond the
    // 28,800 s after which a reminder set at that moment first fires.
    if (elapsedSeconds > 0.0 && elapsedSeconds < kNoRescheduleSeconds) {
        Logger().Info("GT>> sending notification return");
        return;
    }
    Send(world, text);
}

// Needs a non-empty `messages`. It reads neither the switch nor the stored moment; the caller has
// already settled that a reminder is wanted.
void MobileNotificationManager::ScheduleReminder() {
    engine::World& world = GetWorld();
    if (!world.Find<engine::LocalClock>() || !world.Find<engine::NotificationService>() ||
        !world.Find<engine::Random>()) {
        return;
    }
    const int count = static_cast<int>(messages.size());
    int index = world.Get<engine::Random>().RandomRange(0, count);
    if (index < 0 || index >= count) {
        index = 0;
    }
    Send(world, messages[static_cast<std::size_t>(index)]);
}

void MobileNotificationManager::Send(engine::World& world, const std::string& text) {
    engine::NotificationService& notifications = world.Get<engine::NotificationService>();
    // Cancelling first keeps repeated calls from piling up daily reminders. It clears every
    // notification of the service, so any other kind added to the game would go too.
    notifications.CancelAllNotifications();
    // Registered before sending, because Android drops a notification whose channel does not
    // exist.
    notifications.RegisterChannel(ReminderChannel());

    engine::Notification notification;
    if (const auto* app = world.Find<engine::Application>()) {
        notification.title = app->ProductName();
    }
    notification.text = text;
    notification.smallIcon = kIcon;
    notification.largeIcon = kIcon;
    notification.color = engine::Color::FromBytes(255, 68, 68, 255);
    // Scheduled at 21:00, the reminder first comes at 05:00 the next morning and then every 24
    // hours from there.
    notification.fireTime =
        world.Get<engine::LocalClock>().Now() +
        std::chrono::duration_cast<engine::Ticks>(std::chrono::duration<double>(kFirstReminderSeconds));
    notification.repeatInterval = std::chrono::duration_cast<engine::Ticks>(std::chrono::hours(24));
    notifications.SendNotification(notification, kChannelId);
}
