#pragma once
// Records a take on every channel at once the way an operator does, for the interface
// benchmark, in two runs of the program. The first sets every channel up and quits, so that the
// second starts with the channels in that set-up (one clock runs a board's streams, so a board
// takes a new rate only once none streams at the old): 1080i59.94 10-bit pictures, recorded as
// ProRes HQ onto the drive a new project records to (the working folder's, C:), recording on
// when the input drops a frame (the drop is counted); it writes "set-up.txt". The second, once
// every channel has loaded, clicks every strip's record button, lets the takes run for
// `seconds` of real time from the moment they all record, then clicks every stop button.
// Besides the files of StripControls.h it writes into the working folder "list<N>.xml" (the
// record file list of channel N, from 1) and "takes.txt": a line per channel, "<N> <elapsed
// frames at the stop click> <dropped-frame reports> <seconds from the start of the takes to the
// stop click>", then "clock <ticks> <late ticks> <skipped ticks>" of the first board's clock.

class UIManager;

void setUpEveryStrip(UIManager& ui);
void recordOnEveryStrip(UIManager& ui, int seconds);
