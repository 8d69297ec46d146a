#include "utils/Syscfg.h"

#include "utils/Prefs.h"

std::string getSyscfg()
{
    const std::string value = readPrefsString("syscfg");
    return value.empty() ? "normal" : value;
}
