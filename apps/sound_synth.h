#pragma once
// The window's sounds, made by the program itself: no sound files ship with the game. Each clip
// name the scenes use ("click", "splash", "fail", "music", "engine") has a small synthesised
// voice; unknown names get a soft blip. One-shot sounds come from the audio service's list of
// started sounds; looping ones (music, the engine) follow the sources that are playing, so the
// music toggle (which switches its object off) and the master volume (0 after the sound toggle)
// are obeyed at once.
//
// The mixer runs on SDL's audio thread; the main thread hands it plain numbers under a lock.

#include <memory>
#include <string>
#include <vector>

namespace busgame {

struct LoopingSound {
    std::string clip;
    float volume = 1.0f; // 0..1, master volume included
    float pitch = 1.0f;  // the engine's revs: 1 at idle
};

class SoundSynth {
public:
    // Opens the default audio device; nothing (and `error` set with SDL's text) when there is none.
    static std::unique_ptr<SoundSynth> Open(std::string& error);
    ~SoundSynth();
    SoundSynth(const SoundSynth&) = delete;
    SoundSynth& operator=(const SoundSynth&) = delete;

    void PlayOnce(const std::string& clip, float volume);
    // Replaces the set of looping sounds.
    void SetLoops(const std::vector<LoopingSound>& loops);

    struct State;

private:
    SoundSynth() = default;
    std::unique_ptr<State> m_state;
    unsigned m_device = 0;
};

} // namespace busgame
