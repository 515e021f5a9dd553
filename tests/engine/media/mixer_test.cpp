// The mixer, rendered by hand: what one voice plays, how pitch resamples, loops round their seam,
// the limiter under many loud voices, the master volume and the glides that keep changes click-free.

#include "engine/media/mixer.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <vector>

namespace {

using engine::Mixer;
using engine::MixerSettings;
using engine::SoundClip;
using engine::VoiceId;

constexpr int kRate = 44100;
constexpr float kTau = 6.28318530718f;

std::shared_ptr<const SoundClip> Clip(std::vector<float> samples, int rate = kRate) {
    return std::make_shared<const SoundClip>(SoundClip{rate, std::move(samples)});
}

std::shared_ptr<const SoundClip> Constant(std::size_t count, float value, int rate = kRate) {
    return Clip(std::vector<float>(count, value), rate);
}

// `periods` whole cycles of a sine in `count` samples: a clip made to loop. It starts a radian in,
// away from zero, so that a seam that ran into silence instead of the first sample would show.
std::shared_ptr<const SoundClip> SineLoop(std::size_t count, int periods, float amplitude) {
    std::vector<float> samples(count);
    for (std::size_t i = 0; i < count; ++i) {
        samples[i] = amplitude * std::sin(kTau * static_cast<float>(periods) * static_cast<float>(i) /
                                              static_cast<float>(count) +
                                          1.0f);
    }
    return Clip(std::move(samples));
}

std::vector<float> Render(Mixer& mixer, std::size_t frames) {
    std::vector<float> out(frames);
    mixer.Render(out);
    return out;
}

float MaxStep(const std::vector<float>& samples) {
    float step = 0.0f;
    for (std::size_t i = 1; i < samples.size(); ++i) {
        step = std::max(step, std::abs(samples[i] - samples[i - 1]));
    }
    return step;
}

TEST(Mixer, OneShotPlaysItsSamplesAtTheGainAskedThenEnds) {
    Mixer mixer({.sampleRate = kRate});
    std::vector<float> samples(300);
    for (std::size_t i = 0; i < samples.size(); ++i) {
        samples[i] = 0.7f * std::sin(static_cast<float>(i) * 0.37f);
    }
    const VoiceId voice = mixer.Play(Clip(samples), 0.5f);
    ASSERT_NE(voice, 0u);
    // Rendered in uneven blocks, as a device asks: the voice carries on across them.
    std::vector<float> out = Render(mixer, 128);
    const std::vector<float> rest = Render(mixer, 272);
    out.insert(out.end(), rest.begin(), rest.end());
    for (std::size_t i = 0; i < samples.size(); ++i) {
        ASSERT_FLOAT_EQ(out[i], 0.5f * samples[i]) << "sample " << i;
    }
    for (std::size_t i = samples.size(); i < out.size(); ++i) {
        ASSERT_EQ(out[i], 0.0f) << "after its end, sample " << i;
    }
    EXPECT_FALSE(mixer.IsPlaying(voice));
    EXPECT_EQ(mixer.VoiceCount(), 0);
}

TEST(Mixer, PitchAndTheClipsRateSetHowLongItPlays) {
    struct Row {
        const char* name;
        float pitch;
        int clipRate;
        std::size_t expectedFrames;
    };
    constexpr std::size_t kSamples = 1000;
    const Row rows[] = {
        {"pitch 1", 1.0f, kRate, kSamples},
        {"pitch 2 halves it", 2.0f, kRate, kSamples / 2},
        {"pitch 0.5 doubles it", 0.5f, kRate, kSamples * 2},
        {"a clip at half the output rate lasts as long in seconds", 1.0f, kRate / 2, kSamples * 2},
        {"both", 2.0f, kRate / 2, kSamples},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        Mixer mixer({.sampleRate = kRate});
        mixer.Play(Constant(kSamples, 0.25f, row.clipRate), 1.0f, row.pitch);
        const std::vector<float> out = Render(mixer, kSamples * 4);
        const auto sounding =
            static_cast<std::size_t>(std::count_if(out.begin(), out.end(), [](float s) { return s > 0.0f; }));
        EXPECT_EQ(sounding, row.expectedFrames);
        EXPECT_EQ(mixer.VoiceCount(), 0);
    }
}

TEST(Mixer, LoopsWrapRoundTheSeamWithoutAClick) {
    // 10 cycles of 100 Hz in 4410 samples: the clip's end runs on into its start.
    constexpr float kAmplitude = 0.5f;
    const auto clip = SineLoop(4410, 10, kAmplitude);
    for (float pitch : {1.0f, 1.37f, 0.71f}) {
        SCOPED_TRACE(pitch);
        Mixer mixer({.sampleRate = kRate});
        const VoiceId voice = mixer.Play(clip, 1.0f, pitch, true);
        // Three times round, in blocks that end at no particular place.
        std::vector<float> out;
        for (int block = 0; block < 30; ++block) {
            const std::vector<float> part = Render(mixer, 500);
            out.insert(out.end(), part.begin(), part.end());
        }
        EXPECT_TRUE(mixer.IsPlaying(voice));
        // The steepest a 100 Hz sine at this pitch ever moves in one sample; a click at the seam
        // would be a jump many times that.
        const float steepest = kAmplitude * kTau * 100.0f * pitch / kRate;
        EXPECT_LE(MaxStep(out), steepest * 1.01f);
        EXPECT_GT(*std::max_element(out.begin(), out.end()), kAmplitude * 0.99f);
    }
}

TEST(Mixer, LimiterKeepsThirtyTwoLoudVoicesInsideFullScale) {
    Mixer mixer({.sampleRate = kRate});
    // Full-scale square waves, in phase and not: the worst a sum can be.
    std::vector<float> square(441);
    for (std::size_t i = 0; i < square.size(); ++i) {
        square[i] = i < square.size() / 2 ? 1.0f : -1.0f;
    }
    const auto clip = Clip(square);
    std::vector<VoiceId> voices;
    for (int i = 0; i < 32; ++i) {
        voices.push_back(mixer.Play(clip, 4.0f, 1.0f + 0.05f * static_cast<float>(i % 8), true));
        ASSERT_NE(voices.back(), 0u);
    }
    float peak = 0.0f;
    for (int block = 0; block < 86; ++block) { // about a second
        for (float s : Render(mixer, 512)) {
            ASSERT_TRUE(std::isfinite(s));
            ASSERT_LE(std::abs(s), 1.0f);
            peak = std::max(peak, std::abs(s));
        }
    }
    EXPECT_GT(peak, 0.5f) << "turned down, not off";
    EXPECT_LE(peak, mixer.Settings().limiterThreshold + 1e-6f);

    // Once the loud voices are gone and the limiter has let go, a quiet sound passes untouched.
    mixer.StopAll(0.01f);
    Render(mixer, kRate);
    EXPECT_EQ(mixer.VoiceCount(), 0);
    mixer.Play(Constant(100, 0.5f), 1.0f);
    const std::vector<float> after = Render(mixer, 100);
    EXPECT_FLOAT_EQ(after.front(), 0.5f);
    EXPECT_FLOAT_EQ(after.back(), 0.5f);
}

TEST(Mixer, MasterVolumeZeroIsSilenceAndItsChangeGlides) {
    Mixer mixer({.sampleRate = kRate, .rampSeconds = 0.01f});
    mixer.Play(SineLoop(441, 1, 0.5f), 1.0f, 1.0f, true);
    Render(mixer, 1000);
    mixer.SetMasterVolume(0.0f);
    const std::vector<float> glide = Render(mixer, 441); // the 10 ms glide
    // At most the sine's own steepest step plus the volume's step each sample: no click.
    EXPECT_LE(MaxStep(glide), (0.5f * kTau + 0.5f) / 441.0f * 1.01f);
    const std::vector<float> silent = Render(mixer, 4000);
    EXPECT_TRUE(std::all_of(silent.begin(), silent.end(), [](float s) { return s == 0.0f; }));
    mixer.SetMasterVolume(1.0f);
    Render(mixer, 441);
    const std::vector<float> back = Render(mixer, 441);
    EXPECT_NEAR(*std::max_element(back.begin(), back.end()), 0.5f, 0.01f);
}

TEST(Mixer, StopAndGainChangesFadeInsteadOfCutting) {
    Mixer mixer({.sampleRate = kRate, .rampSeconds = 0.01f});
    const VoiceId voice = mixer.Play(Constant(1000, 0.5f), 1.0f, 1.0f, true);
    Render(mixer, 100);
    mixer.SetGain(voice, 0.0f);
    const std::vector<float> down = Render(mixer, 441);
    EXPECT_LE(MaxStep(down), 0.5f / 441.0f * 1.01f);
    EXPECT_EQ(down.back(), 0.0f);
    EXPECT_TRUE(mixer.IsPlaying(voice)) << "at gain 0 a voice still plays, ready to come back";

    mixer.SetGain(voice, 1.0f);
    Render(mixer, 441);
    mixer.Stop(voice, 0.02f);
    const std::vector<float> fade = Render(mixer, 882);
    EXPECT_LE(MaxStep(fade), 0.5f / 882.0f * 1.01f);
    EXPECT_TRUE(std::is_sorted(fade.rbegin(), fade.rend())) << "falls all the way";
    Render(mixer, 10);
    EXPECT_FALSE(mixer.IsPlaying(voice));
    mixer.SetGain(voice, 1.0f); // a finished voice's id is ignored
    EXPECT_EQ(mixer.VoiceCount(), 0);
}

TEST(Mixer, RefusesWhatItCannotPlay) {
    Mixer mixer({.sampleRate = kRate, .maxVoices = 2});
    EXPECT_EQ(mixer.Play(nullptr, 1.0f), 0u);
    EXPECT_EQ(mixer.Play(Clip({}), 1.0f), 0u) << "no samples";
    const auto clip = Constant(10, 0.1f);
    EXPECT_NE(mixer.Play(clip, 1.0f), 0u);
    EXPECT_NE(mixer.Play(clip, 1.0f), 0u);
    EXPECT_EQ(mixer.Play(clip, 1.0f), 0u) << "every voice taken";
    Render(mixer, 20);
    EXPECT_NE(mixer.Play(clip, 1.0f), 0u) << "finished voices free their places";
    // Nonsense gains and pitches are held to the ranges, never passed on as NaN.
    mixer.Play(clip, std::nanf(""), std::nanf(""));
    for (float s : Render(mixer, 20)) {
        EXPECT_TRUE(std::isfinite(s));
    }
}

} // namespace
