#pragma once
// A 4K or UHD picture goes out on four SDI links, each carrying one quadrant (square division:
// top left, top right, bottom left, bottom right) with the picture's audio and timecode.

#include "sdk/vcard/CardFrame.h"

namespace ntv2 {

// Whether the picture travels as four quadrant links.
bool isQuadPicture(const vcard::CardFrame& frame);
// Quadrant q (0-3) of a quad picture; a v210 picture whose half width does not start a
// six-pixel group gives a black link.
vcard::CardFramePtr quadrantOf(const vcard::CardFrame& whole, int q);

} // namespace ntv2
