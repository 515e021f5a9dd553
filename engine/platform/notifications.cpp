/*
 * Keeps channels and scheduled notifications in memory and mirrors them to a JSON file. The file
 * service loads the schedule once in its constructor, and from then on each change goes to memory
 * first and is followed by a write of the whole schedule. Conversion helpers throw on bad data,
 * and ReadScheduleFile turns those exceptions into a false result with a message. The fake service
 * drives the same schedule type without touching the disk. Fire times are not acted on here:
 * NextFireTime only computes them, for the printed listing.
 */
#include "engine/platform/notifications.h"

#include "engine/base/save_sync.h"
#include "engine/base/text_file.h"
#include "engine/log/log.h"

#include <nlohmann/json.hpp>
#include <spdlog/fmt/fmt.h>

#include <cerrno>
#include <chrono>
#include <cstring>
#include <ctime>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <sys/stat.h>
#include <unistd.h>

namespace engine {

namespace {

using Json = nlohmann::json;

// Written into each file and compared for equality on reading, so raising it makes files already
// on disk count as unreadable, and the service then starts empty.
constexpr int kFormatVersion = 1;

// These spellings are stored in the file and VisibilityFrom matches against them, so changing one
// makes existing files unreadable.
const char* VisibilityName(LockScreenVisibility v) {
    switch (v) {
    case LockScreenVisibility::Public:
        return "Public";
    case LockScreenVisibility::Private:
        return "Private";
    case LockScreenVisibility::Secret:
        return "Secret";
    }
    return "Private";
}

// Inverts ImportanceName by trying the values in turn, so both directions share one set of
// spellings. A new enumerator must be added to this list as well, or a file written with it is
// refused on the next start. The match is exact: "High" is found, "high" throws.
NotificationImportance ImportanceFrom(const std::string& name) {
    for (auto i : {NotificationImportance::None, NotificationImportance::Low, NotificationImportance::Default,
                   NotificationImportance::High}) {
        if (ImportanceName(i) == name) {
            return i;
        }
    }
    throw std::runtime_error("unknown importance \"" + name + "\"");
}

// Works as ImportanceFrom does, through VisibilityName, and needs the same care when an enumerator
// is added.
LockScreenVisibility VisibilityFrom(const std::string& name) {
    for (auto v :
         {LockScreenVisibility::Public, LockScreenVisibility::Private, LockScreenVisibility::Secret}) {
        if (name == VisibilityName(v)) {
            return v;
        }
    }
    throw std::runtime_error("unknown lock-screen visibility \"" + name + "\"");
}

// The keys must stay in step with ChannelFrom, which requires each of them. Enumerators go out as
// names, so reordering an enum does not change the meaning of a stored file.
Json ToJson(const NotificationChannel& c) {
    return Json{{"id", c.id},
                {"name", c.name},
                {"description", c.description},
                {"importance", std::string(ImportanceName(c.importance))},
                {"canBypassDnd", c.canBypassDnd},
                {"canShowBadge", c.canShowBadge},
                {"enableLights", c.enableLights},
                {"enableVibration", c.enableVibration},
                {"vibrationPattern", c.vibrationPattern},
                {"lockScreenVisibility", VisibilityName(c.lockScreenVisibility)}};
}

// at() throws on a missing key and get() on a wrong type, so the defaults of the struct never
// stand in for a missing field. A field added here as required makes files written before it
// unreadable.
NotificationChannel ChannelFrom(const Json& j) {
    NotificationChannel c;
    c.id = j.at("id").get<std::string>();
    c.name = j.at("name").get<std::string>();
    c.description = j.at("description").get<std::string>();
    c.importance = ImportanceFrom(j.at("importance").get<std::string>());
    c.canBypassDnd = j.at("canBypassDnd").get<bool>();
    c.canShowBadge = j.at("canShowBadge").get<bool>();
    c.enableLights = j.at("enableLights").get<bool>();
    c.enableVibration = j.at("enableVibration").get<bool>();
    c.vibrationPattern = j.at("vibrationPattern").get<std::vector<std::int64_t>>();
    c.lockScreenVisibility = VisibilityFrom(j.at("lockScreenVisibility").get<std::string>());
    return c;
}

// The optional colour and interval are written as null when absent, so the key is present either
// way and ScheduledFrom can use at() on it. An absent interval also stays distinct from one of
// zero ticks.
Json ToJson(const ScheduledNotification& s) {
    const Notification& n = s.notification;
    Json color = nullptr;
    if (n.color) {
        color = Json::array({n.color->r, n.color->g, n.color->b, n.color->a});
    }
    Json repeat = nullptr;
    if (n.repeatInterval) {
        // The raw tick count is stored, not seconds, so the interval comes back exactly. Changing
        // the period of Ticks would change the meaning of stored files.
        repeat = n.repeatInterval->count();
    }
    return Json{{"id", s.id},
                {"channel", s.channelId},
                {"title", n.title},
                {"text", n.text},
                {"smallIcon", n.smallIcon},
                {"largeIcon", n.largeIcon},
                {"color", color},
                {"fireTime", FormatRoundTrip(n.fireTime)},
                {"repeatIntervalTicks", repeat},
                {"shouldAutoCancel", n.shouldAutoCancel},
                {"number", n.number},
                {"group", n.group},
                {"sortKey", n.sortKey},
                {"intentData", n.intentData},
                {"showTimestamp", n.showTimestamp}};
}

ScheduledNotification ScheduledFrom(const Json& j) {
    ScheduledNotification s;
    s.id = j.at("id").get<int>();
    s.channelId = j.at("channel").get<std::string>();
    Notification& n = s.notification;
    n.title = j.at("title").get<std::string>();
    n.text = j.at("text").get<std::string>();
    n.smallIcon = j.at("smallIcon").get<std::string>();
    n.largeIcon = j.at("largeIcon").get<std::string>();
    if (const Json& color = j.at("color"); !color.is_null()) {
        auto c = color.get<std::vector<float>>();
        // The size is checked before indexing, since a shorter array would be read past its end.
        if (c.size() != 4) {
            throw std::runtime_error("a colour has four channels");
        }
        n.color = Color{c[0], c[1], c[2], c[3]};
    }
    std::string error;
    auto fireTime = ParseRoundTripAsWritten(j.at("fireTime").get<std::string>(), &error);
    if (!fireTime) {
        // The parser reports failure by an empty result and a message; throwing it joins the path
        // the JSON errors take, so ReadScheduleFile can add the file's path.
        throw std::runtime_error(error);
    }
    n.fireTime = *fireTime;
    if (const Json& repeat = j.at("repeatIntervalTicks"); !repeat.is_null()) {
        n.repeatInterval = Ticks(repeat.get<std::int64_t>());
    }
    n.shouldAutoCancel = j.at("shouldAutoCancel").get<bool>();
    n.number = j.at("number").get<int>();
    n.group = j.at("group").get<std::string>();
    n.sortKey = j.at("sortKey").get<std::string>();
    n.intentData = j.at("intentData").get<std::string>();
    n.showTimestamp = j.at("showTimestamp").get<bool>();
    return s;
}

// Whole days stand alone and the clock part appears only when needed: 172800 seconds give "2
// days", 90000 give "1 day 01:00:00" and 3725 give "01:02:05". Fractions of a second are dropped.
std::string FormatSpan(Ticks span) {
    using namespace std::chrono;
    auto total = duration_cast<seconds>(span).count();
    auto wholeDays = total / 86400;
    auto rest = total % 86400;
    // The test for at least one day keeps a zero span from printing as "0 days"; it falls through
    // to "00:00:00".
    if (rest == 0 && wholeDays > 0) {
        return fmt::format("{} day{}", wholeDays, wholeDays == 1 ? "" : "s");
    }
    std::string clock = fmt::format("{:02}:{:02}:{:02}", rest / 3600, rest / 60 % 60, rest % 60);
    return wholeDays > 0 ? fmt::format("{} day{} {}", wholeDays, wholeDays == 1 ? "" : "s", clock) : clock;
}

// UTC, so the name does not depend on the machine's time zone. The form holds digits and one dash,
// which suit a file name, and its 15 characters with the terminator fit the buffer.
std::string Timestamp() {
    std::time_t now = std::time(nullptr);
    std::tm utc{};
    // gmtime_r fills the caller's struct, where gmtime would use a static one shared between
    // threads.
    gmtime_r(&now, &utc);
    char buffer[32];
    std::strftime(buffer, sizeof buffer, "%Y%m%d-%H%M%S", &utc);
    return buffer;
}

} // namespace

std::string_view ImportanceName(NotificationImportance importance) {
    switch (importance) {
    case NotificationImportance::None:
        return "None";
    case NotificationImportance::Low:
        return "Low";
    case NotificationImportance::Default:
        return "Default";
    case NotificationImportance::High:
        return "High";
    }
    // Reached only by a value outside the enumerators. With no default label in the switch, a
    // compiler can warn when a new enumerator is not handled.
    return "Default";
}

// Replacing in place keeps ids unique among registered channels and keeps the channel's position
// in the listing. Notifications refer to a channel by id, so those already scheduled go with the
// new settings.
void NotificationSchedule::RegisterChannel(const NotificationChannel& channel) {
    for (NotificationChannel& existing : channels) {
        if (existing.id == channel.id) {
            existing = channel;
            return;
        }
    }
    channels.push_back(channel);
}

// Stores the notification without checking that the channel exists; the file service does that and
// only warns. Ids come from a counter that CancelAll leaves alone, so an id is not handed out
// again after a cancel.
int NotificationSchedule::Send(const Notification& notification, std::string_view channelId) {
    int id = nextId++;
    notifications.push_back(ScheduledNotification{id, std::string(channelId), notification});
    return id;
}

// The result points into the channels vector, so registering another channel may invalidate it.
// Null means the id is not registered.
const NotificationChannel* NotificationSchedule::FindChannel(std::string_view id) const {
    for (const NotificationChannel& c : channels) {
        if (c.id == id) {
            return &c;
        }
    }
    return nullptr;
}

std::optional<LocalMoment> NextFireTime(const ScheduledNotification& scheduled, const LocalMoment& now) {
    const Notification& n = scheduled.notification;
    // Taking on the offset of now puts the result on the same clock as now. The comparison below
    // uses the UTC counts, so the offset plays no part in it.
    LocalMoment first = n.fireTime.WithOffset(now.offsetMinutes);
    if (first.sinceEpochUtc >= now.sinceEpochUtc) {
        return first;
    }
    // A stored interval of zero or less counts as no repeat, which also keeps the division below
    // from dividing by zero.
    if (!n.repeatInterval || n.repeatInterval->count() <= 0) {
        return std::nullopt;
    }
    std::int64_t behind = (now - first).count();
    std::int64_t step = n.repeatInterval->count();
    // Division rounded up, giving the fewest repeats that reach now. With step 10 and behind 25,
    // (25 + 9) / 10 is 3, so the next showing is at first + 30. With behind 20 it is 2, which
    // lands exactly on now and counts as next.
    std::int64_t repeats = (behind + step - 1) / step;
    return first + Ticks(repeats * step);
}

std::string DescribeSchedule(const NotificationSchedule& schedule, const LocalMoment& now) {
    std::string out;
    out += fmt::format("channels: {}\n", schedule.channels.size());
    for (const NotificationChannel& c : schedule.channels) {
        out += fmt::format("  {} \"{}\" ({}), importance {}\n", c.id, c.name, c.description,
                           ImportanceName(c.importance));
    }
    out += fmt::format("scheduled notifications: {}\n", schedule.notifications.size());
    for (const ScheduledNotification& s : schedule.notifications) {
        const Notification& n = s.notification;
        out += fmt::format("  #{} on {}: \"{}\" \"{}\"\n", s.id, s.channelId, n.title, n.text);
        out += fmt::format("     first {}", FormatRoundTrip(n.fireTime));
        if (n.repeatInterval) {
            out += fmt::format(", repeats every {}", FormatSpan(*n.repeatInterval));
        }
        auto next = NextFireTime(s, now);
        // No next time means the first showing has passed and nothing repeats, hence "already
        // shown".
        out += next ? fmt::format(", next {}\n", FormatRoundTrip(*next)) : std::string(", already shown\n");
    }
    return out;
}

std::string ScheduleFilePath(const std::string& saveFolder) {
    return (std::filesystem::path(saveFolder) / "notifications.json").string();
}

// Fills out only on success; on failure it keeps its former content and error tells why.
bool ReadScheduleFile(const std::string& path, NotificationSchedule& out, std::string& error) {
    std::error_code ec;
    // symlink_status looks at the link itself. A plain exists() follows it and would report a
    // dangling link as a missing file, so the refusal below would be bypassed.
    if (!std::filesystem::exists(std::filesystem::symlink_status(path, ec))) {
        out = NotificationSchedule{};
        return true;
    }
    // A link (dangling or not) is refused rather than read: the schedule is written back in its
    // place, and must never land outside the save folder.
    std::string text;
    if (!ReadTextFile(path, text, error, LinkPolicy::Refuse)) {
        return false;
    }
    try {
        Json root = Json::parse(text);
        int version = root.at("version").get<int>();
        if (version != kFormatVersion) {
            error = fmt::format("{}: version {} is not known (expected {})", path, version, kFormatVersion);
            return false;
        }
        // Built in a local, so an exception halfway through the lists leaves out untouched.
        NotificationSchedule read;
        read.nextId = root.at("nextId").get<int>();
        for (const Json& c : root.at("channels")) {
            read.channels.push_back(ChannelFrom(c));
        }
        for (const Json& n : root.at("notifications")) {
            read.notifications.push_back(ScheduledFrom(n));
            // Keeps the next id above the stored ones even when the file's counter lags: with
            // nextId 3 and a notification of id 7, it becomes 8.
            read.nextId = std::max(read.nextId, read.notifications.back().id + 1);
        }
        out = std::move(read);
        return true;
    } catch (const std::exception& e) {
        error = fmt::format("{}: not a notification schedule: {}", path, e.what());
        return false;
    }
}

bool WriteScheduleFile(const std::string& path, const NotificationSchedule& schedule, std::string& error) {
    Json root{{"version", kFormatVersion}, {"nextId", schedule.nextId}};
    // Created before the loop so the key exists even with no channels; the reader's at() would
    // throw without it. The same holds for the notifications below.
    root["channels"] = Json::array();
    for (const NotificationChannel& c : schedule.channels) {
        root["channels"].push_back(ToJson(c));
    }
    root["notifications"] = Json::array();
    for (const ScheduledNotification& s : schedule.notifications) {
        root["notifications"].push_back(ToJson(s));
    }
    std::string text = root.dump(2) + "\n";

    std::filesystem::path target(path);
    std::filesystem::path folder = target.parent_path();
    std::error_code ec;
    // A bare file name has an empty parent and needs no folder.
    if (!folder.empty() && !std::filesystem::exists(folder, ec)) {
        std::filesystem::create_directories(folder, ec);
        if (ec) {
            error = fmt::format("{}: cannot create the folder: {}", folder.string(), ec.message());
            return false;
        }
        // Only a folder created just now is limited to its owner; an existing one keeps its mode.
        // A failure here is not reported, and the write goes ahead.
        std::filesystem::permissions(folder, std::filesystem::perms::owner_all, ec);
    }
    // The temporary file sits beside the target, so the rename stays within one folder.
    return WriteFileInPlace(path, path + ".tmp", text, true, error);
}

FileNotificationService::FileNotificationService(Log& log, std::string saveFolder)
    : m_log(log), m_folder(std::move(saveFolder)), m_path(ScheduleFilePath(m_folder)) {
    std::string error;
    if (!ReadScheduleFile(m_path, m_schedule, error)) {
        std::string aside = m_path + ".bad-" + Timestamp();
        std::error_code ec;
        // Moving the bad file away keeps its content from being replaced by the next Save.
        // Renaming acts on a link itself, not on its target. The error_code form does not throw,
        // so a failure is logged and construction goes on.
        std::filesystem::rename(m_path, aside, ec);
        if (ec) {
            m_log.Error(
                "notifications: {}; it could not be moved aside ({}), starting with an empty schedule", error,
                ec.message());
        } else {
            m_log.Error("notifications: {}; moved aside to {}, starting with an empty schedule", error,
                        aside);
        }
        m_schedule = NotificationSchedule{};
    }
}

// The whole schedule is written each time, so a later success also stores the changes that earlier
// failures left in memory only. The flag limits a run of failures to one log entry, and a success
// rearms it.
void FileNotificationService::Save() {
    std::string error;
    if (WriteScheduleFile(m_path, m_schedule, error)) {
        RequestSaveSync();
        m_writeFailureLogged = false;
        return;
    }
    if (!m_writeFailureLogged) {
        m_log.Error("notifications: the schedule is kept in memory only: {}", error);
        m_writeFailureLogged = true;
    }
}

void FileNotificationService::RegisterChannel(const NotificationChannel& channel) {
    m_schedule.RegisterChannel(channel);
    Save();
}

// An unknown channel draws a warning but the notification is still stored, so the channel may be
// registered later. The id is returned even when the write fails, because the schedule in memory
// holds the notification.
int FileNotificationService::SendNotification(const Notification& notification, std::string_view channelId) {
    if (!m_schedule.FindChannel(channelId)) {
        m_log.Warning("notifications: channel \"{}\" is not registered; the notification is kept but the "
                      "phone would not show it",
                      channelId);
    }
    int id = m_schedule.Send(notification, channelId);
    Save();
    return id;
}

// Channels and the id counter stay, and the emptied list is written at once, so cancelled
// notifications do not return after a restart.
void FileNotificationService::CancelAllNotifications() {
    m_schedule.CancelAll();
    Save();
}

void FakeNotificationService::RegisterChannel(const NotificationChannel& channel) {
    m_calls.push_back("RegisterChannel " + channel.id);
    m_schedule.RegisterChannel(channel);
}

// Sends before recording, because the record includes the new id: the first call on channel
// "daily" gives "Send daily #1". Unlike the file service, it does not look for the channel.
int FakeNotificationService::SendNotification(const Notification& notification, std::string_view channelId) {
    int id = m_schedule.Send(notification, channelId);
    m_calls.push_back(fmt::format("Send {} #{}", channelId, id));
    return id;
}

void FakeNotificationService::CancelAllNotifications() {
    m_calls.emplace_back("CancelAll");
    m_schedule.CancelAll();
}

} // namespace engine
