// Mixing one second of sound for 16 voices (looping clips at 22.05 kHz resampled to 44.1 kHz at
// pitches from 0.8 to 1.9, in the device's 512-frame blocks, with the limiter), beside a plain
// loop that sums 16 ready buffers of one second at a gain, in the same blocks. Each iteration times
// both, so they meet the same machine state. Counters: mix_ms and sum_ms per second of sound, their
// ratio (the mixer's price for resampling, glides and the limiter), and realtime (seconds of sound
// mixed per second of one core: what is left over for the game).

#include "engine/media/mixer.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <memory>
#include <vector>

namespace {

constexpr int kRate = 44100;
constexpr int kVoices = 16;
constexpr int kBlock = 512;

std::shared_ptr<const engine::SoundClip> NoisyTone(int seed) {
    auto clip = std::make_shared<engine::SoundClip>();
    clip->sampleRate = 22050;
    clip->samples.resize(22050);
    for (std::size_t i = 0; i < clip->samples.size(); ++i) {
        clip->samples[i] = 0.2f * std::sin(0.05f * static_cast<float>(i) * static_cast<float>(seed + 1));
    }
    return clip;
}

void BM_MixOneSecondOf16VoicesBesideAPlainSum(benchmark::State& state) {
    engine::Mixer mixer({.sampleRate = kRate});
    for (int v = 0; v < kVoices; ++v) {
        mixer.Play(NoisyTone(v), 0.3f, 0.8f + 0.07f * static_cast<float>(v), true);
    }
    std::vector<std::vector<float>> buffers(kVoices, std::vector<float>(kRate));
    for (int v = 0; v < kVoices; ++v) {
        for (int i = 0; i < kRate; ++i) {
            buffers[static_cast<std::size_t>(v)][static_cast<std::size_t>(i)] =
                0.2f * std::sin(0.01f * static_cast<float>(i * (v + 1)));
        }
    }
    std::vector<float> out(kBlock);
    using Clock = std::chrono::steady_clock;
    double mixNs = 0.0;
    double sumNs = 0.0;
    for (auto _ : state) {
        const auto t0 = Clock::now();
        for (int at = 0; at < kRate; at += kBlock) {
            mixer.Render(out);
            benchmark::DoNotOptimize(out.data());
        }
        const auto t1 = Clock::now();
        for (int at = 0; at < kRate; at += kBlock) {
            const int frames = std::min(kBlock, kRate - at);
            std::fill(out.begin(), out.end(), 0.0f);
            for (const std::vector<float>& buffer : buffers) {
                for (int i = 0; i < frames; ++i) {
                    out[static_cast<std::size_t>(i)] += 0.3f * buffer[static_cast<std::size_t>(at + i)];
                }
            }
            benchmark::DoNotOptimize(out.data());
        }
        benchmark::ClobberMemory();
        const auto t2 = Clock::now();
        mixNs += std::chrono::duration<double, std::nano>(t1 - t0).count();
        sumNs += std::chrono::duration<double, std::nano>(t2 - t1).count();
    }
    const auto n = static_cast<double>(state.iterations());
    state.counters["mix_ms"] = mixNs / n / 1e6;
    state.counters["sum_ms"] = sumNs / n / 1e6;
    state.counters["ratio"] = mixNs / sumNs;
    state.counters["realtime"] = 1e9 * n / mixNs;
}
BENCHMARK(BM_MixOneSecondOf16VoicesBesideAPlainSum)->Unit(benchmark::kMillisecond)->MinTime(1.0);

} // namespace

BENCHMARK_MAIN();
