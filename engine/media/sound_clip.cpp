/*
 * Decodes WAVE bytes into mono float samples. After the file header, the parser walks the chunks
 * in order: the fmt chunk is checked and remembered, other chunks are skipped, and the first data
 * chunk is decoded with that format and ends the walk. Sizes taken from the file are compared with
 * the bytes present before anything is read through them. The output clip is assigned only after a
 * complete decode.
 */
#include "engine/media/sound_clip.h"

#include <spdlog/fmt/fmt.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <fstream>
#include <iterator>
#include <optional>

namespace engine {

namespace {

constexpr std::uint16_t kWavePcm = 1;
constexpr std::uint16_t kWaveExtensible = 0xFFFE;

// Built from single bytes, so the result depends neither on the machine's byte order nor on the
// alignment of `p`.
std::uint16_t ReadLe16(const std::uint8_t* p) {
    return static_cast<std::uint16_t>(p[0] | (p[1] << 8));
}

std::uint32_t ReadLe32(const std::uint8_t* p) {
    return static_cast<std::uint32_t>(p[0]) | (static_cast<std::uint32_t>(p[1]) << 8) |
           (static_cast<std::uint32_t>(p[2]) << 16) | (static_cast<std::uint32_t>(p[3]) << 24);
}

// The array of 5 is four characters and the terminating null, which is not compared. The caller
// makes sure four bytes can be read at `p`.
bool IsTag(const std::uint8_t* p, const char (&tag)[5]) {
    return std::memcmp(p, tag, 4) == 0;
}

struct WavFormat {
    int channels = 0;
    int sampleRate = 0;
    int bitsPerSample = 0;
    int blockAlign = 0;
};

// The fmt chunk, or nothing with `problem` set.
std::optional<WavFormat> ReadWavFormat(std::span<const std::uint8_t> chunk, std::string& problem) {
    if (chunk.size() < 16) {
        problem = fmt::format("fmt chunk of {} bytes; expected at least 16", chunk.size());
        return std::nullopt;
    }
    std::uint16_t tag = ReadLe16(&chunk[0]);
    if (tag == kWaveExtensible) {
        // The sub-format GUID's first two bytes are the plain format tag.
        if (chunk.size() < 40) {
            problem = fmt::format("extensible fmt chunk of {} bytes; expected 40", chunk.size());
            return std::nullopt;
        }
        tag = ReadLe16(&chunk[24]);
    }
    if (tag != kWavePcm) {
        problem = fmt::format("sample format {}; expected 1 (integer PCM)", tag);
        return std::nullopt;
    }
    WavFormat format;
    format.channels = ReadLe16(&chunk[2]);
    // Capped before the cast so that a huge rate cannot become negative as an int; the range check
    // below then refuses it, and its message shows the capped figure.
    format.sampleRate = static_cast<int>(std::min<std::uint32_t>(ReadLe32(&chunk[4]), 1u << 30));
    format.blockAlign = ReadLe16(&chunk[12]);
    format.bitsPerSample = ReadLe16(&chunk[14]);
    // The first test that fails names the problem. A format that passes them all has frames of 1,
    // 2 or 4 bytes (16-bit stereo: 2 * 16 / 8 = 4), so `ParseWav` can divide by `blockAlign`
    // without meeting zero.
    if (format.channels != 1 && format.channels != 2) {
        problem = fmt::format("{} channels; expected 1 or 2", format.channels);
    } else if (format.sampleRate < 8000 || format.sampleRate > 192000) {
        problem = fmt::format("{} samples per second; expected 8000 to 192000", format.sampleRate);
    } else if (format.bitsPerSample != 8 && format.bitsPerSample != 16) {
        problem = fmt::format("{}-bit samples; expected 8 or 16", format.bitsPerSample);
    } else if (format.blockAlign != format.channels * format.bitsPerSample / 8) {
        problem =
            fmt::format("{} bytes per frame; {} channels of {} bits take {}", format.blockAlign,
                        format.channels, format.bitsPerSample, format.channels * format.bitsPerSample / 8);
    } else {
        return format;
    }
    return std::nullopt;
}

float SampleAt(const std::uint8_t* p, int bitsPerSample) {
    if (bitsPerSample == 8) {
        // 8-bit samples are unsigned with silence at 128: 0 becomes -1, 128 becomes 0 and 255
        // about 0.992.
        return (static_cast<float>(p[0]) - 128.0f) / 128.0f;
    }
    // The cast to a signed type brings back negative values: 0x8000 reads as -32768 and becomes
    // -1, while 0x7FFF stays just below 1.
    return static_cast<float>(static_cast<std::int16_t>(ReadLe16(p))) / 32768.0f;
}

} // namespace

bool ParseWav(std::span<const std::uint8_t> bytes, std::string_view label, SoundClip& out,
              std::string& error) {
    // Returns false each time, so a failing check can set the message and leave in one statement.
    auto fail = [&](const std::string& what) {
        error = fmt::format("{}: {}", label, what);
        return false;
    };
    if (bytes.size() < 12 || !IsTag(&bytes[0], "RIFF") || !IsTag(&bytes[8], "WAVE")) {
        return fail("not a WAVE file (expected \"RIFF\" and \"WAVE\" at its start)");
    }
    std::optional<WavFormat> format;
    std::size_t at = 12;
    // A chunk needs its 8-byte header to be looked at. Fewer bytes left over at the end are
    // ignored, and stepping over a missing padding byte just ends the loop.
    while (at + 8 <= bytes.size()) {
        const std::uint8_t* header = &bytes[at];
        const std::uint32_t size = ReadLe32(header + 4);
        const std::size_t body = at + 8;
        // The loop condition guarantees `body` is within the file, so the subtraction cannot wrap,
        // and no sum with the file's own `size` is needed that might overflow.
        if (size > bytes.size() - body) {
            return fail(fmt::format("chunk \"{}\" says {} bytes, but only {} follow (a cut-off file?)",
                                    std::string_view(reinterpret_cast<const char*>(header), 4), size,
                                    bytes.size() - body));
        }
        const std::span<const std::uint8_t> chunk = bytes.subspan(body, size);
        if (IsTag(header, "fmt ")) {
            std::string problem;
            format = ReadWavFormat(chunk, problem);
            if (!format) {
                return fail(problem);
            }
        } else if (IsTag(header, "data")) {
            if (!format) {
                return fail("data chunk before the fmt chunk");
            }
            // With whole frames only, the decoding loop below never reads past the chunk. 10 bytes
            // of 4-byte frames are refused, 12 make three frames.
            if (size == 0 || size % static_cast<std::uint32_t>(format->blockAlign) != 0) {
                return fail(fmt::format("data chunk of {} bytes; expected a whole number of {}-byte frames, "
                                        "at least one",
                                        size, format->blockAlign));
            }
            SoundClip clip;
            clip.sampleRate = format->sampleRate;
            const std::size_t frames = size / static_cast<std::size_t>(format->blockAlign);
            const std::size_t bytesPerSample = static_cast<std::size_t>(format->bitsPerSample / 8);
            clip.samples.resize(frames);
            for (std::size_t i = 0; i < frames; ++i) {
                const std::uint8_t* frame = &chunk[i * static_cast<std::size_t>(format->blockAlign)];
                float sum = 0.0f;
                for (int c = 0; c < format->channels; ++c) {
                    sum +=
                        SampleAt(frame + static_cast<std::size_t>(c) * bytesPerSample, format->bitsPerSample);
                }
                // Averaging keeps stereo within the range of one channel: 0.5 and -0.25 give
                // 0.125.
                clip.samples[i] = sum / static_cast<float>(format->channels);
            }
            out = std::move(clip);
            return true;
        }
        // Chunks are padded to an even length.
        at = body + size + (size & 1u);
    }
    // Reached when the chunks ran out before any data chunk; the message tells whether a format
    // had been found by then.
    return fail(format ? "no data chunk" : "no fmt chunk");
}

bool LoadWavFile(const std::string& path, SoundClip& out, std::string& error) {
    std::ifstream file(path, std::ios::binary);
    if (!file) {
        error = fmt::format("{}: cannot be read ({})", path, std::strerror(errno));
        return false;
    }
    std::vector<std::uint8_t> bytes((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
    if (file.bad()) {
        error = fmt::format("{}: cannot be read (a read error)", path);
        return false;
    }
    // The path serves as the label, so parse errors name the file too. An empty file fails there
    // as not being a WAVE file.
    return ParseWav(bytes, path, out, error);
}

} // namespace engine
