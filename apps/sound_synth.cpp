/*
 * Synthesises mono float samples on SDL's audio thread. Open creates the shared State, passes it
 * to SDL as the callback's user pointer and starts the device; SDL then calls Callback, which has
 * Mix fill each buffer. PlayOnce and SetLoops only change the lists of shots and loops under the
 * mutex, so the mixer picks up a change with the next buffer it starts. Wave positions live in
 * State or in the shot itself, which keeps sounds continuous from one buffer to the next.
 */
#include "apps/sound_synth.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <mutex>

namespace busgame {

namespace {

constexpr int kRate = 44100;
constexpr float kTau = 6.28318530718f;

enum class Voice { Click, Splash, Fail, Blip };

struct OneShot {
    Voice voice = Voice::Blip;
    float volume = 1.0f;
    int sample = 0; // since it started
};

Voice VoiceOf(const std::string& clip) {
    if (clip.find("click") != std::string::npos || clip.find("Click") != std::string::npos) {
        return Voice::Click;
    }
    if (clip.find("splash") != std::string::npos || clip.find("Splash") != std::string::npos ||
        clip.find("water") != std::string::npos) {
        return Voice::Splash;
    }
    if (clip.find("fail") != std::string::npos || clip.find("Fail") != std::string::npos) {
        return Voice::Fail;
    }
    return Voice::Blip;
}

// Seconds each voice lasts.
float Length(Voice voice) {
    switch (voice) {
    case Voice::Click:
        return 0.05f;
    case Voice::Splash:
        return 1.0f;
    case Voice::Fail:
        return 1.2f;
    case Voice::Blip:
        return 0.12f;
    }
    return 0.1f;
}

} // namespace

struct SoundSynth::State {
    // Guards shots and loops, which both threads use. The fields after them are touched only from
    // Mix, which holds the lock for the whole buffer.
    std::mutex mutex;
    std::vector<OneShot> shots;
    std::vector<LoopingSound> loops;
    std::uint32_t noise = 0x2545F491u;
    double musicTime = 0.0;
    float enginePhase = 0.0f;
    float engineVolume = 0.0f; // eased towards its target so the hum never clicks

    // Xorshift: the state must not be zero, since zero would stay zero. Dividing by 2^31 gives
    // 0..2, and the subtraction centres that on 0.
    float Noise() {
        noise ^= noise << 13;
        noise ^= noise >> 17;
        noise ^= noise << 5;
        return static_cast<float>(noise) / 2147483648.0f - 1.0f;
    }

    float Shot(OneShot& shot) {
        // Each call moves the shot on by one sample, so Mix calls this once per shot and output
        // sample.
        const float t = static_cast<float>(shot.sample++) / kRate;
        switch (shot.voice) {
        case Voice::Click:
            return std::sin(kTau * 1800.0f * t) * std::exp(-t * 90.0f) * 0.5f;
        case Voice::Splash:
            // The last factor is a short fade-in, so the noise does not start with a click.
            return Noise() * std::exp(-t * 4.0f) * 0.35f * (1.0f - std::exp(-t * 60.0f));
        case Voice::Fail: {
            // Three notes of 0.4 s, with fmod restarting the decay for each. At t = 0.5 the pitch
            // is 370 Hz and the level 0.18 * exp(-0.3), about 0.13.
            const float pitch = t < 0.4f ? 440.0f : t < 0.8f ? 370.0f : 311.0f;
            return (std::sin(kTau * pitch * t) > 0.0f ? 0.18f : -0.18f) *
                   std::exp(-(std::fmod(t, 0.4f)) * 3.0f);
        }
        case Voice::Blip:
            return std::sin(kTau * 880.0f * t) * std::exp(-t * 30.0f) * 0.3f;
        }
        return 0.0f;
    }

