// The WAVE reader: any bytes, from a damaged or foreign sound file, must be refused with a message
// or read as a clip, never crash or read past their end. A clip it reads is usable as it stands:
// samples in [-1, 1], at least one, at a rate the mixer takes.

#include "engine/media/sound_clip.h"

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <span>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    engine::SoundClip clip;
    std::string error;
    if (!engine::ParseWav(std::span<const std::uint8_t>(data, size), "fuzz.wav", clip, error)) {
        if (error.empty() || !clip.samples.empty()) {
            __builtin_trap();
        }
        return 0;
    }
    if (clip.samples.empty() || clip.sampleRate < 8000 || clip.sampleRate > 192000) {
        __builtin_trap();
    }
    for (float s : clip.samples) {
        if (!(s >= -1.0f && s <= 1.0f)) {
            __builtin_trap();
        }
    }
    return 0;
}
