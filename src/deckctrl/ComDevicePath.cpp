/*
 * Builds the prefs key from the number; without that text, 3 falls back to the zero-based
 * /dev/ttyS2.
 */
#include "deckctrl/ComDevicePath.h"

#include "utils/Prefs.h"

std::string comDevicePath(int com)
{
    if (com < 1)
        return {};
    std::string key = "com_device_";
    key += std::to_string(com);
    std::string path = readPrefsString(key.c_str());
    if (path.empty()) {
        path = "/dev/ttyS";
        path += std::to_string(com - 1);
    }
    return path;
}
