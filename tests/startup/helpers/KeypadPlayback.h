#pragma once
// Plays a clip from the jog/shuttle keypad, whose replay file (prefs.ini's "jog_shuttle_replay")
// a peer appends reports to as it reads how far the run got. The take is cued from the window as
// the play run does (WindowPlayback.h); from then on what the board's first output airs is kept
// in "aired.txt". "marks.txt" gets a line "<mark> <frames aired by then>" as each stage is seen:
// "cued" once the clip is cued, then "forward", "reverse", "jog-forward" and "jog-reverse" once
// the aired picture has moved that way three times since the last mark, with no move back between
// them; then the probe quits. "recorded.txt" says "done"; "failed.txt" names the step that did not come.

class UIManager;

void playFromTheKeypad(UIManager& ui);
