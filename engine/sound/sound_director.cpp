/*
 * Turns each frame's started sounds and the state of the player's car into mixer calls. Update
 * sets the master volume, PlayStarted opens voices for new requests, FollowSources adjusts or
 * drops the tracked ones, and the last three steps derive engine, brake and horn from the car.
 * Voice ids are kept between frames, with 0 meaning none. Brake and horn react to changes against
 * flags left by the previous call, so Update has to run in frames without a car too.
 */
#include "engine/sound/sound_director.h"

#include "engine/media/audio.h"
#include "engine/media/audio_source.h"
#include "engine/media/sound_bank.h"
#include "engine/scene/world.h"
#include "engine/vehicle/car_controller.h"

#include <algorithm>
#include <cmath>

namespace engine {

SoundDirector::SoundDirector(Mixer& mixer, const SoundBank& bank, SoundDirectorSettings settings)
    : m_mixer(mixer), m_bank(bank), m_settings(settings), m_engine(settings.engine) {}

SoundDirector::~SoundDirector() {
    for (const SourceVoice& sv : m_sourceVoices) {
        m_mixer.Stop(sv.voice, m_settings.loopFadeSeconds);
    }
    m_mixer.Stop(m_idleVoice, m_settings.loopFadeSeconds);
    m_mixer.Stop(m_loadVoice, m_settings.loopFadeSeconds);
    m_mixer.Stop(m_hornVoice, m_settings.hornReleaseSeconds);
}

const SoundEntry* SoundDirector::Entry(World& world, const std::string& clip) {
    if (const SoundEntry* entry = m_bank.Find(clip)) {
        return entry;
    }
    // The insert succeeds only the first time a name is missing, so a clip looked up every frame,
    // as the engine loops are, warns once.
    if (m_warned.insert(clip).second) {
        const std::string& table = m_bank.TableFile();
        world.Logger().Warning("sound: [{}] no clip \"{}\"; it plays silent",
                               table.empty() ? "sound table" : table, clip);
    }
    return nullptr;
}

void SoundDirector::Update(World& world, const CarController* playerCar) {
    m_mixer.SetMasterVolume(Audio::MasterVolumeOf(world));
    PlayStarted(world);
    FollowSources();
    UpdateEngine(world, playerCar);
    UpdateBrake(world, playerCar);
    UpdateHorn(world, playerCar);
}

void SoundDirector::PlayStarted(World& world) {
    Audio* audio = world.Find<Audio>();
    if (!audio) {
        return;
    }
    for (StartedSound& sound : audio->TakeStarted()) {
        AudioSource* source = sound.source.Get();
        // A source played again starts over: its earlier sound is cut (quickly, not with a click).
        if (source) {
            // Voices are only marked with 0 here and erased after the loop, since erasing inside
            // it would invalidate the iteration. A source queued twice in one frame also passes
            // through here, so its second sound cuts its first.
            for (SourceVoice& sv : m_sourceVoices) {
                if (sv.source.Get() == source) {
                    m_mixer.Stop(sv.voice, m_settings.restartFadeSeconds);
                    sv.voice = 0;
                }
            }
            std::erase_if(m_sourceVoices, [](const SourceVoice& sv) { return sv.voice == 0; });
        } else if (sound.loop) {
            // A loop whose source is already gone would have nothing to stop it.
            continue;
        }
        // The lookup comes after the cut above: a source replayed with an unknown clip still loses
        // its earlier sound.
        const SoundEntry* entry = Entry(world, sound.clip);
        if (!entry) {
            continue;
        }
        // Only a sound with a source to follow may loop; a one-shot from PlayOneShot never does.
        const bool loop = source && (sound.loop || entry->loop);
        const VoiceId voice = m_mixer.Play(entry->clip, entry->gain * sound.ownVolume, 1.0f, loop);
        // A sound without a source is not tracked, so nothing here adjusts or stops it later.
        if (voice != 0 && source) {
            m_sourceVoices.push_back({Ref<AudioSource>(source), voice, loop, entry->gain});
        }
    }
}

void SoundDirector::FollowSources() {
    for (SourceVoice& sv : m_sourceVoices) {
        // Ended voices are dropped first, one-shots included, so the list holds only what still
        // sounds.
        if (!m_mixer.IsPlaying(sv.voice)) {
            sv.voice = 0;
            continue;
        }
        // One-shots stay listed only so that a replay or the destructor can cut them; later volume
        // changes pass them by.
        if (!sv.loop) {
            continue;
        }
        AudioSource* source = sv.source.Get();
        if (!source || !source->IsPlaying() || !source->IsActiveAndEnabled()) {
            m_mixer.Stop(sv.voice, m_settings.loopFadeSeconds);
            sv.voice = 0;
            continue;
        }
        // Starts again from the stored table gain, so changes do not pile up: a gain of 0.8 with
        // the volume at 0.5 gives 0.4.
        m_mixer.SetGain(sv.voice, sv.gain * source->OwnVolume());
    }
    std::erase_if(m_sourceVoices, [](const SourceVoice& sv) { return sv.voice == 0; });
}

void SoundDirector::UpdateEngine(World& world, const CarController* car) {
    // Without an active car the model still gets this default input, so its state keeps advancing
    // and can reach silence.
    EngineSoundInput input;
    if (car && car->IsActiveAndEnabled()) {
        const float speed = car->CurrentSpeed();
        const float throttle = car->IsObeyingInput() ? car->Input().throttle : 0.0f;
        // Throttle against the motion brakes: no load on the engine.
        float pull = std::abs(throttle);
        // At speed 20 a throttle of -1 gives a pull of 0, while at -20 it gives 1. Between -1 and
        // 1 either direction counts as pulling away, so the absolute value stands.
        if (speed > 1.0f) {
            pull = std::max(throttle, 0.0f);
        } else if (speed < -1.0f) {
            pull = std::max(-throttle, 0.0f);
        }
        input = {speed, car->maxSpeedKmh, pull, car->engineRunning};
    }
    m_engine.Update(world.Clock().UnscaledDeltaTime(), input);

    if (m_engine.IsSilent()) {
        m_mixer.Stop(m_idleVoice, m_settings.loopFadeSeconds);
        m_mixer.Stop(m_loadVoice, m_settings.loopFadeSeconds);
        m_idleVoice = 0;
        m_loadVoice = 0;
        return;
    }
    const EngineSoundMix mix = m_engine.Mix();
    auto drive = [&](VoiceId& voice, const char* clip, float gain) {
        const SoundEntry* entry = Entry(world, clip);
        if (!entry) {
            return;
        }
        // Covers both the first start and a loop that has stopped playing. The new voice begins at
        // gain 0 and gets its real level just below.
        if (!m_mixer.IsPlaying(voice)) {
            voice = m_mixer.Play(entry->clip, 0.0f, mix.pitch, true);
            world.Logger().Info("sound: {}", clip);
        }
        m_mixer.SetGain(voice, entry->gain * m_settings.engineGain * gain);
        m_mixer.SetPitch(voice, mix.pitch);
    };
    // Both loops share one pitch, so only their gains shift the balance between idle and load.
    drive(m_idleVoice, m_settings.idleClip, mix.idleGain);
    drive(m_loadVoice, m_settings.loadClip, mix.loadGain);
}

void SoundDirector::UpdateBrake(World& world, const CarController* car) {
    // The engine need not run: the game switches it off in the same frame as it halts the bus at
    // the stop and in the bay, which is just when the brake is heard.
    if (!car || !car->IsActiveAndEnabled()) {
        // Disarming here keeps a car that appears at rest from hissing for an earlier drive.
        m_brakeArmed = false;
        return;
    }
    const float speed = std::abs(car->CurrentSpeed());
    // Two thresholds keep the hiss from repeating around one speed. With the defaults, 10 arms it,
    // 5 changes nothing and 0.5 plays it once; creeping from 0 to 6 and back stays silent.
    if (speed > m_settings.brakeArmKmh) {
        m_brakeArmed = true;
    } else if (m_brakeArmed && speed < m_settings.brakeRestKmh) {
        m_brakeArmed = false;
        if (const SoundEntry* entry = Entry(world, m_settings.brakeClip)) {
            m_mixer.Play(entry->clip, entry->gain);
            world.Logger().Info("sound: {}", m_settings.brakeClip);
        }
    }
}

void SoundDirector::UpdateHorn(World& world, const CarController* car) {
    // A missing or disabled car counts as the horn let go, so losing the car during a press fades
    // the sound.
    const bool held = car && car->IsActiveAndEnabled() && car->Input().horn;
    if (held && !m_hornHeld) {
        if (const SoundEntry* entry = Entry(world, m_settings.hornClip)) {
            m_mixer.Stop(m_hornVoice, m_settings.restartFadeSeconds);
            m_hornVoice = m_mixer.Play(entry->clip, entry->gain);
            world.Logger().Info("sound: {}", m_settings.hornClip);
        }
    } else if (!held && m_hornHeld) {
        m_mixer.Stop(m_hornVoice, m_settings.hornReleaseSeconds);
        m_hornVoice = 0;
    }
    // Stored last, because both branches compare with the previous frame. It is set even when the
    // clip is missing, so the lookup waits for the next press.
    m_hornHeld = held;
}

} // namespace engine
