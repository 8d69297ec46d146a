#pragma once
// The main page's gang keys over all channels. A channel's gang is the record gang while it
// shows its input and the play gang otherwise; a channel that shows its input and records in
// seek-in-file mode is added to and removed from the play gang as well.
//
// toggleAllGanged (F2): when every channel is in its gang, every one leaves it; otherwise every
// one joins. Channels showing their input turn the record gang's staggering off.
// stepGangMode (F4): off, then all ganged, then all ganged and staggered, then off again.

#include <vector>

class CaptureGang;
class ChannelUIManager;
class PlaybackGang;

void toggleAllGanged(const std::vector<ChannelUIManager*>& channels, CaptureGang& capture, PlaybackGang& playback);
void stepGangMode(const std::vector<ChannelUIManager*>& channels, CaptureGang& capture, PlaybackGang& playback);
