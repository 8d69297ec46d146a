#pragma once
// Plays a clip from the window the way an operator does, on a board with a manual clock: a tap
// on the first strip's PLAY opens the clip page (nothing is chosen yet), taps on drive E:, on
// the folder "Play" and on the take "a.mov" select it, a tap on the page's "play" sends it to
// the channel's playback and shows the playback page, and a tap on its play button plays it.
// From that tap on, every frame the first output airs is kept in the working folder:
// "aired.v210" (the pictures as the card holds them), "aired.pcm" (the sound, interleaved 32-bit
// samples) and "aired.txt" (a line per frame: "<timecode> <channels> <sample frames>"). Once the
// page says it plays and its timecode has run a second, the window goes to "playing.png" (where
// a display server draws it) and what the page shows to "page.txt" ("<item> <text>" a line);
// once the clip's last frame has aired the probe quits. While the engine is loaded the clock
// ticks only once the engine has taken every tick of its output. "recorded.txt" says "done";
// "failed.txt" names the step that did not come (StripControls.h).
//
// The transport run selects and plays the take the same way and keeps only "aired.txt"; once
// the clip has played past 10:00:01:00 it taps, each once the last one's change has aired (a
// dozen frames on, the picture held, and another picture, the page's points or the button's
// checked state changed, or the loop come round twice): pause, step forward twice, step back,
// a jump to 10:00:02:10 typed in the page's field, set in, a jump to 10:00:03:00, set out, go to
// in, go to out, the in/out loop, play, pause, the in/out loop again (off), the loop, a jump to
// 10:00:03:20, play, pause. "taps.txt" holds a line per tap: "<button> <frames aired before it>
// <the in and out points the page shows>".

class UIManager;

void playFromTheWindow(UIManager& ui);
void driveTheTransportFromTheWindow(UIManager& ui);
