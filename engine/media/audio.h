#pragma once
// The audio service: the master volume, and the sounds started since the mixer last looked.
// The window's SoundDirector takes them each frame (TakeStarted) and plays them; headless runs and
// tests read the same list, so what would be heard is observable. Given a log, every sound started
// is written to it as one line, "sound: <clip>", at the info level (the console shows it with -v).
//
//   world.Provide<engine::Audio>(std::make_unique<engine::Audio>());
//   world.Get<engine::Audio>().PlayOneShot("chime");   // a game event with no audio source

#include "engine/base/ref.h"
#include "engine/scene/service.h"

#include <string>
#include <vector>

namespace engine {

class AudioSource;
class World;

struct StartedSound {
    std::string clip;    // what it sounds like ("splash", "fail", "click")
    float volume = 1.0f; // the source's volume times the master volume, 0..1: what is heard at the start
    bool loop = false;
    // The volume without the master volume, 0..1 (0 when muted): the mixer applies the master
    // volume as it changes, to sounds already playing too.
    float ownVolume = 1.0f;
    // The source that played it, which a looping sound follows (it stops when the source stops, is
    // disabled or is destroyed); absent for PlayOneShot.
    Ref<AudioSource> source;
};

class Log;

class Audio : public Service {
public:
    // `log` (optional) must outlive the service.
    explicit Audio(Log* log = nullptr) : m_log(log) {}

    // 0 (silent) .. 1; values outside are clamped. 1 unless set.
    float MasterVolume() const { return m_masterVolume; }
    void SetMasterVolume(float volume);

    // Sounds started since the last call, in the order started.
    std::vector<StartedSound> TakeStarted();
    const std::vector<StartedSound>& Started() const { return m_started; }

    // Plays `clip` once at `volume` (0..1, before the master volume), from no source: for game
    // events such as the doors, the boarding chime, coins, a knocked cone or the countdown. A clip
    // the sound table does not name plays nothing (the sound director warns once).
    void PlayOneShot(std::string clip, float volume = 1.0f);

    // Called by AudioSource::Play.
    void NotifyStarted(StartedSound sound);

    // The master volume of `world`'s audio service, 1 when there is none.
    static float MasterVolumeOf(World& world);

private:
    Log* m_log = nullptr;
    float m_masterVolume = 1.0f;
    std::vector<StartedSound> m_started;
};

} // namespace engine
