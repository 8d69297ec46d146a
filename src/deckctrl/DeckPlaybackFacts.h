#pragma once
// What the emulated decks read of a channel's playback engine. The timecodes that report where
// the player stands are those of the frame on the card's output, as the engine and the output
// manager learn it from the card, not of the frames still on their way to it: the output's
// timecode (which 9-pin and AMP report) and, in the clip's own timecode, the frame on air
// (which VDCP counts its positions from).

#include "deckctrl/DeckChannel.h"

class TessarayOutputMgr;
class TessarayPlaybackMgr;

// `output` (none when the channel has no output) gives the output's timecode.
DeckChannel::PlaybackFacts playbackFactsOf(TessarayPlaybackMgr& engine, const TessarayOutputMgr* output);
