// The replay reader: any bytes, from a damaged file to one crafted to play for ever, must be
// refused with "FILE: ..." or "FILE:LINE: ..." or read into a replay within its bounds, never crash,
// hang or hold more than the bounds allow. A replay it reads, written again from what it read,
// must read back to the same items.
//
// The first byte chooses: even, the rest is the file as it is (its check line the fuzzer's to get
// right); odd, the rest is the file before its check line, and the check line is added, so that
// the fuzzer reaches the lines behind it.

#include "apps/replay_file.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace {

std::vector<std::string> BodyOf(const busgame::Replay& replay) {
    std::vector<std::string> body;
    for (const busgame::ReplayItem& item : replay.items) {
        switch (item.kind) {
        case busgame::ReplayItem::Kind::Duration:
            body.push_back(busgame::FormatDuration(item.seconds));
            break;
        case busgame::ReplayItem::Kind::Screen:
            body.push_back(busgame::FormatScreen(item.width, item.height));
            break;
        case busgame::ReplayItem::Kind::Event:
            body.push_back(busgame::FormatEvent(item.event));
            break;
        case busgame::ReplayItem::Kind::Action:
            body.push_back(busgame::FormatAction(item.words));
            break;
        case busgame::ReplayItem::Kind::Clock:
            body.push_back(busgame::FormatClock(item.moment));
            break;
        case busgame::ReplayItem::Kind::Driving:
            body.push_back(busgame::FormatDriving(item.driving));
            break;
        case busgame::ReplayItem::Kind::Frames:
            body.push_back(busgame::FormatFrames(item.frames));
            break;
        }
    }
    return body;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size == 0) {
        return 0;
    }
    std::string text(reinterpret_cast<const char*>(data) + 1, size - 1);
    if ((data[0] & 1) != 0) {
        if (!text.empty() && text.back() != '\n') {
            text += '\n';
        }
        text += "check " + busgame::Hex64(busgame::Fnv1a64(text)) + "\n";
    }
    busgame::Replay replay;
    std::string error;
    if (!busgame::ParseReplay("fuzz.replay", text, replay, error)) {
        if (!error.starts_with("fuzz.replay:") || !replay.items.empty()) {
            __builtin_trap(); // every refusal names the file, and nothing of the file is kept
        }
        return 0;
    }
    if (replay.frames < 0 || replay.frames > busgame::kReplayLimits.frames ||
        replay.items.size() > busgame::kReplayLimits.lines) {
        __builtin_trap();
    }
    // What the reader took, written again, reads back to the same items.
    const std::string again =
        busgame::WriteReplay(replay.header, BodyOf(replay), replay.frames, replay.endHash);
    busgame::Replay reread;
    if (!busgame::ParseReplay("again.replay", again, reread, error) ||
        reread.items.size() != replay.items.size() || reread.frames != replay.frames ||
        reread.header.store.size() != replay.header.store.size() || BodyOf(reread) != BodyOf(replay)) {
        __builtin_trap();
    }
    return 0;
}
