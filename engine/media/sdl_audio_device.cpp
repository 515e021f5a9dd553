#include "engine/media/sdl_audio_device.h"

#include <SDL.h>

#include <algorithm>
#include <span>

namespace engine {

void SdlAudioDevice::PullMix(void* user, std::uint8_t* stream, int bytes) {
    // The device was opened for 32-bit float mono, which SDL converts to what the hardware takes.
    static_cast<SdlAudioDevice*>(user)->m_mixer->Render(
        std::span<float>(reinterpret_cast<float*>(stream), static_cast<std::size_t>(bytes) / sizeof(float)));
}

std::unique_ptr<SdlAudioDevice> SdlAudioDevice::Open(std::string& error, const SdlAudioSettings& settings) {
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        error = std::string("sound: SDL_InitSubSystem(audio) failed: ") + SDL_GetError();
        return nullptr;
    }
    std::unique_ptr<SdlAudioDevice> device(new SdlAudioDevice());
    SDL_AudioSpec want{};
    want.freq = settings.sampleRate;
    want.format = AUDIO_F32SYS;
    want.channels = 1;
    want.samples = static_cast<Uint16>(std::clamp(settings.bufferFrames, 64, 8192));
    want.callback = PullMix;
    want.userdata = device.get();
    SDL_AudioSpec have{};
    device->m_device = SDL_OpenAudioDevice(nullptr, 0, &want, &have, SDL_AUDIO_ALLOW_FREQUENCY_CHANGE);
    if (device->m_device == 0) {
        error = std::string("sound: SDL_OpenAudioDevice failed: ") + SDL_GetError();
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return nullptr;
    }
    // A device opens paused: the mixer, at the rate the device chose, is in place before the first
    // callback.
    MixerSettings mixerSettings = settings.mixer;
    mixerSettings.sampleRate = have.freq;
    device->m_mixer = std::make_unique<Mixer>(mixerSettings);
    const char* driver = SDL_GetCurrentAudioDriver();
    device->m_driver = driver ? driver : "";
    SDL_PauseAudioDevice(device->m_device, 0);
    return device;
}

SdlAudioDevice::~SdlAudioDevice() {
    if (m_device != 0) {
        SDL_CloseAudioDevice(m_device);
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
    }
}

} // namespace engine
