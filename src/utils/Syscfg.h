#pragma once
// The hardware configuration mode: the prefs.ini text "syscfg" ("normal" when absent). Read on
// every call.

#include <string>

std::string getSyscfg();
