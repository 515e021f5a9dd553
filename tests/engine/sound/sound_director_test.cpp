// The sound director on a world of the test's own, with a mixer rendered by hand: started sounds,
// loops that follow their source, the master volume, unknown clips, and the player's engine and
// air brake.

#include "engine/media/audio.h"
#include "engine/media/audio_source.h"
#include "engine/media/sound_bank.h"
#include "engine/sound/sound_director.h"
#include "engine/vehicle/car_controller.h"
#include "tests/support/engine_test.h"
#include "tests/support/physics_scenes.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <vector>

namespace {

using enginetest::EngineTest;

constexpr int kOutputRate = 8000; // a low output rate keeps the renders small

std::shared_ptr<const engine::SoundClip> Steady(std::size_t count, float value) {
    return std::make_shared<const engine::SoundClip>(
        engine::SoundClip{kOutputRate, std::vector<float>(count, value)});
}

class SoundDirectorTest : public EngineTest {
protected:
    SoundDirectorTest() : mixer({.sampleRate = kOutputRate, .rampSeconds = 0.005f}) {
        audio = &world().Provide<engine::Audio>(std::make_unique<engine::Audio>());
        bank.Add("blip", {"blip.wav", 0.8f, false, Steady(800, 0.5f)}); // 0.1 s
        bank.Add("music", {"music.wav", 0.5f, true, Steady(400, 0.5f)});
        bank.Add("engine", {"idle.wav", 1.0f, true, Steady(400, 0.5f)});
        bank.Add("engine_load", {"load.wav", 1.0f, true, Steady(400, 0.5f)});
        bank.Add("brake", {"brake.wav", 1.0f, false, Steady(1600, 0.5f)});
        bank.Add("horn", {"horn.wav", 1.0f, false, Steady(4000, 0.5f)}); // 0.5 s
        director = std::make_unique<engine::SoundDirector>(mixer, bank);
    }

    engine::AudioSource& MakeSource(const char* name, const char* clip, bool loop = false) {
        auto& source = world().CreateObject(name).AddComponent<engine::AudioSource>();
        source.clip = clip;
        source.loop = loop;
        source.clipSeconds = 0.1f;
        return source;
    }

    // One frame of the game, the director's update, and that frame's worth of sound.
    std::vector<float> Frame(const engine::CarController* car = nullptr) {
        StepFrames(1);
        director->Update(world(), car);
        std::vector<float> out(kOutputRate / 60);
        mixer.Render(out);
        return out;
    }

