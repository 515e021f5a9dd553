// Audio sources and the master volume, animation state machines and the walk, clip animations,
// particle systems: their state as the game and the tests see it.

#include "engine/engine_components.h"
#include "engine/media/animator.h"
#include "engine/media/audio.h"
#include "engine/media/audio_source.h"
#include "engine/media/clip_animation.h"
#include "engine/media/particle_system.h"
#include "engine/media/screen_effects.h"
#include "tests/support/engine_test.h"

#include <memory>

namespace {

using engine::Vec3;
using enginetest::EngineTest;

// Gives every test a fresh world that already has an Audio service, so a source's Play() can be
// read back through Started(). Tests build an object, set a component's fields, step the clock by
// frames or seconds of game time, and then compare the component's state; some refused calls are
// also checked through the log. The world takes ownership of the service, and audio is only a
// borrowed pointer to it.
class Media : public EngineTest {
protected:
    Media() { audio = &world().Provide<engine::Audio>(std::make_unique<engine::Audio>()); }
    engine::Audio* audio = nullptr;
};

// Play() counts from zero each time: the second call comes 1.0 s into a 1.5 s clip, so the clip
// still plays 2.0 s after the first call and is over 1.6 s after the second.
TEST_F(Media, AudioPlaysFromTheStartForItsLengthOfGameTime) {
    auto& source = world().CreateObject("Splash").AddComponent<engine::AudioSource>();
    source.clip = "splash";
    source.clipSeconds = 1.5f;
    source.volume = 0.8f;
    audio->SetMasterVolume(0.5f);
    StepFrames(1);
    source.Play();
    EXPECT_TRUE(source.IsPlaying());
    ASSERT_EQ(audio->Started().size(), 1u);
    EXPECT_EQ(audio->Started()[0].clip, "splash");
    // The recorded volume is the source's own times the master's: 0.8 * 0.5 = 0.4.
    EXPECT_FLOAT_EQ(audio->Started()[0].volume, 0.4f);
    StepSeconds(1.0);
    EXPECT_TRUE(source.IsPlaying());
    source.Play(); // from the start again
    EXPECT_EQ(source.Time(), 0.0f);
    StepSeconds(1.0);
    EXPECT_TRUE(source.IsPlaying());
    // Paused, it holds.
    world().Clock().SetTimeScale(0.0000001f);
    // At this scale 120 frames add next to no game time, so the clip stays about 1.0 s in; a
    // source that counted unscaled time would have run on to its end.
    StepFrames(120);
    EXPECT_TRUE(source.IsPlaying());
    world().Clock().SetTimeScale(1.0f);
    StepSeconds(0.6);
    EXPECT_FALSE(source.IsPlaying());
    EXPECT_EQ(audio->TakeStarted().size(), 2u);
    EXPECT_TRUE(audio->Started().empty());
}

TEST_F(Media, LoopingAudioPlaysOnUntilStoppedOrDisabled) {
    auto& object = world().CreateObject("Music");
    auto& music = object.AddComponent<engine::AudioSource>();
    music.loop = true;
    music.clipSeconds = 0.5f;
    StepFrames(1);
    music.Play();
    // Six lengths of the clip, so a source that ignored loop would have stopped long before.
    StepSeconds(3.0);
    EXPECT_TRUE(music.IsPlaying());
    object.SetActive(false);
    // Switching the object off ends playback at once, without a frame being stepped.
    EXPECT_FALSE(music.IsPlaying());
    object.SetActive(true);
    music.Play();
    music.Stop();
    EXPECT_FALSE(music.IsPlaying());
}

TEST_F(Media, PlayingADisabledSourceWarnsAndDoesNothing) {
    auto& object = world().CreateObject("Off");
    auto& source = object.AddComponent<engine::AudioSource>();
    object.SetActive(false);
    // A refused Play() must leave no trace but the warning: the source stays stopped and the Audio
    // service records no start.
    source.Play();
    EXPECT_FALSE(source.IsPlaying());
    EXPECT_TRUE(audio->Started().empty());
    EXPECT_TRUE(
        LogContains("audio: cannot play the audio source on \"Off\": it is disabled or its object inactive"));
}

TEST_F(Media, PlayOnAwakeStartsEachTimeTheObjectIsSwitchedOn) {
    auto& object = world().CreateObject("Jingle");
    // The object is switched off before the source is added, so playOnAwake can be set ahead of
    // the switch-on that acts on it.
    object.SetActive(false);
    auto& source = object.AddComponent<engine::AudioSource>();
    source.playOnAwake = true;
    EXPECT_FALSE(source.IsPlaying());
    object.SetActive(true);
    EXPECT_TRUE(source.IsPlaying());
}

TEST_F(Media, MasterVolumeIsClampedAndScalesEverySource) {
    struct Row {
        float set;
        float expected;
    };
    // NaN needs a row of its own because it fails every ordered comparison, so a plain min/max
    // clamp could let it through; here it must come out as 0, like a negative volume.
    for (const Row& row : {Row{0.25f, 0.25f}, Row{-1.0f, 0.0f}, Row{3.0f, 1.0f}, Row{std::nanf(""), 0.0f}}) {
        audio->SetMasterVolume(row.set);
        EXPECT_EQ(audio->MasterVolume(), row.expected) << row.set;
    }
    auto& source = world().CreateObject("S").AddComponent<engine::AudioSource>();
    source.volume = 0.5f;
    audio->SetMasterVolume(0.5f);
    EXPECT_FLOAT_EQ(source.EffectiveVolume(), 0.25f);
    source.mute = true;
    EXPECT_EQ(source.EffectiveVolume(), 0.0f);
}

// A trigger both enters the state of the same name and goes into the log, while Play() only
// changes the state: after two plays of "Fade" and one trigger, the log holds the trigger alone.
TEST_F(Media, AnimatorPlaysStatesAndRecordsTriggers) {
    auto& fade = world().CreateObject("Fade").AddComponent<engine::Animator>();
    EXPECT_EQ(fade.CurrentState(), "Idle");
    StepFrames(1);
    fade.Play("Fade");
    EXPECT_EQ(fade.CurrentState(), "Fade");
    StepSeconds(0.5);
    EXPECT_NEAR(fade.StateSeconds(), 0.5f, 0.02f);
    fade.Play("Fade"); // again from its start
    EXPECT_EQ(fade.StateSeconds(), 0.0f);
    fade.SetTrigger("rightArrow2");
    EXPECT_EQ(fade.CurrentState(), "rightArrow2");
    EXPECT_TRUE(fade.WasTriggered("rightArrow2"));
    EXPECT_FALSE(fade.WasTriggered("walk"));
    EXPECT_EQ(fade.TriggerLog(), (std::vector<std::string>{"rightArrow2"}));
}

TEST_F(Media, WalkTriggerWalksTheFigureForwardUntilDeactivated) {
    auto& figure = world().CreateObject("Passenger");
    figure.GetTransform().SetPositionAndRotation({5.0f, 0.0f, 0.0f},
                                                 engine::math::AngleAxis(90.0f, engine::math::kUp));
    auto& animator = figure.AddComponent<engine::Animator>();
    animator.walkSpeed = 1.5f;
    StepFrames(1);
    animator.SetTrigger("walk");
    EXPECT_TRUE(animator.IsWalking());
    StepSeconds(2.0);
    // Along its own forward axis (+X as it is turned), 1.5 m per second of game time.
    EXPECT_NEAR(figure.GetTransform().Position().x, 8.0f, 0.05f);
    EXPECT_NEAR(figure.GetTransform().Position().z, 0.0f, 1e-4f);
    // Switching off drops the walk for good: switched on again, the figure must stand exactly
    // where it stopped until a new trigger arrives.
    figure.SetActive(false);
    EXPECT_FALSE(animator.IsWalking());
    figure.SetActive(true);
    const Vec3 stopped = figure.GetTransform().Position();
    StepSeconds(1.0);
    EXPECT_EQ(figure.GetTransform().Position(), stopped);
    animator.SetTrigger("walk"); // sent out again, as the exit figures are
    StepSeconds(1.0);
    EXPECT_NEAR(glm::distance(figure.GetTransform().Position(), stopped), 1.5f, 0.05f);
}

TEST_F(Media, ClipAnimationPlaysItsDefaultClip) {
    auto& crop = world().CreateObject("Crop").AddComponent<engine::ClipAnimation>();
    crop.defaultClip = "Harvest";
    crop.clipSeconds = 0.8f;
    StepFrames(1);
    crop.Play();
    EXPECT_TRUE(crop.IsPlaying());
    EXPECT_EQ(crop.PlayCount(), 1);
    StepSeconds(1.0);
    EXPECT_FALSE(crop.IsPlaying());
    crop.Owner().SetActive(false);
    crop.Play();
    EXPECT_EQ(crop.PlayCount(), 1);
    EXPECT_TRUE(LogContains(
        "animation: cannot play \"Harvest\" on \"Crop\": the component is disabled or its object inactive"));
}

TEST_F(Media, ParticlesPlayForTheirDurationAndBurstWhenSwitchedOn) {
    auto& splash = world().CreateObject("Splash").AddComponent<engine::ParticleSystem>();
    splash.duration = 1.0f;
    StepFrames(1);
    splash.Play();
    EXPECT_TRUE(splash.IsPlaying());
    StepSeconds(1.1);
    EXPECT_FALSE(splash.IsPlaying());

    auto& confetti = world().CreateObject("Confetti");
    confetti.SetActive(false);
    auto& burst = confetti.AddComponent<engine::ParticleSystem>();
    // Set while the object is off, so the SetActive(true) below is what starts the burst, once.
    burst.playOnAwake = true;
    EXPECT_FALSE(burst.IsPlaying());
    confetti.SetActive(true); // as the parking bay switches it on
    EXPECT_TRUE(burst.IsPlaying());
    EXPECT_EQ(burst.PlayCount(), 1);
}

// Types, fields and operations are looked up by their text names, so renaming one in the
// registration without changing it here fails this test.
TEST_F(Media, ComponentTypesAreRegisteredWithTheirFields) {
    engine::TypeRegistry registry;
    engine::RegisterEngineComponents(registry);
    struct Row {
        const char* type;
        const char* field;
    };
    const Row rows[] = {
        {"RigidBody", "constraints"},     {"RigidBody", "mass"},
        {"BoxCollider", "isTrigger"},     {"BoxCollider", "size"},
        {"SphereCollider", "radius"},     {"CapsuleCollider", "direction"},
        {"CarController", "brakeTorque"}, {"CarController", "canControl"},
        {"FollowCamera", "target"},       {"Autopilot", "points"},
        {"Camera", "fieldOfView"},        {"AudioSource", "clipSeconds"},
        {"Animator", "walkSpeed"},        {"ClipAnimation", "defaultClip"},
        {"ParticleSystem", "duration"},   {"ScreenFade", "state"},
        {"ScreenConfetti", "pieces"},     {"PlayerDriver", "car"},
    };
    for (const Row& row : rows) {
        const engine::TypeInfo* type = registry.Find(row.type);
        // An unknown type ends the test here, since the next lines read through the pointer; the
        // Animator row also covers the unchecked Find after the loop.
        ASSERT_NE(type, nullptr) << row.type;
        EXPECT_NE(type->FindField(row.field), nullptr) << row.type << "." << row.field;
        EXPECT_TRUE(type->create) << row.type;
    }
    EXPECT_NE(registry.Find("Animator")->FindOperation("SetTrigger"), nullptr);
}

// The fade follows its animator's time in the "Fade" state: up, held, down; nothing outside it.
TEST_F(Media, ScreenFadeRisesHoldsAndClearsWhileItsAnimatorPlaysFade) {
    auto& effects = world().Provide<engine::ScreenEffects>(std::make_unique<engine::ScreenEffects>());
    engine::SceneObject& object = world().CreateObject("Fade");
    auto& animator = object.AddComponent<engine::Animator>();
    auto& fade = object.AddComponent<engine::ScreenFade>();
    StepFrames(1);
    EXPECT_EQ(effects.StrongestFade(), nullptr) << "idle: the screen is clear";

    // Frames of 0.05 s put each time in the table on a frame boundary: 0.1 s is two frames, 0.25 s
    // five, 0.8 s sixteen.
    world().Clock().SetHeadlessFrameSeconds(0.05);
    animator.Play("Fade");
    struct Row {
        double seconds; // in the state
        float opacity;
    };
    // 0.25 s up, 0.35 s held, 0.4 s down.
    const Row rows[] = {{0.1, 0.4f}, {0.25, 1.0f}, {0.5, 1.0f}, {0.8, 0.5f}, {1.0, 0.0f}, {2.0, 0.0f}};
    // The rows must be in order of time, because stepping only moves the animator forward. The
    // expected values follow the three phases: 0.1 / 0.25 = 0.4 while rising, and (1.0 - 0.8) /
    // 0.4 = 0.5 while clearing.
    for (const Row& row : rows) {
        // The 1e-4 absorbs rounding in the summed frame times; without it the wait could run one
        // frame too long, and 0.05 s of the rise alone changes the opacity by 0.2.
        StepUntil([&] { return animator.StateSeconds() >= row.seconds - 1e-4; });
        EXPECT_NEAR(fade.Opacity(), row.opacity, 1e-3f) << row.seconds << " s into the fade";
    }
    animator.Play("Fade");
    // Four frames are 0.2 s, still in the rise at about 0.8, so this fade is the strongest one
    // showing.
    StepFrames(4);
    EXPECT_EQ(effects.StrongestFade(), &fade);
    animator.Play("Idle");
    EXPECT_EQ(fade.Opacity(), 0.0f);
    object.SetActive(false);
    animator.Play("Fade");
    EXPECT_EQ(effects.StrongestFade(), nullptr) << "a fade on a hidden object shows nothing";
}

TEST_F(Media, ScreenConfettiShowsWhileItsObjectIsOnCountedFromEachSwitchOn) {
    auto& effects = world().Provide<engine::ScreenEffects>(std::make_unique<engine::ScreenEffects>());
    engine::SceneObject& object = world().CreateObject("Confetti");
    object.SetActive(false);
    auto& confetti = object.AddComponent<engine::ScreenConfetti>();
    EXPECT_EQ(effects.Confetti(), nullptr);
    object.SetActive(true);
    StepFrames(31);
    ASSERT_EQ(effects.Confetti(), &confetti);
    EXPECT_NEAR(confetti.Seconds(), 0.5f, 0.02f);
    world().Clock().SetTimeScale(0.0f); // a paused game's confetti still falls
    StepFrames(30);
    // At scale 0 game time stands still, so the half second gained over these 30 frames has to
    // come from unscaled frame time.
    EXPECT_NEAR(confetti.Seconds(), 1.0f, 0.02f);
    object.SetActive(false);
    EXPECT_EQ(effects.Confetti(), nullptr);
    object.SetActive(true);
    EXPECT_EQ(confetti.Seconds(), 0.0f) << "switched on again, it starts again";
}

} // namespace
