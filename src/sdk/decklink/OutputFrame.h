#pragma once
// Frames on the output side: the mutable frames an output creates over memory from the
// client's allocator (or its own), and the copy of any scheduled frame into a card frame
// when it airs.

#include "sdk/decklink/DisplayModes.h"
#include "sdk/vcard/CardFrame.h"
#include "sdk/vcard/FrameRecycler.h"

namespace decklink {

// A new frame of one reference; null when the memory cannot be had. `allocator` may be null.
IDeckLinkMutableVideoFrame* createOutputFrame(int32_t width, int32_t height, int32_t rowBytes, BMDPixelFormat pixelFormat,
                                              BMDFrameFlags flags, IDeckLinkMemoryAllocator* allocator);

// Whether a client frame fits the mode: size, a carried pixel format and whole rows.
bool fitsMode(IDeckLinkVideoFrame* frame, const DisplayModeInfo& mode);

// Copies a scheduled frame (picture, timecode, ancillary lines of this library's own ancillary
// objects, and on a dual-stream output the right eye its 3D extensions give) into a card frame,
// read through the frame's interface only. The picture goes into a frame of `frames`.
vcard::CardFramePtr copyToCardFrame(IDeckLinkVideoFrame* frame, const DisplayModeInfo& mode, bool dualStream,
                                    vcard::FrameRecycler& frames);

} // namespace decklink
