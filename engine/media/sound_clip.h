#pragma once
// A sound's samples, read from a RIFF/WAVE file: mono floats in [-1, 1] at the file's own rate (the
// mixer resamples). The reader takes what the game's tools write and what a sound editor saves
// plainly: integer PCM of 8 or 16 bits, one or two channels (two are averaged), any rate from
// 8 kHz to 192 kHz; a WAVE_FORMAT_EXTENSIBLE header is read when it holds integer PCM. Anything
// else is refused with what was found, never guessed at.

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

struct SoundClip {
    int sampleRate = 0;         // frames per second of `samples`
    std::vector<float> samples; // mono, -1..1

    double Seconds() const { return sampleRate > 0 ? static_cast<double>(samples.size()) / sampleRate : 0.0; }
};

// Parses the bytes of a WAVE file. On failure returns false, leaves `out` as it was, and sets
// `error` to "<label>: <what is wrong>" ("data/sounds/horn.wav: 24-bit samples; expected 8 or 16").
bool ParseWav(std::span<const std::uint8_t> bytes, std::string_view label, SoundClip& out,
              std::string& error);

// Reads and parses a file; `error` names the file when it cannot be read.
bool LoadWavFile(const std::string& path, SoundClip& out, std::string& error);

} // namespace engine
