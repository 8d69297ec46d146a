#pragma once
// Looks at the level meters of every channel's strip while the channels' level stores measure
// sound: `tones` holds a file of raw audio for each channel in turn (16-bit little-endian,
// two channels at 48 kHz), which the probe measures into the channel's level store a frame's
// worth at a time, as a channel's output does with what it airs. Once the window is drawn,
// every strip shows a meter for each audio channel of its input and the first meter of each
// strip shows sound, the probe notes the meters in "meters.txt", a line per meter
// "V<channel>.audioMeter<n> <x> <y> <width> <height> <peak> <rms> <held peak>" (the meter's
// place in the window and what its source read), the window in "meters.png" (where a display
// server draws it) and quits. "recorded.txt" says "done"; "failed.txt" names the step that did
// not come (StripControls.h).

#include <string>
#include <vector>

class UIManager;

void noteTheMetersOfEveryStrip(UIManager& ui, const std::vector<std::string>& tones);
