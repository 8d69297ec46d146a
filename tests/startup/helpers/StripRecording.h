#pragma once
// Records a take on the first channel the way an operator does: its strip's record button, a
// hundred frames, a look at the window, then its stop button. The first board of the rig runs
// on a manual clock, which this advances a frame at a time. What it saw goes into files of the
// working folder: "recording.png" (the window during the take, where a display server draws
// it), "list.xml" (the channel's record file list) and "recorded.txt" ("done"), or
// "failed.txt" naming the step that could no longer come (an error was reported, or the take
// ended early). The program quits at the end either way.

class UIManager;

void recordFromTheFirstStrip(UIManager& ui);
