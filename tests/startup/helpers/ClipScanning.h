#pragma once
// Scans a folder for media from the window the way an operator does: a tap on the channels
// page's "clips" button opens the clip manager, taps on drive E: and its folder "Play" show the
// folder, a tap on "scan folder for media" and on "yes" to the question start the scan. Once the
// scan has ended and its progress box has closed, the probe notes the names of the takes the
// folder shows in "takes.txt" (a line each, in the page's order), "recorded.txt" says "done" and
// the probe quits; "failed.txt" names the step that did not come (StripControls.h).

class UIManager;

void scanAFolderFromTheWindow(UIManager& ui);
