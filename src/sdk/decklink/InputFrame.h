#pragma once
// The objects an input hands to its callback: the video frame over a card frame (with the
// right eye of a stereo signal) and the audio packet of the same tick.

#include "sdk/decklink/DisplayModes.h"
#include "sdk/vcard/CardFrame.h"

namespace decklink {

struct InputFrameTiming {
    uint64_t streamTick = 0;     // frames since the stream started
    vcard::FrameRate rate;       // of the configured mode
};

IDeckLinkVideoInputFrame* createInputFrame(vcard::CardFramePtr frame, BMDFrameFlags flags, const InputFrameTiming& timing);
// Interleaved samples of the frame's audio as 16- or 32-bit integers; null without audio.
IDeckLinkAudioInputPacket* createAudioPacket(const vcard::CardFrame& frame, BMDAudioSampleType sampleType,
                                             const InputFrameTiming& timing);

} // namespace decklink
