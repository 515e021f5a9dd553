// The level flow: one owner of the level's phase and index. A whole level as the triggers report
// it, the rules of its phases (only on, the first end wins), and its events' order and listeners.

#include "engine/media/audio.h"
#include "engine/vehicle/vehicle_incidents.h"
#include "play/BoxChecker.h"
#include "play/hit_feedback.h"
#include "play/level_flow.h"
#include "play/level_sounds.h"
#include "play/play_constants.h"
#include "progress/progress_keys.h"
#include "tests/play/play_fixture.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace playtest {
namespace {

// What a listener heard, one word per event: the new phase's name, "screen", "result" or the
// time left.
std::vector<std::string> Hear(LevelFlow& flow, std::vector<LevelFlow::Subscription>& keep,
                              std::vector<std::string>& heard) {
    // The listener writes into the caller's vector by reference, so that vector must be alive
    // whenever the flow sends an event. The subscription goes into `keep` because letting go of it
    // would end the listening.
    keep.push_back(flow.Listen([&heard](const LevelEvent& event) {
        switch (event.kind) {
        case LevelEvent::Kind::PhaseChanged:
            heard.emplace_back(LevelPhaseName(event.phase));
            return;
        case LevelEvent::Kind::EndScreenDue:
            heard.emplace_back("screen");
            return;
        case LevelEvent::Kind::RunResultSet:
            heard.push_back("result " + std::to_string(event.run.coins) + " coins");
            return;
        case LevelEvent::Kind::PassengersAboard:
            heard.emplace_back("aboard");
            return;
        // Time readings add no word, so the lists the tests expect need not count them.
        case LevelEvent::Kind::TimeLeftShown:
            return;
        }
    }));
    return heard;
}

using LevelFlowTest = PlayTest;

TEST_F(LevelFlowTest, AWholeLevelGoesThroughItsPhasesAsTheTriggersReportThem) {
    LevelFlow& flow = LevelFlow::In(world());
    EXPECT_EQ(flow.Phase(), LevelPhase::Loading) << "the scene's GameManager has begun loading";
    std::vector<LevelFlow::Subscription> keep;
    std::vector<std::string> heard;
    Hear(flow, keep, heard);

    // The chosen level has to be stored before SpawnBus, which starts the level: straight after it
    // the flow stands at index 3 and is driving to the stop.
    store->SetInt(progress::kLevelSelected, 3);
    SpawnBus();
    EXPECT_EQ(flow.LevelIndex(), 3);
    EXPECT_EQ(flow.Phase(), LevelPhase::DrivingToStop);
    EnterStop();
    EXPECT_EQ(flow.Phase(), LevelPhase::Boarding) << "at the stop's trigger, before the 0.2 s of braking";
    // 7.6 s in all: 0.2 braking, 0.5 and 3.0 until boarding is done, then 3.9 of the hint's 4 s.
    // The hint ends at 7.7 s, so the further 0.2 s below lands just past it.
    Wait(0.2 + 0.5 + 3.0 + 3.9);
    EXPECT_EQ(flow.Phase(), LevelPhase::Boarding) << "the garage hint holds the coach for 4 s";
    Wait(0.2);
    EXPECT_EQ(flow.Phase(), LevelPhase::DrivingToBay);
    EnterBay();
    EXPECT_EQ(flow.Phase(), LevelPhase::Alighting);
    // The three waits of alighting come to 2.0 s; the last 0.05 s carries the clock past the end
    // of them.
    Wait(0.5 + 0.5 + 1.0 + 0.05);
    EXPECT_EQ(flow.Phase(), LevelPhase::Completed);
    // The end screen and the run's result come after the phase has turned to completed, so the
    // list is read once they have had time to arrive.
    Wait(2.0);
    // There is no "loading" here, since the listener joined after it. "aboard" falls inside the
    // boarding phase, before the hint lets the coach go.
    EXPECT_EQ(heard,
              (std::vector<std::string>{"driving to the stop", "boarding", "aboard", "driving to the bay",
                                        "alighting", "completed", "screen", "result 2020 coins"}));
    EXPECT_EQ(flow.Run().coins, 2020);
    EXPECT_TRUE(completePanel->ActiveSelf());
}

// Uses a flow of its own rather than the world's, so no trigger or manager moves it between the
// calls.
TEST_F(LevelFlowTest, PhasesOnlyMoveOnAndTheFirstEndWins) {
    LevelFlow flow;
    struct Step {
        const char* what;
        void (*call)(LevelFlow&);
        LevelPhase after;
    };
    // The rows share one flow and each starts from the phase the row before left, so their order
    // matters. Moving on may skip phases: "the bay" goes from driving to the stop straight to
    // alighting, while the same call during loading changes nothing.
    const Step steps[] = {
        {"nothing ends before a level starts", [](LevelFlow& f) { (void)f.Fail(FailReason::Water); },
         LevelPhase::NotPlaying},
        {"the scene loads", [](LevelFlow& f) { f.BeginLoading(); }, LevelPhase::Loading},
        {"the bay before the level began", [](LevelFlow& f) { f.BeginAlighting(); }, LevelPhase::Loading},
        {"the level starts", [](LevelFlow& f) { f.StartLevel(1); }, LevelPhase::DrivingToStop},
        {"a second start", [](LevelFlow& f) { f.StartLevel(2); }, LevelPhase::DrivingToStop},
        {"the bay", [](LevelFlow& f) { f.BeginAlighting(); }, LevelPhase::Alighting},
        {"a phase passed is not gone back to", [](LevelFlow& f) { f.BeginBoarding(); },
         LevelPhase::Alighting},
        {"the water", [](LevelFlow& f) { (void)f.Fail(FailReason::Water); }, LevelPhase::Failed},
        {"a completion after the fail", [](LevelFlow& f) { (void)f.Complete(); }, LevelPhase::Failed},
        {"a second fail", [](LevelFlow& f) { (void)f.Fail(FailReason::TimeUp); }, LevelPhase::Failed},
        {"a level start after the end", [](LevelFlow& f) { f.StartLevel(2); }, LevelPhase::Failed},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.what);
        step.call(flow);
        EXPECT_EQ(flow.Phase(), step.after);
    }
    // Water came first; the later TimeUp call found the level already failed and must not
    // overwrite the cause.
    EXPECT_EQ(flow.Reason(), FailReason::Water) << "the first end's cause is kept";

