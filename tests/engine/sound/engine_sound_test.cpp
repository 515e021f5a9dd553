// The engine-sound model: revs from speed and throttle, their smooth rise and fall, and the idle to
// load cross-fade.

#include "engine/sound/engine_sound.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <utility>
#include <vector>

namespace {

using engine::EngineSoundInput;
using engine::EngineSoundModel;
using engine::EngineSoundSettings;

constexpr float kFrame = 1.0f / 60.0f;

// The pitch once a frame for `seconds` of frames of `frame` seconds.
std::vector<float> Drive(EngineSoundModel& model, const EngineSoundInput& input, float seconds,
                         float frame = kFrame) {
    std::vector<float> pitches;
    for (float t = 0.0f; t < seconds; t += frame) {
        model.Update(frame, input);
        pitches.push_back(model.Mix().pitch);
    }
    return pitches;
}

EngineSoundInput Running(float speedKmh, float throttle = 0.0f) {
    return {.speedKmh = speedKmh, .maxSpeedKmh = 80.0f, .throttle = throttle, .running = true};
}

TEST(EngineSound, RevsAndPitchRiseWithSpeed) {
    const EngineSoundSettings settings;
    float lastRevs = -1.0f;
    float lastPitch = 0.0f;
    for (float speed : {0.0f, 10.0f, 25.0f, 40.0f, 60.0f, 80.0f}) {
        SCOPED_TRACE(speed);
        EngineSoundModel model;
        Drive(model, Running(speed), 5.0f);
        EXPECT_GT(model.Revs(), lastRevs);
        EXPECT_GT(model.Mix().pitch, lastPitch);
        lastRevs = model.Revs();
        lastPitch = model.Mix().pitch;
    }
    EngineSoundModel idle;
    Drive(idle, Running(0.0f), 5.0f);
    EXPECT_FLOAT_EQ(idle.Mix().pitch, settings.idlePitch) << "at rest with no throttle: idle";
    EngineSoundModel flatOut;
    Drive(flatOut, Running(80.0f, 1.0f), 5.0f);
    EXPECT_NEAR(flatOut.Mix().pitch, settings.maxPitch, 1e-3f) << "top speed, full throttle: full revs";
    // Reversing revs the engine as driving forwards does.
    EngineSoundModel reverse;
    Drive(reverse, Running(-15.0f), 5.0f);
    EngineSoundModel forward;
    Drive(forward, Running(15.0f), 5.0f);
    EXPECT_FLOAT_EQ(reverse.Revs(), forward.Revs());
}

TEST(EngineSound, AStepInSpeedChangesThePitchSmoothly) {
    const EngineSoundSettings settings;
    EngineSoundModel model;
    Drive(model, Running(0.0f), 2.0f);
    // The bus is suddenly at top speed (the game sets speeds directly), then suddenly stopped.
    const std::vector<float> up = Drive(model, Running(80.0f, 1.0f), 3.0f);
    const std::vector<float> down = Drive(model, Running(0.0f), 3.0f);
    const float range = settings.maxPitch - settings.idlePitch;
    for (const auto& [name, pitches] : {std::pair{"rising", up}, std::pair{"falling", down}}) {
        SCOPED_TRACE(name);
        float biggest = 0.0f;
        float biggestTurn = 0.0f;
        for (std::size_t i = 1; i < pitches.size(); ++i) {
            const float step = pitches[i] - pitches[i - 1];
            biggest = std::max(biggest, std::abs(step));
            if (i > 1) {
                biggestTurn = std::max(biggestTurn, std::abs(step - (pitches[i - 1] - pitches[i - 2])));
            }
        }
        // No frame moves the pitch far, even for a jump from rest to top speed, and the pitch's speed
        // itself changes gently: no kink that the ear would take for a gear change.
        EXPECT_LE(biggest, 0.05f * range);
        EXPECT_LE(biggestTurn, biggest * 0.35f);
        EXPECT_LT(std::abs(pitches[1] - pitches[0]), biggest * 0.5f) << "sets off gently";
        EXPECT_TRUE(name == std::string("rising") ? std::is_sorted(pitches.begin(), pitches.end())
                                                  : std::is_sorted(pitches.rbegin(), pitches.rend()))
            << "no overshoot, no wobble";
    }
    EXPECT_NEAR(up.back(), settings.maxPitch, 0.01f * range);
    EXPECT_NEAR(down.back(), settings.idlePitch, 0.01f * range);
}

TEST(EngineSound, TheSmoothingDoesNotDependOnTheFrameRate) {
    EngineSoundModel at60;
    EngineSoundModel at20;
    const std::vector<float> fine = Drive(at60, Running(50.0f, 0.6f), 1.5f, 1.0f / 60.0f);
    const std::vector<float> coarse = Drive(at20, Running(50.0f, 0.6f), 1.5f, 1.0f / 20.0f);
    EXPECT_NEAR(at60.Revs(), at20.Revs(), 0.01f);
    EXPECT_NEAR(fine[29], coarse[9], 0.02f) << "half a second in";
}

TEST(EngineSound, ThrottleCrossFadesIdleIntoLoadAtEqualPower) {
    EngineSoundModel model;
    Drive(model, Running(20.0f, 0.0f), 3.0f);
    EXPECT_GT(model.Mix().idleGain, 0.5f);
    EXPECT_NEAR(model.Mix().loadGain, 0.0f, 1e-3f);

    Drive(model, Running(20.0f, 0.5f), 3.0f);
    const engine::EngineSoundMix half = model.Mix();
    EXPECT_NEAR(half.idleGain, half.loadGain, 1e-3f);
    const float level = std::hypot(half.idleGain, half.loadGain);

    Drive(model, Running(20.0f, 1.0f), 3.0f);
    EXPECT_NEAR(model.Mix().idleGain, 0.0f, 1e-3f);
    EXPECT_GE(model.Mix().loadGain, level) << "full throttle is no quieter than half";

    // Switched off, it fades out over its fade time and then is silent.
    EXPECT_FALSE(model.IsSilent());
    engine::EngineSoundInput off = Running(0.0f);
    off.running = false;
    Drive(model, off, EngineSoundSettings{}.fadeSeconds * 0.5f);
    EXPECT_FALSE(model.IsSilent()) << "still fading";
    Drive(model, off, EngineSoundSettings{}.fadeSeconds * 0.6f);
    EXPECT_TRUE(model.IsSilent());
    EXPECT_EQ(model.Mix().idleGain, 0.0f);
    EXPECT_EQ(model.Mix().loadGain, 0.0f);
}

} // namespace
