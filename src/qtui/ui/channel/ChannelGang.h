#pragma once
// A channel's own gang: the record gang while the channel shows its input, the play gang
// otherwise. A channel that shows its input and plays back into its takes can join and leave
// the play gang together with the record gang, so that its transport follows the other members
// too: the gang keys take seek-in-file recording for that, the gang button seek-in-file and
// insert recording.
//
// chooseGang is what the gang button of a channel's strip offers: off (the channel leaves its
// gang), normal and staggered (it joins; a channel showing its input also turns the record
// gang's staggering off or on; the play gang is never staggered).

class CaptureGang;
class ChannelUIManager;
class PlaybackGang;

bool showsInput(const ChannelUIManager& channel);
bool inItsGang(ChannelUIManager* channel, const CaptureGang& capture, const PlaybackGang& playback);
// The channel joins its gang, or leaves it when `leave`; the play gang too when it shows its
// input and `withPlayGang`.
void joinOrLeaveItsGang(ChannelUIManager* channel, CaptureGang& capture, PlaybackGang& playback, bool leave,
                        bool withPlayGang);

// Off is `ganged` false; normal and staggered are `ganged` with `staggered` false or true.
void chooseGang(ChannelUIManager* channel, bool ganged, bool staggered, CaptureGang& capture, PlaybackGang& playback);
