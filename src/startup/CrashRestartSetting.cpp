/*
 * Passes one prefs flag, read through the given cache, to the crash handler.
 */
#include "startup/CrashRestartSetting.h"

#include "base/CrashHandler.h"

void applyCrashRestartSetting(PrefsFlagCache& flags)
{
    setRestartOnCrash(flags.isEnabled(PrefsFlag::CrashRestart));
}
