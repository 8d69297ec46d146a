#include "utils/CardConversionPrefs.h"

#include "base/FourCC.h"
#include "utils/Prefs.h"

namespace {
// The output conversion mode that means "no conversion": "conv_mode_2" then applies.
constexpr int64_t kNoOutputConversion = fourCC("none");
} // namespace

int64_t outputConversionModePref()
{
    const int64_t mode = readPrefsInt("conv_mode", 0);
    return mode == kNoOutputConversion ? readPrefsInt("conv_mode_2", 0) : mode;
}

bool p24ToI5994Pref()
{
    return readPrefsInt("iptoi", 0) != 0;
}

int64_t inputConversionModePref()
{
    return readPrefsInt("input_conv_mode", 0);
}
