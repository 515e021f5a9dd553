#pragma once
// Names kept as the game has always had them.
//
// The return reminder. Each time a copy starts it replaces the one repeating local notification
// the game keeps: 8 hours after that start, then daily, with a text picked at random from
// `messages`. While the moment stored at the very first start ("NotificationTime") is less than
// 28,900 s old (and not in the future), it leaves the scheduled reminder alone. The component
// survives scene loads, without a duplicate check: a scene that holds it adds a copy per load.
//
// A stored moment that does not parse is logged, replaced by the present moment, and the
// reminder is scheduled, so the reminder is never stuck unscheduled for good.
//
// A player who switched return reminders off ("RemindersOff") gets none: each start cancels the
// scheduled one instead. SwitchReminders turns them off (cancelled at once) or on again (scheduled
// at once, as a start schedules it, whatever the 28,900 s rule would say, since none is left).
//
// Services it uses: ProgressStore, LocalClock, NotificationService, Random, and Application (the
// title is the product name). Without one of the first four it logs a warning and schedules
// nothing. The stored moment form is engine::FormatRoundTrip's: "2026-03-01T09:30:00.1234567+01:00".

#include "engine/base/ref.h"
#include "engine/platform/local_time.h"
#include "engine/scene/component.h"
#include "engine/scene/type_info.h"

#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace engine {
class World;
}

class MobileNotificationManager : public engine::Component {
public:
    static constexpr const char* kTypeName = "MobileNotificationManager";
    static void Describe(engine::TypeBuilder<MobileNotificationManager>& t);

    // The reminder's constants.
    static constexpr double kFirstReminderSeconds = 28'800.0; // 8 hours after scheduling
    static constexpr double kNoRescheduleSeconds = 28'900.0;  // elapsed in (0, this): leave it
    static constexpr const char* kChannelId = "channel_id";
    static constexpr const char* kIcon = "app_icon";

    std::vector<std::string> messages; // reminder texts; one is picked per scheduling

    // Thrown by GetGameTime for a stored text that is not a moment; says the key and the text.
    class FormatError : public std::runtime_error {
    public:
        using std::runtime_error::runtime_error;
    };

    // Writes the present local moment under `key`, in the stored moment form.
    static void SetGameTime(engine::World& world, std::string_view key);
    // Now minus the moment stored under `key` (the moment minus now with `isInverse`); negative
    // when the moment is on the other side of now. A missing or empty text gives zero, and with
    // `setIfNull` stores the present moment first. Throws FormatError for a text that does not
    // parse (the stored text is left as it was).
    static engine::Ticks GetGameTime(engine::World& world, std::string_view key, bool setIfNull,
                                     bool isInverse);

    // Stores the player's choice and acts on it through the copy that started last; without one
    // (a world with no reminder component) only the choice is stored, and off still cancels.
    static void SwitchReminders(engine::World& world, bool on);

    void Awake() override;
    void Start() override;

private:
    void CreateAndroidNotification();
    void SetDefaultNotification();
    void ScheduleReminder();
    // Replaces the scheduled reminder with one of `text`: 8 hours from now, then daily.
    static void Send(engine::World& world, const std::string& text);

    // The copy that started last: the one a switched setting reschedules through.
    static inline engine::Ref<MobileNotificationManager> s_latest;
};
