#pragma once
// Plays a movie on every channel at once the way the window does, for the playback benchmark, in
// two runs of the program. The first sets every channel's input to 1080p59.94 10-bit pictures,
// recorded as ProRes HQ, and quits, so that the second starts with the channels so (one clock runs
// a board's streams, so a board takes the movie's rate only once none streams at another); it
// writes "set-up.txt". In the second, once every channel has loaded its input and the input
// streams, each channel's playback manager is given a movie as the selected take (channel N the Nth
// of `movies`, over again from the first when there are fewer) and the channel switches to its
// playback view, which loads it; once every channel holds its movie, paused on the first frame, the
// play button's command goes to every channel's playback manager. What each channel's card output
// airs from that click on is noted as a fingerprint of the picture per aired frame (the output's
// sink is replaced by one that notes them). Once every channel has played to the movie's end and
// paused there, and a second more has aired, or once no channel's position has moved for five
// seconds (the step fails: the channels stalled), the probe writes into the working folder
// "played.txt": a line per channel, "<N> <aired frames> <distinct pictures> <repeated frames while
// playing> <ticks the card repeated>" (N from 1; the frames while playing run from the first new
// picture after the click until the channels paused at the end or stalled; the card repeats its
// last picture at a tick that finds no new one in time, from the click until then), then "cpu
// <seconds of processor time the program used> <seconds>" from the click until then, then "clock
// <ticks> <late ticks> <skipped ticks>" of the first board's clock; and it quits. "recorded.txt"
// says "done"; "failed.txt" names the step that did not come (StripControls.h).

#include <string>
#include <vector>

class UIManager;

void setUpEveryChannelToPlay(UIManager& ui);
void playOnEveryChannel(UIManager& ui, const std::vector<std::string>& movies);
