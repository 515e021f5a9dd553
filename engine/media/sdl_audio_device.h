#pragma once
// The window's audio output: SDL's default playback device, pulling the mix from a Mixer of its own
// on SDL's audio thread. It is a library of its own (engine_sdl_audio), so that the engine and its
// tests stay free of SDL.
//
//   std::string error;
//   auto device = engine::SdlAudioDevice::Open(error);
//   if (!device) { log.Warning("{}; playing without sound", error); }
//   engine::SoundDirector director(device->GetMixer(), bank);

#include "engine/media/mixer.h"

#include <cstdint>
#include <memory>
#include <string>

namespace engine {

struct SdlAudioSettings {
    int sampleRate = 44100; // asked for; the device may choose another, which the mixer then uses
    int bufferFrames = 512; // frames per callback: about 12 ms at 44.1 kHz
    MixerSettings mixer;    // its sampleRate is replaced by the device's
};

class SdlAudioDevice {
public:
    // Opens and starts the device; nothing, with `error` = "sound: <call> failed: <SDL's message>",
    // when there is no audio device (or no audio driver) to play on.
    static std::unique_ptr<SdlAudioDevice> Open(std::string& error, const SdlAudioSettings& settings = {});
    // Stops the callback before the mixer goes.
    ~SdlAudioDevice();
    SdlAudioDevice(const SdlAudioDevice&) = delete;
    SdlAudioDevice& operator=(const SdlAudioDevice&) = delete;

    Mixer& GetMixer() { return *m_mixer; }
    int SampleRate() const { return m_mixer->Settings().sampleRate; }
    // The driver SDL plays through ("pulseaudio", "alsa", "dummy").
    const std::string& DriverName() const { return m_driver; }

private:
    SdlAudioDevice() = default;
    static void PullMix(void* user, std::uint8_t* stream, int bytes);

    std::unique_ptr<Mixer> m_mixer;
    std::uint32_t m_device = 0;
    std::string m_driver;
};

} // namespace engine
