/*
 * Fills a world with the desktop services in one pass, registering each under the type the game
 * asks for, so that game code need not name the desktop class behind an interface. The world owns
 * what is created here; the options supply the ad timings, the save folder, the settings and the
 * random seed.
 */
#include "engine/platform/desktop_platform.h"

#include "engine/platform/application.h"
#include "engine/platform/haptics.h"
#include "engine/platform/links.h"
#include "engine/platform/loading_screen.h"
#include "engine/platform/local_time.h"
#include "engine/platform/main_thread_dispatcher.h"
#include "engine/platform/notifications.h"
#include "engine/platform/random.h"
#include "engine/platform/second_ad_network.h"
#include "engine/scene/world.h"

namespace engine {

void ProvideDesktopPlatform(World& world, const DesktopPlatformOptions& options) {
    world.Provide<MainThreadDispatcher>(std::make_unique<QueueDispatcher>());
    world.Provide<AdService>(std::make_unique<DesktopAdService>(world.Logger(), options.ads));
    world.Provide<SecondAdNetwork>(std::make_unique<DesktopSecondAdNetwork>(world.Logger()));
    world.Provide<NotificationService>(
        std::make_unique<FileNotificationService>(world.Logger(), options.saveFolder));
    world.Provide<Haptics>(std::make_unique<DesktopHaptics>());
    world.Provide<Links>(std::make_unique<DesktopLinks>(world.Logger()));
    world.Provide<Application>(std::make_unique<DesktopApplication>(world, options.settings));
    world.Provide<LocalClock>(std::make_unique<SystemLocalClock>());
    // Tests whether a seed was given, not its value: a seed of 0 still takes this branch and gives
    // a fixed seed, while an empty option leaves the choice to SeededRandom.
    if (options.randomSeed) {
        world.Provide<Random>(std::make_unique<SeededRandom>(*options.randomSeed));
    } else {
        world.Provide<Random>(std::make_unique<SeededRandom>());
    }
    world.Provide<LoadingScreenLoader>(std::make_unique<LoadingScreenLoader>(world));
}

} // namespace engine
