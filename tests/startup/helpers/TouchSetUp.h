#pragma once
// Sets the first recording channel up for a take the way an operator does, by touch on the
// setup pages alone: the channels page's setup button; on the input tab four sound channels; on
// the master encoder's tab ProRes HQ in a QuickTime movie on the drive of bay `bay`
// ("local_disk_e"); on the proxy's tab, switched on if it is off, H.264 in its first quality and
// its first QuickTime wrapper on that drive too; back, and on the project manager's templates
// tab the file name `fileName`, typed on the on-screen keyboard over the old one (which must
// lie inside the window, clear of the field), the keyboard hidden, and saved; back on the
// channels page the program quits. Items that lie outside the page's view are swiped into it
// first. The working folder gets "set-up.txt" ("done") or "failed.txt" (StripControls.h), and
// "input.png", "encode.png", "proxy.png", "keyboard.png" and "templates.png": the tabs as the
// operator left them and the keyboard over its field, where a display server draws the window.

#include <string>

class UIManager;

void setUpByTouch(UIManager& ui, const std::string& bay, const std::string& fileName);
