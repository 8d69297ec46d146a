#pragma once
// Records a take from the first channel's card input the way an operator does, in two runs of
// the program, for the checks of a card's whole road from its input to the file. The first run
// sets the first channel up and quits, so that the second starts with the channel in that
// set-up (a board's clock takes the rate of its first stream): 10-bit pictures of the
// resolution and rate given (the codes of utils/MediaCodes.h), recorded on the drive a new
// project records to (the working folder's, C:) in a QuickTime movie, as ProRes HQ ("prores")
// or as uncompressed 10-bit pictures ("uncompressed"), recording on when the input drops a
// frame; it writes "set-up.txt". The second run clicks the strip's record button once the
// channel has loaded, and either
// - (`frames` > 0) clicks its stop button once the take has that many frames, or
// - (`frames` == 0) waits until something else stops the take, with the board's clock ticking
//   slowly meanwhile (a take that stops without a click is what that run is for), then notes
//   the message the window shows into "popup.txt"; the cards' running overheating guards, which
//   look once a minute, look straight away once the take has its file list.
// With `end` TerminationSignal the run sends the program SIGTERM in place of the stop click, once
// the take has `frames` frames, and leaves the rest to the program's own shutdown.
// The first board runs on a manual clock, ticked from the start at its own pace
// (CardClockPace.h); from the record click on a frame at a time, each once the last is all but
// written by the first `pacingEncoders` encoders (all unless given): an H.264 encoder holds the
// frames of its look-ahead unwritten until more come, so it cannot pace the clock. The working
// folder gets "list.xml" (the take's record file list), "takes.txt" ("<elapsed frames at the
// stop> <dropped-frame reports>", then the first board's clock line) and "recorded.txt" or
// "failed.txt" (StripControls.h); the program quits at the end either way.

#include <cstddef>
#include <optional>
#include <string>

class UIManager;

void setUpTheFirstInput(UIManager& ui, int resolution, int frameRate, const std::string& codec);
enum class TakeEnd { StopButton, TerminationSignal };

void recordFromTheFirstInput(UIManager& ui, int frames, std::optional<size_t> pacingEncoders = std::nullopt,
                             TakeEnd end = TakeEnd::StopButton);
