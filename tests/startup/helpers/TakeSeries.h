#pragma once
// Records takes one after another on the first channel the way an operator does: for each, the
// strip's record button, a few frames, its stop button. The first encoder records ProRes in a
// QuickTime movie on the drive a new project records to (the working folder's, C:), named with
// the take number, so that no take overwrites another. The first board of the rig runs on a
// manual clock, which a thread of its own advances a frame at a time, each once the last is all
// but written, so that no frame is dropped however slow the machine.
// The working folder gets "recorded.txt" or "failed.txt" (StripControls.h); the program quits at
// the end either way.

class UIManager;

void recordTakesFromTheFirstStrip(UIManager& ui, int takes);
