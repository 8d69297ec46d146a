#pragma once
// The setup page's channel-wide actions from the window, as an operator does them on the first
// of two input channels, whose first encoder records to another drive than the second's (drive
// E: is bound in prefs.ini): "copy from channel" takes the second channel's settings; on the
// video routing page, output A's "char out setup" opens the character-output page of the
// channel the output shows (the first of the row while the card routes none); the restripe
// page's "choose clip" opens the channel's clips on a page of their own; and "hardware mode"
// chooses the last mode offered, which after its question restarts the program. The probe
// notes, in "channels.txt", the drive positions of both channels' first encoders before and
// after the copy ("<first> <second>" a line), the page the char-out button opened, the page
// "choose clip" opened and the stored name of the mode chosen ("mode <name>"); the window goes
// into "setup.png", "routing.png", "alone-clips.png", "restripe.png" and "modes.png" where a
// display server draws it. "recorded.txt" says "done"; "failed.txt" names the step that did not
// come (StripControls.h).

class UIManager;

void actOnTheChannelsFromTheWindow(UIManager& ui);
