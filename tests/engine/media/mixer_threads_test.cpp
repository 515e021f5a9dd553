// The mixer renders on the audio device's thread while the game plays, changes and stops voices on
// the main thread. Under ThreadSanitizer a change that bypassed the mixer's lock is reported.

#include "engine/media/mixer.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cmath>
#include <memory>
#include <thread>
#include <vector>

namespace {

TEST(MixerThreads, TheGameChangesVoicesWhileTheDeviceRenders) {
    engine::Mixer mixer({.sampleRate = 8000, .maxVoices = 16});
    auto clip = std::make_shared<engine::SoundClip>(engine::SoundClip{8000, std::vector<float>(200, 0.9f)});
    std::atomic<bool> running{true};
    std::atomic<bool> outOfRange{false};
    std::atomic<int> blocks{0};
    std::thread device([&] {
        std::vector<float> out(64);
        while (running.load()) {
            mixer.Render(out);
            for (float s : out) {
                if (!std::isfinite(s) || std::abs(s) > 1.0f) {
                    outOfRange = true;
                }
            }
            blocks.fetch_add(1);
        }
    });

    std::vector<engine::VoiceId> voices;
    for (int i = 0; i < 1000; ++i) {
        if (engine::VoiceId v = mixer.Play(clip, 2.0f, 0.5f + static_cast<float>(i % 5) * 0.3f, i % 3 == 0)) {
            voices.push_back(v);
        }
        const engine::VoiceId some = voices[static_cast<std::size_t>(i) % voices.size()];
        mixer.SetGain(some, static_cast<float>(i % 4));
        mixer.SetPitch(some, 1.5f);
        if (i % 2 == 0) {
            mixer.Stop(some, 0.001f);
        }
        mixer.SetMasterVolume(static_cast<float>(i % 10) / 10.0f);
        (void)mixer.IsPlaying(some);
    }
    mixer.StopAll(0.001f);
    // Let the device render the fades out.
    const int seen = blocks.load();
    while (blocks.load() < seen + 10) {
        std::this_thread::yield();
    }
    running = false;
    device.join();

    EXPECT_FALSE(outOfRange.load());
    EXPECT_EQ(mixer.VoiceCount(), 0);
}

} // namespace
