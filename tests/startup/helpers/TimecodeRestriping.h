#pragma once
// A take's start timecode restriped from the window, as an operator does it: on the setup page
// the master encoder's tab puts the first recording channel into insert recording, and back on
// the first tab "restripe file TC" opens the restripe page; "choose clip" opens the clip manager
// on the folder the channel records into, where its take is tapped; back on the restripe page
// "load clip" makes it the insert's clip, `timecode` ("hh:mm:ss:ff") is typed on the keypad and
// "restripe" stamps it into the clip's file.
// The window goes into "recordmode.png" once insert is chosen and into "restripe.png" at the
// end, where a display server draws it. "recorded.txt" says "done"; "failed.txt" names the step
// that did not come (StripControls.h).

#include <string>

class UIManager;

void restripeATakeFromTheWindow(UIManager& ui, const std::string& timecode);
