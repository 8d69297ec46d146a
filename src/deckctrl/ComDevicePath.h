#pragma once
// The device path of a serial line that the settings name by its COM number (1 for the first
// line): the prefs.ini text "com_device_<n>" when it is set, "/dev/ttyS<n-1>" otherwise. A
// pseudo-terminal's path may stand there too. Empty for a number below 1, which names no line.

#include <string>

std::string comDevicePath(int com);
