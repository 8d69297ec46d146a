#pragma once
// Browses the clip database from the window the way an operator does: a tap on the channels
// page's "clips" button opens the clip manager, a tap on drive E: shows its folders, taps on
// "Project" and then on "Day1" show that folder's takes. Once every take of the folder is shown
// with its thumbnail drawn, the probe notes what the page shows of each take in "takes.txt" (a
// line per take in the page's order: "<name>|<start>|<duration>"), the window in "clips.png"
// (where a display server draws it) and quits. "recorded.txt" says "done"; "failed.txt" names
// the step that did not come (StripControls.h).

class UIManager;

void browseClipsFromTheWindow(UIManager& ui);