    // Leaving the scene ends it; the next load starts afresh.
    engine::World scratch;
    flow.OnSceneUnloading(scratch);
    EXPECT_EQ(flow.Phase(), LevelPhase::NotPlaying);
    flow.BeginLoading();
    // Index 4 is taken now, though starts were refused after the fail, and the old Water cause is
    // gone.
    flow.StartLevel(4);
    EXPECT_EQ(flow.LevelIndex(), 4);
    EXPECT_EQ(flow.Reason(), FailReason::Unknown);
    // The result says whether this call ended the level: the completion does, so the fail after it
    // gets false.
    EXPECT_TRUE(flow.Complete());
    EXPECT_FALSE(flow.Fail(FailReason::KnockedCone));
}

TEST_F(LevelFlowTest, ListenersHearEveryChangeInTheOrderItHappened) {
    // Held by pointer so that the test can destroy the flow while `keep` still holds its
    // subscriptions.
    auto flow = std::make_unique<LevelFlow>();
    std::vector<std::string> heard;
    std::vector<LevelFlow::Subscription> keep;
    // The first listener ends the level as soon as it starts (as the countdown of a limit of 0
    // would); the second must still hear the start before the fail.
    keep.push_back(flow->Listen([&](const LevelEvent& event) {
        // Fail is called while the start is still being told to the listeners. If the flow passed
        // the fail on at once, the second listener would hear "failed" before "driving to the
        // stop". This listener must therefore be added ahead of the one from Hear.
        if (event.kind == LevelEvent::Kind::PhaseChanged && event.phase == LevelPhase::DrivingToStop) {
            (void)flow->Fail(FailReason::TimeUp);
        }
    }));
    Hear(*flow, keep, heard);
    LevelFlow::Subscription dropped = flow->Listen([&](const LevelEvent&) { heard.emplace_back("dropped"); });
    // Reset before the first event, so "dropped" must not turn up in the list.
    dropped.Reset();
    flow->BeginLoading();
    flow->StartLevel(0);
    EXPECT_EQ(heard, (std::vector<std::string>{"loading", "driving to the stop", "failed"}));

    // A subscription may outlive its flow, and a flow its subscriptions.
    flow.reset();
    // Letting go of the subscriptions now must not reach into the flow, which is already
    // destroyed.
    keep.clear();
}

} // namespace
} // namespace playtest

