// The SDL audio device on SDL's "dummy" driver, which pulls the mix on a thread of its own at the
// real rate without any sound hardware: the device opens, its callback renders the mixer, and
// without a driver Open says why in SDL's words.

#include "engine/media/sdl_audio_device.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <memory>
#include <string>
#include <thread>

namespace {

class AudioDriver {
public:
    explicit AudioDriver(const char* name) { setenv("SDL_AUDIODRIVER", name, 1); }
    ~AudioDriver() { unsetenv("SDL_AUDIODRIVER"); }
};

TEST(SdlAudioDevice, PlaysTheMixerThroughTheDevicesCallback) {
    AudioDriver dummy("dummy");
    std::string error;
    std::unique_ptr<engine::SdlAudioDevice> device = engine::SdlAudioDevice::Open(error);
    ASSERT_NE(device, nullptr) << error;
    EXPECT_EQ(device->DriverName(), "dummy");
    EXPECT_GT(device->SampleRate(), 0);
    EXPECT_EQ(device->GetMixer().Settings().sampleRate, device->SampleRate());

    // A twentieth of a second of sound is rendered away by the callback, not by the test.
    auto clip = std::make_shared<engine::SoundClip>();
    clip->sampleRate = device->SampleRate();
    clip->samples.assign(static_cast<std::size_t>(device->SampleRate() / 20), 0.25f);
    const engine::VoiceId voice = device->GetMixer().Play(clip, 1.0f);
    ASSERT_NE(voice, 0u);
    const auto giveUp = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (device->GetMixer().IsPlaying(voice) && std::chrono::steady_clock::now() < giveUp) {
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    EXPECT_FALSE(device->GetMixer().IsPlaying(voice));
}

TEST(SdlAudioDevice, WithoutADriverOpenSaysWhyInSdlsWords) {
    AudioDriver none("no-such-driver");
    std::string error;
    EXPECT_EQ(engine::SdlAudioDevice::Open(error), nullptr);
    EXPECT_EQ(error.rfind("sound: SDL_InitSubSystem(audio) failed: ", 0), 0u) << error;
    EXPECT_GT(error.size(), std::string("sound: SDL_InitSubSystem(audio) failed: ").size())
        << "SDL's own text";
}

} // namespace
