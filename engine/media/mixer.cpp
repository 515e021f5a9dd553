/*
 * Sums the playing voices into a mono buffer, scales the sum by the master volume and limits it.
 * Control calls such as Play, SetGain and Stop change the voices under the mutex that Render holds
 * while mixing, so a change falls between two buffers. They mostly set ramps, which Render then
 * steps one sample at a time. A voice that ends is first marked done by MixVoice and erased
 * afterwards. FindVoice takes no lock itself: its caller must already hold the mutex, which is not
 * recursive.
 */
#include "engine/media/mixer.h"

#include <algorithm>
#include <cmath>

namespace engine {

namespace {

constexpr float kMaxVoiceGain = 4.0f;
constexpr float kMinPitch = 0.05f;
constexpr float kMaxPitch = 8.0f;

float ClampOr(float value, float low, float high, float otherwise) {
    // std::clamp would let a NaN through, so non-finite values take the fallback instead: 0 for a
    // gain, 1 for a pitch.
    return std::isfinite(value) ? std::clamp(value, low, high) : otherwise;
}

} // namespace

void Mixer::Ramp::Jump(float to) {
    value = to;
    target = to;
    step = 0.0f;
    left = 0;
}

void Mixer::Ramp::Glide(float to, int samples) {
    if (samples <= 0) {
        Jump(to);
        return;
    }
    target = to;
    left = samples;
    // Measured from the present value, not the old target, so a glide interrupted midway goes on
    // without a jump: 0.2 to 1 over 4 samples steps by 0.2.
    step = (to - value) / static_cast<float>(samples);
}

float Mixer::Ramp::Next() {
    if (left > 0) {
        // The last step lands on the target exactly, whatever rounding the steps gathered.
        value = --left == 0 ? target : value + step;
    }
    return value;
}

Mixer::Mixer(MixerSettings settings) : m_settings(settings) {
    m_settings.sampleRate = std::max(m_settings.sampleRate, 1);
    m_settings.maxVoices = std::max(m_settings.maxVoices, 0);
    m_settings.limiterThreshold = std::clamp(m_settings.limiterThreshold, 0.01f, 1.0f);
    // The peak falls by e^-3 (to 5 %) over the release time.
    const float releaseSamples =
        std::max(m_settings.limiterReleaseSeconds, 0.0f) * static_cast<float>(m_settings.sampleRate);
    // Applied once per sample: 0.2 s at 44100 Hz gives exp(-3 / 8820), about 0.99966. With no
    // release time the factor is 0 and the follower forgets each peak at once.
    m_releasePerSample = releaseSamples > 0.0f ? std::exp(-3.0f / releaseSamples) : 0.0f;
    m_master.Jump(1.0f);
    // Voices are never reallocated while the device's thread renders them.
    m_voices.reserve(static_cast<std::size_t>(m_settings.maxVoices));
}

int Mixer::RampSamples(float seconds) const {
    // 0.01 s at 44100 Hz is 441 samples. The minimum of one makes even a zero-length fade pass
    // through Next.
    return std::max(1, static_cast<int>(std::lround(std::max(seconds, 0.0f) * m_settings.sampleRate)));
}

Mixer::Voice* Mixer::FindVoice(VoiceId voice) {
    auto it =
        std::find_if(m_voices.begin(), m_voices.end(), [voice](const Voice& v) { return v.id == voice; });
    return it == m_voices.end() || it->done ? nullptr : &*it;
}

const Mixer::Voice* Mixer::FindVoice(VoiceId voice) const {
    return const_cast<Mixer*>(this)->FindVoice(voice);
}

VoiceId Mixer::Play(std::shared_ptr<const SoundClip> clip, float gain, float pitch, bool loop) {
    // MixVoice reads the first sample unchecked, so an empty clip has to be refused here.
    if (!clip || clip->samples.empty() || clip->sampleRate <= 0) {
        return 0;
    }
    std::lock_guard lock(m_mutex);
    std::erase_if(m_voices, [](const Voice& v) { return v.done; });
    if (static_cast<int>(m_voices.size()) >= m_settings.maxVoices) {
        return 0;
    }
    Voice voice;
    voice.id = m_nextId++;
    // When the counter wraps, 0 is skipped because it means no voice.
    if (m_nextId == 0) {
        m_nextId = 1;
    }
    // A clip at 22050 Hz in a 44100 Hz mix moves 0.5 samples per frame at pitch 1. The rate must
    // be read before the clip is moved from below.
    voice.rateRatio = static_cast<double>(clip->sampleRate) / m_settings.sampleRate;
    voice.clip = std::move(clip);
    voice.gain.Jump(ClampOr(gain, 0.0f, kMaxVoiceGain, 0.0f));
    voice.pitch.Jump(ClampOr(pitch, kMinPitch, kMaxPitch, 1.0f));
    voice.loop = loop;
    m_voices.push_back(std::move(voice));
    return m_voices.back().id;
}

void Mixer::SetGain(VoiceId voice, float gain) {
    std::lock_guard lock(m_mutex);
    // A stopping voice takes no new gain: the glide would replace its fade, and the voice would be
    // cut off at an audible level.
    if (Voice* v = FindVoice(voice); v && !v->stopping) {
        v->gain.Glide(ClampOr(gain, 0.0f, kMaxVoiceGain, 0.0f), RampSamples(m_settings.rampSeconds));
    }
}

void Mixer::SetPitch(VoiceId voice, float pitch) {
    std::lock_guard lock(m_mutex);
    if (Voice* v = FindVoice(voice)) {
        v->pitch.Glide(ClampOr(pitch, kMinPitch, kMaxPitch, 1.0f), RampSamples(m_settings.rampSeconds));
    }
}

void Mixer::Stop(VoiceId voice, float fadeSeconds) {
    std::lock_guard lock(m_mutex);
    // A second Stop leaves the first fade running rather than starting it over.
    if (Voice* v = FindVoice(voice); v && !v->stopping) {
        v->stopping = true;
        v->gain.Glide(0.0f, RampSamples(fadeSeconds));
    }
}

void Mixer::StopAll(float fadeSeconds) {
    std::lock_guard lock(m_mutex);
    for (Voice& v : m_voices) {
        if (!v.stopping) {
            v.stopping = true;
            v.gain.Glide(0.0f, RampSamples(fadeSeconds));
        }
    }
}

bool Mixer::IsPlaying(VoiceId voice) const {
    std::lock_guard lock(m_mutex);
    return FindVoice(voice) != nullptr;
}

int Mixer::VoiceCount() const {
    std::lock_guard lock(m_mutex);
    return static_cast<int>(
        std::count_if(m_voices.begin(), m_voices.end(), [](const Voice& v) { return !v.done; }));
}

void Mixer::SetMasterVolume(float volume) {
    std::lock_guard lock(m_mutex);
    m_master.Glide(ClampOr(volume, 0.0f, 1.0f, 0.0f), RampSamples(m_settings.rampSeconds));
}

float Mixer::MasterVolume() const {
    std::lock_guard lock(m_mutex);
    // The target rather than the gliding value, so a new setting reads back at once.
    return m_master.target;
}

void Mixer::MixVoice(Voice& voice, std::span<float> out) {
    const std::vector<float>& samples = voice.clip->samples;
    const std::size_t count = samples.size();
    const double length = static_cast<double>(count);
    for (float& sample : out) {
        const float gain = voice.gain.Next();
        const float pitch = voice.pitch.Next();
        const auto index = static_cast<std::size_t>(voice.position);
        // The fraction weighs two neighbouring samples: position 2.25 takes three quarters of
        // sample 2 and one quarter of sample 3.
        const float frac = static_cast<float>(voice.position - static_cast<double>(index));
        const float s0 = samples[index];
        // A loop's last sample leads into its first; a one-shot's into silence.
        const float s1 = index + 1 < count ? samples[index + 1] : (voice.loop ? samples[0] : 0.0f);
        sample += (s0 + (s1 - s0) * frac) * gain;

        voice.position += static_cast<double>(pitch) * voice.rateRatio;
        if (voice.position >= length) {
            if (!voice.loop) {
                voice.done = true;
                return;
            }
            // Keeps the overshoot so the loop holds its timing: length 100 and position 101.5 go
            // on at 1.5. It also covers a step longer than the clip.
            voice.position = std::fmod(voice.position, length);
        }
        // left reaches 0 on the very sample whose gain lands on 0, so the voice is dropped in
        // silence.
        if (voice.stopping && voice.gain.left == 0) {
            voice.done = true;
            return;
        }
    }
}

void Mixer::Render(std::span<float> out) {
    // MixVoice adds to the buffer instead of overwriting it, so the buffer must start at zero.
    std::fill(out.begin(), out.end(), 0.0f);
    std::lock_guard lock(m_mutex);
    for (Voice& voice : m_voices) {
        if (!voice.done) {
            MixVoice(voice, out);
        }
    }
    std::erase_if(m_voices, [](const Voice& v) { return v.done; });

    const float threshold = m_settings.limiterThreshold;
    for (float& sample : out) {
        float x = sample * m_master.Next();
        // An infinity would not decay out of m_peak, so non-finite samples become 0 before they
        // reach the follower.
        if (!std::isfinite(x)) {
            x = 0.0f;
        }
        // Instant attack: the follower is never below the sample it follows, so the scaled sample
        // never passes the threshold.
        m_peak = std::max(std::abs(x), m_peak * m_releasePerSample);
        if (m_peak > threshold) {
            // With a threshold of 0.8, a peak of 1.6 is halved to 0.8. The samples after it are
            // turned down too, less and less as m_peak falls back to the threshold.
            x *= threshold / m_peak;
        }
        sample = x;
    }
}

} // namespace engine
