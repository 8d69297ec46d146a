#pragma once
// Recovers the interrupted recordings of a folder from the window the way an operator does: a
// tap on the channels page's "clips" button opens the clip manager, taps on drive E: and its
// folder "Play" show the folder, whose interrupted take is marked so; "recover all" in the
// folder actions runs the recovery with its progress box, and the page then says what became
// of the take. The probe notes, in "recovery.txt", the takes marked interrupted before, the
// message the page showed and the takes marked after; the window goes into "interrupted.png"
// and "recovered.png" where a display server draws it. "recorded.txt" says "done"; "failed.txt"
// names the step that did not come (StripControls.h).

class UIManager;

void recoverAFolderFromTheWindow(UIManager& ui);
