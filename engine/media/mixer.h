#pragma once
// The software mixer: voices that play sound clips at a gain and a pitch, once or looping, summed,
// scaled by the master volume and kept inside [-1, 1] by a limiter. It knows nothing of devices:
// the audio device (engine_sdl_audio) pulls Render from its own thread, and tests call Render
// directly.
//
//   Mixer mixer({.sampleRate = 44100});
//   VoiceId hum = mixer.Play(clip, 0.5f, 1.0f, true);
//   mixer.SetPitch(hum, 1.4f);            // glides there over rampSeconds
//   mixer.Render(buffer);                 // on the device's thread
//
// Every call is thread-safe: one thread renders while another plays and stops. Changes of gain,
// pitch and the master volume glide over `rampSeconds` so that none clicks; a voice starts at the
// gain asked at once, and Stop fades it out before it is dropped. A clip is resampled to the output
// rate (and by the pitch) with linear interpolation; a looping voice runs from its last sample
// straight on into its first, so a clip made to loop plays seamlessly.
//
// The limiter follows the peak of the sum (at once when it rises, releasing over
// `limiterReleaseSeconds`) and turns the whole sum down whenever that peak passes
// `limiterThreshold`: the waveform keeps its shape, and no number of voices can clip. Below the
// threshold it does nothing at all.

#include "engine/media/sound_clip.h"

#include <cstdint>
#include <memory>
#include <mutex>
#include <span>
#include <vector>

namespace engine {

using VoiceId = std::uint32_t; // 0 is no voice

struct MixerSettings {
    int sampleRate = 44100;             // output frames per second (the device's rate)
    int maxVoices = 64;                 // voices at once; Play beyond it plays nothing
    float limiterThreshold = 0.8f;      // linear, about -2 dBFS: the loudest sum let through unchanged
    float limiterReleaseSeconds = 0.2f; // how long the limiter takes to let go after a peak
    float rampSeconds = 0.01f;          // how long gain, pitch and master changes glide
};

class Mixer {
public:
    explicit Mixer(MixerSettings settings = {});

    // Starts `clip` at `gain` (0..4) and `pitch` (0.05..8: 2 is an octave up and half as long). A
    // one-shot ends by itself after its last sample; a loop plays until stopped. Returns its id, or
    // 0 when the clip is empty or absent or every voice is taken.
    VoiceId Play(std::shared_ptr<const SoundClip> clip, float gain, float pitch = 1.0f, bool loop = false);
    // Unknown or finished ids are ignored.
    void SetGain(VoiceId voice, float gain);
    void SetPitch(VoiceId voice, float pitch);
    // Fades the voice out over `fadeSeconds` (at least one sample) and drops it.
    void Stop(VoiceId voice, float fadeSeconds = 0.02f);
    void StopAll(float fadeSeconds = 0.02f);
    // Whether the voice still sounds (a stopping voice does until its fade ends).
    bool IsPlaying(VoiceId voice) const;
    int VoiceCount() const;

    // 0 (silent) .. 1; glides like a voice's gain.
    void SetMasterVolume(float volume);
    float MasterVolume() const;

    // Writes the next out.size() frames of the mix (mono) into `out`.
    void Render(std::span<float> out);

    const MixerSettings& Settings() const { return m_settings; }

    // A value that glides linearly to its target over a set number of samples.
    struct Ramp {
        float value = 0.0f;
        float target = 0.0f;
        float step = 0.0f;
        int left = 0;

        void Jump(float to);
        void Glide(float to, int samples);
        float Next();
    };

private:
    struct Voice {
        VoiceId id = 0;
        std::shared_ptr<const SoundClip> clip;
        double position = 0.0;  // in the clip's samples
        double rateRatio = 1.0; // clip samples per output frame at pitch 1
        Ramp gain;
        Ramp pitch;
        bool loop = false;
        bool stopping = false;
        bool done = false;
    };

    Voice* FindVoice(VoiceId voice);
    const Voice* FindVoice(VoiceId voice) const;
    int RampSamples(float seconds) const;
    void MixVoice(Voice& voice, std::span<float> out);

    MixerSettings m_settings;
    mutable std::mutex m_mutex;
    std::vector<Voice> m_voices;
    VoiceId m_nextId = 1;
    Ramp m_master;
    float m_peak = 0.0f; // the limiter's peak follower
    float m_releasePerSample = 0.0f;
};

} // namespace engine
