#pragma once
// The clip manager's drive actions from the window, as an operator does them: the free space of
// drives E: and F: as the drive list shows it; "erase drive" on F: after its question; "format
// NTFS" on E: after its question, with the page showing the format until the drive manager
// answers; and "scan for new drives". The probe notes, in "drives.txt", the drive rows the page
// shows first ("<drive>|<free space>" a line), the message the format ended with and the drive
// rows after the rescan; the window goes into "drive-actions.png" with the drive actions open
// where a display server draws it. "recorded.txt" says "done"; "failed.txt" names the step that
// did not come (StripControls.h).

class UIManager;

void actOnTheDrivesFromTheWindow(UIManager& ui);
