#pragma once
// A world with the test doubles of every service the ads, reminders and haptics use: the fake
// ad service (nothing happens until the test makes it), the queue dispatcher (drained at the
// start of each frame), an application with the sample ad settings, a memory store, a hand-set
// local clock, fake notifications and haptics, scripted random numbers.

#include "engine/platform/application.h"
#include "engine/platform/fake_ad_service.h"
#include "engine/platform/haptics.h"
#include "engine/platform/links.h"
#include "engine/platform/local_time.h"
#include "engine/platform/main_thread_dispatcher.h"
#include "engine/platform/notifications.h"
#include "engine/platform/random.h"
#include "engine/store/memory_progress_store.h"
#include "services/GoogleAdMobController.h"
#include "tests/support/engine_test.h"

#include <memory>
#include <string>

namespace servicestest {

inline engine::Settings SampleSettings() {
    engine::Settings settings;
    settings.productName = "Coach Bus";
    settings.ads.bannerId = "ca-app-pub-3940256099942544/6300978111";
    settings.ads.interId = "ca-app-pub-3940256099942544/1033173712";
    settings.ads.rewardVideoId = "ca-app-pub-3940256099942544/5224354917";
    settings.ads.rewardInterId = "ca-app-pub-3940256099942544/5354046379";
    settings.ads.testDeviceId = "0123456789ABCDEF";
    settings.ads.keyword = "bus";
    return settings;
}

class ServicesTest : public enginetest::EngineTest {
protected:
    ServicesTest() { ProvideServices(); }

    void ProvideServices() {
        engine::World& w = world();
        ads = &static_cast<engine::FakeAdService&>(
            w.Provide<engine::AdService>(std::make_unique<engine::FakeAdService>()));
        dispatcher = &static_cast<engine::QueueDispatcher&>(
            w.Provide<engine::MainThreadDispatcher>(std::make_unique<engine::QueueDispatcher>()));
        app = &static_cast<engine::FakeApplication&>(
            w.Provide<engine::Application>(std::make_unique<engine::FakeApplication>(SampleSettings())));
        store = &static_cast<engine::MemoryProgressStore&>(
            w.Provide<engine::ProgressStore>(std::make_unique<engine::MemoryProgressStore>(w.Logger())));
        clock = &static_cast<engine::FakeLocalClock&>(w.Provide<engine::LocalClock>(
            std::make_unique<engine::FakeLocalClock>(engine::MakeLocalMoment(2026, 3, 1, 9, 30, 0, 60))));
        notifications = &static_cast<engine::FakeNotificationService&>(
            w.Provide<engine::NotificationService>(std::make_unique<engine::FakeNotificationService>()));
        haptics = &static_cast<engine::FakeHaptics&>(
            w.Provide<engine::Haptics>(std::make_unique<engine::FakeHaptics>()));
        links = &static_cast<engine::FakeLinks&>(
            w.Provide<engine::Links>(std::make_unique<engine::FakeLinks>(w.Logger())));
        random = &static_cast<engine::ScriptedRandom&>(
            w.Provide<engine::Random>(std::make_unique<engine::ScriptedRandom>()));
    }

    // A controller on its own object, created and activated; its Start comes with the next frame.
    GoogleAdMobController& CreateController(const std::string& name = "AdMob") {
        return world().CreateObject(name).AddComponent<GoogleAdMobController>();
    }
    // A controller that has started, with its initialisation completed and the banner it asks
    // for made, and (with `afterWait`) the full-screen formats requested and their listeners on.
    GoogleAdMobController& StartedController(bool afterWait = true) {
        GoogleAdMobController& controller = CreateController();
        StepFrames(1);
        ads->CompleteInitialization();
        StepFrames(2); // the executor runs the banner request, the dispatcher its listeners
        if (afterWait) {
            StepSeconds(GoogleAdMobController::kFirstRequestDelaySeconds);
            StepFrames(1);
        }
        log().Clear();
        return controller;
    }

    engine::FakeAdService* ads = nullptr;
    engine::QueueDispatcher* dispatcher = nullptr;
    engine::FakeApplication* app = nullptr;
    engine::MemoryProgressStore* store = nullptr;
    engine::FakeLocalClock* clock = nullptr;
    engine::FakeNotificationService* notifications = nullptr;
    engine::FakeHaptics* haptics = nullptr;
    engine::FakeLinks* links = nullptr;
    engine::ScriptedRandom* random = nullptr;
};

} // namespace servicestest
