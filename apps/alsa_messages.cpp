#include "apps/alsa_messages.h"

#ifdef __EMSCRIPTEN__

namespace busgame {

// The browser plays its sound without ALSA.
void RouteAlsaMessages(const std::vector<std::shared_ptr<engine::LogSink>>&) {}

} // namespace busgame

#else

#include <alsa/asoundlib.h>
#include <cstdarg>
#include <cstdio>

namespace busgame {

namespace {

// ALSA's handler takes no context, and may be called until the process ends (SDL closes the
// device late): its log is made once and never destroyed.
engine::Log& AlsaLog() {
    static engine::Log* const log = new engine::Log();
    return *log;
}

void WriteAlsaMessage(const char* file, int line, const char* function, int error, const char* format, ...) {
    char text[512];
    va_list args;
    va_start(args, format);
    std::vsnprintf(text, sizeof text, format, args);
    va_end(args);
    AlsaLog().Info("ALSA lib {}:{}:({}) {}{}{}", file, line, function, text, error != 0 ? ": " : "",
                   error != 0 ? snd_strerror(error) : "");
}

} // namespace

void RouteAlsaMessages(const std::vector<std::shared_ptr<engine::LogSink>>& sinks) {
    for (const auto& sink : sinks) {
        AlsaLog().AddSink(sink);
    }
    snd_lib_error_set_handler(&WriteAlsaMessage);
}

} // namespace busgame

#endif
