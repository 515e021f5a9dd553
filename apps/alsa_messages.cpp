#include "apps/alsa_messages.h"

#ifdef __EMSCRIPTEN__

namespace busgame {

void RouteAlsaMessages(engine::Log&) {} // the browser plays its sound without ALSA

} // namespace busgame

#else

#include <alsa/asoundlib.h>
#include <atomic>
#include <cstdarg>
#include <cstdio>

namespace busgame {

namespace {

// ALSA's handler takes no context, so the log it writes to is the program's one.
std::atomic<engine::Log*> g_log{nullptr};

void WriteAlsaMessage(const char* file, int line, const char* function, int error, const char* format, ...) {
    engine::Log* log = g_log.load();
    if (log == nullptr) {
        return;
    }
    char text[512];
    va_list args;
    va_start(args, format);
    std::vsnprintf(text, sizeof text, format, args);
    va_end(args);
    log->Info("ALSA lib {}:{}:({}) {}{}{}", file, line, function, text, error != 0 ? ": " : "",
              error != 0 ? snd_strerror(error) : "");
}

} // namespace

void RouteAlsaMessages(engine::Log& log) {
    g_log.store(&log);
    snd_lib_error_set_handler(&WriteAlsaMessage);
}

} // namespace busgame

#endif
