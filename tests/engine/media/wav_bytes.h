#pragma once
// WAVE files built in memory for the sound tests: a plain PCM file by default, and every field
// there to be bent into the faults a loader must refuse.

#include <cstdint>
#include <string>
#include <vector>

namespace mediatest {

struct WavSpec {
    std::uint16_t format = 1; // 1 PCM, 3 float, 0xFFFE extensible
    std::uint16_t channels = 1;
    std::uint32_t sampleRate = 22050;
    std::uint16_t bitsPerSample = 16;
    std::vector<std::int16_t> samples = {0, 16384, -16384, 32767}; // interleaved, as 16-bit values
    bool dataBeforeFmt = false;
    std::vector<std::uint8_t> extraChunk =
        {}; // a "LIST" chunk of these bytes before the data, when not empty
};

inline void PutLe16(std::vector<std::uint8_t>& out, std::uint32_t v) {
    out.push_back(static_cast<std::uint8_t>(v & 0xFF));
    out.push_back(static_cast<std::uint8_t>((v >> 8) & 0xFF));
}

inline void PutLe32(std::vector<std::uint8_t>& out, std::uint32_t v) {
    PutLe16(out, v & 0xFFFF);
    PutLe16(out, v >> 16);
}

inline void PutTag(std::vector<std::uint8_t>& out, const char* tag) {
    // One byte at a time: GCC 12 misreads a 4-byte range insert here as an overflow.
    for (int i = 0; i < 4; ++i) {
        out.push_back(static_cast<std::uint8_t>(tag[i]));
    }
}

inline std::vector<std::uint8_t> MakeWav(const WavSpec& spec) {
    std::vector<std::uint8_t> fmt;
    const std::uint16_t blockAlign = static_cast<std::uint16_t>(spec.channels * spec.bitsPerSample / 8);
    PutLe16(fmt, spec.format);
    PutLe16(fmt, spec.channels);
    PutLe32(fmt, spec.sampleRate);
    PutLe32(fmt, spec.sampleRate * blockAlign);
    PutLe16(fmt, blockAlign);
    PutLe16(fmt, spec.bitsPerSample);
    if (spec.format == 0xFFFE) {
        PutLe16(fmt, 22);
        PutLe16(fmt, spec.bitsPerSample);
        PutLe32(fmt, spec.channels == 1 ? 0x4u : 0x3u);
        // KSDATAFORMAT_SUBTYPE_PCM
        const std::uint8_t guid[16] = {0x01, 0x00, 0x00, 0x00, 0x00, 0x00, 0x10, 0x00,
                                       0x80, 0x00, 0x00, 0xAA, 0x00, 0x38, 0x9B, 0x71};
        fmt.insert(fmt.end(), guid, guid + 16);
    }
    std::vector<std::uint8_t> data;
    for (std::int16_t s : spec.samples) {
        if (spec.bitsPerSample == 8) {
            data.push_back(static_cast<std::uint8_t>((s >> 8) + 128));
        } else {
            PutLe16(data, static_cast<std::uint16_t>(s));
        }
    }
    std::vector<std::uint8_t> body;
    PutTag(body, "WAVE");
    auto chunk = [&body](const char* tag, const std::vector<std::uint8_t>& bytes) {
        PutTag(body, tag);
        PutLe32(body, static_cast<std::uint32_t>(bytes.size()));
        body.insert(body.end(), bytes.begin(), bytes.end());
        if (bytes.size() % 2 == 1) {
            body.push_back(0);
        }
    };
    if (spec.dataBeforeFmt) {
        chunk("data", data);
        chunk("fmt ", fmt);
    } else {
        chunk("fmt ", fmt);
        if (!spec.extraChunk.empty()) {
            chunk("LIST", spec.extraChunk);
        }
        chunk("data", data);
    }
    std::vector<std::uint8_t> file;
    PutTag(file, "RIFF");
    PutLe32(file, static_cast<std::uint32_t>(body.size()));
    file.insert(file.end(), body.begin(), body.end());
    return file;
}

} // namespace mediatest
