#pragma once
// The card conversions that the routing and conversion preference pages keep in prefs.ini, as
// the DeckLink input and output set them on the card. Read anew at every call, so a changed
// preference applies at the next open.

#include <cstdint>

// The output conversion mode (a four-character code): "conv_mode", or "conv_mode_2" when the
// first is 'none'.
int64_t outputConversionModePref();
// "iptoi" non-zero: 1080p24 material goes out as 1080i59.94.
bool p24ToI5994Pref();
// The input conversion mode code: "input_conv_mode".
int64_t inputConversionModePref();
