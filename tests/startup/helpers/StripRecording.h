#pragma once
// Records a take on the first channel the way an operator does: its strip's record button, a
// hundred frames, a look at the strip, a look again once its times have moved on, then its stop
// button. The first board of the rig runs on a manual clock, which a thread of its own advances
// a frame at a time. What it saw goes into files of the working folder (StripControls.h):
// "recording-1.txt" and "recording-2.txt" (the two looks: a line per strip item, "<name> <x>
// <y> <width> <height> <text>", in window pixels), "recording-1.png" and "recording-2.png" (the
// window at those looks, where a display server draws it), and "list.xml" (the channel's record
// file list). The program quits at the end either way.

class UIManager;

void recordFromTheFirstStrip(UIManager& ui);
