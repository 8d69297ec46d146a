/*
 * Switches the process-wide message handlers of ALSA and JACK between a silent set and one that
 * writes to the log. Each switch replaces all three handlers, so the last call decides for both
 * libraries.
 */
#include "system/AudioLibraryMessages.h"

#include "base/TessarayDbg.h"

#include <alsa/asoundlib.h>
#include <jack/jack.h>

#include <cstdarg>
#include <cstdio>

namespace {

void dropAlsa(const char*, int, const char*, int, const char*, ...) {}

void dropJack(const char*) {}

__attribute__((format(printf, 5, 6))) void logAlsa(const char*, int, const char* function, int error,
                                                   const char* format, ...)
{
    char text[512];
    va_list args;
    va_start(args, format);
    // Messages longer than 511 characters are cut to fit. An error of 0 adds no error text to the
    // line.
    std::vsnprintf(text, sizeof text, format, args);
    va_end(args);
    TSY_LOG("ALSA: %s: %s%s%s", function ? function : "", text, error ? ": " : "", error ? snd_strerror(error) : "");
}

void logJack(const char* text)
{
    TSY_LOG("JACK: %s", text ? text : "");
}

} // namespace

void dropAudioLibraryMessages()
{
    snd_lib_error_set_handler(dropAlsa);
    jack_set_error_function(dropJack);
    jack_set_info_function(dropJack);
}

void logAudioLibraryMessages()
{
    snd_lib_error_set_handler(logAlsa);
    jack_set_error_function(logJack);
    jack_set_info_function(logJack);
}
