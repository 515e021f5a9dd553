#pragma once
// Local notifications with channels, as the phone's notification service offers them: register
// a channel, send a notification (scheduled for a fire time, repeating at an interval or not) on
// a channel, cancel all of them.
//
// The desktop service (FileNotificationService) shows nothing; it keeps the schedule in the save
// folder, in notifications.json, written whole on every change (a temporary file renamed over the
// old one, so a crash leaves either the old or the new schedule), so the schedule survives a
// restart and `busgame notifications --save-dir DIR` lists it after the game has exited. A file
// that cannot be read is moved aside under a name with a timestamp, logged, and the service
// starts empty; a schedule that cannot be written is kept in memory and the failure logged.

#include "engine/math/math.h"
#include "engine/platform/local_time.h"
#include "engine/scene/service.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

class Log;

enum class NotificationImportance { None, Low, Default, High };
enum class LockScreenVisibility { Public, Private, Secret };

struct NotificationChannel {
    std::string id;
    std::string name;
    std::string description;
    NotificationImportance importance = NotificationImportance::Default;
    bool canBypassDnd = false;
    bool canShowBadge = false;
    bool enableLights = false;
    bool enableVibration = false;
    std::vector<std::int64_t> vibrationPattern; // milliseconds, off/on alternating; empty for none
    LockScreenVisibility lockScreenVisibility = LockScreenVisibility::Private;
    bool operator==(const NotificationChannel&) const = default;
};

struct Notification {
    std::string title;
    std::string text;
    std::string smallIcon; // icon resource names ("app_icon")
    std::string largeIcon;
    std::optional<Color> color;          // the accent colour; none for the system's
    LocalMoment fireTime;                // the first time it shows
    std::optional<Ticks> repeatInterval; // none: shows once
    bool shouldAutoCancel = false;
    int number = 0;
    std::string group;
    std::string sortKey;
    std::string intentData;
    bool showTimestamp = false;
    bool operator==(const Notification&) const = default;
};

struct ScheduledNotification {
    int id = 0;
    std::string channelId;
    Notification notification;
    bool operator==(const ScheduledNotification&) const = default;
};

struct NotificationSchedule {
    int nextId = 1;
    std::vector<NotificationChannel> channels;
    std::vector<ScheduledNotification> notifications;

    // A channel of the same id is replaced.
    void RegisterChannel(const NotificationChannel& channel);
    int Send(const Notification& notification, std::string_view channelId);
    void CancelAll() { notifications.clear(); }
    const NotificationChannel* FindChannel(std::string_view id) const;
};

std::string_view ImportanceName(NotificationImportance importance);

// The next time `scheduled` shows at or after `now`; none when it showed once, before `now`.
std::optional<LocalMoment> NextFireTime(const ScheduledNotification& scheduled, const LocalMoment& now);
// The schedule as `busgame notifications` prints it, fire times on the clock of `now`.
std::string DescribeSchedule(const NotificationSchedule& schedule, const LocalMoment& now);

// The file and its form. ReadScheduleFile: a missing file is an empty schedule (true); a bad one,
// or a symbolic link in its place, gives false and `error` naming the file and what is wrong.
// Neither function follows a link: the file is replaced whole, inside the save folder.
std::string ScheduleFilePath(const std::string& saveFolder);
bool ReadScheduleFile(const std::string& path, NotificationSchedule& out, std::string& error);
bool WriteScheduleFile(const std::string& path, const NotificationSchedule& schedule, std::string& error);

class NotificationService : public Service {
public:
    virtual void RegisterChannel(const NotificationChannel& channel) = 0;
    // Schedules `notification` on the channel; returns its id.
    virtual int SendNotification(const Notification& notification, std::string_view channelId) = 0;
    // Cancels every notification of the app, scheduled or shown. Channels stay.
    virtual void CancelAllNotifications() = 0;
    virtual const NotificationSchedule& Schedule() const = 0;
};

class FileNotificationService final : public NotificationService {
public:
    // Reads the schedule kept in `saveFolder` (created on the first write if missing).
    FileNotificationService(Log& log, std::string saveFolder);

    void RegisterChannel(const NotificationChannel& channel) override;
    int SendNotification(const Notification& notification, std::string_view channelId) override;
    void CancelAllNotifications() override;
    const NotificationSchedule& Schedule() const override { return m_schedule; }
    const std::string& FilePath() const { return m_path; }

private:
    void Save();

    Log& m_log;
    std::string m_folder;
    std::string m_path;
    NotificationSchedule m_schedule;
    bool m_writeFailureLogged = false;
};

// Keeps the schedule in memory and records each call in order: "CancelAll",
// "RegisterChannel <id>", "Send <channel> #<id>".
class FakeNotificationService final : public NotificationService {
public:
    void RegisterChannel(const NotificationChannel& channel) override;
    int SendNotification(const Notification& notification, std::string_view channelId) override;
    void CancelAllNotifications() override;
    const NotificationSchedule& Schedule() const override { return m_schedule; }
    const std::vector<std::string>& Calls() const { return m_calls; }

private:
    NotificationSchedule m_schedule;
    std::vector<std::string> m_calls;
};

} // namespace engine
