#pragma once
// Looks at the level meters of the window while the current channel's level store measures
// sound: `tone` is a file of raw audio (16-bit little-endian, four channels at 48 kHz), which
// the probe measures into the store a frame's worth at a time, as the channel's output does
// with what it airs. Once the window is drawn, the current channel's strip shows a meter for
// each audio channel of its input and the first one shows sound, the probe notes every meter
// the strips show in "meters.txt", a line per meter
// "V<channel>.audioMeter<n> <x> <y> <width> <height> <peak> <rms> <held peak>" (the meter's
// place in the window and what its source read) and a line "quitButton <x> <y> <width>
// <height>" for the channels page's quit button, the window in "meters.png" (where a display
// server draws it) and quits. "recorded.txt" says "done"; "failed.txt" names the step that did
// not come (StripControls.h).

#include <string>

class UIManager;

void noteTheMetersOfTheStrips(UIManager& ui, const std::string& tone);
