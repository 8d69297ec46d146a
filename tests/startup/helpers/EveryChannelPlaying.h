#pragma once
// Plays a movie on every channel at once the way the window does, for the playback benchmark,
// in two runs of the program. The first sets every channel's input to 1080p59.94 10-bit pictures,
// recorded as ProRes HQ, and quits, so that the second starts with the channels so (one clock runs a board's streams,
// so a board takes the movie's rate only once none streams at another); it writes "set-up.txt".
// In the second, once every channel has loaded its input and the input streams, each channel's
// playback manager is given a movie as
// the selected take (channel N the Nth of `movies`, over again from the first when there are
// fewer) and the channel switches to its playback view, which loads it; once every channel
// holds its movie, paused on the first frame, the play button of every channel is clicked.
// What each channel's card output airs from that click on is noted as a fingerprint of the
// picture per aired frame (the output's sink is replaced by one that notes them). Once every
// channel has played to the movie's end and paused there, and a second more has aired, the
// probe writes into the working folder "played.txt": a line per channel, "<N> <aired frames>
// <distinct pictures> <repeated frames while playing>" (N from 1; the frames while playing run
// from the first new picture after the click to the last one), then "cpu <seconds of processor
// time the program used> <seconds>" over the span from the click until every channel paused at
// the end, then "clock <ticks> <late ticks> <skipped ticks>" of the first board's clock; and it
// quits. "recorded.txt" says "done"; "failed.txt" names the step that did not come
// (StripControls.h).

#include <string>
#include <vector>

class UIManager;

void setUpEveryChannelToPlay(UIManager& ui);
void playOnEveryChannel(UIManager& ui, const std::vector<std::string>& movies);