    engine::Mixer mixer;
    engine::SoundBank bank;
    engine::Audio* audio = nullptr;
    std::unique_ptr<engine::SoundDirector> director;
};

TEST_F(SoundDirectorTest, PlaysWhatTheGameStartedAtTheTablesGainTimesTheSources) {
    engine::AudioSource& source = MakeSource("Blip", "blip");
    source.volume = 0.5f;
    StepFrames(1);
    source.Play();
    const std::vector<float> out = Frame();
    EXPECT_FLOAT_EQ(out[0], 0.5f * 0.8f * 0.5f);
    EXPECT_TRUE(audio->Started().empty()) << "taken";

    // The master volume reaches a sound already playing.
    audio->SetMasterVolume(0.5f);
    Frame();
    EXPECT_NEAR(Frame().back(), 0.1f, 1e-6f);

    // Played again, the source starts over rather than adding a second voice.
    source.Play();
    Frame();
    EXPECT_EQ(mixer.VoiceCount(), 1);
}

TEST_F(SoundDirectorTest, ALoopFollowsItsSourceAndStopsWithIt) {
    engine::AudioSource& music = MakeSource("Music", "music", true);
    music.playOnAwake = true;
    music.volume = 0.6f;
    StepFrames(1);
    music.Play();
    Frame();
    EXPECT_NEAR(Frame().back(), 0.5f * 0.5f * 0.6f, 1e-6f);

    music.volume = 0.2f;
    Frame();
    EXPECT_NEAR(Frame().back(), 0.5f * 0.5f * 0.2f, 1e-6f) << "its volume as it changes";
    music.mute = true;
    Frame();
    EXPECT_EQ(Frame().back(), 0.0f);
    music.mute = false;

    // The menu's music toggle switches the player's object off: the music fades and is gone.
    music.Owner().SetActive(false);
    for (int i = 0; i < 30; ++i) {
        Frame();
    }
    EXPECT_EQ(mixer.VoiceCount(), 0);
    // Switched on again, it plays on awake, and the director follows the new play.
    music.Owner().SetActive(true);
    Frame();
    EXPECT_EQ(mixer.VoiceCount(), 1);
    // A scene change destroys the source: its loop goes too.
    world().Destroy(music.Owner());
    for (int i = 0; i < 30; ++i) {
        Frame();
    }
    EXPECT_EQ(mixer.VoiceCount(), 0);
}

TEST_F(SoundDirectorTest, OneShotsRingOutAndNeverLoop) {
    // A click whose button's scene goes in the same frame is still heard to its end.
    engine::AudioSource& click = MakeSource("Click", "blip");
    StepFrames(1);
    click.Play();
    world().Destroy(click.Owner());
    EXPECT_GT(Frame()[0], 0.0f);
    // A game event plays once even on a clip that the table marks as a loop: nothing would stop it.
    audio->PlayOneShot("music", 1.0f);
    for (int i = 0; i < 12; ++i) { // 0.2 s, longer than both clips
        Frame();
    }
    EXPECT_EQ(mixer.VoiceCount(), 0);
}

TEST_F(SoundDirectorTest, AnUnknownClipPlaysSilentWithOneWarning) {
    audio->PlayOneShot("honk");
    audio->PlayOneShot("honk");
    Frame();
    audio->PlayOneShot("honk");
    Frame();
    EXPECT_EQ(mixer.VoiceCount(), 0);
    const std::vector<std::string> lines = LogTexts();
    EXPECT_EQ(std::count_if(lines.begin(), lines.end(),
                            [](const std::string& l) {
                                return l == "sound: [sound table] no clip \"honk\"; it plays silent";
                            }),
              1);
}

TEST_F(SoundDirectorTest, ThePlayersEngineRevsWithTheDriveAndTheAirBrakeHissesAtTheStop) {
    enginetest::ProvidePhysics(world());
    enginetest::MakeGround(world());
    auto* car = enginetest::MakeCoach(world(), {0.0f, 0.0f, 0.0f}).GetComponent<engine::CarController>();
    ASSERT_NE(car, nullptr);
    for (int i = 0; i < 30; ++i) {
        Frame(car);
    }
    EXPECT_EQ(mixer.VoiceCount(), 2) << "idle and load loops";
    const float idlePitch = director->Engine().Mix().pitch;

    car->SetInput({.throttle = 1.0f});
    for (int i = 0; i < 900 && car->CurrentSpeed() < 30.0f; ++i) {
        Frame(car);
    }
    ASSERT_GT(car->CurrentSpeed(), 30.0f);
    EXPECT_GT(director->Engine().Mix().pitch, idlePitch + 0.3f);
    EXPECT_GT(director->Engine().Mix().loadGain, director->Engine().Mix().idleGain) << "pulling hard";

    car->SetInput({.brake = 1.0f});
    int brakes = 0;
    for (int i = 0; i < 600; ++i) {
        Frame(car);
        // The brake's clip is the only one-shot here; the loops make two voices.
        brakes = std::max(brakes, mixer.VoiceCount() - 2);
    }
    EXPECT_LT(std::abs(car->CurrentSpeed()), 1.0f);
    EXPECT_EQ(brakes, 1) << "one hiss as the bus comes to rest";
    EXPECT_LT(director->Engine().Mix().pitch, idlePitch + 0.05f);

    // At the stop the game halts the bus and switches its engine off in one frame: the brake hisses
    // and the engine fades away.
    car->SetInput({.throttle = 1.0f});
    for (int i = 0; i < 900 && car->CurrentSpeed() < 15.0f; ++i) {
        Frame(car);
    }
    car->engineRunning = false;
    car->SetCurrentSpeed(0.0f);
    Frame(car);
    EXPECT_EQ(mixer.VoiceCount(), 3) << "the hiss beside the fading loops";
    for (int i = 0; i < 60; ++i) {
        Frame(car);
    }
    EXPECT_EQ(mixer.VoiceCount(), 0);

    // Out of play (no car): the engine fades away too.
    car->engineRunning = true;
    for (int i = 0; i < 30; ++i) {
        Frame(car);
    }
    EXPECT_EQ(mixer.VoiceCount(), 2);
    for (int i = 0; i < 60; ++i) {
        Frame(nullptr);
    }
    EXPECT_EQ(mixer.VoiceCount(), 0);
}

TEST_F(SoundDirectorTest, TheHornSoundsOncePerPressAndFadesWhenLetGo) {
    enginetest::ProvidePhysics(world());
    enginetest::MakeGround(world());
    auto* car = enginetest::MakeCoach(world(), {0.0f, 0.0f, 0.0f}).GetComponent<engine::CarController>();
    ASSERT_NE(car, nullptr);
    Frame(car);
    ASSERT_EQ(mixer.VoiceCount(), 2) << "the engine's loops";

    car->SetInput({.horn = true});
    for (int i = 0; i < 5; ++i) {
        Frame(car);
        EXPECT_EQ(mixer.VoiceCount(), 3) << "held, it sounds once, frame " << i;
    }
    car->SetInput({});
    for (int i = 0; i < 6; ++i) { // 0.1 s: past the release fade, well before the clip's end
        Frame(car);
    }
    EXPECT_EQ(mixer.VoiceCount(), 2);

    car->SetInput({.horn = true});
    Frame(car);
    EXPECT_EQ(mixer.VoiceCount(), 3) << "pressed again, it sounds again";
}

} // namespace
