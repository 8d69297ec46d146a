#pragma once
// Records a take on every channel at once the way an operator does, for the interface
// benchmark: every channel takes 1080i59.94 10-bit pictures and records ProRes HQ onto drive E:,
// and keeps recording when its input drops a frame (the drop is counted). Once every channel
// has loaded it clicks every strip's record button, lets the takes run for `seconds` of real
// time from the moment they all record, then clicks every stop button. Besides the files of
// StripControls.h it writes into the working folder "list<N>.xml" (the record file list of
// channel N, from 1) and "takes.txt": a line per channel, "<N> <elapsed frames at the stop click>
// <dropped-frame reports> <seconds from the start of the takes to the stop click>", then
// "clock <ticks> <late ticks> <skipped ticks>" of the first board's clock.

class UIManager;

void recordOnEveryStrip(UIManager& ui, int seconds);
