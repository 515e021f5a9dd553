#pragma once
// ALSA's own messages. Without a sound card, opening the audio device makes the ALSA library
// print eight raw lines ("ALSA lib confmisc.c:855:(parse_card) cannot find card '0'", ...) on
// standard error before the game's one warning that it plays without sound. From the call on,
// they are lines of the program's log instead: in the log file, and on the console with
// --verbose.

#include "engine/log/log.h"

#include <memory>
#include <vector>

namespace busgame {

// Sends ALSA's messages to `sinks` (the program's log file and console) as ordinary lines, from
// now to the end of the process. Call at start, before the audio device is opened.
void RouteAlsaMessages(const std::vector<std::shared_ptr<engine::LogSink>>& sinks);

} // namespace busgame
