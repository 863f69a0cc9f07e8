/*
 * Finds alsa-lib's handler setter at run time and gives it a function that turns each complaint
 * into one debug log line. The first call to RouteAlsaMessagesToLog() does the work, and later
 * calls return the stored result, a failure included.
 */
#include "engine/audio/AlsaMessages.h"

#include "engine/core/Log.h"

#include <cstdarg>
#include <cstdio>
#include <dlfcn.h>
#include <string>
#include <system_error>

namespace engine {
namespace {

// alsa-lib's snd_lib_error_handler_t and snd_lib_error_set_handler, from <alsa/error.h>.
using AlsaErrorHandler = void (*)(const char* file, int line, const char* function, int err, const char* fmt,
                                  ...);
using AlsaSetErrorHandler = int (*)(AlsaErrorHandler handler);

__attribute__((format(printf, 5, 6))) void ToLog(const char* file, int line, const char* function, int err,
                                                 const char* fmt, ...) {
    if (!log::Enabled(log::Level::Debug) || fmt == nullptr)
        return;
    // Longer messages are cut to 511 characters; vsnprintf() still ends them with a zero.
    char text[512];
    va_list args;
    va_start(args, fmt);
    std::vsnprintf(text, sizeof(text), fmt, args);
    va_end(args);
    // ALSA passes errors as negative errno values, so -2 is looked up as 2. Zero adds no reason.
    const std::string reason = err != 0 ? ": " + std::system_category().message(err < 0 ? -err : err) : "";
    log::Debug("audio", "ALSA: {}:{} ({}) {}{}", file != nullptr ? file : "?", line,
               function != nullptr ? function : "?", text, reason);
}

bool Install() {
    void* library = dlopen("libasound.so.2", RTLD_NOW | RTLD_LOCAL);
    if (library == nullptr) {
        log::Debug("audio", "no libasound: ALSA messages are left alone");
        return false;
    }
    const auto setHandler =
        reinterpret_cast<AlsaSetErrorHandler>(dlsym(library, "snd_lib_error_set_handler"));
    if (setHandler == nullptr || setHandler(&ToLog) != 0) {
        // No handler was installed, so nothing in the library needs to stay loaded on our account.
        dlclose(library);
        return false;
    }
    return true; // `library` stays open: the handler must outlive SDL's use of it
}

} // namespace

bool RouteAlsaMessagesToLog() {
    static const bool installed = Install();
    return installed;
}

} // namespace engine
