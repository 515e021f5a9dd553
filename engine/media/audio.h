#pragma once
// The audio service: the master volume, and the sounds started since the mixer last looked.
// The window's mixer takes them each frame (TakeStarted) and plays them; headless runs and tests
// read the same list, so what would be heard is observable.
//
//   world.Provide<engine::Audio>(std::make_unique<engine::Audio>());

#include "engine/scene/service.h"

#include <string>
#include <vector>

namespace engine {

class World;

struct StartedSound {
    std::string clip;    // what it sounds like ("splash", "fail", "click")
    float volume = 1.0f; // the source's volume times the master volume, 0..1
    bool loop = false;
};

class Audio : public Service {
public:
    // 0 (silent) .. 1; values outside are clamped. 1 unless set.
    float MasterVolume() const { return m_masterVolume; }
    void SetMasterVolume(float volume);

    // Sounds started since the last call, in the order started.
    std::vector<StartedSound> TakeStarted();
    const std::vector<StartedSound>& Started() const { return m_started; }

    // Called by AudioSource::Play.
    void NotifyStarted(StartedSound sound);

    // The master volume of `world`'s audio service, 1 when there is none.
    static float MasterVolumeOf(World& world);

private:
    float m_masterVolume = 1.0f;
    std::vector<StartedSound> m_started;
};

} // namespace engine
