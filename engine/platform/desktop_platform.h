#pragma once
// Provides the desktop implementation of every platform service to a world, in one call, for
// the program's start-up: MainThreadDispatcher (QueueDispatcher), AdService (DesktopAdService),
// SecondAdNetwork, NotificationService (FileNotificationService on the save folder), Haptics,
// Links, Application, LocalClock (the system clock), Random (seeded) and LoadingScreenLoader.
// Tests provide the doubles they need one by one instead.

#include "engine/platform/desktop_ad_service.h"
#include "engine/platform/settings.h"

#include <cstdint>
#include <optional>
#include <string>

namespace engine {

class World;

struct DesktopPlatformOptions {
    std::string saveFolder;                  // where the notification schedule is kept
    Settings settings;                       // from data/settings.json
    std::optional<std::uint32_t> randomSeed; // none: seeded from the system
    DesktopAdOptions ads;
};

void ProvideDesktopPlatform(World& world, const DesktopPlatformOptions& options);

} // namespace engine
