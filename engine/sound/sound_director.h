#pragma once
// The engine's choice of what to play: once a frame it hands the mixer what the game asked for and
// what the player's bus sounds like. The window calls Update after the world's frame; nothing else
// reaches the mixer.
//
// - Sounds started this frame (Audio::TakeStarted) play their clip from the sound table at the
//   table's gain times the source's volume. Playing a source again restarts its sound. A looping
//   sound follows its source: its volume and mute as they change, and it fades out when the source
//   stops, is disabled, its object deactivated (the menu's music toggle) or destroyed (a scene
//   change). A one-shot rings out to its end.
// - The master volume (the menu's slider and sound toggle) is the mixer's, so it reaches sounds
//   already playing.
// - The player's bus: its engine (EngineSoundModel) while it runs, its horn while the driver sounds
//   it (DrivingInput::horn; let go early, it fades), and the air brake's hiss when it comes to rest
//   after driving.
// A clip the table does not name plays nothing, with one warning per name. Each sound of its own it
// starts (the engine's loops, the horn, the brake) is logged as "sound: <clip>", as the audio
// service logs the game's.
//
//   SoundDirector director(mixer, world.Get<SoundBank>());
//   director.Update(world, playerCar);   // every frame; nullptr outside play

#include "engine/base/ref.h"
#include "engine/media/mixer.h"
#include "engine/sound/engine_sound.h"

#include <set>
#include <string>
#include <vector>

namespace engine {

class AudioSource;
class CarController;
class SoundBank;
struct SoundEntry;
class World;

struct SoundDirectorSettings {
    EngineSoundSettings engine;
    const char* idleClip = "engine";      // the engine's loop at idle
    const char* loadClip = "engine_load"; // the engine's loop under load
    const char* brakeClip = "brake";      // the air brake's hiss
    const char* hornClip = "horn";        // the horn, once per press
    float engineGain = 0.55f;             // the engine against the game's other sounds
    float brakeArmKmh = 8.0f;             // the hiss waits for a drive at least this fast
    float brakeRestKmh = 1.0f;            // and plays when the bus is slower than this again
    float loopFadeSeconds = 0.25f;        // a looping sound whose source stops fades over this
    float restartFadeSeconds = 0.01f;     // a sound cut short by its source playing again
    float hornReleaseSeconds = 0.08f;     // the horn let go before its end fades over this
};

class SoundDirector {
public:
    // `mixer` and `bank` must outlive the director.
    SoundDirector(Mixer& mixer, const SoundBank& bank, SoundDirectorSettings settings = {});
    // Fades out everything the director started.
    ~SoundDirector();
    SoundDirector(const SoundDirector&) = delete;
    SoundDirector& operator=(const SoundDirector&) = delete;

    // Once a frame, after the world's frame. `playerCar` is the car the player drives, nullptr when
    // there is none (the menu, a level's fade): the engine then fades out.
    void Update(World& world, const CarController* playerCar);

    const EngineSoundModel& Engine() const { return m_engine; }

private:
    // A sound an audio source started, while it sounds.
    struct SourceVoice {
        Ref<AudioSource> source;
        VoiceId voice = 0;
        bool loop = false;
        float gain = 1.0f; // the table's gain for its clip
    };

    void PlayStarted(World& world);
    void FollowSources();
    void UpdateEngine(World& world, const CarController* car);
    void UpdateBrake(World& world, const CarController* car);
    void UpdateHorn(World& world, const CarController* car);
    const SoundEntry* Entry(World& world, const std::string& clip);

    Mixer& m_mixer;
    const SoundBank& m_bank;
    SoundDirectorSettings m_settings;
    std::vector<SourceVoice> m_sourceVoices;
    std::set<std::string, std::less<>> m_warned;
    EngineSoundModel m_engine;
    VoiceId m_idleVoice = 0;
    VoiceId m_loadVoice = 0;
    bool m_brakeArmed = false;
    VoiceId m_hornVoice = 0;
    bool m_hornHeld = false;
};

} // namespace engine
