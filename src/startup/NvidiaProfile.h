#pragma once
// The NVIDIA driver's application profile "Tessaray": the running executable with nineteen
// driver settings (vertical sync, antialiasing, texture filtering, power management,
// threading and buffering) fixed for it. Set up once during start-up; nothing is logged and
// start-up goes on whatever the result.

#include "startup/NvidiaProfileDriver.h"

#include <string>

// Makes sure the machine's driver holds the profile. True when it was already there (it is
// then left exactly as it is) or was created, filled and saved; false when any step failed,
// at once on a machine without the driver.
bool setupNvidiaProfile();
// The same for the executable at `executablePath` (blanks and trailing separators are
// trimmed) through `driver`. A failure after the profile is made ends the session unsaved.
bool setupNvidiaProfile(NvidiaDriverSettings& driver, const std::string& executablePath);

// Writes the nineteen settings in order; the first status other than success ends it.
int32_t applyNvidiaProfileSettings(NvidiaDriverSettings& driver, NvidiaHandle session, NvidiaHandle profile);
// Writes one 32-bit setting.
int32_t setNvidiaDwordSetting(NvidiaDriverSettings& driver, NvidiaHandle session, NvidiaHandle profile,
                              uint32_t id, const char* name, uint32_t value);