    // A gentle two-voice loop: a bass line under an arpeggio, eight bars of 2 s.
    float Music(float volume) {
        static const float kRoots[4] = {130.81f, 110.0f, 174.61f, 196.0f}; // C, A, F, G
        const double t = musicTime;
        // Each root holds for 2 s, so the tune repeats after 8 s. At t = 5.1 the bar is 2 (174.61
        // Hz) and the step is 20 % 4 = 0.
        const int bar = static_cast<int>(t / 2.0) % 4;
        const float root = kRoots[bar];
        const double beat = std::fmod(t, 0.25);
        const int step = static_cast<int>(t / 0.25) % 4;
        const float ratios[4] = {1.0f, 1.25f, 1.5f, 2.0f};
        const float arp = std::sin(kTau * static_cast<float>(root * 2.0f * ratios[step] * t)) *
                          std::exp(-static_cast<float>(beat) * 8.0f);
        const float bass = std::sin(kTau * static_cast<float>(root * t));
        return (arp * 0.12f + bass * 0.08f) * volume;
    }

    float Engine(float volume, float pitch) {
        engineVolume += (volume - engineVolume) * 0.001f;
        // Phase is accumulated rather than computed from time, so a change of pitch bends the wave
        // without a jump.
        enginePhase += (45.0f * pitch) / kRate;
        enginePhase -= std::floor(enginePhase);
        const float saw = enginePhase * 2.0f - 1.0f;
        return (saw * 0.6f + Noise() * 0.1f) * 0.15f * engineVolume;
    }

    void Mix(float* out, int frames) {
        std::lock_guard lock(mutex);
        float music = 0.0f;
        float engine = 0.0f;
        float revs = 1.0f;
        for (const LoopingSound& loop : loops) {
            if (loop.clip.find("engine") != std::string::npos ||
                loop.clip.find("Engine") != std::string::npos) {
                engine = std::max(engine, loop.volume);
                revs = loop.pitch;
            } else {
                music = std::max(music, loop.volume);
            }
        }
        for (int i = 0; i < frames; ++i) {
            float sample = 0.0f;
            for (OneShot& shot : shots) {
                sample += Shot(shot) * shot.volume;
            }
            // The tune's clock stands still while no music plays, so it resumes where it stopped.
            // Engine below runs even at volume 0, which lets the hum fade out.
            if (music > 0.0f) {
                sample += Music(music);
                musicTime += 1.0 / kRate;
            }
            sample += Engine(engine, revs);
            out[i] = std::clamp(sample, -1.0f, 1.0f);
        }
        std::erase_if(shots, [](const OneShot& s) {
            return static_cast<float>(s.sample) > Length(s.voice) * static_cast<float>(kRate);
        });
    }
};

namespace {

void Callback(void* user, Uint8* stream, int bytes) {
    static_cast<SoundSynth::State*>(user)->Mix(reinterpret_cast<float*>(stream),
                                               bytes / static_cast<int>(sizeof(float)));
}

} // namespace

std::unique_ptr<SoundSynth> SoundSynth::Open(std::string& error) {
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        error = std::string("sound: SDL_InitSubSystem(audio) failed: ") + SDL_GetError();
        return nullptr;
    }
    std::unique_ptr<SoundSynth> synth(new SoundSynth());
    synth->m_state = std::make_unique<State>();
    SDL_AudioSpec want{};
    want.freq = kRate;
    want.format = AUDIO_F32SYS;
    want.channels = 1;
    want.samples = 1024;
    want.callback = Callback;
    want.userdata = synth->m_state.get();
    SDL_AudioSpec have{};
    synth->m_device = SDL_OpenAudioDevice(nullptr, 0, &want, &have, 0);
    if (synth->m_device == 0) {
        error = std::string("sound: SDL_OpenAudioDevice failed: ") + SDL_GetError();
        // m_device is still 0 here, so the destructor will not undo the init.
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return nullptr;
    }
    SDL_PauseAudioDevice(synth->m_device, 0);
    return synth;
}

SoundSynth::~SoundSynth() {
    if (m_device != 0) {
        // Closing the device ends the callbacks, and must come before m_state is freed, because
        // they use it.
        SDL_CloseAudioDevice(m_device);
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
    }
}

void SoundSynth::PlayOnce(const std::string& clip, float volume) {
    if (volume <= 0.0f) {
        return;
    }
    std::lock_guard lock(m_state->mutex);
    // At most 32 shots sound together; further ones are dropped, which bounds the work per sample.
    if (m_state->shots.size() < 32) {
        m_state->shots.push_back({VoiceOf(clip), volume, 0});
    }
}

void SoundSynth::SetLoops(const std::vector<LoopingSound>& loops) {
    std::lock_guard lock(m_state->mutex);
    m_state->loops = loops;
}

} // namespace busgame
