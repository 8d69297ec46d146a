#pragma once
// The start-up's second step: the crash handler's restart switch follows prefs.ini.

#include "utils/PrefsFlags.h"

// Sets the switch on exactly when "crash_res_off" is 0 or missing.
void applyCrashRestartSetting(PrefsFlagCache& flags = prefsFlags());
