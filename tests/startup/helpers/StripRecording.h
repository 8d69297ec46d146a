#pragma once
// Records a take on the first channel the way an operator does. First a press of its strip's
// record button with every encoder off, which is refused, and a look at the strip's error line;
// then, with the encoders on as the project had them and file names without a take number, the
// record button again, a hundred frames, a look at the strip, a look again once its times have
// moved on, then its stop button; then the record button once more, which is refused because
// the take's files are there, and a look at the error line again. The first board of the rig
// runs on a manual clock, which a thread of its own advances a frame at a time. What it saw goes
// into files of the working folder (StripControls.h): "refused.txt", "recording-1.txt",
// "recording-2.txt" and "exists.txt" (the looks: a line per strip item, "<name> <x> <y> <width>
// <height> <text>", in window pixels), "refused.png", "recording-1.png", "recording-2.png" and
// "exists.png" (the window at those looks, where a display server draws it), and "list.xml" (the
// channel's record file list). The program quits at the end either way.

class UIManager;

void recordFromTheFirstStrip(UIManager& ui);