namespace playtest {
namespace {

// What the level's sounds heard, clip by clip.
std::vector<std::string> Clips(engine::Audio& audio) {
    std::vector<std::string> clips;
    // TakeStarted hands over the sounds started since it was last called, so each reading of the
    // clips covers just the stretch since the one before.
    for (const engine::StartedSound& sound : audio.TakeStarted()) {
        clips.push_back(sound.clip);
    }
    return clips;
}

TEST_F(LevelFlowTest, TheLevelsMomentsAreHeard) {
    auto& audio = world().Provide<engine::Audio>(std::make_unique<engine::Audio>());
    // The limit is set before SpawnBus starts the level. With 12 s, 11 are left after the first
    // wait; the next 11.4 s run to 12.4 s, past the beeps for 10 to 1 and past the time-out.
    levels[0].properties->timedata = 12.0f;
    SpawnBus();
    Wait(1.0);
    EXPECT_TRUE(Clips(audio).empty()) << "nothing while more than ten seconds are left";
    Wait(11.4);
    const std::vector<std::string> countdown = Clips(audio);
    EXPECT_EQ(countdown, std::vector<std::string>(10, LevelSounds::kCountdownClip))
        << "one beep for each of 10 to 1";
    Wait(3.0);
    EXPECT_TRUE(Clips(audio).empty()) << "the time-out ended the countdown";

    // Another run: the passengers aboard, a knocked cone.
    GameManager& gm = NewRun(2);
    gm.SpawnLevels();
    EnterStop();
    // 3.75 s is just past the 3.7 s at which the passengers are aboard, and well before the hint
    // ends.
    Wait(0.2 + 0.5 + 3.05);
    EXPECT_EQ(Clips(audio), std::vector<std::string>{LevelSounds::kAboardClip});
    auto& coneBox = world().CreateObject("ConeBox").AddComponent<BoxChecker>();
    auto& cone = world().CreateObject("Cone");
    cone.SetLayer(play::layers::kWatched);
    // The trigger is called by hand, with the cone already on the watched layer, and the clip is
    // read with no step between.
    coneBox.OnTriggerExit(cone.AddComponent<engine::BoxCollider>());
    EXPECT_EQ(Clips(audio), std::vector<std::string>{LevelSounds::kConeClip});
}

} // namespace
} // namespace playtest

namespace playtest {
namespace {

// Every hit is felt: heard by its strength, the haptic preset, a word on the HUD; light touches
// are heard only; the next run's coach starts a new reading.
TEST_F(LevelFlowTest, EveryHitIsHeardFeltAndSaid) {
    auto& audio = world().Provide<engine::Audio>(std::make_unique<engine::Audio>());
    auto& incidents = busProperties->Owner().AddComponent<engine::VehicleIncidents>();
    SpawnBus();
    // Sounds from the level's start are taken and dropped here, so that the first row finds its
    // own hit's sound alone.
    Wait(0.1);
    (void)audio.TakeStarted();
    struct Row {
        engine::IncidentKind kind;
        float kmh;
        const char* clip;
        const char* word; // "" when it is not said
        engine::HapticPreset felt;
    };
    // Strength picks the clip for buildings, cars and props: 8 km/h bumps, 20 and 35 crash. The
    // last row is the light touch: at 2 km/h it still sounds as a bump, but has no word, and its
    // preset is the one whose count must not rise.
    const Row rows[] = {
        {engine::IncidentKind::Building, 35.0f, HitFeedback::kCrashClip, "Crash!",
         engine::HapticPreset::HeavyImpact},
        {engine::IncidentKind::Car, 8.0f, HitFeedback::kBumpClip, "Bump!",
         engine::HapticPreset::MediumImpact},
        {engine::IncidentKind::Prop, 20.0f, HitFeedback::kCrashClip, "Crash!",
         engine::HapticPreset::HeavyImpact},
        {engine::IncidentKind::Kerb, 6.0f, HitFeedback::kKerbClip, "Kerb!",
         engine::HapticPreset::LightImpact},
        {engine::IncidentKind::Cone, 10.0f, HitFeedback::kConeClip, "Cone!",
         engine::HapticPreset::LightImpact},
        {engine::IncidentKind::Building, 2.0f, HitFeedback::kBumpClip, "",
         engine::HapticPreset::MediumImpact},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(std::string(engine::IncidentKindName(row.kind)) + " at " + std::to_string(row.kmh));
        Wait(2.0); // the last word gone
        // Presets repeat between rows and their counts add up, so each row compares with the count
        // just before its own hit.
        const int felt = haptics->CountOf(row.felt);
        incidents.Report(row.kind, row.kmh, engine::Vec3(0.0f), engine::Vec3(0.0f, 0.0f, 1.0f), nullptr);
        world().Step();
        const std::vector<engine::StartedSound> heard = audio.TakeStarted();
        ASSERT_EQ(heard.size(), 1u);
        EXPECT_EQ(heard[0].clip, row.clip);
        EXPECT_EQ(manager->Hits().WordNow(world().Clock().Time()), row.word);
        // An empty word starts with the terminating zero, which makes the expected rise 0; a row
        // with a word expects 1.
        EXPECT_EQ(haptics->CountOf(row.felt), felt + (*row.word ? 1 : 0));
    }
    // Six hits, of which the one at 2 km/h is not said.
    EXPECT_EQ(manager->Hits().HitsSaid(), 5);
}

} // namespace
} // namespace playtest
