// The stored moment parser ("NotificationTime" in the save): any text, from a damaged or
// hand-edited save, must be refused with a message or read as a moment, never crash or read past
// its end. A moment read with its own offset must write back as text that reads as the same
// moment, at 100-ns precision.

#include "engine/platform/local_time.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    std::string error;
    for (int localOffsetMinutes : {0, 60, -570, 840}) {
        (void)engine::ParseRoundTrip(text, localOffsetMinutes, &error);
    }
    if (std::optional<engine::LocalMoment> written = engine::ParseRoundTripAsWritten(text, &error)) {
        const std::string again = engine::FormatRoundTrip(*written);
        std::optional<engine::LocalMoment> reread = engine::ParseRoundTripAsWritten(again);
        if (!reread || *reread != *written) {
            __builtin_trap();
        }
    }
    return 0;
}
